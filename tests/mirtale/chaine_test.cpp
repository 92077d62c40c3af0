// The alpha chain on its own, without a window: the series of interactions,
// the alpha lines, the preamplifier signal and the shaping amplifier (the
// A.D.C.'s measurement: mesure_test.cpp).
#include "ChaineAlpha.h"
#include "ChaineSeule.h"
#include "PicModele.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <bit>
#include <limits>
#include <random>
#include <vector>

using namespace mir;
using namespace mirtest;

// ---------------------------------------------------------------------------
// Series

TEST(Serie, FirstIntervalBroughtInto10To50us)
{
    // Each case pairs a first drawn value with the first interval stored: 5, 0 and −400 are raised
    // to 10 µs, 80 is lowered to 50 µs and 30 is kept as it is.
    struct Cas { float valeur; int premier; };
    for (Cas c : {Cas{5, 10}, Cas{80, 50}, Cas{30, 30}, Cas{0, 10}, Cas{-400, 10}}) {
        TableEntiers t{};
        EtatSerie e;
        float prec;
        // One step on an empty table stores that interval; entry 0 of the table counts the stored
        // intervals and entry 1 holds the first of them.
        ASSERT_EQ(pasSerieDetecteur(t, e, c.valeur, 40, false, prec), Pas::Ajoutee);
        EXPECT_EQ(t[0], 1);
        EXPECT_EQ(t[1], c.premier) << c.valeur;
        EXPECT_EQ(e.CHARGE_I, 0);
    }
}

TEST(Serie, PeriodicGeneratorAt4000PerSecond)
{
    // With the last argument true, every stored interval after the first is 250 µs whatever the
    // values 999, 1 and 7 say, so the periodic generator does not follow the value list.
    Valeurs l({999, 1, 7});
    TableEntiers t{};
    serieDetecteur(t, l, 40, true);
    // 50, 300, 550 ... the last below 24000 µs: 50 + 250 × 95 = 23800
    ASSERT_EQ(t[0], 96);
    EXPECT_EQ(t[1], 50);
    for (int k = 2; k <= 96; ++k)
        EXPECT_EQ(t[static_cast<std::size_t>(k)], 250);
}

TEST(Serie, AnIntervalReaching24000EndsTheSeriesWithoutIt)
{
    // 50 then 23950 reaches exactly 24000
    TableEntiers t{};
    EtatSerie e;
    float prec;
    EXPECT_EQ(pasSerieDetecteur(t, e, 50, 40, false, prec), Pas::Ajoutee);
    // Reaching 24000 exactly already ends the series: the step answers Finie and the count stays
    // at 1, so the second interval is not stored.
    EXPECT_EQ(pasSerieDetecteur(t, e, 23950, 40, false, prec), Pas::Finie);
    EXPECT_EQ(t[0], 1);
    // TEMPS_S stays at 50, the time of the last stored interval, while B_S takes the total 50 +
    // 23950 that ended the series.
    EXPECT_EQ(e.TEMPS_S, 50.0f);
    EXPECT_EQ(e.B_S, 24000.0f);
}

TEST(Serie, ValuesThatNeverAddUpStopAtTheTable)
{
    for (float v : {0.0f, -250.0f}) {
        Valeurs l({v});
        TableEntiers t{};
        serieDetecteur(t, l, 40);
        // Zero and negative values never bring the running time to 24000, so only the table's
        // capacity MAX_INTERACTIONS stops the series, for the detector series and for the
        // pole-zero series alike.
        EXPECT_EQ(t[0], MAX_INTERACTIONS) << v;
        TableEntiers t2{};
        EtatSerie e;
        int n = 0;
        // The bound n < 20000 keeps the loop finite should the step keep answering Ajoutee.
        while (pasSeriePoleZero(t2, e, v, 40, false) == Pas::Ajoutee && n < 20000)
            ++n;
        EXPECT_EQ(t2[0], MAX_INTERACTIONS) << v;
    }
}

TEST(Serie, PoleZeroSeriesStoresTheLastIntervalWithinRange)
{
    // 500 int/s: periodic intervals of 2000 µs, the twelfth reaches 24000 µs
    TableEntiers t{};
    EtatSerie e;
    int n = 0;
    // Rate 5 gives eight times the 250 µs spacing of rate 40 above; 2000 × 12 = 24000, and unlike
    // the detector series the interval that reaches the limit is kept, so the count is 12 and
    // entry 12 is still 2000.
    while (pasSeriePoleZero(t, e, 250, 5, true) == Pas::Ajoutee)
        ++n;
    EXPECT_EQ(t[0], 12);
    EXPECT_EQ(t[1], 2000);
    EXPECT_EQ(t[12], 2000);
    // A last interval past the 16-bit range is held at 32767 µs.
    TableEntiers t2{};
    EtatSerie e2;
    EXPECT_EQ(pasSeriePoleZero(t2, e2, 20, 40, false), Pas::Ajoutee);
    // The huge value both ends the series and is stored: the step answers Finie, yet the count
    // rises to 2.
    EXPECT_EQ(pasSeriePoleZero(t2, e2, 1.0e6f, 40, false), Pas::Finie);
    EXPECT_EQ(t2[0], 2);
    EXPECT_EQ(t2[2], 32767);
}

// ---------------------------------------------------------------------------
// Alpha lines and spread

TEST(Raies, DrawPicksTheFirstLineWhoseBoundIsReached)
{
    struct Cas { const char *source; double tirage; double energie; };
    // The 211 Bi pair straddles a bound: a draw of exactly 84.0 still gives 6623 keV while 84.0001
    // moves on to 6279 keV, so a draw equal to a line's bound stays on that line; a draw of 0.0
    // takes the first line of 239 Pu.
    for (Cas c : {Cas{"211 Bi", 84.0, 6623}, Cas{"211 Bi", 84.0001, 6279}, Cas{"239 Pu", 99.8, 4447.6},
                  Cas{"239 Pu", 99.95, 5075.6}, Cas{"239 Pu", 0.0, 5156}, Cas{"233 U", 97.6, 4783},
                  Cas{"241 Am", 99.5, 5544}, Cas{"226 Ra", 99.0, 4602}}) {
        const Emetteur e = emetteur(c.source);
        EXPECT_DOUBLE_EQ(raieTiree(e.raies, c.tirage), c.energie) << c.source << " " << c.tirage;
    }
}

TEST(Raies, SpreadIsZeroWhenHundredValuesMake25000)
{
    Valeurs l({250});
    Fixe h(0.9f); // 211 Bi: past 84 → 6279 keV
    Tirage t;
    ASSERT_TRUE(tirageEnergie(emetteur("211 Bi"), 6623, l, h, t));
    // Exactly 100 values are read, the point where 100 × 250 reaches 25000.
    EXPECT_EQ(l.lues, 100u);
    // DECAL_S is the distance from the energy argument to the drawn line: 6623 − 6279 = 344.
    EXPECT_FLOAT_EQ(t.DECAL_S, 344.0f);
    EXPECT_FLOAT_EQ(t.VARIANCE_S, -344.0f);
    // The same value list serves a second draw; 218 Po at 6002 keV gets no spread either.
    ASSERT_TRUE(tirageEnergie(emetteur("218 Po"), 6002, l, h, t));
    EXPECT_EQ(t.VARIANCE_S, 0.0f);
}

TEST(Raies, SpreadOfASourceAndOfAGenerator)
{
    // values of 200: 125 of them reach 25000, a spread of 25
    Valeurs l({200});
    Fixe h(0.0f);
    Tirage t;
    ASSERT_TRUE(tirageEnergie(emetteur("241 Am"), 5486, l, h, t));
    // A spread of 25 enters VARIANCE_S divided by 3 for 241 Am at 5486 keV.
    EXPECT_FLOAT_EQ(t.VARIANCE_S, 25.0f / 3.0f);
    ASSERT_TRUE(tirageEnergie(emetteur("220 Rn"), 6228, l, h, t));
    // At 6228 keV the same spread grows with the square root of the energy ratio to 5486: 25/3 ×
    // √(6228 / 5486) ≈ 8.88.
    EXPECT_NEAR(t.VARIANCE_S, 25.0 / 3.0 * std::sqrt(6228.0 / 5486.0), 1e-4);
    ASSERT_TRUE(tirageEnergie(emetteur("Etalon1"), 6228, l, h, t));
    // Etalon1 gets half the 241 Am figure, 25/6, with no energy factor although it is asked for
    // 6228 keV.
    EXPECT_FLOAT_EQ(t.VARIANCE_S, 25.0f / 6.0f);
}

TEST(Raies, SpreadCarriesItsSumAcrossTheRestartOfAShortFile)
{
    // a file of ten values summing to 2500: the sum goes on across the restarts
    Valeurs l(std::vector<float>(10, 250.0f));
    Fixe h(0.0f);
    Tirage t;
    ASSERT_TRUE(tirageEnergie(emetteur("222 Rn"), 5489, l, h, t));
    // Ten passes over the ten values make the 100 reads whose sum reaches 25000, so the sum
    // carries over each restart of the file instead of starting again.
    EXPECT_EQ(l.lues, 100u);
    EXPECT_EQ(t.VARIANCE_S, 0.0f);
}

TEST(Raies, AFileThatNeverSumsUpIsRefused)
{
    for (float v : {0.0f, -5.0f}) {
        Valeurs l({v});
        Fixe h(0.0f);
        Tirage t;
        EXPECT_FALSE(tirageEnergie(emetteur("220 Rn"), 6228, l, h, t)) << v;
        // Each refusal stops after MAX_VALEURS_DISPERSION reads, the cap on a sum that never
        // reaches its target.
        EXPECT_EQ(l.lues, static_cast<std::size_t>(MAX_VALEURS_DISPERSION));
    }
    Valeurs vide({});
    Fixe h(0.0f);
    Tirage t;
    // An empty file is refused as well.
    EXPECT_FALSE(tirageEnergie(emetteur("220 Rn"), 6228, vide, h, t));
}

// ---------------------------------------------------------------------------
// Preamplifier

TEST(Preampli, StepDecaysTo1OverEAfter200SamplesAt500)
{
    Chaine c;
    c.intervalles[0] = 1;
    c.intervalles[1] = 10; // sample 50
    SansDispersion tireur;
    // Intervals are in microseconds at five samples each, so 10 µs places the step at sample 50;
    // dates[0] receives the pulse count and the later entries their samples.
    signalPreampli(c.intervalles, 6228, 500, tireur, c.preampli, c.dates);
    EXPECT_EQ(c.dates[0], 1);
    EXPECT_EQ(c.dates[1], 50);
    EXPECT_FLOAT_EQ(c.preampli[50], 6228.0f);
    // Nothing precedes the step: sample 49 is still zero.
    EXPECT_EQ(c.preampli[49], 0.0f);
    // Each sample scales the trace by e^(−2.5 / 500), so 200 samples later the ratio is e^(−200 ×
    // 2.5 / 500) = e^(−1).
    EXPECT_NEAR(c.preampli[250] / c.preampli[50], std::exp(-1.0), 1e-6);
    EXPECT_NEAR(c.preampli[51] / c.preampli[50], std::exp(-2.5 / 500), 1e-7);
}

TEST(Preampli, CoincidentInteractionsShareOnePulseAndTheLastEnergy)
{
    // intervals 10, 0 and 20 µs: pulses at samples 50 and 150
    Chaine c;
    c.intervalles[0] = 3;
    c.intervalles[1] = 10;
    c.intervalles[2] = 0;
    c.intervalles[3] = 20;
    SansDispersion tireur;
    signalPreampli(c.intervalles, 1000, 500, tireur, c.preampli, c.dates);
    // The zero interval merges the second interaction into the first pulse, so two dates are kept
    // from three interactions, while an energy is still drawn for each of the three.
    EXPECT_EQ(c.dates[0], 2);
    EXPECT_EQ(c.dates[1], 50);
    EXPECT_EQ(c.dates[2], 150);
    EXPECT_EQ(tireur.tirages, 3);
    EXPECT_FLOAT_EQ(c.preampli[50], 1000.0f); // replaced, not added
}

TEST(Preampli, PulsesUpToSample12000AndNoneForAFirstIntervalOf0)
{
    Chaine c;
    c.intervalles[0] = 2;
    c.intervalles[1] = 1200;
    c.intervalles[2] = 1200; // sample 12000
    SansDispersion tireur;
    signalPreampli(c.intervalles, 1000, 500, tireur, c.preampli, c.dates);
    EXPECT_EQ(c.dates[0], 2);
    EXPECT_EQ(c.dates[2], 12000);
    // One more microsecond moves the second pulse to sample 12005, past sample 12000, so it is
    // dropped and the count falls to 1.
    c.intervalles[2] = 1201;
    signalPreampli(c.intervalles, 1000, 500, tireur, c.preampli, c.dates);
    EXPECT_EQ(c.dates[0], 1);
    // With a first interval of 0 no pulse is kept at all, not even the later one at sample 6005.
    c.intervalles[1] = 0;
    signalPreampli(c.intervalles, 1000, 500, tireur, c.preampli, c.dates);
    EXPECT_EQ(c.dates[0], 0);
    // Sample 12000 ends at zero, so nothing from the earlier calls lingers in the trace once no
    // pulse is kept.
    EXPECT_EQ(c.preampli[12000], 0.0f);
}

// ---------------------------------------------------------------------------
// Shaping

TEST(MiseEnForme, StepPeaksAt_W1WD_MinusWD2Over4_AfterWPlusHalfWD)
{
    // A lasting step of height E with no decay: two moving sums of W + 1
    // samples then a difference over WD samples give a trapezoid whose top is
    // (W + 1) WD − floor(WD² / 4) E, reached W + floor(WD / 2) samples after
    // the step (for WD ≤ 2W + 1).
    struct Cas { std::int16_t rcInt, rcDer; };
    const float E = 6228.0f;
    const int s0 = 300;
    for (Cas k : {Cas{30, 30}, Cas{10, 10}, Cas{30, 10}, Cas{20, 40}, Cas{50, 100}, Cas{100, 100}, Cas{60, 50},
                  Cas{100, 10}}) {
        Chaine c;
        for (int s = s0; s <= ECHANTILLONS; ++s)
            c.preampli[static_cast<std::size_t>(s)] = E;
        // A coefficient of 0 leaves pz equal to the bare difference of the sums, as the derivation
        // case below shows.
        c.mettreEnForme(k.rcInt, k.rcDer, 0.0f);
        // The sum and difference widths are half the RC settings, rounded down by integer
        // division.
        const int W = k.rcInt / 2, WD = k.rcDer / 2;
        // For rcInt 20 and rcDer 40: W = 10 and WD = 20, so the top is (11 × 20 − 100) E = 120 E,
        // reached at 300 + 10 + 10 = 320.
        const double pic = ((W + 1) * WD - (WD * WD) / 4) * static_cast<double>(E);
        const int ou = s0 + W + WD / 2;
        EXPECT_DOUBLE_EQ(c.pz[static_cast<std::size_t>(ou)], pic) << W << " " << WD;
        float plusHaut = 0;
        for (int t = 1; t <= ECHANTILLONS; ++t)
            plusHaut = std::max(plusHaut, c.pz[static_cast<std::size_t>(t)]);
        // The formula's sample must also be the trace's maximum, with no higher value anywhere
        // else.
        EXPECT_EQ(plusHaut, c.pz[static_cast<std::size_t>(ou)]);
        // The peak search finds it.
        c.dates[0] = 1;
        c.dates[1] = static_cast<std::int16_t>(s0);
        // Given that single date, the measurement's peak search must return the same top.
        EXPECT_DOUBLE_EQ(mesurer(c.dates, c.pz, 1, k.rcInt, k.rcDer, 1.0f).P, pic);
    }
}

TEST(MiseEnForme, DefaultsGive184EAt22Samples)
{
    Chaine c;
    for (int s = 100; s <= ECHANTILLONS; ++s)
        c.preampli[static_cast<std::size_t>(s)] = 1.0f;
    c.mettreEnForme(30, 30, 0.0f);
    // W = WD = 15: 16 × 15 − floor(225 / 4) = 240 − 56 = 184, reached at 100 + 15 + 7 = 122.
    EXPECT_EQ(c.pz[122], 184.0f);
    EXPECT_LT(c.pz[121], 184.0f);
    EXPECT_LT(c.pz[123], 184.0f);
    // the sums at the start of the trace are cut at sample 0
    EXPECT_EQ(c.integre[5], 0.0f);
}

TEST(MiseEnForme, EachOutputIsTheOrderedSumOfItsOwnWindow)
{
    // Values of very different sizes make the order of addition show.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    for (std::int16_t rc : {10, 30, 100}) {
        TableSignal in{}, out{};
        for (int t = 1; t <= ECHANTILLONS; ++t)
            in[static_cast<std::size_t>(t)] = u(rng) * std::pow(10.0f, static_cast<float>(t % 9));
        sommeGlissante(in, largeurIntegration(rc), out);
        const int W = rc / 2;
        for (int t = 1; t <= DERNIER_FILTRE; ++t) {
            float acc = 0.0f;
            // The window is cut at index 0, so the early outputs sum fewer than W + 1 samples.
            for (int i = std::max(0, t - W); i <= t; ++i)
                acc = acc + in[static_cast<std::size_t>(i)];
            ASSERT_EQ(out[static_cast<std::size_t>(t)], acc) << rc << " " << t;
        }
        // Only indices 1 to DERNIER_FILTRE are computed; the first and last entries stay zero.
        EXPECT_EQ(out[0], 0.0f);
        EXPECT_EQ(out[DERNIER_INDICE], 0.0f);
    }
}

TEST(MiseEnForme, FirstWDSamplesOfTheDerivationAreZero)
{
    Chaine c;
    for (std::size_t s = 1; s <= ECHANTILLONS; ++s)
        c.preampli[s] = 1.0f;
    // rcDer 100 gives WD = 50: the difference reaches 50 samples back, so outputs 1 to 50 have
    // nothing to subtract and stay zero.
    c.mettreEnForme(30, 100, 0.0f);
    for (std::size_t t = 1; t <= 50; ++t)
        EXPECT_EQ(c.derive[t], 0.0f) << t;
    EXPECT_GT(c.derive[51], 0.0f);
    // With a pole-zero coefficient of 0 the output is the derivation unchanged.
    for (std::size_t t = 1; t <= DERNIER_FILTRE; ++t)
        ASSERT_EQ(c.pz[t], c.derive[t]);
}

TEST(MiseEnForme, PoleZeroCancelsTheExponentialTail)
{
    // One pulse, decay 500: on its tail the derivation is the integrated
    // signal times (1 − e^(2.5 WD / 500)); the coefficient e^(2.5 WD / 500) − 1
    // brings it to zero, 0 leaves the undershoot of about 7.8 %.
    const double exact = std::exp(2.5 * 15 / 500) - 1;
    // Pins the coefficient for WD = 15 and a decay of 500.
    EXPECT_NEAR(exact, 0.0778842, 1e-7);
    Chaine c;
    c.intervalles[0] = 1;
    c.intervalles[1] = 20; // sample 100
    SansDispersion tireur;
    signalPreampli(c.intervalles, 6228, 500, tireur, c.preampli, c.dates);
    // The rounded 0.077884 must cancel as well as the exact value, within one part in a million of
    // the integrated signal, while 0 is checked against the undershoot ratio.
    for (float coef : {static_cast<float>(exact), 0.077884f, 0.0f}) {
        c.mettreEnForme(30, 30, coef);
        // The check starts 45 samples after the pulse, 100 + 2 × 15 + 15, and runs far into the
        // tail.
        for (int t = 100 + 2 * 15 + 15; t <= 2000; ++t) {
            const double i = c.integre[static_cast<std::size_t>(t)];
            const double pz = c.pz[static_cast<std::size_t>(t)];
            if (coef != 0.0f)
                ASSERT_LE(std::abs(pz), 1e-6 * i) << coef << " " << t;
            else
                ASSERT_NEAR(pz / i, -exact, 2e-6) << t;
        }
    }
}
