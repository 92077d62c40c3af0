// The interval data file: the only source of randomness of the simulator.
// Each value, scaled by the interaction rate, is the time from one
// interaction in the tube to the next. The file is looked for on demand,
// read from a place taken from the time of day, and read again from its
// beginning when its end is reached.
#include "ORV.h"

#include "Program.h"

using namespace Qt::Literals::StringLiterals;

namespace {
const QString NOM_FICHIER = u"ORVANE_12.IVD"_s;
// The scope runs cut longer intervals to what one sweep shows.
constexpr float INTERVALLE_MAX_OSCILLO = 2360;
} // namespace

void ORV::CONTROLE()
{
    if (RECHERCHE_FICHIER())
        DEPART_ALEATOIRE();
}

// Tries the current directory first, then the suite's own places. On failure
// the red panel asks the user to quit and reinstall.
bool ORV::RECHERCHE_FICHIER()
{
    FICHIER_T = NOM_FICHIER;
    for (const QString &candidat : zc::IntervalFile::candidates(FICHIER_T)) {
        A_T = candidat;
        FICHIER.close();
        if (FICHIER.open(A_T))
            return true;
    }
    FICHIER.close();
    DISK_0->setVisible(true);
    FICHIER_T.clear();
    return false;
}

// Skips 0 to 100 values, as many as the whole seconds of the time of day
// modulo 100, so that two sessions do not replay the same series.
void ORV::DEPART_ALEATOIRE()
{
    const int n = zc::IntervalFile::randomStartCount(static_cast<float>(zc::timeOfDay()));
    for (int i = 1; i <= n; ++i) {
        if (FICHIER.readInt16(A_I))
            continue;
        // A number too large for a 16-bit integer is skipped all the same;
        // at the end of a short file or on a word the skip stops there and
        // the first read starts the file again.
        float v;
        if (!FICHIER.readSingle(v))
            break;
    }
    FICHIER_T = FICHIER.path();
    DISK_0->setVisible(false);
}

bool ORV::LECTURE_INTERVALLE(Lecteur regle, const std::function<void()> &chaqueValeur)
{
    auto abandon = [this] {
        // The file can no longer be read: it is forgotten until a new search,
        // and the panel tells the user why nothing goes on.
        FICHIER.close();
        FICHIER_T.clear();
        DISK_0->setVisible(true);
        return false;
    };
    if (FICHIER_T.isEmpty() || !FICHIER.isOpen())
        return abandon();

    const float taux = static_cast<float>(ACTIV_I);
    const bool rejette = regle != Lecteur::Serie;
    if (rejette) {
        // A file none of whose values gives 1 µs at this rate would be read
        // without end by a run that reads short intervals past.
        float plusLong = FICHIER.largestValue() * 40.0f / taux;
        if (regle == Lecteur::Oscillo && plusLong > INTERVALLE_MAX_OSCILLO)
            plusLong = INTERVALLE_MAX_OSCILLO;
        if (!(plusLong >= 1.0f))
            return abandon();
    }
    std::size_t rejets = 0;
    for (;;) {
        if (!FICHIER.readSingle(A_S)) {
            // End of the file or an item that is not a number: start again
            // from its first value, without a new random skip.
            if (!FICHIER.reopen() || !FICHIER.readSingle(A_S))
                return abandon();
        }
        if (regle == Lecteur::Serie && A_S == 0)
            A_S = 1;
        A_S = A_S * 40.0f / taux;
        if (regle == Lecteur::Oscillo && A_S > INTERVALLE_MAX_OSCILLO)
            A_S = INTERVALLE_MAX_OSCILLO;
        if (chaqueValeur)
            chaqueValeur();
        if (!rejette || A_S >= 1.0f)
            return true;
        // Read past; a whole turn of the file without one usable value ends it.
        if (++rejets > FICHIER.readableCount() + 1)
            return abandon();
    }
}
