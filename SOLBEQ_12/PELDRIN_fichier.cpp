// The interval data file SOLBEQ_12.IVD: every interval between two pulses, in
// the series, the counting runs and the histogram run, is read from it. The
// file is found among its places, opened once, read from a start taken from
// the time of day, and read again from its beginning at its end.
#include "PELDRIN.h"

#include "Program.h"

#include <cmath>

namespace {
const QString NOM_FICHIER = QStringLiteral("SOLBEQ_12.IVD");

// A file a reader can use: at least one readable value, and one above 0 (a
// file of zeros would never let a counting window end).
bool utilisable(const zc::IntervalFile &f) { return f.readableCount() > 0 && f.largestValue() > 0; }
} // namespace

void PELDRIN::RECHERCHE_FICHIER()
{
    FICHIER_T = NOM_FICHIER;
    bool trouve = false;
    for (const QString &chemin : zc::IntervalFile::candidates(NOM_FICHIER)) {
        A_T = chemin;
        FICHIER.close();
        if (FICHIER.open(A_T) && utilisable(FICHIER)) {
            trouve = true;
            break;
        }
    }
    if (!trouve) {
        FICHIER.close();
        DISK_0->setVisible(true);
        FICHIER_T.clear();
        return;
    }
    DEPART_ALEATOIRE();
    FICHIER_T = A_T;
    DISK_0->setVisible(false);
}

void PELDRIN::DEPART_ALEATOIRE()
{
    // The whole part of the time of day brought into (0, 100] s: that many
    // values are skipped, so each start begins at another place.
    const int sauts = zc::IntervalFile::randomStartCount(static_cast<float>(zc::timeOfDay()));
    for (int i = 1; i <= sauts; ++i) {
        std::int16_t v = 0;
        if (FICHIER.readInt16(v)) {
            A_I = v;
            continue;
        }
        // A value out of the 16-bit range is passed over like the others; at
        // the end of the file (or on an item that is not a number) the skip
        // stops there and the first read starts the file again.
        float s = 0;
        if (!FICHIER.readSingle(s))
            break;
    }
}

bool PELDRIN::LECTURE_INTERVALLE()
{
    float v = 0;
    bool lu = FICHIER.readSingle(v) && std::isfinite(v) && v >= 0;
    if (!lu) {
        // End of the file or an item that cannot serve: start again from the
        // first value (no new random start). A file whose first value cannot
        // be read either would make this loop without end: it fails.
        if (FICHIER_T.isEmpty() || !FICHIER.reopen() || !utilisable(FICHIER)) {
            ECHEC_FICHIER();
            return false;
        }
        lu = FICHIER.readSingle(v) && std::isfinite(v) && v >= 0;
        if (!lu) {
            ECHEC_FICHIER();
            return false;
        }
    }
    A_S = v;
    A_S = A_S * 40.0f / static_cast<float>(ACTIV_I);
    return true;
}

void PELDRIN::ECHEC_FICHIER()
{
    FICHIER.close();
    FICHIER_T.clear();
    DISK_0->setVisible(true);
}
