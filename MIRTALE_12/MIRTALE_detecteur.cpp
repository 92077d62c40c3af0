// The detector screen: the interactions of a 24000 µs series over the first
// 12 ms, one mark each on a time axis, and below them the staircase of the
// charge collected in the detector. The source, the rate and the pulse
// generators are chosen here too; on the spectrum screens a new choice
// clears the spectrum.
#include "MIRTALE.h"

#include "ChaineAlpha.h"
#include "Numbers.h"
#include "Program.h"
#include "TextesChaine.h"

#include <cmath>

using zc::PALETTE_16;

namespace {

struct Source
{
    const QString &nom;
    float energie;
};

// The source list's rows, in order.
const Source TABLE_SOURCES[] = {
    {mirtexte::S211BI, 6623}, {mirtexte::S218PO, 6002}, {mirtexte::S220RN, 6228},
    {mirtexte::S222RN, 5489}, {mirtexte::S226RA, 4784}, {mirtexte::S233U, 4824},
    {mirtexte::S238U, 4202},  {mirtexte::S239PU, 5156}, {mirtexte::S241AM, 5486},
};

// Rate codes of the rate list's rows (hundreds of interactions per second).
const std::int16_t TAUX[] = {5, 10, 20, 40, 60, 80, 100, 150, 200, 250, 500, 750, 1000};

bool generateur(const QString &s) { return s == mirtexte::ETALON1 || s == mirtexte::ETALON2; }

} // namespace

void MIRTALE::NOUVELLE()
{
    setPointer(zc::Pointer::Hourglass);
    SERIE_INTERACTIONS();
    setPointer(zc::Pointer::Arrow);
}

void MIRTALE::SERIE_INTERACTIONS()
{
    AXE_CHARGE_I = std::nearbyint(8200.0 * ECHELLEY_S);
    if (FICHIER_T.isEmpty()) {
        RECHERCHE_FICHIER();
        if (FICHIER_T.isEmpty())
            return;
    }
    NUMERO_I = 1;
    B_S = 0;
    TEMPS_S = 0;
    CHARGE_I = -1;
    ECRAN_INTERACTIONS();

    // The series is built in a table of its own and stored once complete: a
    // file that fails on the way leaves the previous series in place.
    mir::TableEntiers serie{};
    mir::EtatSerie e;
    const bool periodique = SOURCE_T == mirtexte::ETALON1;
    const double haut = BAS_REPERE() + HAUTEUR_FIN();
    const double plafond = AXE_INTER_I + 3 * HAUTEUR_FIN();
    QList<QLineF> marques;
    for (;;) {
        if (!LECTURE_INTERVALLE())
            return;
        float precedente = 0;
        e.CHARGE_I = CHARGE_I;
        e.TEMPS_S = TEMPS_S;
        const mir::Pas pas = mir::pasSerieDetecteur(serie, e, A_S, ACTIV_I, periodique, precedente);
        A_S = e.A_S;
        B_S = e.B_S;
        if (pas != mir::Pas::Ajoutee)
            break;
        // The interaction's mark, then the charge collected since the one before.
        const double x = BORNE(static_cast<double>(B_S) * ECHELLEX_S);
        marques.append(QLineF(x, AXE_INTER_I, x, haut));
        CHARGE_I = e.CHARGE_I;
        const double h = CHARGE_I * static_cast<double>(ENERGIE_S) / 1000.0 * HAUTEUR_FIN() / 15.0;
        const double dessus = AXE_CHARGE_I - h > plafond ? AXE_CHARGE_I - h : plafond;
        surface.Box(BORNE(static_cast<double>(precedente) * ECHELLEX_S), AXE_CHARGE_I, x, BORNE(dessus),
                    PALETTE_16(10));
        TEMPS_S = e.TEMPS_S;
    }
    surface.Lines(marques, PALETTE_16(9));
    std::copy(serie.begin(), serie.end(), INTERVALLES_I);
}

void MIRTALE::ECRAN_INTERACTIONS()
{
    AXE_INTER_I = std::nearbyint(2500.0 * ECHELLEY_S);
    setBackColor(PALETTE_16(15)); // clears the window
    POLICE_DESSIN();
    const double largeur = Width();
    const double haut = BAS_REPERE();

    const QString taux = zc::FORMAT_NOMBRE(ACTIV_I * 100) + mirtexte::INT_S;
    const QString titre = generateur(SOURCE_T) ? mirtexte::TITRE_SERIE_GENERATEUR + taux
                                                : mirtexte::TITRE_SERIE_SOURCE + taux;
    ECRIRE(titre, (largeur - LARGEUR_MOT(titre)) / 2, haut, 1, PALETTE_16(9));

    const double mot1 = MOT1->Height();
    for (int k = 1; k <= 11; ++k) {
        const double x = k * 1000 * static_cast<double>(ECHELLEX_S) - (k <= 9 ? mot1 / 2 : mot1 / 1.2);
        ECRIRE(mirtexte::MS[k - 1], x, AXE_INTER_I + 50, 1, PALETTE_16(9));
    }

    const double droite = 12000 * static_cast<double>(ECHELLEX_S);
    surface.Line(1, AXE_INTER_I, droite, AXE_INTER_I, PALETTE_16(9));
    for (int k = 1; k <= 12; ++k) {
        const double x = k * 1000 * static_cast<double>(ECHELLEX_S);
        surface.Line(x, AXE_INTER_I, x, AXE_INTER_I + 100, PALETTE_16(9));
    }

    QString legende;
    if (generateur(SOURCE_T))
        legende = mirtexte::LEGENDE_GENERATEUR + zc::FORMAT_NOMBRE(ENERGIE_S) + mirtexte::KEV;
    else if (SOURCE_T == mirtexte::S239PU)
        legende = mirtexte::LEGENDE_INCONNUE_1;
    else if (SOURCE_T == mirtexte::S241AM)
        legende = mirtexte::LEGENDE_INCONNUE_2;
    else
        legende = mirtexte::LEGENDE_SOURCE + SOURCE_T + mirtexte::LEGENDE_OU_E + zc::FORMAT_NOMBRE(ENERGIE_S) +
                  mirtexte::KEV;
    const double l = LARGEUR_MOT(legende);
    ECRIRE(legende, (largeur - l) / 2, AXE_INTER_I + 2 * MOT_ECRAN_label->Height(), 1, PALETTE_16(2));

    surface.Line(1, AXE_CHARGE_I, droite, AXE_CHARGE_I, PALETTE_16(10));
}

// Screen 1 again from another screen: the stored series is drawn once more,
// from its whole-µs intervals, without reading the data file.
void MIRTALE::DETEC_ALPHA_MouseDown(int, int, double, double)
{
    ECRAN_I = 1;
    surface.Cls();
    ECRAN_INTERACTIONS();
    COMMANDES();
    REJET_Label->setVisible(false);

    const double droite = 12000 * static_cast<double>(ECHELLEX_S);
    surface.Line(1, AXE_CHARGE_I, droite, AXE_CHARGE_I, PALETTE_16(14));
    const double haut = BAS_REPERE() + MOT1->Height();
    const double plafond = AXE_INTER_I + 3 * HAUTEUR_FIN();
    QList<QLineF> marques;
    TEMPS_S = 1;
    const int n = std::clamp<int>(INTERVALLES_I[0], 0, mir::MAX_INTERACTIONS);
    for (int k = 1; k <= n; ++k) {
        B_S = INTERVALLES_I[k];
        const double x = BORNE((static_cast<double>(TEMPS_S) + B_S) * ECHELLEX_S);
        marques.append(QLineF(x, AXE_INTER_I - 50, x, haut));
        const double h = (k - 1) * static_cast<double>(ENERGIE_S) / 1000.0 * 20.0;
        const double dessus = AXE_CHARGE_I - h > plafond ? AXE_CHARGE_I - h : plafond;
        surface.Box(BORNE(static_cast<double>(TEMPS_S) * ECHELLEX_S), AXE_CHARGE_I, x, dessus, PALETTE_16(10));
        TEMPS_S = TEMPS_S + B_S;
    }
    surface.Lines(marques, PALETTE_16(9));
}

void MIRTALE::COLLECTIONS_MouseDown(int, int, double, double)
{
    if (!COLLECTIONS->isEnabled())
        return;
    SERIE_INTERACTIONS();
}

void MIRTALE::CHOIX_GENERATEUR(const QString &source, bool serieActive)
{
    if (SOURCE_T == source)
        return;
    SOURCES2_List->setListIndex(-1);
    SOURCE_T = source;
    ANNULER_Label->setVisible(false);
    if (ECRAN_I == 1) {
        COLLECTIONS->setEnabled(serieActive);
        SERIE_INTERACTIONS();
    } else if (ECRAN_I == 5 || ECRAN_I == 6) {
        EFFACER_Label_Click();
    }
}

void MIRTALE::ALEATOIRE_MouseDown(int, int, double, double) { CHOIX_GENERATEUR(mirtexte::ETALON2, true); }

void MIRTALE::CYCLIQUE_MouseDown(int, int, double, double) { CHOIX_GENERATEUR(mirtexte::ETALON1, false); }

void MIRTALE::ENERGENE_List_Click()
{
    if (!ENERGENE_List->Visible())
        return;
    ENERGENE_List->setVisible(false);
    ANNULER_Label->setVisible(false);
    const int ligne = ENERGENE_List->ListIndex();
    SOURCES2_List->setListIndex(-1);
    if (ligne < 0 || ligne > 10)
        return;
    const float e = 3000.0f + 500.0f * static_cast<float>(ligne);
    if (e == ENERGIE_S)
        return;
    ENERGIE_S = e;
    if (!generateur(SOURCE_T))
        SOURCE_T = mirtexte::ETALON1;
    if (ECRAN_I == 1)
        SERIE_INTERACTIONS();
    else if (ECRAN_I == 5 || ECRAN_I == 6)
        EFFACER_Label_Click();
}

void MIRTALE::SOURCES2_List_Click()
{
    if (!SOURCES2_List->Visible())
        return;
    SOURCES2_List->setVisible(false);
    ENERGENE_List->setListIndex(-1);
    ANNULER_Label->setVisible(false);
    const int ligne = SOURCES2_List->ListIndex();
    if (ligne < 0 || ligne > 8)
        return;
    const Source &s = TABLE_SOURCES[ligne];
    if (s.nom == SOURCE_T)
        return;
    SOURCE_T = s.nom;
    ENERGIE_S = s.energie;
    COLLECTIONS->setEnabled(true);
    APRES_CHOIX_EMISSION();
}

void MIRTALE::TAUXINTER_List_Click()
{
    ANNULER_Label->setVisible(false);
    const int ligne = TAUXINTER_List->ListIndex();
    if (ligne < 0 || ligne > 12)
        return;
    if (TAUX[ligne] == ACTIV_I)
        return;
    ACTIV_I = TAUX[ligne];
    APRES_CHOIX_EMISSION();
}

// After a new source or rate: a new series on the detector screen, an
// emptied spectrum on the spectrum screens.
void MIRTALE::APRES_CHOIX_EMISSION()
{
    if (ECRAN_I == 1) {
        if (COLLECTIONS->Visible()) {
            surface.Cls();
            ECRAN_INTERACTIONS();
            NOUVELLE();
        }
    } else if (ECRAN_I == 5 || ECRAN_I == 6) {
        EFFACER_Label_Click();
    }
}
