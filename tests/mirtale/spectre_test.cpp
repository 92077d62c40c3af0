// The spectrum screens as a user meets them: the display window chosen in
// the list and centred by a click, the content scale, the cursor read-out
// under the plot and the region of interest with its results.
#include "MirtaleFixture.h"

#include "Numbers.h"
#include "Spectrometrie.h"
#include "Twips.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <cmath>
#include <functional>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using mirtest::visible;

namespace {

// The spectrum screen at 1024 × 768, with an exponential spectrum placed before launch and the
// channel-count list filled if start-up left it empty.
class Spectre : public MirtaleTest
{
protected:
    void SetUp() override
    {
        MirtaleTest::SetUp();
        placerExponentiel(20000, 7);
        w = lancer(1024, 768);
        // The seven window sizes, as start-up lists them.
        if (w->NBCANAUX_List->count() == 0)
            for (const char *r : {"  4096   ", "  2048   ", "  1024   ", "    512   ", "    256   ", "    128   ",
                                  "      64   "})
                w->NBCANAUX_List->AddItem(QString::fromLatin1(r));
        // Opens screen 6 with the whole 4096-channel window.
        w->SPECTRO_Label_Click();
    }

    // x in twips of the middle of channel n's bar in the current window.
    double xCanal(int n) const
    {
        const int i = n - w->CANALDEBUT_I;
        // The plot starts at 512 unscaled twips and each channel is PAS_I wide; adding 0.5 aims at
        // the bar's middle, so in the whole window, where PAS_I is 2, channel 1 sits at 513 ×
        // ECHELLEX_S.
        return (512 + w->PAS_I * (i + 0.5)) * w->ECHELLEX_S;
    }
    // Five plot units above the axis, inside the plot, where the cursor follows the pointer.
    double yTrace() const { return w->AXE_SPECTRO_I - 5 * w->UNIT_Y_VISU_I; }
    void pointer(int n) { w->Form_MouseMove(0, 0, xCanal(n), yTrace()); }
    void pointerX(double x) { w->Form_MouseMove(0, 0, x, yTrace()); }

    // The window size chosen in the list, then centred on channel n by a
    // click anywhere on the window.
    void fenetre(int ligne, int n)
    {
        w->NBCANAUX_List->clickRow(ligne);
        // Row 0 is the whole window, which needs no centring click.
        if (ligne == 0)
            return;
        pointer(n);
        w->Form_Click();
    }

    std::unique_ptr<MIRTALE> w;
};

} // namespace

TEST_F(Spectre, WholeWindowAtStart)
{
    EXPECT_EQ(w->ECRAN_I, 6);
    EXPECT_EQ(w->FENETRE_I, 4096);
    EXPECT_EQ(w->CANALDEBUT_I, 1);
    // The step is 8192 divided by the window size: 8192 / 4096 = 2.
    EXPECT_EQ(w->PAS_I, 2);
    EXPECT_EQ(w->ECHELLE_V_L, 30);
}

TEST_F(Spectre, CentringTableThroughTheListAndAClick)
{
    struct Cas
    {
        int ligne, centre, debut, taille;
    };
    // Row 3 is 512 channels centred on 3000, so it starts at 3000 − 256 = 2744. Near the start the
    // window is held at channel 1 (10 with 1024 channels). Near the end it is held so the window
    // ends at 4096: 4096 − 256 = 3840, 4096 − 64 = 4032.
    const std::vector<Cas> cas = {{3, 3000, 2744, 512}, {2, 10, 1, 1024},   {4, 4000, 3840, 256},
                                  {6, 4096, 4032, 64},  {1, 2048, 1024, 2048}, {5, 1, 1, 128}};
    for (const Cas &c : cas) {
        // Back to the whole window, so each case centres from the same state.
        fenetre(0, 0);
        ASSERT_EQ(w->FENETRE_I, 4096);
        w->NBCANAUX_List->clickRow(c.ligne);
        // Nothing moves before the click; the prompt waits for it.
        EXPECT_EQ(w->FENETRE_I, 4096);
        EXPECT_EQ(w->SOURIS_T, u"centrer"_s);
        EXPECT_FALSE(w->MESURE_Label->isEnabled());
        pointer(c.centre);
        // The cursor's channel is the window start plus CANAUX_I, the offset under the pointer.
        EXPECT_EQ(w->CANALDEBUT_I + w->CANAUX_I, c.centre);
        w->Form_Click();
        EXPECT_EQ(w->SOURIS_T, QString());
        EXPECT_EQ(w->CANALDEBUT_I, c.debut) << c.centre;
        EXPECT_EQ(w->FENETRE_I, c.taille);
        EXPECT_EQ(w->PAS_I, 8192 / c.taille);
        EXPECT_TRUE(w->MESURE_Label->isEnabled());
    }
    fenetre(0, 0);
    EXPECT_EQ(w->CANALDEBUT_I, 1);
    EXPECT_EQ(w->FENETRE_I, 4096);
}

TEST_F(Spectre, CursorIndexForEachWindowSizeNeverPassesChannel4096)
{
    for (int ligne = 0; ligne <= 6; ++ligne) {
        fenetre(ligne, 4096);
        const double fin = w->Width();
        // Sweeps the whole form width every 37 twips, margins included.
        for (double x = 0; x < fin; x += 37) {
            pointerX(x);
            const int n = w->CANALDEBUT_I + w->CANAUX_I;
            ASSERT_GE(n, 1);
            ASSERT_LE(n, 4096) << "x " << x << " window " << w->FENETRE_I;
        }
        pointerX(fin - 1);
        EXPECT_EQ(w->CANALDEBUT_I + w->CANAUX_I, 4096);
        pointerX(0);
        EXPECT_EQ(w->CANAUX_I, 0);
    }
}

TEST_F(Spectre, CursorIgnoresThePointerAboveThePlot)
{
    pointer(2000);
    // The window starts at channel 1, so channel 2000 is offset 1999.
    ASSERT_EQ(w->CANAUX_I, 1999);
    // 31 units above the axis is past the top line, drawn 30 units up, so the cursor keeps its
    // last value.
    w->Form_MouseMove(0, 0, xCanal(100), w->AXE_SPECTRO_I - 31 * w->UNIT_Y_VISU_I);
    EXPECT_EQ(w->CANAUX_I, 1999);
    // Below the axis it still follows.
    w->Form_MouseMove(0, 0, xCanal(100), w->AXE_SPECTRO_I + 500);
    EXPECT_EQ(w->CANAUX_I, 99);
}

TEST_F(Spectre, SmallWindowsHighlightTheBarUnderTheCursor)
{
    w->SPECTRE_L[3000] = 10;
    fenetre(6, 3000);
    pointer(3000);
    const double yBarre = w->AXE_SPECTRO_I - 2;
    // The bar under the cursor takes palette colour 13; once the cursor moves off it, the bar is
    // green again.
    EXPECT_EQ(w->surface.pixelAt(xCanal(3000), yBarre), zc::PALETTE_16(13));
    pointer(3001);
    EXPECT_EQ(w->surface.pixelAt(xCanal(3000), yBarre), QColor(0, 255, 0));
}

TEST_F(Spectre, ContentScaleStepsAndLimits)
{
    const float u = static_cast<float>(w->UNIT_Y_VISU_I);
    w->CONTENU_P_Label_Click();
    // One + step divides the display gain by √2, and the full scale is recomputed from the new
    // gain.
    EXPECT_EQ(w->ECHELLE_V_L, spectro::pleineEchelle(static_cast<std::int16_t>(u), u / std::sqrt(2.0f)));
    EXPECT_TRUE(w->CONTENU_M_Label->isEnabled());
    w->CONTENU_M_Label_Click();
    EXPECT_FLOAT_EQ(w->GAIN_VISU_SPECTRO_S, u);
    EXPECT_FALSE(w->CONTENU_M_Label->isEnabled());
    EXPECT_EQ(w->ECHELLE_V_L, 30);
    // However often + is pressed, the full scale stays positive and no higher than
    // PLEINE_ECHELLE_MAX.
    for (int k = 0; k < 300; ++k)
        w->CONTENU_P_Label_Click();
    EXPECT_GT(w->ECHELLE_V_L, 0);
    EXPECT_LE(w->ECHELLE_V_L, spectro::PLEINE_ECHELLE_MAX);
}

TEST_F(Spectre, ResetScaleNeverExceedsThePlotUnit)
{
    w->RAZ_SPECTRE(MIRTALE::Vidage::Cellules);
    EXPECT_LE(w->GAIN_VISU_SPECTRO_S, static_cast<float>(w->UNIT_Y_VISU_I));
    EXPECT_GE(w->ECHELLE_V_L, 0);
}

TEST_F(Spectre, BarsAboveFullScaleReachTheTopLineAfterEveryRedraw)
{
    // A peak far above the full scale of 30 counts.
    for (int c = 1990; c <= 2010; ++c)
        w->SPECTRE_L[c] = 1000;
    // The pixel row just under the top line, over the peak.
    auto sousLeHaut = [&] {
        // One pixel row below the top line: a clipped bar must still reach it after each redraw.
        const int y = zc::pxY(w->AXE_SPECTRO_I - 30 * w->UNIT_Y_VISU_I) + 1;
        return w->surface.picture().pixelColor(zc::pxX(xCanal(2000)), y);
    };
    const QColor vert(0, 255, 0);
    struct Cas
    {
        const char *redessin;
        std::function<void()> faire;
    };
    const std::vector<Cas> cas = {
        {" + then - ",
         [&] {
             w->CONTENU_P_Label_Click();
             w->CONTENU_M_Label_Click();
         }},
        {"window of 64 on 2000", [&] { fenetre(6, 2000); }},
        {"screen 5 with a window of 64", [&] { w->CAD_Label_Click(); }},
        {"back to screen 6", [&] { w->SPECTRO_Label_Click(); }},
        {"whole window", [&] { fenetre(0, 0); }},
        {"frame", [&] { w->CADRE_SPECTRE(); }},
    };
    for (const Cas &c : cas) {
        c.faire();
        EXPECT_EQ(sousLeHaut(), vert) << c.redessin;
    }
}

// ---------------------------------------------------------------------------
// Region of interest
// ---------------------------------------------------------------------------

namespace {
class Zone : public Spectre
{
protected:
    // BORNE_I walks 0 → 1, waiting for limit 1, → 11 once it is set, → 2, → 12; each ASSERT stops
    // the test at the first wrong step.
    void mesurer(int l1, int l2)
    {
        w->MESURE_Label_Click();
        ASSERT_EQ(w->BORNE_I, 0);
        w->VALIDER_Label_Click();
        ASSERT_EQ(w->BORNE_I, 1);
        pointer(l1);
        w->Form_Click();
        ASSERT_EQ(w->BORNE_I, 11);
        w->VALIDER_Label_Click();
        ASSERT_EQ(w->BORNE_I, 2);
        pointer(l2);
        w->Form_Click();
        ASSERT_EQ(w->BORNE_I, 12);
    }
};
} // namespace

TEST_F(Zone, OneTwoOne)
{
    w->SPECTRE_L[1000] = 1;
    w->SPECTRE_L[1001] = 2;
    w->SPECTRE_L[1002] = 1;
    mesurer(1000, 1002);
    EXPECT_EQ(w->LIMITE1_I, 1000);
    EXPECT_EQ(w->SOMMECANAUX_L, 4);
    // MOYENNE_S holds the mean channel × 100: counts 1, 2, 1 centre on 1001, giving 100100.
    EXPECT_FLOAT_EQ(w->MOYENNE_S, 100100.0f);
    // The variance (1 + 0 + 1) / 4 = 0.5 gives a sigma of 0.707, and 2.355 × 0.707 ≈ 1.665
    // truncates to 1.66.
    EXPECT_FLOAT_EQ(std::trunc(100 * w->LARGEUR_S) / 100, 1.66f);
    // The zone's mean channel is copied into the first calibration box.
    EXPECT_EQ(w->ETALON_CANAL_1->Text(), u" 1001"_s);
    EXPECT_TRUE(visible(w->MODIFIER_Label));
    EXPECT_TRUE(visible(w->SORTIR_Label));
    EXPECT_FALSE(visible(w->VALIDER_Label));
    // The zone stays coloured in the kept picture.
    EXPECT_EQ(w->surface.picture().pixelColor(zc::pxX(xCanal(1001)), zc::pxY(w->AXE_SPECTRO_I - 1)),
              zc::PALETTE_16(13));
}

TEST_F(Zone, LimitsInEitherOrderAndOneChannel)
{
    w->SPECTRE_L[2000] = 7;
    // A single-channel zone has no spread, so its width is 0.
    mesurer(2000, 2000);
    EXPECT_EQ(w->SOMMECANAUX_L, 7);
    EXPECT_FLOAT_EQ(w->MOYENNE_S, 200000.0f);
    EXPECT_EQ(w->LARGEUR_S, 0.0f);
    w->MODIFIER_Label_Click();
    EXPECT_EQ(w->BORNE_I, 1);
    // The limits are given right to left; the zone 1997 to 2003 still sums only channel 2000's
    // count of 7.
    pointer(2003);
    w->Form_Click();
    w->VALIDER_Label_Click();
    pointer(1997);
    w->Form_Click();
    EXPECT_EQ(w->SOMMECANAUX_L, 7);
}

TEST_F(Zone, EmptyZoneGivesItsMiddle)
{
    mesurer(100, 201);
    EXPECT_EQ(w->SOMMECANAUX_L, 0);
    // With no counts, the mean is the zone's middle: (100 + 201) / 2 = 150.5, stored as 15050.
    EXPECT_FLOAT_EQ(w->MOYENNE_S, 15050.0f);
    EXPECT_EQ(w->LARGEUR_S, 0.0f);
}

TEST_F(Zone, PointerAtTheRightEdgeNeverReadsPastTheSpectrum)
{
    w->SPECTRE_L[4096] = 3;
    // The cell past channel 4096 must never enter the sum.
    w->SPECTRE_L[4097] = 1000; // never a channel
    w->MESURE_Label_Click();
    w->VALIDER_Label_Click();
    pointerX(w->Width() - 1);
    w->Form_Click();
    EXPECT_EQ(w->LIMITE1_I, 4096);
    w->VALIDER_Label_Click();
    pointerX(w->Width() - 1);
    pointer(4090);
    pointerX(w->Width() - 1);
    w->Form_Click();
    EXPECT_EQ(w->SOMMECANAUX_L, 3);
}

TEST_F(Zone, CalibratedZoneReadsInKeV)
{
    w->SPECTRE_L[1000] = 1;
    w->SPECTRE_L[1001] = 2;
    w->SPECTRE_L[1002] = 1;
    w->ETALONNAGE_I = 1;
    w->PENTE_1_D = 1.5;
    w->ORIGINE_S = 10;
    mesurer(1000, 1002);
    // The energy comes from the mean channel: 1.5 × 1001 + 10 = 1511.5 keV.
    EXPECT_EQ(w->ENERGIE_T, u" Energie mesurée : 1511.5 keV "_s);
}

TEST_F(Zone, LiveLimitsLineCoversTheLineOfLimitOne)
{
    // Calibrated, limit 1's line carries its energy: longer than the live
    // line's first part, which shows none.
    w->SPECTRE_L[1000] = 2;
    w->SPECTRE_L[3452] = 5;
    w->ETALONNAGE_I = 1;
    w->PENTE_1_D = 1.5;
    w->ORIGINE_S = 10;
    w->MESURE_Label_Click();
    w->VALIDER_Label_Click();
    pointer(1000);
    w->Form_Click();
    ASSERT_EQ(w->BORNE_I, 11);
    w->VALIDER_Label_Click();
    ASSERT_EQ(w->BORNE_I, 2);

    // The band of the limits line as the screen shows it.
    const double hA = w->ANNULER_Label->Height(), AXE = w->AXE_SPECTRO_I;
    auto bande = [&] {
        // Composes the kept picture with the transient layer, as the screen shows them together.
        QImage ecran = w->surface.picture().copy();
        QPainter p(&ecran);
        p.drawImage(0, 0, w->surface.transient());
        p.end();
        const int y1 = zc::pxY(AXE + hA), y2 = zc::pxY(AXE + 2 * hA);
        return ecran.copy(0, y1, ecran.width(), y2 - y1);
    };
    pointer(3452);
    const QImage surLaLigneDeLimite1 = bande();
    // The same live line over a band emptied of limit 1's line.
    w->surface.AutoRedraw = true;
    // Blanks the band in the kept picture with palette colour 15, removing limit 1's drawn line
    // before the live line is drawn again.
    w->surface.Box(1, AXE + hA, w->Width(), AXE + 2 * hA, zc::PALETTE_16(15));
    pointer(3451);
    pointer(3452);
    // The live line alone must give the same band, so on the real screen it fully covers limit 1's
    // longer line.
    EXPECT_TRUE(zt::sameImage(bande(), surLaLigneDeLimite1));
}

TEST_F(Zone, SortirFromStateZeroBringsTheCommandsBack)
{
    w->MESURE_Label_Click();
    EXPECT_FALSE(visible(w->FIN));
    // Leaving from state 0, before any limit, brings the commands back and leaves BORNE_I at 0.
    w->SORTIR_Label_MouseUp(1, 0, 0, 0);
    EXPECT_TRUE(visible(w->FIN));
    EXPECT_FALSE(visible(w->SORTIR_Label));
    EXPECT_EQ(w->BORNE_I, 0);
}
