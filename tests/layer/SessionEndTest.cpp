// How the process takes the signals of a session's end, in a child of its own, so that the
// second signal can end it.

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "process/SessionEnd.h"

namespace {

// What the child says through its exit status when it outlives both signals.
constexpr int kFirstNotTold = 3;
constexpr int kOutlivedTheSecond = 4;

// The loop never runs here, as in a program that no longer answers.
[[noreturn]] void TwoSignalsUnanswered(int signal) {
    int told = CatchSessionEnd();
    ::raise(signal);
    pollfd ready{told, POLLIN, 0};
    if (told < 0 || ::poll(&ready, 1, 0) != 1) ::_exit(kFirstNotTold);
    ::raise(signal);
    ::_exit(kOutlivedTheSecond);
}

TEST(SessionEndTest, FirstSignalTellsTheLoopAndTheSecondEndsTheProcess) {
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) TwoSignalsUnanswered(signal);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal)
            << "signal " << signal << ": exit status "
            << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }
}

}  // namespace
