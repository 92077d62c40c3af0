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
// Then, with endWhenMemoryRefused, from then on it ends with a message that
// names memory, and status 1, where an allocation fails (rather than by an
// abort or a fault in a library that does not check what it is given).
#pragma once

#include <cstddef>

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

// What each of the three simulators needs, the same for all three.
// Measured under Xvfb, each simulator clicking a command and " Quitter "
// (4 programs side by side, load 21 to 25 on 8 cores): 18 descriptors open
// at most with Qt's pool of 8, 4 of them open before the start, so 6
// besides the pool's (under `prlimit --nofile=16` two of the three
// simulators ended by GLib's trap, at 18 all worked); a VmPeak of 215 876
// to 216 284 kB without a limit (under `ulimit -v` between 120 000 and
// 200 000 some runs worked, others ended at a refused thread or painted
// nothing, a picture refused). 2 descriptors to spare.
inline constexpr Needs SIMULATOR_NEEDS{.openFiles = 8, .addressSpaceKiB = 240000};

// Called in main() after setUpThreads (which sets Qt's pool), before the
// QApplication, with the program's name (for the message): checks the
// limits above. Returns where the program can go on; otherwise the program
// has ended.
void checkLimits(const char *program, const Needs &needs);

// Called in main() right after checkLimits, with the program's name: makes
// the message of a refused allocation now (there may be no memory for it
// later) and from then on ends the program with it, and status 1, where
// memory is refused: operator new's (the new-handler), a std::bad_alloc
// nothing catches (the terminate handler), and in the programs themselves
// every allocation of the C library's (RefusedMemory.cpp). Called once
// more, it keeps the message it made first.
void endWhenMemoryRefused(const char *program);

// Whether endWhenMemoryRefused has made the message.
bool memoryMessageReady();

// Writes the message endWhenMemoryRefused made and ends the program with
// status 1. Allocates nothing. Only once memoryMessageReady().
[[noreturn]] void endOutOfMemory();

// The message of a refused allocation for `program`, made in `out` (of
// `capacity` bytes, the program's name cut to fit): "PROGRAM : la mémoire
// manque. Le programme s'arrête.", and where the address space is limited
// what to do about it. Its length. Allocates nothing.
std::size_t makeMemoryMessage(const char *program, char *out, std::size_t capacity);

// How many more descriptors this process may open now: its limit
// (RLIMIT_NOFILE, `ulimit -n`) less those it has open below it.
int freeDescriptors();

} // namespace zc
