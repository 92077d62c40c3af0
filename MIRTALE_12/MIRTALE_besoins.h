// What MIRTALE_12 needs of the system at its start (StartLimits.h): main() and
// its start-up probe (bench/startup) check the same figures.
#pragma once

#include "StartLimits.h"

namespace mirtale {

inline constexpr char PROGRAMME[] = "MIRTALE_12";

// Measured under Xvfb, clicking a command and " Quitter " (4 programs
// side by side, load 21 to 25 on 8 cores): 18 descriptors open at most
// with Qt's pool of 8, 4 of them open before the start, so 6 besides
// the pool's (under `prlimit --nofile=16` two of the three simulators
// ended by GLib's trap, at 18 all worked); a VmPeak of 215 876 to
// 216 284 kB without a limit (under `ulimit -v` between 120 000 and
// 200 000 some runs worked, others ended at a refused thread or painted
// nothing, a picture refused). 2 descriptors to spare.
inline constexpr zc::Needs BESOINS{.openFiles = 8, .addressSpaceKiB = 240000};

} // namespace mirtale
