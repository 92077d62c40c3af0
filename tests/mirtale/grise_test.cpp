// Greyed buttons and commands of the window, by the mouse: a click, a double
// click or a press dragged away on any of them changes nothing at all. No
// panel closes, no pulse is picked on the oscilloscope, no centring is made,
// nothing is redrawn: the window under the control gets nothing either.
#include "ChaineFenetre.h"

#include <QTest>
#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

using namespace chainetest;

namespace {

// What a click could change on the window: the controls shown, the picture,
// and the values the buttons and the window's own mouse handlers set.
struct Etat
{
    std::vector<std::string> montres;
    QImage image;
    std::vector<std::pair<std::string, double>> valeurs;
    QString souris;
};

std::string decrire(const QWidget *w)
{
    if (auto *l = dynamic_cast<const zc::Label *>(w))
        return "label \"" + l->Caption().toStdString() + "\" at " + std::to_string(l->Left()) + ", " +
               std::to_string(l->Top());
    return std::string(w->metaObject()->className()) + " " + w->objectName().toStdString() + " at " +
           std::to_string(w->x()) + ", " + std::to_string(w->y());
}

Etat etat(MIRTALE &f)
{
    Etat e;
    for (const QWidget *w : f.findChildren<QWidget *>())
        if (w->isVisibleTo(&f))
            e.montres.push_back(decrire(w));
    std::sort(e.montres.begin(), e.montres.end());
    e.image = f.surface.picture().copy();
    e.valeurs = {{"ECRAN_I", f.ECRAN_I},
                 {"NUMERO_I", f.NUMERO_I},
                 {"COEF_PZ_S", f.COEF_PZ_S},
                 {"PAS_PZ_S", f.PAS_PZ_S},
                 {"COEF_P_G_A_S", f.COEF_P_G_A_S},
                 {"PAS_G_A_S", f.PAS_G_A_S},
                 {"GAIN_PREAMPLI_S", f.GAIN_PREAMPLI_S},
                 {"GAIN_INTEGRATION_S", f.GAIN_INTEGRATION_S},
                 {"GAIN_DERIVATION_S", f.GAIN_DERIVATION_S},
                 {"GAIN_PZ_S", f.GAIN_PZ_S},
                 {"CRAN_PREAMPLI_I", f.CRAN_PREAMPLI_I},
                 {"CRAN_INTEGRATION_I", f.CRAN_INTEGRATION_I},
                 {"CRAN_DERIVATION_I", f.CRAN_DERIVATION_I},
                 {"CRAN_PZ_I", f.CRAN_PZ_I},
                 {"TM_I", f.TM_I},
                 {"FENETRE_I", f.FENETRE_I},
                 {"FENETRE1_I", f.FENETRE1_I},
                 {"CANALDEBUT_I", f.CANALDEBUT_I},
                 {"CANAUX_I", f.CANAUX_I},
                 {"BORNE_I", f.BORNE_I},
                 {"GAIN_VISU_SPECTRO_S", f.GAIN_VISU_SPECTRO_S},
                 {"A_I", f.A_I}};
    e.souris = f.SOURIS_T;
    return e;
}

void comparer(const Etat &apres, const Etat &avant)
{
    EXPECT_TRUE(zt::sameControlsShown(apres.montres, avant.montres));
    EXPECT_TRUE(zt::sameImage(apres.image, avant.image)) << "the window's picture";
    EXPECT_TRUE(zt::sameValues(apres.valeurs, avant.valeurs));
    EXPECT_EQ(apres.souris, avant.souris);
}

// Every gesture on a control that must be shown and greyed: the window stays
// as it was.
void rienNeBouge(MIRTALE &f, QWidget *c)
{
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(visible(c));
    ASSERT_FALSE(c->isEnabled());
    const Etat avant = etat(f);
    for (const zt::Gesture &g : zt::mouseGestures(400)) {
        SCOPED_TRACE(g.name);
        g.make(c);
        comparer(etat(f), avant);
        EXPECT_FALSE(c->isEnabled());
    }
}

} // namespace

class Grise : public ChaineFenetre
{
protected:
    void SetUp() override
    {
        ChaineFenetre::SetUp();
        placer(zt::valueLines({250}, 400));
        f = lancer();
        f->resize(f->size()); // the window as laid out, never shown
    }

    // PREAMPLI., AMPLI., " P.Z. et GAIN " clicked, " Réglages " pointed at:
    // the oscilloscope with its settings panel open.
    void reglagesOscillo()
    {
        zt::click(f->PREAMPL);
        zt::click(f->AMPLIF);
        zt::click(f->PZ_GAIN_Label);
        ASSERT_EQ(f->ECRAN_I, 4);
        ASSERT_TRUE(mirtest::survoler(f->REGLAGES_Label));
        ASSERT_TRUE(visible(f->POLEZERO_Label));
    }

    std::unique_ptr<MIRTALE> f;
};

// The P.Z. " Action - " greyed at 0 on the settings panel of the
// oscilloscope, reached as a user reaches it: no gesture on it closes the
// panel or picks a pulse.
TEST_F(Grise, PoleZeroMinusAtZeroClosesNothingAndPicksNoPulse)
{
    reglagesOscillo();
    ASSERT_EQ(f->COEF_PZ_S, 0.0f);
    rienNeBouge(*f, f->Label40);
}

// Each pole-zero and gain button greyed by its own click at its bound (the
// " Variation " steps pressed until they grey), then clicked again.
TEST_F(Grise, PoleZeroAndGainButtonsAtTheirBounds)
{
    struct Cas
    {
        const char *nom;
        zc::Label *MIRTALE::*bouton;
        std::function<void(MIRTALE &)> avant; // brings its value next to the bound
    };
    const Cas cas[] = {
        {"P.Z. Action + at its cap", &MIRTALE::Label39,
         [](MIRTALE &w) {
             w.COEF_PZ_S = 999990.0f;
             w.PAS_PZ_S = 40.96f;
         }},
        {"P.Z. Action - back to 0", &MIRTALE::Label40,
         [](MIRTALE &w) {
             w.COEF_PZ_S = 0.02f;
             w.PAS_PZ_S = 0.04f;
         }},
        {"P.Z. Variation +", &MIRTALE::Label37, nullptr},
        {"P.Z. Variation -", &MIRTALE::Label38, nullptr},
        {"gain Action + at its cap", &MIRTALE::Label48,
         [](MIRTALE &w) {
             w.COEF_P_G_A_S = 0.9f;
             w.PAS_G_A_S = 0.4096f;
         }},
        {"gain Action - at its step", &MIRTALE::Label47,
         [](MIRTALE &w) {
             w.COEF_P_G_A_S = 0.0008f;
             w.PAS_G_A_S = 0.0004f;
         }},
        {"gain Variation +", &MIRTALE::Label45, nullptr},
        {"gain Variation -", &MIRTALE::Label44, nullptr},
    };
    reglagesOscillo();
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        zc::Label *b = (*f).*c.bouton;
        if (c.avant) {
            c.avant(*f);
            f->ETATS_REGLAGE();
        }
        for (int i = 0; i < 40 && b->isEnabled(); ++i)
            zt::click(b);
        rienNeBouge(*f, b);
        // the other direction of the same row brings it back
        f->COEF_PZ_S = 5000.0f;
        f->PAS_PZ_S = 0.04f;
        f->COEF_P_G_A_S = 0.007f;
        f->PAS_G_A_S = 0.0004f;
        f->ETATS_REGLAGE();
        ASSERT_TRUE(b->isEnabled());
    }
}

// The display gains of the amplifier screen, greyed by the click that takes
// them to their last step.
TEST_F(Grise, DisplayGainsAtTheirBounds)
{
    zt::click(f->AMPLIF);
    ASSERT_EQ(f->ECRAN_I, 3);
    ASSERT_TRUE(mirtest::survoler(f->REGLAGES_Label));
    struct Cas
    {
        zc::Label *MIRTALE::*bouton;
        std::int16_t MIRTALE::*cran;
        int sens;
    };
    const Cas cas[] = {
        {&MIRTALE::PREAMPLI_P_Label, &MIRTALE::CRAN_PREAMPLI_I, 1},
        {&MIRTALE::PREAMPLI_M_Label, &MIRTALE::CRAN_PREAMPLI_I, -1},
        {&MIRTALE::INTEGR_P_Label, &MIRTALE::CRAN_INTEGRATION_I, 1},
        {&MIRTALE::INTEGR_M_Label, &MIRTALE::CRAN_INTEGRATION_I, -1},
        {&MIRTALE::DERIV_P_Label, &MIRTALE::CRAN_DERIVATION_I, 1},
        {&MIRTALE::DERIV_M_Label, &MIRTALE::CRAN_DERIVATION_I, -1},
        {&MIRTALE::PZ_P_Label, &MIRTALE::CRAN_PZ_I, 1},
        {&MIRTALE::PZ_M_Label, &MIRTALE::CRAN_PZ_I, -1},
    };
    for (const Cas &c : cas) {
        zc::Label *b = (*f).*c.bouton;
        SCOPED_TRACE(decrire(b));
        (*f).*c.cran = static_cast<std::int16_t>(c.sens * (MIRTALE::CRANS_GAIN - 1));
        zt::click(b);
        rienNeBouge(*f, b);
        (*f).*c.cran = 0;
        b->setEnabled(true);
    }
}

// " Précédente " at the first pulse and " Suivante " at the last, in the
// pulse choice the pointer opens on the oscilloscope.
TEST_F(Grise, PulseStepsAtTheEnds)
{
    zt::click(f->AMPLIF);
    zt::click(f->PZ_GAIN_Label);
    ASSERT_EQ(f->ECRAN_I, 4);
    ASSERT_TRUE(mirtest::survoler(f->IMPULSION_label));
    ASSERT_EQ(f->NUMERO_I, 1);
    rienNeBouge(*f, f->Label51);
    for (int i = 0; i < 20 && f->Label50->isEnabled(); ++i)
        zt::click(f->Label50);
    ASSERT_EQ(f->NUMERO_I, f->DATES_IMP_I[0]);
    rienNeBouge(*f, f->Label50);
}

// The commands greyed on the spectrum: " Effacer " with nothing to clear,
// " Centrer sur le curseur " and the content scale's " - " in the display
// options, and the commands greyed while a centring waits for its click.
TEST_F(Grise, SpectrumCommands)
{
    f->SPECTRO_Label_Click();
    ASSERT_EQ(f->ECRAN_I, 6);
    {
        SCOPED_TRACE("Effacer");
        rienNeBouge(*f, f->EFFACER_Label);
    }
    ASSERT_TRUE(mirtest::survoler(f->VISUSPECTRO_Label));
    ASSERT_EQ(f->FENETRE1_I, 4096);
    {
        SCOPED_TRACE("Centrer sur le curseur");
        rienNeBouge(*f, f->CENTRER_Label);
    }
    {
        SCOPED_TRACE("content scale -");
        rienNeBouge(*f, f->CONTENU_M_Label);
    }
    // A window of 512 channels chosen: the centring waits for a click on the
    // spectrum, the other commands greyed meanwhile.
    f->NBCANAUX_List->clickRow(3);
    ASSERT_EQ(f->SOURIS_T, QStringLiteral("centrer"));
    int grises = 0;
    for (zc::Label *l : {f->STOCK_Label, f->EFFACER_Label, f->RAYON, f->VISUSPECTRO_Label, f->CAD_Label,
                         f->SPECTRO_Label, f->ETALON_Label, f->INFORMATIONS_Label, f->BIBLIO_Label,
                         f->MESURE_Label}) {
        if (!visible(l) || l->isEnabled())
            continue;
        SCOPED_TRACE(l->Caption().toStdString());
        rienNeBouge(*f, l);
        ++grises;
    }
    EXPECT_GE(grises, 4);
    EXPECT_EQ(f->SOURIS_T, QStringLiteral("centrer"));
}

// " Série " greyed on the detector screen while the periodic generator is the
// emitter, with the radiation choices open beside it.
TEST_F(Grise, SeriesWithThePeriodicGenerator)
{
    f->SOURCE_T = QStringLiteral("Etalon1");
    mirtest::rangee(*f, 1);
    ASSERT_TRUE(mirtest::survoler(f->RAYON));
    ASSERT_TRUE(visible(f->TAUXINTER_List));
    rienNeBouge(*f, f->COLLECTIONS);
}
