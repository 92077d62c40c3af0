// The command row of the four screens: which commands stand where, where
// their headings and lists open, what pointing at each command shows and
// hides, and the screen switches with their rate code conversion.
#include "OrvaneFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

using namespace Qt::Literals::StringLiterals;

namespace {

using orvtest::visible;

// Each test gets a fresh window in f; the helpers below work on it.
class BarreCommandes : public OrvaneTest
{
protected:
    void SetUp() override
    {
        OrvaneTest::SetUp();
        // Set before lancer, so the window starts with it in place.
        placerExponentiel(20000, 3);
        f = lancer();
    }
    // Straight to screen n by its command, whatever the screen shown.
    void ecran(int n) { orvtest::ecran(*f, n); }
    // What the hover rules show and hide, by name.
    std::map<std::string, QWidget *> ouvrables() const
    {
        // The keys are the names used by MOD, MODE and regles, and every name in those appears
        // here. The map is rebuilt on each call and runs in name order.
        return {{"CONSTEMPS", f->CONSTEMPS},       {"CONSTANTE_List", f->CONSTANTE_List},
                {"HAUTETENTION", f->HAUTETENTION}, {"HT_List", f->HT_List},
                {"INTERACT", f->INTERACT},         {"INTERACT_List", f->INTERACT_List},
                {"INTERACT_List2", f->INTERACT_List2}, {"INFOS_List", f->INFOS_List},
                {"ENREGIST_List", f->ENREGIST_List}, {"SEUILS_List", f->SEUILS_List},
                {"Label32", f->Label32},           {"Label33", f->Label33},
                {"Label34", f->Label34},           {"PRE_TEMPS", f->PRE_TEMPS},
                {"PRE_TEMPS_List", f->PRE_TEMPS_List}, {"PRE_COMPTE", f->PRE_COMPTE},
                {"PRE_COMPTE_List", f->PRE_COMPTE_List}, {"INTERVALLE", f->INTERVALLE},
                {"SCHEMA_Image", f->SCHEMA_Image}, {"BLANCS2_Picture", f->BLANCS2_Picture}};
    }
    // Sets every openable control, including SCHEMA_Image and BLANCS2_Picture, which
    // EachScreenHasItsRowEdgeToEdgeUnderTheTitleBar leaves out of its check.
    void tout(bool v)
    {
        for (auto &[nom, w] : ouvrables())
            w->setVisible(v);
    }
    std::unique_ptr<ORV> f;
};

using Noms = std::set<std::string>;
// What Modifier opens. The rule of every bar command hides this whole set; only the PRE_TEMPS and
// PRE_COMPTE rules leave it.
const Noms MOD = {"CONSTEMPS", "CONSTANTE_List", "HAUTETENTION", "HT_List", "INTERACT", "INTERACT_List", "INTERACT_List2"};
// The screen-4 mode headings and lists. The rules for NOUVELLES, ENREGIST, COMPTAGE and MODES
// leave them as they are; the other bar-command rules hide them.
const Noms MODE = {"PRE_TEMPS", "PRE_TEMPS_List", "PRE_COMPTE", "PRE_COMPTE_List"};

// Returns a new union and leaves a as passed; avec(MOD, {"INFOS_List", "Label33"}) gives 9 names.
Noms avec(Noms a, const Noms &b)
{
    a.insert(b.begin(), b.end());
    return a;
}

// A name in neither set keeps its state. In the check, montre wins over cache, but no rule puts a
// name in both.
struct Regle
{
    Noms montre;
    Noms cache;
};

// MODIFIER has no entry because its rule depends on the screen and is built in
// HoverRulesOnAllFourScreens. at() throws for any name missing from the map.
const std::map<std::string, Regle> &regles()
{
    static const std::map<std::string, Regle> r = {
        {"NOUVELLES", {{}, avec(MOD, {"INFOS_List", "Label33"})}},
        {"TP", {{}, avec(avec(MOD, MODE), {"INFOS_List", "ENREGIST_List", "SCHEMA_Image", "BLANCS2_Picture", "SEUILS_List", "Label32", "Label33", "Label34", "INTERVALLE"})}},
        {"PREAMPLIFI", {{}, avec(avec(MOD, MODE), {"Label33", "INFOS_List", "SEUILS_List", "Label34", "ENREGIST_List", "INTERVALLE"})}},
        {"INFOS", {{"Label33", "INFOS_List"}, avec(avec(MOD, MODE), {"SEUILS_List", "Label34", "ENREGIST_List", "Label32", "INTERVALLE"})}},
        {"ENREGIST", {{"Label32", "ENREGIST_List"}, avec(MOD, {"Label33", "INFOS_List", "SEUILS_List", "Label34"})}},
        {"EFFACE", {{}, avec(avec(MOD, MODE), {"ENREGIST_List", "INFOS_List", "SEUILS_List", "Label34", "Label32", "INTERVALLE", "Label33"})}},
        {"ORVANE", {{}, avec(avec(MOD, MODE), {"INFOS_List", "ENREGIST_List", "SEUILS_List", "Label34", "Label32", "Label33", "INTERVALLE"})}},
        {"DISCRI", {{}, avec(avec(MOD, MODE), {"ENREGIST_List", "INFOS_List", "SEUILS_List", "Label32", "Label33", "Label34"})}},
        {"SEUILS", {{"Label34", "SEUILS_List"}, avec(avec(MOD, MODE), {"ENREGIST_List", "INFOS_List", "Label33", "Label32", "INTERVALLE"})}},
        {"COMPTAGE", {{}, avec(MOD, {"ENREGIST_List", "INFOS_List", "SEUILS_List", "Label32", "Label33", "Label34"})}},
        {"MODES", {{"PRE_TEMPS", "PRE_COMPTE"}, avec(MOD, {"ENREGIST_List", "INFOS_List", "SEUILS_List", "Label34"})}},
        {"PRE_TEMPS", {{"PRE_TEMPS_List"}, {"PRE_COMPTE_List"}}},
        {"PRE_COMPTE", {{"PRE_COMPTE_List"}, {"PRE_TEMPS_List"}}},
    };
    return r;
}

struct Rangee
{
    int ecran;
    std::vector<std::string> commandes;
};

// Commands in left-to-right order; the first one starts at the left edge, at 0.
const std::vector<Rangee> RANGEES = {
    {1, {"NOUVELLES", "MODIFIER", "TP", "PREAMPLIFI", "INFOS"}},
    {2, {"ENREGIST", "EFFACE", "MODIFIER", "TP", "ORVANE", "DISCRI", "INFOS"}},
    {3, {"ENREGIST", "EFFACE", "MODIFIER", "SEUILS", "TP", "ORVANE", "PREAMPLIFI", "COMPTAGE", "INFOS"}},
    {4, {"MODES", "MODIFIER", "SEUILS", "TP", "ORVANE", "PREAMPLIFI", "DISCRI", "INFOS"}},
};

// The map is rebuilt on each call; an unknown name makes at() throw, which fails the test.
zc::Label *commande(ORV &f, const std::string &n)
{
    const std::map<std::string, zc::Label *> m = {
        {"NOUVELLES", f.NOUVELLES}, {"MODIFIER", f.MODIFIER}, {"TP", f.TP}, {"PREAMPLIFI", f.PREAMPLIFI},
        {"INFOS", f.INFOS},         {"ENREGIST", f.ENREGIST}, {"EFFACE", f.EFFACE}, {"ORVANE", f.ORVANE},
        {"DISCRI", f.DISCRI},       {"SEUILS", f.SEUILS},     {"COMPTAGE", f.COMPTAGE}, {"MODES", f.MODES},
        {"PRE_TEMPS", f.PRE_TEMPS}, {"PRE_COMPTE", f.PRE_COMPTE}, {"ARRET", f.ARRET}};
    return m.at(n);
}

TEST_F(BarreCommandes, EachScreenHasItsRowEdgeToEdgeUnderTheTitleBar)
{
    // The row sits right on the bottom edge of Picture1.
    const double haut = f->Picture1->Top() + f->Picture1->Height();
    for (const Rangee &r : RANGEES) {
        SCOPED_TRACE(r.ecran);
        ecran(r.ecran);
        // gauche adds up the widths, so each command must start where the one before it ends:
        // widths 80 and 120 put the first three commands at 0, 80 and 200.
        double gauche = 0;
        std::set<zc::Label *> dans;
        for (const std::string &n : r.commandes) {
            zc::Label *c = commande(*f, n);
            dans.insert(c);
            EXPECT_TRUE(c->Visible()) << n;
            EXPECT_DOUBLE_EQ(c->Left(), gauche) << n;
            EXPECT_DOUBLE_EQ(c->Top(), haut) << n;
            EXPECT_EQ(c->FontSize(), f->TAILLE_COMMANDES()) << n;
            EXPECT_DOUBLE_EQ(c->Height(), f->MODIFIER->Height()) << n;
            gauche += c->Width();
        }
        // All thirteen commands; any not in this row must be hidden, ARRET included.
        for (const char *n : {"NOUVELLES", "MODIFIER", "TP", "PREAMPLIFI", "INFOS", "ENREGIST", "EFFACE",
                              "ORVANE", "DISCRI", "SEUILS", "COMPTAGE", "MODES", "ARRET"})
            if (!dans.count(commande(*f, n))) {
                EXPECT_FALSE(commande(*f, n)->Visible()) << n;
            }
        // Right after a switch, every list and heading is closed, apart from the two images that
        // are left out.
        for (auto &[nom, w] : ouvrables())
            if (nom != "SCHEMA_Image" && nom != "BLANCS2_Picture") {
                EXPECT_FALSE(visible(w)) << nom;
            }
        EXPECT_TRUE(f->FIN->Visible());
    }
}

TEST_F(BarreCommandes, CaptionsAndTooltips)
{
    // Screen 3 is reached by way of screen 2, as in PartialClosingsOfTheRules and Bascules.
    ecran(2);
    ecran(3);
    EXPECT_EQ(f->ENREGIST->Caption(), u" Mesurer "_s);
    EXPECT_EQ(f->EFFACE->toolTip(), u" Cliquez pour effacer les données "_s);
    EXPECT_EQ(f->ORVANE->toolTip(), u" Cliquez pour accéder au ORVANE "_s);
    EXPECT_EQ(f->COMPTAGE->toolTip(), u" Cliquez pour accéder au COMPTAGE "_s);
    EXPECT_EQ(f->TP->toolTip(), u" Cliquez pour accéder aux T.P. "_s);
    EXPECT_EQ(f->ARRET->Caption(), u" Arrêter "_s);
    EXPECT_EQ(f->ARRET->toolTip(), u" Cliquez pour arrêter les mesures "_s);
    EXPECT_EQ(f->Label34->Caption(), u" Choix du Seuil en Volts "_s);
    EXPECT_EQ(f->Label32->Caption(), u" Choix sur la mesure "_s);
    ecran(4);
    EXPECT_EQ(f->PRE_TEMPS->Caption(), u" Prétemps en s "_s);
    EXPECT_EQ(f->PRE_COMPTE->Caption(), u" Précompte en impulsions "_s);
    EXPECT_EQ(f->CONSTEMPS->Caption(), u" Choix du RC en µs "_s);
    EXPECT_EQ(f->HAUTETENTION->Caption(), u" Choix de la H.T. en Volts "_s);
    EXPECT_EQ(f->INTERACT->Caption(), u" Choix du Taux des interactions en int/s "_s);
}

TEST_F(BarreCommandes, HoverRulesOnAllFourScreens)
{
    for (const Rangee &r : RANGEES) {
        ecran(r.ecran);
        std::vector<std::string> cibles = r.commandes;
        // The two mode headings are not in the row, but they take rules of their own, so they are
        // pointed at too.
        if (r.ecran == 4) {
            cibles.push_back("PRE_TEMPS");
            cibles.push_back("PRE_COMPTE");
        }
        for (const std::string &n : cibles) {
            SCOPED_TRACE("screen " + std::to_string(r.ecran) + ", pointer on " + n);
            Noms montre, cache;
            // Modifier opens INTERACT_List2 on screen 4 and INTERACT_List elsewhere, and hides the
            // other one, so its rule is built here for each screen.
            if (n == "MODIFIER") {
                montre = {"CONSTEMPS", "CONSTANTE_List", "HAUTETENTION", "HT_List", "INTERACT",
                          r.ecran == 4 ? "INTERACT_List2" : "INTERACT_List"};
                cache = avec(MODE, {"INFOS_List", "ENREGIST_List", "SEUILS_List", "Label34", "Label32",
                                    "Label33", "INTERVALLE",
                                    r.ecran == 4 ? "INTERACT_List" : "INTERACT_List2"});
            } else {
                montre = regles().at(n).montre;
                cache = regles().at(n).cache;
            }
            // Everything open: what the rule hides goes, the rest stays.
            tout(true);
            // With everything open, pointing at Modifier changes nothing (see the test after this
            // one). Hiding CONSTEMPS lets the rule act; CONSTEMPS is then skipped in the check.
            if (n == "MODIFIER")
                f->CONSTEMPS->setVisible(false);
            zt::hover(commande(*f, n));
            for (auto &[nom, w] : ouvrables()) {
                if (n == "MODIFIER" && nom == "CONSTEMPS")
                    continue;
                // Shown if the rule shows it, otherwise still open from tout(true) unless the rule
                // hides it; for example, NOUVELLES leaves SEUILS_List open but closes Label33.
                EXPECT_EQ(visible(w), montre.count(nom) > 0 || !cache.count(nom)) << nom;
            }
            // Everything closed: exactly what the rule shows opens.
            tout(false);
            zt::hover(commande(*f, n));
            // From all closed, the hiding half of the rule has nothing to act on, so exactly
            // montre must be open.
            for (auto &[nom, w] : ouvrables())
                EXPECT_EQ(visible(w), montre.count(nom) > 0) << nom;
        }
    }
}

TEST_F(BarreCommandes, PointingAtModifierWhileItsMenuIsOpenChangesNothing)
{
    ecran(1);
    tout(true);
    zt::hover(f->MODIFIER);
    for (auto &[nom, w] : ouvrables())
        EXPECT_TRUE(visible(w)) << nom;
}

TEST_F(BarreCommandes, TitleBarBackgroundClickAndTPCloseEverything_DrawingAreaCloseNothing)
{
    ecran(1);
    f->show();
    // Modifier opens HT_List, which the steps below then try to close.
    zt::hover(f->MODIFIER);
    ASSERT_TRUE(visible(f->HT_List));
    // moving over the drawing area closes nothing
    zt::hover(f.get(), 6000, 8000);
    EXPECT_TRUE(visible(f->HT_List));
    // the title bar, its title and its icon close every list
    zt::hover(f->Picture1, 100, 10);
    EXPECT_FALSE(visible(f->HT_List));
    EXPECT_FALSE(visible(f->CONSTEMPS));
    zt::hover(f->INFOS);
    ASSERT_TRUE(visible(f->INFOS_List));
    zt::hover(f->TITRE);
    EXPECT_FALSE(visible(f->INFOS_List));
    // a click on the window's background
    zt::hover(f->INFOS);
    ASSERT_TRUE(visible(f->INFOS_List));
    zt::click(f.get(), 6000, 8000);
    EXPECT_FALSE(visible(f->INFOS_List));
    // The heading closes along with its list, while the command INFOS stays.
    EXPECT_FALSE(visible(f->Label33));
    EXPECT_TRUE(f->INFOS->Visible());
}

TEST_F(BarreCommandes, HeadingsAndListsOpenUnderTheirCommands)
{
    ecran(1);
    // hQ, the height of FIN, is the spacing unit of the Modifier menu.
    const double hQ = f->FIN->Height();
    // Headings sit three command heights below the top of the row; a row at 30 with height 20 puts
    // them at 90.
    const double sousRangee = f->MODIFIER->Top() + 3 * f->MODIFIER->Height();
    EXPECT_DOUBLE_EQ(f->CONSTEMPS->Left(), 2 * hQ);
    EXPECT_DOUBLE_EQ(f->HAUTETENTION->Left(), f->CONSTEMPS->Left() + f->CONSTEMPS->Width() + hQ);
    EXPECT_DOUBLE_EQ(f->INTERACT->Left(), f->HAUTETENTION->Left() + f->HAUTETENTION->Width() + hQ);
    // A list is centred under its heading and starts 1.1 heading heights below the heading's top:
    // a heading at 90 with height 20 puts its list at 112.
    auto centree = [](zc::ListBox *l, zc::Label *t) {
        EXPECT_NEAR(l->Left() + l->Width() / 2, t->Left() + t->Width() / 2, 1e-6);
        EXPECT_NEAR(l->Top(), t->Top() + 1.1 * t->Height(), 1e-6);
    };
    for (zc::Label *t : {f->CONSTEMPS, f->HAUTETENTION, f->INTERACT, f->Label33})
        EXPECT_DOUBLE_EQ(t->Top(), sousRangee);
    centree(f->CONSTANTE_List, f->CONSTEMPS);
    centree(f->HT_List, f->HAUTETENTION);
    centree(f->INTERACT_List, f->INTERACT);
    centree(f->INFOS_List, f->Label33);

    ecran(2);
    EXPECT_DOUBLE_EQ(f->Label32->Left(), 2 * f->Label32->Height());
    EXPECT_DOUBLE_EQ(f->Label32->Top(), sousRangee);
    centree(f->ENREGIST_List, f->Label32);
    // ARRET is laid out on screen 2, left by one of its own heights, just under the command row,
    // but stays hidden.
    EXPECT_DOUBLE_EQ(f->ARRET->Left(), f->ARRET->Height());
    EXPECT_DOUBLE_EQ(f->ARRET->Top(), f->INFOS->Top() + f->INFOS->Height());
    EXPECT_FALSE(f->ARRET->Visible());
    // the Modifier menu stays at the left of the screen, not under the command
    EXPECT_DOUBLE_EQ(f->CONSTEMPS->Left(), 2 * hQ);
    EXPECT_GT(f->MODIFIER->Left(), f->CONSTEMPS->Left());

    ecran(3);
    EXPECT_NEAR(f->Label34->Left() + f->Label34->Width() / 2, f->SEUILS->Left() + f->SEUILS->Width() / 2, 1e-6);
    EXPECT_DOUBLE_EQ(f->Label34->Top(), sousRangee);
    centree(f->SEUILS_List, f->Label34);
    // On screen 3, the threshold list starts at the same height as the measure list.
    EXPECT_DOUBLE_EQ(f->SEUILS_List->Top(), f->ENREGIST_List->Top());

    ecran(4);
    EXPECT_DOUBLE_EQ(f->PRE_TEMPS->Left(), hQ);
    // The gap between the two mode headings is one MODES height, while PRE_TEMPS starts one hQ in.
    EXPECT_DOUBLE_EQ(f->PRE_COMPTE->Left(), f->PRE_TEMPS->Left() + f->PRE_TEMPS->Width() + f->MODES->Height());
    EXPECT_DOUBLE_EQ(f->PRE_TEMPS->Top(), sousRangee);
    centree(f->PRE_TEMPS_List, f->PRE_TEMPS);
    centree(f->PRE_COMPTE_List, f->PRE_COMPTE);
    centree(f->INTERACT_List2, f->INTERACT);
    centree(f->SEUILS_List, f->Label34);
}

TEST_F(BarreCommandes, InformationListKeptInsideTheScreen)
{
    const double W = f->LARGEUR_I;
    for (int e = 1; e <= 4; ++e) {
        SCOPED_TRACE(e);
        ecran(e);
        // as laid out: it fits, so it is centred under its command
        EXPECT_NEAR(f->INFOS_List->Left() + f->INFOS_List->Width() / 2, f->INFOS->Left() + f->INFOS->Width() / 2, 1e-6);
        // a list too wide for the room on its right
        f->INFOS_List->setWidth(2 * (W - f->INFOS->Left() - f->INFOS->Width() / 2));
        // Lays out the row again, so the new width is taken into account.
        f->COMMANDES();
        const double l = f->INFOS_List->Width();
        // On screen 1, the list is pulled back to line up with the right edge of INFOS; on the
        // other screens, to one INFOS height before W.
        if (e == 1)
            EXPECT_NEAR(f->INFOS_List->Left() + l, f->INFOS->Left() + f->INFOS->Width(), 1e-6);
        else
            EXPECT_NEAR(f->INFOS_List->Left() + l, W - f->INFOS->Height(), 1e-6);
        // The heading follows the list's centre, not the command's.
        EXPECT_NEAR(f->Label33->Left() + f->Label33->Width() / 2, f->INFOS_List->Left() + l / 2, 1e-6);
        // A quarter of the width fits again, so the next screen starts from a centred list, as its
        // first check needs.
        f->INFOS_List->setWidth(l / 4);
    }
    // A list that ends exactly one command height before the edge stays centred.
    ecran(3);
    const double centre = f->INFOS->Left() + f->INFOS->Width() / 2;
    // The limit case: with W = 1000, a height of 20 and a centre of 900, the width is 160, giving
    // left 820 and right 980, so the list stays centred. The shift applies only past this edge.
    f->INFOS_List->setWidth(2 * (W - f->INFOS->Height() - centre));
    f->COMMANDES();
    EXPECT_NEAR(f->INFOS_List->Left() + f->INFOS_List->Width() / 2, centre, 1e-6);
}

TEST_F(BarreCommandes, PartialClosingsOfTheRules)
{
    // Pointing at PREAMPLIFICATEUR after Mesurer leaves the measure heading.
    ecran(2);
    ecran(3);
    zt::hover(f->ENREGIST);
    // The PREAMPLIFI rule hides ENREGIST_List but does not name Label32, so the heading stays.
    zt::hover(f->PREAMPLIFI);
    EXPECT_FALSE(visible(f->ENREGIST_List));
    EXPECT_TRUE(visible(f->Label32));
    // Mode after Informations on screen 4 leaves the information heading.
    ecran(4);
    zt::hover(f->INFOS);
    // The MODES rule hides INFOS_List but not Label33, and opens only the headings, not their
    // lists.
    zt::hover(f->MODES);
    EXPECT_FALSE(visible(f->INFOS_List));
    EXPECT_TRUE(visible(f->Label33));
    EXPECT_TRUE(visible(f->PRE_TEMPS));
    EXPECT_FALSE(visible(f->PRE_TEMPS_List));
    zt::hover(f->PRE_TEMPS);
    EXPECT_TRUE(visible(f->PRE_TEMPS_List));
    // Each mode rule hides the other mode's list, so only one mode list is open at a time.
    zt::hover(f->PRE_COMPTE);
    EXPECT_FALSE(visible(f->PRE_TEMPS_List));
    EXPECT_TRUE(visible(f->PRE_COMPTE_List));
}

// ACTIV_I is set to code on screen depuis, and is expected to equal attendu after the switch to
// vers.
struct Bascule
{
    int depuis, vers;
    std::int16_t code, attendu;
};

class Bascules : public BarreCommandes, public ::testing::WithParamInterface<Bascule>
{
};

TEST_P(Bascules, RateCodeConversion)
{
    const Bascule b = GetParam();
    // Every case passes through screen 2 before its starting screen, as the other tests do.
    ecran(2);
    ecran(b.depuis);
    f->ACTIV_I = b.code;
    ecran(b.vers);
    EXPECT_EQ(f->ACTIV_I, b.attendu);
}

// Code 5 on screen 3 becomes 1 on screen 4; code 1 on screen 4 becomes 5 on screens 3, 1 and 2;
// code 1 becomes 5 from 1 to 2. The other codes tried (10, 320, 65, 38) pass through unchanged.
INSTANTIATE_TEST_SUITE_P(Codes, Bascules,
                         ::testing::Values(Bascule{3, 4, 5, 1}, Bascule{4, 3, 1, 5}, Bascule{4, 1, 1, 5},
                                           Bascule{4, 2, 1, 5}, Bascule{3, 4, 10, 10}, Bascule{4, 3, 10, 10},
                                           Bascule{1, 2, 320, 320}, Bascule{2, 4, 65, 65},
                                           Bascule{4, 1, 38, 38}, Bascule{1, 2, 1, 5}));

TEST_F(BarreCommandes, SwitchesSetTheTitleAndTheScreen)
{
    struct Cas
    {
        int ecran;
        QString titre;
    };
    // The cases end on screen 1, so all four titles are checked after a real switch.
    const Cas cas[] = {
        {2, u"ORVANE : PREAMPLI  Relevé des intervalles de temps  Mesure du Temps Mort"_s},
        {3, u" ORVANE : DISCRIMINATEUR    Mesure du Temps de Résolution "_s},
        {4, u" ORVANE : COMPTAGE  en prétemps ou en précompte "_s},
        {1, u" ORVANE : Tension aux bornes du Compteur GEIGER MULLER "_s},
    };
    // Captured before any switch, so every title is measured against the starting layout.
    const double gauche = f->TITRE->Left(), haut = f->TITRE->Top();
    for (const Cas &c : cas) {
        ecran(c.ecran);
        EXPECT_EQ(f->TITRE->Caption(), c.titre);
        // the title keeps its left edge and top, and never reaches the quit label
        EXPECT_DOUBLE_EQ(f->TITRE->Left(), gauche);
        EXPECT_DOUBLE_EQ(f->TITRE->Top(), haut);
        // The title's right edge must stay at or left of the quit label FIN.
        EXPECT_LE(f->TITRE->Left() + f->TITRE->Width(), f->FIN->Left());
    }
}

TEST_F(BarreCommandes, SwitchingByRealClicks)
{
    // The window is shown before commands are clicked; each click must set ECRAN_I, going through
    // the four screens in turn.
    f->show();
    zt::click(f->PREAMPLIFI);
    EXPECT_EQ(f->ECRAN_I, 2);
    zt::click(f->DISCRI);
    EXPECT_EQ(f->ECRAN_I, 3);
    zt::click(f->COMPTAGE);
    EXPECT_EQ(f->ECRAN_I, 4);
    zt::click(f->ORVANE);
    EXPECT_EQ(f->ECRAN_I, 1);
}

} // namespace
