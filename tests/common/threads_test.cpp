// The threads a program's window waits for: Qt's pool left as it comes
// where every limit on tasks is far; otherwise the threads counted before
// the window, and the pool started and kept, so that the drawing Qt shares
// out over it finishes where the system then refuses every new thread; the
// program's end, with its message and status, where the system refuses the
// threads it needs at the start, or refuses one of Qt's own later. The four
// programs under real per-user limits, on an X server: thread_limits_test.sh.
#include "ProcKilobytes.h"
#include "TestSupport.h"
#include "Threads.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// All the tasks the system runs.
long systemTasks()
{
    long running = 0, tasks = -1;
    if (std::FILE *f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%*f %*f %*f %ld/%ld", &running, &tasks) != 2)
            tasks = -1;
        std::fclose(f);
    }
    return tasks;
}

// Sets the user's limit on tasks (`ulimit -u`) to `soft`, within its hard
// limit: the limit a program sees. False where it cannot.
bool limitUserTasks(rlim_t soft)
{
    rlimit r{};
    if (::getrlimit(RLIMIT_NPROC, &r) != 0)
        return false;
    r.rlim_cur = std::min(soft, r.rlim_max);
    return ::setrlimit(RLIMIT_NPROC, &r) == 0;
}

// Draws what Qt's raster painter shares out over its pool's threads and
// waits for: a large antialiased shape, a large picture under a clip, the
// conversion of a large picture. True where each gives its pixels.
bool drawsWhatQtSharesOut()
{
    QImage image(1920, 1080, QImage::Format_RGB32);
    image.fill(Qt::white);
    QImage picture(1920, 1080, QImage::Format_ARGB32);
    picture.fill(QColor(0, 0, 255));
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 0, 0));
        p.drawEllipse(QRectF(0, 0, 1920, 1080));
    }
    {
        QPainter p(&image);
        p.setClipRect(QRect(0, 0, 960, 1080));
        p.drawImage(0, 0, picture);
    }
    const QImage converted = picture.convertToFormat(QImage::Format_RGB888);
    return image.pixelColor(100, 540) == QColor(0, 0, 255) && image.pixelColor(1500, 540) == QColor(255, 0, 0) &&
           image.pixelColor(1915, 5) == QColor(255, 255, 255) && converted.pixelColor(1000, 1000) == QColor(0, 0, 255);
}

// The start of the message a program ends with where the system refuses a
// thread it needs, as a death test's pattern.
const std::string REFUSED = "ESSAI_12 : le système refuse les fils d'exécution \\(threads\\) dont le programme a "
                            "besoin ";

// Where `prepare` (in the child process of a death test: 0 where it made
// its case, otherwise the status to end with) leaves no room, the program
// ends before its window with its status and the message that says how
// many threads it can start (`startable`) and names the limit to raise
// (`limit`), both as patterns.
void expectEndAtStart(const std::function<int()> &prepare, const char *startable, const char *limit)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (const int status = prepare())
                std::_Exit(status);
            zc::setUpThreads("ESSAI_12");
            std::_Exit(0);
        },
        testing::ExitedWithCode(zc::THREADS_REFUSED_STATUS),
        REFUSED + "\\(il peut en démarrer " + startable +
            ", il lui en faut 5\\)\\. Le programme s'arrête ; relevez la limite de processus de " + limit);
}

// A death test's child: starts a thread of Qt's under a limit `resource`
// of memory set just above what the process holds (`held`, a field of
// /proc/self/status), the other limits of memory unset.
[[noreturn]] void threadUnderMemoryLimit(int resource, const char *held)
{
    zc::setUpThreads("ESSAI_12");
    if (zc::addressSpaceRoom() != LONG_MAX || (resource == RLIMIT_DATA && zc::dataSegmentRoom() != LONG_MAX))
        std::_Exit(2);
    // The limit: what the process holds now, and 256 KiB more.
    const long kb = zproc::statusKilobytes(held);
    rlimit limit{};
    limit.rlim_cur = static_cast<rlim_t>(kb + 256) * 1024;
    limit.rlim_max = RLIM_INFINITY;
    if (kb < 0 || ::setrlimit(resource, &limit) != 0)
        std::_Exit(3);
    QThread *t = QThread::create([] {});
    t->start();
    std::_Exit(0);
}

} // namespace

// Which limit refused, from the room each leaves, and the advice that names
// it: the nearer of the two where it leaves less than a program asks.
TEST(Threads, TheLimitReachedIsNamed)
{
    const char *user = "relevez la limite de processus de l'utilisateur (ulimit -u)";
    const char *group = "relevez la limite de processus de son groupe de contrôle (/sys/fs/cgroup/pids/tp/pids.max)";
    const char *neither = "ni la limite de processus de l'utilisateur (ulimit -u) ni celle de son groupe de "
                          "contrôle (pids.max) n'est près d'être atteinte : voyez celle du système "
                          "(/proc/sys/kernel/threads-max)";
    const std::optional<long> unknown, none = LONG_MAX;
    struct Case {
        std::optional<long> user, group;
        zc::TaskLimit limit;
        const char *advice;
    } cases[] = {
        {2, none, zc::TaskLimit::User, user},                // the user's limit bit
        {-3, none, zc::TaskLimit::User, user},               // lowered below what runs
        {0, unknown, zc::TaskLimit::User, user},
        {none, 1, zc::TaskLimit::ControlGroup, group},       // the control group's bit
        {30000, 0, zc::TaskLimit::ControlGroup, group},
        {unknown, 7, zc::TaskLimit::ControlGroup, group},
        {5, 2, zc::TaskLimit::ControlGroup, group},          // both near: the nearer
        {2, 5, zc::TaskLimit::User, user},
        {3, 3, zc::TaskLimit::User, user},
        {8, 8, zc::TaskLimit::Neither, neither},             // both far
        {none, none, zc::TaskLimit::Neither, neither},
        {unknown, unknown, zc::TaskLimit::Neither, neither},
        {30000, 512, zc::TaskLimit::Neither, neither},
    };
    for (const Case &c : cases) {
        const zc::TaskRoom room{c.user, c.group, "/sys/fs/cgroup/pids/tp/pids.max", {}, {}};
        SCOPED_TRACE(testing::Message() << "user " << (c.user ? *c.user : -999) << ", group "
                                        << (c.group ? *c.group : -999));
        EXPECT_EQ(zc::limitReached(room), c.limit);
        EXPECT_EQ(zc::raiseLimitAdvice(room), QString::fromUtf8(c.advice));
    }
}

// An address space limit near what the process holds is named where no
// limit on tasks is near: a thread whose stack it refuses is refused.
TEST(Threads, TheAddressSpaceLimitIsNamedWhereItIsNear)
{
    const char *memory = "la mémoire manque : relevez la limite de mémoire (espace d'adressage) du programme "
                         "(ulimit -v)";
    const long none = LONG_MAX, mib = 1024 * 1024;
    const zc::TaskRoom near{none, none, {}, 3 * mib, none};
    EXPECT_EQ(zc::limitReached(near), zc::TaskLimit::AddressSpace);
    EXPECT_EQ(zc::raiseLimitAdvice(near), QString::fromUtf8(memory));
    const zc::TaskRoom below{none, none, {}, -mib, none}, far{none, none, {}, 512 * mib, none},
        unlimited{none, none, {}, none, none}, unknown{none, none, {}, std::nullopt, none},
        tasksNearer{2, none, {}, 3 * mib, none};
    EXPECT_EQ(zc::limitReached(below), zc::TaskLimit::AddressSpace);
    EXPECT_EQ(zc::limitReached(far), zc::TaskLimit::Neither);
    EXPECT_EQ(zc::limitReached(unlimited), zc::TaskLimit::Neither);
    EXPECT_EQ(zc::limitReached(unknown), zc::TaskLimit::Neither);
    EXPECT_EQ(zc::limitReached(tasksNearer), zc::TaskLimit::User);
}

// A data segment limit near what the process holds is named the same way:
// a thread's stack is private writable memory, which that limit counts.
// Where both limits on memory are near, the nearer.
TEST(Threads, TheDataSegmentLimitIsNamedWhereItIsNear)
{
    const char *data = "la mémoire manque : relevez la limite de mémoire (segment de données) du programme "
                       "(ulimit -d)";
    const long none = LONG_MAX, mib = 1024 * 1024;
    const zc::TaskRoom near{none, none, {}, none, 3 * mib};
    EXPECT_EQ(zc::limitReached(near), zc::TaskLimit::DataSegment);
    EXPECT_EQ(zc::raiseLimitAdvice(near), QString::fromUtf8(data));
    const zc::TaskRoom below{none, none, {}, none, -mib}, far{none, none, {}, none, 512 * mib},
        unknown{none, none, {}, none, std::nullopt}, unknownSpace{none, none, {}, std::nullopt, mib},
        tasksNearer{none, 1, {}, none, 3 * mib}, dataNearer{none, none, {}, 5 * mib, 3 * mib},
        spaceNearer{none, none, {}, 2 * mib, 3 * mib}, spaceAlone{none, none, {}, 2 * mib, 512 * mib};
    EXPECT_EQ(zc::limitReached(below), zc::TaskLimit::DataSegment);
    EXPECT_EQ(zc::limitReached(far), zc::TaskLimit::Neither);
    EXPECT_EQ(zc::limitReached(unknown), zc::TaskLimit::Neither);
    EXPECT_EQ(zc::limitReached(unknownSpace), zc::TaskLimit::DataSegment);
    EXPECT_EQ(zc::limitReached(tasksNearer), zc::TaskLimit::ControlGroup);
    EXPECT_EQ(zc::limitReached(dataNearer), zc::TaskLimit::DataSegment);
    EXPECT_EQ(zc::limitReached(spaceNearer), zc::TaskLimit::AddressSpace);
    EXPECT_EQ(zc::limitReached(spaceAlone), zc::TaskLimit::AddressSpace);
}

// Read from the system: the room under the data segment's limit is that
// limit less the private writable memory the process holds (VmData).
TEST(Threads, TheDataSegmentsRoomIsItsLimitLessWhatIsHeld)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer maps memory of its own, beyond any data segment limit";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::optional<long> room = zc::dataSegmentRoom();
            if (!room || *room != LONG_MAX)
                std::_Exit(2);
            const long held = zproc::statusKilobytes("VmData:");
            rlimit data{};
            data.rlim_cur = static_cast<rlim_t>(held + 64 * 1024) * 1024;
            data.rlim_max = RLIM_INFINITY;
            if (held < 0 || ::setrlimit(RLIMIT_DATA, &data) != 0)
                std::_Exit(3);
            const std::optional<long> left = zc::dataSegmentRoom();
            const long now = zproc::statusKilobytes("VmData:");
            // What the process holds may move a little between the readings.
            if (!left || std::labs(*left - (static_cast<long>(data.rlim_cur) - now * 1024)) > 1024L * 1024)
                std::_Exit(4);
            std::_Exit(std::labs(*left - 64L * 1024 * 1024) <= 1024L * 1024 ? 0 : 5);
        },
        testing::ExitedWithCode(0), "");
}

// Under a limit of memory that leaves no room for a thread's stack, a thread
// of Qt's refused ends the program with the message that names that limit,
// and status 1: the data segment's (the address space left unlimited), and
// the address space's.
TEST(Threads, AThreadRefusedUnderAMemoryLimitNamesIt)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer maps memory of its own, beyond any limit of memory";
#endif
    struct Case
    {
        int resource;
        const char *held;  // what the process holds now, in /proc/self/status
        const char *words; // the limit as the message names it
    };
    const Case cases[] = {
        {RLIMIT_DATA, "VmData:", "segment de données\\) du programme \\(ulimit -d"},
        {RLIMIT_AS, "VmSize:", "espace d'adressage\\) du programme \\(ulimit -v"},
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.held);
        EXPECT_EXIT(threadUnderMemoryLimit(c.resource, c.held), testing::ExitedWithCode(1),
                    REFUSED + "\\(QThread::start: Thread creation error.*\\)\\. Le programme s'arrête ; la mémoire "
                              "manque : relevez la limite de mémoire \\(" + c.words + "\\)\\.\n");
    }
}

// Read from the system: a user's limit below the tasks the user runs
// leaves no room, and is the one named.
TEST(Threads, AUsersLimitBelowItsTasksIsTheOneReached)
{
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_NPROC, &before), 0);
    ASSERT_TRUE(limitUserTasks(1));
    const zc::TaskRoom room = zc::taskRoom();
    ASSERT_EQ(::setrlimit(RLIMIT_NPROC, &before), 0);
    ASSERT_TRUE(room.user.has_value());
    EXPECT_LE(*room.user, 0);
    if (!room.group || *room.group > 16) {
        EXPECT_EQ(zc::limitReached(room), zc::TaskLimit::User);
    }
}

// In a control group that lets it start no task more, a program ends before
// its window with the message that names that group's pids.max.
TEST(Threads, AProgramInAFullControlGroupNamesItsLimit)
{
    const zt::PidsGroup group(QStringLiteral("zelphia2-threads-test"));
    if (group.dir().isEmpty())
        GTEST_SKIP() << "no control group of the pids controller can be made here (needs root)";
    expectEndAtStart(
        [&group] {
            if (!group.enterFull())
                return 2;
            const zc::TaskRoom room = zc::taskRoom();
            if (!room.group || *room.group > 0 || room.groupFile != QFile::encodeName(group.dir() + "/pids.max"))
                return 3;
            return 0;
        },
        "0", "son groupe de contrôle \\(/sys/fs/cgroup/[^)]*/pids\\.max\\)\\.");
}

// A user's limit near all the tasks the system runs is near.
TEST(Threads, AUsersLimitNearTheSystemsTasksIsNear)
{
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_NPROC, &before), 0);
    const long tasks = systemTasks();
    ASSERT_GT(tasks, 0);
    ASSERT_TRUE(limitUserTasks(static_cast<rlim_t>(tasks + 10)));
    EXPECT_FALSE(zc::limitsFarAway());
    ASSERT_EQ(::setrlimit(RLIMIT_NPROC, &before), 0);
}

// Where every limit is far, Qt's pool is left as it comes.
TEST(Threads, QtsPoolLeftAsItComesWhereEveryLimitIsFar)
{
    if (!zc::limitsFarAway())
        GTEST_SKIP() << "a limit on tasks is near here";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            QThreadPool *pool = QThreadPool::globalInstance();
            const int most = pool->maxThreadCount();
            const int expiry = pool->expiryTimeout();
            zc::setUpThreads("ESSAI_12");
            std::_Exit(pool->maxThreadCount() == most && pool->expiryTimeout() == expiry ? 0 : 4);
        },
        testing::ExitedWithCode(0), "");
}

TEST(Threads, CountedUpToTheMostAsked)
{
    EXPECT_EQ(zc::startableThreads(6), 6);
    EXPECT_EQ(zc::startableThreads(1), 1);
}

// Where the system refuses every new thread, only the child process that
// counts them is counted.
TEST(Threads, NoneCountedWhereNoThreadCanStart)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (!zt::refuseThreads() || !zt::threadsRefused())
                std::_Exit(2);
            std::_Exit(zc::startableThreads(6) == 1 ? 0 : 4);
        },
        testing::ExitedWithCode(0), "");
}

// The program ends before its window, with a non-zero status and the
// message that tells why, naming the user's limit that was reached.
TEST(Threads, AProgramEndsWithItsMessageWhereTheSystemRefusesItsThreads)
{
    expectEndAtStart([] { return limitUserTasks(1) && zt::refuseThreads() && zt::threadsRefused() ? 0 : 2; },
                     "[01]", "l'utilisateur \\(ulimit -u\\)\\.\n");
}

// Set up first under a near limit, the pool keeps its threads: the drawing
// Qt shares out over them finishes, with its pixels, where the system then
// refuses every new thread (otherwise it waits for ever for a piece whose
// thread never started).
TEST(Threads, QtsSharedOutDrawingFinishesWhereNewThreadsAreRefused)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (!limitUserTasks(static_cast<rlim_t>(systemTasks() + 100)))
                std::_Exit(2);
            zc::setUpThreads("ESSAI_12");
            if (QThreadPool::globalInstance()->expiryTimeout() != -1)
                std::_Exit(5);
            if (!zt::refuseThreads() || !zt::threadsRefused())
                std::_Exit(2);
            std::_Exit(drawsWhatQtSharesOut() ? 0 : 4);
        },
        testing::ExitedWithCode(0), "");
}

// A thread of Qt's own that the system refuses later ends the program with
// the message, rather than leaving it waiting for what that thread was to do.
TEST(Threads, AQtThreadRefusedLaterEndsTheProgramWithItsMessage)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            zc::setUpThreads("ESSAI_12");
            if (!zt::refuseThreads() || !zt::threadsRefused())
                std::_Exit(2);
            QThread *t = QThread::create([] {});
            t->start();
            std::_Exit(0);
        },
        testing::ExitedWithCode(zc::THREADS_REFUSED_STATUS),
        REFUSED + "\\(QThread::start: Thread creation error");
}

// The same end where the standard error is a pipe nobody reads, full: the
// program ends all the same, with its status, its message left unwritten.
TEST(Threads, AThreadRefusedEndsTheProgramWhenItsStandardErrorIsFull)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    EXPECT_EXIT(
        {
            zc::setUpThreads("ESSAI_12");
            if (!zt::refuseThreads() || !zt::threadsRefused())
                std::_Exit(2);
            // fill the pipe, then make it the standard error, blocking as inherited
            ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
            const std::string bloc(4096, 'x');
            while (::write(fds[1], bloc.data(), bloc.size()) > 0) {
            }
            ::fcntl(fds[1], F_SETFL, 0);
            ::dup2(fds[1], STDERR_FILENO);
            QThread *t = QThread::create([] {});
            t->start();
            std::_Exit(0);
        },
        testing::ExitedWithCode(1), "");
    ::close(fds[0]);
    ::close(fds[1]);
}

// The same where the standard error is a terminal stopped with Ctrl+S: the
// program ends all the same, with its status, not held up by the write.
TEST(Threads, AThreadRefusedEndsTheProgramWhenItsTerminalIsStopped)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    // Ctrl+S typed: the terminal stops its output (IXON, on by default).
    ASSERT_EQ(::write(master, "\x13", 1), 1);
    EXPECT_EXIT(
        {
            zc::setUpThreads("ESSAI_12");
            if (!zt::refuseThreads() || !zt::threadsRefused())
                std::_Exit(2);
            ::dup2(terminal, STDERR_FILENO);
            QThread *t = QThread::create([] {});
            t->start();
            std::_Exit(0);
        },
        testing::ExitedWithCode(1), "");
    ::close(terminal);
    ::close(master);
}

// Qt's other messages are written as before.
TEST(Threads, QtsOtherMessagesAreWrittenAsBefore)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            zc::setUpThreads("ESSAI_12");
            qWarning("un avertissement ordinaire");
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "un avertissement ordinaire");
}
