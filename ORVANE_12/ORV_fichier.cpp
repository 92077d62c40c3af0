// The interval data file: the only source of randomness of the simulator.
// Each value, scaled by the interaction rate, is the time from one
// interaction in the tube to the next. The file is looked for on demand,
// read from a place taken from the time of day, in runs from random places.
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
    const QStringList candidats = zc::IntervalFile::candidates(FICHIER_T);
    // Parsed as reading reaches it: parsing the whole file ahead would hold
    // its values in memory from start-up (see IntervalFile.h).
    FICHIER.setParsingAhead(false);
    if (FICHIER.openFirst(candidats))
        return true;
    DISK_0->setVisible(true);
    FICHIER_T.clear();
    return false;
}

// Reading starts at a place of the file taken from the time of day, anywhere
// in it, so that two sessions do not replay the same series.
void ORV::DEPART_ALEATOIRE()
{
    FICHIER.randomStart(zc::timeOfDay());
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

    const float taux = static_cast<float>(ACTIV_I > 0 ? ACTIV_I : 1);
    const bool rejette = regle != Lecteur::Serie;
    if (rejette) {
        // A file none of whose values gives 1 µs at this rate would be read
        // without end by a run that reads short intervals past.
        int plusPetite = static_cast<int>(taux / 40.0f);
        while (plusPetite > 0 && static_cast<float>(plusPetite - 1) * 40.0f / taux >= 1.0f)
            --plusPetite;
        while (static_cast<float>(plusPetite) * 40.0f / taux < 1.0f)
            ++plusPetite;
        if (!FICHIER.anyValueAtLeast(plusPetite))
            return abandon();
    }
    // Reads past short intervals are bounded all the same: a file holding
    // hardly any usable value is given up like an unreadable one.
    constexpr long REJETS_MAX = 1000000;
    for (long rejets = 0;; ++rejets) {
        // At the end of the file, its first item that is not a value or the
        // end of its text, reading goes on from the first value; false when
        // the file is gone.
        if (rejets > REJETS_MAX || !FICHIER.next(A_S))
            return abandon();
        if (regle == Lecteur::Serie && A_S == 0)
            A_S = 1;
        A_S = A_S * 40.0f / taux;
        if (regle == Lecteur::Oscillo && A_S > INTERVALLE_MAX_OSCILLO)
            A_S = INTERVALLE_MAX_OSCILLO;
        if (chaqueValeur)
            chaqueValeur();
        if (!rejette || A_S >= 1.0f)
            return true;
    }
}
