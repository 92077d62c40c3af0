// The spectrometer's arithmetic on its own: series of an acquisition and the
// time their traces observed, window centring, cursor index, content scale, zone statistics and the
// least-squares calibration.
#include "Spectrometrie.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <random>
#include <vector>

using namespace spectro;

namespace {

// Ordinary least squares by the normal equations in long double, the
// coefficient of determination as 1 − SSres / SStot, and the RMS residual.
struct Reference
{
    long double a, b, r2, rms;
};

Reference reference(const std::vector<Couple> &p)
{
    long double n = p.size(), sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (auto &c : p) {
        sx += c.canal;
        sy += c.energie;
        sxx += (long double)c.canal * c.canal;
        sxy += (long double)c.canal * c.energie;
    }
    Reference r{};
    r.a = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    r.b = (sy - r.a * sx) / n;
    long double my = sy / n, ssr = 0, sst = 0;
    for (auto &c : p) {
        long double e = c.energie - (r.a * c.canal + r.b);
        ssr += e * e;
        sst += (c.energie - my) * (c.energie - my);
    }
    r.r2 = 1 - ssr / sst;
    r.rms = std::sqrt(ssr / n);
    return r;
}

std::vector<std::int32_t> spectreVide() { return std::vector<std::int32_t>(CELLULES, 0); }

} // namespace

// ---------------------------------------------------------------------------
// Least-squares calibration
// ---------------------------------------------------------------------------

TEST(Etalonnage, SinglePairGoesThroughTheOrigin)
{
    const Etalonnage e = ajuster({{2000, 5000}});
    ASSERT_EQ(e.conclusion, Conclusion::Droite);
    EXPECT_DOUBLE_EQ(e.pente, 2.5);
    EXPECT_DOUBLE_EQ(e.origine, 0);
    ASSERT_EQ(e.calculeeMilli.size(), 1u);
    EXPECT_EQ(e.calculeeMilli[0], 5000000);
    EXPECT_EQ(e.ecartMilli[0], 0);
    EXPECT_DOUBLE_EQ(e.sigma, 0);
}

TEST(Etalonnage, TwoPairsGiveTheirLine)
{
    const Etalonnage e = ajuster({{1000, 4000}, {2000, 6000}});
    ASSERT_EQ(e.conclusion, Conclusion::Droite);
    EXPECT_NEAR(e.pente, 2, 1e-12);
    EXPECT_NEAR(e.origine, 2000, 1e-9);
    EXPECT_NEAR(e.r2, 1, 1e-12);
    EXPECT_DOUBLE_EQ(e.sigma, 0);
}

TEST(Etalonnage, AgreesWithTextbookLeastSquares)
{
    const std::vector<std::vector<Couple>> cas = {
        {{1000, 4000}, {2000, 6100}, {3000, 7900}},
        {{3854.25, 6288.08}, {3300.5, 5489.5}, {4026, 6778.3}, {2890, 4784.3}},
        {{100, 210}, {200, 390}, {300, 640}, {400, 790}, {500, 1030}},
        {{0.5, 1}, {1.5, 2.9}, {99999999, 9999999}},
        {{2744.12, 5304.33}, {2745.87, 5306.01}},
    };
    for (const auto &p : cas) {
        const Reference r = reference(p);
        const Etalonnage e = ajuster(p);
        ASSERT_EQ(e.conclusion, Conclusion::Droite);
        EXPECT_NEAR(e.pente, (double)r.a, 1e-9 * std::fabs((double)r.a));
        EXPECT_NEAR(e.origine, (double)r.b, 1e-6 * (1 + std::fabs((double)r.b)));
        EXPECT_NEAR(e.r2, (double)r.r2, 1e-9);
        // The gaps are those of energies truncated to the thousandth of keV.
        EXPECT_NEAR(e.sigma, (double)r.rms, 0.0015);
        for (std::size_t k = 0; k < p.size(); ++k) {
            const double ligne = e.pente * p[k].canal + e.origine;
            EXPECT_EQ(e.calculeeMilli[k], (long long)std::trunc(1000 * ligne));
            EXPECT_NEAR(e.ecartMilli[k] / 1000.0, std::fabs(p[k].energie - ligne), 0.0015);
        }
    }
}

TEST(Etalonnage, AComputedEnergyAboveTheStoredOneGivesAPositiveGap)
{
    const Etalonnage e = ajuster({{1000, 4000}, {2000, 6100}, {3000, 7900}});
    ASSERT_EQ(e.conclusion, Conclusion::Droite);
    // Line 1.95 x + 2100: at channel 1000 it gives 4050, 50 above.
    EXPECT_EQ(e.calculeeMilli[0], 4050000);
    EXPECT_EQ(e.ecartMilli[0], 50000);
    for (long long g : e.ecartMilli)
        EXPECT_GE(g, 0);
}

TEST(Etalonnage, Refusals)
{
    struct Cas
    {
        std::vector<Couple> couples;
        Conclusion conclusion;
    };
    const std::vector<Cas> cas = {
        {{}, Conclusion::AucunCouple},
        {{{1000, 0}}, Conclusion::ValeurInvalide},
        {{{0, 5000}}, Conclusion::ValeurInvalide},
        {{{1000, 4000}, {-5, 3000}}, Conclusion::ValeurInvalide},
        {{{1000, 4000}, {2000, NAN}}, Conclusion::ValeurInvalide},
        {{{1000, 4000}, {1000, 6000}}, Conclusion::CanauxEgaux},
        // Nearly equal: the difference is rounding, not a second channel.
        {{{0.1 + 0.2, 4000}, {0.3, 6000}}, Conclusion::CanauxEgaux},
        {{{3000.0000000001, 4000}, {3000, 5000}, {3000.0000000002, 6000}}, Conclusion::CanauxEgaux},
        {{{1000, 4000}, {2000, 4000}}, Conclusion::EnergiesEgales},
        {{{1000, 0.1 + 0.2}, {2000, 0.3}}, Conclusion::EnergiesEgales},
        {{{1000, 6000}, {2000, 4000}}, Conclusion::PenteNegative},
        // Channels and energies that vary, but not together: slope 0.
        {{{1000, 4000}, {2000, 5000}, {3000, 4000}}, Conclusion::PenteNulle},
    };
    for (const Cas &c : cas) {
        const Etalonnage e = ajuster(c.couples);
        EXPECT_EQ(e.conclusion, c.conclusion) << c.couples.size();
        EXPECT_TRUE(e.calculeeMilli.empty());
    }
}

TEST(Etalonnage, AFlatLineIsToldFromAFallingOne)
{
    // The slope is worked out in double precision; exactly 0 is flat, the
    // smallest step of an energy either way makes it rise or fall.
    const double haut = 5000, plusHaut = std::nextafter(haut, 1e9), moinsHaut = std::nextafter(haut, 0.0);
    struct Cas
    {
        const char *nom;
        std::vector<Couple> couples;
        Conclusion conclusion;
    };
    const std::vector<Cas> cas = {
        {"seven-digit energies about a low one", {{1, 9999999}, {2, 1}, {3, 9999999}}, Conclusion::PenteNulle},
        {"flat about a high one", {{1, 1}, {2, 9999999}, {3, 1}}, Conclusion::PenteNulle},
        {"one step higher at the end", {{1, haut}, {2, 1}, {3, plusHaut}}, Conclusion::Droite},
        {"one step lower at the end", {{1, haut}, {2, 1}, {3, moinsHaut}}, Conclusion::PenteNegative},
        {"a tenth of a ten-millionth of keV per channel",
         {{1, 999999}, {5000000, 1}, {9999999, 1000000}}, Conclusion::Droite},
        {"the same, falling", {{1, 1000000}, {5000000, 1}, {9999999, 999999}}, Conclusion::PenteNegative},
    };
    for (const Cas &c : cas) {
        const Etalonnage e = ajuster(c.couples);
        EXPECT_EQ(e.conclusion, c.conclusion) << c.nom << ": slope " << e.pente;
        if (c.conclusion == Conclusion::PenteNulle) {
            EXPECT_EQ(e.pente, 0.0) << c.nom;
        }
        if (c.conclusion == Conclusion::Droite) {
            EXPECT_GT(e.pente, 0.0) << c.nom;
            EXPECT_LT(e.pente, 1e-6) << c.nom;
        }
        if (c.conclusion == Conclusion::PenteNegative) {
            EXPECT_LT(e.pente, 0.0) << c.nom;
            EXPECT_GT(e.pente, -1e-6) << c.nom;
        }
    }
}

TEST(Etalonnage, ValuesTooLargeForThousandthsIn32BitsStayExact)
{
    // One pair of a seven-digit energy at channel 1: the line gives
    // 9 999 999 keV, 9 999 999 000 thousandths.
    const Etalonnage e = ajuster({{1, 9999999}});
    ASSERT_EQ(e.conclusion, Conclusion::Droite);
    EXPECT_EQ(e.calculeeMilli[0], 9999999000LL);
    EXPECT_EQ(e.ecartMilli[0], 0);
}

// ---------------------------------------------------------------------------
// Zone statistics
// ---------------------------------------------------------------------------

TEST(Zone, AgreesWithTheWeightedMeanAndStandardDeviation)
{
    struct Cas
    {
        std::vector<std::pair<int, int>> contenus; // channel, content
        int l1, l2;
    };
    const std::vector<Cas> cas = {
        {{{1000, 1}, {1001, 2}, {1002, 1}}, 1000, 1002},
        {{{1000, 1}, {1001, 2}, {1002, 1}}, 1002, 1000},
        {{{2000, 7}}, 2000, 2000},
        {{{3000, 100}, {3001, 400}, {3002, 1000}, {3003, 380}, {3004, 90}, {3010, 5}}, 2990, 3020},
        {{{4090, 2000000000}, {4096, 100000000}}, 4080, 4096},
    };
    for (const Cas &c : cas) {
        auto s = spectreVide();
        for (auto [canal, n] : c.contenus)
            s[canal] = n;
        long double w = 0, m1 = 0;
        for (auto [canal, n] : c.contenus)
            if (canal >= std::min(c.l1, c.l2) && canal <= std::max(c.l1, c.l2)) {
                w += n;
                m1 += (long double)canal * n;
            }
        const long double moyenne = m1 / w;
        long double var = 0;
        for (auto [canal, n] : c.contenus)
            if (canal >= std::min(c.l1, c.l2) && canal <= std::max(c.l1, c.l2))
                var += n * (canal - moyenne) * (canal - moyenne);
        var /= w;
        const Zone z = statistiquesZone(s.data(), c.l1, c.l2);
        EXPECT_EQ(z.somme, (long long)w);
        EXPECT_NEAR(z.moyenne, (double)moyenne, 1e-9);
        EXPECT_NEAR(z.largeur, 2.36 * std::sqrt((double)var), 1e-4 + 1e-6 * 2.36 * std::sqrt((double)var));
        EXPECT_FLOAT_EQ(z.moyenne100, std::trunc((float)(100 * (double)moyenne)));
    }
}

TEST(Zone, OneTwoOneGivesMean1001AndWidth166)
{
    auto s = spectreVide();
    s[1000] = 1;
    s[1001] = 2;
    s[1002] = 1;
    const Zone z = statistiquesZone(s.data(), 1000, 1002);
    EXPECT_EQ(z.somme, 4);
    EXPECT_FLOAT_EQ(z.moyenne100 / 100, 1001.0f);
    EXPECT_FLOAT_EQ(std::trunc(100.0f * z.largeur) / 100.0f, 1.66f);
}

TEST(Zone, TwoEqualNeighboursShowAWidthOf117)
{
    auto s = spectreVide();
    s[500] = 9;
    s[501] = 9;
    const Zone z = statistiquesZone(s.data(), 500, 501);
    EXPECT_FLOAT_EQ(z.largeur, 1.18f);
    EXPECT_FLOAT_EQ(std::trunc(100.0f * z.largeur) / 100.0f, 1.17f);
}

TEST(Zone, EmptyZoneHasItsMiddleAsMeanAndNoWidth)
{
    auto s = spectreVide();
    const Zone z = statistiquesZone(s.data(), 100, 201);
    EXPECT_EQ(z.somme, 0);
    EXPECT_DOUBLE_EQ(z.moyenne, 150.5);
    EXPECT_EQ(z.largeur, 0);
}

TEST(Zone, OneChannelHasNoWidthEvenWhenRoundingWouldMakeItNegative)
{
    // A single full channel: the variance is exactly zero in exact arithmetic
    // and may come out a hair below zero from the sums.
    auto s = spectreVide();
    for (int canal : {1, 977, 3333, 4095, 4096}) {
        for (int n : {1, 3, 7, 1000003, 2147483647}) {
            s.assign(CELLULES, 0);
            s[canal] = n;
            const Zone z = statistiquesZone(s.data(), canal, canal);
            EXPECT_EQ(z.largeur, 0.0f) << canal << " " << n;
            EXPECT_FALSE(std::isnan(z.largeur));
            EXPECT_DOUBLE_EQ(z.moyenne, canal);
        }
    }
}

TEST(Zone, LimitsOutsideTheSpectrumAreBroughtBack)
{
    auto s = spectreVide();
    s[4096] = 5;
    s[4097] = 99; // never counted, never read
    const Zone z = statistiquesZone(s.data(), 4090, 4097);
    EXPECT_EQ(z.somme, 5);
}

// ---------------------------------------------------------------------------
// Display window
// ---------------------------------------------------------------------------

TEST(Fenetre, CentringTable)
{
    struct Cas
    {
        long long centre;
        int taille;
        int debut, fin, pas;
    };
    const std::vector<Cas> cas = {
        {3000, 512, 2744, 3256, 16},  {10, 1024, 1, 1025, 8},    {4000, 256, 3840, 4096, 32},
        {2048, 4096, 1, 4097, 2},     {17, 4096, 1, 4097, 2},    {2048, 2048, 1024, 3072, 4},
        {1, 64, 1, 65, 128},          {4096, 64, 4032, 4096, 128}, {4064, 64, 4032, 4096, 128},
        {4063, 64, 4031, 4095, 128},  {33, 64, 1, 65, 128},      {34, 64, 2, 66, 128},
        {-50000, 128, 1, 129, 64},    {99999, 128, 3968, 4096, 64}, {2000, 1024, 1488, 2512, 8},
    };
    for (const Cas &c : cas) {
        const Fenetre f = centrer(c.centre, c.taille);
        EXPECT_EQ(f.canalDebut, c.debut) << c.centre << " " << c.taille;
        EXPECT_EQ(f.canalDebut + f.fenetre, c.fin) << c.centre << " " << c.taille;
        EXPECT_EQ(f.pas, c.pas);
        EXPECT_EQ(f.fenetre, c.taille);
        // Never past the last channel but in the whole spectrum's empty bar.
        if (c.taille < 4096) {
            EXPECT_GE(f.canalDebut, 1);
            EXPECT_LE(f.canalDebut + f.fenetre, 4096);
        }
    }
}

TEST(Fenetre, CentreIsShownMidWindowAwayFromTheEnds)
{
    for (int taille : {2048, 1024, 512, 256, 128, 64})
        for (long long centre = taille / 2 + 1; centre + taille / 2 < 4096; centre += 97) {
            const Fenetre f = centrer(centre, taille);
            EXPECT_EQ(centre - f.canalDebut, taille / 2);
        }
}

TEST(Curseur, IndexTableForEachWindowSize)
{
    // A screen 12000 twips wide: one virtual unit is one twip.
    const float ex = 1.0f;
    struct Cas
    {
        int debut, taille;
        double x;
        int index;
    };
    const std::vector<Cas> cas = {
        {1, 4096, 1000, 244},    // channel 245
        {1, 4096, 0, 0},         // left of the plot
        {1, 4096, 511.9, 0},
        {1, 4096, 512, 0},
        {1, 4096, 8703.9, 4095}, // last full bar: channel 4096
        {1, 4096, 8704, 4095},   // the thin bar of cell 4097: still 4096
        {1, 4096, 11999, 4095},  // right of the plot
        {1, 2048, 8708, 2048},   {1025, 2048, 20000, 2048},
        {1, 1024, 515, 0},       {1, 1024, 520, 1},
        {2744, 512, 512 + 16 * 256 + 3, 256},
        {3840, 256, 99999, 256}, // channel 4096
        {4032, 64, 8831, 64},    {4032, 64, 512 + 127, 0}, {4032, 64, 512 + 128, 1},
        {1, 64, 30000, 64},      {1, 128, 30000, 128},
    };
    for (const Cas &c : cas) {
        Fenetre f;
        f.canalDebut = c.debut;
        f.fenetre = c.taille;
        f.pas = pasFenetre(c.taille);
        const int i = indexCurseur(c.x, ex, f);
        EXPECT_EQ(i, c.index) << c.debut << " " << c.taille << " " << c.x;
        EXPECT_GE(c.debut + i, 1);
        EXPECT_LE(c.debut + i, 4096);
    }
}

TEST(Curseur, NeverPastChannel4096AtAnyScale)
{
    for (float ex : {0.8f, 1.0f, 1.28f, 1.6f, 2.4f})
        for (int taille : {4096, 2048, 1024, 512, 256, 128, 64}) {
            const Fenetre f = centrer(4096, taille);
            for (double x = 0; x < 13000 * ex; x += 7.3) {
                const int n = f.canalDebut + indexCurseur(x, ex, f);
                ASSERT_GE(n, 1);
                ASSERT_LE(n, 4096);
            }
        }
}

// ---------------------------------------------------------------------------
// Content scale
// ---------------------------------------------------------------------------

TEST(Echelle, StepsOfRootTwo)
{
    const std::int16_t u = 250;
    float g = u;
    EXPECT_EQ(pleineEchelle(u, g), 30);
    bool limite = false;
    EXPECT_FLOAT_EQ(gainMoins(g, u, &limite), 250.0f);
    EXPECT_TRUE(limite);
    g = gainPlus(g, u);
    EXPECT_FLOAT_EQ(g, (float)(250 / std::sqrt(2.0)));
    EXPECT_EQ(pleineEchelle(u, g), 42);
    g = gainPlus(g, u);
    // Two steps of √2 in single precision land a hair under half the scale:
    // the truncated full scale reads 59.
    EXPECT_EQ(pleineEchelle(u, g), 59);
    g = gainMoins(g, u, &limite);
    EXPECT_FALSE(limite);
    EXPECT_EQ(pleineEchelle(u, g), 42);
    g = gainMoins(g, u, &limite);
    EXPECT_TRUE(limite);
    EXPECT_FLOAT_EQ(g, 250.0f);
}

TEST(Echelle, PlusStopsAtASaneFullScale)
{
    for (std::int16_t u : {1, 30, 222, 294, 1000}) {
        float g = u;
        for (int k = 0; k < 200; ++k)
            g = gainPlus(g, u);
        EXPECT_GT(g, 0);
        const long long p = pleineEchelle(u, g);
        EXPECT_LE(p, PLEINE_ECHELLE_MAX);
        EXPECT_GT(p, PLEINE_ECHELLE_MAX / 2);
        EXPECT_LE(p, 2147483647LL);
    }
}

TEST(Echelle, ResetScaleIsAtMostTheUnit)
{
    EXPECT_EQ(gainApresRaz(294), 200.0f);
    EXPECT_EQ(gainApresRaz(150), 150.0f);
    EXPECT_EQ(gainApresRaz(200), 200.0f);
}

TEST(Echelle, BarsNeverRiseAboveThePlot)
{
    EXPECT_FLOAT_EQ(hautBarre(9000, 250, 0, 1500), 9000.0f);
    EXPECT_FLOAT_EQ(hautBarre(9000, 250, 10, 1500), 6500.0f);
    EXPECT_FLOAT_EQ(hautBarre(9000, 250, 30, 1500), 1500.0f);
    EXPECT_FLOAT_EQ(hautBarre(9000, 250, 2147483647, 1500), 1500.0f);
}

// ---------------------------------------------------------------------------
// Series of an acquisition
// ---------------------------------------------------------------------------

namespace {
struct Lecteur
{
    std::deque<float> valeurs;
    int lus = 0;
    bool operator()(float &v)
    {
        if (valeurs.empty())
            return false;
        v = valeurs.front();
        valeurs.pop_front();
        ++lus;
        return true;
    }
};
} // namespace

TEST(Serie, FirstIntervalIsTheRatesMean)
{
    struct Cas
    {
        std::int16_t activ;
        int premier;
    };
    for (Cas c : std::vector<Cas>{{40, 250}, {5, 2000}, {1000, 10}}) {
        std::int16_t t[12011] = {};
        Lecteur l{{9999, 250, 250}};
        construireSerie(t, 10001, c.activ, false, std::ref(l));
        ASSERT_GE(t[0], 1);
        EXPECT_EQ(t[1], c.premier);
    }
}

TEST(Serie, ShortIntervalsBecomeFiveAndTheSeriesStopsAt200)
{
    std::int16_t t[12011] = {};
    Lecteur l;
    for (int k = 0; k < 400; ++k)
        l.valeurs.push_back(k % 2 ? 0.0f : -3.0f);
    construireSerie(t, 10001, 40, false, std::ref(l));
    EXPECT_EQ(t[0], 200);
    EXPECT_EQ(l.lus, 201); // one value read and dropped
    for (int k = 2; k <= 200; ++k)
        EXPECT_EQ(t[k], 5);
}

TEST(Serie, EndsBefore12000Microseconds)
{
    std::int16_t t[12011] = {};
    Lecteur l;
    for (int k = 0; k < 100; ++k)
        l.valeurs.push_back(1000); // 1000 µs at 4000/s
    construireSerie(t, 10001, 40, false, std::ref(l));
    // 250 + 11 × 1000 = 11250; one more would reach 12250.
    EXPECT_EQ(t[0], 12);
    EXPECT_EQ(l.lus, 13);
    long s = 0;
    for (int k = 1; k <= t[0]; ++k)
        s += t[k];
    EXPECT_LT(s, 12000);
}

TEST(Serie, PeriodicGeneratorReadsOneValuePerInterval)
{
    std::int16_t t[12011] = {};
    Lecteur l;
    for (int k = 0; k < 100; ++k)
        l.valeurs.push_back(3.0f + k);
    construireSerie(t, 10001, 20, true, std::ref(l)); // 500 µs each
    EXPECT_EQ(t[0], 23);                              // 23 × 500 = 11500
    EXPECT_EQ(l.lus, 24);
    for (int k = 1; k <= 23; ++k)
        EXPECT_EQ(t[k], 500);
}

TEST(Serie, AFailedReadEndsTheSeriesAndSaysSo)
{
    std::int16_t t[12011] = {};
    Lecteur l{{100, 100}};
    EXPECT_FALSE(construireSerie(t, 10001, 40, false, std::ref(l)));
    EXPECT_EQ(t[0], 2);
}

TEST(Serie, HugeAndOddValuesAreSafe)
{
    std::int16_t t[12011] = {};
    Lecteur l{{1, 1e30f, INFINITY, NAN}};
    EXPECT_TRUE(construireSerie(t, 10001, 40, false, std::ref(l)));
    EXPECT_EQ(t[0], 1); // 1e30 µs ends the series
}

// ---------------------------------------------------------------------------
// Recording time of a trace
// ---------------------------------------------------------------------------

namespace {

// The rate codes of the rate list.
const std::int16_t CODES_TAUX[] = {5, 10, 20, 40, 60, 80, 100, 150, 200, 250, 500, 750, 1000};

// The last sample at which a pulse is measured whole with the default
// shaping; the time credited must follow any such end.
constexpr int DERNIER_DEFAUT = 11978;

// A series of an acquisition and its pulses in the trace: pulse k at 5 × the
// sum of the first k intervals, samples 1 .. 12000 (no interval is below
// 5 µs, so no two interactions share a sample).
struct Trace
{
    std::int16_t intervalles[12011] = {};
    std::vector<int> dates;

    template <class Lire>
    void construire(std::int16_t activ, bool periodique, Lire &&lire)
    {
        // The entries a series can fill are cleared, not the table's 10001.
        construireSerie(intervalles, MAX_INTERVALLES + 2, activ, periodique, lire);
        dates.clear();
        int s = 0;
        for (int k = 1; k <= intervalles[0]; ++k) {
            s += 5 * intervalles[k];
            if (s > 12000)
                break;
            dates.push_back(s);
        }
    }
    int mesurees(int dernier) const
    {
        return static_cast<int>(std::count_if(dates.begin(), dates.end(), [&](int d) { return d <= dernier; }));
    }
};

} // namespace

TEST(Duree, PeriodicGeneratorIsCreditedThePeriodsOfItsPulses)
{
    // Every row of the rate list: pulses ÷ time is the generator's rate, and
    // no two pulses are closer than the 9 µs (45 samples) of the rejection.
    for (std::int16_t activ : CODES_TAUX) {
        for (int dernier : {DERNIER_DEFAUT, 11950, 12000}) {
            Trace t;
            t.construire(activ, true, [](float &v) {
                v = 250;
                return true;
            });
            const int m = t.mesurees(dernier);
            ASSERT_GT(m, 0);
            const long long duree = dureeObservee(t.intervalles, dernier, m, activ, true);
            const double taux = m / (duree * 1e-7);
            EXPECT_NEAR(taux / (100.0 * activ), 1.0, 1e-4) << activ << " " << dernier;
            for (std::size_t k = 1; k < t.dates.size(); ++k)
                ASSERT_GE(t.dates[k] - t.dates[k - 1], 45) << activ;
        }
    }
    // A trace of 2400 µs holds one pulse at 500 /s (at 2000 µs), two at
    // 1000 /s, nine at 4000 /s (the tenth would be at 2500 µs), and 23 at
    // 10 000 /s, whose 24th lies on the trace's last sample, past the end of
    // its observation: 2000, 2000, 2250 and 2300 µs.
    struct Cas { std::int16_t activ; int impulsions; long long duree; };
    for (Cas c : {Cas{5, 1, 20000}, Cas{10, 2, 20000}, Cas{40, 9, 22500}, Cas{100, 23, 23000}}) {
        Trace t;
        t.construire(c.activ, true, [](float &v) {
            v = 250;
            return true;
        });
        EXPECT_EQ(t.mesurees(DERNIER_DEFAUT), c.impulsions) << c.activ;
        EXPECT_EQ(dureeObservee(t.intervalles, DERNIER_DEFAUT, c.impulsions, c.activ, true), c.duree);
    }
}

TEST(Duree, SourceTraceIsCreditedUpToItsLastMeasurableSample)
{
    std::int16_t t[12011] = {};
    // A series that goes past the trace: up to the last sample, 0.2 µs each.
    t[0] = 12;
    for (int k = 1; k <= 12; ++k)
        t[k] = 1000;
    EXPECT_EQ(dureeObservee(t, DERNIER_DEFAUT, 3, 40, false), 2 * DERNIER_DEFAUT);
    EXPECT_EQ(dureeObservee(t, 12000, 3, 40, false), 24000);
    // A series full at 200 intervals: up to its last interaction when it
    // lies before the end, as no pulse can follow it.
    t[0] = 200;
    for (int k = 1; k <= 200; ++k)
        t[k] = 10;
    EXPECT_EQ(dureeObservee(t, DERNIER_DEFAUT, 200, 1000, false), 20000);
    for (int k = 1; k <= 200; ++k)
        t[k] = 13;
    EXPECT_EQ(dureeObservee(t, DERNIER_DEFAUT, 184, 1000, false), 2 * DERNIER_DEFAUT);
}

namespace {

// The mean of the intervals the series builder stores after its first one,
// in µs, at a rate code, when the values read follow an exponential law of
// mean 250 rounded to whole µs: the sum over the values v of their
// probability times Fix(v × 40 / activ), at least 5.
double intervalleMoyen(std::int16_t activ)
{
    double m = 0;
    for (int v = 0; v <= 20000; ++v) {
        const double p = std::exp(-std::max(v - 0.5, 0.0) / 250.0) - std::exp(-(v + 0.5) / 250.0);
        float t = static_cast<float>(v) * 40.0f / static_cast<float>(activ);
        if (!(t > 5.0f))
            t = 5.0f;
        m += p * std::trunc(t);
    }
    return m;
}

} // namespace

TEST(Duree, SourcePulsesOverTimeIsTheRateOfTheSeriesWhereverTheTraceEnds)
{
    // Values from an exponential law of mean 250 µs in whole µs, as in the
    // data file: at every rate and for any last sample, the pulses counted
    // up to that sample over the time credited is the rate of the intervals
    // the series hold (whole µs, at least 5 µs), within four standard
    // deviations of the pulse count. That rate is the nominal one within
    // 0.1 % up to 4000 /s; above, the whole µs and the 5 µs floor move it.
    std::mt19937_64 rng(2025);
    std::exponential_distribution<double> loi(1.0 / 250.0);
    auto lire = [&](float &v) {
        v = static_cast<float>(std::nearbyint(loi(rng)));
        return true;
    };
    struct Cas { std::int16_t activ; int series; };
    for (Cas c : {Cas{5, 200000}, Cas{40, 25000}, Cas{100, 10000}, Cas{200, 5000}, Cas{1000, 1250}}) {
        const double attendu = 1e6 / intervalleMoyen(c.activ);
        if (c.activ <= 40) {
            EXPECT_NEAR(attendu / (100.0 * c.activ), 1.0, 1e-3) << c.activ;
        }
        for (int dernier : {DERNIER_DEFAUT, 11500}) {
            long long impulsions = 0, duree = 0;
            Trace t;
            for (int s = 0; s < c.series; ++s) {
                t.construire(c.activ, false, lire);
                const int m = t.mesurees(dernier);
                impulsions += m;
                duree += dureeObservee(t.intervalles, dernier, m, c.activ, false);
            }
            const double taux = impulsions / (duree * 1e-7);
            EXPECT_GT(impulsions, 200000) << c.activ;
            EXPECT_NEAR(taux / attendu, 1.0, 4 / std::sqrt(static_cast<double>(impulsions)))
                << c.activ << " " << dernier;
        }
    }
}
