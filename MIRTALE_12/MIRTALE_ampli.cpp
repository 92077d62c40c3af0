// The shaping amplifier and its screen: two moving sums over the integration
// constant, the difference over the derivation constant, the pole-zero
// correction, and the four stacked traces with their display gains.
#include "MIRTALE.h"

#include "ChaineAlpha.h"
#include "Numbers.h"
#include "TextesChaine.h"

#include <algorithm>

using zc::PALETTE_16;

namespace {

// RC(I) and RC(D) of the lists' rows, in tenths of µs.
const std::int16_t CONSTANTES_RC[] = {10, 20, 30, 40, 50, 60, 100};

} // namespace

void MIRTALE::CALCUL_INTEGRATION()
{
    mir::integration(SIGNAL_PREAMPLI_S, RC_INT_I, SIGNAL_DERIVATION_S, SIGNAL_INTEGRATION_S);
    I_S = static_cast<float>(mir::DERNIER_FILTRE);
}

void MIRTALE::CALCUL_DERIVATION()
{
    mir::derivation(SIGNAL_INTEGRATION_S, RC_DER_I, SIGNAL_DERIVATION_S);
    I_S = static_cast<float>(mir::DERNIER_FILTRE);
}

void MIRTALE::CALCUL_POLE_ZERO()
{
    mir::poleZero(SIGNAL_INTEGRATION_S, SIGNAL_DERIVATION_S, COEF_PZ_S, SIGNAL_PZ_S);
    I_S = static_cast<float>(mir::DERNIER_FILTRE);
}

void MIRTALE::MISE_EN_FORME()
{
    CALCUL_SIGNAL_PREAMPLI();
    CALCUL_INTEGRATION();
    CALCUL_DERIVATION();
    CALCUL_POLE_ZERO();
}

void MIRTALE::AMPLIF_MouseDown(int, int, double, double)
{
    surface.Cls();
    ECRAN_I = 3;
    COMMANDES();
    MISE_EN_FORME();
    TRACE_PREAMPLI();
    TRACE_INTEGRATION();
    TRACE_DERIVATION();
    TRACE_POLE_ZERO();
}

// One trace of the amplifier screen: a line per sample from the baseline to
// the value times its gain, kept between its two limits.
void MIRTALE::TRACE_BANDE(const float *signal, float gain, double axe, double limiteHaute, double limiteBasse,
                          bool limiteBasseActive, const QColor &couleur)
{
    const double ex = ECHELLEX_S;
    lotTraits_.commencer(surface, couleur);
    for (int s = 0; s <= 12000; ++s) {
        double y = axe - signal[s] * gain;
        if (!(y == y))
            y = axe;
        if (y < limiteHaute)
            y = limiteHaute;
        if (limiteBasseActive && y > limiteBasse)
            y = limiteBasse;
        lotTraits_.ajouter(QLineF(s * ex, axe, s * ex, BORNE(y)));
    }
    lotTraits_.finir();
}

void MIRTALE::TRACE_INTEGRATION()
{
    POLICE_DESSIN();
    const QString legende =
        mirtexte::LEGENDE_INTEGRATION + zc::FORMAT_NOMBRE(static_cast<float>(RC_INT_I) / 10.0f) + mirtexte::MICRO_S;
    const double h = HAUTEUR_MOT(legende);
    const double droite = 12000 * static_cast<double>(ECHELLEX_S);
    // The band starts under the preamplifier's time labels, which it would
    // cut otherwise (its caption's top rows, above, hold no ink).
    const double haut = std::max(AXE_PREAMPLI_I + 1.5 * h, BAS_ECHELLE_PREAMPLI());
    surface.Box(1, AXE_INTEGRATION_I + h, droite, haut, PALETTE_16(15));
    ECRIRE(legende, HAUTEUR_FIN(), AXE_PREAMPLI_I + 1.5 * h, 15, PALETTE_16(6));
    surface.ForeColor = QColor(0, 0, 255);
    TRACE_BANDE(SIGNAL_INTEGRATION_S, GAIN_INTEGRATION_S, AXE_INTEGRATION_I, AXE_PREAMPLI_I + 2.5 * h, 0, false,
                PALETTE_16(6));
    surface.Line(1, AXE_INTEGRATION_I, droite, AXE_INTEGRATION_I, PALETTE_16(6));
}

void MIRTALE::TRACE_DERIVATION()
{
    POLICE_DESSIN();
    const QString legende =
        mirtexte::LEGENDE_DERIVATION + zc::FORMAT_NOMBRE(static_cast<float>(RC_DER_I) / 10.0f) + mirtexte::MICRO_S;
    const double h = HAUTEUR_MOT(legende);
    const double hFin = HAUTEUR_FIN();
    const double droite = 12000 * static_cast<double>(ECHELLEX_S);
    surface.Box(1, AXE_DERIVATION_I + hFin, droite, AXE_INTEGRATION_I + h, PALETTE_16(15));
    ECRIRE(legende, hFin, AXE_INTEGRATION_I + hFin, 15, PALETTE_16(13));
    TRACE_BANDE(SIGNAL_DERIVATION_S, GAIN_DERIVATION_S, AXE_DERIVATION_I, DERIV_Label->Top(),
                AXE_DERIVATION_I + hFin / 2, true, PALETTE_16(13));
    surface.Line(1, AXE_DERIVATION_I, droite, AXE_DERIVATION_I, PALETTE_16(13));
}

void MIRTALE::TRACE_POLE_ZERO()
{
    POLICE_DESSIN();
    const QString legende = mirtexte::LEGENDE_POLE_ZERO;
    const double h = HAUTEUR_MOT(legende);
    const double hFin = HAUTEUR_FIN();
    const double droite = 12000 * static_cast<double>(ECHELLEX_S);
    surface.Box(1, AXE_PZ_I + h, droite, AXE_DERIVATION_I + hFin, PALETTE_16(15));
    surface.Line(1, AXE_PZ_I, droite, AXE_PZ_I, PALETTE_16(10));
    TRACE_BANDE(SIGNAL_PZ_S, GAIN_PZ_S, AXE_PZ_I, POLEZERO_Label->Top(), AXE_PZ_I + hFin / 2, true, PALETTE_16(10));
    ECRIRE(legende, hFin, AXE_DERIVATION_I + hFin, 15, PALETTE_16(2));
}

namespace {

// The row's value of an RC list, or 0 for no row.
std::int16_t valeurRc(int ligne) { return ligne >= 0 && ligne <= 6 ? CONSTANTES_RC[ligne] : 0; }

} // namespace

void MIRTALE::INTEGR_List_Click()
{
    const std::int16_t v = valeurRc(INTEGR_List->ListIndex());
    if (v == 0 || v == RC_INT_I)
        return;
    RC_INT_I = v;
    RAZ_SPECTRE(Vidage::Cellules);
    CALCUL_INTEGRATION();
    CALCUL_DERIVATION();
    CALCUL_POLE_ZERO();
    TRACE_INTEGRATION();
    TRACE_DERIVATION();
    TRACE_POLE_ZERO();
    REGLAGES_ampli();
}

void MIRTALE::DERIV_List_Click()
{
    const std::int16_t v = valeurRc(DERIV_List->ListIndex());
    if (v == 0 || v == RC_DER_I)
        return;
    RC_DER_I = v;
    RAZ_SPECTRE(Vidage::Cellules);
    CALCUL_DERIVATION();
    CALCUL_POLE_ZERO();
    TRACE_DERIVATION();
    TRACE_POLE_ZERO();
    REGLAGES_ampli();
}

// A display gain goes at most 72 steps of 1.1 either way from its start-up
// value, a factor of about 950: enough to blow a pulse's undershoot up over
// its whole band or to shrink a pile-up to a line, and far short of the
// gains that are no longer numbers (after about a thousand steps a gain is
// infinite and " - " can no longer bring it back). A step that would pass the
// bound is not taken and its button is greyed until the other one is used, so
// that every step taken can be undone.
bool MIRTALE::PAS_GAIN(float &gain, std::int16_t &cran, int sens, zc::Label *moins, zc::Label *plus)
{
    if ((sens > 0 && cran >= CRANS_GAIN) || (sens < 0 && cran <= -CRANS_GAIN))
        return false;
    gain = static_cast<float>(sens > 0 ? gain * 1.1 : gain / 1.1);
    cran = static_cast<std::int16_t>(cran + (sens > 0 ? 1 : -1));
    moins->setEnabled(cran > -CRANS_GAIN);
    plus->setEnabled(cran < CRANS_GAIN);
    return true;
}

void MIRTALE::INTEGR_M_Label_Click()
{
    if (PAS_GAIN(GAIN_INTEGRATION_S, CRAN_INTEGRATION_I, -1, INTEGR_M_Label, INTEGR_P_Label))
        TRACE_INTEGRATION();
}
void MIRTALE::INTEGR_P_Label_Click()
{
    if (PAS_GAIN(GAIN_INTEGRATION_S, CRAN_INTEGRATION_I, 1, INTEGR_M_Label, INTEGR_P_Label))
        TRACE_INTEGRATION();
}
void MIRTALE::DERIV_M_Label_Click()
{
    if (PAS_GAIN(GAIN_DERIVATION_S, CRAN_DERIVATION_I, -1, DERIV_M_Label, DERIV_P_Label))
        TRACE_DERIVATION();
}
void MIRTALE::DERIV_P_Label_Click()
{
    if (PAS_GAIN(GAIN_DERIVATION_S, CRAN_DERIVATION_I, 1, DERIV_M_Label, DERIV_P_Label))
        TRACE_DERIVATION();
}
void MIRTALE::PZ_M_Label_Click()
{
    if (PAS_GAIN(GAIN_PZ_S, CRAN_PZ_I, -1, PZ_M_Label, PZ_P_Label))
        TRACE_POLE_ZERO();
}
void MIRTALE::PZ_P_Label_Click()
{
    if (PAS_GAIN(GAIN_PZ_S, CRAN_PZ_I, 1, PZ_M_Label, PZ_P_Label))
        TRACE_POLE_ZERO();
}
