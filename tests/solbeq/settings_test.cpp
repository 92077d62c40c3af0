// The three settings lists: resolving time, pulse rate and resolving-time
// type. A choice applies at once, clears the totals and the histogram and
// redoes the screen that shows.
#include "SolbeqFixture.h"

#include <algorithm>

namespace {

// Fills the totals and the histogram with something to clear.
void remplir(PELDRIN &p)
{
    // Every field gets a distinct non-zero value, so a field that is cleared by mistake or left
    // uncleared shows up in the checks that follow. EFFACER is enabled so that the tests can see
    // it being disabled again.
    p.CNTMFIX_L = 11;
    p.CNTMREC_L = 12;
    p.NVRAI_L = 13;
    p.NTMFIX_L = 14;
    p.NTMREC_L = 15;
    p.TEMPS_COMPTAGE_L = 16;
    p.SN_L = 3;
    p.S1_L = 9;
    p.S2N_D = 27;
    p.HISTO_L[3] = 3;
    p.EFFACER->setEnabled(true);
}

// Checks every field set by remplir except NVRAI_L. Only the counting-screen test checks that one
// separately.
void attendreVide(PELDRIN &p)
{
    EXPECT_EQ(p.CNTMFIX_L, 0);
    EXPECT_EQ(p.CNTMREC_L, 0);
    EXPECT_EQ(p.NTMFIX_L, 0);
    EXPECT_EQ(p.NTMREC_L, 0);
    EXPECT_EQ(p.TEMPS_COMPTAGE_L, 0);
    EXPECT_EQ(p.SN_L, 0);
    EXPECT_EQ(p.S1_L, 0);
    EXPECT_EQ(p.S2N_D, 0);
    EXPECT_EQ(p.HISTO_L[3], 0);
    EXPECT_FALSE(p.EFFACER->isEnabled());
}

} // namespace

TEST_F(SolbeqTest, EveryResolvingTimeRowAppliesItsValue)
{
    PELDRIN &p = demarrer();
    // Expected TM_I for each row in list order. The last two rows (350 and 750) come after 1000,
    // so the list is not sorted by value. Another test labels row 17 "TR1".
    const std::int16_t attendues[19] = {5, 10, 15, 20, 30, 40, 50, 75, 100, 125, 150, 175, 200, 300, 400, 500, 1000,
                                        350, 750};
    for (int r = 0; r < 19; ++r) {
        SCOPED_TRACE(r);
        // Each pass must hover MODIFIER again because a click closes the list. The ASSERT stops
        // the loop if hovering fails to open it.
        zt::hover(p.MODIFIER);
        ASSERT_TRUE(p.MODIF_TR_List->Visible());
        p.MODIF_TR_List->clickRow(r);
        EXPECT_EQ(p.TM_I, attendues[r]);
        EXPECT_FALSE(p.MODIF_TR_List->Visible());
        EXPECT_FALSE(p.Label31->Visible());
    }
}

TEST_F(SolbeqTest, EveryRateRowAppliesItsValue)
{
    PELDRIN &p = demarrer();
    // Expected ACTIV_I per row. Rows 15 to 19 (11, 12, 23, 65, 210) break the ascending order;
    // other tests label row 15 "source S1" and row 19 "int/s 2".
    const std::int16_t attendues[20] = {5, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 150, 200, 250, 300, 11, 12, 23,
                                        65, 210};
    // Rows run from last to first. Every row differs from the one clicked before it and from the
    // start value 40, so each click applies a real change.
    for (int r = 19; r >= 0; --r) {
        SCOPED_TRACE(r);
        zt::hover(p.TAUX_IMPULSIONS);
        p.MODIFTAUX_List->clickRow(r);
        EXPECT_EQ(p.ACTIV_I, attendues[r]);
        EXPECT_FALSE(p.MODIFTAUX_List->Visible());
        EXPECT_FALSE(p.Label32->Visible());
    }
}

TEST_F(SolbeqTest, SameValueOnlyClosesTheList)
{
    PELDRIN &p = demarrer();
    remplir(p);
    zt::hover(p.MODIFIER);
    // TM_I starts at 100, which is row 8. Because the choice changes nothing, the totals set by
    // remplir must survive.
    p.MODIF_TR_List->clickRow(8); // 100 µs, already in force
    EXPECT_FALSE(p.MODIF_TR_List->Visible());
    EXPECT_EQ(p.CNTMFIX_L, 11);
    EXPECT_EQ(p.SN_L, 3);
    zt::hover(p.TAUX_IMPULSIONS);
    // Row 4 gives ACTIV_I 40, the start value. Across these tests, ACTIV_I is always one hundredth
    // of the rate named in the comments: 40 for 4000, 10 for 1000, 300 for 30000.
    p.MODIFTAUX_List->clickRow(4); // 4000 /s, already in force
    EXPECT_FALSE(p.Label32->Visible());
    EXPECT_EQ(p.TEMPS_COMPTAGE_L, 16);
    // EFFACER is still enabled because nothing was cleared.
    EXPECT_TRUE(p.EFFACER->isEnabled());
}

TEST_F(SolbeqTest, NewResolvingTimeOnTheSeriesScreenRedrawsTheSameSeries)
{
    PELDRIN &p = demarrer();
    // The series is copied before any change. The ASSERT makes sure there is a drawn series to
    // compare against.
    const auto serie = p.INTERVALLES_SERIE_I;
    ASSERT_GT(serie[0], 0);
    remplir(p);
    zt::hover(p.MODIFIER);
    p.MODIF_TR_List->clickRow(13); // 300 µs
    EXPECT_EQ(p.TM_I, 300);
    // A new resolving time redraws the same intervals rather than generating new ones.
    EXPECT_TRUE(zt::sameValues(p.INTERVALLES_SERIE_I, serie));
    attendreVide(p);
}

TEST_F(SolbeqTest, NewRateOnTheSeriesScreenDrawsANewSeries)
{
    PELDRIN &p = demarrer();
    const auto serie = p.INTERVALLES_SERIE_I;
    remplir(p);
    zt::hover(p.TAUX_IMPULSIONS);
    p.MODIFTAUX_List->clickRow(1); // 1000 /s
    EXPECT_EQ(p.ACTIV_I, 10);
    EXPECT_NE(p.INTERVALLES_SERIE_I, serie);
    // about 12 pulses in 12 ms at 1000 /s, far fewer than the 48 of 4000 /s
    EXPECT_LT(p.INTERVALLES_SERIE_I[0], 35);
    attendreVide(p);
}

TEST_F(SolbeqTest, NewSettingOnTheCountingScreenClearsItsTotals)
{
    PELDRIN &p = demarrer();
    // Clicking COMPTAGE switches to the counting screen, where DUREE is shown and COMPTAGE hidden.
    zt::click(p.COMPTAGE);
    remplir(p);
    zt::hover(p.MODIFIER);
    p.MODIF_TR_List->clickRow(0);
    EXPECT_EQ(p.TM_I, 5);
    attendreVide(p);
    // NVRAI_L is checked here because attendreVide leaves it out.
    EXPECT_EQ(p.NVRAI_L, 0);
    EXPECT_TRUE(p.DUREE->Visible()); // still the counting screen
    EXPECT_FALSE(p.COMPTAGE->Visible());

    remplir(p);
    zt::hover(p.TAUX_IMPULSIONS);
    p.MODIFTAUX_List->clickRow(15); // source S1
    EXPECT_EQ(p.ACTIV_I, 11);
    attendreVide(p);
    EXPECT_TRUE(p.DUREE->Visible());
}

TEST_F(SolbeqTest, RateListDoesNothingWhileItsHeadingIsHidden)
{
    PELDRIN &p = demarrer();
    // The list is shown directly, without hovering, so its heading Label32 stays hidden. The click
    // must then be ignored: the value is unchanged, the list stays open and the totals are kept.
    p.MODIFTAUX_List->setVisible(true);
    remplir(p);
    p.MODIFTAUX_List->clickRow(0);
    EXPECT_EQ(p.ACTIV_I, 40);
    EXPECT_TRUE(p.MODIFTAUX_List->Visible());
    EXPECT_EQ(p.CNTMFIX_L, 11);
}

TEST_F(SolbeqTest, TypeListDoesNothingWhileItsHeadingIsHidden)
{
    PELDRIN &p = demarrer();
    // The type list belongs to the histogram screen.
    zt::click(p.HISTOGRAMMES);
    p.MODIFTYPE_List->setVisible(true);
    p.MODIFTYPE_List->clickRow(1);
    // Row 1 would select "fixe", so "sans" shows the click was ignored.
    EXPECT_EQ(p.TYPE_T, QStringLiteral("sans"));
    EXPECT_TRUE(p.MODIFTYPE_List->Visible());
}

TEST_F(SolbeqTest, TypeChoiceEnablesTheResolvingTimeAndClearsTheHistogram)
{
    PELDRIN &p = demarrer();
    zt::click(p.HISTOGRAMMES);
    // With the start type "sans", the resolving-time command is disabled on this screen.
    ASSERT_FALSE(p.MODIFIER->isEnabled());
    const char *types[3] = {"sans", "fixe", "reconductible"};
    // The order 1, 2, 0, 2 makes each row differ from the type in force before it. It enables the
    // command, disables it with row 0, and enables it again.
    for (int r : {1, 2, 0, 2}) {
        SCOPED_TRACE(r);
        remplir(p);
        zt::hover(p.TYPES);
        ASSERT_TRUE(p.Label37->Visible());
        p.MODIFTYPE_List->clickRow(r);
        EXPECT_EQ(p.TYPE_T, QString::fromLatin1(types[r]));
        // MODIFIER is enabled only for "fixe" and "reconductible".
        EXPECT_EQ(p.MODIFIER->isEnabled(), r != 0);
        EXPECT_FALSE(p.MODIFTYPE_List->Visible());
        EXPECT_FALSE(p.Label37->Visible());
        EXPECT_EQ(p.SN_L, 0);
        EXPECT_EQ(p.HISTO_L[3], 0);
        EXPECT_FALSE(p.EFFACER->isEnabled());
        // the counting screen's time total does not depend on the type
        EXPECT_EQ(p.TEMPS_COMPTAGE_L, 16);
        // The histogram screen stays in place after each choice.
        EXPECT_TRUE(p.COMPTAGE_H->Visible());
    }
    // choosing the type in force changes nothing
    remplir(p);
    zt::hover(p.TYPES);
    p.MODIFTYPE_List->clickRow(2);
    // The loop ended on row 2, so "reconductible" is already in force. SN_L keeps remplir's 3, yet
    // the heading still closes.
    EXPECT_EQ(p.SN_L, 3);
    EXPECT_FALSE(p.Label37->Visible());
}

TEST_F(SolbeqTest, NewRateLimitsTheHistogramWindow)
{
    PELDRIN &p = demarrer();
    zt::click(p.HISTOGRAMMES);
    // TCH_I is set far above any usable value so the cut made by the new rate shows.
    p.TCH_I = 100;
    zt::hover(p.TAUX_IMPULSIONS);
    p.MODIFTAUX_List->clickRow(14); // 30000 /s: 30 pulses per ms, at most 49 per window
    EXPECT_EQ(p.ACTIV_I, 300);
    EXPECT_EQ(p.TCH_I, 1);
    zt::hover(p.TAUX_IMPULSIONS);
    // A lower rate does not widen the window back.
    p.MODIFTAUX_List->clickRow(0); // 500 /s: the window stays as it is
    EXPECT_EQ(p.TCH_I, 1);
    EXPECT_TRUE(p.COMPTAGE_H->Visible());
}

TEST_F(SolbeqTest, SettingsSurviveScreenChanges)
{
    PELDRIN &p = demarrer();
    zt::hover(p.MODIFIER);
    // Row 17 and row 19 are picked so the counting title shows their list labels rather than
    // numbers.
    p.MODIF_TR_List->clickRow(17); // TR1
    zt::hover(p.TAUX_IMPULSIONS);
    p.MODIFTAUX_List->clickRow(19); // int/s 2
    zt::click(p.COMPTAGE);
    EXPECT_EQ(p.TEXTE_TITRE_COMPTAGE(),
              QStringLiteral("TEMPS DE RESOLUTION = TR1                  TAUX DES IMPULSIONS = int/s 2"));
    zt::click(p.HISTOGRAMMES);
    zt::click(p.SERIES);
    EXPECT_EQ(p.TM_I, 350);
    EXPECT_EQ(p.ACTIV_I, 210);
    // Switching screens also keeps the selected rows.
    EXPECT_EQ(p.MODIF_TR_List->ListIndex(), 17);
    EXPECT_EQ(p.MODIFTAUX_List->ListIndex(), 19);
}

TEST_F(SolbeqTest, ListClickWithoutARowChangesNothing)
{
    PELDRIN &p = demarrer();
    zt::click(p.HISTOGRAMMES);
    remplir(p);
    p.TCH_I = 7;
    // With no current row, each click handler has no row to apply. The handlers are called
    // directly.
    for (zc::ListBox *l : {p.MODIF_TR_List, p.MODIFTAUX_List, p.MODIFTYPE_List})
        l->setCurrentRow(-1);
    // The rate and type headings are opened by hovering below. The resolving-time heading is shown
    // by hand so that its list's handler runs with its heading visible.
    p.Label31->setVisible(true);
    p.MODIF_TR_List_Click();
    zt::hover(p.TAUX_IMPULSIONS);
    p.MODIFTAUX_List_Click();
    zt::hover(p.TYPES);
    p.MODIFTYPE_List_Click();
    // All settings, the window and the totals still hold their start or remplir values.
    EXPECT_EQ(p.TM_I, 100);
    EXPECT_EQ(p.ACTIV_I, 40);
    EXPECT_EQ(p.TYPE_T, QStringLiteral("sans"));
    EXPECT_EQ(p.TCH_I, 7);
    EXPECT_EQ(p.SN_L, 3);
    EXPECT_EQ(p.CNTMFIX_L, 11);
    // the lists and their headings close all the same
    for (QWidget *w : std::initializer_list<QWidget *>{p.MODIF_TR_List, p.MODIFTAUX_List, p.MODIFTYPE_List,
                                                       p.Label31, p.Label32, p.Label37})
        EXPECT_FALSE(w->isVisibleTo(&p));
}
