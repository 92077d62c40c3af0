// The threads a program's window waits for (see Threads.h).
//
// Measured under Xvfb as a user that runs nothing else, with
// `prlimit --nproc=N` (tests/common/thread_limits_test.sh): without this set-up
// no program showed a window at N = 1 and 2 (Qt's D-Bus connection waits for
// its thread), the launcher froze at its first paint up to N = 6 (at 8 in
// some runs), the simulators at their first change of screen up to N = 8 (at
// 10 in some runs). With it, each program works from N = 6 and ends with the
// message, before any window, below N = 6.
//
// An ordinary start, far from every limit, only reads a few system files:
// ORVANE_12's start-up probe (bench/startup) took 164 to 183 ms with this
// set-up and 158 to 176 ms without it (medians of 41 interleaved starts,
// three runs, load 8 to 9 on 8 cores, other builds running: 1.03 to 1.10
// times, round by round, close to the noise). Counting the threads and
// starting the pool, where a limit is near, took 27 to 47 ms more there (a
// process and a few threads started).
//
// The pool is kept small, for the threads a program keeps count against the
// same limit as the suite's other programs the user starts: the drawing Qt
// shares out over it at 1920 x 1080 took 2.95 to 3.77 ms with 1 thread,
// 2.47 to 3.06 with 2, 2.14 to 3.44 with 4 and 3.05 to 3.40 with 8, in wall
// time (build/bench/bench_drawing_pool --benchmark_repetitions=5, the
// medians of three runs, each within a standard deviation of 0.15 to
// 1.1 ms; load 27 to 32 on 8 cores, other builds running): no gain beyond
// 2 threads that stands out of the spread.
#include "Threads.h"

#include "ProgramEnd.h"

#include <QByteArray>
#include <QList>
#include <QSemaphore>
#include <QString>
#include <QThread>
#include <QThreadPool>
#include <QtGlobal>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <climits>
#include <memory>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zc {

namespace {

// The threads Qt starts for itself and waits for: on an X server, the reader
// of its events and the D-Bus connection (accessibility, started with the
// first label's text). Qt 6.4 has no setting that keeps accessibility from
// opening that connection (QT_LINUX_ACCESSIBILITY_ALWAYS_ON only forces it
// on), and accessibility serves the users of screen readers: it stays.
constexpr int QT_OWN_THREADS = 2;

// Threads left to what may start later or elsewhere: the window's first
// paint in bands and the data file's parse ahead (either works on the
// calling thread where the system refuses), a desktop's platform theme or
// input method. Without them the programs worked from N = 4 on a bare X
// server, where nothing else asks.
constexpr int SPARE_THREADS = 2;

// The most threads kept in Qt's pool.
constexpr int POOL_MOST = 4;

// A limit that leaves less room than this, what a program's threads ask for
// at most, is the one that refused a thread or a process (the refusal and
// the reading of the limits are not one act: another task may end between).
constexpr long NEAR_LIMIT = QT_OWN_THREADS + SPARE_THREADS + POOL_MOST;

// The stack of each thread the program starts, Qt's own and its pool's
// among them: where it comes from the stack limit (`ulimit -s`, 8 MiB on
// Debian), every thread would reserve that much address space.
constexpr std::size_t THREAD_STACK = 1024 * 1024;

// glibc's allocator gives each thread that allocates an arena of its own,
// up to 8 per core, each reserving 64 MiB of address space.
constexpr int MALLOC_ARENAS = 2;

// Where the address space limit (`ulimit -v`) or the data segment's
// (`ulimit -d`) leaves less than this, it is the one that refused a thread:
// a thread asks for its stack (THREAD_STACK), and a picture freed meanwhile
// (8 MiB at 1920 x 1080) gives back room between the refusal and its
// reading.
constexpr long NEAR_MEMORY = 32L * 1024 * 1024;

// How far every limit on the tasks must be for the program to leave Qt's
// pool as it comes: far more than the suite's four programs start.
constexpr long FAR_FROM_LIMITS = 256;

// Qt's warning when a thread of its own cannot start.
constexpr char QT_THREAD_REFUSED[] = "QThread::start: Thread creation error";

const char *g_program = "";
QtMessageHandler g_previousHandler = nullptr;

// The message names the limit reached, read at the time of the refusal:
// only this process's own tasks have changed since.
[[noreturn]] void endRefused(const QString &detail)
{
    const QString message = QString::fromLocal8Bit(g_program) +
                            QStringLiteral(" : le système refuse les fils d'exécution (threads) dont le programme "
                                           "a besoin (%1). Le programme s'arrête ; %2.\n")
                                .arg(detail, raiseLimitAdvice(taskRoom()));
    endWithMessage(message, THREADS_REFUSED_STATUS);
}

// Ends the program where Qt reports a thread of its own refused: what
// would have run on it never will, and the window would wait for it.
void watchMessages(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.startsWith(QLatin1String(QT_THREAD_REFUSED)))
        endRefused(text);
    if (g_previousHandler)
        g_previousHandler(type, context, text);
}

void *waitForever(void *)
{
    for (;;)
        ::pause();
}

// Starts the pool's threads, which then wait for work with no expiry, and
// keeps the pool at that many: it never asks the system for another thread.
void startPool(int threads)
{
    QThreadPool *pool = QThreadPool::globalInstance();
    pool->setExpiryTimeout(-1);
    pool->setMaxThreadCount(threads);
    // Each task holds its thread until all are started, so that each start
    // takes a new thread rather than one that has finished its task.
    auto gate = std::make_shared<QSemaphore>();
    for (int i = 0; i < threads; ++i)
        pool->start([gate] { gate->acquire(); });
    gate->release(threads);
}

// A small system file's text (the first 4 kB); empty where it cannot be read.
QByteArray readSmallFile(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    char buffer[4096];
    ssize_t got;
    do
        got = ::read(fd, buffer, sizeof buffer);
    while (got < 0 && errno == EINTR);
    ::close(fd);
    return got > 0 ? QByteArray(buffer, got) : QByteArray();
}

// The first whole number of a small system file, after the first `after`
// where given, or after the first `key` and the blanks that follow it;
// -1 where there is none.
long readNumber(const QByteArray &path, char after = 0, const char *key = nullptr)
{
    QByteArray text = readSmallFile(path).trimmed();
    if (key) {
        const qsizetype at = text.indexOf(key);
        if (at < 0)
            return -1;
        text = text.mid(at + qstrlen(key)).trimmed();
    }
    if (after) {
        const qsizetype at = text.indexOf(after);
        if (at < 0)
            return -1;
        text = text.mid(at + 1);
    }
    qsizetype end = 0;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    bool ok = false;
    const long n = text.left(end).toLong(&ok);
    return ok ? n : -1;
}

// The least room any control group that holds this process, or one above
// it, leaves: its pids.max less its pids.current, and that pids.max file.
// LONG_MAX where none limits its tasks; unset where one cannot be read.
struct GroupRoom
{
    std::optional<long> left;
    QByteArray file;
};

GroupRoom controlGroupRoom()
{
    const QByteArray groups = readSmallFile("/proc/self/cgroup");
    if (groups.isEmpty())
        return {};
    GroupRoom least{LONG_MAX, {}};
    for (const QByteArray &line : groups.split('\n')) {
        // "0::/path" (one hierarchy) or "N:pids:/path" (one per controller)
        const QList<QByteArray> fields = line.split(':');
        if (fields.size() < 3)
            continue;
        QByteArray base;
        if (fields[1].isEmpty())
            base = "/sys/fs/cgroup";
        else if (fields[1].split(',').contains("pids"))
            base = "/sys/fs/cgroup/pids";
        else
            continue;
        QByteArray group = fields.mid(2).join(':');
        for (;;) {
            const QByteArray dir = base + group;
            const QByteArray most = readSmallFile(dir + "/pids.max").trimmed();
            if (!most.isEmpty() && most != "max") {
                const long limit = readNumber(dir + "/pids.max");
                const long current = readNumber(dir + "/pids.current");
                if (limit < 0 || current < 0)
                    return {};
                if (limit - current < *least.left)
                    least = {limit - current, dir + "/pids.max"};
            }
            if (group.isEmpty() || group == "/")
                break;
            group.truncate(std::max<qsizetype>(0, group.lastIndexOf('/')));
        }
    }
    return least;
}

// Whether each control group that holds this process, and each above it,
// leaves at least `margin` more tasks to start (where it limits them).
bool controlGroupsLeave(long margin)
{
    const GroupRoom room = controlGroupRoom();
    return room.left && *room.left >= margin;
}

// The tasks (threads) of every process whose real user id is this
// process's: what the user's limit counts. Unset where /proc cannot be read.
std::optional<long> userTasks()
{
    DIR *proc = ::opendir("/proc");
    if (!proc)
        return {};
    const QByteArray uid = QByteArray::number(::getuid());
    long tasks = 0;
    while (const dirent *entry = ::readdir(proc)) {
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9')
            continue;
        // "Uid:\treal\teffective..." and "Threads:\tN" (a process that ends
        // meanwhile has no text, and counts no more).
        const QByteArray status = readSmallFile(QByteArray("/proc/") + entry->d_name + "/status");
        const qsizetype at = status.indexOf("\nUid:\t");
        if (at < 0 || status.mid(at + 6, uid.size() + 1) != uid + '\t')
            continue;
        const qsizetype threads = status.indexOf("\nThreads:\t");
        if (threads >= 0)
            tasks += std::max(1L, std::strtol(status.constData() + threads + 10, nullptr, 10));
    }
    ::closedir(proc);
    return tasks;
}

// The bytes the limit `resource` leaves of the memory /proc/self/status
// counts after `key`, in kB: LONG_MAX without a limit; unset where either
// cannot be read.
std::optional<long> memoryRoom(int resource, const char *key)
{
    rlimit limit{};
    if (::getrlimit(resource, &limit) != 0)
        return {};
    if (limit.rlim_cur == RLIM_INFINITY)
        return LONG_MAX;
    const long used = readNumber("/proc/self/status", 0, key);
    if (used < 0)
        return {};
    return static_cast<long>(std::min<rlim_t>(limit.rlim_cur, LONG_MAX / 2)) - used * 1024;
}

} // namespace

bool limitsFarAway()
{
    // All the tasks of the system, this user's among them.
    const long tasks = readNumber("/proc/loadavg", '/');
    if (tasks < 0)
        return false;
    rlimit user{};
    if (::getrlimit(RLIMIT_NPROC, &user) != 0)
        return false;
    if (user.rlim_cur != RLIM_INFINITY && user.rlim_cur < static_cast<rlim_t>(tasks + FAR_FROM_LIMITS))
        return false;
    const long system = readNumber("/proc/sys/kernel/threads-max");
    if (system >= 0 && system < tasks + FAR_FROM_LIMITS)
        return false;
    return controlGroupsLeave(FAR_FROM_LIMITS);
}

TaskRoom taskRoom()
{
    TaskRoom room;
    rlimit user{};
    if (::getrlimit(RLIMIT_NPROC, &user) == 0) {
        if (user.rlim_cur == RLIM_INFINITY)
            room.user = LONG_MAX;
        else if (const std::optional<long> tasks = userTasks())
            room.user = static_cast<long>(std::min<rlim_t>(user.rlim_cur, LONG_MAX / 2)) - *tasks;
    }
    const GroupRoom group = controlGroupRoom();
    room.group = group.left;
    room.groupFile = group.file;
    room.addressSpace = addressSpaceRoom();
    room.dataSegment = dataSegmentRoom();
    return room;
}

std::optional<long> addressSpaceRoom()
{
    // "VmSize:\t   123456 kB"
    return memoryRoom(RLIMIT_AS, "\nVmSize:");
}

std::optional<long> dataSegmentRoom()
{
    // "VmData:\t   123456 kB"
    return memoryRoom(RLIMIT_DATA, "\nVmData:");
}

TaskLimit limitReached(const TaskRoom &room)
{
    const auto near = [](const std::optional<long> &left) { return left && *left < NEAR_LIMIT; };
    if (near(room.user) && near(room.group))
        return *room.group < *room.user ? TaskLimit::ControlGroup : TaskLimit::User;
    if (near(room.user))
        return TaskLimit::User;
    if (near(room.group))
        return TaskLimit::ControlGroup;
    const auto short_ = [](const std::optional<long> &left) { return left && *left < NEAR_MEMORY; };
    if (short_(room.addressSpace) && short_(room.dataSegment))
        return *room.dataSegment < *room.addressSpace ? TaskLimit::DataSegment : TaskLimit::AddressSpace;
    if (short_(room.addressSpace))
        return TaskLimit::AddressSpace;
    if (short_(room.dataSegment))
        return TaskLimit::DataSegment;
    return TaskLimit::Neither;
}

QString raiseLimitAdvice(const TaskRoom &room)
{
    // The limit on memory that refused a thread's stack, and its command.
    const QString memoryAdvice =
        QStringLiteral("la mémoire manque : relevez la limite de mémoire (%1) du programme (%2)");
    switch (limitReached(room)) {
    case TaskLimit::User:
        return QStringLiteral("relevez la limite de processus de l'utilisateur (ulimit -u)");
    case TaskLimit::ControlGroup:
        return QStringLiteral("relevez la limite de processus de son groupe de contrôle (%1)")
            .arg(QString::fromLocal8Bit(room.groupFile));
    case TaskLimit::AddressSpace:
        return memoryAdvice.arg(QStringLiteral("espace d'adressage"), QStringLiteral("ulimit -v"));
    case TaskLimit::DataSegment:
        return memoryAdvice.arg(QStringLiteral("segment de données"), QStringLiteral("ulimit -d"));
    case TaskLimit::Neither:
        break;
    }
    return QStringLiteral("ni la limite de processus de l'utilisateur (ulimit -u) ni celle de son groupe de "
                          "contrôle (pids.max) n'est près d'être atteinte : voyez celle du système "
                          "(/proc/sys/kernel/threads-max)");
}

int startableThreads(int most)
{
    // Counted in a child process, which starts threads until the system
    // refuses one or `most` are running, then ends: once it has been waited
    // for, the system has taken all of them back (a thread ended by the
    // program itself could still be counted for a moment after it is
    // joined). The child is one of the tasks counted.
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return most;
    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        ::close(fds[0]);
        ::close(fds[1]);
        return error == EAGAIN ? 0 : most;
    }
    if (child == 0) {
        ::close(fds[0]);
        int n = 1;
        for (; n < most; ++n) {
            pthread_t t;
            if (::pthread_create(&t, nullptr, waitForever, nullptr) != 0)
                break;
        }
        [[maybe_unused]] const ssize_t written = ::write(fds[1], &n, sizeof n);
        ::_exit(0);
    }
    ::close(fds[1]);
    int n = 0;
    ssize_t got;
    do
        got = ::read(fds[0], &n, sizeof n);
    while (got < 0 && errno == EINTR);
    ::close(fds[0]);
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    return got == static_cast<ssize_t>(sizeof n) ? n : most;
}

void setUpThreads(const char *program)
{
    g_program = program;
    // What each thread reserves of the address space, whatever the limits.
    pthread_attr_t attributes;
    if (::pthread_attr_init(&attributes) == 0) {
        ::pthread_attr_setstacksize(&attributes, THREAD_STACK);
        ::pthread_setattr_default_np(&attributes);
        ::pthread_attr_destroy(&attributes);
    }
    QThreadPool::globalInstance()->setStackSize(THREAD_STACK);
    ::mallopt(M_ARENA_MAX, MALLOC_ARENAS);
    g_previousHandler = qInstallMessageHandler(watchMessages);
    if (limitsFarAway())
        return;

    const int pool = std::min(POOL_MOST, std::max(1, QThread::idealThreadCount()));
    const int wanted = QT_OWN_THREADS + SPARE_THREADS + pool;
    const int startable = startableThreads(wanted);
    const int kept = std::min(pool, startable - QT_OWN_THREADS - SPARE_THREADS);
    if (kept < 1)
        endRefused(QStringLiteral("il peut en démarrer %1, il lui en faut %2")
                       .arg(startable)
                       .arg(QT_OWN_THREADS + SPARE_THREADS + 1));
    startPool(kept);
}

} // namespace zc
