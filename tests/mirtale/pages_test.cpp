// The teaching pages of MIRTALE_12: every page at three screen sizes with
// each line against its row; the font fit one point at a time down to its
// floor; the closing rule by where a page was opened from; the topic menu's
// guards; the synoptic, detector and schematic pictures at their sizes; the
// alpha-line library with its rows and its line clicks in each mode.
#include "MirtaleFixture.h"

#include "MIRTALE_pages_textes.h"
#include "TextPage.h"
#include "Twips.h"

#include <QDir>
#include <QImage>
#include <QTest>
#include <cmath>
#include <functional>
#include <set>

using namespace mirtale_pages;
using mirtest::visible;

namespace {

QString t(const char *s) { return QString::fromUtf8(s); }

struct Ecran {
    int l, h;
};
const Ecran ECRANS[] = {{800, 600}, {1024, 768}, {1920, 1080}};

// What a label really shows: its own flag, inside a shown panel.
bool montre(const QWidget *w) { return w->isVisibleTo(w->parentWidget()); }

std::set<int> lignesMontrees(const MIRTALE &f)
{
    std::set<int> s;
    for (int n = 1; n <= 35; ++n)
        if (montre(f.LIGNE(n)))
            s.insert(n);
    return s;
}

int tailleTitre(const MIRTALE &f, int facteur)
{
    return static_cast<int>(std::floor(facteur * static_cast<double>(f.ECHELLEY_S)));
}

// The body size the pages start from: the quit label's realised size, rounded.
int corps(const MIRTALE &f) { return static_cast<int>(std::nearbyint(f.FIN->RealisedFontSize())); }

} // namespace

class PagesTest : public MirtaleTest
{
protected:
    std::unique_ptr<MIRTALE> f;

    MIRTALE &demarrer(int l = 1024, int h = 768)
    {
        placerExponentiel(20000, 7);
        f = lancer(l, h);
        return *f;
    }

    // Pointing at " Informations ", then a click on a topic of the menu.
    void sujet(int n)
    {
        f->INFORMATIONS_Label_MouseMove(0, 0, 0, 0);
        ASSERT_TRUE(visible(f->Label36));
        ASSERT_TRUE(visible(f->INFORMATIONS2_List));
        ASSERT_EQ(f->INFORMATIONS2_List->ListCount(), 8);
        f->INFORMATIONS2_List->clickRow(n);
    }

    // The calibration panel as " Etalonner " leaves it.
    void panneau()
    {
        f->ETALONNAGE_0->setVisible(true);
        f->FIN->setVisible(false);
    }

    void pageMontree(bool regleCachee = true)
    {
        EXPECT_TRUE(visible(f->Picture2));
        EXPECT_TRUE(visible(f->BLANCS));
        EXPECT_FALSE(visible(f->FIN));
        if (regleCachee) {
            EXPECT_FALSE(visible(f->Label30));
        }
    }

    // Every line of a page against its row: caption, size, colours,
    // alignment, place, and inside the panel.
    void verifierPage(const Page &p, const char *nom, std::set<int> enPlus = {})
    {
        SCOPED_TRACE(nom);
        pageMontree();
        const double W = f->Label30->Width();
        EXPECT_DOUBLE_EQ(f->BLANCS->Width(), W);
        EXPECT_DOUBLE_EQ(f->BLANCS->Left(), (f->Width() - W) / 2);
        EXPECT_DOUBLE_EQ(f->BLANCS->Top(), 0);
        EXPECT_EQ(f->Label30->Caption(), t(p.regle));

        std::set<int> attendues{1};
        attendues.insert(enPlus.begin(), enPlus.end());
        const zc::Label *titre = f->Label1;
        EXPECT_EQ(titre->Caption(), t(p.titre));
        EXPECT_EQ(titre->FontSize(), tailleTitre(*f, 16));
        EXPECT_EQ(titre->ForeColor(), zc::page::kMagenta);
        EXPECT_EQ(titre->BackColor(), zc::page::kWhite);
        EXPECT_DOUBLE_EQ(titre->Top(), p.hautTitre * titre->Height());
        EXPECT_DOUBLE_EQ(titre->Left(), 0);
        EXPECT_DOUBLE_EQ(titre->Width(), W);
        EXPECT_EQ(titre->Alignment(), zc::Align::Center);

        const int A = zc::realisedPoints(*f->Label30);
        EXPECT_EQ(f->A_I, A);
        const zc::Label *avant = titre;
        for (const Ligne &l : p.lignes) {
            SCOPED_TRACE(l.label);
            attendues.insert(l.label);
            const zc::Label *x = f->LIGNE(l.label);
            EXPECT_TRUE(montre(x));
            EXPECT_EQ(x->Caption(), t(l.texte));
            const QColor encre = l.couleur == Couleur::Bleu      ? zc::page::kBlue
                                 : l.couleur == Couleur::Magenta ? zc::page::kMagenta
                                                                 : zc::page::kBlack;
            EXPECT_EQ(x->ForeColor(), encre);
            EXPECT_EQ(x->BackColor(), zc::page::kWhite);
            EXPECT_FALSE(x->FontItalic());
            EXPECT_FALSE(x->FontBold());
            if (l.cadre == Cadre::SousTitre) {
                EXPECT_NEAR(x->FontSize(), titre->FontSize(), 0.5);
            } else {
                EXPECT_EQ(x->FontSize(), A);
            }
            EXPECT_DOUBLE_EQ(x->Top(), avant->Top() + l.saut * avant->Height());
            switch (l.cadre) {
            case Cadre::Gauche:
                EXPECT_EQ(x->Alignment(), zc::Align::Left);
                EXPECT_DOUBLE_EQ(x->Left(), l.retrait * x->Height());
                break;
            case Cadre::PageCentre:
            case Cadre::SousTitre:
                EXPECT_EQ(x->Alignment(), zc::Align::Center);
                EXPECT_DOUBLE_EQ(x->Left(), 0);
                EXPECT_DOUBLE_EQ(x->Width(), W);
                break;
            case Cadre::Suite:
                EXPECT_DOUBLE_EQ(x->Left(), avant->Left() + avant->Width());
                EXPECT_DOUBLE_EQ(x->Top(), avant->Top());
                break;
            }
            const auto [gauche, droite] = zc::textExtent(x);
            EXPECT_GE(gauche, -0.5);
            EXPECT_LE(droite, W + 0.5) << x->Caption().toStdString();
            EXPECT_LE(x->Top() + x->Height(), f->BLANCS->Height() + 0.5);
            avant = x;
        }
        EXPECT_EQ(lignesMontrees(*f), attendues);
    }
};

// ---------------------------------------------------------------- the menu

TEST_F(PagesTest, TheTopicListHoldsTheEightTopics)
{
    demarrer();
    const char *sujets[] = {"  Utilisation                  ", "  Synoptique   ", "  Détecteur ", "  Préamplificateur",
                            "  Amplificateur ", "  Radioactivité  ", "  Sources Alpha  ", "  A propos   "};
    ASSERT_EQ(f->INFORMATIONS2_List->ListCount(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(f->INFORMATIONS2_List->List(i), t(sujets[i]));
    EXPECT_FALSE(visible(f->Label36));
    EXPECT_FALSE(visible(f->Picture2));
}

TEST_F(PagesTest, MenuGuards)
{
    demarrer();
    // a click raised by the program while the menu is closed opens nothing
    f->INFORMATIONS2_List_Click();
    EXPECT_FALSE(visible(f->Picture2));
    EXPECT_TRUE(visible(f->FIN));
    // a click on " Informations " away from the calibration panel does nothing
    f->INFORMATIONS_Label_Click();
    EXPECT_FALSE(visible(f->Picture2));
    EXPECT_FALSE(visible(f->Label36));
    // pointing at it while the calibration panel shows does nothing at all
    panneau();
    f->INFORMATIONS_Label_MouseMove(0, 0, 0, 0);
    EXPECT_FALSE(visible(f->Label36));
    EXPECT_FALSE(visible(f->INFORMATIONS2_List));
    f->ETALONNAGE_0->setVisible(false);
    // pointing opens the menu; pointing again leaves it as it is
    f->INFORMATIONS_Label_MouseMove(0, 0, 0, 0);
    EXPECT_TRUE(visible(f->Label36));
    EXPECT_TRUE(visible(f->INFORMATIONS2_List));
    f->INFORMATIONS_Label_MouseMove(0, 0, 0, 0);
    EXPECT_TRUE(visible(f->Label36));
    // choosing closes the menu and the quit confirmation's " Annuler "
    f->ANNULER_Label->setVisible(true);
    f->INFORMATIONS2_List->clickRow(7);
    EXPECT_FALSE(visible(f->Label36));
    EXPECT_FALSE(visible(f->INFORMATIONS2_List));
    EXPECT_FALSE(visible(f->ANNULER_Label));
    pageMontree();
}

TEST_F(PagesTest, UsageEntryOpensThePageOfTheCurrentScreen)
{
    const Page *pages[] = {&UTIL01_TXT(), &UTIL02_TXT(), &UTIL03_TXT(),
                           &UTIL04_TXT(), &UTIL05_TXT(), &UTIL06_TXT()};
    for (int e = 1; e <= 6; ++e) {
        demarrer();
        f->ECRAN_I = static_cast<std::int16_t>(e);
        sujet(0);
        EXPECT_EQ(f->Label30->Caption(), t(pages[e - 1]->regle)) << e;
        EXPECT_TRUE(visible(f->Picture2));
    }
    // no current screen: nothing opens
    for (int e : {0, 7}) {
        demarrer();
        f->ECRAN_I = static_cast<std::int16_t>(e);
        sujet(0);
        EXPECT_FALSE(visible(f->Picture2)) << e;
    }
}

// ---------------------------------------------------------------- every page, three screens

TEST_F(PagesTest, EveryTextPageLineAgainstItsRowAtThreeScreenSizes)
{
    for (const Ecran &e : ECRANS) {
        SCOPED_TRACE(testing::Message() << e.l << " x " << e.h);
        const struct {
            const char *nom;
            const Page &p;
            int ecran, topic;
        } cas[] = {
            {"UTIL01", UTIL01_TXT(), 1, 0},       {"UTIL02", UTIL02_TXT(), 2, 0},
            {"UTIL03", UTIL03_TXT(), 3, 0},       {"UTIL04", UTIL04_TXT(), 4, 0},
            {"UTIL05", UTIL05_TXT(), 5, 0},       {"UTIL06", UTIL06_TXT(), 6, 0},
            {"DETECTEUR", DETECTEUR_TXT(), 1, 2}, {"PREAMPLF", PREAMPLF_TXT(), 1, 3},
            {"AMPLIFIF", AMPLIFIF_TXT(), 1, 4},   {"RADIOACT", RADIOACT_TXT(), 1, 5},
        };
        for (const auto &c : cas) {
            demarrer(e.l, e.h);
            f->ECRAN_I = static_cast<std::int16_t>(c.ecran);
            sujet(c.topic);
            verifierPage(c.p, c.nom, c.topic == 4 ? std::set<int>{20} : std::set<int>{});
            // the usage pages keep the quit label's size; the others fit it
            if (!c.p.ajustePolice) {
                EXPECT_EQ(f->A_I, corps(*f)) << c.nom;
            }
        }
        // the calibration panel's usage page from " Informations " beside the panel
        demarrer(e.l, e.h);
        panneau();
        f->INFORMATIONS_Label_Click();
        verifierPage(UTIL07_TXT(), "UTIL07");
        EXPECT_FALSE(visible(f->ETALONNAGE_0));
    }
}

// The panel heights in title heights T and body line heights h, as each page
// is composed (a blank row under the last line).
TEST_F(PagesTest, PanelHeightsInTitleAndLineHeights)
{
    const struct {
        int ecran, topic;
        double T, h;
        bool figure;
    } cas[] = {
        {1, 0, 1.25, 24, false}, {2, 0, 1.25, 15, false}, {3, 0, 1.25, 23, false}, {4, 0, 1.25, 25, false},
        {5, 0, 1.25, 15, false}, {6, 0, 1.25, 11, false}, {1, 3, 1.25, 7, false},  {1, 4, 1.25, 25, false},
        {1, 5, 2.5, 16, false},  {1, 2, 2.25, 14, true},
    };
    for (const Ecran &e : ECRANS)
        for (const auto &c : cas) {
            SCOPED_TRACE(testing::Message() << e.l << " x " << e.h << " screen " << c.ecran << " topic " << c.topic);
            demarrer(e.l, e.h);
            f->ECRAN_I = static_cast<std::int16_t>(c.ecran);
            sujet(c.topic);
            const double T = f->Label1->Height(), h = f->Label30->Height();
            const double F = c.figure ? f->DETECT_Image->Height() : 0;
            EXPECT_NEAR(f->BLANCS->Height(), c.T * T + c.h * h + F, 0.5);
        }
    // the calibration panel's page: 17 rows and 2 blank rows
    demarrer();
    panneau();
    f->INFORMATIONS_Label_Click();
    EXPECT_NEAR(f->BLANCS->Height(), 1.25 * f->Label1->Height() + 20 * f->Label30->Height(), 0.5);
}

TEST_F(PagesTest, TitleSizesFromTheVerticalUnit)
{
    const struct {
        Ecran e;
        int titre, bibliotheque;
    } cas[] = {{{1024, 768}, 20, 17}, {{1920, 1080}, 28, 25}, {{800, 600}, 16, 14}};
    for (const auto &c : cas) {
        demarrer(c.e.l, c.e.h);
        sujet(5);
        EXPECT_EQ(f->Label1->FontSize(), c.titre);
        EXPECT_EQ(f->LIGNE(7)->FontSize(), f->Label1->RealisedFontSize()); // the sub-title: the title's own size
        f->BLANCS_Click();
        sujet(6);
        EXPECT_EQ(f->Label1->FontSize(), c.bibliotheque);
    }
}

// ---------------------------------------------------------------- font fit

TEST_F(PagesTest, FontFitLowersOnePointAtATimeUntilTheRulerFits)
{
    // Narrow screens: the body size is the largest, one point at a time
    // down from the quit label's, whose ruler fits the window.
    for (int largeur : {640, 420, 300}) {
        for (int topic : {2, 3, 4, 5, 7}) {
            SCOPED_TRACE(testing::Message() << largeur << " topic " << topic);
            demarrer(largeur, 1080);
            sujet(topic);
            zc::Label *regle = topic == 7 ? f->Label5 : f->Label30;
            const int depart = corps(*f);
            const int a = f->A_I;
            EXPECT_LE(regle->Width(), f->Width());
            EXPECT_LE(a, depart);
            if (a < depart) {
                const QString texte = regle->Caption();
                const double garde = regle->FontSize();
                zc::setRuler(regle, regle->FontSize() + 1, texte);
                EXPECT_GT(regle->Width(), f->Width());
                zc::setRuler(regle, garde, texte);
            }
            // the title keeps its size
            if (topic != 7) {
                EXPECT_EQ(f->Label1->FontSize(), tailleTitre(*f, 16));
            }
            pageMontree();
        }
    }
}

TEST_F(PagesTest, FontFitStopsAtOnePoint)
{
    // A window too narrow for any size: the fit ends at 1 point.
    for (int topic : {2, 3, 4, 5, 7}) {
        demarrer(8, 1080);
        sujet(topic);
        EXPECT_EQ(f->A_I, 1) << topic;
        pageMontree();
    }
}

TEST_F(PagesTest, UsagePagesNeverLowerTheirFontAndAreCutOnBothSides)
{
    demarrer(300, 1080);
    f->ECRAN_I = 1;
    sujet(0);
    EXPECT_EQ(f->A_I, corps(*f));
    EXPECT_GT(f->BLANCS->Width(), f->Width());
    EXPECT_LT(f->BLANCS->Left(), 0);
    EXPECT_DOUBLE_EQ(f->BLANCS->Left(), (f->Width() - f->BLANCS->Width()) / 2);
}

// ---------------------------------------------------------------- closing rule

// Where a page was opened from x whether the panel waits for an energy x
// whether a region-of-interest measurement is under way (its "   Sortir   "
// shown): what closing the page gives back.
TEST_F(PagesTest, ClosingRuleDecisionTable)
{
    enum class Ouverte { Menu, BoutonBibliotheque, UsagePanneau, BibliothequePanneau };
    const struct {
        Ouverte o;
        int etalon;
        bool sortir;
        bool panneau, fin, boiteVidee;
    } cas[] = {
        {Ouverte::Menu, 0, false, false, true, false},
        {Ouverte::Menu, 0, true, false, false, false},
        // a stale energy entry does not bring the panel back out of context
        {Ouverte::Menu, 2, false, false, true, false},
        {Ouverte::Menu, 2, true, false, false, false},
        {Ouverte::BoutonBibliotheque, 0, false, false, true, false},
        {Ouverte::BoutonBibliotheque, 2, true, false, false, false},
        // the panel's usage page gives the panel back with what was typed
        {Ouverte::UsagePanneau, 0, false, true, false, false},
        {Ouverte::UsagePanneau, 2, false, true, false, false},
        {Ouverte::UsagePanneau, 1, true, true, false, false},
        // the library opened for an energy and left without a line
        {Ouverte::BibliothequePanneau, 2, false, true, false, true},
        {Ouverte::BibliothequePanneau, 2, true, true, false, true},
    };
    int k = 0;
    for (const auto &c : cas) {
        for (int clic = 0; clic < 4; ++clic) { // white panel, backdrop, title line, an isotope cell or a line
            SCOPED_TRACE(testing::Message() << "case " << k << " click " << clic);
            demarrer();
            f->ETALON_ENERGIE_E->setText(QStringLiteral("5000"));
            f->SORTIR_Label->setVisible(c.sortir);
            switch (c.o) {
            case Ouverte::Menu:
                f->ETALON_I = static_cast<std::int16_t>(c.etalon);
                sujet(6);
                break;
            case Ouverte::BoutonBibliotheque:
                f->ETALON_I = static_cast<std::int16_t>(c.etalon);
                f->BIBLIO_Label_Click();
                break;
            case Ouverte::UsagePanneau:
                panneau();
                f->ETALON_I = static_cast<std::int16_t>(c.etalon);
                f->INFORMATIONS_Label_Click();
                break;
            case Ouverte::BibliothequePanneau:
                panneau();
                f->ETALON_TABLE_Click(); // "  BIBLIOTHEQUE " of the panel
                break;
            }
            pageMontree();
            switch (clic) {
            case 0: zt::click(f->BLANCS, 10, 10); break;
            case 1: f->Picture2_Click(); break;
            case 2: f->LIGNE_Click(1); break;
            case 3: f->LIGNE_Click(3); break;
            }
            EXPECT_FALSE(visible(f->Picture2));
            EXPECT_EQ(visible(f->ETALONNAGE_0), c.panneau);
            EXPECT_EQ(visible(f->FIN), c.fin);
            EXPECT_EQ(f->ETALON_ENERGIE_E->Text(), c.boiteVidee ? QString() : QStringLiteral("5000"));
            EXPECT_EQ(f->ETALON_I, c.o == Ouverte::BibliothequePanneau ? 2 : c.etalon);
        }
        ++k;
    }
}

TEST_F(PagesTest, ALaterPageAfterThePanelsUsagePageGivesTheScreenBack)
{
    demarrer();
    panneau();
    f->INFORMATIONS_Label_Click();
    EXPECT_EQ(f->Label2->Caption(), t(CANAL_ETALON));
    f->BLANCS_Click();
    EXPECT_TRUE(visible(f->ETALONNAGE_0));
    // the panel is left (" SORTIR sans étalonnage "), then a view from the menu
    f->ETALONNAGE_0->setVisible(false);
    f->FIN->setVisible(true);
    sujet(1);
    EXPECT_TRUE(visible(f->SYNOPTIQUE_Image));
    f->Picture2_Click(); // the backdrop strip under the picture
    EXPECT_FALSE(visible(f->ETALONNAGE_0));
    EXPECT_TRUE(visible(f->FIN));
}

TEST_F(PagesTest, DetectorFigureClickAlwaysShowsTheQuitLabel)
{
    demarrer();
    f->SORTIR_Label->setVisible(true);
    sujet(2);
    f->DETECT_Image_Click();
    EXPECT_FALSE(visible(f->Picture2));
    EXPECT_TRUE(visible(f->FIN));
}

TEST_F(PagesTest, ResetHidesEveryPictureAndRestoresTheCloseHint)
{
    demarrer();
    const QString fermer = t(BULLE_FERMER);
    for (int n = 1; n <= 30; ++n)
        EXPECT_EQ(f->LIGNE(n)->toolTip(), fermer) << n;
    // the amplifier page's button and the library's cells carry their own
    sujet(4);
    EXPECT_EQ(f->Label20->toolTip(), t(BULLE_SCHEMA));
    f->BLANCS_Click();
    sujet(6);
    EXPECT_EQ(f->Label4->toolTip(), t(BULLE_SORTIR));
    f->BLANCS_Click();
    // the next page: every line has the close hint again, and white back
    f->ECRAN_I = 3;
    sujet(0);
    for (int n : lignesMontrees(*f)) {
        EXPECT_EQ(f->LIGNE(n)->toolTip(), fermer) << n;
        EXPECT_EQ(f->LIGNE(n)->BackColor(), zc::page::kWhite) << n;
    }
    // a picture left shown does not come back on the next page
    f->BLANCS_Click();
    sujet(1);
    f->Picture2_Click();
    sujet(3);
    EXPECT_FALSE(visible(f->SYNOPTIQUE_Image));
    EXPECT_FALSE(visible(f->AMPLI_Image));
    EXPECT_FALSE(visible(f->DETECT_Image));
}

// ---------------------------------------------------------------- pictures

TEST_F(PagesTest, SynopticViewSizeAndClicks)
{
    for (const Ecran &e : ECRANS) {
        demarrer(e.l, e.h);
        sujet(1);
        pageMontree();
        const double attendu = 7650 * static_cast<double>(f->ECHELLEY_S) - 2 * f->FIN->Height();
        EXPECT_DOUBLE_EQ(f->SYNOPTIQUE_Image->Width(), zc::screenTwips().width());
        EXPECT_DOUBLE_EQ(f->SYNOPTIQUE_Image->Height(), attendu);
        EXPECT_DOUBLE_EQ(f->SYNOPTIQUE_Image->Left(), 0);
        EXPECT_DOUBLE_EQ(f->SYNOPTIQUE_Image->Top(), 0);
        EXPECT_DOUBLE_EQ(f->BLANCS->Left(), 0);
        EXPECT_DOUBLE_EQ(f->BLANCS->Height(), attendu);
        EXPECT_TRUE(f->SYNOPTIQUE_Image->hasPicture());
        EXPECT_EQ(f->SYNOPTIQUE_Image->toolTip(), t(BULLE_EFFACER));
        EXPECT_TRUE(lignesMontrees(*f).empty());
        zt::click(f->SYNOPTIQUE_Image);
        EXPECT_FALSE(visible(f->Picture2));
        EXPECT_FALSE(visible(f->SYNOPTIQUE_Image));
        EXPECT_FALSE(visible(f->BLANCS));
        EXPECT_TRUE(visible(f->FIN));
    }
}

TEST_F(PagesTest, DetectorFigureAtItsOwnSizeUnderTheText)
{
    for (const Ecran &e : ECRANS) {
        demarrer(e.l, e.h);
        sujet(2);
        const zc::Image *fig = f->DETECT_Image;
        EXPECT_TRUE(montre(fig));
        EXPECT_TRUE(fig->hasPicture());
        EXPECT_DOUBLE_EQ(fig->Width(), zc::twX(625));
        EXPECT_DOUBLE_EQ(fig->Height(), zc::twY(198));
        EXPECT_DOUBLE_EQ(fig->Left(), (f->BLANCS->Width() - fig->Width()) / 2);
        EXPECT_DOUBLE_EQ(fig->Top(), f->Label14->Top() + 2 * f->Label14->Height());
        EXPECT_DOUBLE_EQ(f->BLANCS->Height(), fig->Top() + fig->Height() + f->Label14->Height());
    }
}

TEST_F(PagesTest, SchematicViewFromTheAmplifierPageAndBack)
{
    for (const Ecran &e : ECRANS) {
        demarrer(e.l, e.h);
        sujet(4);
        zc::Label *bouton = f->Label20;
        EXPECT_EQ(bouton->Caption(), t(BOUTON_SCHEMA));
        EXPECT_EQ(bouton->ForeColor(), QColor(Qt::white));
        EXPECT_EQ(bouton->BackColor(), zc::page::kMagenta);
        EXPECT_DOUBLE_EQ(bouton->Left(), 5 * bouton->Height());
        EXPECT_DOUBLE_EQ(bouton->Top(), f->Label19->Top() + 2 * f->Label19->Height());
        const double largeur = f->BLANCS->Width(), hauteur = f->BLANCS->Height();
        const int taille = f->A_I;

        for (int retour = 0; retour < 2; ++retour) {
            zt::click(bouton);
            EXPECT_TRUE(visible(f->Picture2));
            EXPECT_FALSE(visible(f->BLANCS));
            EXPECT_TRUE(visible(f->AMPLI_Image));
            EXPECT_TRUE(f->AMPLI_Image->hasPicture());
            EXPECT_DOUBLE_EQ(f->AMPLI_Image->Width(), zc::screenTwips().width());
            EXPECT_DOUBLE_EQ(f->AMPLI_Image->Height(), 6000 * static_cast<double>(f->ECHELLEY_S));
            EXPECT_DOUBLE_EQ(f->AMPLI_Image->Left(), 0);
            EXPECT_DOUBLE_EQ(f->AMPLI_Image->Top(), 0);
            // a click on the schematic, or on the backdrop under it, brings the page back as it was
            if (retour == 0)
                zt::click(f->AMPLI_Image);
            else
                f->Picture2_Click();
            EXPECT_TRUE(visible(f->Picture2));
            EXPECT_TRUE(visible(f->BLANCS));
            EXPECT_FALSE(visible(f->AMPLI_Image));
            EXPECT_DOUBLE_EQ(f->BLANCS->Width(), largeur);
            EXPECT_DOUBLE_EQ(f->BLANCS->Height(), hauteur);
            EXPECT_EQ(f->A_I, taille);
            EXPECT_TRUE(montre(f->Label19));
        }
        f->BLANCS_Click();
        EXPECT_FALSE(visible(f->Picture2));
        EXPECT_TRUE(visible(f->FIN));
    }
}

// ---------------------------------------------------------------- about page

TEST_F(PagesTest, AboutPageColonsOneAboveTheOther)
{
    for (const Ecran &e : ECRANS) {
        demarrer(e.l, e.h);
        sujet(7);
        pageMontree();
        EXPECT_EQ(lignesMontrees(*f), (std::set<int>{2, 9}));
        EXPECT_EQ(f->Label2->Caption(), t(A_PROPOS_LOGICIEL));
        EXPECT_EQ(f->Label9->Caption(), t(A_PROPOS_FICHIER));
        const double colonne2 = f->Label2->Left() + f->Label2->measureWidth(t(A_PROPOS_ENTETE_LOGICIEL));
        const double colonne9 = f->Label9->Left() + f->Label9->measureWidth(t(A_PROPOS_ENTETE_FICHIER));
        EXPECT_DOUBLE_EQ(colonne2, colonne9);
        EXPECT_DOUBLE_EQ(f->Label2->Top(), f->Label2->Height());
        EXPECT_DOUBLE_EQ(f->Label9->Top(), f->Label2->Top() + f->Label2->Height());
        EXPECT_DOUBLE_EQ(f->BLANCS->Height(), f->Label9->Top() + 2 * f->Label9->Height());
        EXPECT_DOUBLE_EQ(f->BLANCS->Width(), f->Label5->Width());
        // both lines whole, with white on both sides
        for (const zc::Label *l : {f->Label2, f->Label9}) {
            EXPECT_GT(l->Left(), 0);
            EXPECT_LT(l->Left() + l->Width(), f->BLANCS->Width());
            EXPECT_EQ(l->ForeColor(), zc::page::kBlack);
            EXPECT_EQ(l->Alignment(), zc::Align::Left);
        }
        zt::click(f->Label9);
        EXPECT_FALSE(visible(f->Picture2));
        EXPECT_TRUE(visible(f->FIN));
    }
}

// ---------------------------------------------------------------- the library

class BibliothequeTest : public PagesTest
{
protected:
    // A calibration in use: energy = channel x pente + origine.
    void etalonnage(double pente, float origine)
    {
        f->ETALONNAGE_I = 1;
        f->PENTE_1_D = pente;
        f->ORIGINE_S = origine;
    }

    const Raie &raie(int label)
    {
        for (const Isotope &i : BIBLIOTHEQUE())
            for (const Raie &r : i.raies)
                if (r.label == label)
                    return r;
        ADD_FAILURE() << label;
        return BIBLIOTHEQUE().front().raies.front();
    }

    void verifierTable(bool etalonnageEnCours, const QString &bulleRaie)
    {
        pageMontree(!etalonnageEnCours);
        const double W = f->BLANCS->Width();
        EXPECT_DOUBLE_EQ(W, f->Label30->measureWidth(t(BIBLIO_REGLE)));
        EXPECT_DOUBLE_EQ(f->BLANCS->Left(), (f->Width() - W) / 2);
        EXPECT_EQ(f->A_I, corps(*f));
        EXPECT_EQ(f->Label1->Caption(), t(BIBLIO_TITRE));
        EXPECT_EQ(f->Label1->FontSize(), tailleTitre(*f, 14));
        EXPECT_DOUBLE_EQ(f->Label1->Top(), f->Label1->Height() / 4);
        EXPECT_EQ(f->Label1->toolTip(), t(BULLE_SORTIR));
        EXPECT_EQ(f->Label2->Caption(), t(BIBLIO_ENTETE));
        EXPECT_EQ(f->Label2->ForeColor(), zc::page::kBlue);
        EXPECT_DOUBLE_EQ(f->Label2->Top(), f->Label1->Top() + f->Label1->Height());
        EXPECT_DOUBLE_EQ(f->Label2->Left(), 0);

        std::set<int> attendues{1, 2};
        const double L = f->Label3->Width();
        const zc::Label *dessus = f->Label2;
        for (const Isotope &i : BIBLIOTHEQUE()) {
            if (i.etalonnage && !etalonnageEnCours)
                continue;
            const QColor fond(i.rouge, i.vert, i.bleu);
            const zc::Label *c = f->LIGNE(i.label);
            attendues.insert(i.label);
            EXPECT_EQ(c->Caption(), t(i.legende));
            EXPECT_EQ(c->BackColor(), fond);
            EXPECT_EQ(c->ForeColor(), zc::page::kBlack);
            EXPECT_EQ(c->FontSize(), f->A_I);
            EXPECT_DOUBLE_EQ(c->Left(), 0);
            EXPECT_DOUBLE_EQ(c->Top(), dessus->Top() + dessus->Height());
            EXPECT_EQ(c->toolTip(), t(BULLE_SORTIR));
            double haut = c->Top();
            for (const Raie &r : i.raies) {
                const zc::Label *x = f->LIGNE(r.label);
                attendues.insert(r.label);
                EXPECT_EQ(x->Caption(), t(r.legende));
                EXPECT_EQ(x->BackColor(), fond);
                EXPECT_DOUBLE_EQ(x->Left(), L);
                EXPECT_DOUBLE_EQ(x->Top(), haut);
                EXPECT_EQ(x->toolTip(), bulleRaie) << r.label;
                haut = x->Top() + x->Height();
                dessus = x;
            }
        }
        const zc::Label *derniere = f->LIGNE(etalonnageEnCours ? 33 : 21);
        EXPECT_EQ(dessus, derniere);
        if (!montre(f->Label34)) {
            EXPECT_DOUBLE_EQ(f->BLANCS->Height(), derniere->Top() + 2 * derniere->Height());
        } else {
            attendues.insert(34);
        }
        EXPECT_EQ(lignesMontrees(*f), attendues);
    }
};

TEST_F(BibliothequeTest, SevenIsotopesWithoutACalibrationNineWithOne)
{
    for (const Ecran &e : ECRANS) {
        SCOPED_TRACE(testing::Message() << e.l << " x " << e.h);
        demarrer(e.l, e.h);
        sujet(6);
        verifierTable(false, t(BULLE_SORTIR));
        EXPECT_FALSE(montre(f->Label30)); // the ruler
        f->BLANCS_Click();

        etalonnage(1.5, 10);
        f->BIBLIO_Label_Click();
        verifierTable(true, t(BULLE_SORTIR));
        EXPECT_EQ(f->Label30->Caption(), t(raie(30).legende));
        // the page keeps the ruler's width
        EXPECT_DOUBLE_EQ(f->BLANCS->Width(), f->Label30->measureWidth(t(BIBLIO_REGLE)));
    }
}

TEST_F(BibliothequeTest, MeasuredEnergyLineOnlyRightAfterAZoneUnderTheCalibration)
{
    const QString mesure = QStringLiteral(" Energie mesurée : 5486.12 keV ");
    const struct {
        int etalonnage, borne;
        QString texte;
        bool montree;
    } cas[] = {{1, 12, mesure, true}, {1, 0, mesure, false}, {0, 12, mesure, false}, {1, 12, QString(), false}};
    for (const auto &c : cas) {
        demarrer();
        f->ETALONNAGE_I = static_cast<std::int16_t>(c.etalonnage);
        f->BORNE_I = static_cast<std::int16_t>(c.borne);
        f->ENERGIE_T = c.texte;
        f->BIBLIO_Label_Click();
        EXPECT_EQ(montre(f->Label34), c.montree);
        if (!c.montree)
            continue;
        zc::Label *m = f->Label34;
        EXPECT_EQ(m->Caption(), mesure);
        EXPECT_EQ(m->ForeColor(), QColor(0, 255, 255));
        EXPECT_EQ(m->BackColor(), zc::page::kBlue);
        EXPECT_DOUBLE_EQ(m->Top(), f->Label33->Top() + f->Label33->Height());
        EXPECT_DOUBLE_EQ(m->Left(), f->Label3->Width() - m->measureWidth(t(BIBLIO_MESURE)));
        EXPECT_DOUBLE_EQ(f->BLANCS->Height(), m->Top() + 2 * f->Label33->Height());
        // the measured line closes the page
        f->LIGNE_Click(34);
        EXPECT_FALSE(visible(f->Picture2));
    }
}

TEST_F(BibliothequeTest, EnergyEntryFillsTheBoxWithTheLinesOwnText)
{
    for (int etalonnageEnCours : {0, 1}) {
        for (const Isotope &i : BIBLIOTHEQUE())
            for (const Raie &r : i.raies) {
                if (i.etalonnage && !etalonnageEnCours)
                    continue;
                demarrer();
                f->ECRAN_I = 6;
                if (etalonnageEnCours)
                    etalonnage(1.5, 10);
                const std::int16_t debut = f->CANALDEBUT_I;
                panneau();
                f->ETALON_TABLE_Click(); // "  BIBLIOTHEQUE " of the panel
                EXPECT_FALSE(visible(f->ETALONNAGE_0));
                EXPECT_EQ(f->LIGNE(r.label)->toolTip(), t(BULLE_ENERGIE));
                zt::click(f->LIGNE(r.label));
                EXPECT_EQ(f->ETALON_ENERGIE_E->Text(), t(r.energie)) << r.label;
                EXPECT_FALSE(f->ETALON_ENERGIE_E->Text().startsWith(QLatin1Char(' ')));
                EXPECT_TRUE(visible(f->ETALONNAGE_0));
                EXPECT_FALSE(visible(f->Picture2));
                EXPECT_FALSE(visible(f->FIN));
                EXPECT_EQ(f->ETALON_I, 2);
                EXPECT_EQ(f->CANALDEBUT_I, debut); // no centring
            }
    }
    EXPECT_EQ(t(raie(21).energie), QStringLiteral("4153.5"));
    EXPECT_EQ(t(raie(4).energie), QStringLiteral("6623"));
}

TEST_F(BibliothequeTest, CentringOnALineWithACalibrationOnTheSpectrometryScreen)
{
    const struct {
        int fenetre;
        double pente;
        float origine;
        int label;
        int debut; // CInt(c - fenetre / 2)
    } cas[] = {
        // c = 6623 / 2 = 3311.5: 3311.5 - 256 = 3055.5 goes to the even 3056
        {512, 2.0, 0.0f, 4, 3056},
        // c = 4153.5 / 2 = 2076.75: 2076.75 - 32 = 2044.75 -> 2045
        {64, 2.0, 0.0f, 21, 2045},
        // c = 5156 / 1.5 = 3437.33: - 512 -> 2925
        {1024, 1.5, 0.0f, 23, 2925},
        // c = (5486 - 100) / 1.5 = 3590.67: - 1024 -> 2567, but the window ends at channel 4096
        {2048, 1.5, 100.0f, 29, 4096 - 2048},
        // c = (4153.5 - 4000) / 2 = 76.75: - 256 falls below 1
        {512, 2.0, 4000.0f, 21, 1},
        // the whole spectrum starts at 1 whatever the line
        {4096, 2.0, 0.0f, 4, 1},
        // a line past the last channel is shown at the spectrum's end: no overflow
        {512, 1.0, 0.0f, 4, 4096 - 512},
        {64, 1e-30, 0.0f, 13, 4096 - 64},
        {64, 1.0, 1e30f, 13, 1},
        // c = 6002 / 3 = 2000.67: - 128 -> 1873
        {256, 3.0, 0.0f, 7, 1873},
    };
    for (const auto &c : cas) {
        demarrer();
        f->ECRAN_I = 6;
        f->FENETRE1_I = static_cast<std::int16_t>(c.fenetre);
        etalonnage(c.pente, c.origine);
        f->SORTIR_Label->setVisible(true);
        f->BIBLIO_Label_Click();
        zt::click(f->LIGNE(c.label));
        EXPECT_FALSE(visible(f->Picture2));
        EXPECT_TRUE(visible(f->FIN)); // even while "   Sortir   " shows
        EXPECT_FALSE(visible(f->ETALONNAGE_0));
        EXPECT_EQ(f->CANALDEBUT_I, c.debut) << c.label << " window " << c.fenetre;
        EXPECT_EQ(f->CANAUX_I, c.fenetre / 2);
        EXPECT_EQ(f->FENETRE_I, c.fenetre);
    }
}

TEST_F(BibliothequeTest, NoCentringWithoutAUsableSlope)
{
    for (double pente : {0.0, -1.5, std::nan(""), HUGE_VAL}) {
        demarrer();
        f->ECRAN_I = 6;
        f->FENETRE1_I = 512;
        etalonnage(pente, 0);
        const std::int16_t debut = f->CANALDEBUT_I, canaux = f->CANAUX_I;
        f->BIBLIO_Label_Click();
        zt::click(f->Label4);
        // the click closes the page like any other
        EXPECT_FALSE(visible(f->Picture2));
        EXPECT_TRUE(visible(f->FIN));
        EXPECT_EQ(f->CANALDEBUT_I, debut);
        EXPECT_EQ(f->CANAUX_I, canaux);
    }
}

TEST_F(BibliothequeTest, LineClicksDoNothingOfTheirOwnOffTheLibraryPage)
{
    // a calibration in use on the spectrometry screen, the panel waiting for an energy
    const int pages[] = {0, 2, 3, 4, 5, 7};
    for (int topic : pages) {
        for (int n : {4, 9, 20, 21, 25, 29, 33}) {
            demarrer();
            f->ECRAN_I = 6;
            f->FENETRE1_I = 512;
            etalonnage(2.0, 0);
            f->ETALON_I = 2;
            f->ETALON_ENERGIE_E->setText(QStringLiteral("5000"));
            const std::int16_t debut = f->CANALDEBUT_I;
            sujet(topic);
            f->LIGNE_Click(n);
            if (topic == 4 && n == 20) {
                // the amplifier page's button still shows the schematic
                EXPECT_TRUE(visible(f->AMPLI_Image));
                continue;
            }
            EXPECT_FALSE(visible(f->Picture2)) << topic << " " << n;
            EXPECT_EQ(f->CANALDEBUT_I, debut);
            EXPECT_EQ(f->ETALON_ENERGIE_E->Text(), QStringLiteral("5000"));
            EXPECT_FALSE(visible(f->ETALONNAGE_0));
            EXPECT_TRUE(visible(f->FIN));
        }
    }
}

TEST_F(BibliothequeTest, OnTheADCScreenALineClickClosesThePage)
{
    demarrer();
    f->ECRAN_I = 5;
    etalonnage(2.0, 0);
    const std::int16_t debut = f->CANALDEBUT_I;
    f->BIBLIO_Label_Click();
    zt::click(f->Label4);
    EXPECT_FALSE(visible(f->Picture2));
    EXPECT_EQ(f->CANALDEBUT_I, debut);
    EXPECT_TRUE(visible(f->FIN));
}

// ---------------------------------------------------------------- pictures for the eye

// With MIRTALE_CAPTURES set to a folder, every page and view is saved there
// as the window shows it, at the three screen sizes.
TEST_F(PagesTest, Captures)
{
    const QString dossierCaptures = qEnvironmentVariable("MIRTALE_CAPTURES");
    if (dossierCaptures.isEmpty())
        GTEST_SKIP() << "MIRTALE_CAPTURES not set";
    QDir().mkpath(dossierCaptures);
    for (const Ecran &e : ECRANS) {
        auto capture = [&](const QString &nom) {
            f->grab().save(QStringLiteral("%1/%2_%3x%4.png").arg(dossierCaptures, nom).arg(e.l).arg(e.h));
        };
        for (int ecran = 1; ecran <= 6; ++ecran) {
            demarrer(e.l, e.h);
            f->ECRAN_I = static_cast<std::int16_t>(ecran);
            sujet(0);
            capture(QStringLiteral("util0%1").arg(ecran));
        }
        const char *noms[] = {"", "synoptique", "detecteur", "preampli", "ampli", "radioactivite", "bibliotheque",
                              "apropos"};
        for (int topic = 1; topic <= 7; ++topic) {
            demarrer(e.l, e.h);
            sujet(topic);
            capture(QString::fromLatin1(noms[topic]));
            if (topic == 4) {
                zt::click(f->Label20);
                capture(QStringLiteral("schema"));
            }
        }
        demarrer(e.l, e.h);
        panneau();
        f->INFORMATIONS_Label_Click();
        capture(QStringLiteral("util07"));
        demarrer(e.l, e.h);
        f->ETALONNAGE_I = 1;
        f->BORNE_I = 12;
        f->ENERGIE_T = QStringLiteral(" Energie mesurée : 5486.12 keV ");
        f->BIBLIO_Label_Click();
        capture(QStringLiteral("bibliotheque_etalonnage"));
    }
}

// ---------------------------------------------------------------- as a user does it

// The pointer on " Informations " of each screen's row, a click on a topic,
// a click on the page: the screen comes back as it was.
TEST_F(PagesTest, ThePointerOpensTheMenuOnEveryScreenAndAClickClosesThePage)
{
    for (int e = 1; e <= 6; ++e) {
        SCOPED_TRACE(e);
        demarrer();
        mirtest::rangee(*f, e);
        ASSERT_TRUE(mirtest::survoler(f->INFORMATIONS_Label));
        EXPECT_TRUE(visible(f->Label36));
        EXPECT_TRUE(visible(f->INFORMATIONS2_List));
        // pointing at the title bar closes the menu again
        zt::hover(f->Picture1);
        EXPECT_FALSE(visible(f->Label36));
        EXPECT_FALSE(visible(f->INFORMATIONS2_List));
        ASSERT_TRUE(mirtest::survoler(f->INFORMATIONS_Label));
        const QRect r = f->INFORMATIONS2_List->visualItemRect(f->INFORMATIONS2_List->item(0));
        QTest::mouseClick(f->INFORMATIONS2_List->viewport(), Qt::LeftButton, {}, r.center());
        pageMontree();
        EXPECT_FALSE(visible(f->Label36));
        zt::click(f->Label1);
        EXPECT_FALSE(visible(f->Picture2));
        EXPECT_TRUE(visible(f->FIN));
        EXPECT_TRUE(visible(f->INFORMATIONS_Label));
    }
}
