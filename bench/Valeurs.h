// The values of an interval data file in its order, from its first to its
// last, as the bare loops of the benchmarks read them from a plain array.
#pragma once

#include "IntervalFile.h"

#include <QString>
#include <vector>

namespace zbench {

// Empty when the file cannot be opened; to the tenth with Precision::Tenths,
// as SOLBEQ_12 keeps its file.
inline std::vector<float> valeursDansLOrdre(const QString &fichier,
                                            zc::IntervalFile::Precision precision = zc::IntervalFile::Precision::Whole)
{
    zc::IntervalFile f(precision);
    f.setReadInOrder(true);
    std::vector<float> v;
    if (!f.open(fichier))
        return v;
    float x = 0;
    while (f.next(x) && f.restarts() == 0)
        v.push_back(x);
    return v;
}

} // namespace zbench
