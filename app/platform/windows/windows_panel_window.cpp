#include "platform/windows/windows_panel_window.h"

#include <vector>

namespace orvane {
namespace {

// The window property with which the runner marks the windows of this system.
constexpr wchar_t markProperty[] = L"orvane_desktop";

}  // namespace

WindowsPanelWindow::WindowsPanelWindow(std::wstring className, std::wstring title)
    : m_className(std::move(className)), m_title(std::move(title)) {}

HWND WindowsPanelWindow::find() const {
    if (!m_className.empty()) return FindWindowW(m_className.c_str(), m_title.c_str());
    // A toolkit that names its window classes itself: the exact title on a window that the
    // runner marked with its property, so that a folder window titled "orvane" is never
    // taken for it.
    struct Search {
        const std::wstring* title;
        HWND found = nullptr;
    } search{&m_title};
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            auto* s = reinterpret_cast<Search*>(p);
            int n = GetWindowTextLengthW(w);
            if (n != int(s->title->size())) return TRUE;
            std::vector<wchar_t> text(size_t(n) + 1);
            GetWindowTextW(w, text.data(), n + 1);
            if (std::wstring(text.data()) != *s->title) return TRUE;
            if (!GetPropW(w, markProperty)) return TRUE;
            s->found = w;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool WindowsPanelWindow::exists() { return find() != nullptr; }

void WindowsPanelWindow::show() {
    HWND w = find();
    if (!w) return;
    if (IsIconic(w)) ShowWindow(w, SW_RESTORE);
    SetForegroundWindow(w);
}

void WindowsPanelWindow::close() {
    if (HWND w = find()) PostMessageW(w, WM_CLOSE, 0, 0);
}

}  // namespace orvane
