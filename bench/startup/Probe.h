// Start-up and memory of a program's window, measured as the program starts
// it, beside a minimal Qt program that paints one window of the same size.
//
//   probe_<name> start   exits as soon as the window has been painted once:
//                        the process's wall time is the start-up time;
//   probe_<name> tour    after the first paint, goes through the program's
//                        screens and pages, then prints its peak resident
//                        memory (kB) and exits.
//
// scripts/measure-startup.sh runs them side by side.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sys/resource.h>

namespace probe {

inline long peakKilobytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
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
// goes through its screens.
inline int run(int argc, char **argv, const std::function<QWidget *()> &make,
               const std::function<void(QWidget *)> &tour)
{
    const bool touring = argc > 1 && std::strcmp(argv[1], "tour") == 0;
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
