// The interval data file: every interval between two interactions and the
// spread of every alpha energy come from it. It is looked for where the
// program stands, opened and kept open, read from a place taken from the time
// of day, in runs from random places. A file that cannot be found, or read
// any more, brings up the red panel.
#include "MIRTALE.h"

#include "ChaineAlpha.h"

#include "Program.h"
#include "TextesChaine.h"

void MIRTALE::RECHERCHE_FICHIER()
{
    FICHIER_T = mirtexte::NOM_FICHIER;
    const QStringList candidats = zc::IntervalFile::candidates(FICHIER_T);
    // Parsed as reading reaches it: parsing the whole file ahead would hold
    // its values in memory from start-up (see IntervalFile.h).
    FICHIER.setParsingAhead(false);
    if (!FICHIER.openFirst(candidats)) {
        FICHIER_INUTILISABLE();
        return;
    }
    A_T = FICHIER.path();
    DEPART_ALEATOIRE();
    FICHIER_T = A_T;
    DISK_0->setVisible(false);
    ERREUR_I = 0;
}

// The file is missing, or can no longer be read: it is forgotten, a running
// acquisition stops, and the red panel asks the user to reinstall. The quit
// label it names is then the only thing left to act on, whoever met the loss
// (the series, the energy draw, during a run or not) and whatever was open:
// the command row, and with it every sub-panel, button, list, picture and
// panel of the window (the adjustment blocks, the display gains, the
// rejection switches, the calibration panel, a page...). The drawing stays
// as it was, the spectrum with it, and the window's surface takes no click
// while the panel shows (relierEvenements).
void MIRTALE::FICHIER_INUTILISABLE()
{
    FICHIER.close();
    FIN_I = 0;
    COMMANDES_EFFACE();
    for (QWidget *c : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (c != Picture1 && c != DISK_0)
            c->setVisible(false);
    DISK_0->setVisible(true);
    DISK_0->raise();
    FIN->setVisible(true);
    FICHIER_T.clear();
    ERREUR_I = 1;
}

// Reading starts at a place of the file taken from the time of day, anywhere
// in it, so that two sessions do not replay the same series (midnight gives
// the first value).
void MIRTALE::DEPART_ALEATOIRE()
{
    FICHIER.randomStart(zc::timeOfDay());
}

bool MIRTALE::LECTURE_INTERVALLE()
{
    if (!FICHIER_T.isEmpty() && FICHIER.isOpen() && FICHIER.next(A_S))
        return true;
    FICHIER_INUTILISABLE();
    return false;
}

namespace {

// The data file as the chain's draw reads it: each value into A_S.
class LecteurFenetre : public mir::Lecteur
{
public:
    explicit LecteurFenetre(MIRTALE &f) : f_(f) {}
    bool suivante(float &v) override
    {
        if (f_.FICHIER_T.isEmpty() || !f_.FICHIER.isOpen() || !f_.FICHIER.next(f_.A_S))
            return false;
        v = f_.A_S;
        return true;
    }

private:
    MIRTALE &f_;
};

class HasardProgramme : public mir::Hasard
{
public:
    float tirage() override { return zc::rnd(); }
};

} // namespace

namespace {

// The emitter of the source string, made again only when the string changes
// (an energy is drawn for every pulse).
const mir::Emetteur &emetteurDe(const QString &source)
{
    static bool fait = false;
    static QString pour;
    static mir::Emetteur em;
    if (!fait || source != pour) {
        em = mir::emetteur(source.toStdString());
        pour = source;
        fait = true;
    }
    return em;
}

} // namespace

bool MIRTALE::TIRAGE_ENERGIE()
{
    LecteurFenetre lecteur(*this);
    HasardProgramme hasard;
    mir::Tirage t;
    t.AB_D = AB_D;
    t.DECAL_S = DECAL_S;
    const bool ok = mir::tirageEnergie(emetteurDe(SOURCE_T), ENERGIE_S, lecteur, hasard, t);
    AB_D = t.AB_D;
    DECAL_S = t.DECAL_S;
    VARIANCE_S = t.VARIANCE_S;
    B_S = t.B_S;
    if (!ok)
        FICHIER_INUTILISABLE();
    return ok;
}
