// Start-up of the alpha chain window: layout units from the screen, the title
// bar, the command size, the red panel, the region-of-interest buttons and
// the defaults of the state record.
#include "MirtaleFixture.h"

#include "Twips.h"

#include <bit>
#include <cmath>

using namespace Qt::Literals::StringLiterals;
using mirtest::visible;

namespace {

// Fixture for the start-up tests: its SetUp runs the shared MirtaleTest set-up and then
// placerExponentiel(20000, 7), so every test here begins after both.
class Demarrage : public MirtaleTest
{
protected:
    void SetUp() override
    {
        MirtaleTest::SetUp();
        // Runs only after the base SetUp has returned, so it acts on whatever that set-up
        // prepared.
        placerExponentiel(20000, 7);
    }
};

// One screen size in pixels and the layout it should give. The window is l × 15 by h × 15 twips.
// In both rows y is h × 15 / 9000, the bar is 625 × y, the icon is 0.9 of the bar, and the command
// size is 11.25 × y. For 1024 × 768: y = 11520 / 9000 = 1.28, the bar is 800, the icon 720, and
// the command size 14.4.
struct Ecran
{
    int l, h;
    float y;         // vertical layout unit
    double barre;    // title bar height, twips
    double icone;    // icon side
    double commande; // command size asked for, points
    int titreDepart; // first size of the title fitting
};

// Parameterised form of the start-up fixture, run once for each Ecran below.
class Echelles : public Demarrage, public ::testing::WithParamInterface<Ecran> {};

TEST_P(Echelles, BarreDeTitreEtTailleDesCommandes)
{
    const Ecran e = GetParam();
    auto f = lancer(e.l, e.h);
    EXPECT_FLOAT_EQ(f->ECHELLEY_S, e.y);
    // The horizontal unit is the window width in twips over 12000. For 1024 pixels that is 15360 /
    // 12000 = 1.28.
    EXPECT_FLOAT_EQ(f->ECHELLEX_S, static_cast<float>(e.l * 15 / 12000.0));
    EXPECT_DOUBLE_EQ(f->Left(), 0);
    EXPECT_DOUBLE_EQ(f->Top(), 0);
    EXPECT_DOUBLE_EQ(f->Width(), e.l * 15.0);
    EXPECT_DOUBLE_EQ(f->Height(), e.h * 15.0);
    EXPECT_EQ(f->Caption(), u"MIRTALE"_s);

    EXPECT_DOUBLE_EQ(f->Picture1->Height(), e.barre);
    EXPECT_DOUBLE_EQ(f->Picture1->Width(), e.l * 15.0);
    EXPECT_DOUBLE_EQ(f->GM_Image1->Width(), e.icone);
    EXPECT_DOUBLE_EQ(f->GM_Image1->Height(), e.icone);
    // The icon sits a tenth of its side from the left and is centred in the bar's height. For 1024
    // × 768 that is left 72, top 40.
    EXPECT_DOUBLE_EQ(f->GM_Image1->Left(), e.icone / 10);
    EXPECT_DOUBLE_EQ(f->GM_Image1->Top(), (e.barre - e.icone) / 2);

    EXPECT_DOUBLE_EQ(f->FIN->FontSize(), e.commande);
    EXPECT_DOUBLE_EQ(f->TAILLE_COMMANDES(), e.commande);
    EXPECT_EQ(f->FIN->Caption(), u"  Quitter  "_s);
    // The quit label's right edge leaves a gap as wide as the label's own height.
    EXPECT_DOUBLE_EQ(f->FIN->Left(), e.l * 15.0 - f->FIN->Width() - f->FIN->Height());
    EXPECT_DOUBLE_EQ(f->FIN->Top(), (e.barre - f->FIN->Height()) / 2);
    EXPECT_TRUE(visible(f->FIN));

    // The title between the icon and the quit label, fitted from 17 units.
    const double place = f->FIN->Left() - f->GM_Image1->Width() - f->GM_Image1->Left();
    EXPECT_EQ(f->TITRE->Caption(), u" MIRTALE : DETECTEUR , la collection des charges "_s);
    // The title's size must not exceed trunc(17 × y): 17 × 1.28 = 21.76 gives 21, and 17 × 1.8 =
    // 30.6 gives 30.
    EXPECT_LE(f->TITRE->FontSize(), e.titreDepart);
    EXPECT_DOUBLE_EQ(f->TITRE->Left(), f->GM_Image1->Left() + f->GM_Image1->Width());
    // The expected width goes through float, so a width kept in single precision still compares
    // exactly.
    EXPECT_DOUBLE_EQ(f->TITRE->Width(), static_cast<float>(place));
    EXPECT_DOUBLE_EQ(f->TITRE->Top(), (e.barre - f->TITRE->Height()) / 2);
}

// The two rows cover both screen sizes. All their values scale with y (1.28 and 1.8).
INSTANTIATE_TEST_SUITE_P(DeuxEcrans, Echelles,
                         ::testing::Values(Ecran{1024, 768, 1.28f, 800, 720, 14.4, 21},
                                           Ecran{1920, 1080, 1.8f, 1125, 1012.5, 20.25, 30}));

TEST_F(Demarrage, ValeursDuDossierDeLaFenetre)
{
    auto f = lancer(1024, 768);
    // Axis positions below are the window's unscaled twips times this vertical unit, rounded to
    // the nearest integer.
    const float Y = f->ECHELLEY_S;
    EXPECT_EQ(f->ECRAN_I, 1);
    EXPECT_EQ(f->SOURCE_T, u"220 Rn"_s);
    EXPECT_FLOAT_EQ(f->ENERGIE_S, 6228);
    EXPECT_EQ(f->ACTIV_I, 40);
    EXPECT_EQ(f->DERIVE1_L, 500);
    // Exact comparison with the float quotient, so the default must be that same single-precision
    // value.
    EXPECT_EQ(f->GAIN_PREAMPLI_S, 880.0f / 6228.0f);
    EXPECT_EQ(f->RC_INT_I, 30);
    EXPECT_EQ(f->RC_DER_I, 30);
    EXPECT_EQ(f->GAIN_INTEGRATION_S, 1.0f / 1200);
    EXPECT_EQ(f->GAIN_DERIVATION_S, 1.0f / 700);
    EXPECT_EQ(f->GAIN_PZ_S, 1.0f / 700);
    EXPECT_EQ(f->COEF_PZ_S, 0.0f);
    EXPECT_EQ(f->PAS_PZ_S, 0.04f);
    // Compared bit for bit, so the exact float default is pinned with no tolerance.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(f->COEF_P_G_A_S), 0x3BE55A04u);
    EXPECT_EQ(f->PAS_G_A_S, 4.0f / 10000);
    EXPECT_EQ(f->GAIN_OSCILLO_S, 2000.0f);
    EXPECT_EQ(f->GAIN_OSCILLO_T, u" 2 V / div"_s);
    EXPECT_EQ(f->VISU_T, u"VISU_MAXI"_s);
    EXPECT_EQ(f->CODEUR_I, 4096);
    EXPECT_EQ(f->FENETRE_I, 4096);
    EXPECT_EQ(f->FENETRE1_I, 4096);
    EXPECT_EQ(f->PAS_I, 2);
    EXPECT_EQ(f->CANALDEBUT_I, 1);
    EXPECT_EQ(f->CANAUX_I, 0);
    EXPECT_EQ(f->TM_I, 0);
    EXPECT_EQ(f->REJETAUTO_I, 0);
    EXPECT_EQ(f->ETALON_I, 0);
    EXPECT_EQ(f->ETALONNAGE_I, 0);
    EXPECT_EQ(f->FIN_I, 0);
    EXPECT_EQ(f->AXE2_CHARGE_I, std::nearbyint(5400 * Y));
    EXPECT_EQ(f->AXE_DERIV_I, std::nearbyint(6000 * Y));
    EXPECT_EQ(f->AXE_PREAMPLI_I, std::nearbyint(1900 * Y));
    EXPECT_EQ(f->AXE_INTEGRATION_I, std::nearbyint(3800 * Y));
    EXPECT_EQ(f->AXE_DERIVATION_I, std::nearbyint(5700 * Y));
    EXPECT_EQ(f->AXE_PZ_I, std::nearbyint(7600 * Y));
    EXPECT_EQ(f->AXE_REJET_I, std::nearbyint(4400 * Y));
    // Spectrum plot unit: 30 units between the message band and the baseline.
    const double ligne = f->MOT1->Height();
    EXPECT_EQ(f->MOT1->Caption(), u"A"_s);
    EXPECT_DOUBLE_EQ(f->MOT1->FontSize(), 14.4);
    // The spectrum baseline lies three MOT1 line heights above the bottom of a 768-pixel window in
    // twips.
    EXPECT_EQ(f->AXE_SPECTRO_I, std::nearbyint(768 * 15 - 3 * ligne));
    // The plot unit is the height between the hidden top reference and the baseline, less two line
    // heights, split into 30 units and truncated.
    const double unite = std::trunc(
        (f->AXE_SPECTRO_I - f->REPERE_HAUT->Top() - f->REPERE_HAUT->Height() - 2 * ligne) / 30);
    EXPECT_EQ(f->UNIT_Y_VISU_I, unite);
    EXPECT_GE(f->UNIT_Y_VISU_I, 1);
    EXPECT_EQ(f->GAIN_VISU_SPECTRO_S, static_cast<float>(unite));
    // Every cell from 0 to 4098 starts at zero, including those past channel 4096.
    for (int i = 0; i <= 4098; ++i)
        ASSERT_EQ(f->SPECTRE_L[i], 0);
}


TEST_F(Demarrage, AncresPageEtBoutonsDeZone)
{
    auto f = lancer(1024, 768);
    // Bottom edge of the title bar. Both the command row and the page overlay hang from it.
    const double barre = f->Picture1->Top() + f->Picture1->Height();
    // The row's first command and the hidden reference under it.
    EXPECT_DOUBLE_EQ(f->COLLECTIONS->Top(), barre);
    EXPECT_DOUBLE_EQ(f->COLLECTIONS->Left(), 0);
    EXPECT_DOUBLE_EQ(f->REPERE_HAUT->Top(), barre + f->COLLECTIONS->Height());
    EXPECT_DOUBLE_EQ(f->REPERE_HAUT->Left(), (f->Width() - f->REPERE_HAUT->Width()) / 2);
    EXPECT_FALSE(visible(f->REPERE_HAUT));
    EXPECT_FALSE(visible(f->MOT1));

    // The page overlay under the title bar, hidden.
    EXPECT_DOUBLE_EQ(f->Picture2->Top(), barre);
    EXPECT_DOUBLE_EQ(f->Picture2->Width(), f->Width());
    EXPECT_DOUBLE_EQ(f->Picture2->Height(), f->Height());
    EXPECT_EQ(f->Picture2->toolTip(), u" Cliquez pour fermer cette page "_s);
    EXPECT_DOUBLE_EQ(f->BLANCS->Width(), f->Picture2->Width());
    for (QWidget *w : {static_cast<QWidget *>(f->Picture2), static_cast<QWidget *>(f->BLANCS),
                       static_cast<QWidget *>(f->AMPLI_Image), static_cast<QWidget *>(f->SYNOPTIQUE_Image)})
        EXPECT_FALSE(visible(w));
    // All thirty page lines start hidden and share the overlay's closing tooltip.
    for (int n = 1; n <= 30; ++n) {
        EXPECT_FALSE(visible(f->LIGNE(n)));
        EXPECT_EQ(f->LIGNE(n)->toolTip(), u" Cliquez pour fermer cette page "_s);
    }
    EXPECT_EQ(f->SYNOPTIQUE_Image->toolTip(), u" Cliquez pour effacer "_s);

    // " SORTIR " in a box as wide and high as " MESURER ", at the right edge
    // under the row; " MESURER " and " MODIFIER " under it, as wide.
    zc::Label mesure(nullptr);
    // Reference label in the same font and size with a border and auto-size. Its " MESURER " box
    // gives the width and height that SORTIR must match.
    mesure.setFont(u"Microsoft Sans Serif"_s, 14.4);
    mesure.setBorder(true);
    mesure.setAutoSize(true);
    mesure.setCaption(u" MESURER "_s);
    EXPECT_EQ(f->SORTIR_Label->Caption(), u"SORTIR"_s);
    EXPECT_DOUBLE_EQ(f->SORTIR_Label->Width(), mesure.Width());
    EXPECT_DOUBLE_EQ(f->SORTIR_Label->Height(), mesure.Height());
    // SORTIR is placed at the window's right edge, with a gap equal to its own height.
    EXPECT_DOUBLE_EQ(f->SORTIR_Label->Left(), f->Width() - f->SORTIR_Label->Width() - f->SORTIR_Label->Height());
    EXPECT_DOUBLE_EQ(f->SORTIR_Label->Top(), barre + f->COLLECTIONS->Height());
    EXPECT_DOUBLE_EQ(f->VALIDER_Label->Left(), f->SORTIR_Label->Left());
    EXPECT_DOUBLE_EQ(f->VALIDER_Label->Top(), f->SORTIR_Label->Top() + f->SORTIR_Label->Height());
    EXPECT_DOUBLE_EQ(f->MODIFIER_Label->Width(), f->SORTIR_Label->Width());
    EXPECT_DOUBLE_EQ(f->MODIFIER_Label->Top(), f->VALIDER_Label->Top() + f->VALIDER_Label->Height());
    EXPECT_EQ(f->MODIFIER_Label->Caption(), u" MODIFIER "_s);
    for (zc::Label *l : {f->VALIDER_Label, f->SORTIR_Label, f->MODIFIER_Label})
        EXPECT_FALSE(visible(l));

    // " Annuler " placed one label height under the bar, hidden.
    EXPECT_DOUBLE_EQ(f->ANNULER_Label->Top(), barre + f->ANNULER_Label->Height());
    // Annuler is placed one label height below the bar and starts hidden.
    EXPECT_FALSE(visible(f->ANNULER_Label));

    // The window opens on screen 1's row with nothing open.
    for (zc::Label *l : {f->COLLECTIONS, f->RAYON, f->PREAMPL, f->INFORMATIONS_Label})
        EXPECT_TRUE(visible(l));
    // None of the lists, panels or the calibration control is shown at start-up; only the first
    // row's commands are.
    for (QWidget *w : {static_cast<QWidget *>(f->TAUXINTER), static_cast<QWidget *>(f->TAUXINTER_List),
                       static_cast<QWidget *>(f->SOURCES2_List), static_cast<QWidget *>(f->Label36),
                       static_cast<QWidget *>(f->INFORMATIONS2_List), static_cast<QWidget *>(f->DISK_0),
                       static_cast<QWidget *>(f->ETALONNAGE_0), static_cast<QWidget *>(f->CONSTANTE_List)})
        EXPECT_FALSE(visible(w));
}

} // namespace
