#pragma once

#include <QAbstractButton>
#include <QString>
#include <functional>

#include "cloud/recording.h"

class QPushButton;
class QToolButton;

namespace orvane {

// One recording of the list: a status badge (green with a cloud and a tick once the
// transcription is finished, grey with a plain cloud before), the name on one line, the date
// and length in grey under it, a Copy button (only for a finished transcription) and a
// "More actions" menu with Rename and Delete. A click elsewhere on the row opens it, as do
// Space and Enter once it has the focus (it is one stop of the Tab order, before its buttons).
class RecordingRow : public QAbstractButton {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> open, copy, rename, remove;
    };

    RecordingRow(Recording recording, QString details, Actions actions, QWidget* parent = nullptr);

    const Recording& recording() const { return m_recording; }
    // The Copy button reads "Copied" while set.
    void setCopied(bool copied);
    bool copied() const { return m_copied; }

    QPushButton* copyButton() const { return m_copy; }
    QToolButton* moreButton() const { return m_more; }
    // The name and the second line as drawn in the current width.
    QString shownName() const;
    QString shownDetails() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QRectF _textArea() const;
    bool _untitled() const;

    Recording m_recording;
    QString m_details;
    Actions m_actions;
    bool m_copied = false;
    QPushButton* m_copy;
    QToolButton* m_more;
};

}  // namespace orvane
