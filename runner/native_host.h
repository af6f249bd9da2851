#pragma once

#include <QStringList>

#include "entry/process_kind.h"

class QCoreApplication;
class QWidget;

namespace orvane::runner {

// What the runner needs from the operating system, one implementation per platform
// (linux/, windows/), chosen in CMake. Created before the application object and kept for
// the whole life of the process.
class NativeHost {
public:
    NativeHost();
    ~NativeHost();
    NativeHost(const NativeHost&) = delete;
    NativeHost& operator=(const NativeHost&) = delete;

    // The command-line arguments without the program path, in order; an argument that
    // cannot be converted to text is empty.
    QStringList arguments(int argc, char** argv) const;

    // Called once the application object exists, before any window is created.
    void applicationCreated(QCoreApplication& application);

    // Applies the native attributes of the process kind to the created, not yet shown window.
    void decorate(QWidget& window, ProcessKind kind);

private:
    struct State;
    State* m_state;
};

}  // namespace orvane::runner
