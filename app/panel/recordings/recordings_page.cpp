/*
 * Lists the recent recordings and carries out the actions of their rows. The first showing of the
 * page or the refresh button starts reload, which asks the backend; _build then makes new rows
 * from the answer, and _showState picks what is visible from m_loading, m_failed and m_recordings.
 * Renaming and deleting do not edit the list here but read it again from the backend. The waits in
 * these methods go through m_lifetime, because the lines after them use members of a page that may
 * have been closed meanwhile.
 */
#include "panel/recordings/recordings_page.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "l10n/l10n.h"
#include "l10n/local_formats.h"
#include "panel/recordings/delete_dialog.h"
#include "panel/recordings/recording_page.h"
#include "panel/recordings/recording_row.h"
#include "panel/recordings/rename_dialog.h"
#include "panel/shell/card.h"
#include "panel/shell/navigator.h"
#include "ui/busy_spinner.h"
#include "ui/icon_button.h"
#include "ui/palette.h"

namespace orvane {

namespace {

// The end of `work`, its value dropped.
template <class T>
Future<void> completion(Future<T> work) {
    // An exception from `work` still passes through, which is how reload and copy learn of a
    // failure before they call get().
    co_await work;
}

QString two(std::int64_t n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

QLabel* greyText() {
    auto* label = new QLabel;
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(palette::font(15));
    label->setContentsMargins(32, 0, 32, 0);
    palette::setColour(*label, QPalette::WindowText, palette::secondaryText);
    return label;
}

}  // namespace

// Minutes are not carried into hours: 3,725,000 ms gives "62:05".
QString RecordingsPage::duration(std::int64_t ms) {
    ms = std::max<std::int64_t>(ms, 0);
    return QString::number(ms / 60000) + QLatin1Char(':') + two(ms / 1000 % 60);
}

QString RecordingsPage::date(const QDateTime& time) {
    if (!time.isValid()) return {};
    return formatSkeleton(time, QStringLiteral("MMMMd")) + QStringLiteral(", ") +
           formatSkeleton(time, QStringLiteral("Hm"));
}

QString RecordingsPage::details(const Recording& recording) {
    return date(recording.created) + QStringLiteral(" · ") + duration(recording.durationMs);
}

RecordingsPage::RecordingsPage(Backend& backend, QWidget* parent)
    : Page(orvane::tr().recordingsTitle(), orvane::tr().backToSettings(), parent),
      m_backend(backend),
      m_refresh(new IconButton(Icons::Icon::refresh, orvane::tr().recordingsRefresh(), palette::accentBlue)),
      m_states(new QStackedLayout),
      m_spinner(new BusySpinner(palette::secondaryText)),
      m_unavailable(greyText()),
      m_empty(greyText()),
      m_scroll(new QScrollArea) {
    m_refresh->setFocusPolicy(Qt::TabFocus);
    addAction(m_refresh);
    connect(m_refresh, &IconButton::clicked, this, [this] { detach(reload()); });

    m_spinner->setFixedSize(24, 24);
    auto* loading = new QWidget;
    auto* loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addWidget(m_spinner, 0, Qt::AlignCenter);

    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);

    // _showState uses the value of State as the index, so the order of these four calls must agree
    // with that enum: loading, unavailable, empty, list.
    m_states->addWidget(loading);
    m_states->addWidget(m_unavailable);
    m_states->addWidget(m_empty);
    m_states->addWidget(m_scroll);
    body()->addLayout(m_states, 1);

    m_copiedTimer.setSingleShot(true);
    // A coarse timer may fire up to 5 % early; "Copied" stays its full two seconds.
    m_copiedTimer.setTimerType(Qt::PreciseTimer);
    m_copiedTimer.setInterval(copiedMs);
    connect(&m_copiedTimer, &QTimer::timeout, this, [this] {
        m_copied.reset();
        for (RecordingRow* row : rows()) row->setCopied(false);
    });
    _texts();
    _showState();
}

RecordingsPage::~RecordingsPage() = default;

// The order of the tests matters. While a reload runs, the old list or error is hidden behind the
// spinner; and as a failed reload leaves m_recordings empty, testing that first would report a
// failure as an empty list.
RecordingsPage::State RecordingsPage::state() const {
    if (m_loading) return State::loading;
    if (m_failed) return State::unavailable;
    return m_recordings.empty() ? State::empty : State::list;
}

std::vector<RecordingRow*> RecordingsPage::rows() const {
    std::vector<RecordingRow*> out;
    // There is no card until the first answer has been built.
    if (!m_card) return out;
    for (RecordingRow* row : m_card->findChildren<RecordingRow*>(Qt::FindDirectChildrenOnly)) out.push_back(row);
    return out;
}

void RecordingsPage::_showState() { m_states->setCurrentIndex(static_cast<int>(state())); }

void RecordingsPage::showEvent(QShowEvent* event) {
    Page::showEvent(event);
    // A page is shown again each time the user comes back to it; the list is loaded by itself the
    // first time only.
    if (m_loaded) return;
    m_loaded = true;
    detach(reload());
}

Future<void> RecordingsPage::reload() {
    // Set here too, so that a reload asked for before the page was ever shown is not repeated by
    // showEvent.
    m_loaded = true;
    // Each call takes a number of its own. If one call takes 5 and the next 6, the answer to 5
    // finds m_generation at 6 and changes nothing, so the spinner stays until the answer to 6
    // arrives.
    const unsigned generation = ++m_generation;
    m_loading = true;
    _showState();
    const Future<std::vector<Recording>> loading = m_backend.recentRecordings();
    const Future<std::exception_ptr> failure = failureOf(completion(loading));
    const std::exception_ptr failed = co_await m_lifetime.guard(failure);
    // A newer reload has started meanwhile: its answer is the one to show.
    if (generation != m_generation) co_return;
    m_loading = false;
    m_failed = static_cast<bool>(failed);
    // get() would throw the failure again, so it is called only after a success.
    m_recordings = failed ? std::vector<Recording>{} : loading.get();
    _build();
    _showState();
}

void RecordingsPage::_build() {
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 12, 16, 16);
    m_card = new Card(Card::rowIndent);
    for (const Recording& recording : m_recordings) {
        // Each callback holds its own copy of the recording, because m_recordings may be replaced
        // by a reload while the row's dialog is still open.
        RecordingRow::Actions actions{
            [this, recording] { open(recording); },
            [this, recording] { detach(copy(recording)); },
            [this, recording] { detach(rename(recording)); },
            [this, recording] { detach(remove(recording)); },
        };
        auto* row = new RecordingRow(recording, details(recording), std::move(actions));
        // Rows are made anew on each build, so a "Copied" whose two seconds are still running is
        // carried over by identifier.
        row->setCopied(m_copied == recording.identifier);
        m_card->add(row);
    }
    m_card->setVisible(!m_recordings.empty());
    layout->addWidget(m_card);
    layout->addStretch(1);
    // Deletes the former content with its card and rows; m_card already points to the new card by
    // now. At the first build takeWidget returns null and nothing is deleted.
    delete m_scroll->takeWidget();
    m_scroll->setWidget(content);
}

void RecordingsPage::_texts() {
    const AppLocalizations& t = orvane::tr();
    setTitles(t.recordingsTitle(), t.backToSettings());
    m_refresh->setIcon(Icons::Icon::refresh, t.recordingsRefresh());
    m_unavailable->setText(t.recordingsUnavailable());
    m_empty->setText(t.recordingsEmpty());
}

void RecordingsPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        _texts();
        if (m_card) _build();  // the dates and the buttons in the new language
    }
    Page::changeEvent(event);
}

void RecordingsPage::_notify(const QString& text) {
    // The page knows no navigator directly and looks for the nearest one among its parents;
    // without one the message is dropped.
    for (QWidget* up = parentWidget(); up; up = up->parentWidget())
        if (auto* navigator = qobject_cast<Navigator*>(up)) return navigator->notify(text);
}

// Takes the recording by value, as rename and remove do: a rebuild during the wait can delete the
// row and the callback that held the original.
Future<void> RecordingsPage::copy(Recording recording) {
    const Future<std::string> reading = m_backend.recordingText(recording.identifier);
    const Future<std::exception_ptr> failure = failureOf(completion(reading));
    const std::exception_ptr failed = co_await m_lifetime.guard(failure);
    if (failed) co_return _notify(orvane::tr().recordingsTextUnreadable());
    const QString text = QString::fromStdString(reading.get());
    if (text.trimmed().isEmpty()) co_return _notify(orvane::tr().recordingsNoText());
    QGuiApplication::clipboard()->setText(text);
    m_copied = recording.identifier;
    // Goes through all the rows, so that the one copied before loses its "Copied" at once.
    for (RecordingRow* row : rows()) row->setCopied(row->recording().identifier == recording.identifier);
    // One timer for every copy: a later copy restarts it, so that each "Copied" lasts its
    // own two seconds.
    m_copiedTimer.start();
}

Future<void> RecordingsPage::rename(Recording recording) {
    const QString current = QString::fromStdString(recording.name);
    auto* dialog = new RenameDialog(current, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const Future<std::optional<QString>> asking = dialog->name();
    const std::optional<QString> typed = co_await m_lifetime.guard(asking);
    // No value means that the dialog gave no name.
    if (!typed) co_return;
    const QString name = typed->trimmed();
    // A blank or unchanged name ends here without a request: "  Notes " typed over "Notes" is
    // trimmed to the same name.
    if (name.isEmpty() || name == current) co_return;
    const Future<std::exception_ptr> renaming =
        failureOf(m_backend.renameRecording(recording.identifier, name.toStdString()));
    // An exception_ptr tests true when it holds a failure. The list is then left as it is, since
    // the name shown is still the old one.
    if (co_await m_lifetime.guard(renaming)) co_return _notify(orvane::tr().recordingsRenameFailed());
    co_await m_lifetime.guard(reload());
}

Future<void> RecordingsPage::remove(Recording recording) {
    auto* dialog = new DeleteDialog(QString::fromStdString(recording.name), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const Future<bool> asking = dialog->confirmed();
    // Nothing is sent to the backend before the dialog has answered yes.
    if (!co_await m_lifetime.guard(asking)) co_return;
    const Future<std::exception_ptr> deleting = failureOf(m_backend.deleteRecording(recording));
    // A partly deleted recording may still be listed: the list is read again either way.
    if (co_await m_lifetime.guard(deleting)) _notify(orvane::tr().recordingsDeleteFailed());
    co_await m_lifetime.guard(reload());
}

void RecordingsPage::open(const Recording& recording) {
    for (QWidget* up = parentWidget(); up; up = up->parentWidget())
        if (auto* navigator = qobject_cast<Navigator*>(up)) {
            // The new page gets its own copy of the recording, so rebuilding this list does not
            // affect it. It is created only once a navigator has been found to take it.
            detach(navigator->push(new RecordingPage(m_backend, recording)));
            return;
        }
}

}  // namespace orvane
