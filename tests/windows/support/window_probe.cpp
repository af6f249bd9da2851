// What the end-to-end test of the Windows program asks Wine about its windows, from another
// process, the way another application would see them:
//
//   window_probe styles TITLE        "visible noactivate toolwindow topmost" flags as 0/1
//   window_probe text CLASS          the text of the first Edit control of the top-level window
//                                    of class CLASS (Notepad's editor), UTF-8, nothing added
//   window_probe foreground          the title of the foreground window
//   window_probe close TITLE         posts WM_CLOSE to the top-level window titled TITLE
//   window_probe activate CLASS      brings the top-level window of class CLASS to the foreground
//   window_probe free VK             whether a program may take the key VK (decimal, no
//                                    modifier) with RegisterHotKey: "free", or "taken" when
//                                    another program holds it
//   window_probe capture TITLE FILE  what the screen shows of the client area of the top-level
//                                    window titled TITLE (its frame is the window manager's), as
//                                    a 24-bit bottom-up BMP file
//   window_probe logpixels           the screen's dots per inch as GDI reports them
//
// Output goes to stdout as raw bytes. Exit status: 0 done, 1 no such window, 2 bad usage.

#include <windows.h>

#include <cwchar>
#include <fstream>
#include <string>
#include <vector>

#include "platform/windows/wide_string.h"

namespace {

void write(const std::string& bytes) {
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

std::wstring titleOf(HWND window) {
    std::wstring title(512, L'\0');
    const int length = GetWindowTextW(window, title.data(), static_cast<int>(title.size()));
    title.resize(length > 0 ? length : 0);
    return title;
}

// WM_GETTEXT works across processes (GetWindowTextW returns only captions there).
std::wstring controlText(HWND control) {
    const LRESULT length = SendMessageW(control, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const LRESULT copied = SendMessageW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(copied));
    return text;
}

int styles(const std::wstring& title) {
    const HWND window = FindWindowW(nullptr, title.c_str());
    if (!window) return 1;
    const LONG_PTR ex = GetWindowLongPtrW(window, GWL_EXSTYLE);
    auto flag = [](bool on) { return on ? std::string("1") : std::string("0"); };
    write("visible=" + flag(IsWindowVisible(window)) + " noactivate=" + flag(ex & WS_EX_NOACTIVATE) +
          " toolwindow=" + flag(ex & WS_EX_TOOLWINDOW) + " topmost=" + flag(ex & WS_EX_TOPMOST) + "\n");
    return 0;
}

int text(const std::wstring& className) {
    const HWND window = FindWindowW(className.c_str(), nullptr);
    if (!window) return 1;
    const HWND edit = FindWindowExW(window, nullptr, L"Edit", nullptr);
    if (!edit) return 1;
    write(orvane::toUtf8(controlText(edit)));
    return 0;
}

int foreground() {
    const HWND window = GetForegroundWindow();
    if (!window) return 1;
    write(orvane::toUtf8(titleOf(window)) + "\n");
    return 0;
}

int close(const std::wstring& title) {
    const HWND window = FindWindowW(nullptr, title.c_str());
    if (!window) return 1;
    return PostMessageW(window, WM_CLOSE, 0, 0) ? 0 : 1;
}

int activate(const std::wstring& className) {
    const HWND window = FindWindowW(className.c_str(), nullptr);
    if (!window) return 1;
    return SetForegroundWindow(window) ? 0 : 1;
}

int keyFree(const std::wstring& key) {
    const UINT vk = static_cast<UINT>(std::wcstoul(key.c_str(), nullptr, 10));
    if (vk == 0 || vk > 0xFE) return 2;
    const bool taken = !RegisterHotKey(nullptr, 1, 0, vk);
    if (!taken) UnregisterHotKey(nullptr, 1);
    write(taken ? "taken\n" : "free\n");
    return 0;
}

// The screen's pixels under the window's client area, as a user sees them (whatever covers it
// included), read from the screen's device context.
int capture(const std::wstring& title, const std::wstring& file) {
    const HWND window = FindWindowW(nullptr, title.c_str());
    RECT r{};
    if (!window || !GetClientRect(window, &r)) return 1;
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
    const int width = r.right - r.left, height = r.bottom - r.top;
    if (width <= 0 || height <= 0) return 1;
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ previous = SelectObject(memory, bitmap);
    const bool copied = bitmap && BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    const DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u, size = stride * static_cast<DWORD>(height);
    bool written = false;
    if (copied) {
        BITMAPFILEHEADER head{0x4d42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + size), 0,
                              0, sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
        info.bmiHeader.biSizeImage = size;
        std::ofstream out(file.c_str(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(&head), sizeof head);
        out.write(reinterpret_cast<const char*>(&info.bmiHeader), sizeof info.bmiHeader);
        out.write(static_cast<const char*>(bits), size);
        written = static_cast<bool>(out);
    }
    SelectObject(memory, previous);
    if (bitmap) DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return written ? 0 : 1;
}

int logPixels() {
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    write(std::to_string(dpi) + "\n");
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::vector<std::wstring> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == L"styles") return styles(args[1]);
    if (args.size() == 2 && args[0] == L"text") return text(args[1]);
    if (args.size() == 1 && args[0] == L"foreground") return foreground();
    if (args.size() == 2 && args[0] == L"close") return close(args[1]);
    if (args.size() == 2 && args[0] == L"activate") return activate(args[1]);
    if (args.size() == 2 && args[0] == L"free") return keyFree(args[1]);
    if (args.size() == 3 && args[0] == L"capture") return capture(args[1], args[2]);
    if (args.size() == 1 && args[0] == L"logpixels") return logPixels();
    write(
        "usage: window_probe styles TITLE | text CLASS | foreground | close TITLE | activate CLASS"
        " | free VK | capture TITLE FILE | logpixels\n");
    return 2;
}
