#pragma once

namespace orvane {

// The fixed name shared by the windows of both processes (the window class on Windows,
// WM_CLASS on X11) and their titles. The pill process finds the settings window by the
// class name and the exact title of the panel.
inline constexpr char windowClassName[] = "orvane_desktop";
inline constexpr char panelWindowTitle[] = "orvane";
inline constexpr char pillWindowTitle[] = "orvane dictation";

}  // namespace orvane
