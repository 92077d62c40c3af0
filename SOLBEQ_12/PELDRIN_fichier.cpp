// The interval data file SOLBEQ_12.IVD: every interval between two pulses, in
// the series, the counting runs and the histogram run, is read from it. The
// file is found among its places, opened once, read from a start taken from
// the time of day, and read on from a new such start at its end.
#include "PELDRIN.h"

#include "Program.h"

#include <cmath>

namespace {
const QString NOM_FICHIER = QStringLiteral("SOLBEQ_12.IVD");

// A file a reader can use: besides the 100 values that opening asks, one
// above 0 (a file of zeros would never let a counting window end).
bool utilisable(zc::IntervalFile &f) { return f.anyValueAtLeast(1); }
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
    // A place of the file taken from the time of day, anywhere in it, so
    // that each start reads another stretch of the file.
    FICHIER.randomStart(zc::timeOfDay());
}

bool PELDRIN::LECTURE_INTERVALLE()
{
    // At the end of the file, or on an item that is not a value, reading
    // goes on from a new random place (the file is not read again); false
    // when no file is open or the file is gone.
    std::uint16_t v = 0;
    if (FICHIER_T.isEmpty() || !FICHIER.next(v)) {
        ECHEC_FICHIER();
        return false;
    }
    A_S = static_cast<float>(v);
    A_S = A_S * 40.0f / static_cast<float>(ACTIV_I > 0 ? ACTIV_I : 1);
    return true;
}

void PELDRIN::ECHEC_FICHIER()
{
    FICHIER.close();
    FICHIER_T.clear();
    DISK_0->setVisible(true);
}
