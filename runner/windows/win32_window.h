#pragma once

// The Win32 side of the runner, without the UI toolkit: process set-up, command-line
// arguments, and the styles, DWM attributes and theme of the process's top-level window.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>
#include <vector>

namespace orvane::win32 {

// When the process has no parent console to attach to and a debugger is present, gives it
// a console of its own and points the C runtime's standard output and error at it.
void attachConsoleIfWanted();

// The process's command-line arguments without the program path, each converted from
// UTF-16 to UTF-8; an argument that cannot be converted is an empty string.
std::vector<std::string> commandLineArguments();

// One argument from UTF-16 to UTF-8; empty when it is not valid UTF-16 (a lone surrogate).
std::string argumentToUtf8(const wchar_t* text, int length);

// Makes a window a popup that never takes the activation and has no taskbar button.
void applyPillStyle(HWND window);

// Rounded corners for every window of the system; the pill also gets a dark blue border.
void applyFrameAttributes(HWND window, bool pill);

// Dark title bar when the user's app mode is dark, light otherwise. Leaves the window as it
// is when the setting cannot be read. Returns whether the setting was read.
bool applyTheme(HWND window);

// The app mode: true when dark, false when light, nothing when it cannot be read.
struct AppMode {
    bool read;
    bool dark;
};
AppMode readAppMode();

// Marks a window as one of this system's top-level windows with a window property named
// "orvane_desktop" (the toolkit registers its own window classes, so the class name cannot
// carry the mark). Another process finds the settings window by this mark and its title.
void markWindow(HWND window);
bool isMarked(HWND window);

// The application icon in the executable's resources (the same one Explorer shows).
constexpr int appIconResource = 101;

// Gives a window the application icon, large and small, from the executable's resources.
// Returns false when the resource is missing.
bool applyAppIcon(HWND window);

// Asks for scaled non-client areas on systems that need the request (looked up at run
// time; a missing function is ignored). Only meaningful while handling WM_NCCREATE.
void enableNonClientDpiScaling(HWND window);

}  // namespace orvane::win32
