// Helpers for the tests: the set environment, generated data files,
// comparisons that tell where they differ, and real mouse events on the
// controls.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zc {
class Image;
}

namespace zt {

// How long a test waits for one event it is sure to get (a window exposed,
// an icon drawn, a process ended and waited for): a fault shows as never,
// and a loaded machine may hold the event up for seconds.
inline constexpr int EVENT_WAIT_MS = 60000;

// How long a wait of progress lets go by without any (a reader without a new
// byte, a program that uses no processor time) before it gives up: however
// loaded the machine, only what has stopped makes none for this long, and
// the whole may take any time.
inline constexpr int STALL_MS = 30000;

// Runs the event loop (QTest::qWaitFor) until `done`; false once `progress`
// (any value that changes while things go on, compared with ==) has stayed
// the same for `stallMs`.
template <class Done, class Progress>
bool waitWhileMoving(Done done, Progress progress, int stallMs = STALL_MS)
{
    auto last = progress();
    for (;;) {
        bool moved = false;
        const bool stopped = QTest::qWaitFor(
            [&] {
                if (done())
                    return true;
                auto now = progress();
                moved = !(now == last);
                if (moved)
                    last = std::move(now);
                return moved;
            },
            stallMs);
        if (!stopped)
            return false;
        if (!moved)
            return true;
    }
}

// Screen 800 x 600 pixels, time of day 0.5 s (no value skipped), elapsed
// clock real, fixed random seed, no waits, end of program recorded.
void resetEnvironment();
void setScreen(int widthPx, int heightPx);

// How many times the program asked to end since the last reset.
int endRequests();

// The test program's temporary folders lie in one folder of its own, made
// in the temporary folder's place (TMPDIR, /tmp) at its start and removed at
// its end; a death test's child makes its own in its parent's, which removes
// them. Should the test program be killed (a timeout's SIGKILL), a watcher
// of its own, a process outside its tree that waits for the test program's
// end, removes them and what else it registered (folders, control groups).
// Where the session gives no XDG_RUNTIME_DIR, the program's (and that of
// the programs it starts) is a folder inside its own: Qt then makes no
// runtime-USER in TMPDIR. Where its folder or its watcher cannot be had (a
// TMPDIR missing, relative, not a folder, closed to it), the program ends
// at once, status 1, saying where and why (TemporaryPlace.h). From main(),
// before the toolkit and any test.
void setUpTemporaryFolders();

// A fresh temporary folder, inside the test program's.
QString tempFolder();

// A folder that the user `uid` of group `gid` can reach and read (mode
// 0755), for a program that runs under that user's id: made where the
// whole path lets that user pass (the temporary folder's place, else /tmp),
// under the test program's folder's name and `name`, and removed after the
// test (by the watcher should the test program be killed); `dir()` empty
// where there is no such place, `why()` then saying why. A death test's
// process, which runs the test again from its start, takes the folder its
// parent made.
class ReachableFolder
{
public:
    ReachableFolder(unsigned uid, unsigned gid, const QString &name);
    ~ReachableFolder();
    ReachableFolder(const ReachableFolder &) = delete;
    ReachableFolder &operator=(const ReachableFolder &) = delete;
    const QString &dir() const { return dir_; }
    const std::string &why() const { return why_; }

private:
    QString dir_;
    std::string why_;
    bool made_ = false;
};

// An environment variable set (or unset: nullopt) while the object lives,
// then put back as it was: what a program started meanwhile inherits.
class ScopedVariable
{
public:
    ScopedVariable(const char *name, const std::optional<QByteArray> &value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable &) = delete;
    ScopedVariable &operator=(const ScopedVariable &) = delete;

private:
    QByteArray name_, saved_;
    bool wasSet_ = false;
};

// A death test's child process ends with std::_Exit, which runs no
// destructor: these end it with its temporary folders removed first.
// endChild ends it with a code of the test's own; realEndInChild makes the
// program's end request end it as the program's real end does (code 0).
[[noreturn]] void endChild(int code);
void realEndInChild();
// Writes a file of text into a folder, returns its path.
QString writeFile(const QString &folder, const QString &name, const QByteArray &content);

// The text of interval data files, one value a line:
// the values in order, the whole list `times` times over;
QByteArray valueLines(const std::vector<int> &values, int times = 1);
// n values first, first + step, first + 2 step ...: each value tells its place;
QByteArray countingLines(int n, int first = 1, int step = 1);
// a text over again, whole, until it holds at least `lines` lines (a text
// with no line end is given as it is).
QByteArray repeatedToLines(const QByteArray &text, int lines);
// n exponential intervals of mean 250 µs to the whole µs, at most 32767, as
// the delivered files hold: the same n and seed give the same values.
std::vector<int> exponentialValues(int n, std::uint64_t seed);
// Writes an interval data file of exponential intervals (exponentialValues).
QString writeExponentialFile(const QString &folder, const QString &name, int count, unsigned seed);
// The generated files of the staged suite.
QString suiteFile(const QString &name);

// Comparisons whose failure tells where: how many differ, and the first
// difference with both sides.
// Two pictures, pixel by pixel (rows from the top, each from the left): the
// first differing pixel (x, y) and its two colours, or their sizes or
// formats when those differ.
::testing::AssertionResult sameImage(const QImage &got, const QImage &expected);

// Whether p lies in this process's memory as the system lists it
// (/proc/self/maps): false once given back to the system. `name` gets the
// name of its mapping: "[heap]" for the heap, empty for anonymous memory.
bool mapped(const void *p, std::string *name = nullptr);

// Allocates and frees a block of 16 MB, as the toolkit may: glibc then gives
// later blocks up to that size from its heap, where a freed block stays with
// the process, rather than from mappings of their own.
void freeALargeBlock();
// A picture as large as a page, opened by `open`: its drawing lies in memory
// of its own; `close` shuts it (after which `pageShown` is false) and that
// memory goes back to the system; opened again, it shows the same.
void expectPictureGivesItsMemoryBack(zc::Image *image, const std::function<void()> &open,
                                     const std::function<void()> &close, const std::function<bool()> &pageShown);

// A picture as large as a page, opened by `open` while the process may take
// only 1 MB more of address space (its drawing then finds no memory): in its
// place a short line says so, once, in black on white, and nothing floods
// the error output (no warning from the drawing); closed by `close` and
// opened again with memory, it shows its drawing. Skipped under
// AddressSanitizer, whose own mappings need the address space.
void expectPictureWithoutMemorySaysSo(zc::Image *image, const std::function<void()> &open,
                                      const std::function<void()> &close);

// A control group of the pids controller made for a test under `name` and
// the name of the test program's temporary folder (two test programs that
// run side by side make two groups), at the top of the hierarchy the test
// sees (under the test command, the run's own group, which its control group
// namespace makes the top), and removed after it, by the watcher
// should the test program be killed: its folder, empty where this machine
// gives none (not root, no pids controller, a cgroup v2 hierarchy that does
// not delegate it). A death test's process, which runs the test again from
// its start, takes the group its parent made.
class PidsGroup
{
public:
    explicit PidsGroup(const QString &name);
    ~PidsGroup();
    PidsGroup(const PidsGroup &) = delete;
    PidsGroup &operator=(const PidsGroup &) = delete;
    const QString &dir() const { return dir_; }
    // Moves the calling process into the group, then lets it start no task
    // more. True where done.
    bool enterFull() const;

private:
    QString dir_;
    bool made_ = false;
};

// The gestures of the mouse that must do nothing on a greyed control: a
// click, a double click, and a press dragged `dragDown` pixels down the
// window before its release.
struct Gesture {
    const char *name;
    std::function<void(QWidget *)> make;
};
std::vector<Gesture> mouseGestures(int dragDown);
// Two sorted lists of the controls shown, before and after: the ones hidden
// and the ones shown since, when they differ.
::testing::AssertionResult sameControlsShown(const std::vector<std::string> &after,
                                             const std::vector<std::string> &before);
// Two series of values (containers or arrays), index by index: the first
// differing index and its two values, and the lengths when they differ.
template <class Got, class Expected>
::testing::AssertionResult sameValues(const Got &got, const Expected &expected)
{
    const std::size_t n = std::size(got), m = std::size(expected);
    std::size_t differing = 0, first = 0;
    for (std::size_t i = 0; i < std::min(n, m); ++i)
        if (!(got[i] == expected[i]) && differing++ == 0)
            first = i;
    if (n == m && differing == 0)
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult r = ::testing::AssertionFailure();
    if (n != m)
        r << n << " values where " << m << " were expected; of the first " << std::min(n, m) << ", ";
    r << differing << " of " << std::min(n, m) << " values differ";
    if (differing > 0)
        r << "; the first at [" << first << "]: " << ::testing::PrintToString(got[first]) << ", expected "
          << ::testing::PrintToString(expected[first]);
    return r;
}

// A filter of system calls (seccomp): once installed, the calling thread,
// and what it starts from then on, get an error number for the calls named
// (each checked in the order given), every other call going through. Built
// first; its install() allocates nothing, fit for a child between its fork
// and its exec.
class SystemCallFilter
{
public:
    // Refuses the call `number` with `error`; where `anyFlag` is given, only
    // a call whose first argument (its low 32 bits) holds one of its bits.
    SystemCallFilter &refuse(long number, int error, unsigned anyFlag = 0);
    // Installs it (no new privileges from then on either). False where it
    // cannot be: a machine other than x86-64 or AArch64, more than MAX_CALLS
    // calls named, or the system refuses.
    bool install() const;
    static constexpr int MAX_CALLS = 8;

private:
    struct Refusal
    {
        long number;
        int error;
        unsigned anyFlag;
    };
    Refusal refusals_[MAX_CALLS] = {};
    int count_ = 0;
};

// From now on the system refuses this process every new thread, as it does
// at a process limit (a per-user limit, a control group's); a new process is
// still allowed. For death tests only. False where this cannot be set up.
bool refuseThreads();
// Whether a new thread fails to start.
bool threadsRefused();

// Real mouse events, at a point in twips of the widget (centre by default).
void hover(QWidget *w, double xTwips = -1, double yTwips = -1);
void click(QWidget *w, double xTwips = -1, double yTwips = -1);

// What the window manager's close does to a window (its close button, Alt+F4):
// a close event, delivered now (called from a timer, it arrives inside the
// run's yield). For death tests only: a watchdog ends the process with code 3
// (endChild) if it still runs EVENT_WAIT_MS later.
void closeFromWindowManager(QWidget *w);

// The processor time (clock ticks) that this process's threads other than
// the calling one have used: the progress of work done on other threads.
unsigned long long otherThreadsTicks();

// A process's state letter and the processor time its threads have used,
// in clock ticks (/proc/PID/stat); state '?' once it is gone. What a wait
// of progress watches: the time moves while a program works, however
// slowly on a loaded machine.
struct ProcState
{
    char state = '?';
    unsigned long long ticks = 0;
};
ProcState procState(long pid);

} // namespace zt
