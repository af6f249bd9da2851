#pragma once

#include <QString>
#include <QTimer>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "cloud/backend.h"
#include "cloud/recording.h"
#include "core/future.h"
#include "panel/shell/page.h"

class QLabel;
class QMediaPlayer;
class QPushButton;
class QSlider;
class QStackedLayout;

namespace orvane {

class Card;
class Header;
class PlayButton;

// One recording: its name, date and length, a small player for its audio and its
// transcription, which can be selected or copied. The audio is downloaded into the data
// folder ("ecoute" with the stored file's extension) and played from there; when the page
// goes, the player is released first and the file deleted after it.
class RecordingPage : public Page {
    Q_OBJECT
public:
    enum class TextState {
        loading,
        unreadable,
        blank,
        shown
    };
    Q_ENUM(TextState)

    RecordingPage(Backend& backend, Recording recording, QWidget* parent = nullptr);
    ~RecordingPage() override;

    // "1:15": whole minutes, then the seconds within the minute on two digits.
    static QString clock(std::int64_t ms);
    // Where the audio of `recording` is kept while its page is open.
    static std::filesystem::path audioFile(const Recording& recording);

    const Recording& recording() const { return m_recording; }
    // None while the audio loads, true once it can be played, false when it cannot.
    std::optional<bool> ready() const { return m_ready; }
    bool playing() const { return m_playing; }
    std::int64_t position() const { return m_position; }
    std::int64_t length() const { return m_length; }
    TextState textState() const { return m_textState; }
    const QString& text() const { return m_text; }
    bool copied() const { return m_copied; }

    QMediaPlayer* player() const { return m_player; }
    PlayButton* playButton() const { return m_play; }
    QSlider* slider() const { return m_slider; }
    QLabel* clockLabel() const { return m_clock; }
    QLabel* audioMessage() const { return m_audioMessage; }
    QLabel* textLabel() const { return m_textLabel; }
    QPushButton* copyTextButton() const { return m_copyText; }

    // Play or pause, as the round button does.
    void toggle();
    // Puts the whole text on the clipboard; the button reads "Copied" for two seconds.
    void copyText();

protected:
    void changeEvent(QEvent* event) override;

private:
    Future<void> _loadAudio();
    Future<void> _loadText();
    void _listen();
    void _release();
    void _showAudio();
    void _showText();
    void _texts();

    Backend& m_backend;
    Recording m_recording;
    std::filesystem::path m_audio;
    Future<void> m_download;
    QMediaPlayer* m_player;
    std::optional<bool> m_ready;
    bool m_playing = false;
    std::int64_t m_position = 0;
    std::int64_t m_length;
    TextState m_textState = TextState::loading;
    QString m_text;
    bool m_copied = false;
    QTimer m_copiedTimer;

    QLabel* m_name;
    QLabel* m_details;
    QStackedLayout* m_audioStates;
    QLabel* m_audioMessage;
    PlayButton* m_play;
    QSlider* m_slider;
    QLabel* m_clock;
    Header* m_transcription;
    QLabel* m_textLabel;
    QPushButton* m_copyText;
    Lifetime m_lifetime;  // last: dies first, so answers still on their way see the page gone
};

}  // namespace orvane
