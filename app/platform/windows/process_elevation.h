#pragma once

#include <windows.h>

#include <optional>

namespace orvane {

// Whether a process runs with an elevated token (as administrator, past the UAC prompt):
// OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION), OpenProcessToken(TOKEN_QUERY) and
// GetTokenInformation(TokenElevation). Windows keeps the synthetic input of a process that is
// not elevated from the windows of one that is (User Interface Privilege Isolation), and
// SendInput reports no failure for it.
class ProcessElevation {
public:
    virtual ~ProcessElevation() = default;

    // Of process `pid`; none when its token cannot be read (the process is gone, or its
    // token is closed to us).
    virtual std::optional<bool> ofProcess(DWORD pid);
    // Of this process.
    virtual std::optional<bool> ofOwnProcess();

    // Of the process whose token `token` is (held with TOKEN_QUERY).
    static std::optional<bool> ofToken(HANDLE token);
};

}  // namespace orvane
