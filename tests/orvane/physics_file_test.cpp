// The counting runs of the tube and chain model over generated interval data
// files, read as the program reads them: no count below the avalanche
// threshold, and the counting rate of a non-paralysable dead time.
#include "Physique.h"

#include "IntervalFile.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orv;

namespace {

// Counting run at the defaults over a file: the count reached at `secondes`.
Compteur compterFichier(const QString &path, std::int16_t activ, float secondes, std::int16_t ht = 1000,
                        std::int16_t seuil = 480)
{
    zc::IntervalFile f;
    EXPECT_TRUE(f.open(path));
    Compteur c;
    float v;
    while (f.next(v)) {
        float a = intervalle(v, activ);
        if (a < 1.0f)
            continue;
        pasCompteur(c, a, ht, 500, 500, seuil);
        if (finComptage(c, 10000000, secondes))
            break;
    }
    return c;
}

} // namespace

TEST(Physique, NoCountBelowTheAvalancheThresholdStopsAfter10s)
{
    QString folder = zt::tempFolder();
    QString path = zt::writeExponentialFile(folder, QStringLiteral("ORVANE_12.IVD"), 40000, 7);
    Compteur c = compterFichier(path, 20, 1e7f, 450);
    EXPECT_EQ(c.comptage, 0);
    EXPECT_GE(c.tempsComptage, 1e7f);
    EXPECT_LT(c.tempsComptage, 1e7f + 40000.0f);
    Compteur d = compterFichier(path, 20, 1e7f, 525, 600);
    EXPECT_EQ(d.comptage, 0);
    EXPECT_GE(d.tempsComptage, 1e7f);
}

TEST(Physique, NonParalysableDeadTimeCountingRate)
{
    // n / (1 + n tau) at 2000 int/s and tau = 346.6 µs: 1181 per second.
    const double n = 2000, tau = tempsMort(1000, 500, 500) * 1e-6;
    const double attendu = 10 * n / (1 + n * tau);
    EXPECT_NEAR(attendu, 11812, 1);
    // Counts of a dead-time counter vary less than Poisson: N / (1 + n tau)^2.
    const double sigma = std::sqrt(attendu / ((1 + n * tau) * (1 + n * tau)));
    QString folder = zt::tempFolder();
    for (unsigned seed : {11u, 12u, 13u}) {
        QString path = zt::writeExponentialFile(folder, QStringLiteral("f%1.IVD").arg(seed), 30000, seed);
        Compteur c = compterFichier(path, 20, 10.0f);
        EXPECT_NEAR(c.comptage, attendu, 4 * sigma) << seed;
        EXPECT_GE(c.tempsComptage, 1e7f);
    }
}
