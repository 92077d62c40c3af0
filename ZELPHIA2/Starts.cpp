// The simulators the launcher starts (see Starts.h).
//
// A simulator is started with posix_spawn, with the write end of a pipe as
// its standard error and that of another as descriptor zc::UP_FD, for the
// word that its window is up; the launcher reads the other ends from its
// event loop (socket notifiers). What a simulator writes is read as it
// comes, whatever becomes of the launcher's own standard error, so that the
// simulator never waits on a full pipe, and passed on there (ErrorOutput:
// kept, up to a bound, while that takes nothing). The simulator is not a
// QProcess (which ends its process when it is destroyed): " Quitter " ends the
// launcher and leaves the simulators running.
//
// SIGPIPE is ignored by the launcher, and so by the simulators, which inherit
// an ignored signal across exec: once the launcher has ended, the pipe has
// no reader, and what a simulator still writes on its standard error fails
// with EPIPE at once (full pipe or not), instead of ending the simulator.
// The launcher, too, may write on a standard error whose reader has gone (a
// closed terminal, a pager that quit): the write fails there, harmlessly.
//
// Each simulator's end is watched through a descriptor of its process (a
// pidfd, readable once it has ended): the launcher reaps it (no zombie left
// behind) and tells an end in failure as soon as it happens, each in its
// turn. Where the system gives no such descriptor (a kernel older than 5.3,
// a sandbox that refuses the call), a light timer looks instead: every
// 50 ms while the simulator is in its start-up, then every second.
#include "Starts.h"

#include "UpWord.h"

#include <QFile>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace zelphia2 {

namespace {

// The end of what a simulator writes on its standard error, kept for the
// reason it gives: the last line, at the end of what it wrote. At least this
// much is kept, and at most twice as much (cut down to it once past that).
constexpr qsizetype KEPT_TEXT = 16 * 1024;

// The lowest descriptor a pipe's write end is moved to before the start: the
// child's dup2 onto its standard error and zc::UP_FD then never overwrite
// one another's source.
constexpr int ABOVE_CHILD_FDS = 10;

// Closes a pipe's two ends.
void closeBoth(const int fds[2])
{
    ::close(fds[0]);
    ::close(fds[1]);
}

// Moves `fd` to a descriptor from ABOVE_CHILD_FDS on (closed on exec);
// false, with errno, where the system refuses.
bool moveUp(int &fd)
{
    if (fd >= ABOVE_CHILD_FDS)
        return true;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, ABOVE_CHILD_FDS);
    if (moved < 0)
        return false;
    ::close(fd);
    fd = moved;
    return true;
}

// Reads what is there from a non-blocking descriptor into `buffer`: the
// count, 0 at its end, -1 where nothing is there yet (or a failure, errno
// other than EAGAIN).
ssize_t readSome(int fd, char *buffer, size_t size)
{
    ssize_t n;
    do
        n = ::read(fd, buffer, size);
    while (n < 0 && errno == EINTR);
    return n;
}

// A descriptor of the process `pid` (a pidfd, closed on exec), readable once
// it has ended; -1 where the system gives none. Called through syscall():
// glibc 2.36's <sys/pidfd.h> declares its wrapper without C linkage.
int processDescriptor(pid_t pid)
{
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

// Stops a notifier from within its own signal: deleted once back in the loop.
void dropNotifier(std::unique_ptr<QSocketNotifier> &notifier)
{
    notifier->setEnabled(false);
    notifier.release()->deleteLater();
}

// Whether `c` is a character that a terminal does not show: a C0 or C1
// control character, DEL.
bool isControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7f && c < 0xa0);
}

// The characters of `line` (no line end in it) as a terminal shows them:
// escape sequences and control characters taken out, a tab a blank. The
// sequences are those of ECMA-48: ESC [ (or the one character CSI) with
// its parameters, up to its final character; ESC ] (OSC), ESC P, ESC X,
// ESC ^ and ESC _ (or their one characters) with their string, up to BEL
// or the string terminator (ESC \ or ST), or the end of the line; any
// other ESC with its intermediate characters and its final one.
QString shownCharacters(const QString &line)
{
    QString shown;
    shown.reserve(line.size());
    const qsizetype n = line.size();
    const auto at = [&](qsizetype i) -> char32_t { return i < n ? line[i].unicode() : 0; };
    for (qsizetype i = 0; i < n;) {
        char32_t c = at(i);
        if (c == 0x1b) {
            // The sequence's introducer in its 7-bit form, as its C1 character.
            const char32_t next = at(i + 1);
            if (next >= 0x40 && next <= 0x5f) {
                c = next + 0x40;
                ++i;
            } else {
                // ESC, intermediates, a final character.
                ++i;
                while (at(i) >= 0x20 && at(i) <= 0x2f)
                    ++i;
                if (at(i) >= 0x30 && at(i) <= 0x7e)
                    ++i;
                continue;
            }
        }
        if (c == 0x9b) { // CSI: parameters, intermediates, a final character
            ++i;
            while (at(i) >= 0x30 && at(i) <= 0x3f)
                ++i;
            while (at(i) >= 0x20 && at(i) <= 0x2f)
                ++i;
            if (at(i) >= 0x40 && at(i) <= 0x7e)
                ++i;
            continue;
        }
        if (c == 0x9d || c == 0x90 || c == 0x98 || c == 0x9e || c == 0x9f) { // a string, to its end
            ++i;
            while (i < n && at(i) != 0x07 && at(i) != 0x9c && !(at(i) == 0x1b && at(i + 1) == '\\'))
                ++i;
            i += at(i) == 0x1b ? 2 : 1;
            continue;
        }
        if (c == '\t' || c == 0x2028 || c == 0x2029)
            shown += QLatin1Char(' ');
        else if (!isControl(c))
            shown += line[i];
        ++i;
    }
    return shown;
}

// Whether a person reads something in `line`: a character other than a
// blank or the mark of an undecodable byte.
bool readable(const QString &line)
{
    return std::any_of(line.cbegin(), line.cend(),
                       [](QChar c) { return !c.isSpace() && c != QChar::ReplacementCharacter; });
}

// Where `text` may be cut at `at` without splitting a character in two:
// `at`, or one unit further in the direction `towards` (+1 or -1).
qsizetype cutBetweenCharacters(const QString &text, qsizetype at, int towards)
{
    if (at > 0 && at < text.size() && text[at - 1].isHighSurrogate() && text[at].isLowSurrogate())
        return at + towards;
    return at;
}

} // namespace

QString readableReason(const QByteArray &text, bool startDropped)
{
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype l = lines.size() - 1; l >= 0; --l) {
        // After a carriage return, the rest of a line was written over its
        // start on a terminal: the last part with something readable.
        const QStringList parts = QString::fromUtf8(lines[l]).split(QLatin1Char('\r'));
        for (qsizetype p = parts.size() - 1; p >= 0; --p) {
            QString reason = shownCharacters(parts[p]).trimmed();
            if (!readable(reason))
                continue;
            if (l == 0 && p == 0 && startDropped) {
                if (reason.size() > REASON_MOST - 1)
                    reason = reason.mid(cutBetweenCharacters(reason, reason.size() - (REASON_MOST - 1), 1));
                return QChar(0x2026) + reason;
            }
            if (reason.size() > REASON_MOST)
                return reason.left(cutBetweenCharacters(reason, REASON_MOST - 1, -1)) + QChar(0x2026);
            return reason;
        }
    }
    return {};
}

bool endedInFailure(int waitStatus)
{
    if (WIFEXITED(waitStatus))
        return WEXITSTATUS(waitStatus) != 0;
    if (!WIFSIGNALED(waitStatus))
        return false;
    switch (WTERMSIG(waitStatus)) {
    case SIGTERM: case SIGHUP: case SIGINT:
        return false;
    default:
        return true;
    }
}

struct Starts::Child
{
    qint64 pid = 0;
    QString name;
    int fd = -1; // the read end of its standard error; -1 once closed
    std::unique_ptr<QSocketNotifier> notifier;
    int upFd = -1; // the read end of the pipe of its word; -1 once closed
    std::unique_ptr<QSocketNotifier> upNotifier;
    int endFd = -1; // its process's descriptor (pidfd); -1 where none, or once closed
    std::unique_ptr<QSocketNotifier> endNotifier;
    QByteArray text; // the end of what it wrote (since its mark, once marked)
    bool textCut = false; // the start of `text` was dropped, within a line
    bool wordCome = false; // its word read: its window is up
    // Its mark found in what it wrote once its word had come: what came
    // before it is dropped.
    bool marked = false;
    // The last bytes read, held back while they may begin its mark (split
    // across two reads): neither passed on nor kept yet.
    QByteArray held;
    bool ended = false;

    bool inStartUp() const { return !wordCome; }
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
        child->upNotifier.reset();
        child->endNotifier.reset();
        for (const int fd : {child->fd, child->upFd, child->endFd})
            if (fd >= 0)
                ::close(fd);
    }
}

Start Starts::start(const QString &program, const QString &folder, const QString &name)
{
    int fds[2], up[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return {0, errno};
    if (::pipe2(up, O_CLOEXEC) != 0) {
        const int error = errno;
        closeBoth(fds);
        return {0, error};
    }
    if (!moveUp(fds[1]) || !moveUp(up[1])) {
        const int error = errno;
        closeBoth(fds);
        closeBoth(up);
        return {0, error};
    }

    const QByteArray path = QFile::encodeName(program);
    const QByteArray dir = QFile::encodeName(folder);
    // The launcher's environment, with the descriptor of the word named.
    const QByteArray upEntry = QByteArray(zc::UP_FD_VARIABLE) + '=' + QByteArray::number(zc::UP_FD);
    std::vector<char *> environment;
    for (char **entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, upEntry.constData(), std::strlen(zc::UP_FD_VARIABLE) + 1) != 0)
            environment.push_back(*entry);
    environment.push_back(const_cast<char *>(upEntry.constData()));
    environment.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawnattr_init(&attributes);
    // Its standard error and its word: the pipes' write ends (the only ends
    // it keeps); its folder: the suite's root, where it finds its interval
    // data file first.
    ::posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, up[1], zc::UP_FD);
    ::posix_spawn_file_actions_addchdir_np(&actions, dir.constData());
    // A session of its own, as a detached process: the end of the
    // launcher's terminal does not end it. No signal blocked.
    sigset_t none;
    sigemptyset(&none);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);
    char *argv[] = {const_cast<char *>(path.constData()), nullptr};
    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, path.constData(), &actions, &attributes, argv, environment.data());
    ::posix_spawn_file_actions_destroy(&actions);
    ::posix_spawnattr_destroy(&attributes);
    ::close(fds[1]);
    ::close(up[1]);
    if (error != 0) {
        ::close(fds[0]);
        ::close(up[0]);
        return {0, error};
    }

    auto child = std::make_unique<Child>();
    child->pid = pid;
    child->name = name;
    child->fd = fds[0];
    child->upFd = up[0];
    Child *c = child.get();
    for (const int fd : {child->fd, child->upFd})
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    child->notifier = std::make_unique<QSocketNotifier>(child->fd, QSocketNotifier::Read);
    connect(child->notifier.get(), &QSocketNotifier::activated, this, [this, c] { readFrom(*c); });
    child->upNotifier = std::make_unique<QSocketNotifier>(child->upFd, QSocketNotifier::Read);
    connect(child->upNotifier.get(), &QSocketNotifier::activated, this, [this, c] { readUp(*c); });
    // Its end, told by its process's descriptor; the timer's look where the
    // system gives none.
    child->endFd = processDescriptor(pid);
    if (child->endFd >= 0) {
        child->endNotifier = std::make_unique<QSocketNotifier>(child->endFd, QSocketNotifier::Read);
        connect(child->endNotifier.get(), &QSocketNotifier::activated, this, [this, c] { reapEnded(c); });
    }
    children_.push_back(std::move(child));
    if (c->endFd < 0)
        updateTimer();
    return {pid, 0};
}

void Starts::passOnNow()
{
    for (const auto &child : children_)
        if (child->fd >= 0)
            readFrom(*child);
    out_.flush();
}

// Passes on what the child wrote, keeping its end; closes the pipe at its
// end (the child and whatever it started have closed it). Every copy of
// its mark is taken out, and the first one read once its word has come is
// its mark: what it wrote before is passed on, and no longer kept. A copy
// read while no word had come (the word is looked for after the read) was
// written before the word, within its own text: the mark follows the word.
void Starts::readFrom(Child &child)
{
    char buffer[4096];
    while (child.fd >= 0) {
        const ssize_t n = readSome(child.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EAGAIN)
            return;
        if (n <= 0) {
            dropNotifier(child.notifier);
            ::close(child.fd);
            child.fd = -1;
            // Bytes held back that did not turn into the mark: text.
            take(child, std::exchange(child.held, QByteArray()));
            break;
        }
        const QByteArray read = std::exchange(child.held, QByteArray()) + QByteArray(buffer, n);
        const QByteArrayView mark(zc::UP_MARK, zc::UP_MARK_SIZE);
        if (!child.wordCome)
            readUp(child);
        qsizetype from = 0;
        for (qsizetype at; (at = read.indexOf(mark, from)) >= 0; from = at + mark.size()) {
            take(child, read.mid(from, at - from));
            if (child.wordCome && !child.marked) {
                child.marked = true;
                child.text.clear();
                child.textCut = false;
            }
        }
        // The longest end of what was read that begins the mark, held back.
        const QByteArrayView rest = QByteArrayView(read).sliced(from);
        qsizetype begun = std::min<qsizetype>(rest.size(), mark.size() - 1);
        while (begun > 0 && !mark.startsWith(rest.last(begun)))
            --begun;
        child.held = rest.last(begun).toByteArray();
        take(child, rest.chopped(begun).toByteArray());
    }
    if (child.ended && child.fd < 0)
        QTimer::singleShot(0, this, [this] { forgetEnded(); }); // nothing more to watch: let it go
}

// Passes on `bytes` that the child wrote, and keeps them for its reason:
// at least the last KEPT_TEXT bytes.
void Starts::take(Child &child, const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    out_.write(bytes.constData(), bytes.size());
    child.text.append(bytes);
    if (child.text.size() > 2 * KEPT_TEXT) {
        // Cut between two characters: no UTF-8 continuation byte first.
        qsizetype cut = child.text.size() - KEPT_TEXT;
        while (cut < child.text.size() && (static_cast<unsigned char>(child.text[cut]) & 0xc0) == 0x80 &&
               cut < child.text.size() - KEPT_TEXT + 3)
            ++cut;
        child.textCut = child.text[cut - 1] != '\n';
        child.text.remove(0, cut);
    }
}

// Takes the word that the child's window is up, or the end of its pipe
// without it (the child ended, or started by hand a program that does not
// say it). What it wrote before the word is told by its mark, on its
// standard error (readFrom), whenever the launcher reads either pipe.
void Starts::readUp(Child &child)
{
    if (child.upFd < 0)
        return;
    char word[16];
    const ssize_t n = readSome(child.upFd, word, sizeof word);
    if (n < 0 && errno == EAGAIN)
        return;
    if (n > 0) {
        child.wordCome = true;
        updateTimer();
    }
    dropNotifier(child.upNotifier);
    ::close(child.upFd);
    child.upFd = -1;
}

// Reaps the child where it has ended; its end in failure, where it is one,
// with the reason it gave.
std::optional<FailedEnd> Starts::reap(Child &child)
{
    if (child.ended)
        return std::nullopt;
    int status = 0;
    pid_t got;
    do
        got = ::waitpid(static_cast<pid_t>(child.pid), &status, WNOHANG);
    while (got < 0 && errno == EINTR);
    if (got == 0)
        return std::nullopt;
    child.ended = true;
    if (child.endNotifier)
        dropNotifier(child.endNotifier);
    if (child.endFd >= 0) {
        ::close(child.endFd);
        child.endFd = -1;
    }
    // All it wrote is in the pipes now: its word, its mark, then its reason.
    readUp(child);
    if (child.upFd >= 0) {
        // Held open by what it started: no word is awaited any more.
        child.upNotifier.reset();
        ::close(child.upFd);
        child.upFd = -1;
    }
    if (child.fd >= 0)
        readFrom(child);
    if (got < 0 || !endedInFailure(status))
        return std::nullopt;
    return FailedEnd{child.pid, child.name, WIFEXITED(status) ? WEXITSTATUS(status) : 0,
                     WIFSIGNALED(status) ? WTERMSIG(status) : 0, readableReason(child.text, child.textCut),
                     child.inStartUp()};
}

// The child's process descriptor says that it has ended.
void Starts::reapEnded(Child *child)
{
    const std::optional<FailedEnd> failed = reap(*child);
    forgetEnded();
    if (failed && onFailedEnd)
        onFailedEnd(*failed);
}

// The timer's look at the children watched without a process descriptor.
void Starts::poll()
{
    std::vector<FailedEnd> failed;
    for (const auto &child : children_)
        if (child->endFd < 0)
            if (std::optional<FailedEnd> end = reap(*child))
                failed.push_back(std::move(*end));
    forgetEnded();
    for (const FailedEnd &end : failed)
        if (onFailedEnd)
            onFailedEnd(end);
}

// Lets go of the children that have ended, with nothing more to read.
void Starts::forgetEnded()
{
    std::erase_if(children_, [](const auto &child) { return child->ended && child->fd < 0; });
    updateTimer();
}

// The timer runs while a child is watched without a process descriptor:
// every 50 ms while one such is in its start-up, otherwise every second.
void Starts::updateTimer()
{
    bool running = false, starting = false;
    for (const auto &child : children_) {
        if (!child->ended && child->endFd < 0) {
            running = true;
            starting = starting || child->inStartUp();
        }
    }
    if (!running)
        timer_.stop();
    else if (!timer_.isActive() || timer_.interval() != (starting ? 50 : 1000))
        timer_.start(starting ? 50 : 1000);
}

} // namespace zelphia2
