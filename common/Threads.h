// The threads a program's window waits for, set up before its QApplication.
//
// Qt's raster painter splits a large fill or image conversion over the
// threads of QThreadPool::globalInstance() and waits for the pieces; a piece
// whose thread the system refuses (a per-user process limit, a control
// group's) never runs, and the window freezes. Qt also starts threads of its
// own (the X server's event reader, the D-Bus connection of accessibility)
// that it waits for. So each program, first thing in main():
// - counts how many threads the system still lets it start;
// - where that leaves room for Qt's own threads and at least one pooled one,
//   starts the pool's threads at once and keeps them (no expiry), the pool
//   never asking for another: drawing never waits for a thread that cannot
//   start, whatever other programs of the user start later;
// - otherwise ends at once, with a message on stderr and a non-zero status,
//   before any window;
// - and from then on, should Qt find a thread of its own refused all the
//   same, ends in the same way instead of waiting for it.
#pragma once

namespace zc {

// The status with which a program ends where the system refuses the threads
// it needs.
inline constexpr int THREADS_REFUSED_STATUS = 1;

// Called first in main(), before the QApplication, with the program's name
// (for the message). Returns where the program can go on; otherwise the
// program has ended.
void setUpThreads(const char *program);

// What setUpThreads counts: how many more threads (or processes) the system
// lets this process start now, counted up to `most`. Where it cannot tell,
// `most`.
int startableThreads(int most);

} // namespace zc
