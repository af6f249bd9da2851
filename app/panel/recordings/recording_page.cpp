/*
 * Shows one recording: the constructor starts the audio download and the text request side by
 * side, and the page is drawn again as each answer comes in. The two coroutines and the player's
 * signals write their results into fields such as m_ready, m_position and m_textState, then call
 * _showAudio or _showText, which set the widgets from those fields. m_ready decides whether the
 * controls are shown and whether playing and seeking do anything. On destruction the player lets
 * go of the audio file before its deletion is tried.
 */
#include "panel/recordings/recording_page.h"

#include <QAudioOutput>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMediaPlayer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedLayout>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <system_error>

#include "core/data_folder.h"
#include "l10n/l10n.h"
#include "panel/recordings/play_button.h"
#include "panel/recordings/playback_file.h"
#include "panel/recordings/recordings_page.h"
#include "panel/shell/card.h"
#include "panel/shell/header.h"
#include "ui/palette.h"

namespace orvane {

namespace fs = std::filesystem;

namespace {

constexpr int copiedMs = 2000;

// Drops the value of `work` but lets its exception through, so that _loadText can wait for the
// outcome first and take the text from its own copy of the future afterwards.
template <class T>
Future<void> completion(Future<T> work) {
    co_await work;
}

QLabel* greyLine(int pixels) {
    auto* label = new QLabel;
    label->setFont(palette::font(pixels));
    label->setWordWrap(true);
    palette::setColour(*label, QPalette::WindowText, palette::secondaryText);
    return label;
}

// Windows' media player may let go of the file a moment after it was released: tried again for
// a few seconds; a file still held then is removed at the next start of the settings process.
void removeOnceReleased(fs::path file, int attempts = 20) {
    // Starting with 20 attempts, the file is tried at most 21 times: once now, then every 250 ms
    // for about five seconds.
    if (PlaybackFile::remove(file) || attempts == 0) return;
    // The application is the timer's context, not the page: the page is already being destroyed
    // when the first try is made.
    QTimer::singleShot(250, QCoreApplication::instance(),
                       [file = std::move(file), attempts] { removeOnceReleased(file, attempts - 1); });
}

}  // namespace

// Part seconds are cut off, and minutes are not carried into hours: 75,400 ms gives "1:15",
// 3,600,000 ms gives "60:00". A negative time counts as zero.
QString RecordingPage::clock(std::int64_t ms) {
    const std::int64_t seconds = std::max<std::int64_t>(ms, 0) / 1000;
    return QString::number(seconds / 60) + QLatin1Char(':') +
           QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// The extension runs from the last dot of the stored name, so "a.b.m4a" gives ".m4a"; a name
// without a dot counts as ".wav". This is more than a lookup: PlaybackFile::choose deletes an
// earlier file that has the name it returns.
fs::path RecordingPage::audioFile(const Recording& recording) {
    const auto dot = recording.fileName.rfind('.');
    const std::string extension = dot == std::string::npos ? ".wav" : recording.fileName.substr(dot);
    return PlaybackFile::choose(dataFolder(), extension);
}

// Members are initialised in the order of their declaration, so m_recording must stay declared
// before m_audio and m_length, which read it; the parameter itself has been moved from by then.
// m_length starts as the stored duration and is replaced once the player reports its own.
RecordingPage::RecordingPage(Backend& backend, Recording recording, QWidget* parent)
    : Page(QString(), orvane::tr().recordingsTitle(), parent),
      m_backend(backend),
      m_recording(std::move(recording)),
      m_audio(audioFile(m_recording)),
      m_player(new QMediaPlayer),
      m_length(std::max<std::int64_t>(m_recording.durationMs, 0)),
      m_name(new QLabel),
      m_details(greyLine(13)),
      m_audioStates(new QStackedLayout),
      m_audioMessage(greyLine(15)),
      m_play(new PlayButton),
      m_slider(new QSlider(Qt::Horizontal)),
      m_clock(greyLine(13)),
      m_transcription(new Header(QString())),
      m_textLabel(new QLabel),
      m_copyText(new QPushButton) {
    m_player->setAudioOutput(new QAudioOutput(m_player));

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 14, 16, 16);
    layout->setSpacing(0);
    scroll->setWidget(content);
    body()->addWidget(scroll, 1);

    m_name->setFont(palette::font(20, true));
    m_name->setWordWrap(true);
    // Names come from outside the program: without this a label may take one with angle brackets
    // for rich text. The transcription below is set to plain text for the same reason.
    m_name->setTextFormat(Qt::PlainText);
    layout->addWidget(m_name);
    m_details->setContentsMargins(0, 4, 0, 12);
    layout->addWidget(m_details);

    // The player's card: a message while there is nothing to play, else the controls.
    auto* playerCard = new Card(Card::formIndent);
    auto* states = new QWidget;
    states->setLayout(m_audioStates);
    m_audioMessage->setContentsMargins(14, 14, 14, 14);
    // The 24 pixels are the controls' margins above and below the play button, 12 + 12, so that
    // both states of the card ask for about the same height.
    m_audioMessage->setMinimumHeight(PlayButton::size + 24);
    auto* controls = new QWidget;
    auto* controlsLayout = new QHBoxLayout(controls);
    controlsLayout->setContentsMargins(12, 12, 14, 12);
    controlsLayout->setSpacing(12);
    controlsLayout->addWidget(m_play);
    controlsLayout->addWidget(m_slider, 1);
    m_clock->setWordWrap(false);
    controlsLayout->addWidget(m_clock);
    // _showAudio selects these by number: the message has to be added first (0) and the controls
    // second (1).
    m_audioStates->addWidget(m_audioMessage);
    m_audioStates->addWidget(controls);
    playerCard->add(states);
    layout->addWidget(playerCard);

    layout->addWidget(m_transcription);
    auto* textCard = new Card(Card::formIndent);
    m_textLabel->setFont(palette::font(15));
    m_textLabel->setWordWrap(true);
    m_textLabel->setTextFormat(Qt::PlainText);
    m_textLabel->setContentsMargins(14, 12, 14, 12);
    m_textLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    textCard->add(m_textLabel);
    layout->addWidget(textCard);

    m_copyText->setFont(palette::font(15));
    m_copyText->setFlat(true);
    m_copyText->setCursor(Qt::PointingHandCursor);
    m_copyText->setStyleSheet(
        QStringLiteral("QPushButton { border: none; padding: 10px 14px; color: %1; text-align: left; }")
            .arg(palette::link.name()));
    layout->addWidget(m_copyText, 0, Qt::AlignLeft);
    layout->addStretch(1);

    m_copiedTimer.setSingleShot(true);
    // A coarse timer may fire up to 5 % early; "Copied" stays its full two seconds.
    m_copiedTimer.setTimerType(Qt::PreciseTimer);
    m_copiedTimer.setInterval(copiedMs);
    connect(&m_copiedTimer, &QTimer::timeout, this, [this] {
        m_copied = false;
        _showText();
    });
    connect(m_copyText, &QPushButton::clicked, this, [this] { copyText(); });
    connect(m_play, &PlayButton::clicked, this, [this] { toggle(); });
    connect(m_slider, &QSlider::valueChanged, this, [this](int ms) {
        // Moved by the user (the player's own reports set it with its signals blocked).
        if (m_ready == true) m_player->setPosition(ms);
    });

    _texts();
    // Connected before the download starts, so that a refusal reported while setSource is still
    // running already finds its handlers.
    _listen();
    _showAudio();
    _showText();
    // Kept in a member as well as detached, because _release asks it whether the file may still be
    // written to.
    m_download = _loadAudio();
    detach(m_download);
    detach(_loadText());
}

RecordingPage::~RecordingPage() { _release(); }

void RecordingPage::_listen() {
    // The player is owned by the page and disconnected before the page goes, so no report
    // reaches a page that has closed.
    connect(m_player, &QMediaPlayer::durationChanged, this, [this](qint64 ms) {
        // A duration of zero means that the player knows none; the length already held then stays
        // on the clock and the slider.
        if (ms <= 0) return;
        m_length = ms;
        _showAudio();
    });
    connect(m_player, &QMediaPlayer::positionChanged, this, [this](qint64 ms) {
        m_position = ms;
        _showAudio();
    });
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState state) {
        m_playing = state == QMediaPlayer::PlayingState;
        _showAudio();
    });
    // In this handler and the next, `m_ready != false` also holds while m_ready is empty. A
    // refusal that arrives during setSource, before _loadAudio has decided, is therefore recorded
    // too.
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia) {
            // The page goes back to the start by itself, as the last position reported may be the
            // full length.
            m_position = 0;
            _showAudio();
        } else if (status == QMediaPlayer::InvalidMedia && m_ready != false) {
            m_ready = false;  // not audio the player can read
            _showAudio();
        }
    });
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString&) {
        // Other kinds of error leave m_ready alone. A failure reported both here and as
        // InvalidMedia is drawn once, since the second report finds m_ready already false.
        if ((error == QMediaPlayer::ResourceError || error == QMediaPlayer::FormatError) && m_ready != false) {
            m_ready = false;
            _showAudio();
        }
    });
}

// The order matters. Disconnecting comes first, so that stop() and setSource() cannot call
// handlers of a page being torn down; the file comes last, because Windows refuses to delete it
// while the player has it open.
void RecordingPage::_release() {
    if (m_player) {
        m_player->disconnect(this);
        m_player->stop();
        m_player->setSource(QUrl());
        delete m_player;  // with its audio output
        m_player = nullptr;
    }
    removeOnceReleased(m_audio);
    // A download still under way finishes into the file later: remove it then.
    if (m_download.valid() && !m_download.isReady()) m_download.then([file = m_audio] { PlaybackFile::remove(file); });
}

Future<void> RecordingPage::_loadAudio() {
    const Future<std::exception_ptr> downloading = failureOf(m_backend.downloadAudio(m_recording, m_audio));
    // The wait goes through m_lifetime because the lines after it use members, and the page can be
    // closed while the download runs.
    const std::exception_ptr failed = co_await m_lifetime.guard(downloading);
    if (failed) {
        m_ready = false;
    } else {
        m_player->setSource(QUrl::fromLocalFile(toQString(m_audio)));
        // The player may have refused the file at once, reporting it then or not at all.
        m_ready = m_ready != false && m_player->error() == QMediaPlayer::NoError &&
                  m_player->mediaStatus() != QMediaPlayer::InvalidMedia;
    }
    _showAudio();
}

Future<void> RecordingPage::_loadText() {
    const Future<std::string> reading = m_backend.recordingText(m_recording.identifier);
    const Future<std::exception_ptr> failure = failureOf(completion(reading));
    const std::exception_ptr failed = co_await m_lifetime.guard(failure);
    if (failed) {
        m_textState = TextState::unreadable;
    } else {
        // `failed` was empty, so the reading has ended with a value and get() neither waits nor
        // throws.
        m_text = QString::fromStdString(reading.get());
        // A text of nothing but spaces and line breaks counts as blank. Trimming serves this test
        // alone: m_text keeps the text as received, and that is what gets copied.
        m_textState = m_text.trimmed().isEmpty() ? TextState::blank : TextState::shown;
    }
    _showText();
}

void RecordingPage::toggle() {
    // Also returns while m_ready is empty, that is, before the download has ended.
    if (m_ready != true) return;
    // m_playing is not changed here: it follows the player's playbackStateChanged report, which
    // also redraws the button.
    if (m_playing)
        m_player->pause();
    else
        m_player->play();
}

void RecordingPage::copyText() {
    if (m_textState != TextState::shown) return;
    QGuiApplication::clipboard()->setText(m_text);
    m_copied = true;
    // Starting a running timer begins its time again: a second copy after 1.5 s keeps "Copied"
    // until 3.5 s after the first.
    m_copiedTimer.start();
    _showText();
}

void RecordingPage::_showAudio() {
    const AppLocalizations& t = orvane::tr();
    if (m_ready != true) {
        // An optional tests true when it holds a value, even the value false. As true was ruled
        // out above, a value here means that the audio failed, and none that it is still loading.
        m_audioMessage->setText(m_ready ? t.recordingAudioUnavailable() : t.recordingLoadingAudio());
        m_audioStates->setCurrentIndex(0);
        return;
    }
    m_audioStates->setCurrentIndex(1);
    m_play->setPlaying(m_playing);
    // Without the blocker, setRange and setValue would emit valueChanged, and the constructor's
    // handler would seek the player to the position it has just reported.
    const QSignalBlocker quiet(m_slider);
    // QSlider counts in int, so a longer recording is capped at the largest int; the clock below
    // still shows the full length.
    const int length = static_cast<int>(std::min<std::int64_t>(m_length, std::numeric_limits<int>::max()));
    m_slider->setRange(0, length);
    m_slider->setValue(static_cast<int>(std::clamp<std::int64_t>(m_position, 0, length)));
    // With no known length the range is 0 to 0 and there is nowhere to seek.
    m_slider->setEnabled(length > 0);
    m_clock->setText(clock(m_position) + QStringLiteral(" / ") + clock(m_length));
}

void RecordingPage::_showText() {
    const AppLocalizations& t = orvane::tr();
    switch (m_textState) {
    case TextState::loading: m_textLabel->setText(QStringLiteral("…")); break;
    case TextState::unreadable: m_textLabel->setText(t.recordingsTextUnreadable()); break;
    case TextState::blank: m_textLabel->setText(t.recordingsNoText()); break;
    case TextState::shown: m_textLabel->setText(m_text); break;
    }
    const bool shown = m_textState == TextState::shown;
    palette::setColour(*m_textLabel, QPalette::WindowText, shown ? palette::text : palette::secondaryText);
    // Only a real transcription can be selected; the dots and the messages that stand in its place
    // cannot.
    m_textLabel->setTextInteractionFlags(shown ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                               : Qt::NoTextInteraction);
    m_copyText->setVisible(shown);
    m_copyText->setText(m_copied ? t.msgCopied() : t.recordingCopyText());
}

// Sets the texts that do not depend on loading. Those that do are left to _showAudio and
// _showText, so a change of language has to call all three.
void RecordingPage::_texts() {
    const AppLocalizations& t = orvane::tr();
    setTitles(QString(), t.recordingsTitle());
    // A recording without a name is called "Untitled", in grey.
    const QString name = QString::fromStdString(m_recording.name);
    const bool untitled = name.trimmed().isEmpty();
    m_name->setText(untitled ? t.recordingsUntitled() : name);
    palette::setColour(*m_name, QPalette::WindowText, untitled ? palette::secondaryText : palette::text);
    m_details->setText(RecordingsPage::details(m_recording));
    m_transcription->setText(t.recordingTranscription().toUpper());
    m_play->updateTexts();
    m_slider->setAccessibleName(t.recordingPosition());
}

void RecordingPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        _texts();
        _showAudio();
        _showText();
    }
    Page::changeEvent(event);
}

}  // namespace orvane
