// What a program needs of the system besides its threads (Threads.h): open
// files and address space, checked first thing in main(), before the
// QApplication.
//
// Under a limit of open files (`ulimit -n`) too low for what Qt opens on an
// X server, GLib ends the program by a trap at its first drawing, or the
// window waits for ever for the X server; under a limit of address space
// (`ulimit -v`) too low, the program ends at a thread or a picture it
// cannot have. So each program, first thing in main():
// - ends at once, with a message on stderr and status 1, where fewer
//   descriptors are free than it needs at most, or where its address space
//   limit is below what it reserves at most; the message names the limit
//   to raise (`ulimit -n`, `ulimit -v`);
// - from then on, ends with a message that names memory, and status 1,
//   where an allocation fails (rather than by an abort).
#pragma once

namespace zc {

// The status with which a program ends where the system does not leave it
// what it needs.
inline constexpr int LIMITS_REFUSED_STATUS = 1;

// What a program needs at most, as measured under Xvfb through its pages.
struct Needs {
    int openFiles;        // descriptors open at once, those of the start counted,
                          // besides one for each thread of Qt's pool
    long addressSpaceKiB; // address space (VmPeak), in KiB as `ulimit -v` counts
};

// Called in main() after setUpThreads (which sets Qt's pool), before the
// QApplication, with the program's name (for the message).
// Returns where the program can go on; otherwise the program has ended.
void checkLimits(const char *program, const Needs &needs);

// How many more descriptors this process may open now: its limit
// (RLIMIT_NOFILE, `ulimit -n`) less those it has open below it.
int freeDescriptors();

} // namespace zc
