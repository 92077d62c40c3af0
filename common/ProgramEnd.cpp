// How a program ends with a message (see ProgramEnd.h).
#include "ProgramEnd.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

namespace zc {

namespace {

// How long the message may wait for the standard error, in ms.
constexpr int MESSAGE_WAIT_MS = 1000;

// The status the alarm of writeWithin ends the program with.
volatile sig_atomic_t g_alarmStatus = 1;

// Whether the last byte written on the standard error, as far as the
// program was told, left a line unfinished.
std::atomic<bool> g_midLine{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void endAtAlarm(int)
{
    ::_exit(g_alarmStatus);
}

// The ms spent since `start`.
long spentSince(const timespec &start)
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
}

// Writes `size` bytes of `text` on the standard error as far as it takes
// them until MESSAGE_WAIT_MS after `start`: pieces of PIPE_BUF bytes at
// most, each when the system says there is room (a pipe then takes a piece
// whole without waiting). False where it stopped short.
bool writeUntil(const char *text, std::size_t size, const timespec &start)
{
    while (size > 0) {
        pollfd out{STDERR_FILENO, POLLOUT, 0};
        const int ready = ::poll(&out, 1, static_cast<int>(std::max(0L, MESSAGE_WAIT_MS - spentSince(start))));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0 || (out.revents & POLLOUT) == 0)
            return false;
        const ssize_t n = ::write(STDERR_FILENO, text, std::min<std::size_t>(size, PIPE_BUF));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        text += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Writes `text` on the standard error, on a line of its own, as far as it
// takes it within MESSAGE_WAIT_MS. An alarm ends the program, with
// `status`, should a terminal still hold a write up.
void writeWithin(const char *text, std::size_t size, int status)
{
    g_alarmStatus = status;
    struct sigaction action{};
    action.sa_handler = endAtAlarm;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGALRM, &action, nullptr);
    ::alarm(1 + MESSAGE_WAIT_MS / 1000);
    timespec start{};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    if (g_midLine.load(std::memory_order_acquire) && !writeUntil("\n", 1, start))
        return;
    writeUntil(text, size, start);
}

} // namespace

void noteStandardErrorLineEnd(bool atLineStart)
{
    g_midLine.store(!atLineStart, std::memory_order_release);
}

void endWithMessage(const QString &message, int status)
{
    endWithMessage(message.toLocal8Bit(), status);
}

void endWithMessage(const QByteArray &text, int status)
{
    endWithMessage(text.constData(), static_cast<std::size_t>(text.size()), status);
}

void endWithMessage(const char *text, std::size_t size, int status)
{
    writeWithin(text, size, status);
    std::_Exit(status);
}

} // namespace zc
