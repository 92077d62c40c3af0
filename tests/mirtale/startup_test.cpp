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

class Demarrage : public MirtaleTest
{
protected:
    void SetUp() override
    {
        MirtaleTest::SetUp();
        placerExponentiel(20000, 7);
    }
};

struct Ecran
{
    int l, h;
    float y;         // vertical layout unit
    double barre;    // title bar height, twips
    double icone;    // icon side
    double commande; // command size asked for, points
    int titreDepart; // first size of the title fitting
};

class Echelles : public Demarrage, public ::testing::WithParamInterface<Ecran> {};

TEST_P(Echelles, BarreDeTitreEtTailleDesCommandes)
{
    const Ecran e = GetParam();
    auto f = lancer(e.l, e.h);
    EXPECT_FLOAT_EQ(f->ECHELLEY_S, e.y);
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
    EXPECT_DOUBLE_EQ(f->GM_Image1->Left(), e.icone / 10);
    EXPECT_DOUBLE_EQ(f->GM_Image1->Top(), (e.barre - e.icone) / 2);

    EXPECT_DOUBLE_EQ(f->FIN->FontSize(), e.commande);
    EXPECT_DOUBLE_EQ(f->TAILLE_COMMANDES(), e.commande);
    EXPECT_EQ(f->FIN->Caption(), u"  Quitter  "_s);
    EXPECT_DOUBLE_EQ(f->FIN->Left(), e.l * 15.0 - f->FIN->Width() - f->FIN->Height());
    EXPECT_DOUBLE_EQ(f->FIN->Top(), (e.barre - f->FIN->Height()) / 2);
    EXPECT_TRUE(visible(f->FIN));

    // The title between the icon and the quit label, fitted from 17 units.
    const double place = f->FIN->Left() - f->GM_Image1->Width() - f->GM_Image1->Left();
    EXPECT_EQ(f->TITRE->Caption(), u" MIRTALE : DETECTEUR , la collection des charges "_s);
    EXPECT_LE(f->TITRE->FontSize(), e.titreDepart);
    EXPECT_DOUBLE_EQ(f->TITRE->Left(), f->GM_Image1->Left() + f->GM_Image1->Width());
    EXPECT_DOUBLE_EQ(f->TITRE->Width(), static_cast<float>(place));
    EXPECT_DOUBLE_EQ(f->TITRE->Top(), (e.barre - f->TITRE->Height()) / 2);
}

INSTANTIATE_TEST_SUITE_P(DeuxEcrans, Echelles,
                         ::testing::Values(Ecran{1024, 768, 1.28f, 800, 720, 14.4, 21},
                                           Ecran{1920, 1080, 1.8f, 1125, 1012.5, 20.25, 30}));

TEST_F(Demarrage, ValeursDuDossierDeLaFenetre)
{
    auto f = lancer(1024, 768);
    const float Y = f->ECHELLEY_S;
    EXPECT_EQ(f->ECRAN_I, 1);
    EXPECT_EQ(f->SOURCE_T, u"220 Rn"_s);
    EXPECT_FLOAT_EQ(f->ENERGIE_S, 6228);
    EXPECT_EQ(f->ACTIV_I, 40);
    EXPECT_EQ(f->DERIVE1_L, 500);
    EXPECT_EQ(f->GAIN_PREAMPLI_S, 880.0f / 6228.0f);
    EXPECT_EQ(f->RC_INT_I, 30);
    EXPECT_EQ(f->RC_DER_I, 30);
    EXPECT_EQ(f->GAIN_INTEGRATION_S, 1.0f / 1200);
    EXPECT_EQ(f->GAIN_DERIVATION_S, 1.0f / 700);
    EXPECT_EQ(f->GAIN_PZ_S, 1.0f / 700);
    EXPECT_EQ(f->COEF_PZ_S, 0.0f);
    EXPECT_EQ(f->PAS_PZ_S, 0.04f);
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
    EXPECT_EQ(f->SPECTRO_I, 0);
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
    EXPECT_EQ(f->AXE_SPECTRO_I, std::nearbyint(768 * 15 - 3 * ligne));
    const double unite = std::trunc(
        (f->AXE_SPECTRO_I - f->REPERE_HAUT->Top() - f->REPERE_HAUT->Height() - 2 * ligne) / 30);
    EXPECT_EQ(f->UNIT_Y_VISU_I, unite);
    EXPECT_GE(f->UNIT_Y_VISU_I, 1);
    EXPECT_EQ(f->GAIN_VISU_SPECTRO_S, static_cast<float>(unite));
    for (int i = 0; i <= 4098; ++i)
        ASSERT_EQ(f->SPECTRE_L[i], 0);
}

} // namespace
