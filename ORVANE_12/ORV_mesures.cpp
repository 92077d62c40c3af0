// Taking the measurements out: the log of every count of the session, the
// anode voltage of the detector screen and the pulses of the scope screens,
// offered to the menu of the title bar (a right click on it) and its keys.
// Nothing is written but where the user chooses in the save dialog.
#include "ORV.h"

#include "MeasuresMenu.h"
#include "Physique.h"
#include "Twips.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

void ORV::MESURES_INIT()
{
    zc::MeasuresOffer offre;
    offre.prefix = u"orvane"_s;
    // A run takes the window: every item is off while it goes.
    offre.busy = [this] { return OSCILLO_I != 0; };
    offre.measures = [this] { return MESURES_ECRAN(); };
    offre.page = [this]() -> QWidget * { return Picture2->Visible() ? Picture2 : nullptr; };
    MENU_MESURES = new zc::MeasuresMenu(this, {Picture1, GM_Image1, TITRE, FIN}, std::move(offre));
}

orv::ReglagesAffiches ORV::REGLAGES_AFFICHES() const
{
    // An exercise value goes no further than this: its label takes its place.
    orv::ReglagesAffiches r;
    r.ht = HT_I;
    if (const int n = EXERCICE_RC())
        r.rcEtiquette = u"RC %1 = ?"_s.arg(n);
    else
        r.rc = RC_I;
    if (const int n = EXERCICE_TAUX())
        r.tauxEtiquette = u"int/s %1 = ?"_s.arg(n);
    else
        r.taux = ACTIV_I * 100;
    r.seuil = SEUIL_I;
    r.seuilAvalanche = SEUIL_AVA;
    return r;
}

void ORV::NOTER_COMPTAGE(bool arrete)
{
    orv::Comptage c;
    c.numero = static_cast<int>(JOURNAL.size()) + 1;
    c.reglages = REGLAGES_AFFICHES();
    // A pre-count run sets the preset time out of reach, a pre-time run the
    // preset count.
    const bool precompte = PRETEMPS_S >= 10000000;
    c.mode = precompte ? orv::ModeComptage::Precompte : orv::ModeComptage::Pretemps;
    c.preselection = precompte ? PRECOUPS_L : std::llround(PRETEMPS_S);
    c.valeur = COMPTAGE_L;
    c.secondes = orv::secondesAffichees(TEMPS_COMPTAGE_S);
    c.fin = arrete ? orv::FinComptage::Arretee : orv::finSansArret(COMPTAGE_L, PRECOUPS_L, TEMPS_COMPTAGE_S);
    JOURNAL.push_back(std::move(c));
}

void ORV::NOTER_IMPULSION(std::int32_t depuis, std::int32_t tension, bool logique)
{
    // A pulse starts 100 + 5 x its time plot units from the left edge; one
    // that starts past the window's right edge is not in view.
    if (zc::pxX((100 + 5.0 * depuis) * ECHELLEX_S) >= zc::pxX(LARGEUR_I))
        return;
    TRACES.ajouter({depuis, tension, logique});
}

void ORV::NOTER_ESSUYAGE()
{
    // The wipe covers the plot from the pixel of 300 plot units on: a pulse
    // whose first line falls left of it keeps showing.
    const int bord = zc::pxX(300 * ECHELLEX_S);
    std::int32_t premierEfface = 0;
    while (zc::pxX((100 + 5.0 * premierEfface) * ECHELLEX_S) < bord)
        ++premierEfface;
    TRACES.essuyer(premierEfface);
}

std::optional<zc::Measures> ORV::MESURES_ECRAN() const
{
    zc::Measures m;
    switch (ECRAN_I) {
    case 1:
        if (!TENSION_TRACEE)
            return std::nullopt;
        m.table = orv::tableTension(
            std::span<const float>(TENSION_ANODE_S, orv::DUREE_SERIE + 1),
            orv::notesTable(u"tension aux bornes du détecteur G.M., une ligne par µs de la série"_s,
                            zc::measuresNow(), REGLAGES_AFFICHES(),
                            {u"Colonnes : temps_us = instant dans la série (µs) ; tension_V = tension sur "
                             u"l'anode (V)"_s}));
        m.files.push_back(zc::csvFile(u"Tension sur l'anode (*.csv)"_s, u"tension_anode"_s, m.table));
        return m;
    case 2:
    case 3: {
        if (TRACES.vide())
            return std::nullopt;
        const bool logique = ECRAN_I == 3;
        QStringList autres;
        autres << u"Mesure : "_s + (MEMOIRE_I ? u"en continu avec mémoire"_s : u"sans mémoire"_s);
        QString colonnes = u"Colonnes : temps_us = intervalle de temps avec l'avalanche précédente (µs) ; "
                           u"tension_V = amplitude en sortie du préamplificateur (V)"_s;
        if (logique)
            colonnes += u" ; logique_V = impulsion logique (10 V) ou aucune (0)"_s;
        autres << colonnes;
        m.table = orv::tableOscillo(
            TRACES.enVue(), logique,
            orv::notesTable(logique ? u"oscillogramme du DISCRIMINATEUR, une ligne par impulsion à l'écran"_s
                                    : u"oscillogramme du PREAMPLIFICATEUR, une ligne par impulsion à l'écran"_s,
                            zc::measuresNow(), REGLAGES_AFFICHES(), autres));
        m.files.push_back(zc::csvFile(u"Oscillogramme (*.csv)"_s, u"oscillogramme"_s, m.table));
        return m;
    }
    case 4:
        if (JOURNAL.empty())
            return std::nullopt;
        m.table = orv::tableComptages(
            JOURNAL, orv::notesTable(u"journal des comptages de la session, une ligne par comptage"_s,
                                     zc::measuresNow(), REGLAGES_AFFICHES(),
                                     {u"Colonnes : rc_us et taux_int_par_s portent l'étiquette de l'écran "
                                      u"pour une valeur à mesurer ; preselection en s (prétemps) ou en impulsions "
                                      u"(précompte) ; comptage = Valeur du comptage ; temps_s = Temps du comptage "
                                      u"(s)"_s}));
        m.files.push_back(zc::csvFile(u"Comptages (*.csv)"_s, u"comptages"_s, m.table));
        return m;
    default:
        return std::nullopt;
    }
}
