#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "l10n/app_localizations.h"
#include "panel/shell/modal_dialog.h"

class QKeyEvent;
class QLabel;
class QPushButton;

namespace orvane {

class HotkeyService;

// Sets one global shortcut by pressing it. Every key press is turned into the shortcut text
// form; keys that cannot serve as a global shortcut and combinations another program holds
// are refused in a red line, and the user tries again. "Save" closes the dialog with the
// captured text (enabled only while one is captured); "Cancel" and Escape close it with none.
//
// The dialog takes every key event while it is open, the keyboard included: a combination
// that this user's own pill has registered reaches the dialog instead of the pill (on X11 by a
// keyboard grab, on Windows by the hotkey service's key capture, released when it closes). The
// current shortcut is never put to the free test, since the pill holds it; the program's
// other shortcuts are refused by name.
//
// From the keyboard alone: Enter saves a captured combination (Enter alone is never a
// shortcut, nor Tab), Escape cancels.
class ShortcutDialog : public ModalDialog {
    Q_OBJECT
public:
    // One of the program's other shortcuts, which this one may not repeat.
    struct Other {
        QString shortcut;
        ShortcutUse use;
    };

    ShortcutDialog(const QString& current, const QString& prompt, HotkeyService& hotkeys, QWidget* parent,
                   std::vector<Other> others = {});
    ~ShortcutDialog() override;

    const std::optional<QString>& captured() const { return m_captured; }
    QString error() const;
    // The label of the combination shown (the captured one, else the current one).
    QString shown() const;
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    // Whether the dialog holds the keyboard now: a window grab, or the hotkey service's capture.
    bool keyboardGrabbed() const { return m_grabbing; }
    bool keysCaptured() const { return m_capturing; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void _onKey(QKeyEvent* key);
    void _onCapturedKey(unsigned modifiers, std::uint16_t virtualKey);
    void _take(const std::optional<QString>& combination, bool modifierKey);
    void _grabKeyboard();
    void _update();

    const Other* _other(const QString& combination) const;

    QString m_current;
    HotkeyService& m_hotkeys;
    std::vector<Other> m_others;
    std::optional<QString> m_captured;
    QString m_error;
    QLabel* m_combination;
    QLabel* m_errorLabel;
    QPushButton* m_cancel;
    QPushButton* m_save;
    static constexpr int maxGrabAttempts = 200;
    static constexpr int grabRetryMs = 25;
    bool m_grabbing = false;
    bool m_capturing = false;  // the hotkey service's key capture is ours
    int m_grabAttempts = 0;
};

}  // namespace orvane
