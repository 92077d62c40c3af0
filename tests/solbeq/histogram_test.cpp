// The histogram screen: runs of repeated counts, their statistics, the stop
// command, the rescale of the bars, the window limit, the drawing and the
// cursor; a missing or failing data file.
#include "SolbeqFixture.h"
#include "TexteEcrit.h"

#include "Numbers.h"
#include "Program.h"

#include <QCoreApplication>
#include <QFile>
#include <QPaintEvent>
#include <QTimer>
#include <cmath>
#include <numeric>

namespace {

using zc::PALETTE_16;

class Histogram : public SolbeqTest
{
protected:
    PELDRIN &ecranHistogramme(int largeur = 800, int hauteur = 600)
    {
        PELDRIN &p = demarrer(largeur, hauteur);
        zt::click(p.HISTOGRAMMES);
        return p;
    }
    // A run of the counts of a row of the list, as a user starts it.
    void lancer(int ligne)
    {
        zt::hover(f->COMPTAGE_H);
        EXPECT_TRUE(f->COMPT_List->Visible());
        f->COMPT_List->clickRow(ligne);
    }
    // From here on the window reads this text as its data file, repeated
    // to 2000 values at least (a file holds at least 100) so that the runs
    // of these tests never reach its end.
    void fichier(const QByteArray &texte)
    {
        const QString chemin =
            zt::writeFile(zt::tempFolder(), QStringLiteral("SOLBEQ_12.IVD"), zt::repeatedToLines(texte, 2000));
        ASSERT_TRUE(f->FICHIER.open(chemin));
        f->FICHIER_T = chemin;
    }
    std::int64_t totalBarres() const
    {
        return std::accumulate(f->HISTO_L.begin(), f->HISTO_L.begin() + 81, std::int64_t(0));
    }
    double centre(int canal) const { return f->D1_I + static_cast<double>(canal) * f->DECAL1_I; }
    // The colour inside the bar of a channel, `haut` twips above the base line.
    QColor barre(int canal, double haut) const { return f->surface.pixelAt(centre(canal), f->POSAXE_I - haut); }
    double limite() const { return f->REPERE_HAUT->Top() + 2 * f->REPERE_HAUT->Height(); }
};

} // namespace

TEST_F(Histogram, ARunAtTheDefaultsIsPoisson)
{
    PELDRIN &p = ecranHistogramme();
    lancer(5); // 500 counts of 1 ms at 4000 pulses per second
    EXPECT_EQ(p.SN_L, 500);
    EXPECT_EQ(p.I_L, 0);
    EXPECT_EQ(p.COMPTAGE_I, 0);
    EXPECT_EQ(totalBarres(), 500);
    // Poisson(4): mean and variance near 4 (sd sqrt(4/500) and sqrt(36/500))
    EXPECT_NEAR(p.MOY_S / 1000.0, 4.0, 5 * std::sqrt(4.0 / 500));
    EXPECT_NEAR(p.VAR1_S / 1000.0, 4.0, 5 * std::sqrt(36.0 / 500));
    EXPECT_EQ(p.S1_L, [&] {
        std::int64_t s = 0;
        for (int i = 0; i <= 80; ++i)
            s += i * static_cast<std::int64_t>(p.HISTO_L[static_cast<std::size_t>(i)]);
        return s;
    }());

    // the command row is back, the stop command gone
    EXPECT_FALSE(p.ARRETER->Visible());
    for (zc::Label *c : {p.COMPTAGE_H, p.EFFACER, p.DUREE_H, p.TYPES, p.TAUX_IMPULSIONS, p.SERIES, p.COMPTAGE,
                         p.INFORMATIONS, p.MODIFIER})
        EXPECT_TRUE(c->Visible());
    EXPECT_TRUE(p.EFFACER->isEnabled());
    EXPECT_FALSE(p.COMPT_List->Visible());
    EXPECT_EQ(p.COMPT_List->ListIndex(), -1);
    // the statistics labels, right-aligned on the right edge of VARIANCE
    for (zc::Label *l : {p.MOYENNE, p.VARIANCE, p.SOMME, p.EFFECTIF})
        EXPECT_TRUE(l->Visible());
    EXPECT_EQ(p.VARIANCE->Caption(), QStringLiteral("Variance ="));
    EXPECT_EQ(p.SOMME->Caption(), QStringLiteral("Nombre de comptages ="));
    EXPECT_EQ(p.MOYENNE->Caption(), QStringLiteral("Moyenne ="));
    EXPECT_DOUBLE_EQ(p.VARIANCE->Left(), 83.0 * p.DECAL1_I + p.D1_I);
    EXPECT_DOUBLE_EQ(p.SOMME->Left() + p.SOMME->Width(), p.VARIANCE->Left() + p.VARIANCE->Width());
    EXPECT_DOUBLE_EQ(p.MOYENNE->Left() + p.MOYENNE->Width(), p.VARIANCE->Left() + p.VARIANCE->Width());

    // the bars stand on the base line, the tallest up to the limit line
    int plein = 0;
    for (int i = 1; i <= 80; ++i)
        if (p.HISTO_L[static_cast<std::size_t>(i)] > p.HISTO_L[static_cast<std::size_t>(plein)])
            plein = i;
    const double hauteur = p.GAIN_VISU_SPECTRO_S * p.HISTO_L[static_cast<std::size_t>(plein)];
    EXPECT_GE(p.POSAXE_I - hauteur, limite() - p.GAIN_VISU_SPECTRO_S);
    EXPECT_LE(p.POSAXE_I - hauteur, limite() + (p.POSAXE_I - limite()) / 6 + p.GAIN_VISU_SPECTRO_S);
    EXPECT_EQ(barre(plein, hauteur / 2), PALETTE_16(10));
    EXPECT_EQ(barre(plein, hauteur + 60), PALETTE_16(15));
    EXPECT_EQ(barre(40, 60), PALETTE_16(15));
    EXPECT_EQ(f->surface.pixelAt(centre(40), p.POSAXE_I), PALETTE_16(9)); // base line
}

TEST_F(Histogram, StatisticsOfKnownCountsAndRunsThatAdd)
{
    PELDRIN &p = ecranHistogramme();
    // windows of 1 ms giving 1, 1 and 2 pulses, again and again
    fichier("600\n600\n600\n600\n300\n300\n600\n");
    lancer(0); // 10 counts... first check three of them
    EXPECT_EQ(p.SN_L, 10);
    // 1,1,2,1,1,2,1,1,2,1: mean 1.3, variance 0.21
    EXPECT_FLOAT_EQ(p.MOY_S, 1300.0f);
    EXPECT_EQ(p.VAR1_S, 210.0f);
    EXPECT_EQ(p.HISTO_L[1], 7);
    EXPECT_EQ(p.HISTO_L[2], 3);
    // a second run adds to the histogram and the sums: 20 more
    lancer(1);
    EXPECT_EQ(p.SN_L, 30);
    EXPECT_EQ(p.HISTO_L[1] + p.HISTO_L[2], 30);
    EXPECT_EQ(p.S1_L, 2 * p.HISTO_L[2] + p.HISTO_L[1]);
    EXPECT_EQ(p.S2N_D, 4 * p.HISTO_L[2] + p.HISTO_L[1]);

    // identical counts: variance 0
    p.ZERO_HISTO();
    fichier("600\n600\n");
    lancer(0);
    EXPECT_EQ(p.VAR1_S, 0.0f);
    EXPECT_FLOAT_EQ(p.MOY_S, 1000.0f);
}

TEST_F(Histogram, ResolvingTimesNarrowTheHistogram)
{
    PELDRIN &p = ecranHistogramme();
    for (const char *type : {"fixe", "reconductible"}) {
        p.ZERO_HISTO();
        p.TYPE_T = QString::fromLatin1(type);
        lancer(5);
        EXPECT_EQ(p.SN_L, 500);
        EXPECT_LT(p.VAR1_S, 0.8f * p.MOY_S) << type;
        EXPECT_LT(p.MOY_S, 3500.0f) << type; // fewer than the 4 true pulses
        EXPECT_GT(p.MOY_S, 2000.0f) << type;
    }
}

TEST_F(Histogram, StopEndsTheRunAfterThePassUnderWay)
{
    PELDRIN &p = ecranHistogramme();
    bool vuArreter = false;
    QTimer::singleShot(0, [&] {
        vuArreter = p.ARRETER->Visible() && !p.COMPTAGE_H->Visible() && !p.SERIES->Visible();
        zt::click(p.ARRETER);
    });
    lancer(12); // 100000 counts
    EXPECT_TRUE(vuArreter);
    EXPECT_EQ(p.SN_L, 1);       // the pass under way was completed
    EXPECT_EQ(p.I_L, 100000);   // and not taken off the counts to do
    EXPECT_EQ(p.COMPTAGE_I, 0);
    EXPECT_FALSE(p.ARRETER->Visible());
    EXPECT_TRUE(p.COMPTAGE_H->Visible());
}

TEST_F(Histogram, QuitDuringARunEndsTheProgram)
{
    PELDRIN &p = ecranHistogramme();
    QTimer::singleShot(0, [&] { zt::click(p.FIN); });
    lancer(0);
    EXPECT_EQ(zt::endRequests(), 1);
}

TEST_F(Histogram, ARefusedClickDuringARunLeavesTheListAsItWas)
{
    PELDRIN &p = ecranHistogramme();
    int pendant = -2;
    std::int32_t restant = 0;
    QTimer::singleShot(0, [&] {
        p.COMPT_List->clickRow(3);
        pendant = p.COMPT_List->ListIndex();
        restant = p.I_L;
        zt::click(p.ARRETER);
    });
    lancer(12);
    EXPECT_EQ(pendant, -1); // no row selected, as before the click
    EXPECT_EQ(restant, 100000); // the click started nothing
    EXPECT_EQ(p.SN_L, 1);
}

TEST_F(Histogram, WithoutAFileARunShowsThePanelAndStops)
{
    zc::IntervalFile::setCandidateFolders({zt::tempFolder()});
    PELDRIN &p = ecranHistogramme();
    p.DISK_0->setVisible(false);
    lancer(6);
    EXPECT_EQ(zt::endRequests(), 0);
    EXPECT_TRUE(p.DISK_0->Visible());
    EXPECT_EQ(p.SN_L, 0);
    EXPECT_EQ(p.COMPTAGE_I, 0);
    EXPECT_TRUE(p.COMPTAGE_H->Visible());
    EXPECT_FALSE(p.ARRETER->Visible());
    // nothing counted: the screen stays as it was
    for (zc::Label *l : {p.MOYENNE, p.VARIANCE, p.SOMME, p.EFFECTIF})
        EXPECT_FALSE(l->Visible());
    EXPECT_FALSE(p.EFFACER->isEnabled());
}

TEST_F(Histogram, AFileThatDisappearsKeepsTheHistogram)
{
    PELDRIN &p = ecranHistogramme();
    // 100 values: the windows of 1 ms read two each
    QString chemin = zt::writeFile(zt::tempFolder(), QStringLiteral("P.IVD"), QByteArray("600\n").repeated(100));
    ASSERT_TRUE(p.FICHIER.open(chemin));
    p.FICHIER_T = chemin;
    ASSERT_TRUE(QFile::remove(chemin));
    lancer(3); // 100 counts: 50 from the values read, then the file is gone
    EXPECT_EQ(zt::endRequests(), 0);
    EXPECT_TRUE(p.DISK_0->Visible());
    EXPECT_EQ(p.SN_L, 50);
    EXPECT_EQ(p.HISTO_L[1], 50);
    EXPECT_TRUE(p.FICHIER_T.isEmpty());
    // a new series searches the file again and finds the real one
    zt::click(p.SERIES);
    EXPECT_FALSE(p.DISK_0->Visible());
    EXPECT_FALSE(p.FICHIER_T.isEmpty());
}

TEST_F(Histogram, AFileOfVanishingIntervalsIsGivenUp)
{
    PELDRIN &p = ecranHistogramme();
    fichier(QByteArray("0.0001\n").repeated(1000));
    lancer(12);
    EXPECT_EQ(p.SN_L, 0);
    EXPECT_TRUE(p.DISK_0->Visible());
    EXPECT_TRUE(p.FICHIER_T.isEmpty());
    EXPECT_TRUE(p.COMPTAGE_H->Visible());
    // and the window limit with a resolving time stops as well
    p.TYPE_T = QStringLiteral("fixe");
    p.LIMITE_FENETRE(100);
    EXPECT_EQ(p.A_I, 100);
}

TEST_F(Histogram, CountsAbove80EnterAs81WithoutABar)
{
    PELDRIN &p = ecranHistogramme();
    p.TCH_I = 30; // 120 pulses expected: past the axis
    lancer(0);
    EXPECT_EQ(p.SN_L, 10);
    EXPECT_EQ(totalBarres(), 0);
    EXPECT_EQ(p.HISTO_L[81], 0);
    EXPECT_EQ(p.S1_L, 810);
    EXPECT_EQ(p.S2N_D, 6561 * 10);
    EXPECT_EQ(p.VAR1_S, 0.0f);
}

TEST_F(Histogram, BarsAreRescaledUnderTheLimitLine)
{
    PELDRIN &p = ecranHistogramme();
    p.ZERO_HISTO();
    ASSERT_EQ(p.GAIN_VISU_SPECTRO_S, 800.0f);
    fichier("600\n"); // every window holds one pulse
    lancer(4);         // 200 counts in channel 1
    ASSERT_EQ(p.HISTO_L[1], 200);
    EXPECT_LT(p.GAIN_VISU_SPECTRO_S, 800.0f);
    const double hauteur = p.GAIN_VISU_SPECTRO_S * 200.0;
    // at most one count's height above the limit, and not far below it
    EXPECT_GE(p.POSAXE_I - hauteur, limite() - p.GAIN_VISU_SPECTRO_S);
    EXPECT_LE(p.POSAXE_I - hauteur, limite() + (p.POSAXE_I - limite()) / 6 + p.GAIN_VISU_SPECTRO_S);
    EXPECT_EQ(barre(1, hauteur - 60), PALETTE_16(10));
    EXPECT_EQ(barre(1, hauteur + 60), PALETTE_16(15));
    EXPECT_EQ(barre(0, 60), PALETTE_16(15));
    EXPECT_EQ(barre(2, 60), PALETTE_16(15));
}

TEST_F(Histogram, ChangingTheWindowLengthLimitsItAndClearsTheHistogram)
{
    PELDRIN &p = ecranHistogramme();
    lancer(0);
    ASSERT_EQ(p.SN_L, 10);
    struct Cas
    {
        std::int16_t activ;
        int ligne;
        int attendu;
    };
    // without resolving time: at most 49 pulses expected in a window
    for (Cas c : {Cas{40, 17, 12}, Cas{40, 4, 5}, Cas{5, 17, 98}, Cas{300, 17, 1}, Cas{40, 11, 12}}) {
        p.ACTIV_I = c.activ;
        zt::hover(p.DUREE_H);
        ASSERT_TRUE(p.Label36->Visible());
        p.DUREE_H_List->clickRow(c.ligne);
        EXPECT_EQ(p.TCH_I, c.attendu) << c.activ << " " << c.ligne;
        EXPECT_EQ(p.SN_L, 0);
        EXPECT_FALSE(p.EFFACER->isEnabled());
        EXPECT_FALSE(p.DUREE_H_List->Visible());
        EXPECT_EQ(p.GAIN_VISU_SPECTRO_S, 800.0f);
    }
    // with a resolving time: at most 60 counted pulses, from a measured rate
    p.ACTIV_I = 40;
    for (const char *type : {"fixe", "reconductible"}) {
        p.TYPE_T = QString::fromLatin1(type);
        p.LIMITE_FENETRE(100);
        // 2833 and 2655 counted per second: 21 and 22 ms
        EXPECT_GE(p.A_I, 19) << type;
        EXPECT_LE(p.A_I, 24) << type;
        EXPECT_EQ(p.B_I, p.A_I);
        EXPECT_NEAR(p.A_S, type[0] == 'f' ? 2.833 : 2.655, 0.3);
    }
    // the list acts only while its heading shows
    p.TYPE_T = QStringLiteral("sans");
    p.Label36->setVisible(false);
    const std::int16_t avant = p.TCH_I;
    p.DUREE_H_List->setListIndex(0);
    p.DUREE_H_List_Click();
    EXPECT_EQ(p.TCH_I, avant);
}

TEST_F(Histogram, EffacerClearsTheHistogram)
{
    PELDRIN &p = ecranHistogramme();
    lancer(0);
    zt::click(p.EFFACER);
    EXPECT_EQ(p.SN_L, 0);
    EXPECT_EQ(p.S1_L, 0);
    EXPECT_EQ(p.S2N_D, 0);
    EXPECT_EQ(totalBarres(), 0);
    EXPECT_EQ(p.GAIN_VISU_SPECTRO_S, 800.0f);
    EXPECT_EQ(p.VARIANCE->Caption(), QStringLiteral("Variance = 0"));
    EXPECT_EQ(p.SOMME->Caption(), QStringLiteral(" "));
    for (zc::Label *l : {p.MOYENNE, p.VARIANCE, p.SOMME, p.EFFECTIF})
        EXPECT_FALSE(l->Visible());
    EXPECT_FALSE(p.EFFACER->isEnabled());
    // an empty histogram screen: axis, ticks and numbers only
    EXPECT_EQ(p.surface.pixelAt(centre(5), p.POSAXE_I + 75), PALETTE_16(9));  // tick of 5
    EXPECT_EQ(p.surface.pixelAt(centre(6), p.POSAXE_I + 75), PALETTE_16(15)); // short tick
    EXPECT_EQ(barre(4, 60), PALETTE_16(15));
}

TEST_F(Histogram, TheHistogramSurvivesScreenChanges)
{
    PELDRIN &p = ecranHistogramme();
    lancer(1);
    const auto histo = p.HISTO_L;
    zt::click(p.SERIES);
    zt::click(p.HISTOGRAMMES);
    EXPECT_TRUE(zt::sameValues(histo, p.HISTO_L));
    EXPECT_EQ(p.SN_L, 20);
    EXPECT_TRUE(p.EFFECTIF->Visible());
    EXPECT_FALSE(p.VARIANCE->Visible()); // the numbers are written on the page
    int plein = 0;
    for (int i = 1; i <= 80; ++i)
        if (p.HISTO_L[static_cast<std::size_t>(i)] > p.HISTO_L[static_cast<std::size_t>(plein)])
            plein = i;
    EXPECT_EQ(barre(plein, 30), PALETTE_16(10));
}

TEST_F(Histogram, CursorReadsTheBarUnderThePointer)
{
    PELDRIN &p = ecranHistogramme();
    fichier("600\n600\n600\n600\n300\n300\n600\n"); // counts 1, 1, 2
    lancer(0);
    ASSERT_EQ(p.HISTO_L[1], 7);
    const double y = p.POSAXE_I - 30;

    // the first move onto channel 0 highlights nothing: it is already 0
    zt::hover(&p, centre(0), y);
    EXPECT_EQ(p.CANAUX_I, 0);
    EXPECT_NE(barre(0, 0), PALETTE_16(13));

    zt::hover(&p, centre(1), y);
    EXPECT_EQ(p.CANAUX_I, 1);
    EXPECT_EQ(barre(1, 30), PALETTE_16(13));
    EXPECT_EQ(p.EFFECTIF->Caption(), QStringLiteral(" Effectif de ( 1) = 7 "));
    EXPECT_DOUBLE_EQ(p.EFFECTIF->Left(), centre(1) - p.DECAL1_I / 2.0);

    zt::hover(&p, centre(2), y);
    EXPECT_EQ(barre(1, 30), PALETTE_16(10)); // back to green
    EXPECT_EQ(barre(2, 30), PALETTE_16(13));
    EXPECT_EQ(p.EFFECTIF->Caption(), QStringLiteral(" Effectif de ( 2) = 3 "));

    // far right: the read-out stops half its height short of the count line
    zt::hover(&p, centre(80) - 20, y);
    EXPECT_EQ(p.CANAUX_I, 80);
    EXPECT_DOUBLE_EQ(p.EFFECTIF->Left(), p.SOMME->Left() - p.EFFECTIF->Width() - p.EFFECTIF->Height() / 2);

    // a click on the window paints the bars green again
    zt::hover(&p, centre(2), y);
    EXPECT_EQ(barre(2, 30), PALETTE_16(13));
    p.Form_Click();
    EXPECT_EQ(barre(2, 30), PALETTE_16(10));
    EXPECT_EQ(p.CANAUX_I, 2);
}

TEST_F(Histogram, ANewRunRefreshesTheCursorReadOut)
{
    PELDRIN &p = ecranHistogramme();
    fichier("600\n600\n600\n600\n300\n300\n600\n"); // counts 1, 1, 2
    lancer(0);
    zt::hover(&p, centre(2), p.POSAXE_I - 30);
    ASSERT_EQ(p.EFFECTIF->Caption(), QStringLiteral(" Effectif de ( 2) = 3 "));
    lancer(1); // 20 counts more, some of them in channel 2
    ASSERT_GT(p.HISTO_L[2], 3);
    EXPECT_TRUE(p.EFFECTIF->Visible());
    EXPECT_EQ(p.EFFECTIF->Caption(), QStringLiteral(" Effectif de ( 2) = %1 ").arg(p.HISTO_L[2]));
}

TEST_F(Histogram, CursorBounds)
{
    PELDRIN &p = ecranHistogramme();
    lancer(0);
    p.CANAUX_I = 40;
    const double y = p.POSAXE_I - 10, axe = p.POSAXE_I;
    struct Cas
    {
        double x, y;
        int canal;
    };
    const double d1 = p.D1_I, pas = p.DECAL1_I;
    const Cas cas[] = {
        {d1 - pas, y, 0},                 // the margin left of bar 0
        {d1 + 80 * pas, y, 80},           // the last channel
        {d1 - pas - 1, y, -1},            // outside: nothing
        {d1 + 80 * pas + 1, y, -1},
        {d1 + 10 * pas, axe + 1, -1},  // under the axis
        {d1 + 10 * pas, limite() - 1, -1},    // above the limit line
        {d1 + 10 * pas, limite(), 10},
        {d1 + 10 * pas + pas / 2 - 1, axe, 10},
        {d1 + 10 * pas + pas / 2 + 1, y, 11},
    };
    for (const Cas &c : cas) {
        p.CANAUX_I = 40;
        p.Form_MouseMove(0, 0, c.x, c.y);
        EXPECT_EQ(p.CANAUX_I, c.canal < 0 ? 40 : c.canal) << c.x << " " << c.y;
    }
}

TEST_F(Histogram, CursorIsOffWithoutAHistogramOrWithAListOpen)
{
    PELDRIN &p = ecranHistogramme();
    const double x = p.D1_I + 10.0 * p.DECAL1_I, y = p.POSAXE_I - 10;
    p.Form_MouseMove(0, 0, x, y); // nothing counted yet: " Effacer " disabled
    EXPECT_EQ(p.CANAUX_I, 0);
    lancer(0);
    zt::hover(p.COMPTAGE_H); // a list open
    p.Form_MouseMove(0, 0, x, y);
    EXPECT_EQ(p.CANAUX_I, 0);
    p.Form_Click(); // closes it, and the cursor works
    EXPECT_FALSE(p.COMPT_List->Visible());
    p.Form_MouseMove(0, 0, x, y);
    EXPECT_EQ(p.CANAUX_I, 10);
    // on the counting screen nothing shows
    zt::click(p.COMPTAGE);
    p.Form_MouseMove(0, 0, x + 5 * p.DECAL1_I, y);
    EXPECT_EQ(p.CANAUX_I, 10);
}

TEST_F(Histogram, APauseWithAFrozenClockStillEnds)
{
    PELDRIN &p = ecranHistogramme();
    zc::setWaitScale(1.0);
    zc::setElapsedClock([] { return 5.0; });
    lancer(0);
    EXPECT_EQ(p.SN_L, 10);
    zc::setWaitScale(0.0);
    zc::setElapsedClock({});
}

TEST_F(Histogram, WideScreensKeepTheirPositions)
{
    // 4000 pixels: 60000 twips, past the range of 16-bit positions
    PELDRIN &p = ecranHistogramme(4000, 2250);
    lancer(0);
    EXPECT_EQ(p.SN_L, 10);
    EXPECT_GT(p.VARIANCE->Left(), 32767.0);
    EXPECT_DOUBLE_EQ(p.VARIANCE->Left(), 83.0 * p.DECAL1_I + p.D1_I);
    zt::hover(&p, centre(70), p.POSAXE_I - 30);
    EXPECT_EQ(p.CANAUX_I, 70);
}

namespace {
// Records the area of every repaint of a widget.
struct Repeints : QObject
{
    std::vector<double> aires;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint) {
            double a = 0;
            for (const QRect &r : static_cast<QPaintEvent *>(e)->region())
                a += static_cast<double>(r.width()) * r.height();
            aires.push_back(a);
        }
        return false;
    }
};
} // namespace

TEST_F(Histogram, ARunRepaintsOnlyWhatChanged)
{
    PELDRIN &p = ecranHistogramme(1024, 768);
    p.show();
    QCoreApplication::processEvents();
    Repeints r;
    p.installEventFilter(&r);
    lancer(3); // 100 passes
    p.removeEventFilter(&r);
    ASSERT_EQ(p.SN_L, 100);
    ASSERT_GT(r.aires.size(), 50u);
    const double fenetre = 1024.0 * 768.0;
    // the first pass shows what the screen switch left to paint
    for (std::size_t i = 1; i < r.aires.size(); ++i)
        EXPECT_LT(r.aires[i], 0.15 * fenetre) << i;
    p.hide();
}

TEST_F(Histogram, TitleLineByTypeResolvingTimeAndRate)
{
    struct Cas
    {
        const char *type;
        std::int16_t tm, activ, tch;
        QString attendu;
    };
    const QString taux = QStringLiteral("    Taux des impulsions =");
    const Cas cas[] = {
        {"sans", 100, 40, 1,
         QStringLiteral("Durée du comptage = 1 ms    Temps de Résolution = 0 µs") + taux + QStringLiteral(" 4000 i.p.s.")},
        {"sans", 350, 40, 12,
         QStringLiteral("Durée du comptage = 12 ms    Temps de Résolution = 0 µs") + taux + QStringLiteral(" 4000 i.p.s.")},
        {"fixe", 350, 11, 5,
         QStringLiteral("Durée du comptage = 5 ms    T.R. de type FIXE = TR1 ?") + taux + QStringLiteral(" 1100 i.p.s.")},
        {"reconductible", 750, 210, 1,
         QStringLiteral("Durée du comptage = 1 ms    T.R. de type RECONDUCTIBLE = TR2 ?") + taux + QStringLiteral(" int/s 2 ")},
        {"fixe", 100, 65, 100,
         QStringLiteral("Durée du comptage = 100 ms    T.R. de type FIXE = 100 µs") + taux + QStringLiteral(" int/s 1 ")},
        {"reconductible", 5, 23, 2,
         QStringLiteral("Durée du comptage = 2 ms    T.R. de type RECONDUCTIBLE = 5 µs") + taux + QStringLiteral(" 2300 i.p.s.")},
    };
    PELDRIN &p = ecranHistogramme(1024, 768);
    for (const Cas &c : cas) {
        p.TYPE_T = QString::fromLatin1(c.type);
        p.TM_I = c.tm;
        p.ACTIV_I = c.activ;
        p.TCH_I = c.tch;
        p.HISTOGRAMME();
        EXPECT_EQ(p.MOT1->Caption(), c.attendu);
        EXPECT_TRUE(zt_solbeq::ecrit(p.surface, (p.Width() - p.MOT1->Width()) / 2,
                                     p.REPERE_HAUT->Top() + p.REPERE_HAUT->Height(), c.attendu, PALETTE_16(9),
                                     p.FontName(), p.COMPTAGE->FontSize()))
            << c.type << " " << c.tm << " " << c.activ;
    }
}

TEST_F(Histogram, StatisticsAndAxisNumbersAreWrittenBesideTheHistogram)
{
    PELDRIN &p = ecranHistogramme(1024, 768);
    fichier("600\n600\n600\n600\n300\n300\n600\n"); // counts 1, 1, 2, again and again
    lancer(0);                                      // 10 counts: mean 1.3, variance .21
    ASSERT_EQ(p.SN_L, 10);
    const double pt = p.COMPTAGE->FontSize();
    auto ecrit = [&](double x, double y, const QString &t) {
        return zt_solbeq::ecrit(p.surface, x, y, t, PALETTE_16(9), p.FontName(), pt);
    };
    auto statistiques = [&] {
        const double h = p.SOMME->Height();
        EXPECT_TRUE(ecrit(p.MOYENNE->Left(), p.POSAXE_I - 2 * h, QStringLiteral("Moyenne = 1.3")));
        EXPECT_TRUE(ecrit(p.VARIANCE->Left(), p.POSAXE_I, QStringLiteral("Variance = .21")));
        EXPECT_TRUE(ecrit(p.SOMME->Left(), p.POSAXE_I + 2 * h, QStringLiteral("Nombre de comptages = 10")));
        EXPECT_FALSE(ecrit(p.SOMME->Left(), p.POSAXE_I + 2 * h, QStringLiteral("Nombre de comptages = 11")));
    };
    // as the run left them, the labels right-aligned on the right edge of VARIANCE
    EXPECT_DOUBLE_EQ(p.VARIANCE->Left(), 83.0 * p.DECAL1_I + p.D1_I);
    statistiques();
    // and as the screen writes them again
    zt::click(p.SERIES);
    zt::click(p.HISTOGRAMMES);
    statistiques();

    // numbers 0, 5, ..., 80 under the axis, each with its leading blank
    for (int i = 0; i <= 80; i += 5) {
        const double x = p.D1_I + static_cast<double>(i) * p.DECAL1_I - (i < 10 ? p.DECAL2_I : p.DECAL3_I);
        EXPECT_TRUE(ecrit(x, p.POSAXE_I + 200, zc::FORMAT_NOMBRE(i))) << i;
    }
    // the ticks: 150 twips every tenth channel, 100 every fifth, 50 for the others
    struct Tic
    {
        int canal;
        double jusque;
    };
    for (Tic t : {Tic{10, 150}, Tic{15, 100}, Tic{17, 50}}) {
        EXPECT_EQ(p.surface.pixelAt(centre(t.canal), p.POSAXE_I + t.jusque - 16), PALETTE_16(9)) << t.canal;
        EXPECT_EQ(p.surface.pixelAt(centre(t.canal), p.POSAXE_I + t.jusque + 16), PALETTE_16(15)) << t.canal;
    }
}

TEST_F(Histogram, TheSameNumberOfCountsCanBeChosenTwiceInARow)
{
    PELDRIN &p = ecranHistogramme();
    lancer(0);
    EXPECT_EQ(p.COMPT_List->ListIndex(), -1);
    lancer(0);
    EXPECT_EQ(p.SN_L, 20);
    EXPECT_EQ(totalBarres(), 20);
}
