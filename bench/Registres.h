// The upper halves of the wide vector registers put in use on purpose
// before a run, as a drawing routine of the toolkit leaves them, or cleared
// whatever the program's own clearing is set to (VectorRegisters.h): a
// bench compares a run with them in use against the same run with them
// clear.
#pragma once

#include "VectorRegisters.h"

namespace zbench {

inline void moitiesHautesEnUsage() { zc::putUpperHalvesInUse(); }

inline void moitiesHautesVidees()
{
    const bool avant = zc::upperHalvesClearing();
    zc::setUpperHalvesClearing(true);
    zc::clearUpperHalves();
    zc::setUpperHalvesClearing(avant);
}

inline bool avx() { return zc::hasUpperHalves(); }

} // namespace zbench
