#pragma once

#include <QObject>

namespace orvane {

// Enter (and the keypad's Enter) presses the focused button of the settings process, as
// Space does: rows, ticks, switches, sheet options and plain buttons alike. Installed once
// on the application, so that every screen has it.
class EnterPressesButtons : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Installs one on the running application (once, however often it is called).
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace orvane
