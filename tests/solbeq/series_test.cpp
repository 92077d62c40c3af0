// The series screen: a 12 ms series read from the data file and drawn three
// times; what each row shows of each pulse; a missing or failing file.
#include "SolbeqFixture.h"

#include "Numbers.h"
#include "Program.h"

#include <QDir>
#include <QFile>
#include <cmath>

namespace {

using zc::PALETTE_16;

class Series : public SolbeqTest
{
protected:
    // Time in µs to twips on the series screen.
    double x(float t) const { return static_cast<double>(f->ECHELLEX_S * t); }
    // The colour drawn at time t, `hauteur` twips above an axis.
    QColor a(float t, std::int32_t axe, double hauteur) const { return f->surface.pixelAt(x(t), axe - hauteur); }
    double milieu() const { return 650.0 * f->ECHELLEY_S; } // half a pulse's height

    void serie(std::initializer_list<int> intervalles)
    {
        f->INTERVALLES_SERIE_I.fill(0);
        int n = 0;
        for (int i : intervalles)
            f->INTERVALLES_SERIE_I[static_cast<std::size_t>(++n)] = static_cast<std::int16_t>(i);
        f->INTERVALLES_SERIE_I[0] = static_cast<std::int16_t>(n);
    }
};

} // namespace

TEST_F(Series, StartUpReadsASeriesUpToTheFirstPulsePast12ms)
{
    PELDRIN &p = demarrer();
    const int n = p.INTERVALLES_SERIE_I[0];
    ASSERT_GT(n, 20);
    ASSERT_LE(n, 800);
    // generated from 125 µs; every pulse but the last before 12000 µs
    float t = 125;
    for (int k = 1; k < n; ++k)
        t += p.INTERVALLES_SERIE_I[static_cast<std::size_t>(k)];
    EXPECT_LT(t, 12000.0f + n); // truncation loses under 1 µs a pulse
    t += p.INTERVALLES_SERIE_I[static_cast<std::size_t>(n)];
    EXPECT_GE(t + n, 12000.0f);
    for (int k = n + 1; k <= 800; ++k)
        ASSERT_EQ(p.INTERVALLES_SERIE_I[static_cast<std::size_t>(k)], 0);
    EXPECT_EQ(p.NVRAI_L, 0);
    EXPECT_FALSE(p.DISK_0->Visible());
    EXPECT_EQ(p.surface.BackColor, PALETTE_16(15));

    // a new series replaces it
    auto avant = p.INTERVALLES_SERIE_I;
    zt::click(p.NOUVELLES);
    EXPECT_NE(avant, p.INTERVALLES_SERIE_I);
}

TEST_F(Series, RowOneShowsEveryPulseBlueInsideTheWindowRedOutside)
{
    PELDRIN &p = demarrer();
    serie({475, 500, 10000, 600}); // drawn at 500, 1000, 11000, 11600 µs
    p.TRACE_SERIE();
    const double h = milieu();
    EXPECT_EQ(a(500, p.AXE_INTER_I, h), PALETTE_16(12));
    EXPECT_EQ(a(1000, p.AXE_INTER_I, h), PALETTE_16(9));
    EXPECT_EQ(a(11000, p.AXE_INTER_I, h), PALETTE_16(9));
    EXPECT_EQ(a(11600, p.AXE_INTER_I, h), PALETTE_16(12));
    EXPECT_EQ(a(3000, p.AXE_INTER_I, h), PALETTE_16(15));
    // every pulse marked under rows 2 and 3
    for (std::int32_t axe : {p.AXE_FIXE_I, p.AXE_RECONDUC_I}) {
        EXPECT_EQ(a(500, axe, -60 * p.ECHELLEY_S), PALETTE_16(12));
        EXPECT_EQ(a(1000, axe, -60 * p.ECHELLEY_S), PALETTE_16(9));
    }
    EXPECT_EQ(p.NVRAI_L, 0);
}

TEST_F(Series, FixedRowDrawsAcceptedPulsesOnly)
{
    PELDRIN &p = demarrer(1600, 1200); // wide enough to see 100 µs boxes
    p.TM_I = 100;
    // 2000, 2050 (lost), 2150 (accepted: past 2100), 5000, 600 outside
    serie({1975, 50, 100, 2850, 6575});
    p.TRACE_SERIE();
    const double h = milieu();
    const std::int32_t axe = p.AXE_FIXE_I;
    EXPECT_EQ(a(2000, axe, h), PALETTE_16(15));     // white line of an accepted pulse
    EXPECT_EQ(a(2030, axe, h), PALETTE_16(2));      // inside its box
    EXPECT_EQ(a(2120, axe, h), PALETTE_16(15));     // between 2100 and 2150 nothing
    EXPECT_EQ(a(2200, axe, h), PALETTE_16(2));      // box of the pulse at 2150
    EXPECT_EQ(a(5050, axe, h), PALETTE_16(2));
    EXPECT_EQ(a(11650, axe, h), PALETTE_16(12));    // accepted outside the window
}

TEST_F(Series, WhiteLinesFollowTheResolvingTime)
{
    struct Cas
    {
        std::int16_t tm;
        bool premiere, suivantes;
    };
    for (Cas c : {Cas{40, false, false}, Cas{50, true, false}, Cas{75, true, true}, Cas{500, true, true}}) {
        demarrer(1600, 1200);
        f->TM_I = c.tm;
        serie({1975, 3000, 3000}); // 2000, 5000, 8000: all accepted
        f->TRACE_SERIE();
        const double h = milieu();
        auto blanc = [&](float t, std::int32_t axe) { return a(t, axe, h) == PALETTE_16(15); };
        EXPECT_EQ(blanc(2000, f->AXE_FIXE_I), c.premiere) << c.tm;
        EXPECT_EQ(blanc(5000, f->AXE_FIXE_I), c.suivantes) << c.tm;
        // row 3: never on pulse 1, on the later counted ones above 50 µs
        EXPECT_FALSE(blanc(2000, f->AXE_RECONDUC_I)) << c.tm;
        EXPECT_EQ(blanc(5000, f->AXE_RECONDUC_I), c.suivantes) << c.tm;
        EXPECT_EQ(a(5000 + c.tm / 2.0f, f->AXE_RECONDUC_I, h), PALETTE_16(13)) << c.tm;
    }
}

TEST_F(Series, ExtendableRowShowsLostPulsesProlongingTheBlindTime)
{
    PELDRIN &p = demarrer(1600, 1200);
    p.TM_I = 100;
    // 900 (outside), 1010 (interval 110: the first counted), 1060 (lost,
    // inside the window after a count), 3000
    serie({875, 110, 50, 1940});
    p.TRACE_SERIE();
    const double h = milieu();
    const std::int32_t axe = p.AXE_RECONDUC_I;
    EXPECT_EQ(a(950, axe, h), PALETTE_16(12));  // box of the pulse at 900, outside
    EXPECT_EQ(a(1040, axe, h), PALETTE_16(13)); // counted pulse
    EXPECT_EQ(a(1140, axe, h), PALETTE_16(13)); // box of the lost pulse runs to 1160
    EXPECT_EQ(a(1180, axe, h), PALETTE_16(15));
    // fixed row: the pulse at 1060 is lost (1010 + 100 = 1110)
    EXPECT_EQ(a(1140, p.AXE_FIXE_I, h), PALETTE_16(15));

    // lost pulses in the window before the first count are red
    serie({965, 20, 30}); // 990 outside, 1010 lost, 1040 lost: no count yet
    p.TRACE_SERIE();
    EXPECT_EQ(a(1100, axe, h), PALETTE_16(12));
    EXPECT_EQ(a(1130, axe, h), PALETTE_16(12));
}

TEST_F(Series, ChangingTheResolvingTimeRedrawsTheSameSeries)
{
    PELDRIN &p = demarrer();
    auto avant = p.INTERVALLES_SERIE_I;
    p.TM_I = 500;
    p.TRACE_SERIE();
    EXPECT_EQ(avant, p.INTERVALLES_SERIE_I);
}

TEST_F(Series, WithoutAFileTheWindowOpensEmptyUnderThePanel)
{
    zc::IntervalFile::setCandidateFolders({zt::tempFolder()});
    PELDRIN &p = demarrer();
    EXPECT_TRUE(p.DISK_0->Visible());
    EXPECT_EQ(p.INTERVALLES_SERIE_I[0], 0);
    EXPECT_TRUE(p.FICHIER_T.isEmpty());
    // the empty frames are drawn: the axis of row 1
    EXPECT_EQ(p.surface.pixelAt(3000, p.AXE_INTER_I), PALETTE_16(9));
    // a new series searches again and finds the file once it is there
    zc::IntervalFile::setCandidateFolders({dossier});
    zt::click(p.NOUVELLES);
    EXPECT_FALSE(p.DISK_0->Visible());
    EXPECT_GT(p.INTERVALLES_SERIE_I[0], 0);
    EXPECT_EQ(zt::endRequests(), 0);
}

TEST_F(Series, AFileThatCannotBeReadAgainKeepsTheWindowAndItsSeries)
{
    // 20 values of 250 µs: a series needs the file again from its start
    QString d = zt::tempFolder();
    QByteArray texte;
    for (int i = 0; i < 20; ++i)
        texte += "250\n";
    QString chemin = zt::writeFile(d, QStringLiteral("SOLBEQ_12.IVD"), texte);
    zc::IntervalFile::setCandidateFolders({d});
    PELDRIN &p = demarrer();
    ASSERT_GT(p.INTERVALLES_SERIE_I[0], 40);
    auto avant = p.INTERVALLES_SERIE_I;
    ASSERT_TRUE(QFile::remove(chemin));
    zt::click(p.NOUVELLES);
    EXPECT_EQ(zt::endRequests(), 0);
    EXPECT_TRUE(p.DISK_0->Visible());
    EXPECT_TRUE(p.FICHIER_T.isEmpty());
    EXPECT_EQ(avant, p.INTERVALLES_SERIE_I);
    EXPECT_EQ(p.surface.pixelAt(3000, p.AXE_INTER_I), PALETTE_16(9));
}

TEST_F(Series, ABadFileNeverHangsNorCrashes)
{
    struct Cas
    {
        const char *nom;
        QByteArray texte;
    };
    const Cas cas[] = {
        {"words", "un\ndeux\n"},
        {"zeros", "0\n0\n0\n"},
        {"empty", ""},
        {"huge values", "99999999\n32767\n"},
        {"tiny values", "1\n"},
    };
    for (const Cas &c : cas) {
        QString d = zt::tempFolder();
        zt::writeFile(d, QStringLiteral("SOLBEQ_12.IVD"), c.texte);
        zc::IntervalFile::setCandidateFolders({d});
        PELDRIN &p = demarrer();
        zt::click(p.NOUVELLES);
        EXPECT_EQ(zt::endRequests(), 0) << c.nom;
        EXPECT_LE(p.INTERVALLES_SERIE_I[0], 800) << c.nom;
    }
}
