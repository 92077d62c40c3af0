// The tube and chain model on its own: recovery of the anode, dead time,
// the series of the detector screen and the counting step of the runs. A
// program of its own that links the model alone; the counting runs over
// generated data files are in physics_file_test.cpp.
#include "Physique.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace orv;

namespace {

TableInteractions serie(const std::vector<int> &instants)
{
    TableInteractions t{};
    t[0] = static_cast<std::int16_t>(instants.size());
    for (std::size_t i = 0; i < instants.size(); ++i)
        t[i + 1] = static_cast<std::int16_t>(instants[i]);
    return t;
}

} // namespace

TEST(Physique, IntervalIsValueTimes40OverRateCode)
{
    EXPECT_FLOAT_EQ(intervalle(250, 20), 500.0f);
    EXPECT_FLOAT_EQ(intervalle(5, 320), 0.625f);
    EXPECT_FLOAT_EQ(intervalle(100, 1), 4000.0f);
    EXPECT_FLOAT_EQ(intervalle(1, 320), 0.125f);
}

TEST(Physique, DeadTimeAtTheDefaults)
{
    // RC ln(HT / (HT - 500)) = 500 ln 2
    EXPECT_NEAR(tempsMort(1000, 500, 500), 346.57, 0.01);
    EXPECT_TRUE(std::isinf(tempsMort(500, 500, 500)));
    EXPECT_TRUE(std::isinf(tempsMort(450, 500, 500)));
}

TEST(Physique, RecoveryInTheRunsReachesTheThresholdAt347us)
{
    struct Cas { int depuis; int volts; };
    for (Cas c : {Cas{0, 0}, Cas{200, 329}, Cas{346, 499}, Cas{347, 500}, Cas{348, 501}, Cas{500, 632},
                  Cas{5000, 999}, Cas{100000, 1000}})
        EXPECT_EQ(tensionRun(c.depuis, 500, 1000), c.volts) << c.depuis;
    EXPECT_EQ(tensionRun(10000000, 500, 450), 450);
}

TEST(Physique, RecoveryOnTheDetectorScreen)
{
    // one µs after the avalanche at 1000 V: 1.998 V, written as 1
    EXPECT_FLOAT_EQ(tensionSerie(0, 1, 500, 1000), 1.0f);
    EXPECT_FLOAT_EQ(tensionSerie(100, 100 + 199, 500, 1000), 328.0f);
    EXPECT_FLOAT_EQ(tensionSerie(100, 100 + 347, 500, 1000), 500.0f);
    EXPECT_FLOAT_EQ(tensionSerie(100, 100 + 348, 500, 1000), 501.0f);
}

TEST(Physique, SeriesBuilderAddsIntervalsFromOne)
{
    TableInteractions t;
    t.fill(7);
    ConstructionSerie s(t);
    EXPECT_EQ(t[5], 0); // cleared
    EXPECT_TRUE(s.ajouter(0.125f)); // 1.125
    EXPECT_TRUE(s.ajouter(99.5f));  // 100.625
    EXPECT_TRUE(s.ajouter(0.5f));   // 101.125
    EXPECT_TRUE(s.ajouter(11898.0f)); // 11999.125
    EXPECT_FALSE(s.ajouter(0.875f)); // 12000: complete
    EXPECT_EQ(s.nombre(), 4);
    EXPECT_EQ(t[1], 1);
    EXPECT_EQ(t[2], 100);
    EXPECT_EQ(t[3], 101);
    EXPECT_EQ(t[4], 11999);
    EXPECT_EQ(t[5], 0);
}

TEST(Physique, SeriesBuilderStopsAt800)
{
    TableInteractions t;
    ConstructionSerie s(t);
    int n = 0;
    while (s.ajouter(1.0f))
        ++n;
    EXPECT_EQ(n, 800);
    EXPECT_EQ(t[0], 800);
    EXPECT_EQ(t[800], 801);
}

TEST(Physique, FirstInteractionAvalanchesLaterOnesNeedMoreThan500V)
{
    TableTension v;
    // avalanche at 100; 100 + 348 is lost (500 V the µs before), 100 + 349 fires
    int n = evolutionTension(serie({100, 448, 449, 449}), 1000, 500, 500, v);
    EXPECT_EQ(n, 2);
    EXPECT_FLOAT_EQ(v[99], 1000.0f);
    EXPECT_FLOAT_EQ(v[100], 0.0f);
    EXPECT_FLOAT_EQ(v[447], 500.0f);
    EXPECT_FLOAT_EQ(v[448], 501.0f);
    EXPECT_FLOAT_EQ(v[449], 0.0f);
    EXPECT_FLOAT_EQ(v[450], 1.0f);
    EXPECT_FLOAT_EQ(v[0], 0.0f);
    EXPECT_FLOAT_EQ(v[12001], 0.0f);
}

TEST(Physique, LostInteractionLeavesTheRecoveryRunning)
{
    TableTension v;
    int n = evolutionTension(serie({1000, 1200}), 1000, 500, 500, v);
    EXPECT_EQ(n, 1);
    EXPECT_FLOAT_EQ(v[1199], 328.0f);
    EXPECT_FLOAT_EQ(v[1200], tensionSerie(1000, 1200, 500, 1000));
    EXPECT_GT(v[1201], v[1200]);
}

TEST(Physique, InteractionsInTheSameMicrosecondCountOnce)
{
    TableTension v;
    int n = evolutionTension(serie({50, 50, 50, 1000}), 1000, 500, 500, v);
    EXPECT_EQ(n, 2);
    EXPECT_FLOAT_EQ(v[50], 0.0f);
    EXPECT_FLOAT_EQ(v[51], 1.0f);
    EXPECT_FLOAT_EQ(v[1000], 0.0f);
}

TEST(Physique, EmptySeriesRecoversFromZeroAtMicrosecondZero)
{
    TableTension v;
    EXPECT_EQ(evolutionTension(serie({}), 1000, 500, 500, v), 0);
    EXPECT_FLOAT_EQ(v[1], 1.0f);
    EXPECT_FLOAT_EQ(v[12000], 1000.0f);
    EXPECT_FLOAT_EQ(v[500], tensionSerie(0, 500, 500, 1000));
}

TEST(Physique, AtOrBelowTheThresholdTheVoltageIsFlat)
{
    for (std::int16_t ht : {std::int16_t(450), std::int16_t(500)}) {
        TableTension v;
        EXPECT_EQ(evolutionTension(serie({10, 2000, 5000}), ht, 500, 500, v), 0);
        for (int t = 1; t <= 12000; t += 499)
            EXPECT_FLOAT_EQ(v[t], ht);
    }
}

// The runs follow the detector screen: a high voltage that does not exceed
// the avalanche threshold never fires the tube, however long the wait (the
// recovery 1 - e^(-t/RC) rounds to 1 after about 37 RC, the anode voltage to
// HT itself).
TEST(Physique, AtOrBelowTheThresholdTheRunsNeverAvalanche)
{
    for (std::int16_t ht : {std::int16_t(450), std::int16_t(500)}) {
        for (std::int16_t rc : {std::int16_t(100), std::int16_t(500), std::int16_t(1000)}) {
            Compteur c;
            for (float a : {1.0f, 347.0f, 18500.0f, 40000.0f, 1310680.0f, 1310680.0f}) {
                const Interaction r = pasCompteur(c, a, ht, rc, 500, 480);
                EXPECT_FALSE(r.avalanche) << ht << " V, RC " << rc << ", " << r.depuis << " us";
            }
            EXPECT_EQ(c.comptage, 0);
        }
    }
    // just above it, the tube fires once the anode is back above 500 V
    Compteur c;
    EXPECT_TRUE(pasCompteur(c, 40000.0f, 501, 500, 500, 480).avalanche);
}

TEST(Physique, FullTableIsNeverReadPastItsEnd)
{
    TableInteractions t{};
    t[0] = 800;
    for (int i = 1; i <= 800; ++i)
        t[i] = static_cast<std::int16_t>(i * 14);
    TableTension v;
    int n = evolutionTension(t, 1000, 100, 500, v);
    EXPECT_GT(n, 1);
    EXPECT_FLOAT_EQ(v[14], 0.0f);
}

TEST(Physique, CountingStepRoundsTheSumHalfToEven)
{
    Compteur c;
    pasCompteur(c, 2.5f, 1000, 500, 500, 480);
    EXPECT_EQ(c.temps, 2);
    pasCompteur(c, 1.0f, 1000, 500, 500, 480); // 3
    pasCompteur(c, 0.5f + 1.0f, 1000, 500, 500, 480); // 4.5 -> 4
    EXPECT_EQ(c.temps, 4);
    pasCompteur(c, 1.5f, 1000, 500, 500, 480); // 5.5 -> 6
    EXPECT_EQ(c.temps, 6);
    EXPECT_EQ(c.tempsComptage, 2.5 + 1.0 + 1.5 + 1.5);
}

TEST(Physique, RunAvalanchesOnce347usHavePassed)
{
    struct Cas { float a; bool avalanche; };
    for (Cas k : {Cas{346.0f, false}, Cas{346.4f, false}, Cas{346.5f, false}, Cas{346.6f, true},
                  Cas{347.0f, true}, Cas{2000.0f, true}}) {
        Compteur c;
        Interaction r = pasCompteur(c, k.a, 1000, 500, 500, 480);
        EXPECT_EQ(r.avalanche, k.avalanche) << k.a;
        EXPECT_EQ(r.comptee, k.avalanche) << k.a;
        EXPECT_EQ(c.temps, k.avalanche ? 0 : static_cast<int>(std::nearbyint(k.a)));
        EXPECT_EQ(c.comptage, k.avalanche ? 1 : 0);
    }
    // a lost interaction leaves the time running: 200 + 147 fires
    Compteur c;
    EXPECT_FALSE(pasCompteur(c, 200, 1000, 500, 500, 480).avalanche);
    Interaction r = pasCompteur(c, 147, 1000, 500, 500, 480);
    EXPECT_TRUE(r.avalanche);
    EXPECT_EQ(r.depuis, 347);
    EXPECT_EQ(r.tension, 500);
}

TEST(Physique, DiscriminatorCountsAboveItsThresholdOnly)
{
    // 525 V: avalanches of at most 525 V, none above 6.00 V
    Compteur c;
    Interaction r = pasCompteur(c, 100000, 525, 500, 500, 600);
    EXPECT_TRUE(r.avalanche);
    EXPECT_EQ(r.tension, 525);
    EXPECT_FALSE(r.comptee);
    // a pulse exactly at the threshold is not counted
    Compteur d;
    r = pasCompteur(d, 100000, 600, 500, 500, 600);
    EXPECT_TRUE(r.avalanche);
    EXPECT_FALSE(r.comptee);
    r = pasCompteur(d, 100000, 601, 500, 500, 600);
    EXPECT_TRUE(r.comptee);
}

TEST(Physique, EndConditionsInTheirOrder)
{
    Compteur c;
    c.comptage = 1600;
    EXPECT_TRUE(finComptage(c, 1600, 1e7f));
    c.comptage = 1599;
    c.tempsComptage = 1e7f;
    EXPECT_FALSE(finComptage(c, 1600, 1e7f));
    c.comptage = 0;
    EXPECT_TRUE(finComptage(c, 1600, 1e7f)); // 10 s without a count
    c.tempsComptage = 9999999.0f;
    EXPECT_FALSE(finComptage(c, 1600, 1e7f));
    c.comptage = 3;
    c.tempsComptage = 999999.0f;
    EXPECT_FALSE(finComptage(c, 10000000, 1.0f));
    c.tempsComptage = 1000000.0f;
    EXPECT_TRUE(finComptage(c, 10000000, 1.0f));
}
