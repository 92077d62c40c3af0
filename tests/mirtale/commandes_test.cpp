// The command rows of the six screens: title, commands edge to edge under the
// title bar with their captions, tooltips and enabled states, the menus laid
// out hidden, the information heading kept inside the screen.
#include "MirtaleFixture.h"

#include <cmath>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using mirtest::rangee;
using mirtest::visible;

namespace {

class Commandes : public MirtaleTest
{
protected:
    void SetUp() override
    {
        MirtaleTest::SetUp();
        // The base setup must run first; placerExponentiel(20000, 7) then runs before every test
        // of this fixture.
        placerExponentiel(20000, 7);
    }
};

struct Commande
{
    // A pointer to member, so one static table can name a label that each case resolves on its own
    // window through (*f).*label.
    zc::Label *MIRTALE::*label;
    const char *legende;
    const char *bulle; // nullptr: none
};

struct Rangee
{
    int ecran;
    const char *titre;
    // In display order: the commands are laid edge to edge from x = 0, and each Left is checked
    // against the widths before it.
    std::vector<Commande> commandes;
};

const std::vector<Rangee> &rangees()
{
    // Built once on first use; entry n − 1 describes screen n, so the rows must stay in screen
    // order. Captions and titles keep their padding spaces because they are compared exactly.
    static const std::vector<Rangee> r = {
        {1, " MIRTALE : DETECTEUR , la collection des charges ",
         {{&MIRTALE::COLLECTIONS, " Série ", " Cliquez pour obtenir une nouvelle série "},
          {&MIRTALE::RAYON, " Rayonnements ", nullptr},
          {&MIRTALE::PREAMPL, " PREAMPLI. ", " Cliquez pour accéder au PREAMPLIFICATEUR "},
          {&MIRTALE::INFORMATIONS_Label, " Informations ", nullptr}}},
        {2, " MIRTALE : PREAMPLIFICATEUR , constante de décroissance ",
         {{&MIRTALE::CONSTANTE, " Constante de décroissance ", nullptr},
          {&MIRTALE::DETEC_ALPHA, " DETECTEUR ", " Cliquez pour accéder au DETECTEUR "},
          {&MIRTALE::AMPLIF, " AMPLI. ", " Cliquez pour accéder à l' AMPLIFICATEUR "},
          {&MIRTALE::INFORMATIONS_Label, " Informations ", nullptr}}},
        {3, " MIRTALE : AMPLIFICATEUR , mise en forme des impulsions ",
         {{&MIRTALE::REGLAGES_Label, " Réglages ", nullptr},
          {&MIRTALE::DETEC_ALPHA, " DETECTEUR ", " Cliquez pour accéder au DETECTEUR "},
          {&MIRTALE::PREAMPL, " PREAMPLI. ", " Cliquez pour accéder au PREAMPLIFICATEUR "},
          {&MIRTALE::PZ_GAIN_Label, " P.Z. et GAIN ", " Cliquez pour régler le P.Z et le GAIN "},
          {&MIRTALE::INFORMATIONS_Label, " Informations ", nullptr}}},
        {4, " MIRTALE : Réglage du pôle zéro, réglage de la dynamique de mesure ",
         {{&MIRTALE::REGLAGES_Label, " Réglages ", nullptr},
          {&MIRTALE::IMPULSION_label, " Impulsions ", nullptr},
          {&MIRTALE::DETEC_ALPHA, " DETECTEUR ", " Cliquez pour accéder au DETECTEUR "},
          {&MIRTALE::PREAMPL, " PREAMPLI. ", " Cliquez pour accéder au PREAMPLIFICATEUR "},
          {&MIRTALE::AMPLIF, " AMPLI. ", " Cliquez pour accéder à l' AMPLIFICATEUR "},
          {&MIRTALE::CAD_Label, " A.D.C. ", " Cliquez pour accéder au C.A.D. "},
          {&MIRTALE::INFORMATIONS_Label, " Informations ", nullptr}}},
        {5, " MIRTALE :  A.D.C.  , Réglage de la pente de conversion  KeV/Canal",
         {{&MIRTALE::STOCK_Label, " Réglages ", " Cliquez pour Enregistrer "},
          {&MIRTALE::RAYON, " Rayonnements ", nullptr},
          {&MIRTALE::VISUSPECTRO_Label, " Visualisation ", nullptr},
          {&MIRTALE::PZ_GAIN_Label, " P.Z. et GAIN ", " Cliquez pour régler le P.Z et le GAIN "},
          {&MIRTALE::SPECTRO_Label, " SPECTROMETRIE ", " Cliquez pour accéder à la SPECTROMETRIE "},
          {&MIRTALE::INFORMATIONS_Label, " Informations ", nullptr}}},
        {6, " MIRTALE : SPECTROMETRIE",
         {{&MIRTALE::STOCK_Label, " Enregistrer ", " Cliquez pour Enregistrer "},
          {&MIRTALE::EFFACER_Label, " Effacer ", " Cliquez pour Effacer "},
          {&MIRTALE::RAYON, " Rayonnements ", nullptr},
          {&MIRTALE::VISUSPECTRO_Label, " Visualisation ", nullptr},
          {&MIRTALE::ETALON_Label, " Etalonner ", " Cliquez pour accéder à l' Etalonnage "},
          {&MIRTALE::BIBLIO_Label, " Bibliothèque ", " Cliquez pour accéder à une Bibliothèque "},
          {&MIRTALE::MESURE_Label, " Mesurer ", " Cliquez pour Mesurer sur le spectre "},
          {&MIRTALE::CAD_Label, " A.D.C. ", " Cliquez pour accéder au C.A.D. "},
          {&MIRTALE::INFORMATIONS_Label, " Informations ", nullptr}}},
    };
    return r;
}

// Every control the row builder hides, the window's commands and panels.
std::vector<QWidget *> controlesDesRangees(MIRTALE &f)
{
    // After rangee, every widget here that is not in the screen's row must be hidden; a control
    // left out of this list escapes that check.
    return {f.COLLECTIONS, f.RAYON, f.PREAMPL, f.TAUXINTER, f.TAUXINTER_List, f.SOURCES, f.SOURCES2_List,
            f.GENERAT, f.CYCLIQUE, f.ALEATOIRE, f.ENERGENE, f.ENERGENE_List, f.CONSTANTE, f.CONSTANTE_List,
            f.DETEC_ALPHA, f.AMPLIF, f.REGLAGES_Label, f.INTEGR_Label, f.INTEGR_List, f.DERIV_Label,
            f.DERIV_List, f.POLEZERO_Label, f.Label37, f.Label38, f.Label39, f.Label40, f.Label41, f.Label42,
            f.VISU_PRE_Label, f.VISU_INTEG_Label, f.VISU_DERIV_Label, f.VISUPZ_Label, f.PREAMPLI_M_Label,
            f.PREAMPLI_P_Label, f.INTEGR_M_Label, f.INTEGR_P_Label, f.DERIV_M_Label, f.DERIV_P_Label,
            f.PZ_M_Label, f.PZ_P_Label, f.PZ_GAIN_Label, f.IMPULSION_label, f.CAD_Label, f.ECHELLE_Label,
            f.OSCILLOSCOPE_List, f.GAIN_Label, f.REJET_Label, f.Label52, f.Label53, f.STOCK_Label,
            f.ARRET_Label, f.EFFACER_Label, f.SPECTRO_Label, f.VISUSPECTRO_Label, f.CENTRER_Label,
            f.CONTENU_Label, f.CONTENU_M_Label, f.CONTENU_P_Label, f.NBCANAUX_Label, f.NBCANAUX_List,
            f.ETALON_Label, f.BIBLIO_Label, f.MESURE_Label, f.INFORMATIONS_Label, f.Label36, f.ANNULER_Label,
            f.DISK_0};
}

// The parameters are the screen number and the window size; Combine runs each of the six screens
// at both sizes, twelve cases.
class ParEcran : public Commandes, public ::testing::WithParamInterface<std::tuple<int, QSize>> {};

TEST_P(ParEcran, RangeeDeCommandes)
{
    const auto [n, taille] = GetParam();
    auto f = lancer(taille.width(), taille.height());
    // Commands that need a spectrum with counts, such as Effacer on screen 6, would otherwise come
    // up disabled and fail the enabled check below.
    f->SPECTRE_L[1000] = 5; // a spectrum that holds counts
    // Something open and the red panel up: the row builder closes them.
    f->DISK_0->setVisible(true);
    f->ANNULER_Label->setVisible(true);
    f->TAUXINTER->setVisible(true);
    rangee(*f, n);
    // Screen n reads row n − 1 of the table.
    const Rangee &r = rangees()[n - 1];
    EXPECT_EQ(f->TITRE->Caption(), QString::fromUtf8(r.titre));

    // Every command's Top is the bottom edge of Picture1.
    const double haut = f->Picture1->Top() + f->Picture1->Height();
    double gauche = 0;
    std::vector<QWidget *> montres;
    for (const Commande &c : r.commandes) {
        // Resolves the table's member pointer on this window.
        zc::Label *l = (*f).*c.label;
        SCOPED_TRACE(c.legende);
        EXPECT_TRUE(visible(l));
        EXPECT_EQ(l->Caption(), QString::fromUtf8(c.legende));
        // A null tooltip in the table means the label must carry an empty tooltip.
        EXPECT_EQ(l->toolTip(), c.bulle ? QString::fromUtf8(c.bulle) : QString());
        EXPECT_DOUBLE_EQ(l->FontSize(), f->TAILLE_COMMANDES());
        EXPECT_DOUBLE_EQ(l->Left(), gauche);
        EXPECT_DOUBLE_EQ(l->Top(), haut);
        EXPECT_TRUE(l->isEnabled());
        // The next command starts where this one ends, so any gap or overlap in the row shows up
        // in the Left check.
        gauche += l->Width();
        montres.push_back(l);
    }
    for (QWidget *w : controlesDesRangees(*f)) {
        // Commands of this row are skipped; everything else in the list must be hidden, including
        // DISK_0, ANNULER_Label and TAUXINTER, which were shown above.
        if (std::find(montres.begin(), montres.end(), w) == montres.end()) {
            EXPECT_FALSE(visible(w)) << w;
        }
    }
    // The information heading under the last command, 3 rows down on
    // screens 1 to 3 and 2 rows on the others, inside the screen.
    const int rangs = n <= 3 ? 3 : 2;
    EXPECT_DOUBLE_EQ(f->Label36->Top(), f->INFORMATIONS_Label->Top() + rangs * f->INFORMATIONS_Label->Height());
    // The heading's right edge keeps a margin of one heading height inside the window width.
    EXPECT_LE(static_cast<float>(f->Label36->Left() + f->Label36->Width()),
              static_cast<float>(f->Width() - f->Label36->Height()));
    // The list sits 1.1 heading heights under the heading and is centred on it.
    EXPECT_DOUBLE_EQ(f->INFORMATIONS2_List->Top(), f->Label36->Top() + 1.1 * f->Label36->Height());
    EXPECT_DOUBLE_EQ(f->INFORMATIONS2_List->Left(),
                     f->Label36->Left() + f->Label36->Width() / 2 - f->INFORMATIONS2_List->Width() / 2);
    // The row fits the screen.
    EXPECT_LE(gauche, f->Width());
}

// Range(1, 7) yields screens 1 to 6, since its end is excluded.
INSTANTIATE_TEST_SUITE_P(SixEcrans, ParEcran,
                         ::testing::Combine(::testing::Range(1, 7),
                                            ::testing::Values(QSize(1024, 768), QSize(1920, 1080))));

TEST_F(Commandes, EcranHorsDesSixToutCache)
{
    auto f = lancer(1024, 768);
    rangee(*f, 3);
    // The title and A_I are taken after a valid screen, so the out-of-range calls can be shown to
    // leave them unchanged.
    const QString titre = f->TITRE->Caption();
    const auto A = f->A_I;
    // 0 and 7 lie just outside the six screens, and both must hide every control.
    for (int n : {0, 7}) {
        rangee(*f, n);
        for (QWidget *w : controlesDesRangees(*f))
            EXPECT_FALSE(visible(w)) << n;
        EXPECT_EQ(f->TITRE->Caption(), titre);
        EXPECT_EQ(f->A_I, A);
    }
}

TEST_F(Commandes, SerieGriseeAvecLeGenerateurPeriodique)
{
    auto f = lancer(1024, 768);
    // Only Etalon1 greys the series command; the list returns to Etalon1 at the end to show that
    // the enabled state is worked out again on each call rather than kept from the previous
    // source.
    const struct { const char *source; bool active; } cas[] = {
        {"Etalon1", false}, {"Etalon2", true}, {"220 Rn", true}, {"241 Am", true}, {"Etalon1", false}};
    for (const auto &c : cas) {
        f->SOURCE_T = QString::fromUtf8(c.source);
        rangee(*f, 1);
        EXPECT_TRUE(visible(f->COLLECTIONS)) << c.source;
        EXPECT_EQ(f->COLLECTIONS->isEnabled(), c.active) << c.source;
    }
}

// The amplifier screen's baselines at two screen heights; they stay after
// leaving the screen.
TEST_F(Commandes, LignesDeBaseDeLAmplificateur)
{
    // Baselines scale with the window height: 768 / 480 = 1.6, and each value at 1024 × 768 is 1.6
    // times its 640 × 480 value, e.g. 3200 = 1.6 × 2000 and 10624 = 1.6 × 6640; the title size
    // floor(17 × ECHELLEY_S) is 21 and 13.
    const struct { int l, h; double axes[4]; int titre; } cas[] = {
        {1024, 768, {3200, 5760, 8192, 10624}, 21},
        {640, 480, {2000, 3600, 5120, 6640}, 13},
    };
    for (const auto &c : cas) {
        auto f = lancer(c.l, c.h);
        EXPECT_EQ(std::floor(17 * f->ECHELLEY_S), c.titre);
        rangee(*f, 3);
        // After screen 3, A_I holds the same number as the title size.
        EXPECT_EQ(f->A_I, c.titre);
        EXPECT_EQ(f->AXE_PREAMPLI_I, c.axes[0]);
        EXPECT_EQ(f->AXE_INTEGRATION_I, c.axes[1]);
        EXPECT_EQ(f->AXE_DERIVATION_I, c.axes[2]);
        EXPECT_EQ(f->AXE_PZ_I, c.axes[3]);
        // Going back to screen 1 leaves the baselines as screen 3 set them.
        rangee(*f, 1);
        EXPECT_EQ(f->AXE_PZ_I, c.axes[3]);
        // The RC headings hang under their baselines, the lists as wide.
        const double hF = f->FIN->Height();
        // Each RC heading hangs under the baseline of the trace before it: integration 2.5 FIN
        // heights under the preamplifier axis, derivation and pole-zero 2 heights under the
        // integration and derivation axes.
        EXPECT_DOUBLE_EQ(f->INTEGR_Label->Top(), c.axes[0] + 2.5 * hF);
        EXPECT_DOUBLE_EQ(f->DERIV_Label->Top(), c.axes[1] + 2 * hF);
        EXPECT_DOUBLE_EQ(f->POLEZERO_Label->Top(), c.axes[2] + 2 * hF);
        // The integration heading's left edge is 16 heights of the Réglages label.
        EXPECT_DOUBLE_EQ(f->INTEGR_Label->Left(), 16 * f->REGLAGES_Label->Height());
        EXPECT_DOUBLE_EQ(f->INTEGR_List->Width(), f->INTEGR_Label->Width());
        EXPECT_DOUBLE_EQ(f->DERIV_List->Left(), f->DERIV_Label->Left());
        EXPECT_DOUBLE_EQ(f->DERIV_List->Width(), f->DERIV_Label->Width());
        EXPECT_EQ(f->POLEZERO_Label->BackColor(), QColor(0, 255, 0));
    }
}

// Equal widths keep the size; one twip wider loses one point.
TEST_F(Commandes, AjustementDuTitre)
{
    auto f = lancer(1024, 768);
    const QString titre = u" MIRTALE : SPECTROMETRIE"_s;
    // The starting size is floor(17 × ECHELLEY_S), which is 21 at 1024 × 768 as the baselines case
    // shows.
    const int depart = static_cast<int>(std::floor(17 * f->ECHELLEY_S));
    // A free, bold, autosized label with the title's font and caption measures the width the title
    // needs at that size.
    zc::Label mesure(nullptr);
    mesure.setFont(u"Times New Roman"_s, depart, true);
    mesure.setAutoSize(true);
    mesure.setCaption(titre);
    const double gaucheIcone = f->GM_Image1->Left() + f->GM_Image1->Width();
    // FIN is placed so that the room between the icon and FIN equals that width exactly.
    f->FIN->setLeft(gaucheIcone + mesure.Width());
    f->AJUSTER_TITRE(titre);
    EXPECT_DOUBLE_EQ(f->TITRE->FontSize(), depart);
    EXPECT_DOUBLE_EQ(f->TITRE->Width(), mesure.Width());
    // The room is now one twip less than the measured width.
    f->FIN->setLeft(gaucheIcone + mesure.Width() - 1);
    f->AJUSTER_TITRE(titre);
    EXPECT_DOUBLE_EQ(f->TITRE->FontSize(), depart - 1);
    // No room at all: the size stops at one point.
    f->FIN->setLeft(gaucheIcone);
    f->AJUSTER_TITRE(titre);
    EXPECT_DOUBLE_EQ(f->TITRE->FontSize(), 1);
}

TEST_F(Commandes, EcransDuSpectre)
{
    auto f = lancer(1024, 768);
    const double haut = f->Picture1->Top() + f->Picture1->Height();
    // A sum of 0 leaves the spectrum empty; 1 gives it one count at channel 1000.
    for (int somme : {0, 1}) {
        f->SPECTRE_L[1000] = somme;
        rangee(*f, 5);
        // Screen 5 keeps Effacer hidden but still sets its enabled state from whether the spectrum
        // holds counts.
        EXPECT_FALSE(visible(f->EFFACER_Label));
        EXPECT_EQ(f->EFFACER_Label->isEnabled(), somme > 0);
        // RAYON follows the first command, so its left edge equals the width of STOCK_Label.
        EXPECT_DOUBLE_EQ(f->RAYON->Left(), f->STOCK_Label->Width());
        EXPECT_DOUBLE_EQ(f->ARRET_Label->Width(), f->STOCK_Label->Width());
        // Arrêter sits one of its own heights under the commands' top line, at the left edge, as
        // wide as the first command.
        EXPECT_DOUBLE_EQ(f->ARRET_Label->Top(), haut + f->ARRET_Label->Height());
        EXPECT_DOUBLE_EQ(f->ARRET_Label->Left(), 0);
        EXPECT_EQ(f->ARRET_Label->Caption(), u" Arrêter "_s);
        rangee(*f, 6);
        EXPECT_TRUE(visible(f->EFFACER_Label));
        EXPECT_EQ(f->EFFACER_Label->isEnabled(), somme > 0);
        EXPECT_DOUBLE_EQ(f->ARRET_Label->Width(), f->STOCK_Label->Width());
    }
    // The display options: one column under " Visualisation ".
    const zc::Label *v = f->VISUSPECTRO_Label;
    auto centre = [](const zc::Label *l) { return l->Left() + l->Width() / 2; };
    // Centrer sits three Visualisation heights below that label, and each next option lies 1.2 of
    // the previous one's height lower; all share Visualisation's centre.
    EXPECT_DOUBLE_EQ(f->CENTRER_Label->Top(), v->Top() + 3 * v->Height());
    EXPECT_DOUBLE_EQ(f->CONTENU_Label->Top(), f->CENTRER_Label->Top() + 1.2 * f->CENTRER_Label->Height());
    EXPECT_DOUBLE_EQ(f->NBCANAUX_Label->Top(), f->CONTENU_Label->Top() + 1.2 * f->CONTENU_Label->Height());
    for (const zc::Label *l : {f->CENTRER_Label, f->CONTENU_Label, f->NBCANAUX_Label})
        EXPECT_NEAR(centre(l), centre(v), 1e-9);
    EXPECT_DOUBLE_EQ(f->CONTENU_M_Label->Width(), f->CONTENU_P_Label->Width());
    // The minus and plus buttons flank CONTENU edge to edge, with equal widths.
    EXPECT_DOUBLE_EQ(f->CONTENU_M_Label->Left() + f->CONTENU_M_Label->Width(), f->CONTENU_Label->Left());
    EXPECT_DOUBLE_EQ(f->CONTENU_P_Label->Left(), f->CONTENU_Label->Left() + f->CONTENU_Label->Width());
    // The channel-count list sits 1.1 heights under its heading.
    EXPECT_DOUBLE_EQ(f->NBCANAUX_List->Top(), f->NBCANAUX_Label->Top() + 1.1 * f->NBCANAUX_Label->Height());

    // Centring disabled with the whole spectrum displayed, left as it was
    // for a smaller window.
    f->FENETRE1_I = 4096;
    rangee(*f, 6);
    EXPECT_FALSE(f->CENTRER_Label->isEnabled());
    // For 2048 and 64 neither screen changes the centring command: whatever state was set before
    // each call survives it.
    for (int fenetre : {2048, 64}) {
        f->FENETRE1_I = static_cast<std::int16_t>(fenetre);
        f->CENTRER_Label->setEnabled(true);
        rangee(*f, 5);
        EXPECT_TRUE(f->CENTRER_Label->isEnabled()) << fenetre;
        f->CENTRER_Label->setEnabled(false);
        rangee(*f, 6);
        EXPECT_FALSE(f->CENTRER_Label->isEnabled()) << fenetre;
    }

    // Screen 6 enables again what a centring request greyed; screen 5 only
    // its acquisition command.
    for (zc::Label *l : {f->STOCK_Label, f->RAYON, f->ETALON_Label, f->BIBLIO_Label, f->MESURE_Label,
                         f->CAD_Label, f->INFORMATIONS_Label, f->SPECTRO_Label})
        l->setEnabled(false);
    // Among the greyed commands, screen 5 enables again only STOCK_Label; RAYON and SPECTRO_Label
    // stay disabled.
    rangee(*f, 5);
    EXPECT_TRUE(f->STOCK_Label->isEnabled());
    EXPECT_FALSE(f->RAYON->isEnabled());
    EXPECT_FALSE(f->SPECTRO_Label->isEnabled());
    // Screen 6 enables again every greyed command checked here; SPECTRO_Label is not among them.
    rangee(*f, 6);
    for (zc::Label *l : {f->STOCK_Label, f->RAYON, f->ETALON_Label, f->BIBLIO_Label, f->MESURE_Label,
                         f->CAD_Label, f->INFORMATIONS_Label})
        EXPECT_TRUE(l->isEnabled());
}

TEST_F(Commandes, ChoixDeLImpulsion)
{
    auto f = lancer(1024, 768);
    f->Label49->setVisible(true);
    rangee(*f, 4);
    // Left where centred at its caption's width, then widened to the right.
    zc::Label mesure(nullptr);
    // Uses the command font, bordered and autosized, to measure the width Label49 would have
    // before it is widened.
    mesure.setFont(u"Microsoft Sans Serif"_s, f->TAILLE_COMMANDES());
    mesure.setBorder(true);
    mesure.setAutoSize(true);
    mesure.setCaption(u" Choix de l'impulsion "_s);
    const zc::Label *i = f->IMPULSION_label;
    // Label49's left edge is where a label only as wide as its caption would be centred under
    // Impulsions, two Impulsions heights lower.
    EXPECT_DOUBLE_EQ(f->Label49->Left(), i->Left() + i->Width() / 2 - mesure.Width() / 2);
    EXPECT_DOUBLE_EQ(f->Label49->Top(), i->Top() + 2 * i->Height());
    // It is then widened to the right so that Label51, Label50 and half a height of gap fit on one
    // line.
    EXPECT_DOUBLE_EQ(f->Label49->Width(),
                     f->Label51->Width() + f->Label50->Width() + f->Label49->Height() / 2);
    EXPECT_DOUBLE_EQ(f->Label51->Left(), f->Label49->Left());
    // Label51 starts at Label49's left edge and Label50 ends at its right edge.
    EXPECT_DOUBLE_EQ(f->Label50->Left() + f->Label50->Width(), f->Label49->Left() + f->Label49->Width());
    EXPECT_DOUBLE_EQ(f->Label50->Top(), f->Label49->Top() + 1.1 * f->Label49->Height());
    // Screen 4 lays these labels out without changing whether Label49 shows, and Label50 and
    // Label51 stay hidden.
    EXPECT_TRUE(visible(f->Label49)); // left as it was
    EXPECT_FALSE(visible(f->Label50));
    EXPECT_FALSE(visible(f->Label51));
}

// The information heading stays centred where it fits; on a narrow tall
// screen it is pushed back one heading height inside the right edge, its
// list following it.
TEST_F(Commandes, EnteteDesInformationsDansLEcran)
{
    // A window 600 pixels wide is too narrow for the centred heading on screen 6, while 1024
    // leaves room for it.
    const struct { int l, h, ecran; bool repoussee; } cas[] = {{1024, 768, 6, false}, {600, 1024, 6, true}};
    for (const auto &c : cas) {
        auto f = lancer(c.l, c.h);
        rangee(*f, c.ecran);
        const zc::Label *h = f->Label36;
        const zc::Label *i = f->INFORMATIONS_Label;
        const double centree = i->Left() + i->Width() / 2 - h->Width() / 2;
        // When pushed back, the heading's right edge ends one heading height inside the window
        // width.
        EXPECT_DOUBLE_EQ(h->Left(), c.repoussee ? f->Width() - h->Width() - h->Height() : centree) << c.l;
        // Either way, the list stays centred under the heading.
        EXPECT_DOUBLE_EQ(f->INFORMATIONS2_List->Left(),
                         h->Left() + h->Width() / 2 - f->INFORMATIONS2_List->Width() / 2);
    }
}

} // namespace
