#pragma once

// A small test harness for the programs that run under Wine: no Qt there. Each program holds
// test cases and child roles; a case may start the same executable again in a child role to
// act as a second process (a target window, a competing hotkey holder, ...).

#include <windows.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/windows/unique_handle.h"

namespace wintest {

struct Failure {
    std::string message;
};

void registerCase(const char* name, void (*fn)());
void registerChild(const char* role, int (*fn)(const std::vector<std::wstring>& args));
[[noreturn]] void fail(const char* file, int line, const std::string& message);

template <class T>
std::string show(const T& v) {
    std::ostringstream s;
    if constexpr (requires { s << v; }) {
        s << v;
    } else {
        s << "<value>";
    }
    return s.str();
}
std::string show(const std::wstring& v);
std::string show(const std::u16string& v);
std::string show(bool v);

std::string utf8(const std::wstring& w);
std::wstring wide(const std::string& s);

// A child process: the same executable started in a role. Killed at destruction if it is
// still running, so a failing case never leaves one behind.
class Child {
public:
    Child(const char* role, const std::vector<std::wstring>& args = {});
    Child(Child&&) = default;
    ~Child();
    DWORD pid() const { return m_pid; }
    HANDLE handle() const { return m_process.get(); }
    // Exit code, or -1 when it did not end within `ms`.
    long wait(DWORD ms);

private:
    orvane::UniqueHandle m_process;
    DWORD m_pid = 0;
};

// Runs the calling thread's message loop for `ms` milliseconds.
void pump(DWORD ms);
// Pumps messages until `cond` holds or `ms` pass; returns the last value of `cond`.
bool waitUntil(const std::function<bool()>& cond, DWORD ms = 5000);

// A top-level window of another process found by its title, waited for up to `ms` (a
// process's first start under a busy Wine can take several seconds).
HWND waitForWindow(const wchar_t* cls, const wchar_t* title, DWORD ms = 30000);

}  // namespace wintest

#define WIN_TEST(name)                                                                \
    static void name();                                                               \
    static const bool name##_registered = (wintest::registerCase(#name, name), true); \
    static void name()

#define WIN_CHILD(role)                                                                                \
    static int child_##role(const std::vector<std::wstring>& args);                                    \
    static const bool child_##role##_registered = (wintest::registerChild(#role, child_##role), true); \
    static int child_##role([[maybe_unused]] const std::vector<std::wstring>& args)

#define CHECK(cond)                                                         \
    do {                                                                    \
        if (!(cond)) wintest::fail(__FILE__, __LINE__, "CHECK(" #cond ")"); \
    } while (0)

#define CHECK_EQ(actual, expected)                                                                             \
    do {                                                                                                       \
        const auto& a_ = (actual);                                                                             \
        const auto& e_ = (expected);                                                                           \
        if (!(a_ == e_))                                                                                       \
            wintest::fail(__FILE__, __LINE__,                                                                  \
                          std::string(#actual " == " #expected ": got ") + wintest::show(a_) + ", expected " + \
                              wintest::show(e_));                                                              \
    } while (0)

// Checks that `expr` throws `Type`; the exception is bound to `e` inside `then` for more checks.
#define CHECK_THROWS(expr, Type)                                                           \
    do {                                                                                   \
        bool thrown_ = false;                                                              \
        try {                                                                              \
            (void)(expr);                                                                  \
        } catch (const Type&) {                                                            \
            thrown_ = true;                                                                \
        }                                                                                  \
        if (!thrown_) wintest::fail(__FILE__, __LINE__, "expected " #Type " from " #expr); \
    } while (0)
