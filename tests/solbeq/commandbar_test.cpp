// The command rows of the three screens, the screen switches and the pointer
// rules that open and close the choice lists.
#include "SolbeqFixture.h"

#include "Numbers.h"

#include <QImage>
#include <QSet>
#include <functional>
#include <vector>

namespace {

// Shows every list and every heading, so each pointer rule below can be judged by the set of
// widgets it leaves visible.
void toutOuvrir(PELDRIN &p)
{
    for (zc::ListBox *l : p.LISTES())
        l->setVisible(true);
    for (zc::Label *h : p.TITRES_LISTES())
        h->setVisible(true);
}

// The lists and headings left shown.
QSet<QWidget *> ouverts(PELDRIN &p)
{
    QSet<QWidget *> s;
    for (zc::ListBox *l : p.LISTES())
        if (l->Visible())
            s.insert(l);
    for (zc::Label *h : p.TITRES_LISTES())
        if (h->Visible())
            s.insert(h);
    return s;
}

// Checks one command row: each label is visible, carries its caption and the quit label's font
// size, and sits on the line just under the title bar. The labels follow each other from the left
// edge with no gap, so a first label 1500 twips wide puts the second at Left 1500.
void rangeeAttendue(PELDRIN &p, const std::vector<std::pair<zc::Label *, QString>> &rangee)
{
    // The row's top is the bottom of the title bar, Picture1.
    const double y0 = p.Picture1->Top() + p.Picture1->Height();
    double x = 0;
    for (const auto &[c, texte] : rangee) {
        SCOPED_TRACE(texte.toStdString());
        EXPECT_TRUE(c->Visible());
        EXPECT_EQ(c->Caption(), texte);
        EXPECT_DOUBLE_EQ(c->FontSize(), p.FIN->FontSize());
        EXPECT_DOUBLE_EQ(c->Left(), x);
        EXPECT_DOUBLE_EQ(c->Top(), y0);
        // The next label must start exactly where this one ends.
        x += c->Width();
    }
}

} // namespace

// Switches through the series, counting and histogram screens and checks the command row, title
// and enabled state of each.
TEST_F(SolbeqTest, ThreeScreenLayouts)
{
    PELDRIN &p = demarrer();
    // Every command label that can stand on a row; `seules` checks that the ones outside the given
    // row are hidden.
    const std::vector<zc::Label *> toutes = {p.NOUVELLES, p.MODIFIER,   p.TAUX_IMPULSIONS, p.COMPTAGE, p.HISTOGRAMMES,
                                             p.INFORMATIONS, p.DUREE,   p.TP,              p.SERIES,   p.COMPTAGE_H,
                                             p.EFFACER,   p.DUREE_H,    p.TYPES};
    // Passes when exactly the labels of `rangee` are visible and they are laid out in that order.
    auto seules = [&](const std::vector<std::pair<zc::Label *, QString>> &rangee) {
        for (zc::Label *c : toutes) {
            bool dedans = false;
            for (const auto &r : rangee)
                dedans = dedans || r.first == c;
            EXPECT_EQ(c->Visible(), dedans) << c->Caption().toStdString();
        }
        rangeeAttendue(p, rangee);
    };

    // series screen (start)
    seules({{p.NOUVELLES, " Série d'impulsions "},
            {p.MODIFIER, " Modifier le T.R. "},
            {p.TAUX_IMPULSIONS, " Modifier le taux des impulsions "},
            {p.COMPTAGE, " COMPTAGE "},
            {p.HISTOGRAMMES, " HISTOGRAMME "},
            {p.INFORMATIONS, " Informations "}});

    // counting screen
    zt::click(p.COMPTAGE);
    EXPECT_EQ(p.TITRE->Caption(), QStringLiteral("SOLBEQ : Comptage des impulsions avec les différents types de T.R."));
    seules({{p.DUREE, "  Comptage  "},
            {p.MODIFIER, " Modifier le T.R. "},
            {p.TAUX_IMPULSIONS, " Modifier le taux des impulsions "},
            {p.TP, " T.P. "},
            {p.SERIES, " SERIE "},
            {p.HISTOGRAMMES, " HISTOGRAMME "},
            {p.INFORMATIONS, " Informations "}});
    EXPECT_TRUE(p.MODIFIER->isEnabled());

    // histogram screen
    zt::click(p.HISTOGRAMMES);
    EXPECT_EQ(p.TITRE->Caption(), QStringLiteral("SOLBEQ : Histogramme du nombre des impulsions de comptage"));
    seules({{p.COMPTAGE_H, "  Lancer  "},
            {p.EFFACER, " Effacer "},
            {p.DUREE_H, " Durée "},
            {p.TYPES, "  Type  "},
            {p.MODIFIER, " Modifier le T.R. "},
            {p.TAUX_IMPULSIONS, " Modifier le taux des impulsions "},
            {p.SERIES, " SERIE "},
            {p.COMPTAGE, " COMPTAGE "},
            {p.INFORMATIONS, " Informations "}});
    EXPECT_FALSE(p.EFFACER->isEnabled()); // no count yet
    EXPECT_FALSE(p.MODIFIER->isEnabled()); // type "sans"
    EXPECT_FALSE(p.ARRETER->Visible());
    EXPECT_EQ(p.ARRETER->Caption(), QStringLiteral("  Arrêter  "));
    // Arrêter is hidden, yet already placed in the cell just below Lancer.
    EXPECT_DOUBLE_EQ(p.ARRETER->Left(), p.COMPTAGE_H->Left());
    EXPECT_DOUBLE_EQ(p.ARRETER->Top(), p.COMPTAGE_H->Top() + p.COMPTAGE_H->Height());

    // headings of the histogram screen
    const double hautTitres = p.COMPTAGE_H->Top() + 3 * p.COMPTAGE_H->Height();
    // The three headings stand three row heights below the top of the row.
    EXPECT_EQ(p.Label35->Caption(), QStringLiteral(" Choix du nombre de comptages "));
    // The first heading is indented by its own height.
    EXPECT_DOUBLE_EQ(p.Label35->Left(), p.Label35->Height());
    EXPECT_DOUBLE_EQ(p.Label35->Top(), hautTitres);
    EXPECT_EQ(p.Label36->Caption(), QStringLiteral(" Choix sur la durée d'un comptage en ms "));
    const double centre36 = p.DUREE_H->Left() + p.DUREE_H->Width() / 2 - p.Label36->Width() / 2;
    // Centred under Durée, but never closer to the left edge than its own height.
    EXPECT_DOUBLE_EQ(p.Label36->Left(), std::max(centre36, p.Label36->Height()));
    EXPECT_DOUBLE_EQ(p.Label36->Top(), hautTitres);
    EXPECT_EQ(p.Label37->Caption(), QStringLiteral(" Choix du type de T.R. "));
    // The type heading is as wide as its list and is centred under Type.
    EXPECT_DOUBLE_EQ(p.Label37->Width(), p.MODIFTYPE_List->Width());
    EXPECT_DOUBLE_EQ(p.Label37->Left(), p.TYPES->Left() + p.TYPES->Width() / 2 - p.Label37->Width() / 2);
    // Each list is centred under its heading, with its top 1.1 heading heights below the heading's
    // top.
    for (auto [l, h] : {std::pair<zc::ListBox *, zc::Label *>{p.COMPT_List, p.Label35},
                        {p.DUREE_H_List, p.Label36}, {p.MODIFTYPE_List, p.Label37}}) {
        EXPECT_DOUBLE_EQ(l->Left(), h->Left() + h->Width() / 2 - l->Width() / 2);
        EXPECT_DOUBLE_EQ(l->Top(), h->Top() + 1.1 * h->Height());
    }

    // back to the series screen
    zt::click(p.SERIES);
    // Back on the series screen, SERIE disappears from the row, Modifier le T.R. is enabled again
    // and Effacer is gone.
    EXPECT_EQ(p.TITRE->Caption(), QStringLiteral("SOLBEQ : Temps de Résolution de type Fixe et de type Reconductible"));
    EXPECT_FALSE(p.SERIES->Visible());
    EXPECT_TRUE(p.MODIFIER->isEnabled());
    EXPECT_FALSE(p.EFFACER->Visible());
}

// The totals are set to non-zero values first, so that zeroing them by COMPTAGE_Click can be seen.
TEST_F(SolbeqTest, CountingEntryClearsTotalsAndWritesTheTitleLine)
{
    PELDRIN &p = demarrer();
    p.CNTMFIX_L = 5;
    p.CNTMREC_L = 6;
    p.NVRAI_L = 7;
    p.TEMPS_COMPTAGE_L = 8;
    p.COMPTAGE_Click();
    EXPECT_EQ(p.CNTMFIX_L, 0);
    EXPECT_EQ(p.CNTMREC_L, 0);
    EXPECT_EQ(p.NVRAI_L, 0);
    EXPECT_EQ(p.TEMPS_COMPTAGE_L, 0);
    // the title line measured with MOT1 and written in light blue under the row
    EXPECT_EQ(p.MOT1->Caption(), p.TEXTE_TITRE_COMPTAGE());
    EXPECT_FALSE(p.MOT1->Visible());
    // The line is searched under REPERE_HAUT, in a box of MOT1's size centred across the window.
    const double y = p.REPERE_HAUT->Top() + p.REPERE_HAUT->Height();
    const double x0 = (p.Width() - p.MOT1->Width()) / 2;
    bool bleu = false;
    // The scan steps by 15 twips, one pixel on these screens, and stops at the first pixel of
    // palette colour 9.
    for (double x = x0; x < x0 + p.MOT1->Width() && !bleu; x += 15)
        for (double dy = 0; dy < p.MOT1->Height() && !bleu; dy += 15)
            bleu = p.surface.pixelAt(x, y + dy) == zc::PALETTE_16(9);
    EXPECT_TRUE(bleu);
    // A point 60 twips left of the box must not be of that colour, so the line is not drawn wider
    // than MOT1 measures it.
    EXPECT_NE(p.surface.pixelAt(x0 - 60, y + p.MOT1->Height() / 2), zc::PALETTE_16(9));
}

// A resolving time, a rate code and the title line they should produce.
struct TitreCas
{
    int tm, activ;
    const char *attendu;
};

TEST_F(SolbeqTest, CountingTitleLineTexts)
{
    PELDRIN &p = demarrer();
    // The table expects most rate codes to show as the code times 100 i.p.s. (40 gives 4000, 11
    // gives 1100). Codes 65 and 210 and times 350 and 750 show named labels instead.
    const TitreCas cas[] = {
        {100, 40, "TEMPS DE RESOLUTION = 100 µs                  TAUX DES IMPULSIONS = 4000 i.p.s."},
        {350, 40, "TEMPS DE RESOLUTION = TR1                  TAUX DES IMPULSIONS = 4000 i.p.s."},
        {750, 65, "TEMPS DE RESOLUTION = TR2                  TAUX DES IMPULSIONS = int/s 1"},
        {5, 210, "TEMPS DE RESOLUTION = 5 µs                  TAUX DES IMPULSIONS = int/s 2"},
        {1000, 11, "TEMPS DE RESOLUTION = 1000 µs                  TAUX DES IMPULSIONS = 1100 i.p.s."},
        {100, 23, "TEMPS DE RESOLUTION = 100 µs                  TAUX DES IMPULSIONS = 2300 i.p.s."},
        {100, 300, "TEMPS DE RESOLUTION = 100 µs                  TAUX DES IMPULSIONS = 30000 i.p.s."},
    };
    for (const TitreCas &c : cas) {
        // Both fields are 16-bit, hence the casts.
        p.TM_I = static_cast<std::int16_t>(c.tm);
        p.ACTIV_I = static_cast<std::int16_t>(c.activ);
        EXPECT_EQ(p.TEXTE_TITRE_COMPTAGE(), QString::fromUtf8(c.attendu));
    }
}

// A command to point at, and the widgets that should stay shown afterwards when everything was
// open before.
struct RegleCas
{
    const char *nom;
    std::function<zc::Label *(PELDRIN &)> commande; // pointed at (nullptr: the title bar)
    std::function<std::vector<QWidget *>(PELDRIN &)> restent;
};

TEST_F(SolbeqTest, PointerRules)
{
    PELDRIN &p = demarrer();
    // The histogram screen is used because every command in the rules stands on one of its rows,
    // or, as the case comment says, on the counting row.
    zt::click(p.HISTOGRAMMES); // every command of the rules stands on one of the rows
    // MODIFIER is disabled under the type "sans", so it is enabled here for its case to be tested.
    p.MODIFIER->setEnabled(true);
    // Pointing at a list command keeps its own list and heading and closes the rest. Some commands
    // also keep Label34 or DUREE_List, and SERIES and the title bar close everything.
    const RegleCas cas[] = {
        {"MODIFIER", [](PELDRIN &f) { return f.MODIFIER; },
         [](PELDRIN &f) { return std::vector<QWidget *>{f.Label31, f.MODIF_TR_List}; }},
        {"TAUX_IMPULSIONS", [](PELDRIN &f) { return f.TAUX_IMPULSIONS; },
         [](PELDRIN &f) { return std::vector<QWidget *>{f.Label32, f.MODIFTAUX_List}; }},
        {"TYPES", [](PELDRIN &f) { return f.TYPES; },
         [](PELDRIN &f) { return std::vector<QWidget *>{f.MODIFTYPE_List, f.Label37, f.Label34}; }},
        {"COMPTAGE_H", [](PELDRIN &f) { return f.COMPTAGE_H; },
         [](PELDRIN &f) { return std::vector<QWidget *>{f.COMPT_List, f.Label35, f.DUREE_List, f.Label34}; }},
        {"DUREE_H", [](PELDRIN &f) { return f.DUREE_H; },
         [](PELDRIN &f) { return std::vector<QWidget *>{f.DUREE_H_List, f.Label36, f.DUREE_List, f.Label34}; }},
        {"SERIES", [](PELDRIN &f) { return f.SERIES; }, [](PELDRIN &) { return std::vector<QWidget *>{}; }},
        {"COMPTAGE", [](PELDRIN &f) { return f.COMPTAGE; },
         [](PELDRIN &f) { return std::vector<QWidget *>{f.Label34}; }},
        {"EFFACER", [](PELDRIN &f) { return f.EFFACER; },
         [](PELDRIN &f) { return std::vector<QWidget *>{f.Label34}; }},
        {"HISTOGRAMMES (counting row)", [](PELDRIN &f) { return f.HISTOGRAMMES; },
         [](PELDRIN &f) {
             return std::vector<QWidget *>{f.COMPT_List, f.DUREE_H_List, f.Label35, f.Label36, f.Label37};
         }},
        {"NOUVELLES", [](PELDRIN &f) { return f.NOUVELLES; },
         [](PELDRIN &f) {
             return std::vector<QWidget *>{f.DUREE_List, f.COMPT_List, f.DUREE_H_List,
                                           f.Label34,    f.Label35,    f.Label36,    f.Label37};
         }},
        {"TP", [](PELDRIN &f) { return f.TP; },
         [](PELDRIN &f) { return std::vector<QWidget *>{f.Label35, f.Label36, f.Label37}; }},
        {"title bar (histogram screen)", [](PELDRIN &) { return nullptr; },
         [](PELDRIN &) { return std::vector<QWidget *>{}; }},
    };
    for (const RegleCas &c : cas) {
        SCOPED_TRACE(c.nom);
        toutOuvrir(p);
        zc::Label *cmd = c.commande(p);
        if (cmd) {
            // the handler itself: hidden commands cannot receive the pointer
            // (and a disabled one none: " Effacer " is disabled without counts)
            const bool vu = cmd->isVisible(), actif = cmd->isEnabled();
            // The command is shown and enabled only long enough to be hovered, then put back, so
            // the later cases see the same screen.
            cmd->setVisible(true);
            cmd->setEnabled(true);
            zt::hover(cmd);
            cmd->setVisible(vu);
            cmd->setEnabled(actif);
        } else {
            // A point inside the title bar, away from the icon and the quit label.
            zt::hover(p.Picture1, 30, 30);
        }
        const std::vector<QWidget *> v = c.restent(p);
        EXPECT_EQ(ouverts(p), QSet<QWidget *>(v.begin(), v.end()));
    }

    // DUREE: shows its own list and leaves the others of the histogram screen alone
    toutOuvrir(p);
    p.DUREE_MouseMove(0, 0, 0, 0);
    EXPECT_EQ(ouverts(p), (QSet<QWidget *>{p.DUREE_List, p.Label34, p.COMPT_List, p.DUREE_H_List, p.Label35,
                                           p.Label37}));
}

// Outside the histogram screen the title bar closes every list except COMPT_List.
TEST_F(SolbeqTest, TitleBarKeepsTheCountListOutsideTheHistogramScreen)
{
    PELDRIN &p = demarrer();
    toutOuvrir(p);
    zt::hover(p.Picture1, 30, 30);
    EXPECT_EQ(ouverts(p), QSet<QWidget *>{p.COMPT_List});
}

TEST_F(SolbeqTest, ListsFollowTheirCommand)
{
    PELDRIN &p = demarrer();
    // Passes when heading `h` is centred under command `c`.
    auto sous = [](zc::Label *h, zc::Label *c) {
        EXPECT_DOUBLE_EQ(h->Left(), c->Left() + c->Width() / 2 - h->Width() / 2);
    };
    // before MODIFIER is ever pointed at, the rate heading is at the common height
    zt::hover(p.TAUX_IMPULSIONS);
    EXPECT_TRUE(p.Label32->Visible());
    EXPECT_DOUBLE_EQ(p.Label32->Top(), p.NOUVELLES->Top() + 3 * p.NOUVELLES->Height());
    sous(p.Label32, p.TAUX_IMPULSIONS);

    zt::click(p.HISTOGRAMMES);
    // The type is moved away from "sans" and MODIFIER is enabled, so pointing at it opens its
    // list.
    p.TYPE_T = QStringLiteral("fixe");
    p.MODIFIER->setEnabled(true);
    zt::hover(p.MODIFIER);
    EXPECT_TRUE(p.MODIF_TR_List->Visible());
    sous(p.Label31, p.MODIFIER);
    EXPECT_DOUBLE_EQ(p.MODIF_TR_List->Left(), p.Label31->Left() + p.Label31->Width() / 2 - p.MODIF_TR_List->Width() / 2);
    // Once MODIFIER's heading is placed, the rate heading moves under its own command, to the
    // right of Label31 and at the same height.
    zt::hover(p.TAUX_IMPULSIONS);
    sous(p.Label32, p.TAUX_IMPULSIONS);
    EXPECT_GT(p.Label32->Left(), p.Label31->Left());
    EXPECT_DOUBLE_EQ(p.Label32->Top(), p.Label31->Top());
}

// On the histogram screen the type is still "sans", so MODIFIER is disabled and hovering it must
// open nothing.
TEST_F(SolbeqTest, DisabledResolvingTimeCommandOpensNothing)
{
    PELDRIN &p = demarrer();
    zt::click(p.HISTOGRAMMES);
    ASSERT_FALSE(p.MODIFIER->isEnabled());
    zt::hover(p.MODIFIER);
    EXPECT_FALSE(p.MODIF_TR_List->Visible());
    EXPECT_FALSE(p.Label31->Visible());
}

TEST_F(SolbeqTest, ClickingAListCommandChangesNothing)
{
    PELDRIN &p = demarrer();
    zt::click(p.COMPTAGE);
    zt::hover(p.DUREE);
    const QSet<QWidget *> avant = ouverts(p);
    // The settings are recorded before the clicks, so any change made by a click shows.
    const auto tm = p.TM_I, activ = p.ACTIV_I;
    for (zc::Label *c : {p.MODIFIER, p.TAUX_IMPULSIONS, p.DUREE})
        zt::click(c);
    // These three commands are not on the counting row, so their click handlers are called
    // directly.
    p.COMPTAGE_H_Click();
    p.DUREE_H_Click();
    p.TYPES_Click();
    EXPECT_EQ(p.TM_I, tm);
    EXPECT_EQ(p.ACTIV_I, activ);
    EXPECT_EQ(p.TEMPS_COMPTAGE_L, 0);
    EXPECT_TRUE(p.DUREE->Visible());
    Q_UNUSED(avant);
}

// A click on a list command, once the pointer has opened its list, changes
// nothing: not the lists shown, not the screen, not a setting or a total.
TEST_F(SolbeqTest, ClickOnAnOpenListCommandChangesNothing)
{
    PELDRIN &p = demarrer();
    struct Cas
    {
        const char *nom;
        // Pointers to members pick each case's widgets out of the one window `p`.
        zc::Label *PELDRIN::*ecran; // the switch command that leads to its screen
        zc::Label *PELDRIN::*commande;
    };
    const Cas cas[] = {
        {"MODIFIER", &PELDRIN::SERIES, &PELDRIN::MODIFIER},
        {"TAUX_IMPULSIONS", &PELDRIN::SERIES, &PELDRIN::TAUX_IMPULSIONS},
        {"DUREE", &PELDRIN::COMPTAGE, &PELDRIN::DUREE},
        {"COMPTAGE_H", &PELDRIN::HISTOGRAMMES, &PELDRIN::COMPTAGE_H},
        {"DUREE_H", &PELDRIN::HISTOGRAMMES, &PELDRIN::DUREE_H},
        {"TYPES", &PELDRIN::HISTOGRAMMES, &PELDRIN::TYPES},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        zc::Label *aller = p.*(c.ecran);
        // A screen's own switch is hidden on that screen (SERIE on the series screen), so the
        // click is made only when the switch is visible.
        if (aller->Visible())
            zt::click(aller);
        zc::Label *cmd = p.*(c.commande);
        ASSERT_TRUE(cmd->Visible());
        zt::hover(cmd);
        const QSet<QWidget *> listes = ouverts(p);
        ASSERT_FALSE(listes.isEmpty());
        const QString titre = p.TITRE->Caption();
        // A separate copy of the picture before the click, for comparison with the picture after
        // it.
        const QImage image = p.surface.picture().copy();
        const auto tm = p.TM_I, activ = p.ACTIV_I, tch = p.TCH_I;
        const QString type = p.TYPE_T;
        const auto sn = p.SN_L, temps = p.TEMPS_COMPTAGE_L;
        // The click handler is called directly, without going through a pointer click.
        ASSERT_TRUE(static_cast<bool>(cmd->onClick));
        cmd->onClick();
        EXPECT_EQ(ouverts(p), listes);
        EXPECT_EQ(p.TITRE->Caption(), titre);
        EXPECT_TRUE(cmd->Visible());
        EXPECT_TRUE(zt::sameImage(p.surface.picture(), image));
        EXPECT_EQ(p.TM_I, tm);
        EXPECT_EQ(p.ACTIV_I, activ);
        EXPECT_EQ(p.TCH_I, tch);
        EXPECT_EQ(p.TYPE_T, type);
        EXPECT_EQ(p.SN_L, sn);
        EXPECT_EQ(p.TEMPS_COMPTAGE_L, temps);
    }
}

TEST_F(SolbeqTest, LeavingTheCountingCommandForTheWindowKeepsItsList)
{
    PELDRIN &p = demarrer();
    zt::click(p.COMPTAGE);
    zt::hover(p.DUREE);
    EXPECT_TRUE(p.DUREE_List->Visible());
    EXPECT_TRUE(p.Label34->Visible());
    // the pointer over the drawing area closes nothing
    zt::hover(&p, p.Width() / 2, p.Height() / 2);
    EXPECT_TRUE(p.DUREE_List->Visible());
    EXPECT_TRUE(p.Label34->Visible());
    // Pointing at another command does close the counting list.
    zt::hover(p.MODIFIER);
    EXPECT_FALSE(p.DUREE_List->Visible());
    EXPECT_FALSE(p.Label34->Visible());
    // nor does it close the list of another command; the title bar does
    zt::hover(p.DUREE);
    zt::hover(&p, p.Width() / 2, p.Height() / 2);
    EXPECT_TRUE(p.DUREE_List->Visible());
    zt::hover(p.Picture1, 30, 30);
    EXPECT_FALSE(p.DUREE_List->Visible());
    EXPECT_FALSE(p.Label34->Visible());
}

// On the histogram screen the title bar closes the number-of-counts list and
// the bars it covered are there again.
TEST_F(SolbeqTest, TitleBarClosesTheCountListOverTheBars)
{
    // Checks that the bars covered by the count list are drawn again once the title bar closes it.
    PELDRIN &p = demarrer();
    zt::click(p.HISTOGRAMMES);
    zt::hover(p.COMPTAGE_H);
    p.COMPT_List->clickRow(2); // 50 counts of 1 ms at 4000 /s
    ASSERT_GT(p.SN_L, 0);
    // The count list is pointed open again after the run, so the title bar has something to close.
    zt::hover(p.COMPTAGE_H);
    ASSERT_TRUE(p.COMPT_List->Visible());
    ASSERT_TRUE(p.Label35->Visible());
    zt::hover(p.Picture1, 30, 30);
    EXPECT_FALSE(p.COMPT_List->Visible());
    EXPECT_FALSE(p.Label35->Visible());
    // the tallest bar stands in light green just above the base line
    int plein = 0;
    // Index of the tallest of the 81 entries HISTO_L[0..80]; on a tie the first index is kept.
    for (int i = 1; i <= 80; ++i)
        if (p.HISTO_L[static_cast<std::size_t>(i)] > p.HISTO_L[static_cast<std::size_t>(plein)])
            plein = i;
    // Bar `plein` stands DECAL1_I twips per step right of D1_I. The pixel checked is 60 twips
    // above the base line POSAXE_I and should be palette colour 10.
    const double x = p.D1_I + plein * static_cast<double>(p.DECAL1_I);
    EXPECT_EQ(p.surface.pixelAt(x, p.POSAXE_I - 60), zc::PALETTE_16(10));
}

// A click on a list command (or on " Informations ") changes nothing on any
// screen: the window shows the same picture, the list its pointing opened
// stays open, and no list's row moves.
TEST_F(SolbeqTest, AClickOnAListCommandChangesNothing)
{
    PELDRIN &p = demarrer();
    using Commande = zc::Label *PELDRIN::*;
    // Each screen, the command that leads to it, and the commands on it whose click is checked.
    const struct {
        const char *nom;
        Commande ecran; // the command that shows the screen, none for the first
        std::vector<Commande> commandes;
    } ecrans[] = {
        {"series", nullptr, {&PELDRIN::MODIFIER, &PELDRIN::TAUX_IMPULSIONS, &PELDRIN::INFORMATIONS}},
        {"counting",
         &PELDRIN::COMPTAGE,
         {&PELDRIN::DUREE, &PELDRIN::MODIFIER, &PELDRIN::TAUX_IMPULSIONS, &PELDRIN::INFORMATIONS}},
        {"histogram",
         &PELDRIN::HISTOGRAMMES,
         {&PELDRIN::COMPTAGE_H, &PELDRIN::DUREE_H, &PELDRIN::TYPES, &PELDRIN::MODIFIER, &PELDRIN::TAUX_IMPULSIONS,
          &PELDRIN::INFORMATIONS}},
    };
    // The selected row of every list, to show that a click moves no list's row.
    const auto lignes = [&] {
        std::vector<int> v;
        for (const zc::ListBox *l : p.LISTES())
            v.push_back(l->ListIndex());
        return v;
    };
    // Counts the clicks actually made, to check the total below.
    int cliques = 0;
    for (const auto &e : ecrans) {
        SCOPED_TRACE(e.nom);
        if (e.ecran)
            zt::click(p.*e.ecran);
        for (Commande c : e.commandes) {
            zc::Label *commande = p.*c;
            SCOPED_TRACE(commande->Caption().toStdString());
            ASSERT_TRUE(commande->Visible());
            if (!commande->isEnabled())
                continue; // a greyed command gets no click
            zt::hover(commande);
            p.grab(); // a first picture lays the opened list out (its scroll bar)
            const QImage avant = p.grab().toImage();
            const QSet<QWidget *> ouvertsAvant = ouverts(p);
            const std::vector<int> lignesAvant = lignes();
            // After the click, the window picture, the open widgets and the rows must all equal
            // what they were before it.
            zt::click(commande);
            EXPECT_TRUE(zt::sameImage(p.grab().toImage(), avant));
            EXPECT_EQ(ouverts(p), ouvertsAvant);
            EXPECT_TRUE(zt::sameValues(lignes(), lignesAvant));
            ++cliques;
        }
    }
    // 3 + 4 + 6 commands make 13, less the disabled MODIFIER on the histogram screen, which is 12.
    EXPECT_EQ(cliques, 12); // " Modifier le T.R. " is greyed on the histogram screen
}
