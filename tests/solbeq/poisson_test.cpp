// The Poisson law of the histogram of counts: P(k; m) against a direct
// product, for large k and m too; the tail past the last channel; the
// expectations of a histogram summing to its number of counts; Pearson's
// chi-square over the classes expected at least 5 times, on hand cases.
#include "TempsMort.h"

#include <gtest/gtest.h>
#include <cmath>
#include <vector>

namespace {

// P(k; m) as a product of k factors m / i, times e^-m, in long double: no
// lgamma, no log of a factorial.
long double produit(int k, double m)
{
    long double lp = -static_cast<long double>(m);
    for (int i = 1; i <= k; ++i)
        lp += std::log(static_cast<long double>(m) / i);
    return std::exp(lp);
}

struct CasP
{
    int k;
    double m;
};

class PoissonLaw : public ::testing::TestWithParam<CasP>
{};

TEST_P(PoissonLaw, EqualsTheDirectProduct)
{
    const CasP c = GetParam();
    const long double attendu = produit(c.k, c.m);
    EXPECT_NEAR(solbeq::poisson(c.k, c.m), static_cast<double>(attendu), 1e-11 * static_cast<double>(attendu))
        << "k = " << c.k << ", m = " << c.m;
}

INSTANTIATE_TEST_SUITE_P(Cases, PoissonLaw,
                         ::testing::Values(CasP{0, 4}, CasP{3, 4}, CasP{4, 4}, CasP{10, 2.5}, CasP{80, 49},
                                           CasP{81, 4}, CasP{170, 150}, CasP{200, 150}, CasP{1000, 1000},
                                           CasP{1200, 1000}, CasP{5000, 4900.5}));

TEST(Poisson, EdgesOfTheLaw)
{
    EXPECT_EQ(solbeq::poisson(0, 0), 1.0);
    EXPECT_EQ(solbeq::poisson(1, 0), 0.0);
    EXPECT_EQ(solbeq::poisson(-1, 4), 0.0);
    // 171! overflows a double: the law does not.
    EXPECT_GT(solbeq::poisson(180, 170), 0.0);
    EXPECT_TRUE(std::isfinite(solbeq::poisson(180, 170)));
}

TEST(Poisson, SumsToOneForALargeMean)
{
    double s = 0;
    for (int k = 0; k <= 2000; ++k)
        s += solbeq::poisson(k, 1000);
    EXPECT_NEAR(s, 1.0, 1e-12);
}

TEST(Poisson, TailPastTheLastChannel)
{
    struct Cas
    {
        int k;
        double m;
    };
    for (const Cas c : {Cas{81, 4}, Cas{81, 49}, Cas{81, 60}, Cas{81, 80}, Cas{81, 120}, Cas{1, 0.5}, Cas{300, 250}}) {
        // the direct sum of the terms from k on, far past where they count
        long double s = 0;
        for (int i = c.k; i < c.k + 2000; ++i)
            s += produit(i, c.m);
        const double q = solbeq::queuePoisson(c.k, c.m);
        EXPECT_NEAR(q, static_cast<double>(s), 1e-10 * static_cast<double>(s) + 1e-15)
            << "k = " << c.k << ", m = " << c.m;
    }
    EXPECT_EQ(solbeq::queuePoisson(0, 4), 1.0);
    EXPECT_EQ(solbeq::queuePoisson(81, 0), 0.0);
}

TEST(Poisson, ExpectationsOfAHistogramSumToItsCounts)
{
    for (double m : {0.0, 0.5, 4.0, 49.0, 80.0, 120.0}) {
        const auto e = solbeq::attendusPoisson(500, m);
        double s = 0;
        for (double v : e)
            s += v;
        EXPECT_NEAR(s, 500.0, 1e-9) << "m = " << m;
        EXPECT_NEAR(e[4], 500.0 * static_cast<double>(produit(4, m)), 1e-9) << "m = " << m;
    }
}

TEST(Poisson, ChiSquareByHand)
{
    struct Cas
    {
        std::vector<std::int64_t> o;
        std::vector<double> e;
        double khi2;
        int classes, ecartees, ddl;
        bool calcule;
    };
    const Cas cas[] = {
        // 4/12 + 4/18 + 0 + 1/6; the class expected twice is left out
        {{10, 20, 30, 5, 1}, {12, 18, 30, 6, 2}, 4.0 / 12 + 4.0 / 18 + 1.0 / 6, 4, 1, 2, true},
        // exactly 5 is used; 4.999 is not
        {{7, 3, 9, 0}, {5, 4.999, 10, 0}, 4.0 / 5 + 1.0 / 10, 2, 2, 0, false},
        {{7, 3, 9, 2}, {5, 5, 10, 6}, 4.0 / 5 + 4.0 / 5 + 1.0 / 10 + 16.0 / 6, 4, 0, 2, true},
        // three classes: one degree of freedom
        {{0, 50, 50}, {25, 50, 25}, 25.0 + 0 + 25.0, 3, 0, 1, true},
    };
    for (const Cas &c : cas) {
        const solbeq::Khi2 k = solbeq::khi2(c.o.data(), c.e.data(), static_cast<int>(c.o.size()));
        EXPECT_EQ(k.calcule, c.calcule);
        EXPECT_EQ(k.classes, c.classes);
        EXPECT_EQ(k.ecartees, c.ecartees);
        EXPECT_EQ(k.ddl, c.ddl);
        if (c.calcule) {
            EXPECT_NEAR(k.valeur, c.khi2, 1e-12);
        }
    }
}

} // namespace
