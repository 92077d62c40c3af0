// The teaching pages of the GM chain window: the page built from its table
// (sizes from the screen, ruler, title, stacked lines, panel centred under
// the title bar), the reset between pages, the information list and " T.P. ",
// the synoptic and avalanche pictures, the about page and the closing click.
#include "OrvaneFixture.h"

#include "ORV_pages_textes.h"
#include "TextPage.h"
#include "Twips.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Ecran {
    int largeur, hauteur;
};
// Seven usual screen sizes, from 800×600 to 1920×1080; every page is checked on each of them.
const Ecran ECRANS[] = {{800, 600}, {1024, 768}, {1152, 864}, {1280, 1024}, {1366, 768}, {1600, 1200}, {1920, 1080}};

struct PageTest {
    const char *nom;
    // The window's member that builds this page, called through the pointer on a live window.
    void (ORV::*construire)();
    const orv_pages::Page *(*table)(); // nullptr: the about page
};

// Turns the reference each orv_pages function returns into a pointer. This lets the lambdas below
// capture nothing and convert to the plain function pointer that table needs.
const orv_pages::Page *t(const orv_pages::Page &p) { return &p; }

const std::vector<PageTest> &pages()
{
    // Built once, on the first call: thirteen table pages, then the about page.
    static const std::vector<PageTest> v{
        {"UTIL01_TXT", &ORV::UTIL01_TXT, [] { return t(orv_pages::UTIL01_TXT()); }},
        {"UTIL02_TXT", &ORV::UTIL02_TXT, [] { return t(orv_pages::UTIL02_TXT()); }},
        {"UTIL03_TXT", &ORV::UTIL03_TXT, [] { return t(orv_pages::UTIL03_TXT()); }},
        {"UTIL04_TXT", &ORV::UTIL04_TXT, [] { return t(orv_pages::UTIL04_TXT()); }},
        {"DETECT1_TXT", &ORV::DETECT1_TXT, [] { return t(orv_pages::DETECT1_TXT()); }},
        {"AVALANCHE_TXT", &ORV::AVALANCHE_TXT, [] { return t(orv_pages::AVALANCHE_TXT()); }},
        {"PREAMPLF_TXT", &ORV::PREAMPLF_TXT, [] { return t(orv_pages::PREAMPLF_TXT()); }},
        {"DISCRIMINI_TXT", &ORV::DISCRIMINI_TXT, [] { return t(orv_pages::DISCRIMINI_TXT()); }},
        {"COMPAGE_TXT", &ORV::COMPAGE_TXT, [] { return t(orv_pages::COMPAGE_TXT()); }},
        {"TP1_TXT", &ORV::TP1_TXT, [] { return t(orv_pages::TP1_TXT()); }},
        {"TP2_TXT", &ORV::TP2_TXT, [] { return t(orv_pages::TP2_TXT()); }},
        {"TP3_TXT", &ORV::TP3_TXT, [] { return t(orv_pages::TP3_TXT()); }},
        {"TP4_TXT", &ORV::TP4_TXT, [] { return t(orv_pages::TP4_TXT()); }},
        {"LICENCE_TXT", &ORV::LICENCE_TXT, nullptr},
    };
    return v;
}

// The lines a page shows: its title, its table's lines, and the link line of
// the avalanche page; the about page shows Label2 and Label9.
std::set<int> lignesAttendues(const PageTest &p)
{
    if (!p.table)
        return {2, 9};
    // Label1, the title, shows on every table page.
    std::set<int> s{1};
    for (const auto &l : p.table()->lignes)
        s.insert(l.label);
    // Label19 is the link to the picture, shown beside the table's own lines only on the avalanche
    // page.
    if (std::string(p.nom) == "AVALANCHE_TXT")
        s.insert(19);
    return s;
}

std::set<int> lignesMontrees(const ORV &w)
{
    // Taken as a set, so the comparisons ignore the order of the shown numbers.
    auto v = w.LIGNES_PAGE.shownNumbers();
    return {v.begin(), v.end()};
}

class Pages : public OrvaneTest
{
protected:
    void SetUp() override
    {
        OrvaneTest::SetUp();
        // Every test in this suite starts with a data file placed, so the window opens on a drawn
        // detector screen.
        placerExponentiel(5000, 11);
    }
    // Sets back the 800×600 screen that demarrer also defaults to, so a size set by one test is
    // not carried into the next.
    void TearDown() override { zt::setScreen(800, 600); }
    // The window started on a screen of l x h pixels, and shown.
    std::unique_ptr<ORV> demarrer(int l = 800, int h = 600)
    {
        // The screen size is set before the window is made, and each test reads its sizes from it.
        zt::setScreen(l, h);
        auto f = lancer();
        f->show();
        return f;
    }
};

// ---------------------------------------------------------------- every page, every screen

TEST_F(Pages, EveryPageHoldsItsLinesAndHangsCentredUnderTheTitleBar)
{
    for (const Ecran &e : ECRANS) {
        auto w = demarrer(e.largeur, e.hauteur);
        // The layout is checked in twips. An 800-pixel-wide screen is 12000 twips here, as the
        // tests below state.
        const double largeurEcran = zc::screenTwips().width();
        const double hauteurEcran = zc::screenTwips().height();
        for (const PageTest &p : pages()) {
            SCOPED_TRACE(std::string(p.nom) + " on " + std::to_string(e.largeur) + "x" + std::to_string(e.hauteur));
            (w.get()->*p.construire)();
            EXPECT_TRUE(w->Picture2->Visible());
            EXPECT_TRUE(w->BLANCS->Visible());
            EXPECT_FALSE(w->FIN->Visible());
            // Label30 is the ruler line. It may show only on a page whose table ends with Label30
            // itself.
            EXPECT_FALSE(w->Label30->Visible() && p.table && p.table()->lignes.back().label != 30);
            EXPECT_EQ(lignesMontrees(*w), lignesAttendues(p));

            // The panel: centred across the window, right under the title bar.
            const double W = w->BLANCS->Width();
            // For example, a 9000-twip panel on a 12000-twip screen must have its left edge at
            // 1500.
            EXPECT_DOUBLE_EQ(w->BLANCS->Left(), (largeurEcran - W) / 2);
            EXPECT_EQ(w->BLANCS->Top(), 0);
            // The page hangs from the bottom edge of Picture1, the title bar.
            EXPECT_DOUBLE_EQ(w->Picture2->Top(), w->Picture1->Top() + w->Picture1->Height());

            // No shown line is wider than the page, none stands below the panel.
            for (int n : lignesMontrees(*w)) {
                const zc::Label *l = w->LIGNE(n);
                // The left and right ends of the drawn text must fall between 0 and the panel's
                // width W.
                auto [gauche, droite] = zc::textExtent(l);
                EXPECT_GE(gauche, 0) << "Label" << n << " " << l->Caption().toStdString();
                EXPECT_LE(droite, W) << "Label" << n << " " << l->Caption().toStdString();
                EXPECT_LE(l->Top() + l->Height(), w->BLANCS->Height()) << "Label" << n;
            }

            // On these usual screens every page is seen whole.
            EXPECT_LE(W, largeurEcran);
            EXPECT_LE(w->Picture2->Top() + w->BLANCS->Height(), hauteurEcran);
            // The page is closed, so each page of the loop is built from a closed state.
            w->FERMETURE_PAGE();
        }
    }
}

TEST_F(Pages, APageBuiltAfterAnotherShowsNoneOfItsLines)
{
    auto w = demarrer(1024, 768);
    // Every ordered pair of the 14 pages, a page after itself included: 196 builds of the second
    // page on top of the first.
    for (const PageTest &avant : pages())
        for (const PageTest &apres : pages()) {
            (w.get()->*avant.construire)();
            (w.get()->*apres.construire)();
            // A line left over from the first page would show up as an extra number in the set.
            EXPECT_EQ(lignesMontrees(*w), lignesAttendues(apres)) << avant.nom << " then " << apres.nom;
            // The avalanche picture's panel must not stay shown on any other page.
            EXPECT_FALSE(w->BLANCS2_Picture->Visible() && std::string(apres.nom) != "AVALANCHE_TXT");
        }
}

TEST_F(Pages, TheSamePageTwiceLooksTheSame)
{
    auto w = demarrer(1024, 768);
    for (const PageTest &p : pages()) {
        (w.get()->*p.construire)();
        const QRectF panneau(w->BLANCS->Left(), w->BLANCS->Top(), w->BLANCS->Width(), w->BLANCS->Height());
        std::vector<QRectF> avant;
        for (int n : lignesMontrees(*w))
            avant.emplace_back(w->LIGNE(n)->Left(), w->LIGNE(n)->Top(), w->LIGNE(n)->Width(), w->LIGNE(n)->Height());
        // A different page is built in between, so anything it leaves moved or resized would
        // change the rebuilt page's boxes.
        w->COMPAGE_TXT();
        (w.get()->*p.construire)();
        EXPECT_EQ(QRectF(w->BLANCS->Left(), w->BLANCS->Top(), w->BLANCS->Width(), w->BLANCS->Height()), panneau)
            << p.nom;
        std::vector<QRectF> apres;
        for (int n : lignesMontrees(*w))
            apres.emplace_back(w->LIGNE(n)->Left(), w->LIGNE(n)->Top(), w->LIGNE(n)->Width(), w->LIGNE(n)->Height());
        EXPECT_EQ(apres, avant) << p.nom;
    }
}

// Every row of every page: its caption, its place under the line before it
// (next line or after a blank line), its indent in steps of one body line's
// height, its box, its colour on white and its slant.
TEST_F(Pages, EveryLineStandsWhereItsRowSays)
{
    for (const Ecran &e : {Ecran{1024, 768}, Ecran{1920, 1080}}) {
        auto w = demarrer(e.largeur, e.hauteur);
        for (const PageTest &p : pages()) {
            // The about page has no table to check against.
            if (!p.table)
                continue;
            SCOPED_TRACE(std::string(p.nom) + " on " + std::to_string(e.largeur) + "x" + std::to_string(e.hauteur));
            (w.get()->*p.construire)();
            const orv_pages::Page &t = *p.table();
            const double W = w->BLANCS->Width();
            const zc::Label *titre = w->Label1;
            EXPECT_EQ(titre->Caption(), QString::fromUtf8(t.titre));
            EXPECT_EQ(titre->ForeColor(), zc::page::kMagenta);
            EXPECT_EQ(titre->BackColor(), zc::page::kWhite);
            EXPECT_EQ(titre->Left(), 0);
            EXPECT_EQ(titre->Width(), W);
            EXPECT_EQ(titre->Alignment(), zc::Align::Center);
            // For example, a hautTitre of 0.5 puts the title half a title height below the panel's
            // top, as on the T.P. sheets.
            EXPECT_DOUBLE_EQ(titre->Top(), t.hautTitre * titre->Height());

            // One step is a body line's height. Indents are whole or half steps of it.
            const double pas = w->Label2->Height();
            const zc::Label *avant = nullptr;
            for (const orv_pages::Ligne &l : t.lignes) {
                const zc::Label *ligne = w->LIGNE(l.label);
                SCOPED_TRACE("Label" + std::to_string(l.label));
                EXPECT_EQ(ligne->Caption(), QString::fromUtf8(l.texte));
                // The first line sits premiereLigne title heights below the title's top. Each
                // later line sits saut heights of the line before it below that line: 1 is the
                // next line, 2 comes after one blank line.
                EXPECT_DOUBLE_EQ(ligne->Top(), avant ? avant->Top() + l.saut * avant->Height()
                                                     : titre->Top() + t.premiereLigne * titre->Height());
                EXPECT_EQ(ligne->BackColor(), zc::page::kWhite);
                EXPECT_EQ(ligne->FontItalic(), l.italique);
                // Any colour of the table other than blue, magenta or orange is drawn in black.
                const QColor attendue = l.couleur == orv_pages::Couleur::Bleu      ? zc::page::kBlue
                                        : l.couleur == orv_pages::Couleur::Magenta ? zc::page::kMagenta
                                        : l.couleur == orv_pages::Couleur::Orange  ? zc::page::kOrange
                                                                                   : zc::page::kBlack;
                EXPECT_EQ(ligne->ForeColor(), attendue);
                switch (l.cadre) {
                case orv_pages::Cadre::Gauche:
                    // A left-boxed line is indented by retrait steps. Its box is exactly its
                    // caption's width at the body size, one step high.
                    EXPECT_DOUBLE_EQ(ligne->Left(), l.retrait * pas);
                    EXPECT_EQ(ligne->Alignment(), zc::Align::Left);
                    EXPECT_DOUBLE_EQ(ligne->Width(), ligne->measureWidth(ligne->Caption()));
                    EXPECT_EQ(ligne->FontSize(), w->A_I);
                    EXPECT_DOUBLE_EQ(ligne->Height(), pas);
                    break;
                case orv_pages::Cadre::PageCentre:
                case orv_pages::Cadre::PageGauche:
                    // Page-wide boxes keep the indent but span the panel's whole width; only the
                    // text inside is centred or left-aligned.
                    EXPECT_DOUBLE_EQ(ligne->Left(), l.retrait * pas);
                    EXPECT_EQ(ligne->Width(), W);
                    EXPECT_EQ(ligne->Alignment(), l.cadre == orv_pages::Cadre::PageCentre ? zc::Align::Center
                                                                                         : zc::Align::Left);
                    EXPECT_EQ(ligne->FontSize(), w->A_I);
                    break;
                case orv_pages::Cadre::CentreeSeule:
                    // The line is centred by its own width, not by the page's.
                    EXPECT_DOUBLE_EQ(ligne->Left(), (W - ligne->Width()) / 2);
                    EXPECT_EQ(ligne->FontSize(), w->A_I);
                    break;
                case orv_pages::Cadre::SousTitre:
                    EXPECT_EQ(ligne->Left(), 0);
                    EXPECT_EQ(ligne->Width(), W);
                    EXPECT_EQ(ligne->Alignment(), zc::Align::Center);
                    // A subtitle takes the size the title font really got, not the title's asked
                    // size.
                    EXPECT_DOUBLE_EQ(ligne->FontSize(), titre->RealisedFontSize());
                    break;
                }
                avant = ligne;
            }
            // The common panel rule: one blank line under the last line.
            if (t.panneauTitres == 0 && t.panneauLignes == 0) {
                // For example, a last line at 5000 twips, 250 high, gives a panel 5500 high. Pages
                // that set their own panel counts are checked elsewhere.
                EXPECT_DOUBLE_EQ(w->BLANCS->Height(), avant->Top() + 2 * avant->Height());
            }
            w->FERMETURE_PAGE();
        }
    }
}

// ---------------------------------------------------------------- sizes

struct Tailles {
    // The pixel height of the screen and the sizes expected for body lines of factor 11, body
    // lines of factor 10, and the title.
    int hauteurPx;
    int corps11, corps10, titre;
};

TEST_F(Pages, SizesAreFlooredFromTheStoredLayoutUnit)
{
    // 600, 768 and 1080 pixels: 9000, 11520 and 16200 twips. 1.8 is stored
    // just under 1.8, so 10 x gives 17.
    for (const Tailles &c : {Tailles{600, 11, 10, 16}, Tailles{768, 14, 12, 20}, Tailles{1080, 19, 17, 28}}) {
        // A 4:3 screen: 600, 768 and 1080 pixels high give 800, 1024 and 1440 wide.
        auto w = demarrer(c.hauteurPx * 4 / 3, c.hauteurPx);
        SCOPED_TRACE(c.hauteurPx);
        w->UTIL01_TXT();
        EXPECT_EQ(w->A_I, c.corps11);
        EXPECT_EQ(w->Label2->FontSize(), c.corps11);
        EXPECT_EQ(w->Label1->FontSize(), c.titre);
        // UTIL03_TXT uses the smaller body size.
        w->UTIL03_TXT();
        EXPECT_EQ(w->A_I, c.corps10);
        EXPECT_EQ(w->Label30->FontSize(), c.corps10);
        w->TP4_TXT();
        EXPECT_EQ(w->Label23->FontSize(), c.corps11);
        EXPECT_EQ(w->Label1->FontSize(), c.titre);
        w->COMPAGE_TXT();
        // The COMPAGE_TXT subtitle takes the title's realised size.
        EXPECT_DOUBLE_EQ(w->Label7->FontSize(), w->Label1->RealisedFontSize());
        w->LICENCE_TXT();
        EXPECT_EQ(w->Label2->FontSize(), c.corps11);
        EXPECT_EQ(w->Label9->FontSize(), c.corps11);
    }
}

TEST_F(Pages, APageWiderThanTheScreenIsCutOnBothSidesNotShrunk)
{
    // A narrow, tall screen: 12000 twips wide, 18000 high (ECHVERTI_S = 2).
    auto w = demarrer(800, 1200);
    for (const PageTest &p : pages()) {
        if (!p.table)
            continue;
        SCOPED_TRACE(p.nom);
        (w.get()->*p.construire)();
        // A facteur of 0 stands for 10.
        const int k = p.table()->facteur == 0 ? 10 : p.table()->facteur;
        // For example, a factor of 11 gives 22 here, just as it would on a wide screen of the same
        // height.
        EXPECT_EQ(w->A_I, 2 * k); // the sizes come from the screen's height alone
        EXPECT_EQ(w->Label1->FontSize(), 32);
        const double W = w->BLANCS->Width();
        // The panel keeps its ruler's width, measured in Label30's font, even when that is wider
        // than the screen.
        EXPECT_DOUBLE_EQ(W, w->Label30->measureWidth(QString::fromUtf8(p.table()->regle)));
        EXPECT_GT(W, 12000);
        // For example, a W of 14000 gives a left edge of −1000, so 1000 twips are cut off on each
        // side.
        EXPECT_DOUBLE_EQ(w->BLANCS->Left(), (12000 - W) / 2);
        EXPECT_LT(w->BLANCS->Left(), 0);
    }
}

TEST_F(Pages, CountingUsagePageTakesTheLargerSizeOnlyBeyond12000Twips)
{
    auto w = demarrer(800, 600); // 12000 twips wide
    w->UTIL04_TXT();
    EXPECT_EQ(w->A_I, 10);
    // One pixel wider makes 12015 twips, just past the limit, so the larger factor applies.
    w = demarrer(801, 600);
    w->UTIL04_TXT();
    EXPECT_EQ(w->A_I, 11);
    w->UTIL03_TXT(); // factor 10 whatever the width
    EXPECT_EQ(w->A_I, 10);
}

// ---------------------------------------------------------------- layout rules

TEST_F(Pages, RulersGiveThePageWidth)
{
    auto w = demarrer(1024, 768);
    // Every width is measured in Label30's font.
    auto largeurDe = [&](const QString &s) { return w->Label30->measureWidth(s); };
    w->UTIL01_TXT();
    // Each page's ruler is one of its lines padded with blanks: two after it here, nine or seven
    // on the amplifier pages, and on COMPAGE_TXT a run of 103 x's.
    EXPECT_EQ(w->BLANCS->Width(), largeurDe(w->Label3->Caption() + u"  "_s));
    w->TP1_TXT();
    EXPECT_EQ(w->BLANCS->Width(), largeurDe(w->Label9->Caption() + u"  "_s));
    w->TP2_TXT();
    EXPECT_EQ(w->BLANCS->Width(), largeurDe(w->Label3->Caption() + u"  "_s));
    w->PREAMPLF_TXT();
    EXPECT_EQ(w->BLANCS->Width(), largeurDe(w->Label4->Caption() + QString(9, u' ')));
    w->DISCRIMINI_TXT();
    EXPECT_EQ(w->BLANCS->Width(), largeurDe(u"  "_s + w->Label4->Caption() + QString(7, u' ')));
    w->COMPAGE_TXT();
    EXPECT_EQ(w->BLANCS->Width(), largeurDe(QString(103, u'x')));
    w->TP4_TXT();
    // the sheet's widest line, at two steps, with the blanks of its indent
    EXPECT_TRUE(w->Label30->Caption().endsWith(w->Label20->Caption()));
    EXPECT_EQ(w->BLANCS->Width(), largeurDe(w->Label30->Caption()));
    EXPECT_FALSE(w->Label30->Visible());
    // Page 3: the ruler is shown again as the last line, the width kept.
    w->UTIL03_TXT();
    // On page 3, Label30 is a shown line narrower than the panel, while W is still the ruler's
    // width.
    const double W = w->BLANCS->Width();
    EXPECT_TRUE(w->Label30->Visible());
    EXPECT_EQ(w->Label30->Caption(), QString::fromUtf8(orv_pages::UTIL03_TXT().lignes.back().texte));
    EXPECT_LT(w->Label30->Width(), W);
    EXPECT_EQ(w->Label30->Top(), w->Label29->Top() + w->Label29->Height());
    EXPECT_EQ(w->Label10->Width(), W); // the key statement keeps the ruler's width
    EXPECT_TRUE(w->Label10->FontItalic());
    EXPECT_EQ(w->Label10->ForeColor(), zc::page::kMagenta);
    // Page 4: the line in a page-wide box.
    w->UTIL04_TXT();
    EXPECT_EQ(w->Label10->Width(), w->BLANCS->Width());
    EXPECT_EQ(w->Label10->Alignment(), zc::Align::Left);
}

TEST_F(Pages, UsagePageOneStacksWithItsBlankLinesAndSteps)
{
    auto w = demarrer(1024, 768);
    w->UTIL01_TXT();
    // One step, the body line height.
    const double h = w->Label2->Height();
    EXPECT_EQ(w->Label1->Top(), 0);
    EXPECT_EQ(w->Label1->Caption(), u"UTILISATION"_s);
    EXPECT_EQ(w->Label1->ForeColor(), zc::page::kMagenta);
    EXPECT_EQ(w->Label1->Width(), w->BLANCS->Width());
    EXPECT_EQ(w->Label1->Alignment(), zc::Align::Center);
    // The first line sits right under the title, which itself starts at the panel's top.
    EXPECT_EQ(w->Label2->Top(), w->Label1->Height());
    EXPECT_EQ(w->Label2->Left(), h);
    EXPECT_EQ(w->Label2->Caption(), u"Nouvelle série"_s);
    EXPECT_EQ(w->Label2->ForeColor(), zc::page::kBlue);
    EXPECT_EQ(w->Label3->Left(), 0);
    EXPECT_EQ(w->Label3->ForeColor(), zc::page::kBlack);
    EXPECT_EQ(w->Label5->Top(), w->Label4->Top() + 2 * h);  // after one blank line
    EXPECT_EQ(w->Label6->Left(), 2 * h);                     // an option line
    EXPECT_EQ(w->Label6->Caption(), u"- Choix du RC en µs"_s);
    EXPECT_EQ(w->Label9->Caption(), u"- Choix du Taux des interactions en int/s "_s);
    EXPECT_EQ(w->Label11->Top(), w->Label10->Top() + 2 * h);
    // The panel rule: one blank line under Label12, the last line.
    EXPECT_EQ(w->BLANCS->Height(), w->Label12->Top() + 2 * h);
    // Text lines begin with one blank on this page; names are blue.
    for (int n : lignesMontrees(*w)) {
        if (n > 1) {
            EXPECT_TRUE(w->LIGNE(n)->Caption().startsWith(u' ') || w->LIGNE(n)->ForeColor() == zc::page::kBlue)
                << n;
        }
    }
}

TEST_F(Pages, PracticalWorkSheetsHangHalfATitleLowerWithTheirPanelRule)
{
    auto w = demarrer(1920, 1080);
    struct Cas {
        void (ORV::*f)();
        const char *titre;
        // N is the count of body lines in the panel rule; derniere is the number of the sheet's
        // last label.
        int N;
        int derniere;
    };
    for (const Cas &c : {Cas{&ORV::TP1_TXT, "T.P. 1", 15, 14}, Cas{&ORV::TP2_TXT, "T.P. 2", 5, 5},
                         Cas{&ORV::TP3_TXT, "T.P. 3", 6, 6}, Cas{&ORV::TP4_TXT, "T.P. 4", 24, 23}}) {
        (w.get()->*c.f)();
        const double T = w->Label1->Height(), h = w->Label30->Height();
        EXPECT_EQ(w->Label1->Caption(), QString::fromUtf8(c.titre));
        EXPECT_EQ(w->Label1->Top(), T / 2);
        EXPECT_EQ(w->Label2->Top(), T / 2 + T);
        EXPECT_EQ(w->Label2->ForeColor(), zc::page::kBlue);
        // For example, T.P. 2 with N=5 must be 2T + 5h high.
        EXPECT_DOUBLE_EQ(w->BLANCS->Height(), 2 * T + c.N * h) << c.titre;
        const zc::Label *l = w->LIGNE(c.derniere);
        EXPECT_LE(l->Top() + l->Height(), w->BLANCS->Height());
    }
    w->TP1_TXT();
    EXPECT_EQ(w->Label6->ForeColor(), zc::page::kOrange);
    EXPECT_EQ(w->Label13->ForeColor(), zc::page::kOrange);
    EXPECT_EQ(w->Label6->Caption(), u"Remarque:"_s);
    EXPECT_EQ(w->Label8->Top(), w->Label7->Top() + 2 * w->Label7->Height());
    // Label8 comes after one blank line and is indented two steps.
    EXPECT_EQ(w->Label8->Left(), 2 * w->Label2->Height());
    w->TP4_TXT();
    EXPECT_EQ(w->Label2->Left(), 3 * w->Label2->Height());
    EXPECT_EQ(w->Label9->Left(), 2 * w->Label2->Height());
    EXPECT_EQ(w->Label5->Caption(), u"- pour Seuil = 4.80 Volts ( fonctionnement en T.R de type FIXE )"_s);
    EXPECT_EQ(w->Label13->Caption(), u"Remarque : ni12 = ni1 + ni2   alors que  nc12 < nc1 + nc2"_s);
    EXPECT_EQ(w->Label13->Alignment(), zc::Align::Center);
    EXPECT_EQ(w->Label21->Caption(), w->Label8->Caption());
    EXPECT_EQ(w->Label22->Caption(), w->Label19->Caption());
    EXPECT_EQ(w->Label23->Caption(), w->Label20->Caption());
    EXPECT_EQ(w->Label19->BackColor(), zc::page::kWhite);
    EXPECT_EQ(w->Label19->ForeColor(), zc::page::kBlack);
}

TEST_F(Pages, ItalicsComeBackUprightOnTheNextPage)
{
    auto w = demarrer();
    w->COMPAGE_TXT();
    EXPECT_TRUE(w->Label4->FontItalic());
    EXPECT_TRUE(w->Label6->FontItalic());
    // The italic lines centred on the page from their own width.
    EXPECT_DOUBLE_EQ(w->Label4->Left(), (w->BLANCS->Width() - w->Label4->Width()) / 2);
    EXPECT_EQ(w->Label11->Left(), 5 * w->Label2->Height());
    EXPECT_EQ(w->Label7->Caption(), u"TAUX DE COMPTAGE"_s);
    EXPECT_EQ(w->Label8->Top(), w->Label7->Top() + w->Label7->Height());
    EXPECT_EQ(w->Label9->Left(), w->Label8->Left());
    w->PREAMPLF_TXT();
    EXPECT_FALSE(w->Label4->FontItalic());
    EXPECT_FALSE(w->Label6->FontItalic());
    EXPECT_TRUE(w->Label13->FontItalic());
    EXPECT_EQ(w->Label13->Left(), w->Label2->Height());
    EXPECT_EQ(w->Label13->Width(), w->BLANCS->Width());
    // The preamplifier page hangs its title one full title height down; the discriminator page
    // hangs it half a title height down.
    EXPECT_EQ(w->Label1->Top(), w->Label1->Height());
    w->DISCRIMINI_TXT();
    EXPECT_FALSE(w->Label13->FontItalic());
    EXPECT_FALSE(w->Label13->Visible());
    EXPECT_EQ(w->Label1->Top(), w->Label1->Height() / 2);
}

// ---------------------------------------------------------------- detector and avalanche

TEST_F(Pages, DetectorPageCarriesItsDiagram)
{
    auto w = demarrer(800, 600); // ECHVERTI_S = 1
    w->DETECT1_TXT();
    const double T = w->Label1->Height(), h = w->Label30->Height();
    EXPECT_EQ(w->Label1->Caption(), u"DETECTEUR"_s);
    EXPECT_EQ(w->Label1->Top(), T / 2);
    // On this page the first line sits one and a half title heights below the title.
    EXPECT_EQ(w->Label2->Top(), T / 2 + 1.5 * T);
    EXPECT_TRUE(w->SCHEMA_Image->Visible());
    // At this scale the diagram is a fixed 2000 by 3000 twips, centred under Label8.
    EXPECT_EQ(w->SCHEMA_Image->Width(), 2000);
    EXPECT_EQ(w->SCHEMA_Image->Height(), 3000);
    EXPECT_DOUBLE_EQ(w->SCHEMA_Image->Left(), (w->BLANCS->Width() - 2000) / 2);
    EXPECT_EQ(w->SCHEMA_Image->Top(), w->Label8->Top() + w->Label8->Height());
    // The panel holds 3 title heights, 9 body lines and the diagram's height.
    EXPECT_DOUBLE_EQ(w->BLANCS->Height(), 3 * T + 9 * h + 3000);
    EXPECT_TRUE(w->SCHEMA_Image->hasPicture());
    // A click on the diagram closes the page and shows FIN again.
    zt::click(w->SCHEMA_Image);
    EXPECT_FALSE(w->Picture2->Visible());
    EXPECT_TRUE(w->FIN->Visible());
    // The next page hides the diagram.
    w->UTIL01_TXT();
    EXPECT_FALSE(w->SCHEMA_Image->Visible());
}

TEST_F(Pages, AvalancheLinkOpensThePictureAndTheNextPageGetsAnOrdinaryLine)
{
    auto w = demarrer(1024, 768);
    w->AVALANCHE_TXT();
    const double T = w->Label1->Height(), h = w->Label30->Height();
    EXPECT_EQ(w->Label1->Caption(), u"L'AVALANCHE"_s);
    EXPECT_EQ(w->Label2->Top(), T / 2 + T);
    EXPECT_EQ(w->Label19->Caption(), u" Cliquez pour visualiser l'avalanche "_s);
    EXPECT_EQ(w->Label19->toolTip(), u" Cliquez pour visualiser l'avalanche "_s);
    EXPECT_EQ(w->Label19->BackColor(), zc::page::kBlue);
    EXPECT_EQ(w->Label19->ForeColor(), QColor(Qt::white));
    // The link is indented by half its own width.
    EXPECT_EQ(w->Label19->Left(), w->Label19->Width() / 2);
    EXPECT_EQ(w->Label19->Top(), w->Label18->Top() + 2 * w->Label18->Height());
    // On this page the panel holds 2 title heights and 20 body lines.
    EXPECT_DOUBLE_EQ(w->BLANCS->Height(), 2 * T + 20 * h);
    EXPECT_FALSE(w->BLANCS2_Picture->Visible());
    EXPECT_TRUE(w->Label18->Caption().contains(u"500 volts"_s));

    // The link shows the picture over the whole page; a click on it goes back.
    zt::click(w->Label19);
    EXPECT_TRUE(w->BLANCS2_Picture->Visible());
    EXPECT_TRUE(w->Picture2->Visible());
    // The picture covers the panel's width and height, so it hides the page's lines entirely.
    EXPECT_EQ(w->BLANCS2_Picture->Width(), w->BLANCS->Width());
    EXPECT_EQ(w->AVALANCHE_Image->Height(), w->BLANCS->Height());
    EXPECT_EQ(w->AVALANCHE_Image->toolTip(), u" Cliquez pour revenir aux explications "_s);
    EXPECT_TRUE(w->AVALANCHE_Image->hasPicture());
    // A click on the picture goes back to the page, link still blue.
    zt::click(w->AVALANCHE_Image);
    EXPECT_FALSE(w->BLANCS2_Picture->Visible());
    EXPECT_TRUE(w->Picture2->Visible());
    EXPECT_EQ(w->Label19->BackColor(), zc::page::kBlue);
    zt::click(w->Label19);
    EXPECT_TRUE(w->BLANCS2_Picture->Visible());
    w->BLANCS2_Picture_Click(); // the picture's panel rebuilds the page
    EXPECT_FALSE(w->BLANCS2_Picture->Visible());
    EXPECT_TRUE(w->Label19->Visible());
    zt::click(w->Label19);
    // The blue margin closes picture and page together.
    zt::click(w->Picture2, w->Picture2->Width() - 30, w->Picture2->Height() - 300);
    EXPECT_FALSE(w->Picture2->Visible());
    EXPECT_FALSE(w->BLANCS2_Picture->Visible());
    EXPECT_TRUE(w->FIN->Visible());

    // Label19 is an ordinary line again on the next page.
    w->UTIL02_TXT();
    // The next page turns the link's colours and tooltip back, and a click on it closes the page
    // like any line.
    EXPECT_EQ(w->Label19->BackColor(), zc::page::kWhite);
    EXPECT_EQ(w->Label19->ForeColor(), zc::page::kBlue);
    EXPECT_EQ(w->Label19->toolTip(), u" Cliquez pour fermer cette page "_s);
    EXPECT_EQ(w->Label19->Caption(), u"- Choix du taux des interactions en int/s"_s);
    zt::click(w->Label19);
    EXPECT_FALSE(w->Picture2->Visible());
    EXPECT_FALSE(w->BLANCS2_Picture->Visible());
    EXPECT_TRUE(w->FIN->Visible());
}

// ---------------------------------------------------------------- about page

TEST_F(Pages, AboutPageColonsStandOneUnderTheOther)
{
    // Only the pixel height is used here; the other fields are left at 0.
    for (const Tailles &c : {Tailles{600, 11, 0, 0}, Tailles{768, 14, 0, 0}, Tailles{1080, 19, 0, 0}}) {
        auto w = demarrer(c.hauteurPx * 4 / 3, c.hauteurPx);
        w->UTIL03_TXT();
        w->LICENCE_TXT();
        EXPECT_EQ(lignesMontrees(*w), (std::set<int>{2, 9}));
        const double h = w->Label2->Height();
        const double fin1 = w->Label2->Left() + w->Label2->measureWidth(u"Logiciel :"_s);
        const double fin2 = w->Label9->Left() + w->Label9->measureWidth(u"Fichier associé :"_s);
        // The ends of the two labels' captions line up, so the colons stand one under the other.
        EXPECT_EQ(fin1, fin2);
        EXPECT_EQ(w->Label9->Left(), 10 * h);
        // Label2 starts further right, by the width its heading lacks.
        EXPECT_GT(w->Label2->Left(), w->Label9->Left());
        EXPECT_EQ(w->Label2->Top(), h);
        EXPECT_EQ(w->Label9->Top(), 2 * h);
        EXPECT_EQ(w->BLANCS->Height(), 4 * h);
        EXPECT_EQ(w->Label2->Caption(), u"Logiciel : ORVANE_12"_s);
        EXPECT_EQ(w->Label9->Caption(), u"Fichier associé : ORVANE_12.IVD"_s);
        EXPECT_EQ(w->Label2->ForeColor(), zc::page::kBlack);
        // The panel's right margin matches its left margin, 10 steps each.
        EXPECT_DOUBLE_EQ(w->BLANCS->Width(), w->Label9->Left() + w->Label9->Width() + 10 * h);
        EXPECT_FALSE(w->Label1->Visible());
        EXPECT_FALSE(w->SCHEMA_Image->Visible());
    }
}

// ---------------------------------------------------------------- openers

TEST_F(Pages, InformationListOpensByRowAndScreen)
{
    auto w = demarrer(800, 600);
    struct Cas {
        int ligne, ecran;
        const char *titre;
    };
    // Row 0 depends on the screen; the other rows open the same page whatever the screen.
    for (const Cas &c : {Cas{0, 1, "UTILISATION"}, Cas{0, 4, "UTILISATION"}, Cas{2, 3, "DETECTEUR"},
                         Cas{3, 1, "L'AVALANCHE"}, Cas{4, 2, "PREAMPLIFICATEUR"}, Cas{5, 4, "DISCRIMINATEUR"},
                         Cas{6, 1, "COMPTAGE"}}) {
        w->ECRAN_I = static_cast<std::int16_t>(c.ecran);
        // A mouse move over INFOS opens the list.
        w->INFOS_MouseMove(0, 0, 0, 0);
        EXPECT_TRUE(w->INFOS_List->Visible());
        w->INFOS_List->clickRow(c.ligne);
        // A click on a row closes the list as it opens the page.
        EXPECT_FALSE(w->INFOS_List->Visible());
        EXPECT_FALSE(w->Label33->Visible());
        EXPECT_TRUE(w->Picture2->Visible());
        EXPECT_EQ(w->Label1->Caption(), QString::fromUtf8(c.titre)) << c.ligne;
        w->FERMETURE_PAGE();
    }
    // Row 0 picks the usage page of the screen in view.
    w->ECRAN_I = 4;
    w->INFOS_List->clickRow(0);
    // On screen 4, row 0 opens page 4: Label30 is shown and the first line is "Mode".
    EXPECT_TRUE(w->Label30->Visible()); // page 4's last line
    EXPECT_EQ(w->Label2->Caption(), u"Mode"_s);
    w->FERMETURE_PAGE();
    w->ECRAN_I = 1;
    w->INFOS_List->clickRow(0);
    EXPECT_EQ(w->Label2->Caption(), u"Nouvelle série"_s);
    w->FERMETURE_PAGE();
    // Row 7: the about page. Row 0 outside the four screens opens nothing.
    w->INFOS_List->clickRow(7);
    EXPECT_EQ(lignesMontrees(*w), (std::set<int>{2, 9}));
    w->FERMETURE_PAGE();
    w->ECRAN_I = 0;
    // Screen 0 is none of the four, so row 0 opens nothing and FIN stays shown.
    w->INFOS_List->clickRow(0);
    EXPECT_FALSE(w->Picture2->Visible());
    EXPECT_FALSE(w->SYNOPTIQUE_Image->Visible());
    EXPECT_TRUE(w->FIN->Visible());
}

TEST_F(Pages, SynopticPictureSpansTheWidthUnderTheTitleBar)
{
    auto w = demarrer(800, 600); // 12000 twips wide
    w->ECRAN_I = 2;
    w->INFOS_List->clickRow(1);
    EXPECT_TRUE(w->SYNOPTIQUE_Image->Visible());
    EXPECT_TRUE(w->SYNOPTIQUE_Image->hasPicture());
    EXPECT_TRUE(w->Picture2->Visible());
    EXPECT_FALSE(w->BLANCS->Visible());
    EXPECT_FALSE(w->FIN->Visible());
    EXPECT_EQ(w->SYNOPTIQUE_Image->Width(), 12000);
    // The height follows the width by 312/972: 12000 × 312 / 972 = 3851.85, just under 3852.
    EXPECT_NEAR(w->SYNOPTIQUE_Image->Height(), 12000.0 * 312 / 972, 1e-9);
    EXPECT_LT(w->SYNOPTIQUE_Image->Height(), 3852);
    EXPECT_EQ(w->SYNOPTIQUE_Image->Top(), 0);
    zt::click(w->SYNOPTIQUE_Image);
    EXPECT_FALSE(w->Picture2->Visible());
    EXPECT_FALSE(w->SYNOPTIQUE_Image->Visible());
    EXPECT_TRUE(w->FIN->Visible());

    // The blue overlay below the picture closes it too; the next page shows no picture.
    w->INFOS_List->clickRow(1);
    // A point 6000 twips down, below the picture's 3852, on the overlay.
    zt::click(w->Picture2, 3000, 6000);
    EXPECT_FALSE(w->Picture2->Visible());
    EXPECT_FALSE(w->SYNOPTIQUE_Image->Visible());
    // The sheet opened next must show neither picture.
    w->TP_Click();
    EXPECT_FALSE(w->SYNOPTIQUE_Image->Visible());
    EXPECT_FALSE(w->BLANCS2_Picture->Visible());
    EXPECT_TRUE(w->BLANCS->Visible());
}

TEST_F(Pages, PracticalWorkCommandOpensTheSheetOfTheScreen)
{
    auto w = demarrer();
    for (int e = 0; e <= 5; ++e) {
        w->FERMETURE_PAGE();
        w->ECRAN_I = static_cast<std::int16_t>(e);
        // A dash is put in the title first, so a sheet not built leaves it in place.
        w->Label1->setCaption(u"-"_s);
        w->TP_Click();
        // Only screens 1 to 4 have a sheet; 0 and 5 open nothing.
        if (e >= 1 && e <= 4) {
            EXPECT_TRUE(w->Picture2->Visible());
            EXPECT_EQ(w->Label1->Caption(), u"T.P. %1"_s.arg(e));
        } else {
            EXPECT_FALSE(w->Picture2->Visible()) << e;
            EXPECT_EQ(w->Label1->Caption(), u"-"_s);
        }
    }
}

// ---------------------------------------------------------------- closing

TEST_F(Pages, AnyClickOnThePageClosesItAndLeavesTheScreenAsItWas)
{
    auto w = demarrer(1024, 768);
    // A copy of the drawn screen, compared after all five clicks.
    const QImage ecran = w->surface.picture().copy();
    const auto ht = w->HT_I;
    const auto rc = w->RC_I;
    const auto ecranI = w->ECRAN_I;
    std::vector<std::function<void()>> clics{
        [&] { zt::click(w->Label1); },
        [&] { zt::click(w->Label5); },
        [&] { zt::click(w->Label30); }, // the ruler shown as the last line of page 3
        [&] { zt::click(w->BLANCS, 30, w->BLANCS->Height() - 30); },
        [&] { zt::click(w->Picture2, 30, w->Picture2->Height() - 300); },
    };
    for (auto &clic : clics) {
        // Page 3 is opened again before each click, so every kind of click is tried on an open
        // page.
        w->UTIL03_TXT();
        ASSERT_TRUE(w->Picture2->Visible());
        clic();
        EXPECT_FALSE(w->Picture2->Visible());
        EXPECT_TRUE(w->FIN->Visible());
    }
    // Closing a page must leave the screen's pixels and the chosen settings as they were.
    EXPECT_EQ(w->surface.picture(), ecran);
    EXPECT_EQ(w->HT_I, ht);
    EXPECT_EQ(w->RC_I, rc);
    EXPECT_EQ(w->ECRAN_I, ecranI);
}

TEST_F(Pages, ExactTextsOfThePages)
{
    auto w = demarrer();
    w->UTIL02_TXT();
    // Leading and trailing blanks are part of the expected captions.
    EXPECT_EQ(w->Label3->Caption(), u"- suite à une interaction "_s);
    EXPECT_EQ(w->Label7->Caption(), u"- en Continu"_s);
    EXPECT_EQ(w->Label11->Caption(), u"Arrêter"_s);
    EXPECT_EQ(w->Label25->Caption(), u"COMPTEUR G.M."_s);
    EXPECT_TRUE(w->Label6->Caption().contains(u"(500V)"_s));
    w->UTIL04_TXT();
    EXPECT_EQ(w->Label3->Caption(), u"- prétemps en s :"_s);
    EXPECT_EQ(w->Label6->Caption(), u"- précompte en impulsions :"_s);
    EXPECT_EQ(w->Label23->Caption(), u"Seuil "_s);
    EXPECT_TRUE(w->Label24->Caption().contains(u"4,80 volts et 7,00 volts"_s));
    w->UTIL03_TXT();
    EXPECT_EQ(w->Label23->Caption(), u"Seuil"_s);
    w->PREAMPLF_TXT();
    EXPECT_EQ(w->Label3->Caption(), u" de comptage."_s);
    EXPECT_EQ(w->Label7->Caption(), u" impulsions."_s);
    EXPECT_TRUE(w->Label9->Caption().endsWith(u"( 500 V pour ORVANE_12)."_s));
    EXPECT_TRUE(w->Label5->Caption().contains(u"dans un rapport 10"_s));
    w->DISCRIMINI_TXT();
    EXPECT_EQ(w->Label6->Caption(), u" du détecteur."_s);
    EXPECT_TRUE(w->Label8->Caption().startsWith(u" - "_s));
    w->COMPAGE_TXT();
    EXPECT_EQ(w->Label11->Caption(), u"nc  =   ni   /  ( 1 + ni . TR )"_s);
    EXPECT_EQ(w->Label13->Caption(), u"nc  =   ni . Exp(- ni . TR)"_s);
    EXPECT_TRUE(w->Label8->Caption().startsWith(u"  ni    "_s));
    EXPECT_TRUE(w->Label9->Caption().startsWith(u"  nc   e"_s));
    EXPECT_TRUE(w->Label3->Caption().startsWith(u"-  en prétemps:"_s));
    w->TP3_TXT();
    EXPECT_EQ(w->Label2->Caption(), u"Temps de Résolution de la chaîne de comptage"_s);
    EXPECT_TRUE(w->Label4->Caption().startsWith(u"    - "_s));
    EXPECT_TRUE(w->Label3->Caption().endsWith(u" :"_s));
    w->TP4_TXT();
    EXPECT_EQ(w->Label7->Caption(), u"Détermination du T.R.  Méthode des deux sources"_s);
    EXPECT_TRUE(w->Label14->Caption().contains(u"nc = ni / (1 + ni . TR)"_s));
    EXPECT_TRUE(w->Label20->Caption().contains(u"Int/s 1"_s));
}

// ---------------------------------------------------------------- pictures closed

// The pictures as large as a page: the avalanche picture and the synoptic
// view, each with how it is opened and closed.
struct Vue {
    const char *nom;
    zc::Image *ORV::*image;
    // ouvrir shows the picture from a closed state; fermer ends with no page open.
    std::function<void(ORV &)> ouvrir, fermer;
};
const Vue VUES_DESSINEES[] = {
    {"avalanche", &ORV::AVALANCHE_Image,
     [](ORV &w) {
         // Row 3 opens the avalanche page; its link then shows the picture.
         w.INFOS_List->clickRow(3);
         zt::click(w.Label19);
     },
     [](ORV &w) {
         zt::click(w.AVALANCHE_Image); // back to its page
         zt::click(w.Label2);          // the page closed
     }},
    {"synoptique", &ORV::SYNOPTIQUE_Image, [](ORV &w) { w.INFOS_List->clickRow(1); },
     [](ORV &w) { zt::click(w.SYNOPTIQUE_Image); }},
};

// A picture as large as a page lies, while shown, in memory of its own, and
// closing it gives that memory back to the system, even after a larger block
// of the heap was freed (from then on the allocator would keep a drawing of
// this size in its heap); opened again, it shows the same.
TEST_F(Pages, AClosedPictureGivesItsMemoryBackAndOpensAgainTheSame)
{
    auto w = demarrer(1920, 1080);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get(), zt::EVENT_WAIT_MS));
    // The counting screen is shown first, so it is what lies behind each picture.
    w->COMPTAGE_Click();
    zt::freeALargeBlock();
    for (const Vue &v : VUES_DESSINEES) {
        SCOPED_TRACE(v.nom);
        // Each picture goes through opening and closing in turn, after the large block was freed.
        zt::expectPictureGivesItsMemoryBack(
            (*w).*v.image, [&] { v.ouvrir(*w); }, [&] { v.fermer(*w); }, [&] { return w->Picture2->Visible(); });
    }
}

// Opened when the system gives no memory for its drawing, the avalanche
// picture or the synoptic view says so in one line in its place instead of
// leaving an empty box, with no flood of warnings; with memory again, it
// shows.
TEST_F(Pages, APictureWithoutMemorySaysSo)
{
    auto w = demarrer(1920, 1080);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get(), zt::EVENT_WAIT_MS));
    w->COMPTAGE_Click();
    for (const Vue &v : VUES_DESSINEES) {
        SCOPED_TRACE(v.nom);
        // The same open and close steps, with the drawing's memory withheld in between.
        zt::expectPictureWithoutMemorySaysSo((*w).*v.image, [&] { v.ouvrir(*w); }, [&] { v.fermer(*w); });
    }
}

} // namespace
