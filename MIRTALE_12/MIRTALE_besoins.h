// What MIRTALE_12 needs of the system at its start (StartLimits.h): main() and
// its start-up probe (bench/startup) check the same figures.
#pragma once

#include "StartLimits.h"

namespace mirtale {

inline constexpr char PROGRAMME[] = "MIRTALE_12";

// What each of the three simulators needs (StartLimits.h).
inline constexpr zc::Needs BESOINS = zc::SIMULATOR_NEEDS;

} // namespace mirtale
