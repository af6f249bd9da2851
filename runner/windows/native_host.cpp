#include "native_host.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QWidget>

#include "platform/windows/com_apartment.h"
#include "win32_window.h"

namespace orvane::runner {

namespace {

// Sees every message of the toolkit's windows before the toolkit does: asks for scaled
// non-client areas while a top-level window is created, and applies the theme again when
// the system's colours change.
class MessageFilter final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "windows_generic_MSG") return false;
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->message == WM_NCCREATE) {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(msg->lParam);
            if (create && !(create->style & WS_CHILD)) win32::enableNonClientDpiScaling(msg->hwnd);
        } else if (msg->message == WM_DWMCOLORIZATIONCOLORCHANGED && msg->hwnd == window) {
            win32::applyTheme(window);
        }
        return false;  // the toolkit handles every message as usual
    }

    HWND window = nullptr;
};

}  // namespace

struct NativeHost::State {
    ComApartment com;  // the UI thread's single-threaded apartment
    MessageFilter filter;
    bool filterInstalled = false;
};

NativeHost::NativeHost() {
    win32::attachConsoleIfWanted();
    m_state = new State;
}

NativeHost::~NativeHost() {
    if (m_state->filterInstalled && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(&m_state->filter);
    delete m_state;
}

QStringList NativeHost::arguments(int, char**) const {
    // The wide command line, not the narrow argv of the C runtime, which is in the ANSI
    // code page and loses every character outside it.
    return decodeArguments(win32::commandLineArguments());
}

void NativeHost::applicationCreated(QCoreApplication& application) {
    application.installNativeEventFilter(&m_state->filter);
    m_state->filterInstalled = true;
}

void NativeHost::decorate(QWidget& window, ProcessKind kind) {
    const HWND hwnd = reinterpret_cast<HWND>(window.winId());
    m_state->filter.window = hwnd;
    win32::markWindow(hwnd);
    win32::applyAppIcon(hwnd);
    const bool pill = kind == ProcessKind::pill;
    if (pill) win32::applyPillStyle(hwnd);
    win32::applyTheme(hwnd);
    win32::applyFrameAttributes(hwnd, pill);
}

}  // namespace orvane::runner
