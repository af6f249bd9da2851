// The window in front of an elevated process refuses our keys. Wine has no elevation (every
// process there reads the same), so the decision runs against FakeProcessElevation, a fake of
// the token query that answers per process; the real query is read on Wine's processes.
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/windows/process_elevation.h"
#include "platform/windows/windows_foreground_window.h"
#include "target_window.h"
#include "win_test.h"

using namespace orvane;

namespace {

struct Answers {
    std::optional<bool> own;
    std::map<DWORD, std::optional<bool>> processes;
    std::vector<DWORD> asked;  // the processes whose token was read
};

class FakeProcessElevation : public ProcessElevation {
public:
    explicit FakeProcessElevation(Answers& answers) : m_answers(answers) {}
    std::optional<bool> ofProcess(DWORD pid) override {
        m_answers.asked.push_back(pid);
        const auto it = m_answers.processes.find(pid);
        return it == m_answers.processes.end() ? std::nullopt : it->second;
    }
    std::optional<bool> ofOwnProcess() override { return m_answers.own; }

private:
    Answers& m_answers;
};

// The edit target of another process, in front.
struct Target {
    Target() : child("editTarget", {L"elevation target"}) {
        HWND edit = wintest::findEdit(L"elevation target");
        CHECK(edit != nullptr);
        top = GetAncestor(edit, GA_ROOT);
        SetForegroundWindow(top);
        CHECK(wintest::waitUntil([&] { return GetForegroundWindow() == top; }));
    }
    wintest::Child child;
    HWND top = nullptr;
};

}  // namespace

WIN_CHILD(editTarget) { return wintest::runEditTarget(args.at(0)); }

// Only a normal process in front of an elevated one is refused; a token that cannot be read,
// ours or theirs, tells nothing, and the keys go as before.
WIN_TEST(anElevatedWindowInFrontRefusesANormalProcess) {
    Target target;
    struct Row {
        std::optional<bool> own, theirs;
        bool refused;
    };
    const Row rows[] = {
        {false, true, true},  {false, false, false},        {true, true, false},
        {true, false, false}, {false, std::nullopt, false}, {std::nullopt, true, false},
    };
    for (const Row& row : rows) {
        Answers answers;
        answers.own = row.own;
        answers.processes[target.child.pid()] = row.theirs;
        WindowsForegroundWindow front(std::make_unique<FakeProcessElevation>(answers));
        CHECK_EQ(front.refusesInput(), row.refused);
        // Only the process that owns the window in front is asked about, if at all.
        for (DWORD pid : answers.asked) CHECK_EQ(pid, target.child.pid());
    }
}

// Our own window in front, or none at all: no token is read.
WIN_TEST(ownWindowInFrontIsNeverRefused) {
    HWND own = wintest::showOwnWindow(L"own window");
    CHECK(own != nullptr);
    Answers answers;
    answers.own = false;
    answers.processes[GetCurrentProcessId()] = true;
    WindowsForegroundWindow front(std::make_unique<FakeProcessElevation>(answers));
    const bool refused = front.refusesInput();
    DestroyWindow(own);
    CHECK(!refused);
    CHECK(answers.asked.empty());
}

// The real query on Wine's processes: our token and the target's read alike (one user, one
// elevation), a process that is gone reads as unknown, and the real foreground window
// refuses nothing.
WIN_TEST(realTokensOfTheSameUserReadAlike) {
    Target target;
    ProcessElevation tokens;
    const std::optional<bool> own = tokens.ofOwnProcess();
    CHECK(own.has_value());
    CHECK_EQ(tokens.ofProcess(target.child.pid()), own);
    CHECK(!tokens.ofProcess(0xFFFFFFF0).has_value());
    CHECK(!WindowsForegroundWindow().refusesInput());
}
