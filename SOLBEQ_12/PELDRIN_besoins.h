// What SOLBEQ_12 needs of the system at its start (StartLimits.h): main() and
// its start-up probe (bench/startup) check the same figures.
#pragma once

#include "StartLimits.h"

namespace solbeq {

inline constexpr char PROGRAMME[] = "SOLBEQ_12";

// What each of the three simulators needs (StartLimits.h).
inline constexpr zc::Needs BESOINS = zc::SIMULATOR_NEEDS;

} // namespace solbeq
