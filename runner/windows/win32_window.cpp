/*
 * Wraps the Win32 calls that set up the process's console, read its arguments and dress its
 * top-level window. The window functions work on a handle the caller owns and keep no state here;
 * what lasts is stored in the window itself, as styles, DWM attributes, icons and a property.
 * applyTheme reads the user's setting afresh on each call, so it can be repeated whenever the
 * system's colours change.
 */
#include "win32_window.h"

#include <dwmapi.h>
#include <shellapi.h>

#include <io.h>

#include <cstdio>
#include <iostream>

#include "platform/windows/local_buffer.h"

namespace orvane::win32 {

namespace {

// DWM attributes by number: older SDK headers lack the names.
constexpr DWORD dwmUseImmersiveDarkMode = 20;  // DWMWA_USE_IMMERSIVE_DARK_MODE
constexpr DWORD dwmCornerPreference = 33;      // DWMWA_WINDOW_CORNER_PREFERENCE
constexpr DWORD dwmBorderColor = 34;           // DWMWA_BORDER_COLOR
constexpr DWORD dwmCornerRound = 2;            // DWMWCP_ROUND

// The dark blue of the pill's texts.
constexpr COLORREF pillBorderColor = RGB(18, 51, 91);

// Owns a library loaded for a run-time lookup.
class Library {
public:
    // A failed load leaves a null module; function() then returns null and the destructor frees
    // nothing, so callers test only the function pointer.
    explicit Library(const wchar_t* name) : m_module(LoadLibraryW(name)) {}
    ~Library() {
        if (m_module) FreeLibrary(m_module);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    FARPROC function(const char* name) const { return m_module ? GetProcAddress(m_module, name) : nullptr; }

private:
    HMODULE m_module;
};

}  // namespace

void attachConsoleIfWanted() {
    // Stops here when the parent's console could be attached, or when it could not and no debugger
    // is present; only a debugged process goes on to open a console of its own.
    if (AttachConsole(ATTACH_PARENT_PROCESS) || !IsDebuggerPresent()) return;
    if (!AllocConsole()) return;
    FILE* unused = nullptr;
    // Reopen the streams on the new console and make descriptors 1 and 2 follow them.
    if (freopen_s(&unused, "CONOUT$", "w", stdout) == 0) _dup2(_fileno(stdout), 1);
    if (freopen_s(&unused, "CONOUT$", "w", stderr) == 0) _dup2(_fileno(stderr), 2);
    // The C++ streams write through the C streams again.
    std::ios::sync_with_stdio();
}

std::string argumentToUtf8(const wchar_t* text, int length) {
    if (length == 0) return {};
    // The first call only measures, the second fills the buffer. With an explicit length no
    // terminator is counted: a lone "é" is one UTF-16 unit and gives a size of 2.
    const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string utf8(size_t(size), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, length, utf8.data(), size, nullptr, nullptr) != size)
        return {};
    return utf8;
}

std::vector<std::string> commandLineArguments() {
    int count = 0;
    LocalBuffer<LPWSTR> argv;
    *argv.put() = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    if (!argv.get()) return args;
    // Starts at 1 to skip the program path. An argument that fails to convert is still added, as
    // an empty string, so the later ones keep their positions.
    for (int i = 1; i < count; ++i) args.push_back(argumentToUtf8(argv.get()[i], int(wcslen(argv.get()[i]))));
    return args;
}

void applyPillStyle(HWND window) {
    const LONG_PTR exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
    // Existing extended styles are kept and the two new ones added. The normal style below also
    // loses the caption, sizing border and title bar buttons, since a popup flag alone would not
    // remove them.
    SetWindowLongPtrW(window, GWL_EXSTYLE, exStyle | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW);
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    SetWindowLongPtrW(window, GWL_STYLE, (style & ~LONG_PTR(WS_OVERLAPPEDWINDOW)) | WS_POPUP);
    // Style changes take effect in the frame only after this.
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void applyFrameAttributes(HWND window, bool pill) {
    const DWORD corner = dwmCornerRound;
    // The result is ignored: a system that does not know this attribute, or the border colour
    // below, refuses it and the window keeps its usual frame.
    DwmSetWindowAttribute(window, dwmCornerPreference, &corner, sizeof corner);
    if (pill) {
        const COLORREF border = pillBorderColor;
        DwmSetWindowAttribute(window, dwmBorderColor, &border, sizeof border);
    }
}

AppMode readAppMode() {
    DWORD light = 0;
    DWORD size = sizeof light;
    const LSTATUS status =
        RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                     L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size);
    // A missing value, or one that is not a DWORD, ends here with read false, so that callers can
    // tell "unknown" from "light".
    if (status != ERROR_SUCCESS) return {false, false};
    // The setting says whether light is on, so it is inverted: 0 gives dark, 1 gives light.
    return {true, light == 0};
}

bool applyTheme(HWND window) {
    const AppMode mode = readAppMode();
    if (!mode.read) return false;
    const BOOL dark = mode.dark ? TRUE : FALSE;
    // Light mode is written too, as FALSE, so that a window which was dark changes back when the
    // user switches.
    DwmSetWindowAttribute(window, dwmUseImmersiveDarkMode, &dark, sizeof dark);
    return true;
}

namespace {
constexpr wchar_t markProperty[] = L"orvane_desktop";
}

// The value 1 is no real handle; it only has to differ from null, which is what isMarked gets for
// a window without the property.
void markWindow(HWND window) { SetPropW(window, markProperty, reinterpret_cast<HANDLE>(1)); }

bool isMarked(HWND window) { return GetPropW(window, markProperty) != nullptr; }

bool applyAppIcon(HWND window) {
    const HINSTANCE module = GetModuleHandleW(nullptr);
    // Shared icons are owned by the system and never destroyed by us.
    const auto load = [module](int metricX, int metricY) {
        return static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(appIconResource), IMAGE_ICON,
                                             GetSystemMetrics(metricX), GetSystemMetrics(metricY), LR_SHARED));
    };
    const HICON large = load(SM_CXICON, SM_CYICON);
    const HICON compact = load(SM_CXSMICON, SM_CYSMICON);
    // Both sizes are loaded before either is set, so a failure leaves the window's icons as they
    // were rather than half replaced.
    if (!large || !compact) return false;
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(large));
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(compact));
    return true;
}

void enableNonClientDpiScaling(HWND window) {
    // Holds the library until the function returns, so the looked-up pointer stays valid during
    // the call.
    const Library user32(L"User32.dll");
    using Function = BOOL(WINAPI*)(HWND);
    if (auto enable = reinterpret_cast<Function>(reinterpret_cast<void*>(user32.function("EnableNonClientDpiScaling"))))
        enable(window);
}

}  // namespace orvane::win32
