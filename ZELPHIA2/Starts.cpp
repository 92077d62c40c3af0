// The simulators the launcher starts (see Starts.h).
//
// A simulator is started with posix_spawn, with the write end of a pipe as
// its standard error; the launcher reads the other end from its event loop
// (a socket notifier) and writes what comes on its own standard error, so
// nothing is lost of what a simulator writes. The simulator is not a
// QProcess (which ends its process when it is destroyed): " Quitter " ends the
// launcher and leaves the simulators running. A light timer reaps each
// simulator that ends (no zombie left behind): every 50 ms while one is in
// its start-up, then every second.
//
// SIGPIPE is ignored by the launcher, and so by the simulators, which inherit
// an ignored signal across exec: once the launcher has ended, the pipe has
// no reader, and what a simulator still writes on its standard error fails
// with EPIPE at once (full pipe or not), instead of ending the simulator.
// The launcher, too, may write on a standard error whose reader has gone (a
// closed terminal, a pager that quit): the write fails there, harmlessly.
#include "Starts.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace zelphia2 {

namespace {

// What a simulator writes on its standard error within its start-up, kept
// for the reason it gives: the last line, at the end of what it wrote.
constexpr qsizetype KEPT_TEXT = 16 * 1024;

void writeAll(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return; // a standard error that takes nothing more: dropped
        data += n;
        size -= n;
    }
}

// The last line with something on it.
QString lastLine(const QByteArray &text)
{
    const QList<QByteArray> lines = text.split('\n');
    for (auto line = lines.crbegin(); line != lines.crend(); ++line)
        if (!line->trimmed().isEmpty())
            return QString::fromLocal8Bit(line->trimmed());
    return {};
}

} // namespace

struct Starts::Child
{
    qint64 pid = 0;
    QString name;
    QElapsedTimer since;
    int startUpMs = START_UP_MS;
    int fd = -1; // the read end of its standard error; -1 once closed
    std::unique_ptr<QSocketNotifier> notifier;
    QByteArray text; // what it wrote within its start-up (its end)
    bool ended = false;

    bool inStartUp() const { return since.elapsed() < startUpMs; }
};

Starts::Starts(QObject *parent) : QObject(parent)
{
    std::signal(SIGPIPE, SIG_IGN);
    connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
}

Starts::~Starts()
{
    // The simulators keep running; their pipes lose their reader.
    for (const auto &child : children_) {
        child->notifier.reset();
        if (child->fd >= 0)
            ::close(child->fd);
    }
}

Start Starts::start(const QString &program, const QString &folder, const QString &name)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return {0, errno};

    const QByteArray path = QFile::encodeName(program);
    const QByteArray dir = QFile::encodeName(folder);
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawnattr_init(&attributes);
    // Its standard error: the pipe's write end (the only end it keeps); its
    // folder: the suite's root, where it finds its interval data file first.
    ::posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    ::posix_spawn_file_actions_addchdir_np(&actions, dir.constData());
    // A session of its own, as a detached process: the end of the
    // launcher's terminal does not end it. No signal blocked.
    sigset_t none;
    sigemptyset(&none);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);
    char *argv[] = {const_cast<char *>(path.constData()), nullptr};
    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, path.constData(), &actions, &attributes, argv, environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::posix_spawnattr_destroy(&attributes);
    ::close(fds[1]);
    if (error != 0) {
        ::close(fds[0]);
        return {0, error};
    }

    auto child = std::make_unique<Child>();
    child->pid = pid;
    child->name = name;
    child->since.start();
    child->startUpMs = startUpMs;
    child->fd = fds[0];
    ::fcntl(child->fd, F_SETFL, ::fcntl(child->fd, F_GETFL) | O_NONBLOCK);
    child->notifier = std::make_unique<QSocketNotifier>(child->fd, QSocketNotifier::Read);
    Child *c = child.get();
    connect(child->notifier.get(), &QSocketNotifier::activated, this, [this, c] { readFrom(*c); });
    children_.push_back(std::move(child));
    timer_.start(50);
    return {pid, 0};
}

// Passes on what the child wrote, keeping it while in its start-up; closes
// the pipe at its end (the child and whatever it started have closed it).
void Starts::readFrom(Child &child)
{
    char buffer[4096];
    while (child.fd >= 0) {
        const ssize_t n = ::read(child.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            return;
        if (n <= 0) {
            // Within the notifier's own signal: deleted once back in the loop.
            child.notifier->setEnabled(false);
            child.notifier.release()->deleteLater();
            ::close(child.fd);
            child.fd = -1;
            break;
        }
        writeAll(STDERR_FILENO, buffer, n);
        if (child.inStartUp() || child.ended) {
            child.text.append(buffer, n);
            if (child.text.size() > KEPT_TEXT)
                child.text.remove(0, child.text.size() - KEPT_TEXT);
        }
    }
    if (child.ended && child.fd < 0)
        QTimer::singleShot(0, this, [this] { poll(); }); // nothing more to watch: let it go
}

void Starts::poll()
{
    std::vector<EarlyEnd> early;
    for (const auto &child : children_) {
        if (child->ended)
            continue;
        int status = 0;
        const pid_t got = ::waitpid(static_cast<pid_t>(child->pid), &status, WNOHANG);
        if (got == 0)
            continue;
        const bool inStartUp = child->inStartUp();
        child->ended = true;
        // All it wrote is in the pipe now: read before the reason is taken.
        if (child->fd >= 0)
            readFrom(*child);
        if (got < 0 || !inStartUp)
            continue;
        if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
            early.push_back({child->pid, child->name, WEXITSTATUS(status), 0, lastLine(child->text)});
        else if (WIFSIGNALED(status))
            early.push_back({child->pid, child->name, 0, WTERMSIG(status), lastLine(child->text)});
    }
    std::erase_if(children_, [](const auto &child) { return child->ended && child->fd < 0; });

    bool running = false, starting = false;
    for (const auto &child : children_) {
        if (!child->ended) {
            running = true;
            starting = starting || child->inStartUp();
        }
        if (!child->inStartUp())
            child->text.clear();
    }
    if (!running)
        timer_.stop();
    else if (timer_.interval() != (starting ? 50 : 1000))
        timer_.start(starting ? 50 : 1000);

    for (const EarlyEnd &end : early)
        if (onEarlyEnd)
            onEarlyEnd(end);
}

} // namespace zelphia2
