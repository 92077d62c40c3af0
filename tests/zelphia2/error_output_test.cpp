// The launcher's standard error: on a pipe, a FIFO, a terminal, a socket or
// a file that nobody reads, and on a pipe, a FIFO or a terminal that the
// launcher cannot open again, writing never holds the launcher up and never
// changes the flags that the file's other writers share; what waits goes out
// in order once the reader reads again; past the bound the oldest text is
// dropped and the loss told once; Qt's messages take the same way.
#include "ErrorOutput.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

namespace {

using zelphia2::ErrorOutput;

// Numbered lines, "1\n2\n...": each tells its place.
QByteArray numberedLines(int from, int to)
{
    QByteArray text;
    for (int i = from; i <= to; ++i)
        text += QByteArray::number(i) + '\n';
    return text;
}

// A hung write ends the test program instead of stalling it.
class Watchdog
{
public:
    Watchdog() { ::alarm(60); }
    ~Watchdog() { ::alarm(0); }
};

// A file that nobody reads until told to: `fd` the writers' end, read() what
// has come, at most `most` bytes, without waiting.
struct Unread {
    int fd = -1;
    int reader = -1;
    QString file; // a regular file: read from its start

    QByteArray read(qsizetype most = 1 << 20)
    {
        QByteArray got(most, '\0');
        const ssize_t n = ::read(reader, got.data(), static_cast<size_t>(most));
        return got.left(std::max<ssize_t>(n, 0));
    }
    ~Unread()
    {
        ::close(fd);
        ::close(reader);
    }
};

std::unique_ptr<Unread> makeUnread(const std::string &kind)
{
    auto u = std::make_unique<Unread>();
    if (kind == "pipe") {
        int fds[2];
        EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        u->reader = fds[0];
        u->fd = fds[1];
    } else if (kind == "fifo") {
        const QByteArray path = QFile::encodeName(zt::tempFolder() + "/f");
        EXPECT_EQ(::mkfifo(path.constData(), 0600), 0);
        u->reader = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        u->fd = ::open(path.constData(), O_WRONLY | O_CLOEXEC);
    } else if (kind == "socket") {
        int fds[2];
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        u->reader = fds[0];
        u->fd = fds[1];
    } else if (kind == "terminal") {
        // A pseudo-terminal whose reader does not read: raw, so that what
        // comes out is what went in.
        u->reader = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        EXPECT_GE(u->reader, 0);
        ::grantpt(u->reader);
        ::unlockpt(u->reader);
        u->fd = ::open(::ptsname(u->reader), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        termios t{};
        ::tcgetattr(u->fd, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(u->fd, TCSANOW, &t);
    } else if (kind == "file") {
        u->file = zt::tempFolder() + "/stderr";
        const QByteArray path = QFile::encodeName(u->file);
        u->fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        u->reader = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    }
    EXPECT_GE(u->fd, 0) << kind;
    EXPECT_GE(u->reader, 0) << kind;
    if (kind != "file")
        ::fcntl(u->reader, F_SETFL, ::fcntl(u->reader, F_GETFL) | O_NONBLOCK);
    return u;
}

// The writers' file made one that the launcher cannot open again (another
// user's pipe or terminal): read-only to its owner and, for root, without
// the power to override that in this thread (CAP_DAC_OVERRIDE, given back
// at the end).
class Refused
{
public:
    explicit Refused(const Unread &u) : fd_(u.fd)
    {
        EXPECT_EQ(::fchmod(fd_, 0400), 0);
        if (::syscall(SYS_capget, &header_, kept_) == 0) {
            __user_cap_data_struct less[2] = {kept_[0], kept_[1]};
            less[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
            dropped_ = ::syscall(SYS_capset, &header_, less) == 0;
        }
    }
    ~Refused()
    {
        if (dropped_)
            ::syscall(SYS_capset, &header_, kept_);
    }
    // Whether an open of the file again for writing is refused.
    bool refused() const
    {
        const QByteArray path = "/proc/self/fd/" + QByteArray::number(fd_);
        const int again = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (again < 0)
            return errno == EACCES;
        ::close(again);
        return false;
    }

private:
    int fd_;
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct kept_[2]{};
    bool dropped_ = false;
};

// The kinds of file a test writes on, and whether it makes the file one the
// launcher cannot open again.
struct Kind {
    std::string name;
    bool refused = false;
};

std::string describe(const Kind &kind) { return kind.name + (kind.refused ? ", not to be opened again" : ""); }

// Reads until `expected` bytes have come, the event loop running (the
// writer's notifier), at most 20 s.
QByteArray readAll(Unread &u, qsizetype expected)
{
    QByteArray got;
    QElapsedTimer t;
    t.start();
    while (got.size() < expected && t.elapsed() < 20000) {
        got += u.read();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return got;
}

// 300 KB written while nobody reads: every call returns, the writers' shared
// flags are left as they were, and all of it comes out in order once the
// reader reads; on a file that cannot be opened again as well, which is
// written a piece at a time when it has room.
TEST(ErrorOutput, NothingReadHoldsNothingUpAndLosesNothing)
{
    const QByteArray text = numberedLines(1, 50000);
    ASSERT_GT(text.size(), 280000);
    const Kind kinds[] = {{"pipe"},         {"fifo"},         {"terminal"},       {"socket"},
                          {"file"},         {"pipe", true},   {"fifo", true},     {"terminal", true}};
    for (const Kind &kind : kinds) {
        SCOPED_TRACE(describe(kind));
        const auto u = makeUnread(kind.name);
        const int flags = ::fcntl(u->fd, F_GETFL);
        ASSERT_EQ(flags & O_NONBLOCK, 0);
        std::optional<Refused> refused;
        if (kind.refused) {
            refused.emplace(*u);
            ASSERT_TRUE(refused->refused()) << "the file opens again: the test tries nothing";
        }
        {
            const Watchdog watchdog;
            ErrorOutput out(u->fd);
            for (qsizetype at = 0; at < text.size(); at += 4096)
                out.write(text.constData() + at, std::min<qsizetype>(4096, text.size() - at));
            EXPECT_EQ(::fcntl(u->fd, F_GETFL), flags) << "the shared flags were changed";
            if (kind.name != "file") {
                EXPECT_GT(out.waiting(), 0) << "all of it taken at once: the test reads nothing";
            }
            const QByteArray got = readAll(*u, text.size());
            EXPECT_EQ(got.size(), text.size());
            EXPECT_TRUE(got == text) << "not the text written, in its order";
            EXPECT_EQ(out.waiting(), 0);
        }
    }
}

// Past the bound, the oldest waiting text goes: what comes out is what the
// reader already had room for, the loss told once on a line of its own,
// then the newest text from a line's start; the count told is what is missing.
TEST(ErrorOutput, PastItsBoundTheOldestTextIsDroppedAndTheLossTold)
{
    const QByteArray text = numberedLines(1, 60000);
    const Kind kinds[] = {{"pipe"}, {"terminal"}, {"pipe", true}, {"terminal", true}};
    for (const Kind &kind : kinds) {
        SCOPED_TRACE(describe(kind));
        const auto u = makeUnread(kind.name);
        std::optional<Refused> refused;
        if (kind.refused) {
            refused.emplace(*u);
            ASSERT_TRUE(refused->refused()) << "the file opens again: the test tries nothing";
        }
        const Watchdog watchdog;
        ErrorOutput out(u->fd);
        out.setBound(64 * 1024);
        // Halves of lines too: the first write leaves a line unfinished.
        for (qsizetype at = 0; at < text.size(); at += 1000)
            out.write(text.constData() + at, std::min<qsizetype>(1000, text.size() - at));
        EXPECT_LE(out.waiting(), 64 * 1024);
        QByteArray got;
        QElapsedTimer t;
        t.start();
        while (!got.endsWith(text.right(20)) && t.elapsed() < 20000) {
            got += u->read();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        // The notes of loss, one after the other where the text was dropped.
        const QRegularExpression told(QStringLiteral("ZELPHIA2 : la sortie d'erreur ne prenait plus rien, "
                                                     "(\\d+) octets de messages perdus\\.\n"));
        const QString shown = QString::fromLatin1(got);
        qsizetype first = -1, last = -1, toldLost = 0, notes = 0;
        for (QRegularExpressionMatchIterator i = told.globalMatch(shown); i.hasNext();) {
            const QRegularExpressionMatch m = i.next();
            EXPECT_TRUE(last < 0 || m.capturedStart() == last) << "text between two notes";
            first = first < 0 ? m.capturedStart() : first;
            last = m.capturedEnd();
            toldLost += m.captured(1).toLongLong();
            ++notes;
        }
        ASSERT_GT(notes, 0) << shown.right(200).toStdString();
        if (kind.name == "pipe") {
            EXPECT_EQ(notes, 1);
        }
        // On a line of its own: after a line cut short, the note starts one
        // with a newline of its own. Where the text went on with a newline
        // just where the writing stopped, what comes out cannot tell that
        // newline from the note's; either reading is the note's promise,
        // and the count told must be what is missing in one of them.
        const QByteArray before = got.left(first);
        ASSERT_TRUE(before.endsWith('\n'));
        const QByteArray cut = before.chopped(1); // the newline the note's own
        const bool textsNewline = text.startsWith(before);
        const QByteArray after = got.mid(last);
        EXPECT_TRUE(text.startsWith(cut));
        EXPECT_TRUE(text.endsWith(after));
        EXPECT_TRUE(after.isEmpty() || text.contains('\n' + after)) << "the text goes on within a line";
        const qsizetype missing = text.size() - cut.size() - after.size();
        EXPECT_TRUE(toldLost == missing || (textsNewline && toldLost == missing - 1))
            << "told " << toldLost << " bytes lost, " << missing << " missing after " << cut.right(12).toStdString();
        EXPECT_GE(after.size(), 60 * 1024);
    }
}

// A reader that has gone: what waits is dropped, and writing goes on
// failing harmlessly.
TEST(ErrorOutput, AReaderGoneTakesNothingAndHoldsNothingUp)
{
    const auto u = makeUnread("pipe");
    const Watchdog watchdog;
    ErrorOutput out(u->fd);
    const QByteArray text = numberedLines(1, 30000);
    out.write(text.constData(), text.size());
    EXPECT_GT(out.waiting(), 0);
    ::close(u->reader);
    u->reader = -1;
    out.flush();
    EXPECT_EQ(out.waiting(), 0);
    out.write("encore\n", 7);
    EXPECT_EQ(out.waiting(), 0);
}

// The launcher's own standard error, a pipe that nobody reads: Qt's messages
// go through it too, and none holds the program up.
TEST(ErrorOutput, QtMessagesTakeTheSameWay)
{
    const auto u = makeUnread("pipe");
    const Watchdog watchdog;
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(u->fd, STDERR_FILENO);
    QByteArray got;
    {
        ErrorOutput out;
        ErrorOutput::takeQtMessages();
        for (int i = 1; i <= 5000; ++i)
            qWarning("un message de Qt, le %d-ième, assez long pour remplir vite le tuyau", i);
        EXPECT_GT(out.waiting(), 0);
        QElapsedTimer t;
        t.start();
        while (!got.contains("le 5000-ième") && t.elapsed() < 20000) {
            got += u->read();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    const QString shown = QString::fromUtf8(got);
    EXPECT_EQ(shown.count(QStringLiteral("un message de Qt")), 5000);
    EXPECT_TRUE(shown.contains(QStringLiteral("le 1-ième")));
    EXPECT_LT(shown.indexOf(QStringLiteral("le 4999-ième")), shown.indexOf(QStringLiteral("le 5000-ième")));
}

} // namespace
