// The preamplifier and amplifier screens through the window: the charge
// staircase and the decaying output, the decay-constant list, the four
// stacked traces of the shaping amplifier, the RC lists and the display
// gains.
#include "ChaineFenetre.h"
#include "Mappages.h"

#include "Twips.h"

#include <cmath>
#include <cstdio>
#include <sys/resource.h>

using namespace chainetest;

TEST_F(ChaineFenetre, PreamplifierScreenDrawsTheStaircaseAndTheOutput)
{
    placer(zt::valueLines({250}, 400));
    auto f = lancer();
    f->PREAMPL_MouseDown(1, 0, 0, 0);
    EXPECT_EQ(f->ECRAN_I, 2);
    const QString titre =
        u" Signaux en sortie du PREAMPLIFICATEUR obtenus par une Dérivation de  50 µs  et d'une Amplification "_qs;
    EXPECT_TRUE(ecrit(*f, (f->Width() - f->LARGEUR_MOT(titre)) / 2, f->AXE2_CHARGE_I + f->HAUTEUR_FIN(), titre, 9));
    const double px = zc::twipsPerPixelY();
    // first interaction at 1 + 50 µs: the output rises there, not before
    EXPECT_EQ(f->surface.pixelAt(51 * f->ECHELLEX_S, f->AXE_DERIV_I - 3 * px), zc::PALETTE_16(9));
    EXPECT_EQ(f->surface.pixelAt(30 * f->ECHELLEX_S, f->AXE_DERIV_I - 3 * px), zc::PALETTE_16(15));
    // one charge of 6228 keV: the staircase stands 6228 / 60 units high after it
    const double marche = 6228.0 / 60;
    EXPECT_EQ(f->surface.pixelAt(200 * f->ECHELLEX_S, f->AXE2_CHARGE_I - marche / 2), zc::PALETTE_16(10));
    EXPECT_EQ(f->surface.pixelAt(200 * f->ECHELLEX_S, f->AXE2_CHARGE_I - marche - 3 * px), zc::PALETTE_16(15));
}

TEST_F(ChaineFenetre, DecayConstantListRedrawsScreen2Only)
{
    placer(zt::valueLines({250}, 400));
    auto f = lancer();
    f->PREAMPL_MouseDown(1, 0, 0, 0);
    f->AMPLIF_MouseDown(1, 0, 0, 0);
    const float avant = f->SIGNAL_PREAMPLI_S[450];
    f->PREAMPL_MouseDown(1, 0, 0, 0);
    f->CONSTANTE_List->clickRow(7); // 100 µs
    EXPECT_EQ(f->DERIVE1_L, 1000);
    EXPECT_EQ(f->ECRAN_I, 2);
    EXPECT_EQ(f->SIGNAL_PREAMPLI_S[450], avant); // the amplifier keeps the old signal
    f->AMPLIF_MouseDown(1, 0, 0, 0);
    EXPECT_GT(f->SIGNAL_PREAMPLI_S[450], avant);
}

TEST_F(ChaineFenetre, AmplifierScreenRunsTheChainAndDrawsItsFourTraces)
{
    placer(zt::valueLines({250}, 400));
    auto f = lancer();
    f->AMPLIF_MouseDown(1, 0, 0, 0);
    EXPECT_EQ(f->ECRAN_I, 3);
    ASSERT_EQ(f->DATES_IMP_I[0], 10);
    EXPECT_EQ(f->DATES_IMP_I[1], 250);
    for (int t = 1; t <= 12009; ++t)
        ASSERT_EQ(f->SIGNAL_PZ_S[t], f->SIGNAL_DERIVATION_S[t]) << t;
    // each pulse of the file of 250s has the same energy, 6228 keV, stepped
    // onto what is left of the one before at the sample before
    EXPECT_EQ(f->SIGNAL_PREAMPLI_S[250], 6228.0f);
    EXPECT_NEAR(f->SIGNAL_PREAMPLI_S[1500], 6228.0 * (1 + std::exp(-2.5 * 1249 / 500)), 0.001);

    const double px = zc::twipsPerPixelY();
    const double x = (250 + 22) * f->ECHELLEX_S;
    EXPECT_EQ(f->surface.pixelAt(x, f->AXE_INTEGRATION_I - 3 * px), zc::PALETTE_16(6));
    EXPECT_EQ(f->surface.pixelAt(x, f->AXE_DERIVATION_I - 3 * px), zc::PALETTE_16(13));
    EXPECT_EQ(f->surface.pixelAt(x, f->AXE_PZ_I - 3 * px), zc::PALETTE_16(10));
    const QString legende = u"Intégration avec une constante de temps  RC(I) = 3 µs"_qs;
    const double h = f->HAUTEUR_MOT(legende);
    EXPECT_TRUE(ecrit(*f, f->HAUTEUR_FIN(), f->AXE_PREAMPLI_I + 1.5 * h, legende, 6));
}

TEST_F(ChaineFenetre, RCListsRerunTheChainFromTheirStage)
{
    placer(zt::valueLines({250}, 400));
    auto f = lancer();
    f->AMPLIF_MouseDown(1, 0, 0, 0);
    const float pre = f->SIGNAL_PREAMPLI_S[300];
    f->INTEGR_List->clickRow(4); // 5 µs
    EXPECT_EQ(f->RC_INT_I, 50);
    EXPECT_EQ(f->SIGNAL_PREAMPLI_S[300], pre); // the preamplifier signal is kept
    // the integrated step: (W + 1)² E once both sums are full, less the decay
    EXPECT_NEAR(f->SIGNAL_INTEGRATION_S[250 + 50], 26.0 * 26.0 * 6228.0, 26.0 * 26.0 * 6228.0 * 0.13);
    f->DERIV_List->clickRow(6); // 10 µs
    EXPECT_EQ(f->RC_DER_I, 100);
    for (int t = 1; t <= 50; ++t)
        ASSERT_EQ(f->SIGNAL_DERIVATION_S[t], 0.0f);
}

TEST_F(ChaineFenetre, DisplayGainsStepBy1Point1)
{
    placer(zt::valueLines({250}, 400));
    auto f = lancer();
    f->AMPLIF_MouseDown(1, 0, 0, 0);
    const float g = f->GAIN_PZ_S;
    f->PZ_P_Label_Click();
    EXPECT_EQ(f->GAIN_PZ_S, static_cast<float>(g * 1.1));
    f->PZ_M_Label_Click();
    EXPECT_NEAR(f->GAIN_PZ_S, g, g * 1e-6);
    const float gi = f->GAIN_INTEGRATION_S;
    f->INTEGR_M_Label_Click();
    EXPECT_EQ(f->GAIN_INTEGRATION_S, static_cast<float>(gi / 1.1));
    const float gp = f->GAIN_PREAMPLI_S;
    f->PREAMPLI_P_Label_Click();
    EXPECT_EQ(f->GAIN_PREAMPLI_S, static_cast<float>(gp * 1.1));
    // a gain set out of every bound never crashes a drawing
    for (int i = 0; i < 1000; ++i)
        f->GAIN_PZ_S = f->GAIN_PZ_S * 10.0f;
    f->TRACE_POLE_ZERO();
    f->GAIN_DERIVATION_S = std::nanf("");
    f->TRACE_DERIVATION();
}

TEST_F(ChaineFenetre, DisplayGainsStopAt72StepsEachWayAndEveryStepComesBack)
{
    placer(zt::valueLines({250}, 400));
    auto f = lancer();
    f->resize(f->size()); // the window as laid out, never shown
    zt::click(f->AMPLIF);
    ASSERT_EQ(f->ECRAN_I, 3);
    struct Paire
    {
        float MIRTALE::*gain;
        zc::Label *MIRTALE::*moins;
        zc::Label *MIRTALE::*plus;
        void (MIRTALE::*clicMoins)();
        void (MIRTALE::*clicPlus)();
    };
    const Paire paires[] = {
        {&MIRTALE::GAIN_PREAMPLI_S, &MIRTALE::PREAMPLI_M_Label, &MIRTALE::PREAMPLI_P_Label,
         &MIRTALE::PREAMPLI_M_Label_Click, &MIRTALE::PREAMPLI_P_Label_Click},
        {&MIRTALE::GAIN_INTEGRATION_S, &MIRTALE::INTEGR_M_Label, &MIRTALE::INTEGR_P_Label,
         &MIRTALE::INTEGR_M_Label_Click, &MIRTALE::INTEGR_P_Label_Click},
        {&MIRTALE::GAIN_DERIVATION_S, &MIRTALE::DERIV_M_Label, &MIRTALE::DERIV_P_Label,
         &MIRTALE::DERIV_M_Label_Click, &MIRTALE::DERIV_P_Label_Click},
        {&MIRTALE::GAIN_PZ_S, &MIRTALE::PZ_M_Label, &MIRTALE::PZ_P_Label, &MIRTALE::PZ_M_Label_Click,
         &MIRTALE::PZ_P_Label_Click},
    };
    const double haut = std::pow(1.1, 72);
    int n = 0;
    for (const Paire &p : paires) {
        MIRTALE &w = *f;
        const float depart = w.*p.gain;
        // far more presses of " + " than the bound: 72 steps taken, " + " greyed
        for (int i = 0; i < 500; ++i)
            (w.*p.clicPlus)();
        EXPECT_NEAR(w.*p.gain, depart * haut, depart * haut * 1e-4) << n;
        EXPECT_FALSE((w.*p.plus)->isEnabled()) << n;
        EXPECT_TRUE((w.*p.moins)->isEnabled()) << n;
        // " - " brings it back to its start-up value, and on down to the
        // other bound
        for (int i = 0; i < 72; ++i)
            (w.*p.clicMoins)();
        EXPECT_NEAR(w.*p.gain, depart, depart * 1e-4) << n;
        EXPECT_TRUE((w.*p.plus)->isEnabled()) << n;
        for (int i = 0; i < 500; ++i)
            (w.*p.clicMoins)();
        EXPECT_NEAR(w.*p.gain, depart / haut, depart / haut * 1e-4) << n;
        EXPECT_FALSE((w.*p.moins)->isEnabled()) << n;
        for (int i = 0; i < 72; ++i)
            (w.*p.clicPlus)();
        EXPECT_NEAR(w.*p.gain, depart, depart * 1e-4) << n;
        EXPECT_TRUE((w.*p.moins)->isEnabled() && (w.*p.plus)->isEnabled()) << n;
        ++n;
    }

    // By the mouse, on the panel: a greyed " + " takes no click, and the
    // trace of the pole-zero band stays drawn at the top gain.
    mirtest::survoler(f->REGLAGES_Label);
    ASSERT_TRUE(visible(f->PZ_P_Label));
    for (int i = 0; i < 80 && f->PZ_P_Label->isEnabled(); ++i)
        zt::click(f->PZ_P_Label);
    ASSERT_FALSE(f->PZ_P_Label->isEnabled());
    const float plafond = f->GAIN_PZ_S;
    EXPECT_TRUE(std::isfinite(plafond));
    zt::click(f->PZ_P_Label);
    EXPECT_EQ(f->GAIN_PZ_S, plafond);
    // 30 µs after pulse 2 the undershoot, far below the band's baseline
    EXPECT_EQ(f->surface.pixelAt(1650 * f->ECHELLEX_S, f->AXE_PZ_I + 2 * zc::twipsPerPixelY()),
              zc::PALETTE_16(10));
    zt::click(f->PZ_M_Label);
    EXPECT_TRUE(f->PZ_P_Label->isEnabled());
    EXPECT_NEAR(f->GAIN_PZ_S, plafond / 1.1, plafond * 1e-6);
}

// Every text of the amplifier screen is wiped before it is printed again: a
// display gain pressed any number of times and brought back, or an RC chosen
// and chosen back, leaves the screen as it was, pixel for pixel (printed
// over itself, a smoothed text darkens at every press).
TEST_F(ChaineFenetre, Screen3ComesBackPixelForPixelAfterItsButtonsAreUndone)
{
    placer(zt::valueLines({250}, 400));
    for (const QSize taille : {QSize(800, 600), QSize(1024, 768), QSize(1920, 1080)}) {
        const auto f = lancer(taille.width(), taille.height());
        f->resize(f->size()); // the window as laid out, never shown
        zt::click(f->AMPLIF);
        ASSERT_EQ(f->ECRAN_I, 3);
        ASSERT_TRUE(mirtest::survoler(f->REGLAGES_Label));
        const QImage depart = f->surface.picture().copy();
        // the top trace's time labels are on the picture
        const double hautEchelle = f->AXE_PREAMPLI_I + 150 * f->ECHELLEY_S;
        EXPECT_TRUE(ecrit(*f, 2500 * f->ECHELLEX_S - f->HAUTEUR_MOT(u"Signaux issus du préamplificateur"_qs),
                          hautEchelle, u" 500 µs"_qs, 9))
            << taille.width();

        struct Paire
        {
            zc::Label *MIRTALE::*plus;
            zc::Label *MIRTALE::*moins;
            const char *nom;
        };
        const Paire paires[] = {{&MIRTALE::PREAMPLI_P_Label, &MIRTALE::PREAMPLI_M_Label, "preamplifier"},
                                {&MIRTALE::INTEGR_P_Label, &MIRTALE::INTEGR_M_Label, "integration"},
                                {&MIRTALE::DERIV_P_Label, &MIRTALE::DERIV_M_Label, "derivation"},
                                {&MIRTALE::PZ_P_Label, &MIRTALE::PZ_M_Label, "pole-zero"}};
        for (const Paire &p : paires) {
            MIRTALE &w = *f;
            // six press and undo pairs, then 70 presses and their undoing
            for (int i = 0; i < 6; ++i) {
                zt::click(w.*p.plus);
                zt::click(w.*p.moins);
            }
            EXPECT_TRUE(zt::sameImage(f->surface.picture(), depart)) << p.nom << " " << taille.width();
            for (const auto &[un, autre] : {std::pair{p.plus, p.moins}, std::pair{p.moins, p.plus}}) {
                for (int i = 0; i < 70; ++i)
                    zt::click(w.*un);
                for (int i = 0; i < 70; ++i)
                    zt::click(w.*autre);
                EXPECT_TRUE(zt::sameImage(f->surface.picture(), depart)) << p.nom << " " << taille.width();
            }
        }

        // The RC lists: a new constant rewrites its caption, the old one back
        // leaves the screen as it was.
        f->INTEGR_List->clickRow(4);
        ASSERT_EQ(f->RC_INT_I, 50);
        f->INTEGR_List->clickRow(2);
        ASSERT_EQ(f->RC_INT_I, 30);
        f->DERIV_List->clickRow(6);
        ASSERT_EQ(f->RC_DER_I, 100);
        f->DERIV_List->clickRow(2);
        ASSERT_EQ(f->RC_DER_I, 30);
        EXPECT_TRUE(zt::sameImage(f->surface.picture(), depart)) << "RC " << taille.width();
    }
}

// The amplifier screens redraw their traces of one line per sample in room
// the heap keeps (LotTraits.h): a redraw maps no block of its own. After a
// first pass over the screens, counted two ways on the thread that draws:
// the mappings themselves (mmap, munmap and mremap calls, Mappages.h), none;
// and its page faults, fewer than 16 a redraw (a block of 64 KB or more,
// mapped afresh as the heap is set up (Heap.cpp), faults in 16 pages or more
// when it is written whole). Counted in a process started afresh, whose
// filter of the system's ends with it.
TEST_F(ChaineFenetre, RedrawsOfTheAmplifierScreensMapNothing)
{
#if defined(__SANITIZE_ADDRESS__) || !defined(MAPPAGES_COMPTES)
    GTEST_SKIP() << "counted on x86-64 with glibc's allocator only (AddressSanitizer's maps on its own)";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            placer(zt::valueLines({250, 30, 12, 400, 7, 90}, 400));
            const auto f = lancer(1920, 1080);
            f->resize(f->size()); // the window as laid out, never shown
            f->TM_I = 20;         // rejection on: the oscilloscope draws its fifth trace
            int redessins = 0;
            const auto tour = [&] {
                f->PREAMPL_MouseDown(1, 0, 0, 0); // its output, one line per µs
                f->AMPLIF_MouseDown(1, 0, 0, 0);  // the four bands
                f->PZ_P_Label_Click();            // the pole-zero band, twice
                f->PZ_M_Label_Click();
                f->INTEGR_P_Label_Click(); // the integration band, twice
                f->INTEGR_M_Label_Click();
                f->PZ_GAIN_Label_Click(); // the oscilloscope: the output and after rejection
                redessins += 7;
            };
            tour();
            tour();
            const auto fautes = [] {
                rusage u{};
                getrusage(RUSAGE_THREAD, &u);
                return u.ru_minflt;
            };
            if (!mappages::compter() || !mappages::piegeTenu()) {
                std::fprintf(stderr, "the mappings cannot be counted\n");
                zt::endChild(3);
            }
            redessins = 0;
            const long avant = fautes();
            for (int i = 0; i < 10; ++i)
                tour();
            const long faites = fautes() - avant;
            const mappages::Comptes m = mappages::arreter();
            std::fprintf(stderr,
                         "%d redraws: %ld mmap, %ld munmap, %ld mremap (largest %lu bytes), %ld page faults, screen %d\n",
                         redessins, m.mmap, m.munmap, m.mremap, m.plusGrand, faites, int{f->ECRAN_I});
            const bool ecran = f->ECRAN_I == 4;
            zt::endChild(ecran && m.total() == 0 && faites < 16L * redessins ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
#endif
}
