// The resolving-time rules and the statistics of SOLBEQ_12 with the suite's
// own reading and writing: counts over generated files of exponential
// intervals, read as the program reads them, against the physics; the
// delivered file's counts against the continuous law; and the mean and
// variance written as the window writes them.
#include "IntervalFile.h"
#include "Numbers.h"
#include "TempsMort.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace solbeq;

TEST(Kernels, StatisticsWrittenAsTheWindowWritesThem)
{
    EXPECT_EQ(zc::FORMAT_NOMBRE(varianceAffichee(222.0f)), QStringLiteral(" .222"));
    EXPECT_EQ(zc::FORMAT_NOMBRE(moyenneAffichee(1333.333f)), QStringLiteral(" 1.333"));
    EXPECT_EQ(zc::FORMAT_NOMBRE(varianceAffichee(0.0f)), QStringLiteral(" 0"));
}

namespace {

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
