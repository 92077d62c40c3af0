// The adjustment sub-panels: the amplifier's column of trace legends on
// their baselines, the oscilloscope's four headings on one line with their
// blocks, the A.D.C.'s blocks in the command row, the spectrum display
// options with their enabled states.
#include "MirtaleFixture.h"

using namespace Qt::Literals::StringLiterals;
using mirtest::rangee;
using mirtest::droite;
using mirtest::visible;

namespace {

using Panneaux = MirtaleParTaille;

// Horizontal midpoint of a label, from its left edge plus half its width; a label at Left 100 with
// Width 50 gives 125.
double centre(const zc::Label *l) { return l->Left() + l->Width() / 2; }

// The block rule under a heading: " Variation " centred, " Action " under
// it as wide, " - " left and " + " right of each, the four of one width.
void verifierBloc(const zc::Label *X, const zc::Label *V, const zc::Label *pV, const zc::Label *mV,
                  const zc::Label *A, const zc::Label *pA, const zc::Label *mA)
{
    EXPECT_EQ(V->Caption(), u" Variation "_s);
    EXPECT_EQ(A->Caption(), u" Action "_s);
    // Compared with a 1e-9 tolerance rather than exactly, because the two midpoints come from
    // different sums and halvings and may differ in the last bits.
    EXPECT_NEAR(centre(V), centre(X), 1e-9);
    // Each row sits 1.1 heights below the one above it; a heading at Top 100 with Height 20 puts "
    // Variation " at 122.
    EXPECT_DOUBLE_EQ(V->Top(), X->Top() + 1.1 * X->Height());
    EXPECT_DOUBLE_EQ(A->Top(), V->Top() + 1.1 * V->Height());
    EXPECT_DOUBLE_EQ(A->Left(), V->Left());
    EXPECT_DOUBLE_EQ(A->Width(), V->Width());
    // The four sign buttons must all share the width of the " + " next to " Variation ".
    for (const zc::Label *b : {pV, mV, pA, mA})
        EXPECT_DOUBLE_EQ(b->Width(), pV->Width());
    // Buttons sit flush against their text: " + " starts where the text ends, and " - " ends where
    // the text starts.
    EXPECT_DOUBLE_EQ(pV->Left(), droite(V));
    EXPECT_DOUBLE_EQ(droite(mV), V->Left());
    EXPECT_DOUBLE_EQ(pA->Left(), droite(A));
    EXPECT_DOUBLE_EQ(droite(mA), A->Left());
    EXPECT_DOUBLE_EQ(pV->Top(), V->Top());
    EXPECT_DOUBLE_EQ(mA->Top(), A->Top());
    EXPECT_EQ(pV->Caption(), u" + "_s);
    EXPECT_EQ(mV->Caption(), u" - "_s);
}

TEST_P(Panneaux, ReglagesDeLAmplificateur)
{
    rangee(*f, 3);
    // Shown by hand first, so that the check near the end proves that hovering " Réglages " hides
    // it.
    f->Label36->setVisible(true);
    // ASSERT stops the test here if the hover fails, since every later check needs the open panel.
    ASSERT_TRUE(mirtest::survoler(f->REGLAGES_Label));
    // Each row pairs a trace's axis position with its " Visualisation " legend and that legend's +
    // and - buttons.
    struct { double axe; zc::Label *l, *plus, *moins; } traces[] = {
        {f->AXE_PREAMPLI_I, f->VISU_PRE_Label, f->PREAMPLI_P_Label, f->PREAMPLI_M_Label},
        {f->AXE_INTEGRATION_I, f->VISU_INTEG_Label, f->INTEGR_P_Label, f->INTEGR_M_Label},
        {f->AXE_DERIVATION_I, f->VISU_DERIV_Label, f->DERIV_P_Label, f->DERIV_M_Label},
        {f->AXE_PZ_I, f->VISUPZ_Label, f->PZ_P_Label, f->PZ_M_Label},
    };
    for (const auto &t : traces) {
        const double H = t.l->Height();
        EXPECT_TRUE(visible(t.l));
        EXPECT_EQ(t.l->Caption(), u" Visualisation "_s);
        // The legend is centred vertically on its trace axis; with an axis at 300 and a height of
        // 20, its top is at 290.
        EXPECT_DOUBLE_EQ(t.l->Top(), t.axe - H / 2);
        // The left margin is five legend heights.
        EXPECT_DOUBLE_EQ(t.l->Left(), 5 * H);
        EXPECT_DOUBLE_EQ(t.plus->Left(), droite(t.l));
        EXPECT_DOUBLE_EQ(droite(t.moins), t.l->Left());
        EXPECT_DOUBLE_EQ(t.moins->Width(), t.plus->Width());
        EXPECT_TRUE(visible(t.plus));
        EXPECT_TRUE(visible(t.moins));
    }
    for (QWidget *w : {static_cast<QWidget *>(f->INTEGR_Label), static_cast<QWidget *>(f->INTEGR_List),
                       static_cast<QWidget *>(f->DERIV_Label), static_cast<QWidget *>(f->DERIV_List),
                       static_cast<QWidget *>(f->POLEZERO_Label), static_cast<QWidget *>(f->Label42)})
        EXPECT_TRUE(visible(w));
    EXPECT_FALSE(visible(f->Label36));
    // On screen 3 the pole-zero heading is green. The oscilloscope test expects grey once screen 4
    // is laid out again.
    EXPECT_EQ(f->POLEZERO_Label->BackColor(), QColor(0, 255, 0));
    verifierBloc(f->POLEZERO_Label, f->Label41, f->Label37, f->Label38, f->Label42, f->Label39, f->Label40);
    // Nothing of the panel below the window.
    EXPECT_LE(f->DERIV_List->Top() + f->DERIV_List->Height(), f->Height());
    EXPECT_LE(f->Label42->Top() + f->Label42->Height(), f->Height());
}

TEST_P(Panneaux, ReglagesDeLOscilloscope)
{
    // A visit to screen 3 first: the pole-zero heading turns grey again.
    rangee(*f, 3);
    // Laying out screen 4 after screen 3 is what must reset the pole-zero heading to grey, as
    // checked below.
    rangee(*f, 4);
    f->Label52->setBackColor(QColor(0, 0, 255)); // as a click on " Actif " leaves it
    ASSERT_TRUE(mirtest::survoler(f->REGLAGES_Label));
    // The quit label's height is the gap between neighbouring headings in the row.
    const double h = f->FIN->Height();
    const zc::Label *E = f->ECHELLE_Label;
    EXPECT_DOUBLE_EQ(E->Top(), f->REGLAGES_Label->Top() + 2 * f->REGLAGES_Label->Height());
    EXPECT_DOUBLE_EQ(E->Left(), E->Height());
    EXPECT_DOUBLE_EQ(f->OSCILLOSCOPE_List->Top(), E->Top() + 1.1 * E->Height());
    EXPECT_NEAR(f->OSCILLOSCOPE_List->Left() + f->OSCILLOSCOPE_List->Width() / 2, centre(E), 1e-9);
    // The headings follow each other with one gap each; if ECHELLE ends at 200 and the gap is 20,
    // the pole-zero heading starts at 220.
    EXPECT_DOUBLE_EQ(f->POLEZERO_Label->Left(), droite(E) + h);
    EXPECT_DOUBLE_EQ(f->GAIN_Label->Left(), droite(f->POLEZERO_Label) + h);
    EXPECT_DOUBLE_EQ(f->REJET_Label->Left(), droite(f->GAIN_Label) + h);
    for (const zc::Label *l : {f->POLEZERO_Label, f->GAIN_Label, f->REJET_Label})
        EXPECT_DOUBLE_EQ(l->Top(), E->Top());
    EXPECT_EQ(f->POLEZERO_Label->BackColor(), QColor(192, 192, 192));
    verifierBloc(f->POLEZERO_Label, f->Label41, f->Label37, f->Label38, f->Label42, f->Label39, f->Label40);
    verifierBloc(f->GAIN_Label, f->Label43, f->Label45, f->Label44, f->Label46, f->Label48, f->Label47);
    // The gain block starts on the same row as the pole-zero block.
    EXPECT_DOUBLE_EQ(f->Label43->Top(), f->Label41->Top());
    EXPECT_NEAR(centre(f->Label52), centre(f->REJET_Label), 1e-9);
    EXPECT_NEAR(centre(f->Label53), centre(f->REJET_Label), 1e-9);
    EXPECT_DOUBLE_EQ(f->Label52->Top(), f->REJET_Label->Top() + 1.1 * f->REJET_Label->Height());
    // Both steps use the rejection heading's height, not the height of Label52.
    EXPECT_DOUBLE_EQ(f->Label53->Top(), f->Label52->Top() + 1.1 * f->REJET_Label->Height());
    // Hovering keeps the colour set before it, so " Actif " stays as a click left it.
    EXPECT_EQ(f->Label52->BackColor(), QColor(0, 0, 255));
    EXPECT_EQ(f->Label53->BackColor(), QColor(0, 0, 255)); // " Inactif " as start-up left it
    for (QWidget *w : {static_cast<QWidget *>(f->Label52), static_cast<QWidget *>(f->Label53),
                       static_cast<QWidget *>(f->Label48), static_cast<QWidget *>(f->OSCILLOSCOPE_List)})
        EXPECT_TRUE(visible(w));
    // The panel holds inside the screen.
    EXPECT_LE(droite(f->Label53), f->Width());
    EXPECT_LE(droite(f->REJET_Label), f->Width());
}

TEST_P(Panneaux, BlocsDeLADC)
{
    rangee(*f, 5);
    // The blocks are laid out by calling these two methods directly, without the pointer.
    f->COMMANDES_EFFACE();
    f->GAIN2();
    const double h = f->FIN->Height();
    // On the A.D.C. screen the headings continue the command row to the right of STOCK_Label, one
    // gap apart, at its top.
    EXPECT_DOUBLE_EQ(f->POLEZERO_Label->Left(), droite(f->STOCK_Label) + h);
    EXPECT_DOUBLE_EQ(f->GAIN_Label->Left(), droite(f->POLEZERO_Label) + h);
    EXPECT_DOUBLE_EQ(f->REJET_Label->Left(), droite(f->GAIN_Label) + h);
    for (const zc::Label *l : {f->POLEZERO_Label, f->GAIN_Label, f->REJET_Label}) {
        EXPECT_DOUBLE_EQ(l->Top(), f->STOCK_Label->Top());
        EXPECT_TRUE(visible(const_cast<zc::Label *>(l)));
    }
    verifierBloc(f->GAIN_Label, f->Label43, f->Label45, f->Label44, f->Label46, f->Label48, f->Label47);
    verifierBloc(f->POLEZERO_Label, f->Label41, f->Label37, f->Label38, f->Label42, f->Label39, f->Label40);
    EXPECT_TRUE(visible(f->Label53));
}

TEST_P(Panneaux, OptionsDuSpectre)
{
    // Each case pairs a window size with whether " Centrer " is enabled: disabled at 4096, enabled
    // at 2048 and 64.
    const struct { int fenetre; bool centrer; } cas[] = {{4096, false}, {2048, true}, {64, true}};
    for (const auto &c : cas) {
        f->FENETRE1_I = static_cast<std::int16_t>(c.fenetre);
        // The screen is laid out again for each size before CHOIX_VISUE reads FENETRE1_I.
        rangee(*f, 6);
        f->CHOIX_VISUE();
        EXPECT_TRUE(visible(f->CENTRER_Label)) << c.fenetre;
        EXPECT_EQ(f->CENTRER_Label->isEnabled(), c.centrer) << c.fenetre;
        for (QWidget *w : {static_cast<QWidget *>(f->CONTENU_Label), static_cast<QWidget *>(f->CONTENU_M_Label),
                           static_cast<QWidget *>(f->CONTENU_P_Label), static_cast<QWidget *>(f->NBCANAUX_Label),
                           static_cast<QWidget *>(f->NBCANAUX_List)})
            EXPECT_TRUE(visible(w));
    }
    // The content " - " greyed at the plot unit, left as it was otherwise.
    f->GAIN_VISU_SPECTRO_S = static_cast<float>(f->UNIT_Y_VISU_I);
    // Enabled first, so the check below shows that CHOIX_VISUE itself greys it when the gain
    // equals the plot unit.
    f->CONTENU_M_Label->setEnabled(true);
    f->CHOIX_VISUE();
    EXPECT_FALSE(f->CONTENU_M_Label->isEnabled());
    // With the gain divided by 1.41421356, so no longer the plot unit, CHOIX_VISUE must keep
    // whichever state the button had. Both starting states are tried.
    for (bool avant : {true, false}) {
        f->GAIN_VISU_SPECTRO_S = static_cast<float>(f->UNIT_Y_VISU_I) / 1.41421356f;
        f->CONTENU_M_Label->setEnabled(avant);
        f->CHOIX_VISUE();
        EXPECT_EQ(f->CONTENU_M_Label->isEnabled(), avant);
    }
}

// Every test in the suite runs twice, once at 1024×768 and once at 1920×1080, the size reaching
// the fixture as its parameter.
INSTANTIATE_TEST_SUITE_P(DeuxEcrans, Panneaux, ::testing::Values(QSize(1024, 768), QSize(1920, 1080)));

} // namespace
