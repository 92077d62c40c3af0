// The threads a program's window waits for, set up before its QApplication.
//
// Qt's raster painter splits a large fill or image conversion over the
// threads of QThreadPool::globalInstance() and waits for the pieces; a piece
// whose thread the system refuses (a per-user process limit, a control
// group's) never runs, and the window freezes. Qt also starts threads of its
// own (the X server's event reader, the D-Bus connection of accessibility)
// that it waits for. So each program, first thing in main():
// - from then on, should Qt find a thread of its own refused, ends at once
//   with a message on stderr and a non-zero status, instead of waiting for
//   it; the message names the limit reached, the user's (`ulimit -u`) or a
//   control group's (its pids.max file), for the user to raise;
// - where every limit on its tasks (the user's, its control groups', the
//   system's) is far, leaves Qt's pool as it comes (an ordinary start costs
//   a few file reads);
// - otherwise counts how many threads the system still lets it start, and
//   where that leaves room for Qt's own threads and at least one pooled one,
//   starts the pool's threads at once and keeps them (no expiry), the pool
//   never asking for another: drawing never waits for a thread that cannot
//   start, whatever other programs of the user start later;
// - or else ends at once, with the message, before any window.
// Whatever the limits, each thread started from then on has a stack of
// 1 MiB, and glibc's allocator keeps at most 2 arenas: what the threads
// reserve of the address space stays small under a limit on it
// (`ulimit -v`), or on the data segment (`ulimit -d`, which counts the
// threads' stacks), either of which refuses a thread whose stack it cannot
// take; the message then names that limit.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace zc {

// The status with which a program ends where the system refuses the threads
// it needs.
inline constexpr int THREADS_REFUSED_STATUS = 1;

// Called first in main(), before the QApplication, with the program's name
// (for the message). Returns where the program can go on; otherwise the
// program has ended.
void setUpThreads(const char *program);

// Whether every limit on the tasks of this process is far from reached:
// the user's (RLIMIT_NPROC) above all the tasks the system runs, the
// system's own, and those of the control groups that hold it. False where
// one cannot be read.
bool limitsFarAway();

// What setUpThreads counts: how many more threads (or processes) the system
// lets this process start now, counted up to `most`. Where it cannot tell,
// `most`.
int startableThreads(int most);

// The limits on tasks that refuse a thread or a process where they are
// reached: the user's (RLIMIT_NPROC, `ulimit -u`, every thread of every
// process of the user's real id counted) and a control group's (its
// pids.max, every task of the group counted).
enum class TaskLimit {
    User,         // the user's process limit
    ControlGroup, // the pids.max of a control group that holds the process
    AddressSpace, // both far, the address space limit (`ulimit -v`) near: a
                  // thread's stack refused
    DataSegment,  // both far, the data segment limit (`ulimit -d`) near: a
                  // thread's stack refused
    Neither,      // all far, or not to be read: the refusal came from elsewhere
};

// How many more tasks each limit lets start now: the user's limit less the
// tasks of the user; the least any control group that holds this process (or
// one above it) leaves, with that group's pids.max file. Unset where it
// cannot be read; LONG_MAX where there is no such limit. Negative where the
// limit was lowered below what already runs.
// With them, the address space (in bytes) the process may still reserve
// under its limit (RLIMIT_AS, `ulimit -v`), and the private writable memory
// under the data segment's (RLIMIT_DATA, `ulimit -d`): a thread's stack
// refused under either refuses the thread, as a limit on tasks does.
struct TaskRoom {
    std::optional<long> user;
    std::optional<long> group;
    QByteArray groupFile;
    std::optional<long> addressSpace;
    std::optional<long> dataSegment;
};
TaskRoom taskRoom();

// The address space (in bytes) this process may still reserve under its
// limit: the limit less its size now; LONG_MAX without a limit; unset where
// it cannot be read.
std::optional<long> addressSpaceRoom();

// The same under the data segment's limit: the limit less the private
// writable memory the process holds now (VmData, its threads' stacks and
// its heap among it).
std::optional<long> dataSegmentRoom();

// Which limit refused: the one on tasks that leaves less room than a
// program's threads ask, the nearer where both do; otherwise the address
// space's or the data segment's where it leaves less than a few threads'
// stacks, the nearer where both do; Neither where all leave more.
TaskLimit limitReached(const TaskRoom &room);

// What to do about it, in French, for a message ("relevez la limite de
// processus de l'utilisateur (ulimit -u)", ...), without a final stop.
QString raiseLimitAdvice(const TaskRoom &room);

} // namespace zc
