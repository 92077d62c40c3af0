// The resolving-time rules, the counters and the statistics of SOLBEQ_12,
// driven directly with chosen intervals and with generated files of
// exponential intervals.
#include "IntervalFile.h"
#include "Numbers.h"
#include "TempsMort.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace solbeq;

namespace {

// Gives chosen intervals (µs) one after the other, then fails.
struct Intervalles
{
    std::vector<float> v;
    std::size_t i = 0;
    bool operator()(float &a)
    {
        if (i >= v.size())
            return false;
        a = v[i++];
        return true;
    }
};

// Reads a data file as the program does at a rate code.
struct Fichier
{
    zc::IntervalFile f;
    int activ = 40;
    long lus = 0;
    bool operator()(float &a)
    {
        float v;
        if (!f.next(v))
            return false;
        ++lus;
        a = intervalleMicros(v, activ);
        return true;
    }
};

Serie serieDe(std::initializer_list<int> intervalles)
{
    Serie s{};
    int n = 0;
    for (int i : intervalles)
        s[static_cast<std::size_t>(++n)] = static_cast<std::int16_t>(i);
    s[0] = static_cast<std::int16_t>(n);
    return s;
}

} // namespace

TEST(Kernels, IntervalFollowsTheRateCode)
{
    EXPECT_EQ(intervalleMicros(250, 40), 250.0f);
    EXPECT_EQ(intervalleMicros(250, 80), 125.0f);
    EXPECT_EQ(intervalleMicros(250, 300), 250.0f * 40.0f / 300.0f);
    EXPECT_EQ(intervalleMicros(100, 5), 800.0f);
}

// --- counting screen windows ------------------------------------------------

struct CasFenetre
{
    const char *nom;
    std::vector<float> intervalles; // followed by an interval that ends the window
    int vrai, fixe, recond;
};

TEST(Kernels, CountingWindowStartActsAsAPulseForBothRules)
{
    const CasFenetre cas[] = {
        {"first pulse at 80 us", {80}, 1, 0, 0},
        {"first pulse exactly at TR", {100}, 1, 0, 0},
        {"first pulse just after TR", {100.5f}, 1, 1, 1},
        {"pulse exactly at the end", {9999, 1}, 1, 1, 1},
        {"pulse a fraction before the end", {9999, 0.5f}, 2, 1, 1},
        {"fixed: exactly TR after a counted pulse is lost", {150, 100, 1}, 3, 2, 1},
        {"lost pulses prolong only the extendable time", {150, 60, 60}, 3, 2, 1},
        {"extendable: interval exactly TR is lost", {150, 100, 101}, 3, 2, 2},
    };
    for (const CasFenetre &c : cas) {
        Intervalles r;
        r.v = c.intervalles;
        r.v.push_back(20000); // ends the window
        Compteurs n;
        Lecture l;
        ASSERT_TRUE(comptage(r, 1, 100, n, l)) << c.nom;
        EXPECT_EQ(n.vrai, c.vrai) << c.nom;
        EXPECT_EQ(n.fixe, c.fixe) << c.nom;
        EXPECT_EQ(n.reconductible, c.recond) << c.nom;
    }
}

TEST(Kernels, CountingWindowsDropTheClosingPulseAndStartAfresh)
{
    // window 1: a pulse at 9990, then one at 10040 (dropped);
    // window 2: a first pulse at 150, counted by the fixed rule whose blind
    // time does not carry over from window 1.
    Intervalles r;
    r.v = {9990, 50, 150, 20000};
    Compteurs n;
    Lecture l;
    ASSERT_TRUE(comptage(r, 2, 100, n, l));
    EXPECT_EQ(r.i, 4u);
    EXPECT_EQ(n.vrai, 2);
    EXPECT_EQ(n.fixe, 2);
    EXPECT_EQ(n.reconductible, 2);
}

TEST(Kernels, CountingStopsWhenTheFileFailsKeepingWhatWasCounted)
{
    Intervalles r;
    r.v = {500, 500, 20000, 500};
    Compteurs n;
    Lecture l;
    EXPECT_FALSE(comptage(r, 100, 100, n, l));
    EXPECT_EQ(n.vrai, 3);
    EXPECT_EQ(n.fixe, 3);
}

// The time of a window grows by the intervals without losing any to rounding:
// a value of 1 at 30000 pulses per second, 2/15 µs, 75000 times to 10 ms (in
// single precision the sum drifts by hundreds of pulses).
TEST(Kernels, WindowTimeIsSummedExactly)
{
    const float a = intervalleMicros(1, 300);
    auto lire = [a](float &x) {
        x = a;
        return true;
    };
    std::int32_t attendu = 0;
    for (double t = a; t < 10000.0; t += a)
        ++attendu;
    Compteurs n;
    Lecture l;
    ASSERT_TRUE(comptage(lire, 1, 0, n, l));
    EXPECT_EQ(n.vrai, attendu);
    EXPECT_NEAR(n.vrai, 10000.0 / a, 1.0);
    Compteurs h;
    ASSERT_TRUE(fenetreHistogramme(lire, 10, 0, false, h, l));
    EXPECT_EQ(h.vrai, attendu);
}

TEST(Kernels, VanishingIntervalsNeverHangAWindow)
{
    // 0.0001 us would take 100 million reads to end a window
    long lues = 0;
    auto minuscule = [&](float &a) {
        ++lues;
        a = 0.0001f;
        return true;
    };
    Compteurs n;
    Lecture l;
    EXPECT_FALSE(comptage(minuscule, 100, 100, n, l));
    EXPECT_EQ(lues, LECTURES_MAX_FENETRE);
    lues = 0;
    EXPECT_FALSE(fenetreHistogramme(minuscule, 100, 100, true, n, l));
    EXPECT_EQ(lues, LECTURES_MAX_FENETRE);
}

// --- histogram windows ------------------------------------------------------

TEST(Kernels, HistogramWindowStartsWithoutBlindTime)
{
    struct Cas
    {
        std::vector<float> iv;
        int tch;
        bool tr;
        int vrai, fixe, recond;
    };
    const Cas cas[] = {
        {{50}, 1, true, 1, 1, 0},            // after t = 0: fixed counts it
        {{0.f}, 1, true, 1, 0, 0},           // at t = 0: neither
        {{1000}, 1, true, 0, 0, 0},          // first interval reaches the window: N = 0
        {{150, 100}, 1, true, 2, 1, 1},      // exactly TR after a counted pulse
        {{150, 99, 2}, 1, true, 3, 2, 1},    // 251 is past 250
        {{50, 60, 70}, 1, false, 3, 0, 0},   // without resolving time
        {{4000, 4000}, 10, true, 2, 2, 2},   // a 10 ms window
    };
    for (const Cas &c : cas) {
        Intervalles r;
        r.v = c.iv;
        r.v.push_back(200000);
        Compteurs n;
        n.vrai = 99; // a window starts from zero
        Lecture l;
        ASSERT_TRUE(fenetreHistogramme(r, c.tch, 100, c.tr, n, l));
        EXPECT_EQ(n.vrai, c.vrai);
        EXPECT_EQ(n.fixe, c.fixe);
        EXPECT_EQ(n.reconductible, c.recond);
    }
    Intervalles vide;
    Compteurs n;
    Lecture l;
    EXPECT_FALSE(fenetreHistogramme(vide, 1, 100, true, n, l));
}

// --- the series -------------------------------------------------------------

TEST(Kernels, SeriesStoresTruncatedIntervalsUpToThePulsePast12ms)
{
    Intervalles r;
    r.v = {100.9f, 5000.5f, 6000, 800, 1}; // 125 + ... passes 12000 at the fourth
    Serie s;
    s.fill(7);
    Lecture l;
    ASSERT_TRUE(construireSerie(r, s, l));
    EXPECT_EQ(s[0], 4);
    EXPECT_EQ(s[1], 100);
    EXPECT_EQ(s[2], 5000);
    EXPECT_EQ(s[3], 6000);
    EXPECT_EQ(s[4], 800);
    EXPECT_EQ(s[5], 0);
    EXPECT_EQ(s[800], 0);
    EXPECT_EQ(r.i, 4u);
    EXPECT_FLOAT_EQ(l.b, 125.0f + 100.9f + 5000.5f + 6000 + 800);
}

TEST(Kernels, SeriesBoundsItsLengthAndItsIntervals)
{
    Intervalles r;
    r.v.assign(1000, 1.0f);
    Serie s;
    Lecture l;
    ASSERT_TRUE(construireSerie(r, s, l));
    EXPECT_EQ(s[0], SERIE_MAX);

    Intervalles longs;
    longs.v = {50000};
    ASSERT_TRUE(construireSerie(longs, s, l));
    EXPECT_EQ(s[0], 1);
    EXPECT_EQ(s[1], 32767);

    Intervalles court;
    court.v = {100, 200};
    EXPECT_FALSE(construireSerie(court, s, l));
}

TEST(Kernels, SeriesRulesAcceptTheFirstPulseAndCountBothWindowEnds)
{
    // drawn times 1000 and 11000: both inside the window
    Compteurs c = compterSerie(serieDe({975, 10000, 5000}), 100);
    EXPECT_EQ(c.vrai, 2);
    EXPECT_EQ(c.fixe, 2);
    EXPECT_EQ(c.reconductible, 2);

    // pulse 1 is accepted even with an interval below TR; the fixed rule
    // then loses a pulse 100 us later (not strictly after), the extendable
    // rule loses every interval up to TR and is prolonged by lost pulses.
    Serie s = serieDe({1000, 100, 1, 150, 60, 60, 101});
    ParcoursSerie p(s, 100);
    const bool fixe[] = {true, false, true, true, false, true, true};
    const bool recond[] = {true, false, false, true, false, false, true};
    const float t[] = {1025, 1125, 1126, 1276, 1336, 1396, 1497};
    for (int k = 1; k <= 7; ++k) {
        ImpulsionSerie i = p.suivante(k);
        EXPECT_EQ(i.t, t[k - 1]) << k;
        EXPECT_TRUE(i.fenetre);
        EXPECT_EQ(i.fixe, fixe[k - 1]) << k;
        EXPECT_EQ(i.recond, recond[k - 1]) << k;
    }
    Compteurs d = compterSerie(s, 100);
    EXPECT_EQ(d.vrai, 7);
    EXPECT_EQ(d.fixe, 5);
    EXPECT_EQ(d.reconductible, 3);

    EXPECT_EQ(compterSerie(Serie{}, 100).vrai, 0);
    EXPECT_FALSE(dansFenetreSerie(999.99f));
    EXPECT_FALSE(dansFenetreSerie(11000.01f));
}

// --- statistics -------------------------------------------------------------

TEST(Kernels, StatisticsOfCountsAsWritten)
{
    struct Cas
    {
        std::vector<int> comptes;
        float moyenne, variance;
    };
    const Cas cas[] = {
        {{1, 1, 2}, 1.333f, 0.222f},
        {{0, 0, 0, 1}, 0.25f, 0.188f}, // 187.5 rounds to the even 188
        {{5, 5, 5, 5, 5}, 5.0f, 0.0f},
        {{7}, 7.0f, 0.0f},
        {{3, 3, 3, 3, 3, 3, 4}, 3.142f, 0.122f},
    };
    for (const Cas &c : cas) {
        Histogramme h{};
        Sommes s;
        Statistique st;
        for (int n : c.comptes)
            st = entrerComptage(h, s, n);
        EXPECT_EQ(moyenneAffichee(static_cast<float>(st.moyenne1000)), c.moyenne);
        EXPECT_EQ(varianceAffichee(static_cast<float>(st.variance1000)), c.variance);
        EXPECT_EQ(s.n, static_cast<long>(c.comptes.size()));
    }
    EXPECT_EQ(zc::FORMAT_NOMBRE(varianceAffichee(222.0f)), QStringLiteral(" .222"));
    EXPECT_EQ(zc::FORMAT_NOMBRE(moyenneAffichee(1333.333f)), QStringLiteral(" 1.333"));
    EXPECT_EQ(zc::FORMAT_NOMBRE(varianceAffichee(0.0f)), QStringLiteral(" 0"));
}

TEST(Kernels, CountAbove80EntersAs81WithoutABar)
{
    Histogramme h{};
    h[81] = 5;
    Sommes s;
    Statistique st = entrerComptage(h, s, 95);
    EXPECT_EQ(st.compte, 81);
    EXPECT_EQ(h[81], 0);
    EXPECT_EQ(s.n, 1);
    EXPECT_EQ(s.s1, 81);
    EXPECT_EQ(s.s2, 81 * 81);
    entrerComptage(h, s, 80);
    EXPECT_EQ(h[80], 1);
    std::int64_t total = 0;
    for (int i = 0; i <= 80; ++i)
        total += h[static_cast<std::size_t>(i)];
    EXPECT_EQ(total + 1, s.n);
}

TEST(Kernels, SumsDoNotOverflowOnLongRuns)
{
    // a million counts of 81: the sum of squares passes 2^31 by far
    Histogramme h{};
    Sommes s;
    Statistique st;
    for (int i = 0; i < 1000000; ++i)
        st = entrerComptage(h, s, 81);
    EXPECT_EQ(s.s2, 6561000000LL);
    EXPECT_EQ(st.variance1000, 0);
    EXPECT_EQ(moyenneAffichee(static_cast<float>(st.moyenne1000)), 81.0f);
    // and alternating counts keep a true variance
    Sommes t;
    for (int i = 0; i < 1000000; ++i)
        st = entrerComptage(h, t, (i % 2) ? 80 : 60);
    EXPECT_EQ(st.variance1000, 100000);
    EXPECT_EQ(st.moyenne1000, 70000.0);
}

// --- window limit and rescale -----------------------------------------------

TEST(Kernels, WindowLimitWithoutResolvingTime)
{
    struct Cas
    {
        int activ, debut, attendu;
    };
    const Cas cas[] = {{40, 100, 12}, {40, 12, 12}, {40, 1, 1}, {5, 100, 98},
                       {300, 100, 1}, {300, 1, 1}, {11, 100, 44}, {40, 0, 1}};
    for (const Cas &c : cas)
        EXPECT_EQ(limiteFenetreSans(c.activ, c.debut), c.attendu) << c.activ << " " << c.debut;
}

TEST(Kernels, WindowLimitWithResolvingTimeMeasuresAgainAtEachStep)
{
    int mesures = 0;
    int b = limiteFenetreAvecTR(100, [&] { ++mesures; return 2833; });
    EXPECT_EQ(b, 21); // 21 x 2.833 = 59.5, 22 x 2.833 = 62.3
    EXPECT_EQ(mesures, 100 - 21 + 1);

    mesures = 0;
    EXPECT_EQ(limiteFenetreAvecTR(5, [&] { ++mesures; return 2833; }), 5);
    EXPECT_EQ(mesures, 1);
    // a failed measurement (nothing counted) stops at once
    EXPECT_EQ(limiteFenetreAvecTR(100, [] { return 0; }), 100);
    // an absurd rate never goes below 1 ms
    EXPECT_EQ(limiteFenetreAvecTR(100, [] { return 1000000; }), 1);
}

TEST(Kernels, RescaleDividesAtLeastOnceAndIsBounded)
{
    // a first count of a channel: one division
    EXPECT_EQ(reechelle(800.0f, 1000, 9500, 0), 800.0f / 1.2f);
    // 20 counts of 800 twips must come under 8500 twips of room
    float g = reechelle(800.0f, 1000, 9500, 20);
    EXPECT_LE(20.0 * g, 8500.0);
    EXPECT_GT(20.0 * g * 1.2f, 8500.0);
    // a limit under the axis can never be met: the loop still ends
    float d = reechelle(800.0f, 9600, 9500, 10);
    EXPECT_GE(d, 0.0f);
}

// --- physics on generated files ---------------------------------------------

namespace {

QString fichierExponentiel(int n, unsigned graine)
{
    static QString dossier = zt::tempFolder();
    return zt::writeExponentialFile(dossier, QStringLiteral("E%1_%2.IVD").arg(n).arg(graine), n, graine);
}

// Within k standard deviations of a count whose variance is at most its mean.
void autourDe(double mesure, double attendu, double k = 5.0)
{
    EXPECT_NEAR(mesure, attendu, k * std::sqrt(attendu) + 0.002 * attendu) << "expected about " << attendu;
}

} // namespace

TEST(Kernels, OneSecondAtTheDefaultsMatchesThePhysics)
{
    // 4000 pulses/s, TR 100 us: the steady-state formulas n/(1+n tau) = 2857
    // and n e^(-n tau) = 2681, less the blind start of each 10 ms window.
    for (unsigned graine : {11u, 12u, 13u}) {
        Fichier f;
        ASSERT_TRUE(f.f.open(fichierExponentiel(20000, graine)));
        Compteurs c;
        Lecture l;
        ASSERT_TRUE(comptage(f, 100, 100, c, l));
        autourDe(c.vrai, 4000);
        autourDe(c.fixe, 2833);
        autourDe(c.reconductible, 2655);
        EXPECT_GT(c.vrai, c.fixe);
        EXPECT_GT(c.fixe, c.reconductible);
    }
}

TEST(Kernels, HundredSecondsKeepTheRatesAcrossRateCodes)
{
    // n(T - tau) e^(-n tau) per window for the extendable rule; for the fixed
    // rule the count of a renewal process started blind for tau.
    Fichier f;
    ASSERT_TRUE(f.f.open(fichierExponentiel(200000, 7)));
    struct Cas
    {
        int activ;
        std::int16_t tm;
    };
    for (Cas cas : {Cas{40, 100}, Cas{10, 500}, Cas{300, 5}}) {
        f.activ = cas.activ;
        const double n = cas.activ * 100.0 * 1e-6; // per us
        const double tau = cas.tm, T = 10000.0;
        Compteurs c;
        Lecture l;
        ASSERT_TRUE(comptage(f, 10000, cas.tm, c, l));
        const double vrai = n * T * 10000;
        const double rec = n * (T - tau) * std::exp(-n * tau) * 10000;
        // fixed: a renewal process of period tau + X started at 0, X of
        // mean and deviation 1/n: M(T) = T/mu + (sigma^2 - mu^2) / (2 mu^2)
        const double mu = tau + 1.0 / n, sigma2 = 1.0 / (n * n);
        const double fixe = (T / mu + (sigma2 - mu * mu) / (2 * mu * mu)) * 10000;
        autourDe(c.vrai, vrai);
        autourDe(c.reconductible, rec);
        EXPECT_NEAR(c.fixe, fixe, 5 * std::sqrt(fixe) + 0.004 * fixe) << cas.activ;
    }
}

TEST(Kernels, HistogramWindowsArePoissonWithoutResolvingTime)
{
    Fichier f;
    ASSERT_TRUE(f.f.open(fichierExponentiel(100000, 21)));
    Histogramme h{};
    Sommes s;
    Statistique st;
    const int fenetres = 20000;
    for (int i = 0; i < fenetres; ++i) {
        Compteurs c;
        Lecture l;
        ASSERT_TRUE(fenetreHistogramme(f, 1, 100, false, c, l));
        st = entrerComptage(h, s, c.vrai);
    }
    // mean and variance of Poisson(4): sd of the mean sqrt(4/N), of the
    // variance sqrt((mu4 - sigma^4)/N) with mu4 = 4 (1 + 3 x 4)
    EXPECT_NEAR(st.moyenne1000 / 1000.0, 4.0, 5 * std::sqrt(4.0 / fenetres));
    EXPECT_NEAR(st.variance, 4.0, 5 * std::sqrt(36.0 / fenetres));
    // the histogram follows the Poisson law channel by channel
    for (int k = 0; k <= 10; ++k) {
        double p = std::exp(-4.0) * std::pow(4.0, k) / std::tgamma(k + 1.0);
        double attendu = p * fenetres;
        EXPECT_NEAR(h[static_cast<std::size_t>(k)], attendu, 5 * std::sqrt(attendu) + 2) << k;
    }
}

TEST(Kernels, ResolvingTimeNarrowsTheHistogram)
{
    Fichier f;
    ASSERT_TRUE(f.f.open(fichierExponentiel(100000, 22)));
    for (int type : {1, 2}) {
        Histogramme h{};
        Sommes s;
        Statistique st;
        for (int i = 0; i < 20000; ++i) {
            Compteurs c;
            Lecture l;
            ASSERT_TRUE(fenetreHistogramme(f, 1, 100, true, c, l));
            st = entrerComptage(h, s, type == 1 ? c.fixe : c.reconductible);
        }
        double m = st.moyenne1000 / 1000.0;
        EXPECT_LT(st.variance, 0.8 * m) << type;
        EXPECT_GT(m, 2.0);
    }
}

namespace {

// The counts of the counting screen's windows over the whole of a file read
// once in its order: their means per window and the standard errors of
// these means (the windows are independent, each reading its own values).
struct Fenetres
{
    double vrai = 0, fixe = 0, recond = 0;          // means per window
    double seVrai = 0, seFixe = 0, seRecond = 0;    // their standard errors
    long n = 0;
};

Fenetres fenetresDuFichier(const QString &chemin, zc::IntervalFile::Precision precision, int activ, std::int16_t tm)
{
    zc::IntervalFile f(precision);
    f.setReadInOrder(true);
    EXPECT_TRUE(f.open(chemin));
    auto lire = [&](float &a) {
        float v;
        if (!f.next(v) || f.restarts() > 0)
            return false;
        a = intervalleMicros(v, activ);
        return true;
    };
    double s[3] = {}, s2[3] = {};
    long n = 0;
    for (;;) {
        Compteurs c;
        Lecture l;
        if (!fenetreComptage(lire, tm, c, l))
            break; // the last window, cut by the end of the file, is left out
        const double x[3] = {static_cast<double>(c.vrai), static_cast<double>(c.fixe),
                             static_cast<double>(c.reconductible)};
        for (int i = 0; i < 3; ++i) {
            s[i] += x[i];
            s2[i] += x[i] * x[i];
        }
        ++n;
    }
    Fenetres r;
    r.n = n;
    double m[3], se[3];
    for (int i = 0; i < 3; ++i) {
        m[i] = s[i] / static_cast<double>(n);
        se[i] = std::sqrt((s2[i] / static_cast<double>(n) - m[i] * m[i]) / static_cast<double>(n));
    }
    r.vrai = m[0], r.fixe = m[1], r.recond = m[2];
    r.seVrai = se[0], r.seFixe = se[1], r.seRecond = se[2];
    return r;
}

// Expected counts of a window of T µs at n pulses per µs for a resolving time
// tau, the start of the window acting as a pulse: the extendable rule counts
// a pulse after tau whose interval exceeds tau, n (T - tau) e^(-n tau); the
// fixed rule counts the renewals of period tau + X (X exponential of mean
// 1/n) before T: the sum over k of P(k tau + Gamma(k, n) < T).
double attenduRecond(double n, double tau, double T) { return n * (T - tau) * std::exp(-n * tau); }

double attenduFixe(double n, double tau, double T)
{
    double somme = 0;
    for (int k = 1; k * tau < T; ++k) {
        const double x = n * (T - k * tau);
        // P(Poisson(x) >= k)
        double terme = std::exp(-x), cumul = 0;
        for (int j = 0; j < k; ++j) {
            cumul += terme;
            terme *= x / (j + 1);
        }
        somme += 1 - cumul;
    }
    return somme;
}

} // namespace

// The delivered file, to the tenth of a µs, against the continuous law: a
// resolving time of 100 µs acts as 100 µs. Read to the whole µs, the same
// values make it act as 100.5 µs and the counts fall several standard errors
// under the law.
TEST(Kernels, CountsOfTheDeliveredFileFollowTheContinuousLaw)
{
    const QString chemin = zt::suiteFile(QStringLiteral("SOLBEQ_12.IVD"));
    const double n = 40 * 100 * 1e-6, tau = 100, T = 10000;
    const Fenetres f = fenetresDuFichier(chemin, zc::IntervalFile::Precision::Tenths, 40, 100);
    ASSERT_GT(f.n, 90000);
    EXPECT_NEAR(f.vrai, n * T, 4 * f.seVrai);
    EXPECT_NEAR(f.recond, attenduRecond(n, tau, T), 4 * f.seRecond);
    EXPECT_NEAR(f.fixe, attenduFixe(n, tau, T), 4 * f.seFixe);

    // the test tells whole µs apart (here 5.5 and 4.5 standard errors low)
    const Fenetres entiers = fenetresDuFichier(chemin, zc::IntervalFile::Precision::Whole, 40, 100);
    EXPECT_LT(entiers.recond, attenduRecond(n, tau, T) - 3 * entiers.seRecond);
    EXPECT_LT(entiers.fixe, attenduFixe(n, tau, T) - 3 * entiers.seFixe);
}
