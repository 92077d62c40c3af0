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
// does nothing, as " - " does at 0.
constexpr float COEF_PZ_MAX = 1e6f, COEF_GAIN_MAX = 1.0f;

} // namespace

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
    PAS_PZ_S = std::min(PAS_PZ_S * 2.0f, PAS_PZ_MAX);
    // A step changes no signal: on the A.D.C. screen the acquisition goes on.
    if (ECRAN_I != 5)
        REDESSIN_REGLAGE();
}

// Pole-zero block, " Variation " row, " - ": the step halved.
void MIRTALE::Label38_Click()
{
    PAS_PZ_S = std::max(PAS_PZ_S / 2.0f, PAS_PZ_MIN);
    if (ECRAN_I != 5)
        REDESSIN_REGLAGE();
}

// Pole-zero block, " Action " row, " + ": the coefficient raised by the step.
void MIRTALE::Label39_Click()
{
    if (COEF_PZ_S >= COEF_PZ_MAX)
        return;
    COEF_PZ_S = std::min(COEF_PZ_S + PAS_PZ_S, COEF_PZ_MAX);
    RAZ_SPECTRE(Vidage::Cellules);
    CALCUL_POLE_ZERO();
    REDESSIN_REGLAGE();
}

// Pole-zero block, " Action " row, " - ": the coefficient lowered by the step.
void MIRTALE::Label40_Click()
{
    if (COEF_PZ_S == 0)
        return;
    COEF_PZ_S = COEF_PZ_S - PAS_PZ_S;
    if (COEF_PZ_S < 0)
        COEF_PZ_S = 0;
    RAZ_SPECTRE(Vidage::Cellules);
    CALCUL_POLE_ZERO();
    REDESSIN_REGLAGE();
}

// Gain block, " Variation " row, " - ": the step halved.
void MIRTALE::Label44_Click() { PAS_G_A_S = std::max(PAS_G_A_S / 2.0f, PAS_GAIN_MIN); }

// Gain block, " Variation " row, " + ": the step doubled.
void MIRTALE::Label45_Click() { PAS_G_A_S = std::min(PAS_G_A_S * 2.0f, PAS_GAIN_MAX); }

// Gain block, " Action " row, " - ": the gain lowered by the step.
void MIRTALE::Label47_Click()
{
    COEF_P_G_A_S = COEF_P_G_A_S - PAS_G_A_S;
    if (COEF_P_G_A_S <= 0)
        COEF_P_G_A_S = PAS_G_A_S;
    RAZ_SPECTRE(Vidage::Cellules);
    REDESSIN_REGLAGE();
}

// Gain block, " Action " row, " + ": the gain raised by the step.
void MIRTALE::Label48_Click()
{
    if (COEF_P_G_A_S >= COEF_GAIN_MAX)
        return;
    COEF_P_G_A_S = std::min(COEF_P_G_A_S + PAS_G_A_S, COEF_GAIN_MAX);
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
