#pragma once

#include <QDateTime>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cloud/backend.h"
#include "cloud/recording.h"
#include "core/future.h"
#include "panel/shell/page.h"

class QLabel;
class QScrollArea;
class QStackedLayout;

namespace orvane {

class BusySpinner;
class Card;
class IconButton;
class RecordingRow;

// The account's most recent recordings, newest first: each row opens its recording, copies
// its text, or renames or deletes it. The list is read when the page is first shown, again
// on the refresh button and after a rename or a delete, never on a timer. Answers arriving
// after the page has closed change nothing.
class RecordingsPage : public Page {
    Q_OBJECT
public:
    enum class State {
        loading,
        unavailable,
        empty,
        list
    };
    Q_ENUM(State)

    // How long a Copy button reads "Copied".
    static constexpr int copiedMs = 2000;

    explicit RecordingsPage(Backend& backend, QWidget* parent = nullptr);
    ~RecordingsPage() override;

    // "1:05": whole minutes, then the seconds within the minute on two digits.
    static QString duration(std::int64_t ms);
    // The month in full with the day, then the time on the 24-hour clock, in the order of
    // the interface language ("March 5, 14:07"); empty without a time.
    static QString date(const QDateTime& time);
    // The second line of a recording: its date, " · ", its length.
    static QString details(const Recording& recording);

    State state() const;
    const std::vector<Recording>& recordings() const { return m_recordings; }
    // The recording whose Copy button reads "Copied".
    const std::optional<std::string>& copied() const { return m_copied; }
    std::vector<RecordingRow*> rows() const;
    IconButton* refreshButton() const { return m_refresh; }
    QLabel* unavailableLabel() const { return m_unavailable; }
    QLabel* emptyLabel() const { return m_empty; }

    // Reads the list again; ends once it is shown (or the page is gone).
    Future<void> reload();
    // What the row's buttons do; each ends once its outcome is shown.
    Future<void> copy(Recording recording);
    Future<void> rename(Recording recording);
    Future<void> remove(Recording recording);
    // Opens the recording's page above this one.
    void open(const Recording& recording);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void _showState();
    void _build();
    void _texts();
    void _notify(const QString& text);

    Backend& m_backend;
    std::vector<Recording> m_recordings;
    bool m_loading = false;
    bool m_failed = false;
    bool m_loaded = false;      // the first load has started
    unsigned m_generation = 0;  // of the reloads: only the newest one is shown
    std::optional<std::string> m_copied;
    QTimer m_copiedTimer;

    IconButton* m_refresh;
    QStackedLayout* m_states;
    BusySpinner* m_spinner;
    QLabel* m_unavailable;
    QLabel* m_empty;
    QScrollArea* m_scroll;
    Card* m_card = nullptr;
    Lifetime m_lifetime;  // last: dies first, so answers still on their way see the page gone
};

}  // namespace orvane
