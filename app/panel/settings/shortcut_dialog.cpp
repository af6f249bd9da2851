#include "panel/settings/shortcut_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include "input/shortcut.h"
#include "l10n/l10n.h"
#include "platform/hotkey_service.h"
#include "ui/palette.h"

namespace orvane {

namespace {

// Tells a modifier pressed on its own, which may be the start of a combination, from a key that
// _onKey has to report as unusable.
bool isModifierKey(int key) {
    switch (key) {
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Shift:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R: return true;
    default: return false;
    }
}

// Whether two shortcut texts name the same keys ("alt+ctrl+k" and "ctrl+alt+k" do).
bool sameKeys(const QString& a, const QString& b) {
    try {
        const HotkeyRegistration first = Shortcut::parse(a), second = Shortcut::parse(b);
        return first.usage == second.usage && first.modifierBits() == second.modifierBits();
    } catch (const std::exception&) {
        return a == b;
    }
}

QPushButton* dialogButton(const QString& text, bool primary) {
    auto* button = new QPushButton(text);
    // The buttons never take the focus: every key belongs to the capture.
    button->setFocusPolicy(Qt::NoFocus);
    // An auto-default button can answer Enter in a dialog, whereas here Enter is a key press for
    // the capture like the others.
    button->setAutoDefault(false);
    button->setMinimumHeight(36);
    button->setFont(palette::font(15, primary));
    button->setCursor(Qt::PointingHandCursor);
    if (primary)
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                             " border-radius: 8px; padding: 0 16px; }"
                                             "QPushButton:disabled { background: %2; }")
                                  .arg(palette::darkBlue.name(), palette::chevron.name()));
    else
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none; border-radius: 8px;"
                                             " padding: 0 16px; }")
                                  .arg(palette::windowGrey.name()));
    return button;
}

}  // namespace

ShortcutDialog::ShortcutDialog(const QString& current, const QString& prompt, HotkeyService& hotkeys, QWidget* parent,
                               std::vector<Other> others)
    : ModalDialog(parent), m_current(current), m_hotkeys(hotkeys), m_others(std::move(others)) {
    const AppLocalizations& t = orvane::tr();
    setWindowTitle(t.shortcutTitle());
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    palette::setColour(*this, QPalette::Window, palette::card);
    setMinimumWidth(440);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(0);
    auto* title = new QLabel(t.shortcutTitle());
    title->setFont(palette::font(17, true));
    layout->addWidget(title);
    layout->addSpacing(10);
    auto* promptLabel = new QLabel(prompt);
    promptLabel->setObjectName("prompt");
    promptLabel->setFont(palette::font(14));
    promptLabel->setWordWrap(true);
    layout->addWidget(promptLabel);
    layout->addSpacing(16);
    m_combination = new QLabel;
    m_combination->setObjectName("combination");
    m_combination->setFont(palette::font(22));
    m_combination->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_combination);
    layout->addSpacing(8);
    m_errorLabel = new QLabel;
    m_errorLabel->setObjectName("error");
    m_errorLabel->setFont(palette::font(13));
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // 54 high, so that the buttons stay put; a longer text in a narrow language may grow it.
    m_errorLabel->setMinimumHeight(54);
    palette::setColour(*m_errorLabel, QPalette::WindowText, palette::red);
    layout->addWidget(m_errorLabel);
    layout->addSpacing(12);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    m_cancel = dialogButton(t.cancel(), false);
    m_save = dialogButton(t.shortcutSave(), true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    layout->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_save, &QPushButton::clicked, this, [this] {
        if (m_captured) finishWith(*m_captured);
    });
    _update();
}

ShortcutDialog::~ShortcutDialog() {
    if (m_grabbing && windowHandle()) windowHandle()->setKeyboardGrabEnabled(false);
    if (m_capturing) m_hotkeys.releaseKeys();
}

QString ShortcutDialog::error() const { return m_error; }

QString ShortcutDialog::shown() const { return m_combination->text(); }

void ShortcutDialog::showEvent(QShowEvent* event) {
    ModalDialog::showEvent(event);
    setFocus(Qt::OtherFocusReason);
    m_grabAttempts = 0;
    _grabKeyboard();
    // Windows matches RegisterHotKey's shortcuts before any window sees the key, grab or not:
    // there the hotkey service takes the keys with Ctrl, Alt or Windows first.
    if (!m_capturing)
        m_capturing = m_hotkeys.captureKeys(
            [this](unsigned modifiers, std::uint16_t virtualKey) { _onCapturedKey(modifiers, virtualKey); });
}

void ShortcutDialog::hideEvent(QHideEvent* event) {
    if (m_grabbing && windowHandle()) windowHandle()->setKeyboardGrabEnabled(false);
    m_grabbing = false;
    m_grabAttempts = maxGrabAttempts;  // no attempt still on its way grabs again
    // The shortcuts work again at once, the pill's own included.
    if (m_capturing) m_hotkeys.releaseKeys();
    m_capturing = false;
    ModalDialog::hideEvent(event);
}

void ShortcutDialog::_grabKeyboard() {
    // While the dialog is open the keyboard is ours: a combination registered as a global
    // shortcut (by the pill among others) comes here instead of to its owner. The window
    // system refuses the grab until the window is on screen, so it is tried again for up
    // to five seconds.
    if (m_grabbing || !isVisible() || !windowHandle() || m_grabAttempts >= maxGrabAttempts) return;
    // Counted before the try, so refusals end after 200 tries 25 ms apart, which makes the five
    // seconds. The timer has the dialog as its context and dies with it; a retry that fires after
    // a hide stops at the check above.
    ++m_grabAttempts;
    m_grabbing = windowHandle()->setKeyboardGrabEnabled(true);
    if (!m_grabbing) QTimer::singleShot(grabRetryMs, this, [this] { _grabKeyboard(); });
}

bool ShortcutDialog::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Claimed, so that no shortcut of the window acts on it; it then comes as a press.
        event->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // Returning without the base class also keeps Tab and Enter from moving the focus or
        // pressing a button. Releases are swallowed here too, although _onKey ignores them.
        _onKey(static_cast<QKeyEvent*>(event));
        event->accept();
        return true;
    default: return ModalDialog::event(event);
    }
}

void ShortcutDialog::_onKey(QKeyEvent* key) {
    if (key->type() != QEvent::KeyPress || key->isAutoRepeat()) return;
    if (key->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    const bool bare = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (bare && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        if (m_captured) finishWith(*m_captured);
        return;
    }
    const bool shiftAtMost = (key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == Qt::NoModifier;
    if (key->key() == Qt::Key_Backtab || (shiftAtMost && key->key() == Qt::Key_Tab)) return;
    _take(Shortcut::fromKeyEvent(*key), isModifierKey(key->key()));
}

void ShortcutDialog::_onCapturedKey(unsigned modifiers, std::uint16_t virtualKey) {
    constexpr std::uint16_t escape = 27;  // VK_ESCAPE, with a modifier held
    if (virtualKey == escape) {
        reject();
        return;
    }
    _take(Shortcut::fromVirtualKey(modifiers, virtualKey), false);
}

void ShortcutDialog::_take(const std::optional<QString>& combination, bool modifierKey) {
    const Other* other = combination && !sameKeys(*combination, m_current) ? _other(*combination) : nullptr;
    if (!combination) {
        if (modifierKey) return;  // still holding modifiers
        m_error = orvane::tr().shortcutUnusable();
    } else if (other) {
        m_captured.reset();
        m_error = orvane::tr().shortcutOwn(Shortcut::label(*combination), other->use);
    } else if (*combination != m_current && !Shortcut::isFree(*combination, m_hotkeys)) {
        m_captured.reset();
        m_error = orvane::tr().shortcutTaken(Shortcut::label(*combination));
    } else {
        m_captured = combination;
        m_error.clear();
    }
    _update();
}

const ShortcutDialog::Other* ShortcutDialog::_other(const QString& combination) const {
    for (const Other& other : m_others)
        if (sameKeys(other.shortcut, combination)) return &other;
    return nullptr;
}

void ShortcutDialog::_update() {
    m_combination->setText(Shortcut::label(m_captured.value_or(m_current)));
    m_errorLabel->setText(m_error);
    // What a screen reader reads of the dialog: the combination shown and the refusal.
    setAccessibleDescription(m_error.isEmpty() ? m_combination->text()
                                               : m_combination->text() + QStringLiteral(". ") + m_error);
    m_save->setEnabled(m_captured.has_value());
}

}  // namespace orvane
