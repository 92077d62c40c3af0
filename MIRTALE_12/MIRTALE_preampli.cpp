// The charge preamplifier: the screen that shows the charge collected over
// 12 ms and the preamplifier output, a step at each interaction decaying with
// the chosen constant; the signal sampled every 0.2 µs over the first 2.4 ms
// that feeds the shaping amplifier; and its trace on the amplifier screen.
#include "MIRTALE.h"

#include "ChaineAlpha.h"
#include "Numbers.h"
#include "Program.h"
#include "TextesChaine.h"

#include <algorithm>
#include <cmath>

using zc::PALETTE_16;

namespace {

// Decay constants of the list's rows, in tenths of µs.
const std::int32_t CONSTANTES[] = {10, 100, 400, 450, 500, 550, 600, 1000, 5000, 10000, 50000};

// The energy of each pulse, drawn by the window from the data file.
class TireurFenetre : public mir::TireurEnergie
{
public:
    explicit TireurFenetre(MIRTALE &f) : f_(f) {}
    bool tirer(float &variance) override
    {
        const bool ok = f_.TIRAGE_ENERGIE();
        variance = f_.VARIANCE_S;
        return ok;
    }

private:
    MIRTALE &f_;
};

} // namespace

void MIRTALE::CALCUL_SIGNAL_PREAMPLI()
{
    // An acquisition seeds the generator once per run, not at every series.
    if (!BOUCLE_EN_COURS)
        zc::randomizeFromClock();
    VARIANCE_S = 0;
    TireurFenetre tireur(*this);
    const mir::EtatPreampli e =
        mir::signalPreampli(INTERVALLES_I, ENERGIE_S, DERIVE1_L, tireur, SIGNAL_PREAMPLI_S, DATES_IMP_I);
    CHARGE_S = e.CHARGE_S;
    CHARGES_S = e.CHARGES_S;
    TEMPS_S = e.TEMPS_S;
    I_S = e.I_S;
    IMPULSION_I = e.IMPULSION_I;
    N_MESURE = e.N_MESURE;
}

void MIRTALE::PREAMPL_MouseDown(int, int, double, double)
{
    REJET_Label->setVisible(false);
    PREAMPLIF();
}

void MIRTALE::PREAMPLIF()
{
    ECRAN_I = 2;
    AXE_DERIV_I = 8000.0 * ECHELLEY_S;
    COMMANDES();
    surface.Cls();
    POLICE_DESSIN();
    const double largeur = Width();
    const double ex = ECHELLEX_S;
    const double hFin = HAUTEUR_FIN();
    const double hMot1 = MOT1->Height();

    const QString charges = mirtexte::CHARGES_COLLECTEES;
    ECRIRE(charges, (largeur - LARGEUR_MOT(charges)) / 2, BAS_REPERE(), 15, PALETTE_16(2));

    AXE2_CHARGE_I = 5500.0 * ECHELLEY_S;
    surface.Line(1, AXE2_CHARGE_I, 12000 * ex, AXE2_CHARGE_I, PALETTE_16(10));

    // The collected charge, one box per interval, one ENERGIE_S / 60 higher at each interaction.
    const int n = std::clamp<int>(INTERVALLES_I[0], 0, mir::MAX_INTERACTIONS);
    TEMPS_S = 1;
    CHARGE_S = 0;
    const double plafond = BAS_REPERE() + hFin;
    for (int k = 1; k <= n; ++k) {
        B_S = INTERVALLES_I[k];
        A_S = static_cast<float>(AXE2_CHARGE_I - CHARGE_S / 50.0 / 1.2);
        if (plafond > A_S)
            A_S = static_cast<float>(plafond);
        // boxes past the window's right edge are not seen
        if (TEMPS_S * ex <= largeur)
            surface.Box(BORNE(TEMPS_S * ex), AXE2_CHARGE_I, BORNE((TEMPS_S + B_S) * ex), A_S, PALETTE_16(10));
        TEMPS_S = TEMPS_S + B_S;
        CHARGE_S = CHARGE_S + ENERGIE_S;
    }

    const QString titre = mirtexte::SORTIE_PREAMPLI + zc::FORMAT_NOMBRE(static_cast<float>(DERIVE1_L) / 10.0f) +
                          mirtexte::SORTIE_PREAMPLI_FIN;
    ECRIRE(titre, (largeur - LARGEUR_MOT(titre)) / 2, AXE2_CHARGE_I + hFin, 15, PALETTE_16(9));

    surface.Line(1, AXE_DERIV_I, 12000 * ex, AXE_DERIV_I, PALETTE_16(9));
    for (int i = 1; i <= 12; ++i)
        surface.Line(1000 * i * ex, AXE_DERIV_I, 1000 * i * ex, AXE_DERIV_I + 100, PALETTE_16(9));

    // The output, one line per µs: each interaction adds ENERGIE_S (those of
    // one µs add up) and the output decays with the constant of the list.
    lotTraits_.commencer(surface, PALETTE_16(9));
    TEMPS_S = 1;
    CHARGE_S = 0;
    CHARGES_S = 0;
    IMPULSION_I = 1;
    const double butee = AXE2_CHARGE_I + 2 * hMot1;
    const std::int32_t derive = DERIVE1_L > 0 ? DERIVE1_L : 1;
    for (int t = 0; t <= 12000; ++t) {
        I_S = static_cast<float>(t);
        if (IMPULSION_I <= n &&
            static_cast<float>(t) == static_cast<float>(INTERVALLES_I[IMPULSION_I]) + TEMPS_S) {
            TEMPS_S = static_cast<float>(t);
            CHARGE_S = ENERGIE_S + CHARGES_S;
            while (IMPULSION_I != n && INTERVALLES_I[IMPULSION_I + 1] <= 0) {
                CHARGE_S = CHARGE_S + ENERGIE_S;
                ++IMPULSION_I;
            }
            ++IMPULSION_I;
        }
        CHARGES_S = static_cast<float>(
            CHARGE_S * std::exp(-10.0 * static_cast<double>(I_S - TEMPS_S) / static_cast<double>(derive)));
        const double h = CHARGES_S / 5.0f > 10000.0f ? 10000.0 : std::nearbyint(CHARGES_S / 5.0f);
        double y = AXE_DERIV_I - h;
        if (butee > y)
            y = std::nearbyint(butee);
        lotTraits_.ajouter(QLineF(t * ex, AXE_DERIV_I, t * ex, y));
    }
    lotTraits_.finir();

    for (int k = 1; k <= 11; ++k)
        ECRIRE(mirtexte::MS[k - 1], 1000 * k * ex - (k <= 9 ? hMot1 / 2 : hMot1 / 1.2), AXE_DERIV_I + 50, 15,
               PALETTE_16(9));
}

double MIRTALE::BAS_ECHELLE_PREAMPLI()
{
    POLICE_DESSIN();
    const double h = HAUTEUR_MOT(mirtexte::SIGNAUX_PREAMPLI);
    return std::max(AXE_PREAMPLI_I + h, AXE_PREAMPLI_I + 150 * static_cast<double>(ECHELLEY_S) + h);
}

void MIRTALE::TRACE_PREAMPLI()
{
    POLICE_DESSIN();
    const double h = HAUTEUR_MOT(mirtexte::SIGNAUX_PREAMPLI);
    const double ex = ECHELLEX_S, ey = ECHELLEY_S;
    // The band is wiped down to the foot of its time labels: printed again
    // over themselves at each new gain, their smoothed edges would darken
    // press after press.
    surface.Box(1, BAS_ECHELLE_PREAMPLI(), 12000 * ex, BAS_REPERE(), PALETTE_16(15));
    lotTraits_.commencer(surface, PALETTE_16(9));
    const double haut = BAS_REPERE() + h;
    for (int s = 0; s <= 12000; ++s) {
        const float v = SIGNAL_PREAMPLI_S[s] * GAIN_PREAMPLI_S;
        double y = AXE_PREAMPLI_I - v;
        if (y < haut)
            y = haut;
        lotTraits_.ajouter(QLineF(s * ex, AXE_PREAMPLI_I, s * ex, BORNE(y)));
    }
    lotTraits_.finir();
    ECRIRE(mirtexte::SIGNAUX_PREAMPLI, HAUTEUR_FIN(), BAS_REPERE(), 15, PALETTE_16(9));
    surface.Line(1, AXE_PREAMPLI_I, 12000 * ex, AXE_PREAMPLI_I, PALETTE_16(9));
    for (int i = 1; i <= 24; ++i)
        surface.Line(500 * i * ex, AXE_PREAMPLI_I, 500 * i * ex, AXE_PREAMPLI_I + 100 * ey, PALETTE_16(9));
    for (int i = 1; i <= 4; ++i) {
        surface.Line(2500 * i * ex, AXE_PREAMPLI_I, 2500 * i * ex, AXE_PREAMPLI_I + 150 * ey, PALETTE_16(9));
        ECRIRE(zc::FORMAT_NOMBRE(500 * i) + mirtexte::MICRO_S, 2500 * i * ex - h, AXE_PREAMPLI_I + 150 * ey, 15,
               PALETTE_16(9));
    }
}

void MIRTALE::CONSTANTE_List_Click()
{
    CONSTANTE_List->setVisible(false);
    CONSTANTE_label->setVisible(false);
    ANNULER_Label->setVisible(false);
    const int ligne = CONSTANTE_List->ListIndex();
    if (ligne < 0 || ligne > 10 || CONSTANTES[ligne] == DERIVE1_L)
        return;
    DERIVE1_L = CONSTANTES[ligne];
    PREAMPLIF();
}

// The display gain's bounds are those of the amplifier's traces (PAS_GAIN).
void MIRTALE::PREAMPLI_M_Label_Click()
{
    if (PAS_GAIN(GAIN_PREAMPLI_S, CRAN_PREAMPLI_I, -1, PREAMPLI_M_Label, PREAMPLI_P_Label))
        TRACE_PREAMPLI();
}

void MIRTALE::PREAMPLI_P_Label_Click()
{
    if (PAS_GAIN(GAIN_PREAMPLI_S, CRAN_PREAMPLI_I, 1, PREAMPLI_M_Label, PREAMPLI_P_Label))
        TRACE_PREAMPLI();
}
