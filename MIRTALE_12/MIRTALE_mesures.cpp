// The measurements taken out of the spectrometer: the title bar's menu and
// keys, and what the two spectrum screens offer it: the spectrum as an IAEA
// SPE file or a table, and the calibration and zones report.
//
// The legend names the source as the screen does: the two unknown sources
// give neither their nuclide nor their energy to any file or copy.
#include "MIRTALE.h"

#include "MIRTALE_saisie.h"
#include "MeasuresMenu.h"
#include "Numbers.h"

using namespace Qt::Literals::StringLiterals;

namespace {

bool inconnue(const MIRTALE &w) { return w.SOURCE_T == u"239 Pu"_s || w.SOURCE_T == u"241 Am"_s; }

// The source as the spectrum's legend names it.
QString nomSource(const MIRTALE &w)
{
    if (w.SOURCE_T == u"Etalon1"_s)
        return u"Géné. d'impulsions cycliques"_s;
    if (w.SOURCE_T == u"Etalon2"_s)
        return u"Géné. d'impulsions aléatoires"_s;
    if (w.SOURCE_T == u"239 Pu"_s)
        return u"Source inconnue n°1"_s;
    if (w.SOURCE_T == u"241 Am"_s)
        return u"Source inconnue n°2"_s;
    return w.SOURCE_T;
}

// The legend's energy line, as the screen shows it.
QString ligneEnergie(const MIRTALE &w)
{
    return inconnue(w) ? u"énergie = ?"_s : u"Energie ="_s + zc::FORMAT_NOMBRE(w.ENERGIE_S) + u" keV"_s;
}

bool spectreEcran(const MIRTALE &w) { return w.ECRAN_I == 5 || w.ECRAN_I == 6; }

} // namespace

spectrefichier::Spectre MIRTALE::SPECTRE_ECRIT() const
{
    spectrefichier::Spectre s;
    s.cellules = SPECTRE_L;
    s.source = nomSource(*this);
    s.ligneEnergie = ligneEnergie(*this);
    s.interactionsParSeconde = 100 * ACTIV_I;
    s.rejetMicrosecondes = REJETAUTO_I == 1 ? TM_I : 0;
    s.rcIntegration = RC_INT_I / 10.0;
    s.rcDerivation = RC_DER_I / 10.0;
    s.constantePreampli = DERIVE1_L / 10.0;
    s.poleZero = COEF_PZ_S;
    s.gain = COEF_P_G_A_S;
    s.duree = DUREE_CELLULES_LL;
    s.impulsions = IMPULSIONS_CELLULES_L;
    s.rejetees = REJETEES_CELLULES_L;
    s.debut = DEBUT_CELLULES;
    if (ETALONNAGE_I == 1)
        s.etalonnage = spectrefichier::Echelle{PENTE_1_D, static_cast<double>(ORIGINE_S)};
    return s;
}

spectrefichier::Rapport MIRTALE::RAPPORT_ETALONNAGE() const
{
    spectrefichier::Rapport r;
    r.source = nomSource(*this);
    r.zones = ZONES_MESUREES;
    if (ETALONNAGE_I == 1)
        r.enService = spectrefichier::Echelle{PENTE_1_D, static_cast<double>(ORIGINE_S)};
    if (!ETALON_INDICE || !ETALON_List2 || !ETALON_List3)
        return r;
    const int rangs = std::min({ETALON_INDICE->count(), ETALON_List2->count(), ETALON_List3->count()});
    for (int k = 0; k < rangs; ++k) {
        // An erased pair leaves a row of marks; a pair left out has its
        // index marked.
        if (ETALON_List2->List(k) == u"*"_s)
            continue;
        QString indice = ETALON_INDICE->List(k).trimmed();
        const bool retire = indice.startsWith(u'*');
        if (retire)
            indice = indice.mid(1).trimmed();
        spectrefichier::Couple c;
        c.indice = indice;
        c.canal = boites::lireNombre(ETALON_List2->List(k));
        c.energie = boites::lireNombre(ETALON_List3->List(k));
        c.utilise = !retire && boites::lireNombre(indice) != 0;
        r.couples.push_back(c);
    }
    return r;
}

bool MIRTALE::OCCUPE() const { return BOUCLE_EN_COURS || FIN_I != 0 || estVisible(DISK_0); }

std::optional<zc::Measures> MIRTALE::MESURES_ECRAN() const
{
    if (!spectreEcran(*this))
        return std::nullopt;
    const spectrefichier::Spectre s = SPECTRE_ECRIT();
    const bool spectre = spectrefichier::ecrivable(s);
    const spectrefichier::Rapport rapport = RAPPORT_ETALONNAGE();
    const bool etalonnage = ECRAN_I == 6 && (!rapport.couples.empty() || !rapport.zones.empty());
    if (!spectre && !etalonnage)
        return std::nullopt;

    zc::Measures m;
    const MIRTALE *w = this;
    if (spectre) {
        m.table = spectrefichier::tableSpectre(s);
        m.files.push_back({u"Spectre IAEA (*.spe)"_s, u"spe"_s, u"spectre"_s,
                           [w] { return spectrefichier::texteSpe(w->SPECTRE_ECRIT()); }});
        m.files.push_back({u"Spectre (*.csv)"_s, u"csv"_s, u"spectre"_s,
                           [w] { return zc::csvText(spectrefichier::tableSpectre(w->SPECTRE_ECRIT())); }});
    } else {
        m.table = spectrefichier::tableRapport(rapport, zc::measuresNow());
    }
    if (etalonnage)
        m.files.push_back({u"Étalonnage et zones (*.csv)"_s, u"csv"_s, u"etalonnage"_s, [w] {
                               return zc::csvText(spectrefichier::tableRapport(w->RAPPORT_ETALONNAGE(),
                                                                               zc::measuresNow()));
                           }});
    return m;
}

void MIRTALE::RELIER_MESURES()
{
    zc::MeasuresOffer offre;
    offre.prefix = u"mirtale"_s;
    offre.busy = [this] { return OCCUPE(); };
    offre.measures = [this] { return MESURES_ECRAN(); };
    offre.page = [this]() -> QWidget * {
        return PAGE_MONTREE != Page::Aucune && estVisible(Picture2) ? Picture2 : nullptr;
    };
    MENU_MESURES = new zc::MeasuresMenu(this, {Picture1, GM_Image1, TITRE, FIN}, std::move(offre));
}
