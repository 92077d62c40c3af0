// Helpers for the tests: the set environment, generated data files, and
// real mouse events on the controls.
#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <cstdint>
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

// Real mouse events, at a point in twips of the widget (centre by default).
void hover(QWidget *w, double xTwips = -1, double yTwips = -1);
void click(QWidget *w, double xTwips = -1, double yTwips = -1);

// What the window manager's close does to a window (its close button, Alt+F4):
// a close event, delivered now (called from a timer, it arrives inside the
// run's yield). For death tests only: a watchdog ends the process with code 3
// (endChild) if it still runs one second later.
void closeFromWindowManager(QWidget *w);

} // namespace zt
