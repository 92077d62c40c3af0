/*
 * Gives the tests one temporary folder per program, made once by setUpTemporaryFolders and passed
 * to death-test children through an environment variable, so that only the process that made it
 * removes it: at exit, or through the watcher if the program is killed. Around this sit a fixed
 * start state for the program's globals, writers of numeric input files, picture and control
 * comparisons that give gtest assertion results, and mouse gestures. For tests that run into
 * limits, it makes pids control groups and seccomp filters that refuse chosen calls, and reads
 * /proc for mappings, process state and CPU ticks. A death-test child ends through endChild, which
 * removes only the folders that child made.
 */
#include "TestSupport.h"
#include "ProcKilobytes.h"
#include "TemporaryPlace.h"
#include "Watcher.h"

#include "Controls.h"
#include "IntervalFile.h"
#include "Program.h"
#include "Twips.h"

#include <QCloseEvent>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <random>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/prctl.h>
#include <unistd.h>
#include <sys/syscall.h>

namespace zt {

namespace {
// How many end requests the handler set by resetEnvironment has counted since the last reset.
int g_ends = 0;
} // namespace

void setScreen(int w, int h) { zc::setScreenPixels(w, h); }

// Puts the program's globals in one fixed state, so that each test starts from the same screen,
// clock, seed and zero waits. An end request is only counted here, not acted on.
void resetEnvironment()
{
    setScreen(800, 600);
    zc::setTimeOfDay([] { return 0.5; });
    zc::setElapsedClock({});
    zc::setRandomFixedSeed(true, 12345);
    zc::setWaitScale(0.0);
    zc::IntervalFile::setCandidateFolders({});
    g_ends = 0;
    // The counter is reset before the handler is set, so endRequests() counts only what comes
    // after this call.
    zc::setEndHandler([] { ++g_ends; });
}

int endRequests() { return g_ends; }

namespace {

// Where a death test's child finds its parent's folder.
constexpr char FOLDER_VARIABLE[] = "ZELPHIA2_TEST_FOLDER";

// The folder shared by the program and its death-test children, and what each process made in it.
struct Folders
{
    QString base;             // the test program's folder
    pid_t maker = 0;          // the process that made it, and removes it
    // Removed by endChild, because a child ends with _Exit and never runs removeFolders.
    std::vector<QString> own; // made by a death test's child
    // Numbers tempFolder's names. A forked child starts from its parent's count.
    int made = 0;
};
Folders g_folders;

// True in a child that gtest starts with its internal death-test flag set, which is where the
// parent's folder is taken from the environment.
bool inDeathTestChild() { return !GTEST_FLAG_GET(internal_run_death_test).empty(); }

// A forked child inherits g_folders but has another pid, so it is never the maker and never
// removes the shared folder.
bool isMaker() { return g_folders.maker == ::getpid(); }

// Removes the folder and the groups after the test program's end.
const Watcher *g_watcher = nullptr;

// Does nothing without a watcher, as in a child that took its parent's folder.
void watch(const QString &path)
{
    if (g_watcher)
        g_watcher->watch(path);
}

void removeFolders()
{
    if (isMaker())
        QDir(g_folders.base).removeRecursively();
}

} // namespace

// Runs its set-up once per process, because a non-empty base ends every later call.
void setUpTemporaryFolders()
{
    if (!g_folders.base.isEmpty())
        return;
    // Such a child only takes the folder's path: no watcher, no atexit handler, no second folder.
    if (inDeathTestChild() && qEnvironmentVariableIsSet(FOLDER_VARIABLE)) {
        g_folders.base = qEnvironmentVariable(FOLDER_VARIABLE);
        return;
    }
    // Ends the program, saying why, where either cannot be had.
    const QByteArray path = makeOwnTemporaryFolder();
    // The folder's variable is the token of what the program starts.
    g_watcher = &startWatcherOrEnd(FOLDER_VARIABLE + ('=' + path), path);
    // The path is published in the environment only after the watcher has started, so any child
    // started later finds a folder that is already watched.
    g_folders.base = QFile::decodeName(path);
    g_folders.maker = ::getpid();
    qputenv(FOLDER_VARIABLE, path);
    // Registered only by the maker, and removeFolders checks the pid again in case a fork runs it.
    std::atexit(removeFolders);
    // Qt's runtime folder, where the session gives none: the test program's
    // own (otherwise Qt makes one in TMPDIR, runtime-USER, that nothing
    // removes), inherited by the programs it starts.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // Made with mode 0700. If mkdir fails, XDG_RUNTIME_DIR stays unset and Qt picks its own.
        const QByteArray runtime = path + "/runtime";
        if (::mkdir(runtime.constData(), 0700) == 0)
            qputenv("XDG_RUNTIME_DIR", runtime);
    }
}

// Each call makes a new subfolder: t1, t2 and so on in the maker, or c<pid>-t<n> in a child. The
// pid keeps a child's names apart from its parent's, whose count it copied. A child with pid 4321
// and a copied count of 2 makes c4321-t3.
QString tempFolder()
{
    setUpTemporaryFolders();
    const QString name = isMaker() ? QStringLiteral("t%1").arg(++g_folders.made)
                                   : QStringLiteral("c%1-t%2").arg(::getpid()).arg(++g_folders.made);
    const QString p = QDir(g_folders.base).filePath(name);
    QDir().mkpath(p);
    if (!isMaker())
        g_folders.own.push_back(p);
    return p;
}

// Finds a folder under TMPDIR's place or /tmp that `uid` can pass through from the root down. The
// maker creates <place>/<program folder name>-<name> there, and a child takes the one its parent
// made. Each place that fails adds its reason to why_.
ReachableFolder::ReachableFolder(unsigned uid, unsigned gid, const QString &name)
{
    setUpTemporaryFolders();
    QStringList places{QFile::decodeName(temporaryPlace()), QStringLiteral("/tmp")};
    places.removeDuplicates();
    for (const QString &place : places) {
        // A place that does not exist, or cannot be resolved, gives an empty path and is skipped
        // without a reason.
        const QString canonical = QFileInfo(place).canonicalFilePath();
        if (canonical.isEmpty())
            continue;
        // Every folder from the root down lets the user pass.
        bool open = true;
        // Walks up through QFileInfo::path(). For "/" that path is "/" again, so the break below
        // ends the walk at the root.
        for (QString dir = canonical; open; dir = QFileInfo(dir).path()) {
            struct stat st{};
            // Checks the owner bit first, then the group bit, then the others' bit, for the one
            // uid and gid given. The first folder that closes ends the walk.
            if (::stat(QFile::encodeName(dir).constData(), &st) != 0)
                open = false;
            else if (st.st_uid == uid)
                open = st.st_mode & S_IXUSR;
            else if (st.st_gid == gid)
                open = st.st_mode & S_IXGRP;
            else
                open = st.st_mode & S_IXOTH;
            if (!open) {
                char mode[8];
                std::snprintf(mode, sizeof mode, "%o", static_cast<unsigned>(st.st_mode & 07777));
                why_ += (why_.empty() ? "" : "; ") + QFile::encodeName(dir).toStdString() + " (mode " + mode +
                        ", owner " + std::to_string(st.st_uid) + ") closes " + QFile::encodeName(canonical).toStdString();
            }
            if (dir == QLatin1String("/"))
                break;
        }
        if (!open)
            continue;
        // For example, a base of /tmp/tests-Ab12Cd and a name of "peer" give
        // /tmp/tests-Ab12Cd-peer.
        const QString dir = canonical + '/' + QFileInfo(g_folders.base).fileName() + '-' + name;
        const QByteArray path = QFile::encodeName(dir);
        if (isMaker()) {
            // An existing folder makes mkdir fail here too, so the maker never takes a folder it
            // did not make.
            if (::mkdir(path.constData(), 0700) != 0) {
                why_ += (why_.empty() ? "" : "; ") + std::string("no folder can be made in ") +
                        QFile::encodeName(canonical).toStdString() + ": " + std::strerror(errno);
                continue;
            }
            made_ = true;
            // Watched as soon as it exists, so a killed program does not leave it behind.
            watch(dir);
            ::chmod(path.constData(), 0755);
        } else {
            // Its parent's, or none.
            struct stat st{};
            // The folder is taken only if lstat shows a real directory, not a link, owned by this
            // effective uid.
            if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
                continue;
        }
        dir_ = dir;
        // Success clears the reasons gathered from earlier places.
        why_.clear();
        return;
    }
    // Reached only when no place gave a folder. dir_ stays empty and why_ lists each place's
    // reason.
    why_ = "no folder that user " + std::to_string(uid) + " can reach: " + why_;
}

// Only the maker removes the folder, so a child's copy of the object leaves its parent's folder
// alone.
ReachableFolder::~ReachableFolder()
{
    if (made_)
        QDir(dir_).removeRecursively();
}

// wasSet_ tells an unset variable from one set to empty, which qgetenv alone gives the same for. A
// null `value` unsets the variable for the object's lifetime.
ScopedVariable::ScopedVariable(const char *name, const std::optional<QByteArray> &value)
    : name_(name), saved_(qgetenv(name)), wasSet_(qEnvironmentVariableIsSet(name))
{
    if (value)
        qputenv(name, *value);
    else
        qunsetenv(name);
}

ScopedVariable::~ScopedVariable()
{
    if (wasSet_)
        qputenv(name_.constData(), saved_);
    else
        qunsetenv(name_.constData());
}

// std::_Exit skips atexit handlers and static destructors, so the shared folder and the parent's
// state stay untouched. It does not flush, hence the fflush before it.
void endChild(int code)
{
    for (const QString &folder : g_folders.own)
        QDir(folder).removeRecursively();
    std::fflush(nullptr);
    std::_Exit(code);
}

// Turns an end request in a death-test child into a real exit with status 0, after removing that
// child's folders.
void realEndInChild()
{
    zc::setEndHandler([] { endChild(0); });
}

// Gives the path even where the file could not be opened. The test then finds the file missing or
// empty.
QString writeFile(const QString &folder, const QString &name, const QByteArray &content)
{
    QString p = QDir(folder).filePath(name);
    QFile f(p);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
    return p;
}

// Writes every value on its own line, `times` times over. For example, {1, 2} with times 2 gives
// "1\n2\n1\n2\n".
QByteArray valueLines(const std::vector<int> &values, int times)
{
    QByteArray text;
    for (int k = 0; k < times; ++k)
        for (int v : values) {
            text += QByteArray::number(v);
            text += '\n';
        }
    return text;
}

// Writes n lines of an arithmetic series. For example, n 3, first 10 and step 5 give 10, 15 and
// 20.
QByteArray countingLines(int n, int first, int step)
{
    QByteArray text;
    for (int k = 0; k < n; ++k) {
        text += QByteArray::number(first + k * step);
        text += '\n';
    }
    return text;
}

QByteArray repeatedToLines(const QByteArray &text, int lines)
{
    const int n = static_cast<int>(text.count('\n'));
    return text.repeated(n > 0 ? (lines + n - 1) / n : 1);
}

// Gives exponential values with mean 250 by the inverse transform. u lies in [0, 1), so 1 - u lies
// in (0, 1] and the log stays finite. For example, u = 0.5 gives 250 × ln 2 ≈ 173.3, rounded to
// 173. Values are capped at 32767, and the same seed always gives the same list.
std::vector<int> exponentialValues(int n, std::uint64_t seed)
{
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<int> v(static_cast<std::size_t>(n));
    for (int &x : v)
        x = static_cast<int>(std::min(32767L, std::lround(-250.0 * std::log(1.0 - u(rng)))));
    return v;
}

QString writeExponentialFile(const QString &folder, const QString &name, int count, unsigned seed)
{
    return writeFile(folder, name, valueLines(exponentialValues(count, seed)));
}

namespace {
// Writes a pixel as "#AARRGGBB" where alpha counts, otherwise as "#RRGGBB".
QString colourOf(QRgb p, bool alpha)
{
    return QColor::fromRgba(p).name(alpha ? QColor::HexArgb : QColor::HexRgb);
}
} // namespace

// Finds the /proc/self/maps range that holds `p`. If `name` is given, it receives that line's path
// field: empty for an anonymous mapping, "[heap]" for the heap.
bool mapped(const void *p, std::string *name)
{
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    bool found = false;
    if (std::FILE *maps = std::fopen("/proc/self/maps", "r")) {
        char line[1024];
        while (!found && std::fgets(line, sizeof line, maps)) {
            char *rest = nullptr;
            const auto start = static_cast<std::uintptr_t>(std::strtoull(line, &rest, 16));
            // rest + 1 steps over the '-' between the start and end of the range.
            const auto end = static_cast<std::uintptr_t>(std::strtoull(rest + 1, &rest, 16));
            if (at < start || at >= end)
                continue;
            found = true;
            if (name) {
                // address perms offset dev inode [name]
                std::string fields(rest);
                // The four fields after the range are perms, offset, dev and inode. The name, if
                // any, comes after them.
                int skip = 4;
                std::size_t i = 0;
                while (skip > 0 && i < fields.size()) {
                    while (i < fields.size() && fields[i] == ' ')
                        ++i;
                    while (i < fields.size() && fields[i] != ' ')
                        ++i;
                    --skip;
                }
                while (i < fields.size() && (fields[i] == ' ' || fields[i] == '\n'))
                    ++i;
                std::size_t e = fields.find('\n', i);
                *name = fields.substr(i, e == std::string::npos ? std::string::npos : e - i);
            }
        }
        std::fclose(maps);
    }
    return found;
}

void freeALargeBlock()
{
    constexpr std::size_t BYTES = std::size_t{16} << 20;
    // The volatile pointer keeps the allocation, the write and the free from being dropped by the
    // compiler. A null result skips the write.
    auto *volatile block = static_cast<char *>(std::malloc(BYTES));
    if (block)
        block[BYTES - 1] = 1;
    std::free(block);
}

// Checks that a shown picture's drawing lies in a mapping of its own (anonymous, not "[heap]", at
// least 2 MiB), that closing unmaps it, and that reopening draws the same picture again.
void expectPictureGivesItsMemoryBack(zc::Image *image, const std::function<void()> &open,
                                     const std::function<void()> &close, const std::function<bool()> &pageShown)
{
    open();
    image->repaint();
    ASSERT_TRUE(image->holdsDrawing());
    const QImage first = image->grab().toImage();
    const uchar *pixels = image->drawing().constBits();
    std::string name;
    EXPECT_TRUE(mapped(pixels, &name));
    EXPECT_EQ(name, "") << "the drawing lies in the heap";
    EXPECT_GE(image->drawing().sizeInBytes(), 2 << 20); // a page's size

    close();
    EXPECT_FALSE(pageShown());
    EXPECT_FALSE(image->holdsDrawing());
    // An unmapped address proves that the pages went back to the system, not just to the
    // allocator.
    EXPECT_FALSE(mapped(pixels)) << "the drawing's memory stays with the program";

    open();
    image->repaint();
    EXPECT_TRUE(image->holdsDrawing());
    EXPECT_TRUE(sameImage(image->grab().toImage(), first));
    close();
    EXPECT_FALSE(image->holdsDrawing());
}

namespace {
// The warnings the toolkit writes while a test step runs, counted (not
// under AddressSanitizer, where the step is skipped).
int warningsSeen = 0;
[[maybe_unused]] void countWarning(QtMsgType, const QMessageLogContext &, const QString &) { ++warningsSeen; }
} // namespace

// Opens the picture with the address space held to its current size plus 1 MiB. It then checks
// that no drawing is held, that no warning is written, and that a white area with one centred line
// of text stands in its place. Once the limit is lifted, it checks that the next opening draws.
void expectPictureWithoutMemorySaysSo(zc::Image *image, const std::function<void()> &open,
                                      const std::function<void()> &close)
{
#if defined(__SANITIZE_ADDRESS__)
    (void)image, (void)open, (void)close;
    GTEST_SKIP() << "AddressSanitizer's own mappings need the address space";
#else
    warningsSeen = 0;
    const QtMessageHandler previous = qInstallMessageHandler(countWarning);
    open();
    EXPECT_FALSE(image->holdsDrawing()) << "drawn before its first paint";
    // The heap's free memory at its top given back, then no more than 1 MB
    // of address space: the drawing's place is nowhere, not in the heap.
    ::malloc_trim(0);
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_AS, &before), 0);
    const long size = zproc::statusKilobytes("VmSize:");
    ASSERT_GT(size, 0);
    rlimit tight = before;
    // VmSize is in KiB. For example, 500000 kB gives (500000 + 1024) × 1024 = 513,048,576 bytes.
    tight.rlim_cur = static_cast<rlim_t>(size + 1024) * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &tight), 0);
    image->repaint();
    ::setrlimit(RLIMIT_AS, &before);
    qInstallMessageHandler(previous);
    EXPECT_FALSE(image->holdsDrawing());
    EXPECT_EQ(warningsSeen, 0) << "warnings written while the picture was opened without memory";

    // Where the picture would be (inside a border it may have): white, and
    // one line of black text in its middle.
    const QRect at = image->pictureRect().adjusted(1, 1, -1, -1);
    ASSERT_FALSE(at.isEmpty());
    const QImage shown = image->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(at);
    // grab() paints again, still without the memory, so the drawing must still be missing.
    EXPECT_FALSE(image->holdsDrawing()) << "tried again at every paint";
    int white = 0, top = shown.height(), bottom = -1;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QColor c = shown.pixelColor(x, y);
            if (c == QColor(Qt::white)) {
                ++white;
            } else if (c.red() < 100 && c.green() < 100 && c.blue() < 100) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    EXPECT_GT(white, shown.width() * shown.height() * 9 / 10) << "the picture's place is not white";
    ASSERT_GE(bottom, top) << "no text in the picture's place";
    EXPECT_LT(bottom - top, 3 * image->fontMetrics().height()) << "more than a line";
    EXPECT_NEAR((top + bottom) / 2, shown.height() / 2, image->fontMetrics().height());

    close();
    open();
    image->repaint();
    EXPECT_TRUE(image->holdsDrawing());
    close();
#endif
}

// Does nothing unless run as root. Otherwise it looks first under the cgroup v1 pids hierarchy,
// then the unified one, for a group named <name>-<the temporary folder's random suffix>. It keeps
// the first that has both pids.max and cgroup.procs. Without one, dir_ stays empty.
PidsGroup::PidsGroup(const QString &name)
{
    if (::geteuid() != 0)
        return;
    setUpTemporaryFolders();
    // For example, "forks" and a base of tests-Ab12Cd give forks-Ab12Cd.
    const QString own = name + '-' + QFileInfo(g_folders.base).fileName().section('-', -1);
    // At the top of the pids hierarchy the test sees: under the test
    // command, a group of the run's own (its control group namespace).
    for (const QString base : {"/sys/fs/cgroup/pids", "/sys/fs/cgroup"}) {
        const QString dir = base + '/' + own;
        const bool made = QDir().mkdir(dir);
        // An existing folder is still tried, as in a child whose parent made it.
        if (!made && !QFileInfo(dir).isDir())
            continue;
        if (QFile::exists(dir + "/pids.max") && QFile::exists(dir + "/cgroup.procs")) {
            dir_ = dir;
            // A death test's child takes its parent's group; the parent removes it.
            made_ = isMaker();
            if (made_)
                watch(dir_);
            return;
        }
        // Only a folder made here is removed, so one the parent made stays.
        if (made)
            QDir().rmdir(dir);
    }
}

// rmdir of a control group fails while it still holds a process, so it is retried until it
// succeeds or EVENT_WAIT_MS has passed.
PidsGroup::~PidsGroup()
{
    // Its last process, ended, leaves it a moment after it is waited for.
    if (made_)
        (void)QTest::qWaitFor([this] { return QDir().rmdir(dir_); }, EVENT_WAIT_MS);
}

// Moves this process into the group, then holds the group to one task, so that a new process or
// thread then fails. pids.max is written only if the move succeeds. Each write counts only if all
// its bytes are written and flushed.
bool PidsGroup::enterFull() const
{
    const auto put = [this](const char *file, const QByteArray &text) {
        QFile f(dir_ + '/' + file);
        return f.open(QIODevice::WriteOnly) && f.write(text) == text.size() && f.flush();
    };
    return put("cgroup.procs", QByteArray::number(::getpid())) && put("pids.max", "1");
}

// Gives three named gestures: a click, a double click, and a press dragged down from the centre
// through 40, 200 and `dragDown` pixels, then released at `dragDown`.
std::vector<Gesture> mouseGestures(int dragDown)
{
    return {
        {"click", [](QWidget *w) { click(w); }},
        {"double click",
         [](QWidget *w) {
             const QPoint p = w->rect().center();
             QTest::mouseClick(w, Qt::LeftButton, {}, p);
             QTest::mouseDClick(w, Qt::LeftButton, {}, p);
             QTest::mouseRelease(w, Qt::LeftButton, {}, p);
         }},
        {"press dragged down the window",
         [dragDown](QWidget *w) {
             const QPoint p = w->rect().center();
             QTest::mousePress(w, Qt::LeftButton, {}, p);
             for (int dy : {40, 200, dragDown})
                 QTest::mouseMove(w, p + QPoint(0, dy));
             QTest::mouseRelease(w, Qt::LeftButton, {}, p + QPoint(0, dragDown));
         }},
    };
}

::testing::AssertionResult sameControlsShown(const std::vector<std::string> &after,
                                             const std::vector<std::string> &before)
{
    // set_difference needs both lists sorted, so callers must pass them sorted.
    if (after == before)
        return ::testing::AssertionSuccess();
    // The controls of `a` that `b` does not show, the first few.
    const auto only = [](const std::vector<std::string> &a, const std::vector<std::string> &b) {
        std::vector<std::string> d;
        std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(d));
        std::string s;
        for (std::size_t i = 0; i < std::min<std::size_t>(d.size(), 4); ++i)
            s += (i ? "; " : "") + d[i];
        // Names at most four. With six missing it gives the four names, then " and 2 more". With
        // none it gives "none".
        return d.size() > 4 ? s + " and " + std::to_string(d.size() - 4) + " more" : s.empty() ? "none" : s;
    };
    return ::testing::AssertionFailure() << "controls hidden: " << only(before, after)
                                         << "; controls shown: " << only(after, before);
}

::testing::AssertionResult sameImage(const QImage &got, const QImage &expected)
{
    if (got.size() != expected.size())
        return ::testing::AssertionFailure() << "a picture of " << got.width() << " x " << got.height()
                                             << " pixels, expected " << expected.width() << " x "
                                             << expected.height();
    if (got.format() != expected.format())
        return ::testing::AssertionFailure() << "a picture of format " << static_cast<int>(got.format())
                                             << ", expected " << static_cast<int>(expected.format());
    // Comparing sizes and formats first gives a precise message, because operator== only says
    // whether the images differ.
    if (got == expected)
        return ::testing::AssertionSuccess();
    long long differing = 0;
    QPoint first;
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x)
            if (got.pixel(x, y) != expected.pixel(x, y) && differing++ == 0)
                first = QPoint(x, y);
    ::testing::AssertionResult r = ::testing::AssertionFailure();
    // Reached where operator== fails but pixel() reads every pixel the same.
    if (differing == 0)
        return r << "the pictures differ in their bytes, not in any pixel's colour";
    const bool alpha = got.hasAlphaChannel();
    return r << differing << " of " << static_cast<long long>(got.width()) * got.height()
             << " pixels differ; the first at (" << first.x() << ", " << first.y() << "): "
             << colourOf(got.pixel(first), alpha).toStdString() << ", expected "
             << colourOf(expected.pixel(first), alpha).toStdString();
}

// ZELPHIA2_SUITE_DIR is a path fixed at build time.
QString suiteFile(const QString &name) { return QDir(QStringLiteral(ZELPHIA2_SUITE_DIR)).filePath(name); }

// A negative coordinate stands for the widget's centre. Otherwise both coordinates go through
// zc::pxX and zc::pxY.
static QPoint at(QWidget *w, double x, double y)
{
    if (x < 0 || y < 0)
        return w->rect().center();
    return QPoint(zc::pxX(x), zc::pxY(y));
}

// Sends a button-less move straight to the widget. The event is handled before the call returns.
void hover(QWidget *w, double x, double y)
{
    QPoint p = at(w, x, y);
    QMouseEvent e(QEvent::MouseMove, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

void click(QWidget *w, double x, double y)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at(w, x, y));
}

// Sends a close event as the window manager would. A detached thread ends the process with status
// 3 after EVENT_WAIT_MS, so a process that is still running then exits 3 instead of 0, the status
// realEndInChild gives.
void closeFromWindowManager(QWidget *w)
{
    std::thread([] {
        // Far past the next yield of a run, however loaded the machine.
        std::this_thread::sleep_for(std::chrono::milliseconds(EVENT_WAIT_MS));
        endChild(3);
    }).detach();
    QCloseEvent close;
    QCoreApplication::sendEvent(w, &close);
}

SystemCallFilter &SystemCallFilter::refuse(long number, int error, unsigned anyFlag)
{
    // Past MAX_CALLS only counted: install() then fails.
    if (count_ < MAX_CALLS)
        refusals_[count_] = {number, error, anyFlag};
    // Counts past MAX_CALLS too, so install() can tell that refusals were lost.
    ++count_;
    return *this;
}

// Builds a classic BPF program that lets every call through for another architecture. For this
// one, it returns each listed call's errno and lets any other call through. The filter cannot be
// removed and passes to the children the process starts.
bool SystemCallFilter::install() const
{
#if defined(__x86_64__)
    constexpr __u32 ARCH = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr __u32 ARCH = AUDIT_ARCH_AARCH64;
#else
    return false;
#endif
    if (count_ > MAX_CALLS)
        return false;
    // Another machine's calls (another numbering) go through; then, for
    // each call named, its refusal.
    sock_filter code[3 + 5 * MAX_CALLS + 1];
    int n = 0;
    code[n++] = BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch));
    // On a matching architecture the jump skips the allow that follows. Otherwise that allow runs.
    code[n++] = BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, ARCH, 1, 0);
    code[n++] = BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
    for (int i = 0; i < count_; ++i) {
        const Refusal &r = refusals_[i];
        const __u32 refused = SECCOMP_RET_ERRNO | (static_cast<__u32>(r.error) & SECCOMP_RET_DATA);
        code[n++] = BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr));
        if (r.anyFlag == 0) {
            // Not this call: skips the refusal's return and goes to the next entry.
            code[n++] = BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<__u32>(r.number), 0, 1);
        } else {
            // Not this call: skips the argument's load, its test and the return.
            code[n++] = BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<__u32>(r.number), 0, 3);
            // the first argument's low word (both machines above are little-endian)
            code[n++] = BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args));
            // A call with none of anyFlag's bits set in its first argument skips the return and
            // goes on.
            code[n++] = BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, r.anyFlag, 0, 1);
        }
        code[n++] = BPF_STMT(BPF_RET | BPF_K, refused);
    }
    code[n++] = BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
    sock_fprog program{static_cast<unsigned short>(n), code};
    // Without privilege, PR_SET_SECCOMP accepts a filter only once PR_SET_NO_NEW_PRIVS is set.
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// The newer call that makes threads is unknown, so that the C library falls
// back on the older one, which fails with EAGAIN for a thread.
bool refuseThreads()
{
#ifndef __NR_clone3
    return false;
#else
    // clone without CLONE_THREAD still goes through, so making new processes still works.
    return SystemCallFilter().refuse(__NR_clone3, ENOSYS).refuse(__NR_clone, EAGAIN, CLONE_THREAD).install();
#endif
}

bool threadsRefused()
{
    // std::thread throws std::system_error when the thread cannot be made.
    try {
        std::thread([] {}).join();
        return false;
    } catch (const std::system_error &) {
        return true;
    }
}

namespace {
// Reads the state letter and the sum of user and system time, in clock ticks, from a /proc stat
// file. A file that cannot be read or parsed gives a default ProcState.
ProcState statOf(const char *path)
{
    ProcState s;
    std::FILE *f = std::fopen(path, "r");
    if (!f)
        return s;
    char line[1024] = {};
    const std::size_t n = std::fread(line, 1, sizeof line - 1, f);
    std::fclose(f);
    line[n] = '\0';
    // pid (comm) state ppid ... utime(14) stime(15): after the last ')'.
    const char *p = std::strrchr(line, ')');
    if (!p)
        return s;
    unsigned long long utime = 0, stime = 0;
    char state = '?';
    // Skips ppid, pgrp, session, tty_nr and tpgid as %*d, then flags and the four fault counts as
    // %*u, to reach fields 14 and 15.
    if (std::sscanf(p + 2, "%c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &state, &utime, &stime) == 3) {
        s.state = state;
        s.ticks = utime + stime;
    }
    return s;
}

} // namespace

ProcState procState(long pid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
    return statOf(path);
}

// Adds up the ticks of each thread of this process except the calling one, read from
// /proc/self/task.
unsigned long long otherThreadsTicks()
{
    const long self = static_cast<long>(::gettid());
    unsigned long long ticks = 0;
    for (const QString &task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (task.toLong() == self)
            continue;
        char path[96];
        std::snprintf(path, sizeof path, "/proc/self/task/%ld/stat", task.toLong());
        ticks += statOf(path).ticks;
    }
    return ticks;
}

} // namespace zt
