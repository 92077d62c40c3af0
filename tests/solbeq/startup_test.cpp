// Start-up of SOLBEQ_12: layout units, title bar, fitted fonts, the lists with
// their start rows and sizes, the geometry of the screens, the defaults.
#include "SolbeqFixture.h"

#include "Program.h"
#include "Twips.h"

#include <cmath>
#include <string>

namespace {

// The nine command captions joined into one string. The fit check measures this string and adds
// three label heights to its width.
const QString NEUF_COMMANDES = QStringLiteral(" Lancer  Effacer  Durée  Type  Modifier le T.R.  Modifier le taux des "
                                              "impulsions  SERIE  COMPTAGE  Informations ");

// A bordered command label of the program's face at a size, to check a fit.
struct Mesure
{
    // Form and label live together so that the label has a parent for measuring.
    zc::Form form{true};
    zc::Label l{&form};
    // Auto-size makes the label's Width and Height follow its caption and font. The size of 10 is
    // only a start value that a() replaces.
    Mesure(const QString &police, bool bordure, bool gras = false)
    {
        l.setBorder(bordure);
        l.setAutoSize(true);
        l.setFont(police, 10, gras);
    }
    // The size is set before the caption so the auto-sized label is measured with both.
    void a(double taille, const QString &texte)
    {
        l.setFontSize(taille);
        l.setCaption(texte);
    }
};

} // namespace

// Screen size in pixels, turned into twips at 15 per pixel.
struct Ecran
{
    int largeur, hauteur;
};

// Runs the layout test once for each screen in the instantiation list below.
class StartupScreens : public SolbeqTest, public ::testing::WithParamInterface<Ecran>
{
};

TEST_P(StartupScreens, LayoutFollowsTheScreen)
{
    const Ecran e = GetParam();
    PELDRIN &p = demarrer(e.largeur, e.hauteur);
    // W and H are the screen size in twips.
    const double W = e.largeur * 15.0, H = e.hauteur * 15.0;

    // layout units and the window on the whole screen
    EXPECT_FLOAT_EQ(p.ECHHORIZ_S, static_cast<float>(W) / 15360.0f);
    // The design screen is 15360 by 11520 twips, so both units are W/15360 and H/11520.
    EXPECT_FLOAT_EQ(p.ECHVERTI_S, static_cast<float>(H) / 11520.0f);
    EXPECT_DOUBLE_EQ(p.Left(), 0);
    EXPECT_DOUBLE_EQ(p.Top(), 0);
    EXPECT_DOUBLE_EQ(p.Width(), W);
    EXPECT_DOUBLE_EQ(p.Height(), H);
    EXPECT_EQ(p.Caption(), QStringLiteral("SOLBEQ"));

    // title bar and its square icon
    const double barre = 800.0 * p.ECHVERTI_S;
    // The title bar is 800 design twips, scaled vertically. The icon is 0.9 of the bar, centred in
    // it, with a left margin of 0.09 bar. At 1024x768 this gives 800, 720, 40 and 72.
    EXPECT_DOUBLE_EQ(p.Picture1->Width(), W);
    EXPECT_DOUBLE_EQ(p.Picture1->Height(), barre);
    EXPECT_DOUBLE_EQ(p.PELDRIN_Image1->Height(), 0.9 * barre);
    EXPECT_DOUBLE_EQ(p.PELDRIN_Image1->Width(), 0.9 * barre);
    EXPECT_DOUBLE_EQ(p.PELDRIN_Image1->Top(), (barre - 0.9 * barre) / 2);
    EXPECT_DOUBLE_EQ(p.PELDRIN_Image1->Left(), 0.09 * barre);
    EXPECT_TRUE(p.PELDRIN_Image1->hasPicture());

    // command font: the nine captions and three heights fit, one point more does not
    // (a screen exactly 7200 twips high takes 9 points whatever the search gave)
    const double s = p.FIN->FontSize();
    // Bordered like the command labels, so heights and widths match theirs.
    Mesure m(QStringLiteral("Microsoft Sans Serif"), true);
    m.a(s, NEUF_COMMANDES);
    // Skipped at 7200 twips high because the font is then set to 9 whatever fits.
    if (H != 7200.0) {
        EXPECT_LE(static_cast<float>(3 * m.l.Height() + m.l.Width()), static_cast<float>(W));
    }
    // The one-point-larger check applies only below 30, the size kept on the wide screen.
    if (s < 30 && H != 7200.0) {
        m.a(s + 1, NEUF_COMMANDES);
        EXPECT_GT(static_cast<float>(3 * m.l.Height() + m.l.Width()), static_cast<float>(W));
    }
    // One point is the floor of the search.
    EXPECT_GE(s, 1);

    // quit label at the right, one label height from the edge, centred in the bar
    EXPECT_EQ(p.FIN->Caption(), QStringLiteral("  Quitter  "));
    // FIN's right edge sits one of its own heights from the screen's right edge.
    EXPECT_DOUBLE_EQ(p.FIN->Left(), W - p.FIN->Width() - p.FIN->Height());
    EXPECT_DOUBLE_EQ(p.FIN->Top(), (barre - p.FIN->Height()) / 2);
    EXPECT_TRUE(p.FIN->Visible());

    // title: fits the room and the icon's height, centred between icon and quit label
    const double icone = p.PELDRIN_Image1->Height();
    const double droiteIcone = p.PELDRIN_Image1->Left() + icone;
    // The room for the title runs from the icon's right edge to three FIN heights short of FIN's
    // left edge.
    const double place = p.FIN->Left() - 3 * p.FIN->Height() - droiteIcone;
    EXPECT_EQ(p.TITRE->Caption(), QStringLiteral("SOLBEQ : Temps de Résolution de type Fixe et de type Reconductible"));
    EXPECT_LE(p.TITRE->Width(), place);
    EXPECT_LE(p.TITRE->Height(), icone - p.FIN->Height() / 4);
    // Below 40 points, the next size up must break either the width limit or the height limit, so
    // the chosen size is the largest that fits.
    if (p.TITRE->FontSize() < 40) {
        Mesure t(QStringLiteral("Times New Roman"), false, true);
        t.a(p.TITRE->FontSize() + 1, p.TITRE->Caption());
        EXPECT_TRUE(t.l.Width() > place || t.l.Height() > icone - p.FIN->Height() / 4);
    }
    EXPECT_DOUBLE_EQ(p.TITRE->Top(), (barre - p.TITRE->Height()) / 2);
    // The title is centred between the icon's right edge and FIN's left edge: the margin left over
    // is halved and added to droiteIcone.
    EXPECT_DOUBLE_EQ(p.TITRE->Left(), (p.FIN->Left() - p.TITRE->Width() - droiteIcone) / 2 + droiteIcone);

    // the series row at the command font, edge to edge under the title bar
    const double y0 = barre;
    double x = 0;
    // The six commands sit edge to edge from x 0, each starting at the summed widths of those
    // before it.
    for (zc::Label *c : {p.NOUVELLES, p.MODIFIER, p.TAUX_IMPULSIONS, p.COMPTAGE, p.HISTOGRAMMES, p.INFORMATIONS}) {
        EXPECT_TRUE(c->Visible());
        EXPECT_DOUBLE_EQ(c->FontSize(), s);
        EXPECT_DOUBLE_EQ(c->Left(), x);
        EXPECT_DOUBLE_EQ(c->Top(), y0);
        x += c->Width();
    }
    EXPECT_EQ(p.NOUVELLES->Caption(), QStringLiteral(" Série d'impulsions "));

    // the top reference under the row, one command line high
    EXPECT_FALSE(p.REPERE_HAUT->Visible());
    EXPECT_DOUBLE_EQ(p.REPERE_HAUT->Top(), y0 + p.NOUVELLES->Height());
    EXPECT_DOUBLE_EQ(p.REPERE_HAUT->Height(), p.FIN->Height());

    // every heading three command heights under the row
    const double hautTitres = y0 + 3 * p.NOUVELLES->Height();
    // Each of the four headings sits three command heights below the top of the row.
    for (zc::Label *h : {p.Label31, p.Label32, p.Label33, p.Label34})
        EXPECT_DOUBLE_EQ(h->Top(), hautTitres);

    // the heading of the information list ends at least one heading height inside the screen
    EXPECT_LE(p.Label33->Left() + p.Label33->Width(), W - p.Label33->Height() + 1e-6);
    // The heading is as wide as the information list it titles.
    EXPECT_DOUBLE_EQ(p.Label33->Width(), p.INFOS_List->Width());

    // error panel centred, at its design size
    EXPECT_DOUBLE_EQ(p.DISK_0->Width(), 7575);
    EXPECT_DOUBLE_EQ(p.DISK_0->Height(), 3015);
    // The error panel keeps its unscaled 7575 by 3015 twips on every screen and is only centred.
    EXPECT_DOUBLE_EQ(p.DISK_0->Left(), (W - 7575) / 2);
    EXPECT_DOUBLE_EQ(p.DISK_0->Top(), (H - 3015) / 2);
    EXPECT_FALSE(p.DISK_0->Visible());

    // page overlay under the title bar, hidden
    EXPECT_DOUBLE_EQ(p.Picture2->Top(), barre);
    // Its height is the full screen height H, although it starts at the bottom of the bar.
    EXPECT_DOUBLE_EQ(p.Picture2->Width(), W);
    EXPECT_DOUBLE_EQ(p.Picture2->Height(), H);
    EXPECT_FALSE(p.Picture2->Visible());
    EXPECT_EQ(p.Picture2->toolTip(), QStringLiteral("Cliquez sur cette page pour en sortir "));
    // PAGE_LIGNES is indexed from 1 to 30, and every line carries the same exit hint as the page.
    for (int i = 1; i <= 30; ++i) {
        EXPECT_FALSE(p.PAGE_LIGNES[i]->Visible());
        EXPECT_EQ(p.PAGE_LIGNES[i]->toolTip(), QStringLiteral("Cliquez sur cette page pour en sortir "));
    }
}

// The screens include 640x480, which is 7200 twips high, and 3840x2160, the widest.
INSTANTIATE_TEST_SUITE_P(Ecrans, StartupScreens,
                         ::testing::Values(Ecran{800, 600}, Ecran{1024, 768}, Ecran{1920, 1080}, Ecran{640, 480},
                                           Ecran{3840, 2160}));

TEST_F(SolbeqTest, DesignScreenGivesTheDesignGeometry)
{
    PELDRIN &p = demarrer(1024, 768); // 15360 x 11520 twips: both units are 1
    EXPECT_FLOAT_EQ(p.ECHHORIZ_S, 1.0f);
    EXPECT_FLOAT_EQ(p.ECHVERTI_S, 1.0f);
    EXPECT_DOUBLE_EQ(p.Picture1->Height(), 800);
    EXPECT_DOUBLE_EQ(p.PELDRIN_Image1->Width(), 720);
    EXPECT_DOUBLE_EQ(p.PELDRIN_Image1->Left(), 72);
    EXPECT_DOUBLE_EQ(p.PELDRIN_Image1->Top(), 40);
    // With both units at 1, the axes, offsets and scales keep their design values.
    EXPECT_EQ(p.AXE_INTER_I, 4600);
    EXPECT_EQ(p.AXE_FIXE_I, 7200);
    EXPECT_EQ(p.AXE_RECONDUC_I, 9800);
    EXPECT_EQ(p.POSAXE_I, 9500);
    EXPECT_EQ(p.D1_I, 300);
    EXPECT_EQ(p.DECAL1_I, 140);
    EXPECT_EQ(p.DECAL2_I, 90);
    EXPECT_EQ(p.DECAL3_I, 170);
    EXPECT_FLOAT_EQ(p.ECHELLEX_S, 1.28f);
    EXPECT_FLOAT_EQ(p.ECHELLEY_S, 1.2f);
    // the statistics right-aligned on the right edge of "Variance =", from 11920
    EXPECT_DOUBLE_EQ(p.VARIANCE->Left(), 11920);
    // VARIANCE's right edge is the common edge that MOYENNE and SOMME end on.
    const double droite = p.VARIANCE->Left() + p.VARIANCE->Width();
    EXPECT_DOUBLE_EQ(p.MOYENNE->Left() + p.MOYENNE->Width(), droite);
    EXPECT_DOUBLE_EQ(p.SOMME->Left() + p.SOMME->Width(), droite);
    EXPECT_EQ(p.VARIANCE->Caption(), QStringLiteral("Variance ="));
    EXPECT_EQ(p.MOYENNE->Caption(), QStringLiteral("Moyenne ="));
    EXPECT_EQ(p.SOMME->Caption(), QStringLiteral("Nombre de comptages ="));
    // d is one command-line height. SOMME and EFFECTIF sit 2d below 9500 (POSAXE_I on this
    // screen), MOYENNE sits 2d above it and VARIANCE sits on it.
    const double d = p.FIN->Height();
    EXPECT_DOUBLE_EQ(p.EFFECTIF->Left(), 5000);
    EXPECT_DOUBLE_EQ(p.EFFECTIF->Top(), 9500 + 2 * d);
    EXPECT_DOUBLE_EQ(p.SOMME->Top(), 9500 + 2 * d);
    EXPECT_DOUBLE_EQ(p.MOYENNE->Top(), 9500 - 2 * d);
    EXPECT_DOUBLE_EQ(p.VARIANCE->Top(), 9500);
}

TEST_F(SolbeqTest, GeometryIsRoundedHalfToEven)
{
    // 1000 px: U = 15000 / 15360 = 0.9765625; 140 U = 136.71875 -> 137;
    // 300 U = 292.96875 -> 293; 90 U = 87.890625 -> 88; 170 U = 166.015625 -> 166
    PELDRIN &p = demarrer(1000, 750);
    EXPECT_EQ(p.D1_I, 293);
    EXPECT_EQ(p.DECAL1_I, 137);
    EXPECT_EQ(p.DECAL2_I, 88);
    EXPECT_EQ(p.DECAL3_I, 166);
    // V = 11250 / 11520 = 0.9765625: 4600 V = 4492.1875 -> 4492, 9500 V = 9277.34375 -> 9277
    EXPECT_EQ(p.AXE_INTER_I, 4492);
    EXPECT_EQ(p.POSAXE_I, 9277);
}

TEST_F(SolbeqTest, ScreenSevenThousandTwoHundredTwipsHighGivesNinePoints)
{
    // 480 px times 15 gives 7200 twips, the height that forces 9 points.
    PELDRIN &p = demarrer(640, 480); // H = 7200 twips
    EXPECT_DOUBLE_EQ(p.FIN->FontSize(), 9);
    for (zc::Label *c : {p.NOUVELLES, p.MODIFIER, p.TAUX_IMPULSIONS, p.COMPTAGE, p.HISTOGRAMMES, p.INFORMATIONS})
        EXPECT_DOUBLE_EQ(c->FontSize(), 9);
    for (zc::Label *h : {p.Label31, p.Label32, p.Label33, p.Label34})
        EXPECT_DOUBLE_EQ(h->FontSize(), 9);
    // The lists follow the same forced size as the commands and headings.
    for (zc::ListBox *l : p.LISTES())
        EXPECT_DOUBLE_EQ(l->FontSize(), 9);
}

TEST_F(SolbeqTest, WideScreenKeepsThirtyPoints)
{
    PELDRIN &p = demarrer(3840, 2160);
    EXPECT_DOUBLE_EQ(p.FIN->FontSize(), 30);
    // positions beyond 16-bit twips are kept
    EXPECT_EQ(p.POSAXE_I, static_cast<std::int32_t>(std::nearbyint(9500.0f * (32400.0f / 11520.0f))));
    EXPECT_GT(p.A_I, 0);
}

TEST_F(SolbeqTest, TinyScreenStopsTheFontSearchAtOnePoint)
{
    // 40 by 30 px is only 600 by 450 twips, too small for any normal size, so the searches must
    // stop at their floor.
    PELDRIN &p = demarrer(40, 30);
    EXPECT_GE(p.FIN->FontSize(), 1);
    EXPECT_GE(p.TITRE->FontSize(), 1);
}

// Expected shape of one list: item count, rows shown, start ListIndex (-1 for none), and the text
// whose measured width the list must match.
struct ListeAttendue
{
    const char *nom;
    int lignes;
    int rangees; // rows shown
    int choisie;
    const char *mesure;
};

TEST_F(SolbeqTest, ListsAreFilledSizedAndPreselected)
{
    PELDRIN &p = demarrer();
    // The entries are read by index, so their order must match the order p.LISTES() returns.
    const ListeAttendue attendues[] = {
        {"MODIF_TR_List", 19, 9, 8, "   TR2 = ?       "},
        {"MODIFTAUX_List", 20, 9, 4, "        int/s 2 ?         "},
        {"MODIFTYPE_List", 3, 3, 0, " T.R. de type RECONDUCTIBLE  "},
        {"DUREE_List", 7, 4, 0, " # 100          "},
        {"COMPT_List", 13, 7, -1, " # 100000     "},
        {"DUREE_H_List", 18, 10, 0, " 100        "},
        {"INFOS_List", 4, 4, 0, " Temps de Résolution    "},
    };
    const auto listes = p.LISTES();
    // Unbordered, unlike the commands, because the lists are measured without a border.
    Mesure m(QStringLiteral("Microsoft Sans Serif"), false);
    for (std::size_t i = 0; i < listes.size(); ++i) {
        SCOPED_TRACE(attendues[i].nom);
        zc::ListBox *l = listes[i];
        EXPECT_EQ(l->ListCount(), attendues[i].lignes);
        EXPECT_EQ(l->ListIndex(), attendues[i].choisie);
        EXPECT_FALSE(l->Visible());
        EXPECT_DOUBLE_EQ(l->FontSize(), p.FIN->FontSize());
        m.a(p.FIN->FontSize(), QString::fromUtf8(attendues[i].mesure));
        EXPECT_DOUBLE_EQ(l->Width(), m.l.Width());
        // The tolerance absorbs floating error in rows times row height.
        EXPECT_NEAR(l->Height(), attendues[i].rangees * l->oneRowHeight(), 1e-6);
    }
    // The padding in the items is part of the expected text.
    EXPECT_EQ(p.MODIF_TR_List->List(8), QStringLiteral("         100     "));
    EXPECT_EQ(p.MODIFTAUX_List->List(4), QStringLiteral("            4000     "));
    EXPECT_EQ(p.MODIFTYPE_List->List(0), QStringLiteral(" Sans T.R.    "));
    EXPECT_EQ(p.DUREE_H_List->List(0), QStringLiteral("     1  "));
    EXPECT_EQ(p.DUREE_H_List->List(8), QStringLiteral("     9  "));
    EXPECT_EQ(p.DUREE_H_List->List(17), QStringLiteral(" 100  "));
    EXPECT_EQ(p.INFOS_List->List(3), QStringLiteral(" A propos de SOLBEQ  "));
    EXPECT_TRUE(p.MODIF_TR_List->toolTip().isEmpty());
}

TEST_F(SolbeqTest, HeadingsAndListsArePlacedAtStartUp)
{
    PELDRIN &p = demarrer();
    // The first parameter is unused. The heading's centre must line up with the command's centre.
    auto centreSous = [](QWidget *, zc::Label *h, zc::Label *c) {
        EXPECT_DOUBLE_EQ(h->Left(), c->Left() + c->Width() / 2 - h->Width() / 2);
    };
    // The list is centred under its heading, and its top sits 1.1 heading heights below the
    // heading's top.
    auto sousTitre = [](zc::ListBox *l, zc::Label *h) {
        EXPECT_DOUBLE_EQ(l->Left(), h->Left() + h->Width() / 2 - l->Width() / 2);
        EXPECT_DOUBLE_EQ(l->Top(), h->Top() + 1.1 * h->Height());
    };
    centreSous(nullptr, p.Label31, p.MODIFIER);
    centreSous(nullptr, p.Label32, p.TAUX_IMPULSIONS);
    sousTitre(p.MODIF_TR_List, p.Label31);
    sousTitre(p.MODIFTAUX_List, p.Label32);
    sousTitre(p.DUREE_List, p.Label34);
    sousTitre(p.INFOS_List, p.Label33);
    EXPECT_EQ(p.Label31->Caption(), QStringLiteral(" Choix du T.R. en µs "));
    EXPECT_EQ(p.Label32->Caption(), QStringLiteral(" Choix du taux des impulsions en imp/s "));
    EXPECT_EQ(p.Label33->Caption(), QStringLiteral(" Choix de l'information "));
    EXPECT_EQ(p.Label34->Caption(), QStringLiteral(" Choix de la durée en s "));

    // the counting-time heading stands one bordered line of the design font from the edge
    Mesure m(QStringLiteral("Microsoft Sans Serif"), true);
    // Measured at a fixed 10.2 points, not the screen's command font, so the left margin comes
    // from that height on every screen.
    m.a(10.2, QStringLiteral("  Comptage  "));
    EXPECT_DOUBLE_EQ(p.Label34->Left(), m.l.Height());
    // COMPT_List starts right under the command row.
    EXPECT_DOUBLE_EQ(p.COMPT_List->Top(), p.NOUVELLES->Top() + p.NOUVELLES->Height());
    for (zc::Label *h : p.TITRES_LISTES())
        EXPECT_FALSE(h->Visible());
}

// The information heading is centred under " Informations " unless it would
// come closer than one heading height to the right edge: it then ends exactly
// one heading height from it. Both cases occur among these screens.
TEST_F(SolbeqTest, InformationHeadingKeptOneHeadingHeightInsideTheScreen)
{
    // 660x480 and 1280x480 are added to the usual sizes so that both placement cases occur.
    const Ecran ecrans[] = {{640, 480}, {660, 480}, {800, 600}, {1024, 768}, {1280, 480}, {1920, 1080}};
    int centrees = 0, rentrees = 0;
    for (const Ecran &e : ecrans) {
        SCOPED_TRACE(std::to_string(e.largeur) + "x" + std::to_string(e.hauteur));
        PELDRIN &p = demarrer(e.largeur, e.hauteur);
        const double W = e.largeur * 15.0;
        zc::Label *h = p.Label33;
        ASSERT_DOUBLE_EQ(h->Width(), p.INFOS_List->Width());
        const double centre = p.INFORMATIONS->Left() + p.INFORMATIONS->Width() / 2 - h->Width() / 2;
        // This repeats the placement rule: if the centred heading would end closer than one
        // heading height to the right edge, it is pulled in.
        if (centre + h->Width() > W - h->Height()) {
            ++rentrees;
            EXPECT_DOUBLE_EQ(h->Left(), W - h->Width() - h->Height());
        } else {
            ++centrees;
            EXPECT_DOUBLE_EQ(h->Left(), centre);
        }
        EXPECT_DOUBLE_EQ(p.INFOS_List->Left(), h->Left() + h->Width() / 2 - p.INFOS_List->Width() / 2);
        EXPECT_DOUBLE_EQ(p.INFOS_List->Top(), h->Top() + 1.1 * h->Height());
    }
    // Both counters must be positive, so each branch was really exercised.
    EXPECT_GT(centrees, 0);
    EXPECT_GT(rentrees, 0);
}

// Lists that the histogram screen places again start at their own places.
TEST_F(SolbeqTest, HistogramListsStartUnderTheirCommandsDesignPlace)
{
    PELDRIN &p = demarrer();
    // The type list starts directly under TYPES, aligned on its left edge.
    EXPECT_DOUBLE_EQ(p.MODIFTYPE_List->Left(), p.TYPES->Left());
    EXPECT_DOUBLE_EQ(p.MODIFTYPE_List->Top(), p.TYPES->Top() + p.TYPES->Height());
    EXPECT_DOUBLE_EQ(p.COMPT_List->Left(), p.DUREE->Left());
    EXPECT_DOUBLE_EQ(p.COMPT_List->Top(), p.NOUVELLES->Top() + p.NOUVELLES->Height());
    // The counting list starts with no row selected.
    EXPECT_EQ(p.COMPT_List->ListIndex(), -1);
}

TEST_F(SolbeqTest, StateAfterStartUp)
{
    PELDRIN &p = demarrer();
    EXPECT_EQ(p.TM_I, 100);
    EXPECT_EQ(p.ACTIV_I, 40);
    EXPECT_EQ(p.TYPE_T, QStringLiteral("sans"));
    // TEMPS_COMPTAGE, the chosen duration, starts at 1, while the total TEMPS_COMPTAGE_L starts at
    // 0.
    EXPECT_EQ(p.TEMPS_COMPTAGE, 1);
    EXPECT_EQ(p.TCH_I, 1);
    EXPECT_FLOAT_EQ(p.GAIN_VISU_SPECTRO_S, 100);
    EXPECT_EQ(p.COMPTAGE_I, 0);
    EXPECT_EQ(p.CNTMFIX_L, 0);
    EXPECT_EQ(p.CNTMREC_L, 0);
    EXPECT_EQ(p.TEMPS_COMPTAGE_L, 0);
    EXPECT_EQ(p.SN_L, 0);
    EXPECT_EQ(p.S1_L, 0);
    EXPECT_EQ(p.S2N_D, 0);
    for (std::int32_t v : p.HISTO_L)
        EXPECT_EQ(v, 0);
    // shown and hidden
    for (zc::Label *c : {p.SERIES, p.DUREE, p.TP, p.COMPTAGE_H, p.EFFACER, p.DUREE_H, p.TYPES, p.ARRETER})
        EXPECT_FALSE(c->Visible());
    // EFFACER is disabled as well as hidden.
    EXPECT_FALSE(p.EFFACER->isEnabled());
    for (zc::Label *l : {p.MOT1, p.INFOSOURIS, p.REPERE_HAUT, p.SOMME, p.MOYENNE, p.VARIANCE, p.EFFECTIF})
        EXPECT_FALSE(l->Visible());
    // Start-up must not ask the program to end.
    EXPECT_EQ(zt::endRequests(), 0);
}

TEST_F(SolbeqTest, PointingAtQuitHidesOnlyTheRateList)
{
    PELDRIN &p = demarrer();
    // Every list and heading is forced visible so the test can see exactly which one hovering over
    // FIN closes.
    for (zc::ListBox *l : p.LISTES())
        l->setVisible(true);
    for (zc::Label *h : p.TITRES_LISTES())
        h->setVisible(true);
    zt::hover(p.FIN);
    EXPECT_FALSE(p.MODIFTAUX_List->Visible());
    for (zc::ListBox *l : p.LISTES())
        if (l != p.MODIFTAUX_List) {
            EXPECT_TRUE(l->Visible());
        }
    for (zc::Label *h : p.TITRES_LISTES())
        EXPECT_TRUE(h->Visible());
}

TEST_F(SolbeqTest, ClickOnQuitEndsTheProgram)
{
    PELDRIN &p = demarrer();
    // One click gives exactly one request to end.
    zt::click(p.FIN);
    EXPECT_EQ(zt::endRequests(), 1);
}
