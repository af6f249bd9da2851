/*
 * Runs registered test cases in this process and registered roles in child processes made from the
 * same executable. Cases and roles enter one shared registry during static initialisation, so
 * wmain finds them complete. With --child it runs one role and returns its exit code; otherwise it
 * runs the cases in order, or just the one named. A failed check travels as a thrown Failure,
 * which unwinds the case and so destroys its Child objects before wmain reports it.
 */
#include "win_test.h"

#include <cstdio>
#include <map>

namespace wintest {
namespace {

struct Registry {
    std::vector<std::pair<std::string, void (*)()>> cases;
    std::map<std::string, int (*)(const std::vector<std::wstring>&)> children;
};

// A function-local static is built on first use, so registrations from other translation units
// work whatever order their static initialisers run in.
Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

void registerCase(const char* name, void (*fn)()) { registry().cases.emplace_back(name, fn); }
// Registering a role twice keeps the later function, while two cases of one name would both run.
void registerChild(const char* role, int (*fn)(const std::vector<std::wstring>&)) { registry().children[role] = fn; }

void fail(const char* file, int line, const std::string& message) {
    std::string f = file;
    if (auto p = f.find_last_of("/\\"); p != std::string::npos) f = f.substr(p + 1);
    throw Failure{f + ":" + std::to_string(line) + ": " + message};
}

std::string utf8(const std::wstring& w) {
    if (w.empty()) return {};
    // The first call only measures. The explicit length means no terminating null is counted, so n
    // is exactly the size of the result.
    int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), int(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), int(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

std::wstring wide(const std::string& s) {
    if (s.empty()) return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), nullptr, 0);
    std::wstring w(n, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), w.data(), n);
    return w;
}

std::string show(const std::wstring& v) { return "\"" + utf8(v) + "\""; }
std::string show(const std::u16string& v) { return show(std::wstring(v.begin(), v.end())); }
std::string show(bool v) { return v ? "true" : "false"; }

Child::Child(const char* role, const std::vector<std::wstring>& args) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring cmd = L"\"" + std::wstring(self) + L"\" --child " + wide(role);
    // The quotes keep an argument with spaces, such as a window title, in one piece. The child's
    // wmain sees the role as argv[2] and these from argv[3] on.
    for (const auto& a : args) cmd += L" \"" + a + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // Under Wine a new process now and then ends inside its loader before any code of ours runs,
    // and CreateProcessW reports ERROR_INTERNAL_ERROR. That says nothing about the case under
    // test, so such a start is tried again a few times; every other failure fails at once.
    for (int attempt = 1;; ++attempt) {
        if (CreateProcessW(self, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) break;
        DWORD error = GetLastError();
        if (error != ERROR_INTERNAL_ERROR || attempt == 3)
            fail(__FILE__, __LINE__, "CreateProcessW failed with " + std::to_string(error));
        std::fprintf(stderr, "child %s did not start (error %lu), starting it again\n", role, error);
        Sleep(200);
    }
    CloseHandle(pi.hThread);
    m_process.reset(pi.hProcess);
    m_pid = pi.dwProcessId;
}

Child::~Child() {
    if (m_process && WaitForSingleObject(m_process.get(), 0) == WAIT_TIMEOUT) {
        TerminateProcess(m_process.get(), 99);
        // TerminateProcess returns before the process is gone; waiting keeps its windows from
        // lingering into the next case.
        WaitForSingleObject(m_process.get(), 5000);
    }
}

long Child::wait(DWORD ms) {
    if (WaitForSingleObject(m_process.get(), ms) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(m_process.get(), &code);
    return long(code);
}

void pump(DWORD ms) {
    DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is
        // 32 ms.
        DWORD elapsed = GetTickCount() - start;
        if (elapsed >= ms) return;
        // Wakes early for new input, which the next round dispatches. The return above keeps ms -
        // elapsed from reaching zero or wrapping.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - elapsed, QS_ALLINPUT);
    }
}

bool waitUntil(const std::function<bool()>& cond, DWORD ms) {
    DWORD start = GetTickCount();
    while (!cond()) {
        // One last look after the deadline, since the condition may have come true during the
        // final pump.
        if (GetTickCount() - start >= ms) return cond();
        pump(10);
    }
    return true;
}

HWND waitForWindow(const wchar_t* cls, const wchar_t* title, DWORD ms) {
    HWND found = nullptr;
    waitUntil([&] { return (found = FindWindowW(cls, title)) != nullptr; }, ms);
    return found;
}

}  // namespace wintest

int wmain(int argc, wchar_t** argv) {
    using namespace wintest;
    auto& r = registry();
    if (argc >= 3 && std::wstring(argv[1]) == L"--child") {
        auto it = r.children.find(utf8(argv[2]));
        // The harness has its own exit codes: 98 for an unknown role, 97 for a role that threw, 99
        // for a child killed by ~Child.
        if (it == r.children.end()) return 98;
        std::vector<std::wstring> args(argv + 3, argv + argc);
        try {
            return it->second(args);
        } catch (const Failure& f) {
            std::fprintf(stderr, "child %s: %s\n", utf8(argv[2]).c_str(), f.message.c_str());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "child %s: exception: %s\n", utf8(argv[2]).c_str(), e.what());
        }
        return 97;
    }
    std::string only = argc >= 2 ? utf8(argv[1]) : "";
    int passed = 0, failed = 0;
    for (const auto& [name, fn] : r.cases) {
        if (!only.empty() && name != only) continue;
        DWORD start = GetTickCount();
        std::string error;
        try {
            fn();
        } catch (const Failure& f) {
            error = f.message;
        } catch (const std::exception& e) {
            error = std::string("unexpected exception: ") + e.what();
        } catch (...) {
            error = "unexpected exception";
        }
        DWORD ms = GetTickCount() - start;
        if (error.empty()) {
            ++passed;
            std::printf("  PASS %s (%lu ms)\n", name.c_str(), ms);
        } else {
            ++failed;
            std::printf("  FAIL %s (%lu ms): %s\n", name.c_str(), ms, error.c_str());
        }
        // Piped output is buffered, so without this a crash in the next case would lose the
        // results so far.
        std::fflush(stdout);
    }
    std::printf("  %d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
