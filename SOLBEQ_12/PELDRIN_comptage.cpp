// The counting screen: 1 to 100 s counted in windows of 10 ms without
// resolving time, with a fixed and with an extendable one; the one-second
// measurement behind the histogram's window limit; the " Effacer " command.
#include "PELDRIN.h"
#include "TempsMort.h"

#include "Numbers.h"
#include "VectorRegisters.h"

#include <array>

// Texts of the screen, as the program writes them.
namespace {
const QString T_ENTETE = QStringLiteral("COMPTAGES POUR UN TEMPS EQUIVALENT A ");
const QString T_S = QStringLiteral(" s");
const QString T_MESURE = QStringLiteral("-  Avec un Temps de Résolution de type Reconductible  =  300000");
const QString T_SANS = QStringLiteral("-  Sans Temps de Résolution ");
const QString T_FIXE = QStringLiteral("-  Avec un Temps de Résolution de type Fixe ");
const QString T_RECOND = QStringLiteral("-  Avec un Temps de Résolution de type Reconductible ");
const QString T_EGAL = QStringLiteral("=");
const QString T_BLANCS9 = QStringLiteral("         ");
const QString T_BLANCS4 = QStringLiteral("    ");
const QString T_INTS1 = QStringLiteral(" int/s 1");
const QString T_INTS2 = QStringLiteral(" int/s 2");
} // namespace

namespace {
// The durations of the counting list, in s, row by row.
constexpr std::array<std::int16_t, 7> DUREES = {1, 2, 5, 10, 20, 50, 100};
} // namespace

// A duration chosen: the totals start from zero and the count runs.
void PELDRIN::DUREE_List_Click()
{
    const int ligne = DUREE_List->ListIndex();
    if (ligne < 0 || ligne >= static_cast<int>(DUREES.size()))
        return;
    A_I = DUREES[static_cast<std::size_t>(ligne)];
    TEMPS_COMPTAGE = DUREES[static_cast<std::size_t>(ligne)];
    ZERO_TOTAUX();
    NVRAI_L = 0;
    COMPTEURS();
}

// Counts TEMPS_COMPTAGE seconds in windows of 10 ms, three ways at once, and
// prints the totals. The run does not yield: it is one pass over the pulses.
// When the data file cannot be read the error panel shows and nothing more is
// printed than the title line.
void PELDRIN::COMPTEURS()
{
    surface.Cls();
    update();
    setFont(FontName(), TAILLE_COMMANDES());
    surface.ForeColor = zc::PALETTE_16(9);
    ECRIRE_TITRE_CENTRE(TEXTE_TITRE_COMPTAGE());

    solbeq::Compteurs c{NVRAI_L, CNTMFIX_L, CNTMREC_L};
    solbeq::Lecture l{A_S, B_S, TEMPS_S};
    // The title just drawn may leave the wide registers' upper halves in
    // use, and the count does not yield (VectorRegisters.h).
    zc::clearUpperHalves();
    const bool fini = solbeq::comptage(LECTEUR_INTERVALLES(), static_cast<long>(TEMPS_COMPTAGE) * 100, TM_I, c, l);
    RESULTATS_COMPTAGE(c, l, CNTMFIX_L, CNTMREC_L);
    if (!fini) {
        // The file failed, or held only intervals too short ever to end a
        // window: it is given up the same way, with its error panel.
        ECHEC_FICHIER();
        return;
    }

    setFont(FontName(), 1.5 * TAILLE_COMMANDES());
    surface.ForeColor = zc::PALETTE_16(9);
    TEMPS_COMPTAGE_L = TEMPS_COMPTAGE_L + TEMPS_COMPTAGE;

    // Heading, centred, measured at the new size.
    const QString entete = T_ENTETE + zc::FORMAT_NOMBRE(static_cast<long long>(TEMPS_COMPTAGE_L)) + T_S;
    MOT1->setFontSize(FontSize());
    MOT1->setAutoSize(true);
    MOT1->setCaption(entete);
    const double h = MOT1->Height();
    const double haut = REPERE_HAUT->Top();
    ECRIRE((Width() - MOT1->Width()) / 2, haut + 4 * h, entete);

    // The three totals in a column, their "=" signs one under the other.
    MOT1->setVisible(false);
    const double x0 = (Width() - MOT1->measureWidth(T_MESURE)) / 2;
    const double x1 = x0 + MOT1->measureWidth(T_RECOND);
    QString vrai;
    if (ACTIV_I == 65)
        vrai = T_INTS1;
    else if (ACTIV_I == 210)
        vrai = T_INTS2;
    else
        vrai = zc::FORMAT_NOMBRE(static_cast<long long>(NVRAI_L));
    ECRIRE(x0, haut + 6 * h, T_SANS);
    ECRIRE(x1, haut + 6 * h, T_EGAL + vrai + T_BLANCS9);
    ECRIRE(x0, haut + 8 * h, T_FIXE);
    ECRIRE(x1, haut + 8 * h, T_EGAL + zc::FORMAT_NOMBRE(static_cast<long long>(CNTMFIX_L)) + T_BLANCS9);
    ECRIRE(x0, haut + 10 * h, T_RECOND);
    ECRIRE(x1, haut + 10 * h, T_EGAL + zc::FORMAT_NOMBRE(static_cast<long long>(CNTMREC_L)) + T_BLANCS4);
    JOURNAL_COMPTAGE();

    setFont(FontName(), 10);
    setPointer(zc::Pointer::Arrow);
    EFFACER->setEnabled(true);
}

// One second of counting at the current settings, without display: the
// measurement the window limit of the histogram rests on.
void PELDRIN::COMPTEURS_TEST()
{
    TEMPS_COMPTAGE = 1;
    CNTMFIX_L = 0;
    CNTMREC_L = 0;
    solbeq::Compteurs c{NVRAI_L, CNTMFIX_L, CNTMREC_L};
    solbeq::Lecture l{A_S, B_S, TEMPS_S};
    // A failed file leaves the counts reached; a file of vanishing intervals
    // is given up as a failed one.
    zc::clearUpperHalves();
    const bool fini = solbeq::comptage(LECTEUR_INTERVALLES(), 100, TM_I, c, l);
    RESULTATS_COMPTAGE(c, l, CNTMFIX_L, CNTMREC_L);
    if (!fini)
        ECHEC_FICHIER();
}

void PELDRIN::RESULTATS_COMPTAGE(const solbeq::Compteurs &c, const solbeq::Lecture &l, std::int32_t &fixe,
                                 std::int32_t &reconductible)
{
    A_S = l.a;
    B_S = static_cast<float>(l.b);
    TEMPS_S = static_cast<float>(l.temps);
    NVRAI_L = c.vrai;
    fixe = c.fixe;
    reconductible = c.reconductible;
}

void PELDRIN::ZERO_TOTAUX()
{
    CNTMFIX_L = 0;
    CNTMREC_L = 0;
    NTMFIX_L = 0;
    NTMREC_L = 0;
    TEMPS_COMPTAGE_L = 0;
}

// " Effacer ": the counting totals on the counting screen, the histogram on
// the histogram screen.
void PELDRIN::EFFACER_Click()
{
    EFFACEMENT();
    MOT1->setVisible(false);
    if (DUREE->Visible()) {
        ZERO_TOTAUX();
        NVRAI_L = 0;
        COMPTAGE_Click();
    } else {
        ZERO_HISTO();
        HISTOGRAMME();
    }
    EFFACER->setEnabled(false);
}
