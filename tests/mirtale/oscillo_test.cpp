// The oscilloscope screen through the window: the pulses of a trace, their
// gaps, the pick of a pulse by a click or by the step buttons, the
// single-pulse view with its amplitude, pile-up rejection and its band, and
// the pole-zero and gain buttons.
#include "ChaineFenetre.h"
#include "PicModele.h"

#include "ChaineAlpha.h"
#include "Twips.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

using namespace chainetest;

namespace {

// The oscilloscope on the start-up series of a file of 250s: pulses every
// 250 µs from sample 250.
std::unique_ptr<MIRTALE> oscilloscope(std::unique_ptr<MIRTALE> f)
{
    f->AMPLIF_MouseDown(1, 0, 0, 0);
    f->PZ_GAIN_Label_Click();
    return f;
}

} // namespace

TEST_F(ChaineFenetre, PulsesOfTheTraceAndTheirGaps)
{
    placer(zt::valueLines({250}, 400));
    auto f = oscilloscope(lancer());
    ASSERT_EQ(f->ECRAN_I, 4);
    ASSERT_EQ(f->DATES_IMP_I[0], 10);
    EXPECT_EQ(f->DATES_IMP_I[1], 250);
    EXPECT_EQ(f->DATES_IMP_I[10], 11500);
    EXPECT_EQ(f->NUMERO_I, 1);
    EXPECT_FALSE(f->Label51->isEnabled());
    EXPECT_TRUE(f->Label50->isEnabled());

    const double h = f->HAUTEUR_MOT(u"A"_qs);
    auto lecture = [&](const QString &t, int date) {
        return ecrit(*f, date * f->ECHELLEX_S, f->AXE_MESURE_I + 2 * h, t, 2);
    };
    EXPECT_TRUE(lecture(u"Impulsion n° 1  Ecart avec l'impulsion suivante = 250 µs   "_qs, 250));

    // the single pulse: green bars and its amplitude in mV, rounded down
    const int mv = static_cast<int>(std::floor(0.006999256 * mirtest::picModele(0)));
    EXPECT_TRUE(ecrit(*f, 500 * f->ECHELLEX_S, f->AXE_ECRAN_I + f->MOT1->Height(),
                      u"Impulsion n° 1  -  Amplitude = "_qs + QString::number(mv) + u" mV  "_qs, 9));

    f->Label50_Click();
    EXPECT_EQ(f->NUMERO_I, 2);
    EXPECT_TRUE(f->Label51->isEnabled());
    EXPECT_TRUE(lecture(u"Impulsion n° 2  Ecart avec la précédente = 250 µs . Ecart avec la suivante = 250 µs   "_qs,
                        1500));
    for (int i = 0; i < 20 && f->Label50->isEnabled(); ++i)
        f->Label50_Click();
    EXPECT_EQ(f->NUMERO_I, 10);
    const QString derniere = u"Impulsion n° 10  Ecart avec la précédente : 250 µs   "_qs;
    // the read-out of the last pulse ends at the window's right edge
    EXPECT_TRUE(ecrit(*f, f->Width() - f->LARGEUR_MOT(derniere), f->AXE_MESURE_I + 2 * h, derniere, 2));
    f->Label51_Click();
    EXPECT_EQ(f->NUMERO_I, 9);
}

TEST_F(ChaineFenetre, AClickPicksThePulseThatStartsAtMost5SamplesRightOfIt)
{
    placer(zt::valueLines({250}, 400));
    auto f = oscilloscope(lancer());
    const double ex = f->ECHELLEX_S;
    const double y = f->AXE_MESURE_I;
    struct Cas { double echantillon; int numero; };
    for (Cas c : {Cas{2750 - 5, 3}, Cas{2750 - 6, 2}, Cas{10, 1}, Cas{11900, 10}, Cas{2750 + 300, 3}}) {
        f->Form_MouseUp(1, 0, c.echantillon * ex, y);
        EXPECT_EQ(f->NUMERO_I, c.numero) << c.echantillon;
    }
    // the graticule and the title bar pick nothing
    f->Form_MouseUp(1, 0, 250 * ex, f->AXE_ECRAN_I - 100);
    EXPECT_EQ(f->NUMERO_I, 3);
    f->Form_MouseUp(1, 0, 250 * ex, f->BAS_REPERE() - 10);
    EXPECT_EQ(f->NUMERO_I, 3);
}

TEST_F(ChaineFenetre, ALonePulseShowsItsNumberWithoutAGap)
{
    placer(zt::valueLines({250}, 400));
    auto f = lancer();
    // the periodic generator at 500 /s, from the A.D.C. screen: intervals of
    // 2000 µs, one pulse in the 2400 µs of the trace
    f->SOURCE_T = u"Etalon1"_qs;
    f->ACTIV_I = 5;
    f->ECRAN_I = 5;
    f->PZ_GAIN_Label_Click();
    ASSERT_EQ(f->ECRAN_I, 4);
    EXPECT_EQ(f->INTERVALLES_I[0], 12);
    EXPECT_EQ(f->INTERVALLES_I[1], 2000);
    EXPECT_EQ(f->INTERVALLES_I[12], 2000);
    ASSERT_EQ(f->DATES_IMP_I[0], 1);
    EXPECT_EQ(f->DATES_IMP_I[1], 10000);
    EXPECT_FALSE(f->Label50->isEnabled());
    EXPECT_FALSE(f->Label51->isEnabled());
    const double h = f->HAUTEUR_MOT(u"A"_qs);
    EXPECT_TRUE(ecrit(*f, 10000 * f->ECHELLEX_S, f->AXE_MESURE_I + 2 * h, u"Impulsion n° 1"_qs, 2));
}

TEST_F(ChaineFenetre, PoleZeroCancelsTheUndershootOnTheScreen)
{
    placer(zt::valueLines({250}, 400));
    auto f = oscilloscope(lancer());
    // 100 samples after pulse 2, just under the baseline
    const double x = 1600 * f->ECHELLEX_S;
    const double y = f->AXE_MESURE_I + 2 * zc::twipsPerPixelY();
    EXPECT_EQ(f->surface.pixelAt(x, y), zc::PALETTE_16(10));
    // the step doubled, then the coefficient raised by it: 0.08
    f->Label37_Click();
    f->Label39_Click();
    EXPECT_FLOAT_EQ(f->COEF_PZ_S, 0.08f);
    EXPECT_EQ(f->surface.pixelAt(x, y), zc::PALETTE_16(15));
    const int mv = static_cast<int>(std::floor(0.006999256 * mirtest::picModele(0.08)));
    EXPECT_TRUE(ecrit(*f, 500 * f->ECHELLEX_S, f->AXE_ECRAN_I + f->MOT1->Height(),
                      u"Impulsion n° 1  -  Amplitude = "_qs + QString::number(mv) + u" mV  "_qs, 9));
}

TEST_F(ChaineFenetre, PoleZeroAndGainButtons)
{
    placer(zt::valueLines({250}, 400));
    auto f = oscilloscope(lancer());
    f->COEF_PZ_S = 0.02f;
    f->SPECTRE_L[100] = 7;
    f->Label40_Click();
    EXPECT_EQ(f->COEF_PZ_S, 0.0f);
    f->SPECTRE_L[100] = 7;
    f->Label40_Click(); // at 0: nothing at all
    EXPECT_EQ(f->SPECTRE_L[100], 7);

    // a gain below its step falls back to the step, never to 0
    f->COEF_P_G_A_S = 0.0001f;
    f->Label47_Click();
    EXPECT_EQ(f->COEF_P_G_A_S, f->PAS_G_A_S);

    // the steps stay finite and above zero however often they are clicked
    for (int i = 0; i < 40; ++i) {
        f->Label37_Click();
        f->Label45_Click();
    }
    EXPECT_LE(f->PAS_PZ_S, 0.04f * 1024);
    EXPECT_LE(f->PAS_G_A_S, 0.0004f * 1024);
    for (int i = 0; i < 20; ++i) {
        f->Label39_Click();
        f->Label48_Click();
    }
    EXPECT_TRUE(std::isfinite(f->COEF_PZ_S));
    EXPECT_TRUE(std::isfinite(f->COEF_P_G_A_S));
    EXPECT_GE(f->CANAL_I, 1);
    for (int i = 0; i < 60; ++i) {
        f->Label38_Click();
        f->Label44_Click();
    }
    EXPECT_GE(f->PAS_PZ_S, 0.04f / 1024);
    EXPECT_GE(f->PAS_G_A_S, 0.0004f / 1024);
}

TEST_F(ChaineFenetre, AStepClickOnTheADCScreenLeavesTheSpectrum)
{
    placer(zt::valueLines({250}, 400));
    auto f = lancer();
    f->ECRAN_I = 5;
    f->SPECTRE_L[10] = 5;
    f->Label37_Click();
    f->Label38_Click();
    f->Label44_Click();
    f->Label45_Click();
    EXPECT_EQ(f->SPECTRE_L[10], 5);
}

TEST_F(ChaineFenetre, RejectionSwitches)
{
    placer(zt::valueLines({250}, 400));
    auto f = oscilloscope(lancer());
    f->RC_INT_I = 10;
    f->COEF_PZ_S = 0.2f;
    f->SPECTRE_L[50] = 3;
    f->IMPULSIONS_L = 9;
    f->Label52_Click();
    EXPECT_EQ(f->TM_I, 9);
    EXPECT_EQ(f->REJETAUTO_I, 1);
    EXPECT_EQ(f->RC_INT_I, 30);
    EXPECT_EQ(f->RC_DER_I, 30);
    EXPECT_EQ(f->DERIVE1_L, 500);
    EXPECT_EQ(f->COEF_PZ_S, 0.077884f);
    EXPECT_EQ(f->SPECTRE_L[50], 0);
    EXPECT_EQ(f->IMPULSIONS_L, 0);
    EXPECT_EQ(f->Label52->BackColor(), QColor(0, 0, 255));
    // the band: every pulse of the file of 250s is 250 µs from its neighbours
    const QString titre = u"Impulsions après l'action de rejet sur 9 µs"_qs;
    const double h = f->HAUTEUR_MOT(u"A"_qs);
    EXPECT_TRUE(ecrit(*f, (f->Width() - f->LARGEUR_MOT(titre)) / 2, f->AXE_MESURE_I + 3 * h, titre, 6));
    EXPECT_EQ(f->surface.pixelAt(1520 * f->ECHELLEX_S, f->AXE_REJET_I - 3 * zc::twipsPerPixelY()),
              zc::PALETTE_16(6));

    f->SPECTRE_L[50] = 3;
    f->Label52_Click(); // already on
    EXPECT_EQ(f->SPECTRE_L[50], 3);

    f->Label53_Click();
    EXPECT_EQ(f->TM_I, 0);
    EXPECT_EQ(f->SPECTRE_L[50], 0);
    EXPECT_EQ(f->COEF_PZ_S, 0.077884f);
    EXPECT_EQ(f->surface.pixelAt(1520 * f->ECHELLEX_S, f->AXE_REJET_I - 3 * zc::twipsPerPixelY()),
              zc::PALETTE_16(15));
}

TEST_F(ChaineFenetre, SensitivityList)
{
    placer(zt::valueLines({250}, 400));
    auto f = oscilloscope(lancer());
    f->OSCILLOSCOPE_List->clickRow(9);
    EXPECT_EQ(f->GAIN_OSCILLO_S, 5.0f);
    EXPECT_EQ(f->GAIN_OSCILLO_T, u" 5 mV / div  "_qs);
    const double h = f->HAUTEUR_MOT(u"A"_qs);
    EXPECT_TRUE(ecrit(*f, 1, f->AXE_ECRAN_I - 3000 * f->ECHELLEY_S - h, u"    5 mV / div  "_qs, 9));
}

TEST_F(ChaineFenetre, ByTheMouseAPulseIsPickedAndRejectionSwitchedOn)
{
    placer(zt::valueLines({250}, 400));
    auto f = lancer();
    f->resize(f->size()); // the window as laid out, never shown
    zt::click(f->AMPLIF);
    ASSERT_EQ(f->ECRAN_I, 3);
    zt::click(f->PZ_GAIN_Label);
    ASSERT_EQ(f->ECRAN_I, 4);
    // a press and release on the trace just right of pulse 4's start
    zt::click(f.get(), (4000 + 10) * f->ECHELLEX_S, f->AXE_MESURE_I - 200);
    EXPECT_EQ(f->NUMERO_I, 4);
    // " Suivante " through the pulse choice that the pointer opens
    mirtest::survoler(f->IMPULSION_label);
    ASSERT_TRUE(visible(f->Label50));
    zt::click(f->Label50);
    EXPECT_EQ(f->NUMERO_I, 5);
    // " Actif " in the adjustment panel
    mirtest::survoler(f->REGLAGES_Label);
    ASSERT_TRUE(visible(f->Label52));
    zt::click(f->Label52);
    EXPECT_EQ(f->TM_I, 9);
}

TEST_F(ChaineFenetre, CoefficientsStopWhereTheAmplitudeWrittenIsStillTrue)
{
    placer(zt::valueLines({250}, 400));
    auto f = oscilloscope(lancer());
    // the gain stops at 1 mV per unit, then " + " does nothing; " - " comes back
    f->COEF_P_G_A_S = 0.9f;
    f->PAS_G_A_S = 0.4096f;
    f->Label48_Click();
    EXPECT_EQ(f->COEF_P_G_A_S, 1.0f);
    f->SPECTRE_L[100] = 7;
    f->Label48_Click();
    EXPECT_EQ(f->COEF_P_G_A_S, 1.0f);
    EXPECT_EQ(f->SPECTRE_L[100], 7);
    f->Label47_Click();
    EXPECT_FLOAT_EQ(f->COEF_P_G_A_S, 1.0f - 0.4096f);
    // the pole-zero fraction stops at a million
    f->COEF_PZ_S = 999990.0f;
    f->PAS_PZ_S = 40.96f;
    f->Label39_Click();
    EXPECT_EQ(f->COEF_PZ_S, 1e6f);
    f->Label39_Click();
    EXPECT_EQ(f->COEF_PZ_S, 1e6f);

    // Far above 32 bits, the amplitude written is the peak times the gain,
    // to the mV, not held at 2 147 483 647 mV.
    f->COEF_P_G_A_S = 0.5f;
    f->COEF_PZ_S = 5000.0f;
    f->Label39_Click();
    ASSERT_EQ(f->NUMERO_I, 1);
    const mir::Mesure m = mir::mesurer(f->DATES_IMP_I, f->SIGNAL_PZ_S, 1, f->RC_INT_I, f->RC_DER_I, f->COEF_P_G_A_S);
    const double attendu = std::floor(static_cast<double>(0.5f * m.P));
    ASSERT_GT(attendu, 3e9);
    EXPECT_TRUE(ecrit(*f, 500 * f->ECHELLEX_S, f->AXE_ECRAN_I + f->MOT1->Height(),
                      u"Impulsion n° 1  -  Amplitude = "_qs + QString::number(static_cast<long long>(attendu)) +
                          u" mV  "_qs,
                      9));
}

namespace {

// Whether a label is drawn with black text (enabled) rather than greyed:
// a black pixel inside its border.
bool texteNoir(QWidget *l)
{
    const QImage i = l->grab().toImage();
    for (int y = 1; y + 1 < i.height(); ++y)
        for (int x = 1; x + 1 < i.width(); ++x)
            if (i.pixelColor(x, y) == QColor(Qt::black))
                return true;
    return false;
}

} // namespace

// A pole-zero or gain button that a click would leave as it is (the
// coefficient at its cap or at its floor, a step at its bound) is greyed and
// takes no click; the other direction brings it back. By the mouse, on the
// oscilloscope's adjustment panel.
TEST_F(ChaineFenetre, CoefficientButtonsAreGreyedWhereTheyWouldDoNothing)
{
    placer(zt::valueLines({250}, 400));
    auto f = lancer();
    f->resize(f->size()); // the window as laid out, never shown
    zt::click(f->AMPLIF);
    zt::click(f->PZ_GAIN_Label);
    ASSERT_EQ(f->ECRAN_I, 4);
    mirtest::survoler(f->REGLAGES_Label);
    zc::Label *const boutons[] = {f->Label37, f->Label38, f->Label39, f->Label40,
                                  f->Label44, f->Label45, f->Label47, f->Label48};
    // at start-up every button has something to do (the pole-zero at 0 but
    // its " - ")
    for (zc::Label *l : boutons) {
        ASSERT_TRUE(visible(l));
        EXPECT_EQ(mirtest::atteignable(l), l != f->Label40) << l->Caption().toStdString();
        EXPECT_EQ(texteNoir(l), l != f->Label40);
    }

    struct Cas
    {
        const char *nom;
        float MIRTALE::*coef;
        float MIRTALE::*pas;
        float depart, pasDepart;
        zc::Label *MIRTALE::*bout;  // the button that reaches the bound
        zc::Label *MIRTALE::*autre; // the other direction
        float borne;
    };
    const Cas cas[] = {
        {"gain at its cap", &MIRTALE::COEF_P_G_A_S, &MIRTALE::PAS_G_A_S, 0.9f, 0.4096f, &MIRTALE::Label48,
         &MIRTALE::Label47, 1.0f},
        {"gain at its step", &MIRTALE::COEF_P_G_A_S, &MIRTALE::PAS_G_A_S, 0.0008f, 0.0004f, &MIRTALE::Label47,
         &MIRTALE::Label48, 0.0004f},
        {"pole-zero at its cap", &MIRTALE::COEF_PZ_S, &MIRTALE::PAS_PZ_S, 999990.0f, 40.96f, &MIRTALE::Label39,
         &MIRTALE::Label40, 1e6f},
        {"pole-zero at 0", &MIRTALE::COEF_PZ_S, &MIRTALE::PAS_PZ_S, 0.02f, 0.04f, &MIRTALE::Label40,
         &MIRTALE::Label39, 0.0f},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        MIRTALE &w = *f;
        w.*c.coef = c.depart;
        w.*c.pas = c.pasDepart;
        w.ETATS_REGLAGE();
        ASSERT_TRUE(mirtest::atteignable(w.*c.bout));
        zt::click(w.*c.bout);
        EXPECT_EQ(w.*c.coef, c.borne);
        EXPECT_FALSE(mirtest::atteignable(w.*c.bout));
        EXPECT_FALSE(texteNoir(w.*c.bout));
        EXPECT_TRUE(mirtest::atteignable(w.*c.autre));
        // greyed, it takes no click: the spectrum stays, and so does the
        // panel (nothing reaches the window under the button)
        f->SPECTRE_L[100] = 7;
        zt::click(w.*c.bout);
        EXPECT_EQ(w.*c.coef, c.borne);
        EXPECT_EQ(f->SPECTRE_L[100], 7);
        EXPECT_TRUE(visible(w.*c.bout));
        mirtest::survoler(f->REGLAGES_Label);
        EXPECT_FALSE(mirtest::atteignable(w.*c.bout));
        // the other direction brings it back
        zt::click(w.*c.autre);
        EXPECT_NE(w.*c.coef, c.borne);
        EXPECT_TRUE(mirtest::atteignable(w.*c.bout));
        EXPECT_TRUE(texteNoir(w.*c.bout));
    }

    // The gain at its step: " - " greyed until the step is halved.
    f->COEF_P_G_A_S = 0.0008f;
    f->PAS_G_A_S = 0.0004f;
    zt::click(f->Label47);
    ASSERT_FALSE(mirtest::atteignable(f->Label47));
    zt::click(f->Label44);
    EXPECT_TRUE(mirtest::atteignable(f->Label47));

    // The steps at their bounds: ten doublings or halvings from start-up.
    struct Pas
    {
        zc::Label *MIRTALE::*plus;
        zc::Label *MIRTALE::*moins;
    };
    for (const Pas &p : {Pas{&MIRTALE::Label37, &MIRTALE::Label38}, Pas{&MIRTALE::Label45, &MIRTALE::Label44}}) {
        MIRTALE &w = *f;
        for (zc::Label *MIRTALE::*un : {p.plus, p.moins}) {
            zc::Label *MIRTALE::*autre = un == p.plus ? p.moins : p.plus;
            for (int i = 0; i < 40 && mirtest::atteignable(w.*un); ++i)
                zt::click(w.*un);
            EXPECT_FALSE(mirtest::atteignable(w.*un));
            EXPECT_TRUE(mirtest::atteignable(w.*autre));
            zt::click(w.*autre);
            EXPECT_TRUE(mirtest::atteignable(w.*un));
        }
    }

    // A step lost in the coefficient's rounding: the pole-zero near its cap
    // with the smallest step; both " Action " buttons greyed, and back once
    // the step is large enough to move it.
    f->COEF_PZ_S = 999999.0f;
    while (mirtest::atteignable(f->Label38))
        zt::click(f->Label38);
    EXPECT_FALSE(mirtest::atteignable(f->Label39));
    EXPECT_FALSE(mirtest::atteignable(f->Label40));
    while (!mirtest::atteignable(f->Label39))
        zt::click(f->Label37);
    EXPECT_TRUE(mirtest::atteignable(f->Label40));
    EXPECT_GT(f->COEF_PZ_S + f->PAS_PZ_S, f->COEF_PZ_S);

    // The panel opened again shows the states of the values (the gain at its
    // cap), as " Actif " sets the pole-zero.
    f->COEF_P_G_A_S = 1.0f;
    mirtest::survoler(f->AMPLIF);
    ASSERT_FALSE(visible(f->Label48));
    mirtest::survoler(f->REGLAGES_Label);
    EXPECT_FALSE(mirtest::atteignable(f->Label48));
    f->COEF_PZ_S = 1e6f;
    f->ETATS_REGLAGE();
    zt::click(f->Label52);
    EXPECT_EQ(f->COEF_PZ_S, 0.077884f);
    EXPECT_TRUE(mirtest::atteignable(f->Label39));
}

// ---------------------------------------------------------------------------
// The single-pulse view and the spectrum: one verdict for each pulse

namespace {

enum class Legende { Rejetee, Amplitude, Numero, Aucune };

const char *nom(Legende l)
{
    switch (l) {
    case Legende::Rejetee:
        return "rejected";
    case Legende::Amplitude:
        return "its amplitude";
    case Legende::Numero:
        return "its number alone";
    case Legende::Aucune:
        break;
    }
    return "no caption";
}

// What the caption under the graticule says of pulse k: "rejetée" in light
// red, its amplitude in light blue, or its number alone in light blue.
Legende legende(MIRTALE &f, int k)
{
    const double x = 500 * f.ECHELLEX_S, y = f.AXE_ECRAN_I + f.MOT1->Height();
    const QString numero = u"Impulsion n° "_qs + QString::number(k);
    if (ecrit(f, x, y, numero + u"   rejetée"_qs, 12))
        return Legende::Rejetee;
    if (ecrit(f, x, y, numero + u"  -  Amplitude ="_qs, 9))
        return Legende::Amplitude;
    if (ecrit(f, x, y, numero, 9))
        return Legende::Numero;
    return Legende::Aucune;
}

int dernierDebut(const MIRTALE &f)
{
    return mir::dernierDebutMesurable(f.RC_INT_I, f.RC_DER_I, f.DERIVE1_L, f.COEF_PZ_S);
}

// What a run does with each pulse of the trace in place, entry k for pulse
// k: the run measures the pulses in order on the A.D.C. screen, up to the
// last that starts at or before the last measurable sample, each counted in
// one cell (the rejected ones as such). Nothing of the window is left
// changed.
struct Compte
{
    bool mesuree = false;
    bool rejetee = false;
};

std::vector<Compte> passeDuSpectre(MIRTALE &f)
{
    const std::int16_t ecran = f.ECRAN_I, numero = f.NUMERO_I;
    const std::vector<std::int32_t> spectre(f.SPECTRE_L, f.SPECTRE_L + 4099);
    const int n = f.DATES_IMP_I[0];
    std::vector<Compte> comptes(static_cast<std::size_t>(n + 1));
    f.ECRAN_I = 5;
    f.INDICE_COMPTAGE_I = 1;
    const int m = mir::impulsionsMesurables(f.DATES_IMP_I, dernierDebut(f));
    for (int k = 1; k <= m; ++k) {
        f.NUMERO_I = static_cast<std::int16_t>(k);
        f.REJET_I = 0;
        const long long avant = std::accumulate(f.SPECTRE_L, f.SPECTRE_L + 4099, 0LL);
        f.IMPULSION_AMPLITUDE();
        const long long apres = std::accumulate(f.SPECTRE_L, f.SPECTRE_L + 4099, 0LL);
        comptes[static_cast<std::size_t>(k)] = {true, f.REJET_I != 0};
        // counted once, but for an accepted pulse of channel 1
        EXPECT_EQ(apres - avant, f.REJET_I != 0 || f.CANAL_I > 1 ? 1 : 0) << k;
    }
    std::copy(spectre.begin(), spectre.end(), f.SPECTRE_L);
    f.ECRAN_I = ecran;
    f.NUMERO_I = numero;
    return comptes;
}

// What pulse k of the trace in place should be, from the dates alone: past
// the end when it starts after the last measurable sample; otherwise
// rejected when rejection is on and a neighbour of the trace lies closer
// than 45 samples.
Legende attendue(const MIRTALE &f, int k)
{
    const int n = f.DATES_IMP_I[0];
    auto d = [&](int i) { return static_cast<int>(f.DATES_IMP_I[i]); };
    if (d(k) > dernierDebut(f))
        return Legende::Numero;
    const bool empilee = f.TM_I > 0 && n > 1 && ((k > 1 && d(k) - d(k - 1) < 45) || (k < n && d(k + 1) - d(k) < 45));
    return empilee ? Legende::Rejetee : Legende::Amplitude;
}

// The pulses of the trace in place whose start lies within `marge` samples
// of the last measurable one, or past it: each shown on its own on the
// oscilloscope, its caption against the run's pass over the same trace and
// against the dates. Returns how many of each caption were seen.
std::map<Legende, int> verifierLeBord(MIRTALE &f, int marge, const std::string &reglage)
{
    std::map<Legende, int> vus;
    const int dernier = dernierDebut(f);
    const std::vector<Compte> spectre = passeDuSpectre(f);
    const int n = f.DATES_IMP_I[0];
    for (int k = 1; k <= n; ++k) {
        if (f.DATES_IMP_I[k] < dernier - marge)
            continue;
        f.NUMERO_I = static_cast<std::int16_t>(k);
        f.OSCILLO_VISU();
        const Legende vue = legende(f, k);
        const Compte &c = spectre[static_cast<std::size_t>(k)];
        const Legende duSpectre = !c.mesuree ? Legende::Numero : c.rejetee ? Legende::Rejetee : Legende::Amplitude;
        const std::string ou = reglage + ", pulse " + std::to_string(k) + " of " + std::to_string(n) + " at " +
                               std::to_string(f.DATES_IMP_I[k]) + ", last measurable start " +
                               std::to_string(dernier);
        EXPECT_STREQ(nom(vue), nom(duSpectre)) << ou;
        EXPECT_STREQ(nom(vue), nom(attendue(f, k))) << ou;
        // A measured pulse's bar at its top: light red exactly when rejected.
        if (vue == Legende::Rejetee || vue == Legende::Amplitude) {
            const int haut = mir::distancePic(f.RC_INT_I, f.RC_DER_I, f.DERIVE1_L, f.COEF_PZ_S);
            const double x = (500 + 20 * haut + 10) * f.ECHELLEX_S;
            const double y = f.AXE_ECRAN_I - 500 * f.ECHELLEY_S - 2 * zc::twipsPerPixelY();
            EXPECT_EQ(f.surface.pixelAt(x, y).name().toStdString(),
                      zc::PALETTE_16(vue == Legende::Rejetee ? 12 : 10).name().toStdString())
                << ou;
        }
        ++vus[vue];
    }
    return vus;
}

} // namespace

// The view says "rejetée" exactly for the pulses the spectrum rejects, at
// the end of the trace above all: a pulse whose top lies in the trace is
// measured and shown with its amplitude, rejected or not as the spectrum
// judges it; a later one, which the spectrum neither measures, counts nor
// rejects, is shown with its number alone. First on the series the program
// builds, for the periodic generator at several rates and for sources and
// the random generator at high rates, with several shaping constants,
// rejection on and off.
TEST_F(ChaineFenetre, AtTheEndOfTheTraceTheViewRejectsWhatTheSpectrumRejects)
{
    placerExponentiel(20000, 11);
    auto f = lancer();
    struct Reglage
    {
        const char *source;
        std::int16_t activ; // rate / 100
        std::int16_t rcInt, rcDer;
        bool rejet;
        int series;
    };
    // "Etalon1" is the periodic generator (" Cycliques "), "Etalon2" the
    // random one (" Aléatoires ").
    const Reglage reglages[] = {
        {"Etalon1", 750, 30, 30, false, 1},  {"Etalon1", 750, 30, 30, true, 1},  {"Etalon1", 1000, 10, 10, false, 1},
        {"Etalon1", 1000, 30, 30, true, 1},  {"Etalon1", 500, 100, 30, false, 1}, {"Etalon1", 250, 20, 60, false, 1},
        {"Etalon1", 150, 60, 100, false, 1}, {"Etalon1", 200, 40, 50, false, 1}, {"Etalon1", 80, 100, 100, false, 1},
        {"220 Rn", 1000, 30, 30, true, 12},  {"220 Rn", 1000, 30, 30, false, 6}, {"241 Am", 500, 10, 30, false, 6},
        {"Etalon2", 1000, 30, 30, true, 12}, {"239 Pu", 750, 100, 10, false, 6},
    };
    std::map<Legende, int> vus;
    for (const Reglage &r : reglages) {
        f->SOURCE_T = QString::fromUtf8(r.source);
        f->ACTIV_I = r.activ;
        f->Label53_Click();
        f->RC_INT_I = r.rcInt;
        f->RC_DER_I = r.rcDer;
        if (r.rejet)
            f->Label52_Click();
        for (int s = 0; s < r.series; ++s) {
            // a fresh series from the data file, as from the A.D.C. screen
            f->ECRAN_I = 5;
            f->PZ_GAIN_Label_Click();
            ASSERT_EQ(f->ECRAN_I, 4);
            const std::string reglage = std::string(r.source) + " at " + std::to_string(r.activ * 100) +
                                        " int/s, RC " + std::to_string(r.rcInt) + "/" + std::to_string(r.rcDer) +
                                        (r.rejet ? ", rejection on" : "") + ", series " + std::to_string(s);
            for (auto [l, n] : verifierLeBord(*f, 60, reglage))
                vus[l] += n;
        }
    }
    f->Label53_Click();
    // every verdict was met at the end of a trace
    for (Legende l : {Legende::Rejetee, Legende::Amplitude, Legende::Numero})
        EXPECT_GT(vus[l], 0) << nom(l);
}

// Then on traces laid out around the last measurable start for each
// setting: a pulse on every start a pulse can take (every fifth sample) from
// about 10 samples before it to 12 after it, or to the end of the trace, and
// before it a neighbour 40, 45 or 300 samples earlier (piled up with it or
// not while rejection is on).
TEST_F(ChaineFenetre, PulsesAroundTheLastMeasurableStartAreShownAsTheSpectrumCountsThem)
{
    placerExponentiel(20000, 5);
    auto f = oscilloscope(lancer());
    struct Reglage
    {
        std::int16_t rcInt, rcDer;
        std::int32_t derive;
        float coefPz;
        bool rejet;
        const char *source;
    };
    const Reglage reglages[] = {
        {30, 30, 500, 0.0f, false, "220 Rn"},  {30, 30, 500, 0.077884f, true, "220 Rn"},
        {10, 10, 500, 0.0f, false, "Etalon1"}, {100, 100, 500, 0.2f, false, "241 Am"},
        {100, 10, 50, 0.0f, false, "220 Rn"},  {20, 60, 5000, 0.5f, false, "Etalon1"},
        {60, 20, 500, 0.077884f, false, "Etalon2"},
    };
    std::map<Legende, int> vus;
    int autourDuBord = 0;
    for (const Reglage &r : reglages) {
        f->Label53_Click();
        if (r.rejet)
            f->Label52_Click();
        f->RC_INT_I = r.rcInt;
        f->RC_DER_I = r.rcDer;
        f->DERIVE1_L = r.derive;
        f->COEF_PZ_S = r.coefPz;
        f->SOURCE_T = QString::fromUtf8(r.source);
        const int dernier = dernierDebut(*f);
        // the samples a pulse can start on: every fifth
        const int premier = (dernier - 10) / 5 * 5 + 5;
        for (int p = premier; p <= std::min(dernier + 12, 12000); p += 5) {
            for (int ecart : {40, 45, 300}) {
                // pulse 1 at 1000, pulse 2 `ecart` before pulse 3 at p
                f->INTERVALLES_I[0] = 3;
                f->INTERVALLES_I[1] = 200;
                f->INTERVALLES_I[2] = static_cast<std::int16_t>((p - ecart - 1000) / 5);
                f->INTERVALLES_I[3] = static_cast<std::int16_t>(ecart / 5);
                f->MISE_EN_FORME();
                ASSERT_EQ(f->DATES_IMP_I[0], 3);
                ASSERT_EQ(f->DATES_IMP_I[3], p);
                autourDuBord += std::abs(p - dernier) <= 5;
                const std::string reglage = "RC " + std::to_string(r.rcInt) + "/" + std::to_string(r.rcDer) +
                                            ", decay " + std::to_string(r.derive) + ", P.Z. " +
                                            std::to_string(r.coefPz) + (r.rejet ? ", rejection on" : "") + ", " +
                                            r.source + ", gap " + std::to_string(ecart);
                for (auto [l, n] : verifierLeBord(*f, ecart + 10, reglage))
                    vus[l] += n;
            }
        }
    }
    f->Label53_Click();
    EXPECT_GE(autourDuBord, 2 * 3 * std::size(reglages));
    for (Legende l : {Legende::Rejetee, Legende::Amplitude, Legende::Numero})
        EXPECT_GT(vus[l], 0) << nom(l);
}

// The periodic generator's last pulse: " Cycliques " at 75 000 int/s,
// " P.Z. et GAIN ", and " Suivante " up to the last pulse, n° 184 at sample
// 11960. Its peak window passes sample 12000, its top does not: it is shown
// with its amplitude, that of the pulses before it, and every series of an
// acquisition counts it at the line.
TEST_F(ChaineFenetre, TheGeneratorsLastPulseAt75000IsShownAndCountedAtTheLine)
{
    placer(zt::valueLines({250}, 400));
    auto f = lancer();
    ASSERT_EQ(f->ECRAN_I, 1);
    f->CYCLIQUE_MouseDown(1, 0, 0, 0);
    f->TAUXINTER_List->clickRow(11);
    ASSERT_EQ(f->ACTIV_I, 750);
    f->AMPLIF_MouseDown(1, 0, 0, 0);
    f->PZ_GAIN_Label_Click();
    ASSERT_EQ(f->ECRAN_I, 4);
    ASSERT_EQ(f->DATES_IMP_I[0], 184);
    for (int i = 0; i < 300 && f->Label50->isEnabled(); ++i)
        f->Label50_Click();
    ASSERT_EQ(f->NUMERO_I, 184);
    EXPECT_EQ(f->DATES_IMP_I[184], 11960);
    EXPECT_EQ(dernierDebut(*f), 11978);
    EXPECT_STREQ(nom(legende(*f, 184)), nom(Legende::Amplitude));
    auto amplitude = [&](int k) {
        const mir::Mesure m =
            mir::mesurer(f->DATES_IMP_I, f->SIGNAL_PZ_S, k, f->RC_INT_I, f->RC_DER_I, f->COEF_P_G_A_S);
        return mir::amplitudeMv(f->COEF_P_G_A_S, m.P);
    };
    EXPECT_EQ(amplitude(184), amplitude(183));
    EXPECT_TRUE(ecrit(*f, 500 * f->ECHELLEX_S, f->AXE_ECRAN_I + f->MOT1->Height(),
                      u"Impulsion n° 184  -  Amplitude = "_qs + QString::number(amplitude(184)) + u" mV  "_qs, 9));
    const std::vector<Compte> spectre = passeDuSpectre(*f);
    EXPECT_TRUE(spectre[184].mesuree);
    EXPECT_FALSE(spectre[184].rejetee);

    // An acquisition of a few series on the spectrometry screen: 184 pulses a
    // series, none past the end, the last one's channel that of the line.
    f->SPECTRO_Label_Click();
    mirtest::enregistrerPassages(*f, 4);
    ASSERT_GT(f->IMPULSIONS_L, 0);
    EXPECT_EQ(f->IMPULSIONS_L % 184, 0) << f->IMPULSIONS_L;
    EXPECT_EQ(f->NUMERO_I, 185);
    EXPECT_EQ(f->SPECTRE_L[1], 0);
    const long long total = std::accumulate(f->SPECTRE_L + 1, f->SPECTRE_L + 4097, 0LL);
    EXPECT_EQ(total, f->IMPULSIONS_L);
    const auto ligne = std::max_element(f->SPECTRE_L + 1, f->SPECTRE_L + 4097) - f->SPECTRE_L;
    EXPECT_EQ(f->CANAL_I, ligne) << "the last pulse measured";
    EXPECT_GE(f->SPECTRE_L[ligne], f->IMPULSIONS_L / 184 * 150);
}
