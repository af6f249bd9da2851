#pragma once

#include <QAbstractButton>

namespace orvane {

// The round button of the recording's player: a play triangle, or two pause bars while the
// audio plays; its tooltip and accessible name say what a click does.
class PlayButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int size = 36;

    explicit PlayButton(QWidget* parent = nullptr);

    void setPlaying(bool playing);
    bool playing() const { return m_playing; }
    // Reads the tooltip again in the current language.
    void updateTexts();

    QSize sizeHint() const override { return {size, size}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool m_playing = false;
};

}  // namespace orvane
