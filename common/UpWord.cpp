// The word a simulator sends the launcher once its window is up (UpWord.h).
#include "UpWord.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zc {

namespace {

// The descriptor to write the word on; -1 where there is none (any more).
std::atomic<int> g_fd{-1};

// The descriptor named by the variable's value: a number written in decimal
// digits alone, of a descriptor past the standard ones; -1 for anything else
// (empty, a sign, a blank, a word, too large).
int namedDescriptor(const char *value)
{
    long fd = 0;
    if (*value == '\0')
        return -1;
    for (const char *c = value; *c; ++c) {
        if (*c < '0' || *c > '9')
            return -1;
        fd = fd * 10 + (*c - '0');
        if (fd > 1 << 20)
            return -1;
    }
    return fd > STDERR_FILENO ? static_cast<int>(fd) : -1;
}

// Taken before main(), while the program runs one thread: the environment
// is changed before anything else reads it.
int takeDescriptor()
{
    const char *value = std::getenv(UP_FD_VARIABLE);
    if (!value)
        return -1;
    const int fd = namedDescriptor(value);
    ::unsetenv(UP_FD_VARIABLE);
    struct stat st{};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode) || (::fcntl(fd, F_GETFL) & O_ACCMODE) != O_WRONLY)
        return -1;
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    return fd;
}

[[maybe_unused]] const bool g_taken = [] {
    g_fd = takeDescriptor();
    return true;
}();

} // namespace

bool launcherAwaitsUp() { return g_fd.load() >= 0; }

void tellLauncherUp()
{
    const int fd = g_fd.exchange(-1);
    if (fd < 0)
        return;
    // A launcher that has ended leaves both pipes without a reader: the
    // writes then fail, and the signal they raise is taken here, not left
    // to end the program.
    sigset_t pipe, before;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipe, &before);
    bool readerGone = false;
    const auto writeOnce = [&readerGone](int to, const char *data, std::size_t size) {
        ssize_t n;
        do
            n = ::write(to, data, size);
        while (n < 0 && errno == EINTR);
        readerGone = readerGone || (n < 0 && errno == EPIPE);
        return n == static_cast<ssize_t>(size);
    };
    // The mark follows the word at once: what the program wrote before it,
    // on any thread, was written before the word went out.
    if (writeOnce(fd, "1", 1))
        writeOnce(STDERR_FILENO, UP_MARK, UP_MARK_SIZE);
    if (readerGone) {
        const timespec now{0, 0};
        ::sigtimedwait(&pipe, nullptr, &now);
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    ::close(fd);
}

} // namespace zc
