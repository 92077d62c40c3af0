// Helpers for the tests: the set environment, generated data files, and
// real mouse events on the controls.
#pragma once

#include <QString>
#include <QWidget>
#include <vector>

namespace zt {

// Screen 800 x 600 pixels, time of day 0.5 s (no value skipped), elapsed
// clock real, fixed random seed, no waits, end of program recorded.
void resetEnvironment();
void setScreen(int widthPx, int heightPx);

// How many times the program asked to end since the last reset.
int endRequests();

// A fresh temporary folder (removed at the end of the test program).
QString tempFolder();

// A death test's child process ends with std::_Exit, which runs no
// destructor: these end it with its temporary folders removed first.
// endChild ends it with a code of the test's own; realEndInChild makes the
// program's end request end it as the program's real end does (code 0).
[[noreturn]] void endChild(int code);
void realEndInChild();
// Writes a file of text into a folder, returns its path.
QString writeFile(const QString &folder, const QString &name, const QByteArray &content);
// Writes an interval data file of exponential intervals (mean 250 µs).
QString writeExponentialFile(const QString &folder, const QString &name, int count, unsigned seed);
// The generated files of the staged suite.
QString suiteFile(const QString &name);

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
// (endChild) if it still runs one second later.
void closeFromWindowManager(QWidget *w);

} // namespace zt
