#pragma once

#include <windows.h>

#include <string>

#include "core/errors.h"

namespace orvane {

// A Win32 call that failed, with the code GetLastError (or the HRESULT) reported.
class WindowsError : public Error {
public:
    WindowsError(const std::string& what, DWORD code)
        : Error(what + ": Windows error " + std::to_string(code)), m_code(code) {}
    DWORD code() const { return m_code; }

    // Throws for `what` with the calling thread's last error.
    [[noreturn]] static void throwLast(const std::string& what) { throw WindowsError(what, GetLastError()); }

private:
    DWORD m_code;
};

}  // namespace orvane
