// The counting screen: totals over 1 to 100 s without resolving time, with a
// fixed and with an extendable one; the one-second measurement; " Effacer ";
// a missing or failing data file.
#include "SolbeqFixture.h"
#include "TexteEcrit.h"

#include "IntervalFile.h"
#include "Numbers.h"
#include "Program.h"
#include "TempsMort.h"
#include "VectorRegisters.h"
#include "VectorState.h"

#include <QFile>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

class Counting : public SolbeqTest
{
protected:
    // On the counting screen, a duration chosen in its list as a user does.
    void compter(int ligne)
    {
        zt::click(f->COMPTAGE);
        zt::hover(f->DUREE);
        ASSERT_TRUE(f->DUREE_List->Visible());
        f->DUREE_List->clickRow(ligne);
    }
};

// Within k standard deviations of a count whose variance is at most its mean
// (plus a small allowance for the whole-µs intervals of the file).
void autourDe(double mesure, double attendu, double k = 5.0)
{
    EXPECT_NEAR(mesure, attendu, k * std::sqrt(attendu) + 0.003 * attendu) << "expected about " << attendu;
}

} // namespace

TEST_F(Counting, OneSecondAtTheDefaults)
{
    PELDRIN &p = demarrer();
    compter(0);
    EXPECT_EQ(p.TEMPS_COMPTAGE, 1);
    EXPECT_EQ(p.TEMPS_COMPTAGE_L, 1);
    // n = 4000/s, tau = 100 us, windows of 10 ms starting blind
    autourDe(p.NVRAI_L, 4000);
    autourDe(p.CNTMFIX_L, 2833);
    autourDe(p.CNTMREC_L, 2655);
    EXPECT_GT(p.CNTMFIX_L, p.CNTMREC_L);
    EXPECT_TRUE(p.EFFACER->isEnabled());
    EXPECT_EQ(p.FontSize(), 10);
    EXPECT_FALSE(p.MOT1->Visible());
    EXPECT_FALSE(p.DISK_0->Visible());
    // the list and its heading stay open
    EXPECT_TRUE(p.DUREE_List->Visible());
    EXPECT_TRUE(p.Label34->Visible());
}

TEST_F(Counting, EachDurationCountsItsOwnTime)
{
    PELDRIN &p = demarrer();
    struct Cas
    {
        int ligne;
        int secondes;
    };
    for (Cas c : {Cas{1, 2}, Cas{2, 5}, Cas{3, 10}, Cas{3, 10}, Cas{4, 20}}) {
        compter(c.ligne);
        EXPECT_EQ(p.TEMPS_COMPTAGE, c.secondes);
        EXPECT_EQ(p.TEMPS_COMPTAGE_L, c.secondes); // two runs of 10 s: 10 each time
        autourDe(p.NVRAI_L, 4000.0 * c.secondes);
    }
}

// Clearing the wide registers' upper halves before a count changes how fast
// it runs, never what it counts: the same file from the same place gives the
// same three totals with the clearing and without it, the upper halves put
// in use before each count.
TEST_F(Counting, CountsAreTheSameWithAndWithoutTheRegistersCleared)
{
    std::vector<std::int32_t> totaux[2];
    for (int avecGarde : {0, 1}) {
        zc::setUpperHalvesClearing(avecGarde != 0);
        PELDRIN &p = demarrer();
        for (int ligne : {3, 3, 4}) {
            zvec::putUpperHalvesInUse();
            compter(ligne);
            totaux[avecGarde].insert(totaux[avecGarde].end(), {p.NVRAI_L, p.CNTMFIX_L, p.CNTMREC_L});
        }
        zc::setUpperHalvesClearing(true);
    }
    EXPECT_EQ(totaux[0], totaux[1]);
    ASSERT_EQ(totaux[1].size(), 9u);
    autourDe(totaux[1][0], 40000);
    EXPECT_NE(totaux[1][0], totaux[1][3]);
}

TEST_F(Counting, RatesAndResolvingTimesFollowThePhysics)
{
    struct Cas
    {
        std::int16_t activ, tm;
    };
    PELDRIN &p = demarrer();
    for (Cas c : {Cas{5, 1000}, Cas{100, 50}, Cas{300, 5}, Cas{40, 350}}) {
        zt::click(p.COMPTAGE);
        p.ACTIV_I = c.activ;
        p.TM_I = c.tm;
        zt::hover(p.DUREE);
        p.DUREE_List->clickRow(3); // 10 s
        const double n = c.activ * 100.0 * 1e-6, tau = c.tm, T = 10000.0, fenetres = 1000;
        const double mu = tau + 1.0 / n, s2 = 1.0 / (n * n);
        autourDe(p.NVRAI_L, n * T * fenetres);
        autourDe(p.CNTMREC_L, n * (T - tau) * std::exp(-n * tau) * fenetres);
        autourDe(p.CNTMFIX_L, (T / mu + (s2 - mu * mu) / (2 * mu * mu)) * fenetres);
    }
}

// The measurement the histogram's window limits rest on counts one second:
// 100 windows of 10 ms, as the counting kernel counts them over the same
// values, and not one value more or less read from the file.
TEST_F(Counting, OneSecondMeasurementLeavesTheCountsOfOneSecond)
{
    PELDRIN &p = demarrer();
    // The window's file from its start again, and the same file beside it
    // from the same start: both read the same values.
    ASSERT_TRUE(p.FICHIER.open(chemin));
    p.FICHIER.randomStart(zc::timeOfDay());
    zc::IntervalFile memes(zc::IntervalFile::Precision::Tenths);
    ASSERT_TRUE(memes.open(chemin));
    memes.randomStart(zc::timeOfDay());
    const int activ = p.ACTIV_I;
    auto lire = [&](float &a) {
        float v = 0;
        if (!memes.next(v))
            return false;
        a = solbeq::intervalleMicros(v, activ);
        return true;
    };
    solbeq::Compteurs attendu;
    solbeq::Lecture l;
    ASSERT_TRUE(solbeq::comptage(lire, 100, p.TM_I, attendu, l));

    p.TEMPS_COMPTAGE = 50;
    p.CNTMFIX_L = 123456;
    const std::int32_t vraiAvant = p.NVRAI_L;
    p.COMPTEURS_TEST();
    EXPECT_EQ(p.TEMPS_COMPTAGE, 1);
    EXPECT_EQ(p.NVRAI_L - vraiAvant, attendu.vrai);
    EXPECT_EQ(p.CNTMFIX_L, attendu.fixe);
    EXPECT_EQ(p.CNTMREC_L, attendu.reconductible);
    float suivante = -1, suivanteAttendue = -2;
    ASSERT_TRUE(p.FICHIER.next(suivante));
    ASSERT_TRUE(memes.next(suivanteAttendue));
    EXPECT_EQ(suivante, suivanteAttendue) << "the measurement read another number of values";
    autourDe(p.CNTMFIX_L, 2833);
    autourDe(p.CNTMREC_L, 2655);
}

TEST_F(Counting, EffacerClearsTheTotals)
{
    PELDRIN &p = demarrer();
    compter(1);
    ASSERT_GT(p.NVRAI_L, 0);
    p.EFFACER_Click(); // as the settings lists call it on this screen
    EXPECT_EQ(p.NVRAI_L, 0);
    EXPECT_EQ(p.CNTMFIX_L, 0);
    EXPECT_EQ(p.CNTMREC_L, 0);
    EXPECT_EQ(p.TEMPS_COMPTAGE_L, 0);
    EXPECT_FALSE(p.EFFACER->isEnabled());
    EXPECT_TRUE(p.DUREE->Visible()); // still the counting screen
}

TEST_F(Counting, WithoutAFileTheCountShowsTheErrorPanel)
{
    zc::IntervalFile::setCandidateFolders({zt::tempFolder()});
    PELDRIN &p = demarrer();
    p.DISK_0->setVisible(false); // as if the user had not seen it
    compter(6);                  // 100 s
    EXPECT_TRUE(p.DISK_0->Visible());
    EXPECT_EQ(p.NVRAI_L, 0);
    EXPECT_EQ(p.TEMPS_COMPTAGE_L, 0);
    EXPECT_FALSE(p.EFFACER->isEnabled());
    EXPECT_EQ(zt::endRequests(), 0);
    // the window stays usable
    zt::click(p.HISTOGRAMMES);
    EXPECT_FALSE(p.HISTOGRAMMES->Visible());
}

TEST_F(Counting, AFileThatDisappearsStopsTheCountWithThePanel)
{
    QString d = zt::tempFolder();
    QString chemin = zt::writeExponentialFile(d, QStringLiteral("SOLBEQ_12.IVD"), 500, 3);
    zc::IntervalFile::setCandidateFolders({d});
    PELDRIN &p = demarrer();
    ASSERT_FALSE(p.DISK_0->Visible());
    ASSERT_TRUE(QFile::remove(chemin));
    compter(0);
    EXPECT_TRUE(p.DISK_0->Visible());
    EXPECT_EQ(zt::endRequests(), 0);
    EXPECT_LT(p.NVRAI_L, 500); // stopped at the end of what had been read
    EXPECT_TRUE(p.FICHIER_T.isEmpty());
}

TEST_F(Counting, HiddenRatesStillCount)
{
    PELDRIN &p = demarrer();
    for (std::int16_t activ : {65, 210}) {
        zt::click(p.COMPTAGE);
        p.ACTIV_I = activ;
        zt::hover(p.DUREE);
        p.DUREE_List->clickRow(0);
        autourDe(p.NVRAI_L, activ * 100.0);
    }
}

TEST_F(Counting, AFileOfVanishingIntervalsIsGivenUp)
{
    QString d = zt::tempFolder();
    zt::writeFile(d, QStringLiteral("SOLBEQ_12.IVD"), QByteArray("0.0001\n0.0002\n").repeated(500));
    zc::IntervalFile::setCandidateFolders({d});
    PELDRIN &p = demarrer();
    compter(6); // 100 s: ends at once instead of never
    EXPECT_TRUE(p.DISK_0->Visible());
    EXPECT_EQ(p.TEMPS_COMPTAGE_L, 0);
    EXPECT_EQ(zt::endRequests(), 0);
}

TEST_F(Counting, TotalsAreWrittenInAColumnUnderTheirHeading)
{
    PELDRIN &p = demarrer(1024, 768);
    struct Cas
    {
        std::int16_t activ;
        int ligne;
        const char *temps;
    };
    for (Cas c : {Cas{40, 0, " 1"}, Cas{65, 3, " 10"}, Cas{210, 0, " 1"}}) {
        zt::click(p.COMPTAGE);
        p.ACTIV_I = c.activ;
        zt::hover(p.DUREE);
        p.DUREE_List->clickRow(c.ligne);
        const double pt = 1.5 * p.TAILLE_COMMANDES();
        auto ecrit = [&](double x, double y, const QString &t) {
            return zt_solbeq::ecrit(p.surface, x, y, t, zc::PALETTE_16(9), p.FontName(), pt);
        };
        // the heading, measured at one and a half times the command size
        const QString entete = QStringLiteral("COMPTAGES POUR UN TEMPS EQUIVALENT A ") + QLatin1String(c.temps)
                               + QStringLiteral(" s");
        ASSERT_EQ(p.MOT1->Caption(), entete);
        ASSERT_DOUBLE_EQ(p.MOT1->FontSize(), pt);
        const double h = p.MOT1->Height(), haut = p.REPERE_HAUT->Top();
        EXPECT_TRUE(ecrit((p.Width() - p.MOT1->Width()) / 2, haut + 4 * h, entete)) << c.activ;
        // labels from x0, "=" signs one under the other at x1
        const double x0 =
            (p.Width() - p.MOT1->measureWidth(QStringLiteral("-  Avec un Temps de Résolution de type Reconductible  =  300000")))
            / 2;
        const double x1 = x0 + p.MOT1->measureWidth(QStringLiteral("-  Avec un Temps de Résolution de type Reconductible "));
        EXPECT_TRUE(ecrit(x0, haut + 6 * h, QStringLiteral("-  Sans Temps de Résolution "))) << c.activ;
        EXPECT_TRUE(ecrit(x0, haut + 8 * h, QStringLiteral("-  Avec un Temps de Résolution de type Fixe "))) << c.activ;
        EXPECT_TRUE(ecrit(x0, haut + 10 * h, QStringLiteral("-  Avec un Temps de Résolution de type Reconductible ")))
            << c.activ;
        const QString vrai = c.activ == 65 ? QStringLiteral(" int/s 1")
                             : c.activ == 210 ? QStringLiteral(" int/s 2")
                                              : zc::FORMAT_NOMBRE(static_cast<long long>(p.NVRAI_L));
        EXPECT_TRUE(ecrit(x1, haut + 6 * h, QStringLiteral("=") + vrai)) << c.activ;
        EXPECT_TRUE(ecrit(x1, haut + 8 * h, QStringLiteral("=") + zc::FORMAT_NOMBRE(static_cast<long long>(p.CNTMFIX_L))))
            << c.activ;
        EXPECT_TRUE(ecrit(x1, haut + 10 * h, QStringLiteral("=") + zc::FORMAT_NOMBRE(static_cast<long long>(p.CNTMREC_L))))
            << c.activ;
        // the window's own size back to 10 points afterwards
        EXPECT_EQ(p.FontSize(), 10);
    }
}
