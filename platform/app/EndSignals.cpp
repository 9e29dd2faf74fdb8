#include "EndSignals.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr std::array Signals{SIGTERM, SIGHUP, SIGINT};
std::array<struct sigaction, Signals.size()> actionsBefore{};
std::array<bool, Signals.size()> caught{};
int endPipe[2] = {-1, -1};
// Set by the handler, read by long work that has no event loop to read the pipe.
std::atomic<bool> endSignalled{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set in a signal handler");

void OnEndSignal(int) {
    const int savedErrno = errno;
    endSignalled.store(true, std::memory_order_relaxed);
    const char byte = 1;
    // Safe here, and what the event loop and the start-up reads wait on.
    [[maybe_unused]] const ssize_t written = write(endPipe[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

void CatchEndSignals() {
    if (endPipe[0] >= 0 || pipe2(endPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    endSignalled.store(false, std::memory_order_relaxed);
    for (std::size_t i = 0; i < Signals.size(); ++i) {
        struct sigaction current {};
        sigaction(Signals[i], nullptr, &current);
        // Started with the signal ignored (nohup, say): that was asked for.
        if (current.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = OnEndSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        caught[i] = sigaction(Signals[i], &action, &actionsBefore[i]) == 0;
    }
}

int EndSignalPipe() {
    return endPipe[0];
}

void DrainEndSignalPipe() {
    char bytes[16];
    while (endPipe[0] >= 0 && read(endPipe[0], bytes, sizeof bytes) > 0) {
    }
}

void ReleaseEndSignals() {
    for (std::size_t i = 0; i < Signals.size(); ++i) {
        if (caught[i])
            sigaction(Signals[i], &actionsBefore[i], nullptr);
        caught[i] = false;
    }
    for (int& end : endPipe) {
        if (end >= 0)
            close(end);
        end = -1;
    }
}

bool EndSignalled() {
    return endSignalled.load(std::memory_order_relaxed);
}

bool WaitToRead(int fd) {
    std::array<pollfd, 2> fds{{{fd, POLLIN, 0}, {endPipe[0], POLLIN, 0}}};
    while (!EndSignalled()) {
        // A pipe of -1 (no signals caught) is passed over by poll.
        const int ready = poll(fds.data(), fds.size(), -1);
        if (ready < 0 && errno != EINTR)
            return true;
        if (ready > 0 && fds[1].revents == 0)
            return true;
    }
    return false;
}
