// The teaching pages of SOLBEQ_12: the information menu, every page built and
// closed by a click with the screen below unchanged, the lines inside their
// page, no trace of an earlier page, the about page's colons, the practical-
// work sheet's panel, the formula's exponent, the sheet's columns, and the
// resolving-time picture whose counts follow the two rules.
#include "SolbeqFixture.h"

#include "Fonts.h"
#include "TempsMort.h"
#include "TextPage.h"
#include "Twips.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <algorithm>
#include <functional>
#include <set>
#include <vector>

// Drives a PELDRIN window through its information pages and its practical-work sheet, then checks
// what each page shows; imagesDesPages registers the solbeq_pages Qt resource so the SVG path can
// be opened. The PagesTest tests get a window from ecran, which calls the fixture's demarrer and
// then clicks COMPTAGE or HISTOGRAMMES to reach the wanted screen. menu opens a page by hovering
// INFORMATIONS and clicking a row of INFOS_List, and a click or FERMETURE_PAGE closes it before
// the next page opens on the same window. montrees reads which of PAGE_LIGNES 1 to 30 are visible,
// and verifierPage compares that set and the panel flags with an Attendu, while the Rangee table
// fixes each line's caption, colours, alignment, width, Left and Top. The last standalone test
// replays the SVG's pulse train through solbeq::ParcoursSerie and compares the result with the
// counts drawn in the picture.
static void imagesDesPages() { Q_INIT_RESOURCE(solbeq_pages); }

namespace {

// The three screens a window can show; ecran reaches Comptage and Histogramme through their click
// handlers and leaves Serie as the window starts.
enum class Ecran { Serie, Comptage, Histogramme };

// What a page shows: its line numbers and whether the picture is on it.
struct Attendu
{
    // Printed by SCOPED_TRACE so that a failure names the page.
    const char *nom;
    // Indices into PAGE_LIGNES that must be visible, compared as a whole set, so a stray extra
    // line fails just as a missing one does.
    std::set<int> lignes;
    // Whether TEMPS_RES must be visible; of the pages here, only TEMPSRESOL sets it.
    bool image = false;
};

// Builds the inclusive range a to b minus the values in sauf; for example de(1, 21, {7, 13}) gives
// the nineteen values 1 to 21 without 7 and 13, and an a greater than b gives an empty set.
std::set<int> de(int a, int b, std::set<int> sauf = {})
{
    std::set<int> s;
    for (int i = a; i <= b; ++i)
        if (!sauf.count(i))
            s.insert(i);
    return s;
}

const Attendu INFOS1{"INFOS1", de(1, 13)};
const Attendu INFOS2{"INFOS2", de(1, 14)};
const Attendu INFOS3{"INFOS3", de(1, 19)};
const Attendu TEMPSRESOL{"TEMPSRESOL", de(1, 10), true};
const Attendu TAUX{"TAUXDECOMPTAGE", de(1, 15)};
// The sheet leaves Label7 and Label13 hidden.
const Attendu TP1{"TP1_TXT", de(1, 21, {7, 13})};
// The about page shows only Label2 and Label9, without the Label1 title that the other pages have.
const Attendu LICENCE{"LICENCE", {2, 9}};

} // namespace

// Adds to SolbeqTest the helpers that open a screen, open a page from the menu and compare what is
// shown.
class PagesTest : public SolbeqTest
{
protected:
    // Gives a new window of the given pixel size, shown before any screen switch so the click
    // handlers act on a visible window; the tests treat a reference from an earlier call as gone.
    PELDRIN &ecran(Ecran e, int largeur = 800, int hauteur = 600)
    {
        PELDRIN &p = demarrer(largeur, hauteur);
        p.show();
        if (e == Ecran::Comptage)
            p.COMPTAGE_Click();
        else if (e == Ecran::Histogramme)
            p.HISTOGRAMMES_Click();
        return p;
    }

    // Points at " Informations " and clicks an entry of the menu.
    void menu(PELDRIN &p, int entree)
    {
        zt::hover(p.INFORMATIONS);
        // An ASSERT inside this helper only returns from the helper, so after a failed hover the
        // row is not clicked but the calling test goes on.
        ASSERT_TRUE(p.Label33->Visible());
        ASSERT_TRUE(p.INFOS_List->Visible());
        p.INFOS_List->clickRow(entree);
    }

    // Looks only at indices 1 to 30, so PAGE_LIGNES must hold at least 31 entries and index 0 is
    // never examined.
    std::set<int> montrees(const PELDRIN &p) const
    {
        std::set<int> s;
        for (int i = 1; i <= 30; ++i)
            if (p.PAGE_LIGNES[static_cast<std::size_t>(i)]->Visible())
                s.insert(i);
        return s;
    }

    // A page counts as open when Picture2 and BLANCS are visible. The shown lines must equal
    // a.lignes exactly, and Label30 must stay hidden because it only serves as the ruler that sets
    // the page width.
    void verifierPage(const PELDRIN &p, const Attendu &a)
    {
        SCOPED_TRACE(a.nom);
        EXPECT_TRUE(p.Picture2->Visible());
        EXPECT_TRUE(p.BLANCS->Visible());
        EXPECT_EQ(montrees(p), a.lignes);
        EXPECT_EQ(p.TEMPS_RES->Visible(), a.image);
        EXPECT_FALSE(p.Label30->Visible());
    }

    // Every shown line lies inside the page, across and down.
    void verifierLargeurs(const PELDRIN &p, const char *nom)
    {
        SCOPED_TRACE(nom);
        // The half-unit slack on each bound absorbs rounding between the measured text extent and
        // the panel size.
        const double W = p.BLANCS->Width();
        for (int i : montrees(p)) {
            const zc::Label *l = p.PAGE_LIGNES[static_cast<std::size_t>(i)];
            auto [gauche, droite] = zc::textExtent(l);
            EXPECT_GE(gauche, -0.5) << "Label" << i;
            EXPECT_LE(droite, W + 0.5) << "Label" << i << " " << l->Caption().toStdString();
            // Checks the bottom too, so a line pushed below a panel that is too short also fails.
            EXPECT_LE(l->Top() + l->Height(), p.BLANCS->Height() + 0.5) << "Label" << i;
        }
    }
};

// ---------------------------------------------------------------------------
// Menu

TEST_F(PagesTest, PointingAtInformationsOpensTheMenuOfFourEntries)
{
    PELDRIN &p = ecran(Ecran::Serie);
    // The heading stays hidden until the pointer reaches INFORMATIONS.
    EXPECT_FALSE(p.Label33->Visible());
    zt::hover(p.INFORMATIONS);
    EXPECT_TRUE(p.Label33->Visible());
    EXPECT_TRUE(p.INFOS_List->Visible());
    // ASSERT rather than EXPECT, so that List(0) to List(3) are never read on a shorter list.
    ASSERT_EQ(p.INFOS_List->ListCount(), 4);
    EXPECT_EQ(p.INFOS_List->List(0), QStringLiteral(" UTILISATION  "));
    EXPECT_EQ(p.INFOS_List->List(1), QStringLiteral(" Temps de Résolution "));
    EXPECT_EQ(p.INFOS_List->List(2), QStringLiteral(" Calcul des Taux "));
    EXPECT_EQ(p.INFOS_List->List(3), QStringLiteral(" A propos de SOLBEQ  "));
    // Row 0 is selected from the start, before any click.
    EXPECT_EQ(p.INFOS_List->ListIndex(), 0);
    // heading over the list, the list a tenth of a heading height below it
    EXPECT_DOUBLE_EQ(p.Label33->Top(), p.Label31->Top());
    // For example, a heading 300 high at Top 1000 puts the list at Top 1330.
    EXPECT_NEAR(p.INFOS_List->Top(), p.Label33->Top() + 1.1 * p.Label33->Height(), 1e-6);
    EXPECT_NEAR(p.INFOS_List->Left() + p.INFOS_List->Width() / 2, p.Label33->Left() + p.Label33->Width() / 2, 1e-6);
    // the command is the last of the row: the heading keeps inside the screen
    const double W = zc::screenTwips().width();
    // The heading's right side keeps a margin of one heading height from the screen width.
    EXPECT_LE(p.Label33->Left() + p.Label33->Width(), W - p.Label33->Height() + 1e-6);

    // a click on the command itself opens nothing
    zt::click(p.INFORMATIONS);
    // No page opens, and the quit label stays shown.
    EXPECT_FALSE(p.Picture2->Visible());
    EXPECT_TRUE(p.FIN->Visible());

    // pointing at another command or at the title bar closes the menu
    zt::hover(p.MODIFIER);
    // Hovering another command closes both the heading and the list.
    EXPECT_FALSE(p.Label33->Visible());
    EXPECT_FALSE(p.INFOS_List->Visible());
    zt::hover(p.INFORMATIONS);
    // Hovering the title bar closes the menu too, so it is opened again first.
    zt::hover(p.Picture1);
    EXPECT_FALSE(p.Label33->Visible());
    EXPECT_FALSE(p.INFOS_List->Visible());
}

TEST_F(PagesTest, MenuNearTheRightEdgeStandsOneHeadingHeightInside)
{
    PELDRIN &p = ecran(Ecran::Serie);
    const double W = zc::screenTwips().width();
    // Places the command flush with the right edge of the screen, so the heading would otherwise
    // overflow and must be pulled back inside.
    p.INFORMATIONS->setLeft(W - p.INFORMATIONS->Width());
    zt::hover(p.INFORMATIONS);
    EXPECT_NEAR(p.Label33->Left(), W - p.Label33->Width() - p.Label33->Height(), 1e-6);
    EXPECT_NEAR(p.INFOS_List->Left() + p.INFOS_List->Width() / 2, p.Label33->Left() + p.Label33->Width() / 2, 1e-6);
}

TEST_F(PagesTest, AListClickRaisedByTheProgramOpensNothing)
{
    PELDRIN &p = ecran(Ecran::Serie);
    // Calling the handler directly, with no row clicked, must leave the window without a page.
    p.INFOS_List_Click();
    EXPECT_FALSE(p.Picture2->Visible());
    EXPECT_TRUE(p.FIN->Visible());
}

TEST_F(PagesTest, UsageEntryOpensThePageOfTheCurrentScreenOnly)
{
    const struct
    {
        Ecran e;
        const Attendu &a;
    } cas[] = {{Ecran::Serie, INFOS1}, {Ecran::Comptage, INFOS2}, {Ecran::Histogramme, INFOS3}};
    // Each case gets its own window, so a page opened on one screen cannot leak into the next
    // case.
    for (const auto &c : cas) {
        PELDRIN &p = ecran(c.e);
        menu(p, 0);
        verifierPage(p, c.a);
        EXPECT_FALSE(p.FIN->Visible());
        EXPECT_FALSE(p.Label33->Visible());
        EXPECT_FALSE(p.INFOS_List->Visible());
        // A click on the panel closes the page and brings the quit label back.
        zt::click(p.BLANCS);
        EXPECT_FALSE(p.Picture2->Visible());
        EXPECT_TRUE(p.FIN->Visible());
        // the entry chosen last time opens its page again
        menu(p, 0);
        verifierPage(p, c.a);
    }
}

TEST_F(PagesTest, UsageEntryWithoutACurrentScreenShowsTheQuitLabelAgain)
{
    PELDRIN &p = ecran(Ecran::Serie);
    p.SERIES->setVisible(true); // no screen command hidden: no screen can be told
    menu(p, 0);
    EXPECT_FALSE(p.Picture2->Visible());
    EXPECT_TRUE(p.FIN->Visible());
    // Not even a partial set of lines is left shown.
    EXPECT_TRUE(montrees(p).empty());

    // two hidden at once (as during a histogram run): still a single page
    p.SERIES->setVisible(false);
    p.COMPTAGE->setVisible(false);
    menu(p, 0);
    verifierPage(p, INFOS1);
}

// ---------------------------------------------------------------------------
// Every page opens and closes, leaving the screen as it was

TEST_F(PagesTest, EveryPageClosesOnAClickAndTheScreenIsAsItWas)
{
    struct Ouverture
    {
        Ecran e;
        int entree; // -1: " T.P. "
        const Attendu &a;
    };
    // Row 0 opens the page of the current screen. Row 1 opens the resolving-time page and row 2
    // the rates page on any screen, row 3 opens the about page, and -1 clicks TP on the counting
    // screen.
    const Ouverture cas[] = {
        {Ecran::Serie, 0, INFOS1},        {Ecran::Comptage, 0, INFOS2},  {Ecran::Histogramme, 0, INFOS3},
        {Ecran::Serie, 1, TEMPSRESOL},    {Ecran::Comptage, 1, TEMPSRESOL}, {Ecran::Histogramme, 2, TAUX},
        {Ecran::Serie, 2, TAUX},          {Ecran::Serie, 3, LICENCE},    {Ecran::Histogramme, 3, LICENCE},
        {Ecran::Comptage, -1, TP1},
    };
    for (const Ouverture &c : cas) {
        SCOPED_TRACE(c.a.nom);
        // each closer: the backdrop, the panel, a line, the picture
        std::vector<std::function<QWidget *(PELDRIN &)>> closers = {
            [](PELDRIN &p) { return static_cast<QWidget *>(p.Picture2); },
            [](PELDRIN &p) { return static_cast<QWidget *>(p.BLANCS); },
            [&](PELDRIN &p) { return static_cast<QWidget *>(p.PAGE_LIGNES[static_cast<std::size_t>(*c.a.lignes.rbegin())]); },
        };
        // The picture can only be clicked on the one page that shows it.
        if (c.a.image)
            closers.push_back([](PELDRIN &p) { return static_cast<QWidget *>(p.TEMPS_RES); });
        // Each closer runs on a fresh window so that the effect of one click cannot carry over to
        // the next.
        for (auto &closer : closers) {
            PELDRIN &p = ecran(c.e);
            // The picture and the three fields are saved before the page opens; after the page
            // closes, all four must be unchanged, so opening a page must leave the simulation
            // state as it was.
            const QImage avant = p.grab().toImage();
            const auto tm = p.TM_I;
            const auto activ = p.ACTIV_I;
            const auto serie = p.INTERVALLES_SERIE_I;
            if (c.entree < 0) {
                zt::click(p.TP);
                EXPECT_TRUE(p.FIN->Visible()); // the sheet leaves the quit label shown
            } else {
                menu(p, c.entree);
                EXPECT_FALSE(p.FIN->Visible());
            }
            verifierPage(p, c.a);
            // The page must really change the pixels, otherwise the sameImage check after closing
            // would prove nothing.
            EXPECT_NE(p.grab().toImage(), avant);
            zt::click(closer(p));
            EXPECT_FALSE(p.Picture2->Visible());
            EXPECT_TRUE(p.FIN->Visible());
            EXPECT_FALSE(p.Label33->Visible());
            EXPECT_FALSE(p.INFOS_List->Visible());
            EXPECT_TRUE(zt::sameImage(p.grab().toImage(), avant));
            EXPECT_EQ(p.TM_I, tm);
            EXPECT_EQ(p.ACTIV_I, activ);
            EXPECT_TRUE(zt::sameValues(p.INTERVALLES_SERIE_I, serie));
        }
    }
}

TEST_F(PagesTest, PracticalWorkOnlyOnTheCountingScreen)
{
    PELDRIN &p = ecran(Ecran::Histogramme);
    p.TP_Click(); // not shown there; its sheet is empty
    EXPECT_FALSE(p.Picture2->Visible());
    // A second window, this time on the counting screen where TP is shown.
    PELDRIN &q = ecran(Ecran::Comptage);
    zt::click(q.TP);
    verifierPage(q, TP1);
    // the quit label stays active over the sheet
    zt::click(q.FIN);
    // Exactly one end request, raised by the click on FIN while the sheet is still open.
    EXPECT_EQ(zt::endRequests(), 1);
}

// ---------------------------------------------------------------------------
// Widths, heights and traces of earlier pages

class PagesEcrans : public PagesTest, public ::testing::WithParamInterface<std::pair<int, int>>
{
};

TEST_P(PagesEcrans, NoShownLineIsWiderThanItsPage)
{
    // Every menu row is opened on every screen, and the sheet on the counting screen, each closed
    // with FERMETURE_PAGE before the next opens on the same window.
    const auto [largeur, hauteur] = GetParam();
    for (Ecran e : {Ecran::Serie, Ecran::Comptage, Ecran::Histogramme}) {
        PELDRIN &p = ecran(e, largeur, hauteur);
        for (int entree = 0; entree < 4; ++entree) {
            menu(p, entree);
            verifierLargeurs(p, "menu");
            p.FERMETURE_PAGE();
        }
        if (e == Ecran::Comptage) {
            zt::click(p.TP);
            verifierLargeurs(p, "T.P.");
            p.FERMETURE_PAGE();
        }
    }
}

TEST_P(PagesEcrans, SheetPanelHoldsItsLastLine)
{
    const auto [largeur, hauteur] = GetParam();
    PELDRIN &p = ecran(Ecran::Comptage, largeur, hauteur);
    zt::click(p.TP);
    const zc::Label *derniere = p.Label21;
    // The last line of the sheet must end inside the panel.
    EXPECT_LE(derniere->Top() + derniere->Height(), p.BLANCS->Height());
    // the fixed count of two title heights and twenty ruler lines, taller
    // only when the last line would otherwise be cut
    const double fixe = 2 * p.Label1->Height() + 20 * p.Label30->Height();
    const double basDerniere = derniere->Top() + derniere->Height();
    // For example, titles 400 high and rulers 250 high give 5800; if Label21 ends at 6000, the
    // panel is 6000 high.
    EXPECT_NEAR(p.BLANCS->Height(), std::max(fixe, basDerniere), 1e-6);
    // Splits the free height (window minus panel minus Picture1) so that a fifth of it lies above
    // the sheet.
    EXPECT_NEAR(p.BLANCS->Top(), (p.Height() - p.BLANCS->Height() - p.Picture1->Height()) / 5, 1e-6);
    EXPECT_NEAR(p.BLANCS->Left(), (p.Width() - p.BLANCS->Width()) / 2, 1e-6);
}

TEST_P(PagesEcrans, PagesAreCentredUnderTheTitleBarAndSizedByTheirRuler)
{
    const auto [largeur, hauteur] = GetParam();
    PELDRIN &p = ecran(Ecran::Serie, largeur, hauteur);
    // Row 3 is left out because the about page is placed by its own rule, checked in
    // AboutPageColonsStandOneAboveTheOther.
    for (int entree : {0, 1, 2}) {
        menu(p, entree);
        // The panel is exactly as wide as the ruler line.
        EXPECT_DOUBLE_EQ(p.BLANCS->Width(), p.Label30->Width());
        EXPECT_NEAR(p.BLANCS->Left(), (p.Width() - p.BLANCS->Width()) / 2, 1e-6);
        // The panel starts one quit-label height down inside Picture2, and Picture2 starts right
        // under Picture1.
        EXPECT_DOUBLE_EQ(p.BLANCS->Top(), p.FIN->Height());
        EXPECT_DOUBLE_EQ(p.Picture2->Top(), p.Picture1->Top() + p.Picture1->Height());
        p.FERMETURE_PAGE();
    }
}

INSTANTIATE_TEST_SUITE_P(Ecrans, PagesEcrans,
                         ::testing::Values(std::make_pair(800, 600), std::make_pair(1024, 768),
                                           std::make_pair(1280, 1024), std::make_pair(1366, 768),
                                           std::make_pair(1600, 900), std::make_pair(1920, 1080)));

TEST_F(PagesTest, APageAfterALongerOneShowsNoneOfItsLines)
{
    // INFOS3 shows nineteen lines, so opening shorter pages after it shows whether its lines are
    // hidden again.
    PELDRIN &p = ecran(Ecran::Histogramme);
    menu(p, 0);
    verifierPage(p, INFOS3);
    p.FERMETURE_PAGE();
    menu(p, 1);
    verifierPage(p, TEMPSRESOL);
    p.FERMETURE_PAGE();
    menu(p, 2);
    verifierPage(p, TAUX);
    // The rates page restyles Label4 blue and Label9 centred, and the next page must undo this.
    EXPECT_EQ(p.Label4->ForeColor(), QColor(0, 0, 255));
    EXPECT_EQ(p.Label9->Alignment(), zc::Align::Center);
    p.FERMETURE_PAGE();
    menu(p, 1);
    verifierPage(p, TEMPSRESOL); // Label11 to Label15 stay hidden
    // The resolving-time page must restore black text, left alignment and a width taken from the
    // caption.
    EXPECT_EQ(p.Label4->ForeColor(), QColor(0, 0, 0));
    EXPECT_EQ(p.Label4->Alignment(), zc::Align::Left);
    EXPECT_DOUBLE_EQ(p.Label4->Width(), p.Label4->measureWidth(p.Label4->Caption()));
    p.FERMETURE_PAGE();
    // The rates page is opened again just before the about page, which reuses the restyled Label9.
    menu(p, 2);
    p.FERMETURE_PAGE();
    menu(p, 3);
    verifierPage(p, LICENCE);
    p.FERMETURE_PAGE();

    PELDRIN &q = ecran(Ecran::Comptage);
    menu(q, 0);
    q.FERMETURE_PAGE();
    menu(q, 2);
    q.FERMETURE_PAGE();
    zt::click(q.TP);
    verifierPage(q, TP1);
    // Label9, blue and centred on the counting-rate page, is the orange remark
    EXPECT_EQ(q.Label9->Alignment(), zc::Align::Left);
    EXPECT_EQ(q.Label9->BackColor(), QColor(255, 128, 0));
    EXPECT_EQ(q.Label9->ForeColor(), QColor(0, 0, 0));
    EXPECT_DOUBLE_EQ(q.Label9->Width(), q.Label9->measureWidth(q.Label9->Caption()));
    q.FERMETURE_PAGE();
    menu(q, 0);
    verifierPage(q, INFOS2);
}

// ---------------------------------------------------------------------------
// Page layouts

TEST_F(PagesTest, AboutPageColonsStandOneAboveTheOther)
{
    for (auto [l, h] : {std::pair{800, 600}, std::pair{1024, 768}, std::pair{1920, 1080}}) {
        PELDRIN &p = ecran(Ecran::Serie, l, h);
        menu(p, 3);
        verifierPage(p, LICENCE);
        EXPECT_EQ(p.Label2->Caption(), QStringLiteral("Logiciel : SOLBEQ_12"));
        EXPECT_EQ(p.Label9->Caption(), QStringLiteral("Fichier associé : SOLBEQ_12.IVD"));
        // Each colon's x is the line's Left plus the width of the text up to and including the
        // colon; equal values put both colons in one column.
        const double c2 = p.Label2->Left() + p.Label2->measureWidth(QStringLiteral("Logiciel :"));
        const double c9 = p.Label9->Left() + p.Label9->measureWidth(QStringLiteral("Fichier associé :"));
        EXPECT_NEAR(c2, c9, 1e-6);
        // One blank line of Label2's height stands above the first line.
        EXPECT_DOUBLE_EQ(p.Label2->Top(), p.Label2->Height());
        EXPECT_DOUBLE_EQ(p.Label9->Top(), p.Label2->Top() + p.Label2->Height());
        // both lines whole, with white on both sides; the panel centred
        EXPECT_GT(p.Label9->Left(), 0);
        EXPECT_GT(p.Label2->Left(), 0);
        EXPECT_LT(p.Label2->Left() + p.Label2->Width(), p.BLANCS->Width());
        EXPECT_LT(p.Label9->Left() + p.Label9->Width(), p.BLANCS->Width());
        // The panel ends one blank line below Label9.
        EXPECT_DOUBLE_EQ(p.BLANCS->Height(), p.Label9->Top() + 2 * p.Label9->Height());
        const QSizeF s = zc::screenTwips();
        EXPECT_NEAR(p.BLANCS->Left(), (s.width() - p.BLANCS->Width()) / 2, 1e-6);
        // A quarter of the free height lies above the about page, where the sheet has a fifth.
        EXPECT_NEAR(p.BLANCS->Top(), (s.height() - p.BLANCS->Height() - p.Picture1->Height()) / 4, 1e-6);
    }
}

TEST_F(PagesTest, UsagePagesStackTheirHeadingsAndLines)
{
    PELDRIN &p = ecran(Ecran::Serie);
    menu(p, 0);
    const double f = p.FIN->RealisedFontSize();
    EXPECT_EQ(p.Label1->Caption(), QStringLiteral("UTILISATION"));
    // With a realised body size of 9.75, the title gets floor(14.625) = 14 points.
    EXPECT_DOUBLE_EQ(p.Label1->FontSize(), std::floor(1.5 * f));
    // The title stands a quarter of its own height below the panel top.
    EXPECT_DOUBLE_EQ(p.Label1->Top(), p.Label1->Height() / 4);
    EXPECT_EQ(p.Label1->ForeColor(), QColor(255, 0, 255));
    EXPECT_EQ(p.Label1->Alignment(), zc::Align::Center);
    // first heading under the title, indented by its own height; later ones
    // after a blank line at the same Left; text lines at the edge
    EXPECT_DOUBLE_EQ(p.Label2->Top(), p.Label1->Top() + p.Label1->Height());
    EXPECT_DOUBLE_EQ(p.Label2->Left(), p.Label2->Height());
    EXPECT_DOUBLE_EQ(p.Label5->Top(), p.Label4->Top() + 2 * p.Label4->Height());
    EXPECT_DOUBLE_EQ(p.Label5->Left(), p.Label2->Left());
    EXPECT_EQ(p.Label5->ForeColor(), QColor(0, 0, 255));
    EXPECT_DOUBLE_EQ(p.Label3->Left(), 0);
    // Text lines start with a blank rather than an indent.
    EXPECT_TRUE(p.Label3->Caption().startsWith(QLatin1Char(' ')));
    EXPECT_EQ(p.Label8->Caption().right(13), QStringLiteral("30.000 i.p.s."));
    // The ruler, and so the page width, is Label10's text plus two blanks.
    EXPECT_EQ(p.Label30->Caption(), p.Label10->Caption() + QStringLiteral("  "));
    // The panel ends one blank line below the last line, Label13.
    EXPECT_DOUBLE_EQ(p.BLANCS->Height(), p.Label13->Top() + 2 * p.Label13->Height());
    // Both captions are kept before the window is replaced, to be compared with lines of the
    // histogram page.
    const QString echelles = p.Label10->Caption(), taux = p.Label8->Caption();
    p.FERMETURE_PAGE();

    PELDRIN &q = ecran(Ecran::Histogramme); // a new window: p is gone
    menu(q, 0);
    EXPECT_EQ(q.Label30->Caption(), q.Label4->Caption() + QStringLiteral("  "));
    EXPECT_DOUBLE_EQ(q.Label15->Top(), q.Label6->Top() + q.Label6->Height()); // no blank line
    // On this page Label7 follows Label19, so lines are placed in page order, not in label order.
    EXPECT_DOUBLE_EQ(q.Label7->Top(), q.Label19->Top() + q.Label19->Height());
    EXPECT_DOUBLE_EQ(q.BLANCS->Height(), q.Label14->Top() + 2 * q.Label14->Height());
    EXPECT_EQ(q.Label14->Caption(), echelles); // the scaler line
    EXPECT_EQ(q.Label10->Caption(), taux);     // the rate line
    EXPECT_TRUE(q.Label18->Caption().contains(QStringLiteral("{Sans , avec TR = 0 µs}")));
}

TEST_F(PagesTest, TitleSizesWithANinePointBody)
{
    PELDRIN &p = ecran(Ecran::Serie);
    p.FIN->setFontSize(9); // 12 pixels: applied as 9 points
    ASSERT_DOUBLE_EQ(p.FIN->RealisedFontSize(), 9.0);
    menu(p, 1);
    EXPECT_EQ(p.Label1->Caption(), QStringLiteral("TEMPS DE RÉSOLUTION"));
    // At 9 points, 1.5 × 9 = 13.5 is floored to 13 here, while the rates page below keeps 13.5
    // unrounded.
    EXPECT_DOUBLE_EQ(p.Label1->FontSize(), 13);
    // The title stands a quarter of its height down here, and half its height down on the rates
    // page.
    EXPECT_DOUBLE_EQ(p.Label1->Top(), p.Label1->Height() / 4);
    EXPECT_DOUBLE_EQ(p.Label2->Top(), p.Label1->Top() + 1.5 * p.Label1->Height());
    // Both lines that start with a dash are indented by two quit-label heights.
    EXPECT_DOUBLE_EQ(p.Label4->Left(), 2 * p.FIN->Height());
    EXPECT_DOUBLE_EQ(p.Label7->Left(), 2 * p.FIN->Height());
    EXPECT_EQ(p.Label8->Caption(), p.Label5->Caption());
    // Label5 and Label8 share one caption, and the ruler is that caption plus two blanks.
    EXPECT_EQ(p.Label30->Caption(), p.Label5->Caption() + QStringLiteral("  "));
    // the picture at its natural size under Label9, Label10 right under it
    EXPECT_NEAR(p.TEMPS_RES->Width(), zc::twX(430), 1e-6);
    EXPECT_NEAR(p.TEMPS_RES->Height(), zc::twY(270), 1e-6);
    EXPECT_DOUBLE_EQ(p.TEMPS_RES->Top(), p.Label9->Top() + p.Label9->Height());
    EXPECT_NEAR(p.TEMPS_RES->Left(), (p.BLANCS->Width() - p.TEMPS_RES->Width()) / 2, 1e-6);
    EXPECT_DOUBLE_EQ(p.Label10->Top(), p.TEMPS_RES->Top() + p.TEMPS_RES->Height());
    EXPECT_TRUE(p.TEMPS_RES->hasPicture());
    p.FERMETURE_PAGE();

    menu(p, 2);
    EXPECT_EQ(p.Label1->Caption(), QStringLiteral("TAUX DE COMPTAGE"));
    EXPECT_DOUBLE_EQ(p.Label1->FontSize(), 13.5);
    EXPECT_DOUBLE_EQ(p.Label1->Top(), p.Label1->Height() / 2);
    EXPECT_EQ(p.Label13->ForeColor(), QColor(255, 0, 0));
    // Both formula lines are indented by half of Label5's width.
    EXPECT_DOUBLE_EQ(p.Label6->Left(), p.Label5->Width() / 2);
    EXPECT_DOUBLE_EQ(p.Label11->Left(), p.Label6->Left());
    EXPECT_DOUBLE_EQ(p.Label14->Top(), p.Label13->Top() + p.Label13->Height());
    // The panel ends one blank line below Label14.
    EXPECT_DOUBLE_EQ(p.BLANCS->Height(), p.Label14->Top() + 2 * p.Label14->Height());
}

TEST_F(PagesTest, SheetLinesTakeTheRoundedSizeOfTheRuler)
{
    PELDRIN &p = ecran(Ecran::Comptage);
    p.FIN->setFontSize(10); // applied as 9.75 points at 96 DPI
    const double f = p.FIN->RealisedFontSize();
    ASSERT_DOUBLE_EQ(f, 9.75);
    zt::click(p.TP);
    // The ruler keeps the realised 9.75, while A_I is that size rounded to 10.
    EXPECT_DOUBLE_EQ(p.Label30->FontSize(), 9.75);
    EXPECT_EQ(p.A_I, 10);
    // The title is 1.5 × 9.75 = 14.625, with no rounding.
    EXPECT_DOUBLE_EQ(p.Label1->FontSize(), 1.5 * 9.75);
    EXPECT_DOUBLE_EQ(p.Label1->Top(), p.Label1->Height() / 2);
    EXPECT_EQ(p.Label1->Caption(), QStringLiteral("T.P. 1"));
    // Every sheet line except the title uses the rounded size A_I.
    for (int i : TP1.lignes)
        if (i != 1) {
            EXPECT_DOUBLE_EQ(p.PAGE_LIGNES[static_cast<std::size_t>(i)]->FontSize(), 10) << i;
        }
    // The sheet indents in units of one Label2 height: three for headings, one or two for text
    // lines.
    const double u = p.Label2->Height();
    EXPECT_DOUBLE_EQ(p.Label2->Left(), 3 * u);
    EXPECT_DOUBLE_EQ(p.Label3->Left(), u);
    EXPECT_DOUBLE_EQ(p.Label4->Left(), 2 * u);
    EXPECT_DOUBLE_EQ(p.Label19->Left(), 3 * u);
    // Label14 stands two Label12 heights down because Label13 stays hidden.
    EXPECT_DOUBLE_EQ(p.Label14->Top(), p.Label12->Top() + 2 * p.Label12->Height());
    EXPECT_NEAR(p.Label9->Left(), (p.BLANCS->Width() - p.Label9->Width()) / 2, 1e-6);
    EXPECT_EQ(p.Label9->Caption(), QStringLiteral(" Remarque : ni12 = ni1 + ni2   alors que  nc12 < nc1 + nc2 "));
    // the last line is inside the panel even with lines taller than the ruler's
    EXPECT_LE(p.Label21->Top() + p.Label21->Height(), p.BLANCS->Height());
}

TEST_F(PagesTest, SheetCountLinesStandInColumns)
{
    PELDRIN &p = ecran(Ecran::Comptage, 1024, 768);
    zt::click(p.TP);
    // Measures with the design font at the sheet's A_I size, the same font the lines use.
    const QFontMetricsF fm(zc::designFont(zc::kPageFace, p.A_I));
    const double blanc = fm.horizontalAdvance(QLatin1Char(' '));
    const zc::Label *lignes[] = {p.Label4, p.Label5, p.Label6};
    // Each column names one word per line: the first column is C1 on Label4, C2 on Label5 and C12
    // on Label6.
    const QStringList noms[] = {{"C1", "C2", "C12"}, {"S1", "S2", "S1 et S2"}, {"ni1", "ni2", "ni12"}};
    for (const QStringList &colonne : noms) {
        std::vector<double> x;
        for (int r = 0; r < 3; ++r) {
            const QString c = lignes[r]->Caption();
            const qsizetype at = c.indexOf(colonne[r]);
            ASSERT_GE(at, 0) << c.toStdString();
            // The word's pixel x is the line's Left converted by pxX plus the advance of the text
            // before the word.
            x.push_back(zc::pxX(lignes[r]->Left()) + fm.horizontalAdvance(c.left(at)));
        }
        for (double v : x)
            EXPECT_NEAR(v, x[0], blanc / 2 + 0.01) << colonne[0].toStdString();
    }
}

TEST_F(PagesTest, ExponentStandsJustRightOfTheE)
{
    for (auto [l, h] : {std::pair{800, 600}, std::pair{1024, 768}, std::pair{1920, 1080}}) {
        PELDRIN &p = ecran(Ecran::Serie, l, h);
        menu(p, 2);
        EXPECT_EQ(p.Label15->Caption(), QStringLiteral("                      - ni . TR"));
        EXPECT_EQ(p.Label8->Caption(), QStringLiteral("nc  =   ni   .  e "));
        EXPECT_DOUBLE_EQ(p.Label15->Top(), p.Label7->Top() + p.Label7->Height());
        EXPECT_DOUBLE_EQ(p.Label8->Top(), p.Label15->Top() + p.Label15->Height());
        const QFontMetricsF fm(zc::designFont(zc::kPageFace, p.Label8->FontSize()));
        // xE is the right end of the "e" in Label8, measured with Label8's font.
        const double xE = zc::pxX(p.Label8->Left()) + fm.horizontalAdvance(QStringLiteral("nc  =   ni   .  e"));
        // xTrait is where the minus of Label15 begins, after its 22 leading blanks.
        const double xTrait = zc::pxX(p.Label15->Left()) + fm.horizontalAdvance(QString(22, QLatin1Char(' ')));
        EXPECT_GE(xTrait, xE - 0.5);
        // The minus may start up to half a pixel before the end of the e and at most one blank
        // plus 1.5 pixels after it.
        EXPECT_LE(xTrait, xE + fm.horizontalAdvance(QLatin1Char(' ')) + 1.5);
    }
}

TEST_F(PagesTest, TinyBodyFontStillBuildsEveryPage)
{
    PELDRIN &p = ecran(Ecran::Comptage);
    // A body size of 0.3 points tests how the page sizes behave when they are very small.
    p.FIN->setFontSize(0.3);
    for (int entree = 0; entree < 4; ++entree) {
        menu(p, entree);
        EXPECT_TRUE(p.Picture2->Visible());
        for (int i : montrees(p))
            EXPECT_GE(p.PAGE_LIGNES[static_cast<std::size_t>(i)]->FontSize(), 1.0);
        p.FERMETURE_PAGE();
    }
    zt::click(p.TP);
    // The rounded sheet size stays at least 1, and the last line still fits in the panel.
    EXPECT_GE(p.A_I, 1);
    EXPECT_LE(p.Label21->Top() + p.Label21->Height(), p.BLANCS->Height());
}

// ---------------------------------------------------------------------------
// The resolving-time picture: its counts come from the two rules

TEST(TempsResImage, CountsFollowTheTwoRules)
{
    // Without this registration the resource path would not open.
    imagesDesPages();
    QFile f(QStringLiteral(":/solbeq/pages/temps_res.svg"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString svg = QString::fromUtf8(f.readAll());
    // The text must parse as SVG before its markup is matched.
    ASSERT_TRUE(QSvgRenderer(svg.toUtf8()).isValid());
    EXPECT_TRUE(svg.contains(QStringLiteral("width=\"430\" height=\"270\"")));

    // Collects, in document order, the x1 of each element with the given class; it only finds
    // elements whose class attribute comes directly before x1.
    auto xs = [&](const QString &cls) {
        std::vector<int> v;
        QRegularExpression re(QStringLiteral("class=\"%1\" x1=\"(\\d+)\"").arg(cls));
        for (auto it = re.globalMatch(svg); it.hasNext();)
            v.push_back(it.next().captured(1).toInt());
        return v;
    };
    // Reads the digits inside the element with the given id; with no match, the empty capture
    // converts to 0.
    auto nombre = [&](const QString &id) {
        QRegularExpression re(QStringLiteral("id=\"%1\"[^>]*>(\\d+)<").arg(id));
        return re.match(svg).captured(1).toInt();
    };
    const std::vector<int> train = xs(QStringLiteral("pulse"));
    ASSERT_EQ(train.size(), 15u);
    // each count is labelled for what it shows, top to bottom: the pulses of
    // the first row arrive, those of the two lower rows are counted
    QStringList etiquettes;
    QRegularExpression etiquette(QStringLiteral("class=\"count-label\"[^>]*>([^<]+)<"));
    for (auto it = etiquette.globalMatch(svg); it.hasNext();)
        etiquettes << it.next().captured(1);
    EXPECT_EQ(etiquettes, (QStringList{QString::fromUtf8("arrivées"), QString::fromUtf8("comptées"),
                                       QString::fromUtf8("comptées")}));
    // The resolving time is read from the picture's own data-tr attribute.
    const int tr = QRegularExpression(QStringLiteral("data-tr=\"(\\d+)\"")).match(svg).captured(1).toInt();
    ASSERT_GT(tr, 0);

    // the program's own rules on the train (first pulse counted by both)
    solbeq::Serie s{};
    // s[0] is set to 15, the number of pulses, and each later slot holds the gap from the previous
    // pulse, the first one from zero; pulses at x 10 and 35 give s[1] = 10 and s[2] = 25.
    s[0] = 15;
    for (std::size_t k = 0; k < train.size(); ++k)
        s[k + 1] = static_cast<std::int16_t>(train[k] - (k ? train[k - 1] : 0));
    // Replays the pulses in order through the program's own walk, with the resolving time taken
    // from the picture.
    solbeq::ParcoursSerie parcours(s, static_cast<std::int16_t>(tr));
    std::vector<int> fixe, cumul;
    for (int k = 1; k <= 15; ++k) {
        // Each pulse reports whether each of the two rules counts it; a counted pulse's x position
        // is kept in the list for that rule.
        const solbeq::ImpulsionSerie imp = parcours.suivante(k);
        if (imp.fixe)
            fixe.push_back(train[static_cast<std::size_t>(k - 1)]);
        if (imp.recond)
            cumul.push_back(train[static_cast<std::size_t>(k - 1)]);
    }
    EXPECT_EQ(fixe.size(), 8u);
    EXPECT_EQ(cumul.size(), 5u);
    // The drawn markers must match the computed positions one for one, in order.
    EXPECT_EQ(xs(QStringLiteral("count-fixe")), fixe);
    EXPECT_EQ(xs(QStringLiteral("count-cumul")), cumul);
    EXPECT_EQ(nombre(QStringLiteral("n-train")), 15);
    EXPECT_EQ(nombre(QStringLiteral("n-fixe")), 8);
    EXPECT_EQ(nombre(QStringLiteral("n-cumul")), 5);
    // no pulse sits on the edge of a blind time, so the rules cannot hesitate
    for (int t : train)
        for (int c : fixe)
            EXPECT_NE(t, c + tr);
    // No gap between two neighbouring pulses may equal the resolving time.
    for (std::size_t k = 1; k < train.size(); ++k)
        EXPECT_NE(train[k] - train[k - 1], tr);
}

// ---------------------------------------------------------------------------
// Every line of every page against its row: the fixed captions, the colours,
// the alignment and width, the Left and the Top from the line placed before.

namespace {

// Sets the colours and alignment that EveryLineFollowsItsRow expects. Entete and Centre are blue,
// Cle is red and the others black; Remarque has an orange background. Centre and Cle are centred
// across the ruler width, and the others are left-aligned at their caption's width.
enum class Genre { Titre, Entete, Texte, Centre, Cle, Remarque };
// Chooses the rule for Left in the switch of EveryLineFollowsItsRow; Libre checks nothing.
enum class Gauche { Zero, Entete, DeuxFin, DemiL5, CommeL6, Unites, SaPropreMoitie, Libre };

struct Rangee
{
    int label;           // 0: the picture
    Genre genre;
    Gauche gauche;
    double unites;       // for Gauche::Unites
    int avant;           // the line placed before (0: the picture)
    double k;            // Top = before's Top + k x before's Height
    const char *legende; // the fixed caption, or nullptr where the wording is free
};

// One page: where it opens from and its rows in placement order.
struct PageAttendue
{
    const char *nom;
    Ecran ecran;
    int entree; // -1: " T.P. "
    std::vector<Rangee> rangees;
};

// Built once on first use. Each row's avant names Label1 or a line listed before it, so the Tops
// chain from the title downwards.
const std::vector<PageAttendue> &pagesAttendues()
{
    using G = Genre;
    using L = Gauche;
    // For example, the TEMPSRESOL row {0, ..., 9, 1} puts the picture's Top at Label9's Top plus
    // one Label9 height, and Label10 then follows the picture through avant 0.
    static const std::vector<PageAttendue> pages = {
        {"INFOS1", Ecran::Serie, 0,
         {{2, G::Entete, L::Entete, 0, 1, 1, "Série d'impulsions"},
          {3, G::Texte, L::Zero, 0, 2, 1, nullptr},
          {4, G::Texte, L::Zero, 0, 3, 1, nullptr},
          {5, G::Entete, L::Entete, 0, 4, 2, "Modifier le T.R."},
          {6, G::Texte, L::Zero, 0, 5, 1, nullptr},
          {7, G::Entete, L::Entete, 0, 6, 2, "Modifier le Taux des impulsions"},
          {8, G::Texte, L::Zero, 0, 7, 1, nullptr},
          {9, G::Entete, L::Entete, 0, 8, 2, "COMPTAGE"},
          {10, G::Texte, L::Zero, 0, 9, 1, nullptr},
          {11, G::Entete, L::Entete, 0, 10, 2, "HISTOGRAMME"},
          {12, G::Texte, L::Zero, 0, 11, 1, nullptr},
          {13, G::Texte, L::Zero, 0, 12, 1, nullptr}}},
        {"INFOS2", Ecran::Comptage, 0,
         {{2, G::Entete, L::Entete, 0, 1, 1, "COMPTAGE"},
          {3, G::Texte, L::Zero, 0, 2, 1, nullptr},
          {4, G::Texte, L::Zero, 0, 3, 1, nullptr},
          {5, G::Entete, L::Entete, 0, 4, 2, "EFFACER"},
          {6, G::Texte, L::Zero, 0, 5, 1, nullptr},
          {7, G::Entete, L::Entete, 0, 6, 2, "Modifier le T.R."},
          {8, G::Texte, L::Zero, 0, 7, 1, nullptr},
          {9, G::Entete, L::Entete, 0, 8, 2, "Modifier le Taux des impulsions"},
          {10, G::Texte, L::Zero, 0, 9, 1, nullptr},
          {11, G::Entete, L::Entete, 0, 10, 2, "SERIE"},
          {12, G::Texte, L::Zero, 0, 11, 1, nullptr},
          {13, G::Entete, L::Entete, 0, 12, 2, "HISTOGRAMME"},
          {14, G::Texte, L::Zero, 0, 13, 1, nullptr}}},
        {"INFOS3", Ecran::Histogramme, 0,
         {{2, G::Entete, L::Entete, 0, 1, 1, "Lancer"},
          {3, G::Texte, L::Zero, 0, 2, 1, nullptr},
          {4, G::Texte, L::Zero, 0, 3, 1, nullptr},
          {5, G::Entete, L::Entete, 0, 4, 1, "Effacer"},
          {6, G::Texte, L::Zero, 0, 5, 1, nullptr},
          {15, G::Entete, L::Entete, 0, 6, 1, "Durée"},
          {16, G::Texte, L::Zero, 0, 15, 1, nullptr},
          {19, G::Texte, L::Zero, 0, 16, 1, nullptr},
          {7, G::Entete, L::Entete, 0, 19, 1, "Modifier le T.R."},
          {8, G::Texte, L::Zero, 0, 7, 1, nullptr},
          {9, G::Entete, L::Entete, 0, 8, 1, "Modifier le Taux des impulsions"},
          {10, G::Texte, L::Zero, 0, 9, 1, nullptr},
          {17, G::Entete, L::Entete, 0, 10, 1, "Type"},
          {18, G::Texte, L::Zero, 0, 17, 1, nullptr},
          {11, G::Entete, L::Entete, 0, 18, 1, "SERIE"},
          {12, G::Texte, L::Zero, 0, 11, 1, nullptr},
          {13, G::Entete, L::Entete, 0, 12, 1, "COMPTAGE"},
          {14, G::Texte, L::Zero, 0, 13, 1, nullptr}}},
        {"TEMPSRESOL", Ecran::Serie, 1,
         {{2, G::Centre, L::Zero, 0, 1, 1.5, nullptr},
          {3, G::Texte, L::Zero, 0, 2, 1, nullptr},
          {4, G::Texte, L::DeuxFin, 0, 3, 1, "-  le type  FIXE  ou  NON CUMULATIF  ou  NON PARALYSABLE"},
          {5, G::Texte, L::Zero, 0, 4, 1, nullptr},
          {6, G::Texte, L::Zero, 0, 5, 1, nullptr},
          {7, G::Texte, L::DeuxFin, 0, 6, 1, "-  le type  CUMULATIF  ou  PARALYSABLE"},
          {8, G::Texte, L::Zero, 0, 7, 1, nullptr},
          {9, G::Texte, L::Zero, 0, 8, 1, nullptr},
          {0, G::Texte, L::Libre, 0, 9, 1, nullptr},
          {10, G::Centre, L::Zero, 0, 0, 1, nullptr}}},
        {"TAUXDECOMPTAGE", Ecran::Histogramme, 2,
         {{2, G::Texte, L::Zero, 0, 1, 1.5, nullptr},
          {3, G::Texte, L::Zero, 0, 2, 1, nullptr},
          {4, G::Centre, L::Zero, 0, 3, 2, "Taux de comptage nc  en fonction de ni"},
          {5, G::Texte, L::Zero, 0, 4, 1, "   -  pour un Temps de Résolution de type FIXE"},
          {6, G::Texte, L::DemiL5, 0, 5, 1, "nc  =   ni   /  ( 1 + ni . TR )"},
          {7, G::Texte, L::Zero, 0, 6, 2, "   -  pour un temps de résolution de type CUMULATIF ou RECONDUCTIBLE"},
          {15, G::Texte, L::Libre, 0, 7, 1, "                      - ni . TR"},
          {8, G::Texte, L::CommeL6, 0, 15, 1, "nc  =   ni   .  e "},
          {9, G::Centre, L::Zero, 0, 8, 2, "Taux de comptage ni déterminé avec nc"},
          {10, G::Texte, L::Zero, 0, 9, 1, "   -  pour le type FIXE"},
          {11, G::Texte, L::CommeL6, 0, 10, 1, "ni   =  nc   /  ( 1 -  nc . TR )"},
          {12, G::Texte, L::Zero, 0, 11, 2, "   -  pour le type CUMULATIF"},
          {13, G::Cle, L::Zero, 0, 12, 1, nullptr},
          {14, G::Cle, L::Zero, 0, 13, 1, nullptr}}},
        {"TP1_TXT", Ecran::Comptage, -1,
         {{2, G::Entete, L::Unites, 3, 1, 1, "Détermination du T.R.  Méthode des deux sources"},
          {3, G::Texte, L::Unites, 1, 2, 1, nullptr},
          {4, G::Texte, L::Unites, 2, 3, 1, nullptr},
          {5, G::Texte, L::Unites, 2, 4, 1, nullptr},
          {6, G::Texte, L::Unites, 2, 5, 1, nullptr},
          {8, G::Texte, L::Unites, 2, 6, 1, nullptr},
          {9, G::Remarque, L::SaPropreMoitie, 0, 8, 1,
           " Remarque : ni12 = ni1 + ni2   alors que  nc12 < nc1 + nc2 "},
          {10, G::Texte, L::Unites, 1, 9, 1, nullptr},
          {11, G::Texte, L::Unites, 1, 10, 1, nullptr},
          {12, G::Texte, L::Unites, 1, 11, 1, nullptr},
          {14, G::Entete, L::Unites, 3, 12, 2, "Pertes de comptage en fonction du taux des interactions"},
          {15, G::Texte, L::Unites, 1, 14, 1, nullptr},
          {16, G::Entete, L::Unites, 3, 15, 2, "Taux des interactions"},
          {17, G::Texte, L::Unites, 1, 16, 1, nullptr},
          {18, G::Texte, L::Unites, 2, 17, 1, "- pour le type FIXE :"},
          {19, G::Texte, L::Unites, 3, 18, 1, "- avec  ni = nc / ( 1 - nc.TR)"},
          {20, G::Texte, L::Unites, 3, 19, 1, nullptr},
          {21, G::Texte, L::Unites, 2, 20, 1, nullptr}}},
    };
    return pages;
}

} // namespace

TEST_P(PagesEcrans, EveryLineFollowsItsRow)
{
    const auto [largeur, hauteur] = GetParam();
    for (const PageAttendue &page : pagesAttendues()) {
        SCOPED_TRACE(page.nom);
        PELDRIN &p = ecran(page.ecran, largeur, hauteur);
        if (page.entree < 0)
            zt::click(p.TP);
        else
            menu(p, page.entree);
        ASSERT_TRUE(p.Picture2->Visible());
        // The sheet expects every line at the rounded size A_I, while menu pages expect the
        // realised body size.
        const bool feuille = page.entree < 0;
        const double f = p.FIN->RealisedFontSize();
        const double taille = feuille ? p.A_I : f;
        const double W = p.Label30->Width();
        // Row number 0 stands for the picture, and any other number for its PAGE_LIGNES entry.
        auto geo = [&](int n) -> const zc::TwipGeometry * {
            if (n == 0)
                return p.TEMPS_RES;
            return p.PAGE_LIGNES[static_cast<std::size_t>(n)];
        };
        // Starts with the title, which has no row of its own.
        std::set<int> vues = {1};
        for (const Rangee &r : page.rangees) {
            SCOPED_TRACE(testing::Message() << "Label" << r.label);
            const zc::TwipGeometry *avant = geo(r.avant);
            const zc::TwipGeometry *g = geo(r.label);
            // For example, a line placed before at Top 1200 and 240 high with k = 2 puts this line
            // at 1680.
            EXPECT_NEAR(g->Top(), avant->Top() + r.k * avant->Height(), 1e-6);
            // Only the picture's Top is checked; the colour and width checks apply to labels
            // alone.
            if (r.label == 0)
                continue;
            vues.insert(r.label);
            const zc::Label *l = p.PAGE_LIGNES[static_cast<std::size_t>(r.label)];
            EXPECT_TRUE(l->Visible());
            if (r.legende) {
                EXPECT_EQ(l->Caption(), QString::fromUtf8(r.legende));
            }
            EXPECT_DOUBLE_EQ(l->FontSize(), taille);
            const QColor attendue = r.genre == Genre::Entete || r.genre == Genre::Centre ? QColor(0, 0, 255)
                                    : r.genre == Genre::Cle                             ? QColor(255, 0, 0)
                                                                                        : QColor(0, 0, 0);
            EXPECT_EQ(l->ForeColor(), attendue);
            EXPECT_EQ(l->BackColor(), r.genre == Genre::Remarque ? QColor(255, 128, 0) : QColor(255, 255, 255));
            const bool centree = r.genre == Genre::Centre || r.genre == Genre::Cle;
            EXPECT_EQ(l->Alignment(), centree ? zc::Align::Center : zc::Align::Left);
            // A centred line spans the ruler width W, and any other line is as wide as its
            // caption.
            const double largeurAttendue = centree ? W : l->measureWidth(l->Caption());
            EXPECT_DOUBLE_EQ(l->Width(), largeurAttendue);
            switch (r.gauche) {
            case Gauche::Zero:
                EXPECT_DOUBLE_EQ(l->Left(), 0);
                break;
            case Gauche::Entete:
                // A heading is indented by Label2's height, Label2 being a heading itself on these
                // pages.
                EXPECT_DOUBLE_EQ(l->Left(), p.Label2->Height());
                break;
            case Gauche::DeuxFin:
                EXPECT_DOUBLE_EQ(l->Left(), 2 * p.FIN->Height());
                break;
            case Gauche::DemiL5:
                EXPECT_DOUBLE_EQ(l->Left(), p.Label5->Width() / 2);
                break;
            case Gauche::CommeL6:
                EXPECT_DOUBLE_EQ(l->Left(), p.Label6->Left());
                break;
            case Gauche::Unites:
                // For example, 3 units with a Label2 height of 250 give a Left of 750.
                EXPECT_DOUBLE_EQ(l->Left(), r.unites * p.Label2->Height());
                break;
            case Gauche::SaPropreMoitie:
                // Centred by its own width, not stretched to the ruler width.
                EXPECT_NEAR(l->Left(), (W - l->Width()) / 2, 1e-6);
                break;
            case Gauche::Libre:
                break;
            }
        }
        // Each shown line must appear in the table, and each line in the table must be shown.
        EXPECT_EQ(montrees(p), vues);
        // the title: magenta, centred over the page width
        EXPECT_EQ(p.Label1->ForeColor(), QColor(255, 0, 255));
        EXPECT_EQ(p.Label1->BackColor(), QColor(255, 255, 255));
        EXPECT_EQ(p.Label1->Alignment(), zc::Align::Center);
        EXPECT_DOUBLE_EQ(p.Label1->Left(), 0);
        EXPECT_DOUBLE_EQ(p.Label1->Width(), W);
        EXPECT_DOUBLE_EQ(p.BLANCS->Width(), W);
        p.FERMETURE_PAGE();
    }
}

TEST_F(PagesTest, CaptionsGivenByContentKeepTheirFixedParts)
{
    PELDRIN &p = ecran(Ecran::Comptage);
    menu(p, 1);
    // U+00A0, the non-breaking space.
    const QChar nbsp(0x00A0);
    EXPECT_TRUE(p.Label2->Caption().contains(QStringLiteral("«") + nbsp + QStringLiteral("TR") + nbsp
                                             + QStringLiteral("»")));
    EXPECT_TRUE(p.Label3->Caption().startsWith(QStringLiteral("  ")));
    // Exactly two leading blanks: the third character is not a blank.
    EXPECT_FALSE(p.Label3->Caption().startsWith(QStringLiteral("   ")));
    EXPECT_TRUE(p.Label3->Caption().endsWith(QLatin1Char(':')));
    for (const zc::Label *l : {p.Label5, p.Label6, p.Label9}) {
        EXPECT_TRUE(l->Caption().startsWith(QStringLiteral("   "))) << l->Caption().toStdString();
        // Exactly three leading blanks before the text.
        EXPECT_NE(l->Caption().at(3), QLatin1Char(' '));
    }
    EXPECT_TRUE(p.Label5->Caption().endsWith(QLatin1Char(',')));
    EXPECT_TRUE(p.Label10->Caption().startsWith(QLatin1Char(' ')));
    EXPECT_NE(p.Label10->Caption().at(1), QLatin1Char(' '));
    p.FERMETURE_PAGE();

    menu(p, 2);
    EXPECT_TRUE(p.Label2->Caption().startsWith(QStringLiteral("  ni    ")));
    // "ni" is followed by exactly four blanks, and "nc" by exactly three.
    EXPECT_NE(p.Label2->Caption().at(8), QLatin1Char(' '));
    EXPECT_TRUE(p.Label3->Caption().startsWith(QStringLiteral("  nc   ")));
    EXPECT_NE(p.Label3->Caption().at(7), QLatin1Char(' '));
    // the ruler: Label2's sentence with three blanks after ni, then four blanks
    QString regle = p.Label2->Caption();
    // Index 4 is the first blank after "ni", so removing it leaves three; for example "  ni    X"
    // becomes "  ni   X".
    regle.remove(4, 1);
    EXPECT_EQ(p.Label30->Caption(), regle + QStringLiteral("    "));
    EXPECT_TRUE(p.Label13->Caption().contains(QStringLiteral("nc = f (ni)")));
    // Label14 must end in a non-blank, four blanks, then a run of ! and ? in which a ! comes
    // before a ?.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("[^ ]    [!?]*![!?]*\\?[!?]*$")).match(p.Label14->Caption()).hasMatch())
        << p.Label14->Caption().toStdString();
    p.FERMETURE_PAGE();

    zt::click(p.TP);
    EXPECT_EQ(p.Label1->Caption(), QStringLiteral("T.P. 1"));
    EXPECT_TRUE(p.Label10->Caption().contains(QStringLiteral("nc = ni / (1 + ni . TR)")));
    EXPECT_TRUE(p.Label15->Caption().contains(QStringLiteral("TR = 500 µs")));
    EXPECT_TRUE(p.Label15->Caption().contains(QStringLiteral("nc = f (ni)")));
    EXPECT_TRUE(p.Label17->Caption().endsWith(QStringLiteral(": ")));
    // The sheet's ruler ends in a point followed by seven x.
    EXPECT_TRUE(p.Label30->Caption().endsWith(QStringLiteral(".xxxxxxx")));
    for (const zc::Label *l : {p.Label4, p.Label8, p.Label20, p.Label21})
        EXPECT_TRUE(l->Caption().startsWith(QLatin1Char('-'))) << l->Caption().toStdString();
    // Label3 names both TR1 and TR2.
    for (const char *nom : {"TR1", "TR2"})
        EXPECT_TRUE(p.Label3->Caption().contains(QLatin1String(nom)));
}
