// The interval data file SOLBEQ_12.IVD: every interval between two pulses, in
// the series, the counting runs and the histogram run, is read from it. The
// file is found among its places, opened once, read from a start taken from
// the time of day, in runs from random places. Its values are kept to the
// tenth of a µs.
#include "PELDRIN.h"

#include "Program.h"

#include <cmath>

namespace {
const QString NOM_FICHIER = QStringLiteral("SOLBEQ_12.IVD");

// A file a reader can use: besides the 100 values that opening asks, one
// above 0 (a file of zeros would never let a counting window end).
bool utilisable(zc::IntervalFile &f) { return f.anyValueAtLeast(0.1); }
} // namespace

void PELDRIN::RECHERCHE_FICHIER()
{
    FICHIER_T = NOM_FICHIER;
    const QStringList candidats = zc::IntervalFile::candidates(NOM_FICHIER);
    // Parsed ahead on its own thread: the long counts at high rates read the
    // whole file, and the first one would otherwise parse it (IntervalFile.h).
    FICHIER.setParsingAhead(true);
    if (!FICHIER.openFirst(candidats, utilisable)) {
        DISK_0->setVisible(true);
        FICHIER_T.clear();
        return;
    }
    A_T = FICHIER.path();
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
    // At the end of the file, its first item that is not a value or the end
    // of its text, reading goes on from the first value (the file is not
    // read again); false when no file is open or the file is gone.
    if (FICHIER_T.isEmpty() || !LECTEUR_INTERVALLES()(A_S)) {
        ECHEC_FICHIER();
        return false;
    }
    return true;
}

void PELDRIN::ECHEC_FICHIER()
{
    FICHIER.close();
    FICHIER_T.clear();
    DISK_0->setVisible(true);
}
