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
// outside, `Rss` in /proc/PID/smaps_rollup (an exact walk of the pages)
// every 50 ms while a tour runs, and takes the larger of that and the
// probe's own: polled readings miss what a short tour reaches between two
// of them, and VmHWM, the kernel's approximate counter, may read below a
// peak VmRSS had reached.
#pragma once

#include "ProcKilobytes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <malloc.h>
#include <sys/resource.h>

namespace probe {

// The walk asked for on the command line ("start", "tour", ...).
inline const char *&walk()
{
    static const char *w = "start";
    return w;
}

// A line of /proc/self/status in kB ("VmHWM:", "VmRSS:"), -1 without it.
inline long statusKilobytes(const char *field) { return zproc::statusKilobytes(field); }

// The resident memory now (kB), exact: `Rss` of /proc/self/smaps_rollup
// (the page tables walked; VmRSS is a counter that lags), -1 without it.
inline long exactKilobytes() { return zproc::kilobytes("/proc/self/smaps_rollup", "Rss:"); }

// The process's own peak of resident memory (kB), read at its end: the
// system's high-water mark VmHWM (getrusage's where /proc lacks it), or the
// exact resident memory now where VmHWM, an approximate counter, reads
// below it.
inline long peakKilobytes()
{
    long hwm = statusKilobytes("VmHWM:");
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
                     statusKilobytes("VmRSS:"), statusKilobytes("VmHWM:"));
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
        }
        std::fflush(nullptr);
        std::_Exit(0);
    });
    app.installEventFilter(&watch);
    w = make();
    return app.exec();
}

} // namespace probe
