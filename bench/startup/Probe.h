// Start-up and memory of a program's window, measured as the program starts
// it, beside a minimal Qt program that paints one window of the same size.
//
//   probe_<name> start   exits as soon as the window has been painted once:
//                        the process's wall time is the start-up time;
//   probe_<name> tour    after the first paint, goes through the program's
//                        screens, runs and pages (the launcher and the
//                        minimal program have none: their tour ends at the
//                        first paint), then prints its own peak resident
//                        memory (`peak_rss_kb X`, kB) and exits;
//   probe_mirtale session  MIRTALE_12's long session (probe_mirtale.cpp),
//                        with its resident memory after each round, then its
//                        own peak as a tour's.
//
// scripts/measure-startup.sh runs them side by side. It reads the peak from
// outside, `Rss` in /proc/PID/smaps_rollup (an exact walk of the pages) and
// VmHWM in /proc/PID/status every 20 ms while a tour runs and once more
// when the walk has printed its peak (PROBE_HOLD: the probe waits for it),
// and takes the largest of them and the probe's own: polled readings miss
// what lasts less than the time between two of them, and VmHWM, the high
// mark of the kernel's counters, which lag the pages, may read below a peak
// that an exact reading saw.
#pragma once

#include "ProcKilobytes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <initializer_list>
#include <malloc.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace probe {

// The walk asked for on the command line ("start", "tour", ...).
inline const char *&walk()
{
    static const char *w = "start";
    return w;
}

// The resident memory now (kB), exact: `Rss` of /proc/self/smaps_rollup
// (the page tables walked; VmRSS is a counter that lags), -1 without it.
inline long exactKilobytes() { return zproc::kilobytes("/proc/self/smaps_rollup", "Rss:"); }

// The process's own peak of resident memory (kB), read at its end: the
// system's high-water mark VmHWM (getrusage's where /proc lacks it), or the
// exact resident memory now where VmHWM, an approximate counter, reads
// below it.
inline long peakKilobytes()
{
    long hwm = zproc::statusKilobytes("VmHWM:");
    if (hwm < 0) {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        hwm = u.ru_maxrss;
    }
    const long now = exactKilobytes();
    return now > hwm ? now : hwm;
}

// With PROBE_TRACE set, writes the resident memory (exact, and the system's
// counter) and the counter's peak so far (kB) after a step of the tour, on
// the error output.
inline void step(const char *what)
{
    static const bool trace = std::getenv("PROBE_TRACE") != nullptr;
    if (trace)
        std::fprintf(stderr, "%-40s Rss %6ld kB  VmRSS %6ld kB  VmHWM %6ld kB\n", what, exactKilobytes(),
                     zproc::statusKilobytes("VmRSS:"), zproc::statusKilobytes("VmHWM:"));
}

// With PROBE_DUMP set to a folder, copies /proc/self/smaps there as
// smaps.N and the heap's state (malloc_info) as malloc.N: the mappings
// compared from one round of a walk to the next show where memory goes.
inline void dump(int n)
{
    const char *folder = std::getenv("PROBE_DUMP");
    if (!folder)
        return;
    char name[512];
    std::snprintf(name, sizeof name, "%s/smaps.%d", folder, n);
    if (std::FILE *in = std::fopen("/proc/self/smaps", "r")) {
        if (std::FILE *out = std::fopen(name, "w")) {
            char buf[4096];
            std::size_t k;
            while ((k = std::fread(buf, 1, sizeof buf, in)) > 0)
                std::fwrite(buf, 1, k, out);
            std::fclose(out);
        }
        std::fclose(in);
    }
    std::snprintf(name, sizeof name, "%s/malloc.%d", folder, n);
    if (std::FILE *out = std::fopen(name, "w")) {
        malloc_info(0, out);
        std::fclose(out);
    }
}

// The duration of a timed step of a tour (an acquisition stopped after so
// many seconds, as its user stops it): the real one, or scaled by
// PROBE_SECONDS (a factor) to try a tour quickly.
inline int milliseconds(double seconds)
{
    static const double scale = [] {
        const char *s = std::getenv("PROBE_SECONDS");
        return s ? std::atof(s) : 1.0;
    }();
    return static_cast<int>(seconds * scale * 1000.0);
}

// Lets the window show what was just opened, as long as a look at it takes
// (its repaints come through the event queue, some after a timer).
inline void look(double seconds = 0.2)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < milliseconds(seconds))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Real input through the X server, as a person's: `xdotool` moves the
// pointer and presses its button by the server's XTEST extension, and the
// events come back to the program over its X connection (its event reader,
// XInput, enter and leave, hover, tooltips, cursor changes), as a user's
// do. Only on an X server (the xcb platform) with xdotool installed, and
// not with PROBE_X=0 (the walk then calls what the clicks call).
namespace x {

inline bool available()
{
    static const bool ok = [] {
        const char *wanted = std::getenv("PROBE_X");
        if (QGuiApplication::platformName() != QLatin1String("xcb") || (wanted && std::strcmp(wanted, "0") == 0))
            return false;
        const char *argv[] = {"xdotool", "version", nullptr};
        pid_t pid = 0;
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        const bool started =
            posix_spawnp(&pid, "xdotool", &quiet, nullptr, const_cast<char **>(argv), environ) == 0;
        posix_spawn_file_actions_destroy(&quiet);
        int status = 0;
        return started && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }();
    return ok;
}

// With PROBE_XLOG set to a file, writes a line there: the milliseconds
// since the first line, then the words. Each xdotool call goes there, and
// the walk's marks ("# round 3") among them: bench/startup/replay_clicks.py
// replays the same input at the same times on the program itself and reads
// its resident memory at each mark.
inline void log(std::initializer_list<std::string> words)
{
    const char *file = std::getenv("PROBE_XLOG");
    if (!file)
        return;
    static QElapsedTimer since;
    if (!since.isValid())
        since.start();
    if (std::FILE *out = std::fopen(file, "a")) {
        std::fprintf(out, "%lld", static_cast<long long>(since.elapsed()));
        for (const std::string &w : words)
            std::fprintf(out, " %s", w.c_str());
        std::fprintf(out, "\n");
        std::fclose(out);
    }
}

// Runs xdotool with these arguments (logged) and waits for it; ends the
// probe with status 2 where it fails (a walk that did not go as a user's
// is no figure).
inline void run(std::initializer_list<std::string> args)
{
    log(args);
    std::vector<char *> argv{const_cast<char *>("xdotool")};
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = 0;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0 ||
        ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "probe: xdotool failed\n");
        std::_Exit(2);
    }
}

// The pointer moved onto a point of the screen (the server has it there
// when this returns; the program sees the motion when it next reads its
// events).
inline void pointTo(const QPoint &screen)
{
    run({"mousemove", "--sync", std::to_string(screen.x()), std::to_string(screen.y())});
}

// The centre of a widget on the screen.
inline QPoint centre(const QWidget *w) { return w->mapToGlobal(w->rect().center()); }

// A left click there, the pointer moved first and left there afterwards, as
// a hand does; the program has seen the motion (enter, hover) before the
// press. Returns at once: the click's effect comes with the next events.
inline void click(const QPoint &screen)
{
    pointTo(screen);
    look(0.05);
    run({"click", "1"});
}
inline void click(const QWidget *w) { click(centre(w)); }

} // namespace x

// Goes on with the event loop until `done`; ends the probe with status 2
// where it has not come within `seconds` (a walk that did not go as a
// user's is no figure).
inline void until(const std::function<bool()> &done, const char *what, double seconds = 60)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > seconds * 1000) {
            std::fprintf(stderr, "probe: %s did not come within %.0f s\n", what, seconds);
            std::_Exit(2);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

// Watches the window's first paint.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(std::function<void()> then) : then_(std::move(then)) {}

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // once the paint has gone to the screen
            QTimer::singleShot(0, then_);
        }
        return false;
    }

private:
    std::function<void()> then_;
    bool seen_ = false;
};

// With PROBE_HOLD set, a walk that has printed its peak waits, before it
// ends, until its standard input is closed: whoever started it reads the
// process's own counters in /proc meanwhile (VmHWM, exact Rss), which go
// with the process.
inline void holdUntilStdinCloses()
{
    if (!std::getenv("PROBE_HOLD"))
        return;
    for (;;) {
        char c;
        const ssize_t n = ::read(0, &c, 1);
        if (n == 0 || (n < 0 && errno != EINTR))
            return;
    }
}

// Runs the probe: `make` builds and shows the window as main() does, `tour`
// goes through its screens (the tour, or another walk a probe names).
inline int run(int argc, char **argv, const std::function<QWidget *()> &make,
               const std::function<void(QWidget *)> &tour)
{
    const bool touring = argc > 1 && std::strcmp(argv[1], "start") != 0;
    if (argc > 1)
        walk() = argv[1];
    QApplication app(argc, argv);
    QWidget *w = nullptr;
    FirstPaint watch([&] {
        if (touring) {
            tour(w);
            QCoreApplication::processEvents();
            std::printf("peak_rss_kb %ld\n", peakKilobytes());
            std::fflush(nullptr);
            holdUntilStdinCloses();
        }
        std::fflush(nullptr);
        std::_Exit(0);
    });
    app.installEventFilter(&watch);
    w = make();
    return app.exec();
}

} // namespace probe
