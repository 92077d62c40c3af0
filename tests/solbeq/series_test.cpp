// The series screen: a 12 ms series read from the data file and drawn three
// times; what each row shows of each pulse; a missing or failing file.
#include "SolbeqFixture.h"
#include "TexteEcrit.h"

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
    EXPECT_TRUE(zt::sameValues(p.INTERVALLES_SERIE_I, avant));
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
    // 100 values of 250 µs: a series reads 48 of them, the third one needs
    // the file again from a new start
    QString d = zt::tempFolder();
    QByteArray texte;
    for (int i = 0; i < 100; ++i)
        texte += "250\n";
    QString chemin = zt::writeFile(d, QStringLiteral("SOLBEQ_12.IVD"), texte);
    zc::IntervalFile::setCandidateFolders({d});
    PELDRIN &p = demarrer();
    ASSERT_GT(p.INTERVALLES_SERIE_I[0], 40);
    auto avant = p.INTERVALLES_SERIE_I;
    ASSERT_TRUE(QFile::remove(chemin));
    zt::click(p.NOUVELLES);
    EXPECT_FALSE(p.DISK_0->Visible());
    zt::click(p.NOUVELLES);
    EXPECT_EQ(zt::endRequests(), 0);
    EXPECT_TRUE(p.DISK_0->Visible());
    EXPECT_TRUE(p.FICHIER_T.isEmpty());
    EXPECT_TRUE(zt::sameValues(p.INTERVALLES_SERIE_I, avant));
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

namespace {
QString blancs(int n) { return QString(n, QLatin1Char(' ')); }
} // namespace

TEST_F(Series, TitleLineNamesTheHiddenValuesAndTheSources)
{
    struct Cas
    {
        std::int16_t tm, activ;
        QString attendu;
    };
    const QString taux = blancs(18) + QStringLiteral("TAUX DES IMPULSIONS =");
    const Cas cas[] = {
        {100, 40, QStringLiteral("TEMPS DE RESOLUTION = 100 µs") + taux + QStringLiteral(" 4000 i.p.s.")},
        {350, 11, QStringLiteral("TEMPS DE RESOLUTION = TR1") + taux + QStringLiteral(" S1")},
        {750, 12, QStringLiteral("TEMPS DE RESOLUTION = TR2") + taux + QStringLiteral(" S2")},
        {5, 23, QStringLiteral("TEMPS DE RESOLUTION = 5 µs") + taux + QStringLiteral(" S1 + S2")},
        {1000, 65, QStringLiteral("TEMPS DE RESOLUTION = 1000 µs") + taux + QStringLiteral(" int/s 1")},
        {75, 210, QStringLiteral("TEMPS DE RESOLUTION = 75 µs") + taux + QStringLiteral(" int/s 2")},
        {100, 300, QStringLiteral("TEMPS DE RESOLUTION = 100 µs") + taux + QStringLiteral(" 30000 i.p.s.")},
    };
    PELDRIN &p = demarrer(1024, 768);
    for (const Cas &c : cas) {
        p.TM_I = c.tm;
        p.ACTIV_I = c.activ;
        p.TRACE_SERIE();
        // measured with MOT1 and centred across the window under the command row
        EXPECT_EQ(p.MOT1->Caption(), c.attendu);
        EXPECT_FALSE(p.MOT1->Visible());
        EXPECT_TRUE(zt_solbeq::ecrit(p.surface, (p.Width() - p.MOT1->Width()) / 2,
                                     p.REPERE_HAUT->Top() + p.REPERE_HAUT->Height(), c.attendu, PALETTE_16(9),
                                     p.FontName(), p.TAILLE_COMMANDES()))
            << c.tm << " " << c.activ;
    }
}

TEST_F(Series, RowCaptionsFramesAndCountsAreWrittenWhereTheyBelong)
{
    PELDRIN &p = demarrer(1024, 768);
    p.TM_I = 100;
    // drawn at 1000 (in), 1050 (lost by both rules), 1200, 5000, 11000 (in), 11500 (out):
    // 5 in the window, 4 of them accepted by each rule
    serie({975, 50, 150, 3800, 6000, 500});
    p.TRACE_SERIE();
    const double pt = p.TAILLE_COMMANDES();
    const QString face = p.FontName();
    const double haut = 1300.0 * p.ECHELLEY_S, hFin = p.FIN->Height();
    auto ecrit = [&](double x, double y, const QString &t, int couleur) {
        return zt_solbeq::ecrit(p.surface, x, y, t, PALETTE_16(couleur), face, pt);
    };
    const QString l1 = blancs(6) + QStringLiteral("Impulsions en fonction du temps") + blancs(50)
                       + QStringLiteral("Comptage pour 10 ms =");
    const QString l2 = blancs(6) + QStringLiteral("Influence d'un Temps de Résolution de type FIXE") + blancs(40)
                       + QStringLiteral("Comptage =");
    const QString l3 = blancs(6) + QStringLiteral("Influence d'un Temps de Résolution de type RECONDUCTIBLE")
                       + blancs(19) + QStringLiteral("Comptage =");
    EXPECT_TRUE(ecrit(1, p.AXE_INTER_I - haut - hFin, l1 + QStringLiteral(" 5"), 9));
    EXPECT_TRUE(ecrit(100, p.AXE_FIXE_I - haut - hFin, l2 + QStringLiteral(" 4"), 2));
    EXPECT_TRUE(ecrit(100, p.AXE_RECONDUC_I - haut - hFin, l3 + QStringLiteral(" 4"), 13));
    // a wrong count, colour or place is not taken for the right one
    EXPECT_FALSE(ecrit(1, p.AXE_INTER_I - haut - hFin, l1 + QStringLiteral(" 4"), 9));
    EXPECT_FALSE(ecrit(100, p.AXE_FIXE_I - haut - hFin, l2 + QStringLiteral(" 4"), 13));
    EXPECT_FALSE(ecrit(1, p.AXE_FIXE_I - haut - hFin, l2 + QStringLiteral(" 4"), 2));

    const double sous1 = p.AXE_INTER_I + 100.0 * p.ECHVERTI_S;
    EXPECT_TRUE(ecrit(x(5000), sous1, QStringLiteral(" 1ms/Div"), 9));
    EXPECT_TRUE(ecrit(x(1000), sous1, QStringLiteral("Début du comptage"), 9));
    EXPECT_TRUE(ecrit(x(11000), sous1, QStringLiteral("Fin"), 9));
    for (std::int32_t axe : {p.AXE_FIXE_I, p.AXE_RECONDUC_I}) {
        EXPECT_TRUE(ecrit(x(1000), axe + 100.0 * p.ECHVERTI_S, QStringLiteral("D"), 9));
        EXPECT_TRUE(ecrit(x(11000), axe + 100.0 * p.ECHVERTI_S, QStringLiteral("F"), 9));
        // the two window marks reach 400 units under the axis, the ticks of row 1 only 100
        EXPECT_EQ(p.surface.pixelAt(x(1000), axe + 350.0 * p.ECHVERTI_S), PALETTE_16(9));
    }
    EXPECT_EQ(p.surface.pixelAt(x(2000), p.AXE_INTER_I + 80.0 * p.ECHVERTI_S), PALETTE_16(9));

    // an empty series writes its three counts as 0
    serie({});
    p.TRACE_SERIE();
    EXPECT_TRUE(ecrit(1, p.AXE_INTER_I - haut - hFin, l1 + QStringLiteral(" 0"), 9));
    EXPECT_TRUE(ecrit(100, p.AXE_FIXE_I - haut - hFin, l2 + QStringLiteral(" 0"), 2));
    EXPECT_TRUE(ecrit(100, p.AXE_RECONDUC_I - haut - hFin, l3 + QStringLiteral(" 0"), 13));
}
