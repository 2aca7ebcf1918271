/*
 * Turns termination signals into a byte on a non-blocking pipe, whose read end an event loop can
 * watch.
 */
#include "process/SessionEnd.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace {

int wakeUp[2] = {-1, -1};

void WakeLoop(int) {
    // The interrupted code may still have to read errno, which write can change.
    int saved = errno;
    char byte = 1;
    [[maybe_unused]] ssize_t ignored = ::write(wakeUp[1], &byte, 1);
    errno = saved;
}

}  // namespace

int CatchSessionEnd() {
    // A repeated call keeps the pipe and arms the handlers again.
    if (wakeUp[0] < 0 && ::pipe2(wakeUp, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
    struct sigaction action{};
    action.sa_handler = WakeLoop;
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(signal, &action, nullptr);
    return wakeUp[0];
}

void DrainSessionEnd(int descriptor) {
    char bytes[16];
    while (::read(descriptor, bytes, sizeof bytes) > 0) {
    }
}
