// What the launcher needs of the system at its start (StartLimits.h):
// main() and its start-up probe (bench/startup) check the same figures.
#pragma once

#include "StartLimits.h"

namespace zelphia2 {

inline constexpr char PROGRAM[] = "ZELPHIA2";

// Measured under Xvfb (load 21 to 25 on 8 cores): 16 descriptors open at
// most with Qt's pool of 8, 4 of them open before the start, so 4 besides
// the pool's; and one for each simulator it watches (the read end of its
// standard error's pipe), 3; 2 to spare. A VmPeak of 215 820 kB without a
// limit, the same in each of three starts left 6 s on an Xvfb screen of
// 1920 x 1080 (load 6.6 to 7.8 on 8 cores).
inline constexpr zc::Needs NEEDS{.openFiles = 9, .addressSpaceKiB = 240000};

} // namespace zelphia2
