/*
 * Opens a process's token and asks Windows whether it is elevated; a step that fails gives none,
 * so callers can tell "not elevated" from "unknown".
 */
#include "platform/windows/process_elevation.h"

#include "platform/windows/unique_handle.h"

namespace orvane {

// Only borrows `token`: both callers here keep ownership until the answer is back.
std::optional<bool> ProcessElevation::ofToken(HANDLE token) {
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    if (!GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size)) return std::nullopt;
    return elevation.TokenIsElevated != 0;
}

std::optional<bool> ProcessElevation::ofProcess(DWORD pid) {
    // The limited right is enough to open the token, and is granted for more processes than
    // PROCESS_QUERY_INFORMATION.
    UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    if (!process) return std::nullopt;
    HANDLE raw = nullptr;
    if (!OpenProcessToken(process.get(), TOKEN_QUERY, &raw)) return std::nullopt;
    UniqueHandle token(raw);
    return ofToken(token.get());
}

std::optional<bool> ProcessElevation::ofOwnProcess() {
    HANDLE raw = nullptr;
    // The pseudo handle of the current process needs no closing; the token does.
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw)) return std::nullopt;
    UniqueHandle token(raw);
    return ofToken(token.get());
}

}  // namespace orvane
