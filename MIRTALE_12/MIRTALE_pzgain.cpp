// The pole-zero coefficient and the amplifier's gain, tuned by hand: a step
// halved or doubled, and the coefficient lowered or raised by the step. The
// change shows at once where it was made: the pole-zero trace, the
// oscilloscope, or a fresh acquisition on the A.D.C. screen.
#include "MIRTALE.h"

#include "ChaineAlpha.h"
#include "TextesChaine.h"

#include <algorithm>

namespace {

// The steps stay within 2^10 of their start values each way: beyond, a
// coefficient would soon be infinite or lost in its own rounding.
constexpr float PAS_PZ_MIN = 0.04f / 1024.0f, PAS_PZ_MAX = 0.04f * 1024.0f;
constexpr float PAS_GAIN_MIN = 0.0004f / 1024.0f, PAS_GAIN_MAX = 0.0004f * 1024.0f;

// The coefficients stay where every amplitude the oscilloscope writes is a
// true whole number of mV. The pole-zero fraction goes up to 10^6: the largest
// that any listed decay and derivation constants need is e^12.5 − 1, about
// 268 000 (1 µs and 10 µs). The gain goes up to 1 mV per unit of the
// amplifier output, 143 times its start-up value: every line of every source
// and of the generator then lies far past the last channel. At its top, " + "
// does nothing, as the pole-zero's " - " does at 0.
constexpr float COEF_PZ_MAX = 1e6f, COEF_GAIN_MAX = 1.0f;

// What each button of the two blocks makes of its value. A button whose
// value would stay as it is (a bound reached, or a step lost in the
// coefficient's rounding) is greyed, as the display gains are at theirs, and
// comes back as soon as the other button, or a new step, gives it something
// to do again.
float pasDouble(float pas, float max) { return std::min(pas * 2.0f, max); }
float pasMoitie(float pas, float min) { return std::max(pas / 2.0f, min); }
float pzPlus(float coef, float pas) { return coef >= COEF_PZ_MAX ? coef : std::min(coef + pas, COEF_PZ_MAX); }
float pzMoins(float coef, float pas)
{
    if (coef == 0)
        return coef;
    const float c = coef - pas;
    return c < 0 ? 0.0f : c;
}
float gainPlus(float coef, float pas)
{
    return coef >= COEF_GAIN_MAX ? coef : std::min(coef + pas, COEF_GAIN_MAX);
}
float gainMoins(float coef, float pas)
{
    const float c = coef - pas;
    return c <= 0 ? pas : c;
}

} // namespace

void MIRTALE::ETATS_REGLAGE()
{
    Label37->setEnabled(pasDouble(PAS_PZ_S, PAS_PZ_MAX) != PAS_PZ_S);
    Label38->setEnabled(pasMoitie(PAS_PZ_S, PAS_PZ_MIN) != PAS_PZ_S);
    Label39->setEnabled(pzPlus(COEF_PZ_S, PAS_PZ_S) != COEF_PZ_S);
    Label40->setEnabled(pzMoins(COEF_PZ_S, PAS_PZ_S) != COEF_PZ_S);
    Label44->setEnabled(pasMoitie(PAS_G_A_S, PAS_GAIN_MIN) != PAS_G_A_S);
    Label45->setEnabled(pasDouble(PAS_G_A_S, PAS_GAIN_MAX) != PAS_G_A_S);
    Label47->setEnabled(gainMoins(COEF_P_G_A_S, PAS_G_A_S) != COEF_P_G_A_S);
    Label48->setEnabled(gainPlus(COEF_P_G_A_S, PAS_G_A_S) != COEF_P_G_A_S);
}

void MIRTALE::REDESSIN_REGLAGE()
{
    switch (ECRAN_I) {
    case 3:
        TRACE_POLE_ZERO();
        break;
    case 4:
        OSCILLO_VISU();
        break;
    case 5:
        EFFACECRAN();
        STOCK_Label_Click();
        break;
    default:
        break;
    }
}

// Pole-zero block, " Variation " row, " + ": the step doubled.
void MIRTALE::Label37_Click()
{
    PAS_PZ_S = pasDouble(PAS_PZ_S, PAS_PZ_MAX);
    ETATS_REGLAGE();
    // A step changes no signal: on the A.D.C. screen the acquisition goes on.
    if (ECRAN_I != 5)
        REDESSIN_REGLAGE();
}

// Pole-zero block, " Variation " row, " - ": the step halved.
void MIRTALE::Label38_Click()
{
    PAS_PZ_S = pasMoitie(PAS_PZ_S, PAS_PZ_MIN);
    ETATS_REGLAGE();
    if (ECRAN_I != 5)
        REDESSIN_REGLAGE();
}

// Pole-zero block, " Action " row, " + ": the coefficient raised by the step.
void MIRTALE::Label39_Click()
{
    if (COEF_PZ_S >= COEF_PZ_MAX)
        return;
    COEF_PZ_S = pzPlus(COEF_PZ_S, PAS_PZ_S);
    ETATS_REGLAGE();
    RAZ_SPECTRE(Vidage::Cellules);
    CALCUL_POLE_ZERO();
    REDESSIN_REGLAGE();
}

// Pole-zero block, " Action " row, " - ": the coefficient lowered by the step.
void MIRTALE::Label40_Click()
{
    if (COEF_PZ_S == 0)
        return;
    COEF_PZ_S = pzMoins(COEF_PZ_S, PAS_PZ_S);
    ETATS_REGLAGE();
    RAZ_SPECTRE(Vidage::Cellules);
    CALCUL_POLE_ZERO();
    REDESSIN_REGLAGE();
}

// Gain block, " Variation " row, " - ": the step halved.
void MIRTALE::Label44_Click()
{
    PAS_G_A_S = pasMoitie(PAS_G_A_S, PAS_GAIN_MIN);
    ETATS_REGLAGE();
}

// Gain block, " Variation " row, " + ": the step doubled.
void MIRTALE::Label45_Click()
{
    PAS_G_A_S = pasDouble(PAS_G_A_S, PAS_GAIN_MAX);
    ETATS_REGLAGE();
}

// Gain block, " Action " row, " - ": the gain lowered by the step; below the
// step it falls back to the step, never to 0.
void MIRTALE::Label47_Click()
{
    COEF_P_G_A_S = gainMoins(COEF_P_G_A_S, PAS_G_A_S);
    ETATS_REGLAGE();
    RAZ_SPECTRE(Vidage::Cellules);
    REDESSIN_REGLAGE();
}

// Gain block, " Action " row, " + ": the gain raised by the step.
void MIRTALE::Label48_Click()
{
    if (COEF_P_G_A_S >= COEF_GAIN_MAX)
        return;
    COEF_P_G_A_S = gainPlus(COEF_P_G_A_S, PAS_G_A_S);
    ETATS_REGLAGE();
    RAZ_SPECTRE(Vidage::Cellules);
    REDESSIN_REGLAGE();
}

void MIRTALE::PZ_GAIN_Label_Click()
{
    if (ECRAN_I == 5) {
        NUMERO_I = 1;
        B_S = 0;
        TEMPS_S = 0;
        CHARGE_I = -1;
        // Built in a table of its own: a file that fails on the way leaves
        // the stored series as it was.
        mir::TableEntiers serie{};
        mir::EtatSerie e;
        const bool periodique = SOURCE_T == mirtexte::ETALON1;
        for (;;) {
            if (!LECTURE_INTERVALLE())
                return;
            e.TEMPS_S = TEMPS_S;
            const mir::Pas pas = mir::pasSeriePoleZero(serie, e, A_S, ACTIV_I, periodique);
            if (periodique)
                GENERATEUR();
            A_S = e.A_S;
            B_S = e.B_S;
            TEMPS_S = e.TEMPS_S;
            if (pas != mir::Pas::Ajoutee)
                break;
        }
        std::copy(serie.begin(), serie.end(), INTERVALLES_I);
        MISE_EN_FORME();
        if (FICHIER_T.isEmpty())
            return;
    }
    if (ECRAN_I != 4) {
        ECRAN_I = 4;
        COMMANDES();
    }
    surface.Cls();
    OSCILLO_VISU();
}
