// The launcher's standard error: on a pipe, a FIFO, a terminal, a socket or
// a file that nobody reads, and on a pipe, a FIFO or a terminal that the
// launcher cannot open again, writing never holds the launcher up and never
// changes the flags that the file's other writers share; what waits goes out
// in order once the reader reads again; past the bound the oldest text is
// dropped and the loss told once; Qt's messages take the same way.
#include "ErrorOutput.h"

#include "StartLimits.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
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

// How long a reader waits for a byte more before it gives up: a stall. On
// a loaded machine the whole may take any time: only a writer that has
// stopped makes no progress for this long.
constexpr int QUIET_SECONDS = zt::STALL_MS / 1000;

// A hung write ends the test program instead of stalling it: the alarm
// rings once nothing has come for twice the reader's quiet time, however
// long the whole takes.
class Watchdog
{
public:
    Watchdog()
    {
        armed_ = true;
        ::alarm(2 * QUIET_SECONDS);
    }
    ~Watchdog()
    {
        armed_ = false;
        ::alarm(0);
    }
    // Some progress: the alarm counts again from now.
    static void progress()
    {
        if (armed_)
            ::alarm(2 * QUIET_SECONDS);
    }

private:
    static inline bool armed_ = false;
};

// A file that nobody reads until told to: `fd` the writers' end, read() what
// has come, without waiting.
struct Unread {
    int fd = -1;
    int reader = -1;
    QString file; // a regular file: read from its start

    // All that has come and is there to read now (a terminal gives at most
    // 4 095 bytes a read).
    QByteArray read()
    {
        QByteArray got;
        char buffer[65536];
        for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;)
            got.append(buffer, n);
        return got;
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

// Reads, after `got`, what comes until `done(got)`, the event loop running
// (the writer's notifier), or until nothing new has come for QUIET_SECONDS.
// Whatever is there is read at once; the reader waits (for at most 1 ms, or
// until a byte comes) only when there was nothing.
QByteArray readUntil(Unread &u, const std::function<bool(const QByteArray &)> &done, QByteArray got = {})
{
    QElapsedTimer quiet;
    quiet.start();
    for (;;) {
        const QByteArray more = u.read();
        if (!more.isEmpty()) {
            got += more;
            quiet.restart();
            Watchdog::progress();
        }
        if (done(got) || quiet.elapsed() > QUIET_SECONDS * 1000)
            return got;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (more.isEmpty()) {
            pollfd p{u.reader, POLLIN, 0};
            ::poll(&p, 1, 1);
        }
    }
}

// Reads until `expected` bytes have come (or nothing more for QUIET_SECONDS).
QByteArray readAll(Unread &u, qsizetype expected)
{
    return readUntil(u, [expected](const QByteArray &got) { return got.size() >= expected; });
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

// What came out of a standard error past its bound, read against the text
// written: parts of the text, in order, each gap told by notes of loss where
// it is, on a line of their own, with the exact count of what is missing,
// the text going on from a line's start. An empty string where it is so,
// what is wrong otherwise; `notes` and `lastPart` (the text after the last
// note) for the caller.
//
// After a line cut short a note starts with a newline of its own. Where the
// writing stopped just before one of the text's own newlines, what came out
// cannot tell that newline from the note's: both readings are followed, and
// the count told must make one of them go on with the text. Where the caller
// read what came out before the first note was written (`before` bytes, -1
// where it could not), that note has one reading only.
std::string readAgainst(const QByteArray &text, const QByteArray &got, qsizetype before, int &notes,
                        QByteArray &lastPart)
{
    const QRegularExpression told(QStringLiteral("ZELPHIA2 : la sortie d'erreur ne prenait plus rien, "
                                                 "(\\d+) octets de messages perdus\\.\n"));
    const QString shown = QString::fromLatin1(got); // one character a byte
    std::set<qsizetype> at{0};                      // where in the text the part goes on
    qsizetype from = 0;
    notes = 0;
    for (QRegularExpressionMatchIterator i = told.globalMatch(shown); i.hasNext();) {
        const QRegularExpressionMatch m = i.next();
        const QByteArray part = got.mid(from, m.capturedStart() - from);
        const qsizetype lost = m.captured(1).toLongLong();
        from = m.capturedEnd();
        ++notes;
        if (!part.isEmpty() && !part.endsWith('\n'))
            return "note " + std::to_string(notes) + " within a line";
        bool textsNewline = true, notesNewline = true;
        if (notes == 1 && before >= 0) {
            const QByteArray written = got.left(before);
            textsNewline = written.isEmpty() || written.endsWith('\n');
            notesNewline = !textsNewline;
            if (part != (textsNewline ? written : written + '\n'))
                return "note 1 not right after the text written before it, on a line of its own";
        }
        std::set<qsizetype> next;
        for (const qsizetype p : at) {
            if (textsNewline && text.mid(p, part.size()) == part)
                next.insert(p + part.size() + lost);
            const QByteArray cut = part.chopped(std::min<qsizetype>(1, part.size()));
            if (notesNewline && !cut.isEmpty() && !cut.endsWith('\n') && text.mid(p, cut.size()) == cut)
                next.insert(p + cut.size() + lost);
        }
        at.clear();
        for (const qsizetype q : next)
            if (q <= text.size() && text.at(q - 1) == '\n') // the text goes on from a line's start
                at.insert(q);
        if (at.empty())
            return "before note " + std::to_string(notes) + " (" + std::to_string(lost)
                   + " bytes lost), not the text, or not the count of what is missing";
    }
    lastPart = got.mid(from);
    for (const qsizetype p : at)
        if (text.mid(p) == lastPart)
            return {};
    return "after the last note, not the end of the text";
}

// Past the bound, the oldest waiting text goes: what comes out is what the
// reader had room for, the loss told on a line of its own where the text
// was dropped, then the newest text from a line's start; the count told is
// what is missing. A pipe that took nothing meanwhile has one note; a
// terminal, whose room comes back while its reader sleeps, may take text
// between two drops, each told where it is.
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
        // A pipe's room does not come back unread: what it holds now is all
        // the text written before the first note, which waits for room.
        QByteArray got;
        qsizetype before = -1;
        if (kind.name == "pipe") {
            got = u->read();
            before = got.size();
        }
        const QByteArray end = text.right(20);
        got = readUntil(*u, [&end](const QByteArray &g) { return g.endsWith(end); }, got);
        int notes = 0;
        QByteArray lastPart;
        EXPECT_EQ(readAgainst(text, got, before, notes, lastPart), "");
        ASSERT_GT(notes, 0) << got.right(200).toStdString();
        if (kind.name == "pipe") {
            EXPECT_EQ(notes, 1);
        }
        EXPECT_GE(lastPart.size(), 60 * 1024);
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
        got = readUntil(*u, [](const QByteArray &g) { return g.contains("le 5000-ième"); });
    }
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    const QString shown = QString::fromUtf8(got);
    EXPECT_EQ(shown.count(QStringLiteral("un message de Qt")), 5000);
    EXPECT_TRUE(shown.contains(QStringLiteral("le 1-ième")));
    EXPECT_LT(shown.indexOf(QStringLiteral("le 4999-ième")), shown.indexOf(QStringLiteral("le 5000-ième")));
}

// The launcher's end where memory is refused, its message written straight
// on the standard error: after part of a line the launcher relayed there
// (a simulator's long reason, cut where the standard error took no more),
// the message starts on a line of its own; after a whole line, right after
// it, with no empty line between.
TEST(ErrorOutput, TheLaunchersEndStartsOnALineOfItsOwn)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            zc::endWhenMemoryRefused("ZELPHIA2");
            ErrorOutput out;
            const QByteArray reason = "ORVANE_12 : " + QByteArray(40 * 1024, 'r') + " fin partielle";
            out.write(reason.constData(), reason.size());
            if (out.waiting() != 0)
                std::_Exit(2);
            zc::endOutOfMemory();
        },
        testing::ExitedWithCode(zc::LIMITS_REFUSED_STATUS),
        "r fin partielle\nZELPHIA2 : la mémoire manque\\. Le programme s'arrête");
    EXPECT_EXIT(
        {
            zc::endWhenMemoryRefused("ZELPHIA2");
            ErrorOutput out;
            const QByteArray line = "ORVANE_12 : " + QByteArray(40 * 1024, 'r') + " ligne entière\n";
            out.write(line.constData(), line.size());
            if (out.waiting() != 0)
                std::_Exit(2);
            zc::endOutOfMemory();
        },
        testing::ExitedWithCode(zc::LIMITS_REFUSED_STATUS),
        "r ligne entière\nZELPHIA2 : la mémoire manque\\. Le programme s'arrête");
}

} // namespace
