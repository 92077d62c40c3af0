// The teaching pages of MIRTALE_12: every page at three screen sizes with
// each line against its row; the font fit one point at a time down to its
// floor; the closing rule by where a page was opened from; the topic menu's
// guards; the synoptic, detector and schematic pictures at their sizes, the
// synoptic view and the schematic at their own shape on a wide screen; a
// closed picture gives its memory back and opens again the same.
#include "PagesFixture.h"

#include <QSvgRenderer>
#include <cstdlib>
#include <functional>
#include <vector>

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

// On a wide screen the synoptic view and the amplifier schematic are drawn at
// their own shape, as large as their area allows and centred in it (a round
// terminal stays round); closing the view frees the drawing.
TEST_F(PagesTest, PicturesKeepTheirShapeOnAWideScreenAndClosingFreesThem)
{
    demarrer(1920, 1080);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get(), zt::EVENT_WAIT_MS));
    const auto forme = [](const zc::Image *img, const char *dessin) {
        const QSizeF propre = QSvgRenderer(t(dessin)).viewBoxF().size();
        const QRect r = img->pictureRect();
        ASSERT_FALSE(r.isEmpty());
        EXPECT_NEAR(r.width() / double(r.height()), propre.width() / propre.height(), 0.005);
        EXPECT_TRUE(r.width() == img->width() || r.height() == img->height()); // as large as fits
        EXPECT_LE(std::abs(r.left() - (img->width() - 1 - r.right())), 1);     // centred
        EXPECT_LE(std::abs(r.top() - (img->height() - 1 - r.bottom())), 1);
    };
    sujet(1);
    QCoreApplication::processEvents();
    forme(f->SYNOPTIQUE_Image, IMAGE_SYNOPTIQUE);
    EXPECT_TRUE(f->SYNOPTIQUE_Image->holdsDrawing());
    zt::click(f->SYNOPTIQUE_Image);
    EXPECT_FALSE(f->SYNOPTIQUE_Image->holdsDrawing());

    sujet(4);
    zt::click(f->Label20);
    QCoreApplication::processEvents();
    forme(f->AMPLI_Image, IMAGE_AMPLI);
    EXPECT_TRUE(f->AMPLI_Image->holdsDrawing());
    zt::click(f->AMPLI_Image);
    EXPECT_FALSE(f->AMPLI_Image->holdsDrawing());
}

TEST_F(PagesTest, DetectorFigureAtItsOwnSizeUnderTheText)
{
    for (const Ecran &e : ECRANS) {
        demarrer(e.l, e.h);
        sujet(2);
        const zc::Image *fig = f->DETECT_Image;
        EXPECT_TRUE(visible(fig));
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
            EXPECT_TRUE(visible(f->Label19));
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

// ---------------------------------------------------------------- pictures closed

namespace {

// The pictures as large as a page: the synoptic view and the amplifier
// schematic, each with how it is opened and closed.
struct Vue {
    const char *nom;
    zc::Image *MIRTALE::*image;
    std::function<void()> ouvrir, fermer;
};

// `sujet` opens a topic of " Informations ".
std::vector<Vue> vuesDessinees(MIRTALE *f, const std::function<void(int)> &sujet)
{
    return {
        {"synoptique", &MIRTALE::SYNOPTIQUE_Image, [sujet] { sujet(1); },
         [f] { zt::click(f->SYNOPTIQUE_Image); }},
        {"schéma de l'amplificateur", &MIRTALE::AMPLI_Image,
         [f, sujet] {
             sujet(4);
             zt::click(f->Label20);
         },
         [f] {
             zt::click(f->AMPLI_Image); // back to its page
             f->BLANCS_Click();         // the page closed
         }},
    };
}

} // namespace

// The synoptic view and the amplifier schematic lie, while shown, in memory
// of their own, and closing them gives that memory back to the system, even
// after a larger block of the heap was freed (from then on the allocator
// would keep a drawing of their size in its heap); opened again, each shows
// the same.
TEST_F(PagesTest, AClosedPictureGivesItsMemoryBackAndOpensAgainTheSame)
{
    demarrer(1920, 1080);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get(), zt::EVENT_WAIT_MS));
    zt::freeALargeBlock();
    for (const Vue &v : vuesDessinees(f.get(), [this](int n) { sujet(n); })) {
        SCOPED_TRACE(v.nom);
        zt::expectPictureGivesItsMemoryBack((*f).*v.image, v.ouvrir, v.fermer,
                                            [this] { return visible(f->Picture2); });
    }
}

// Opened when the system gives no memory for its drawing, the synoptic view
// or the schematic says so in one line in its place instead of leaving an
// empty (blue) page, with no flood of warnings; with memory again, it shows.
TEST_F(PagesTest, APictureWithoutMemorySaysSo)
{
    demarrer(1920, 1080);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get(), zt::EVENT_WAIT_MS));
    for (const Vue &v : vuesDessinees(f.get(), [this](int n) { sujet(n); })) {
        SCOPED_TRACE(v.nom);
        zt::expectPictureWithoutMemorySaysSo((*f).*v.image, v.ouvrir, v.fermer);
    }
}
