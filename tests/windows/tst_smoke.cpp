/*
 * Passes "7" to a child process and expects wait to return 7.
 */
#include "win_test.h"

WIN_CHILD(exitWith) { return std::stoi(args.at(0)); }

WIN_TEST(childExitCode) {
    wintest::Child c("exitWith", {L"7"});
    CHECK_EQ(c.wait(10000), 7L);
}
