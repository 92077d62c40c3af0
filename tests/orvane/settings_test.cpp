// The chain's settings lists: a click applies the entry at once, zeroes the
// counters and redraws the current screen; the two rate lists keep the same
// row; the exercise values never show their number.
#include "OrvaneFixture.h"

#include <gtest/gtest.h>

#include <QTest>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

using orvtest::visible;

// Fixture for the settings tests: each test gets a freshly launched program with a generated data
// file in place, plus helpers to reach a screen and to set and check the four counters.
class Reglages : public OrvaneTest
{
protected:
    void SetUp() override
    {
        // The base fixture's SetUp runs first, then the file is placed before lancer, so start-up
        // finds it as in the scope tests.
        OrvaneTest::SetUp();
        placerExponentiel(20000, 11);
        f = lancer();
    }
    // To screen n the way a user goes there: screens 3 and 4 by way of
    // screen 2 when on screen 1.
    void ecran(int n)
    {
        // Screens 3 and 4 are reached through screen 2 only when starting from screen 1; from any
        // other screen orvtest::ecran is called directly.
        if (n >= 3 && f->ECRAN_I == 1)
            f->PREAMPLIFI_Click();
        orvtest::ecran(*f, n);
    }
    // Puts a nonzero value in each counter so that compteursAZero can show a click reset them.
    // NoRowSelectedChangesNothing also relies on COMPTAGE_L being 45 here.
    void compteurs()
    {
        f->TEMPS_COMPTAGE_S = 123;
        f->COMPTAGE_L = 45;
        f->PRETEMPS_S = 6;
        f->PRECOUPS_L = 1600;
    }
    // All four counters must read zero after a click that applies an entry.
    void compteursAZero()
    {
        EXPECT_EQ(f->TEMPS_COMPTAGE_S, 0);
        EXPECT_EQ(f->COMPTAGE_L, 0);
        EXPECT_EQ(f->PRETEMPS_S, 0);
        EXPECT_EQ(f->PRECOUPS_L, 0);
    }
    // The program under test, owned by the fixture and rebuilt by SetUp for every test.
    std::unique_ptr<ORV> f;
};

// One list entry to click. liste names the list: "RC", "HT" and "SEUIL" pick those lists, and any
// other name means the rate list. ligne is the row and valeur the setting expected after the
// click.
struct Choix
{
    const char *liste;
    int ligne;
    int valeur;
};

// The parameter pairs a screen with a choice, so every choice is tried on each of the four
// screens.
class ChoixSurChaqueEcran : public Reglages, public ::testing::WithParamInterface<std::tuple<int, Choix>>
{
};

TEST_P(ChoixSurChaqueEcran, AppliedAtOnceWithTheCountersZeroed)
{
    const auto [e, c] = GetParam();
    ecran(e);
    compteurs();
    const std::string n = c.liste;
    // The rate list depends on the screen: INTERACT_List2 on screen 4, INTERACT_List elsewhere.
    zc::ListBox *l = n == "RC" ? f->CONSTANTE_List : n == "HT" ? f->HT_List : n == "SEUIL" ? f->SEUILS_List
                     : e == 4 ? f->INTERACT_List2 : f->INTERACT_List;
    l->clickRow(c.ligne);
    // The applied value is read from the field of the same list, and for the rate from ACTIV_I.
    const int v = n == "RC" ? f->RC_I : n == "HT" ? f->HT_I : n == "SEUIL" ? f->SEUIL_I : f->ACTIV_I;
    EXPECT_EQ(v, c.valeur);
    compteursAZero();
    // The click must leave the program on the screen it started from.
    EXPECT_EQ(f->ECRAN_I, e);
}

// 4 screens times 11 choices gives 44 cases. Rows 10 and 11 of the RC list are the masked exercise
// values (see ExerciseValuesAreMasked...), yet they still apply 350 and 750.
INSTANTIATE_TEST_SUITE_P(
    Listes, ChoixSurChaqueEcran,
    ::testing::Combine(::testing::Values(1, 2, 3, 4),
                       ::testing::Values(Choix{"RC", 0, 100}, Choix{"RC", 9, 1000}, Choix{"RC", 10, 350},
                                         Choix{"RC", 11, 750}, Choix{"HT", 0, 450}, Choix{"HT", 2, 525},
                                         Choix{"HT", 12, 1000}, Choix{"SEUIL", 6, 600},
                                         Choix{"SEUIL", 11, 700}, Choix{"TAUX", 7, 40},
                                         Choix{"TAUX", 22, 320})));

// The same row gives different codes in the two rate lists: row 23 is 65 on screen 1 but 11 on
// screen 4, and row 24 is 210 on screen 1 but 12 on screen 4.
TEST_F(Reglages, RateListsOfTheTwoKinds)
{
    struct Cas
    {
        int ecran;
        int ligne;
        int code;
    };
    for (const Cas c : {Cas{1, 0, 5}, Cas{1, 23, 65}, Cas{1, 24, 210}, Cas{4, 0, 1}, Cas{4, 23, 11},
                        Cas{4, 24, 12}, Cas{4, 25, 23}, Cas{4, 26, 210}, Cas{4, 27, 38}}) {
        SCOPED_TRACE(c.ligne);
        ecran(c.ecran);
        (c.ecran == 4 ? f->INTERACT_List2 : f->INTERACT_List)->clickRow(c.ligne);
        EXPECT_EQ(f->ACTIV_I, c.code);
    }
}

// Clicking one rate list moves the other list to the same row without applying that list's code.
TEST_F(Reglages, MirroredRowAppliesNothing)
{
    // On screen 1, int/s 1 = ? (code 65): the counting screen's list shows
    // its own row 23 (Source S1, code 11), yet the rate stays 65.
    ecran(1);
    f->INTERACT_List->clickRow(23);
    EXPECT_EQ(f->ACTIV_I, 65);
    EXPECT_EQ(f->INTERACT_List2->ListIndex(), 23);
    // On screen 4, a row that the other list lacks leaves it where it was.
    ecran(4);
    EXPECT_EQ(f->ACTIV_I, 65);
    f->INTERACT_List2->clickRow(27);
    EXPECT_EQ(f->ACTIV_I, 38);
    EXPECT_EQ(f->INTERACT_List->ListIndex(), 23);
    // Row 5 exists in both lists, so the other list follows it and the shared code 30 applies.
    f->INTERACT_List2->clickRow(5);
    EXPECT_EQ(f->INTERACT_List->ListIndex(), 5);
    EXPECT_EQ(f->ACTIV_I, 30);
}

// After code 1 from the counting screen, switching to screen 1 makes ACTIV_I 5, the code of row 0
// in that screen's list.
TEST_F(Reglages, LowestRateOfTheCountingScreenBecomes500Elsewhere)
{
    ecran(4);
    f->INTERACT_List2->clickRow(0);
    EXPECT_EQ(f->ACTIV_I, 1);
    ecran(1);
    EXPECT_EQ(f->ACTIV_I, 5);
}

// Plain values show as a number with a leading space. The exercise rows show a masked label
// instead, and EXERCICE_RC or EXERCICE_TAUX gives their index, 0 meaning none.
TEST_F(Reglages, ExerciseValuesAreMaskedOnEveryScreenUnderTheirListsName)
{
    ecran(1);
    EXPECT_EQ(f->TEXTE_RC(), u" 500"_s);
    EXPECT_EQ(f->TEXTE_TAUX(), u" 2000"_s);
    EXPECT_EQ(f->EXERCICE_RC(), 0);
    EXPECT_EQ(f->EXERCICE_TAUX(), 0);

    f->CONSTANTE_List->clickRow(10);
    EXPECT_EQ(f->TEXTE_RC(), u"RC 1 = ?"_s);
    f->CONSTANTE_List->clickRow(11);
    EXPECT_EQ(f->TEXTE_RC(), u"RC 2 = ?"_s);
    EXPECT_EQ(f->EXERCICE_RC(), 2);

    // Code 210 is "int/s 2" in the list of screens 1 to 3 ...
    f->INTERACT_List->clickRow(24);
    // The masked label holds through every screen switch, including the return to screen 1.
    for (int e : {1, 2, 3, 4, 1}) {
        ecran(e);
        EXPECT_EQ(f->TEXTE_TAUX(), u"int/s 2 = ?"_s) << e;
        EXPECT_FALSE(f->TEXTE_TAUX().contains(u"21"_s));
    }
    // ... and "int/s 1" in the counting screen's list.
    ecran(4);
    f->INTERACT_List2->clickRow(26);
    EXPECT_EQ(f->ACTIV_I, 210);
    for (int e : {4, 1, 2, 3}) {
        ecran(e);
        EXPECT_EQ(f->TEXTE_TAUX(), u"int/s 1 = ?"_s) << e;
    }
    // 38 and 65 are masked on every screen too.
    ecran(4);
    f->INTERACT_List2->clickRow(27);
    ecran(2);
    EXPECT_EQ(f->TEXTE_TAUX(), u"int/s 2 = ?"_s);
    f->INTERACT_List->clickRow(23);
    ecran(4);
    EXPECT_EQ(f->TEXTE_TAUX(), u"int/s 1 = ?"_s);
    // A plain rate after an exercise value shows its number again.
    f->INTERACT_List2->clickRow(25);
    EXPECT_EQ(f->TEXTE_TAUX(), u" 2300"_s);
    EXPECT_EQ(f->EXERCICE_TAUX(), 0);
}

// On screen 1 the voltage and RC clicks leave the menu open. A rate click hides it, and CONSTEMPS
// with it.
TEST_F(Reglages, OnScreenOneVoltageAndRCKeepTheMenuOpenRateClosesIt)
{
    ecran(1);
    zt::hover(f->MODIFIER);
    ASSERT_TRUE(visible(f->HT_List));
    f->HT_List->clickRow(3);
    EXPECT_EQ(f->HT_I, 550);
    EXPECT_TRUE(visible(f->HT_List));
    f->CONSTANTE_List->clickRow(2);
    EXPECT_EQ(f->RC_I, 300);
    EXPECT_TRUE(visible(f->CONSTANTE_List));
    f->INTERACT_List->clickRow(9);
    EXPECT_EQ(f->ACTIV_I, 50);
    EXPECT_FALSE(visible(f->HT_List));
    EXPECT_FALSE(visible(f->CONSTEMPS));
}

TEST_F(Reglages, OnOtherScreensTheScreenIsLaidOutAgain)
{
    // On screens 2 to 4 a voltage click lays the screen out again: the list is hidden, MODIFIER
    // shows again and the screen number is kept.
    for (int e : {2, 3, 4}) {
        ecran(e);
        zt::hover(f->MODIFIER);
        ASSERT_TRUE(visible(f->HT_List));
        f->HT_List->clickRow(10);
        EXPECT_EQ(f->HT_I, 900);
        EXPECT_EQ(f->ECRAN_I, e);
        EXPECT_FALSE(visible(f->HT_List));
        EXPECT_TRUE(f->MODIFIER->Visible());
    }
}

// The threshold list does nothing more on screen 1. On screen 4 it zeroes the counters and lays
// the screen out again.
TEST_F(Reglages, ThresholdRedrawsOnlyTheScreensThatShowIt)
{
    ecran(1);
    zt::hover(f->MODIFIER);
    f->SEUILS_List->clickRow(3);
    EXPECT_EQ(f->SEUIL_I, 540);
    EXPECT_TRUE(visible(f->HT_List)); // nothing more on screen 1
    ecran(4);
    zt::hover(f->SEUILS);
    ASSERT_TRUE(visible(f->SEUILS_List));
    compteurs();
    f->SEUILS_List->clickRow(1);
    EXPECT_EQ(f->SEUIL_I, 500);
    compteursAZero();
    EXPECT_FALSE(visible(f->SEUILS_List)); // the counting screen was laid out again
}

// With no row selected (index -1), calling each handler directly keeps the defaults 500, 1000, 20
// and 480 and leaves the counter at 45.
TEST_F(Reglages, NoRowSelectedChangesNothing)
{
    ecran(2);
    for (zc::ListBox *l : {f->CONSTANTE_List, f->HT_List, f->INTERACT_List, f->INTERACT_List2, f->SEUILS_List})
        l->setListIndex(-1);
    compteurs();
    f->CONSTANTE_List_Click();
    f->HT_List_Click();
    f->INTERACT_List_Click();
    f->INTERACT_List2_Click();
    f->SEUILS_List_Click();
    EXPECT_EQ(f->RC_I, 500);
    EXPECT_EQ(f->HT_I, 1000);
    EXPECT_EQ(f->ACTIV_I, 20);
    EXPECT_EQ(f->SEUIL_I, 480);
    EXPECT_EQ(f->COMPTAGE_L, 45);
}

// Setting the selection from code fires no apply; only a click does.
TEST_F(Reglages, SelectionByTheProgramAppliesNothing)
{
    ecran(2);
    f->HT_List->setListIndex(0);
    f->INTERACT_List->setListIndex(22);
    f->SEUILS_List->setListIndex(11);
    EXPECT_EQ(f->HT_I, 1000);
    EXPECT_EQ(f->ACTIV_I, 20);
    EXPECT_EQ(f->SEUIL_I, 480);
}

TEST_F(Reglages, RealClickOnAnEntryAndOnTheSelectedEntry)
{
    ecran(2);
    f->show();
    zt::hover(f->MODIFIER);
    ASSERT_TRUE(f->CONSTANTE_List->isVisible());
    // Scrolling first puts the item's rect inside the viewport, so the mouse click lands on the
    // entry.
    auto cliquer = [&](zc::ListBox *l, int ligne) {
        l->scrollToItem(l->item(ligne));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(ligne)).center());
    };
    cliquer(f->CONSTANTE_List, 7);
    EXPECT_EQ(f->RC_I, 800);
    // the entry already selected applies again: the counters are zeroed
    zt::hover(f->MODIFIER);
    compteurs();
    cliquer(f->CONSTANTE_List, 7);
    EXPECT_EQ(f->RC_I, 800);
    compteursAZero();
}

} // namespace

namespace {

// Only an empty temporary folder is searched, so no data file is found and the DISK_0 panel shows.
// Settings must still apply on every screen, and no end request may be made.
TEST(ReglagesSansFichier, SettingsApplyWhileThePanelIsShown)
{
    zt::resetEnvironment();
    zc::IntervalFile::setCandidateFolders({zt::tempFolder()});
    ORV f;
    f.Form_Load();
    // isVisibleTo is used because the form is never shown.
    ASSERT_TRUE(f.DISK_0->isVisibleTo(&f));
    for (int e : {1, 2, 3, 4, 1}) {
        switch (e) {
        case 1: f.ORVANE_Click(); break;
        case 2: f.PREAMPLIFI_Click(); break;
        case 3: f.DISCRI_Click(); break;
        case 4: f.COMPTAGE_Click(); break;
        }
        f.HT_List->clickRow(5);
        f.CONSTANTE_List->clickRow(10);
        (e == 4 ? f.INTERACT_List2 : f.INTERACT_List)->clickRow(2);
        f.SEUILS_List->clickRow(4);
        EXPECT_EQ(f.HT_I, 650);
        EXPECT_EQ(f.RC_I, 350);
        EXPECT_EQ(f.ACTIV_I, 15);
        EXPECT_EQ(f.SEUIL_I, 560);
        EXPECT_EQ(f.ECRAN_I, e);
        EXPECT_TRUE(f.DISK_0->isVisibleTo(&f));
        EXPECT_TRUE(f.FICHIER_T.isEmpty());
    }
    EXPECT_EQ(zt::endRequests(), 0);
}

} // namespace
