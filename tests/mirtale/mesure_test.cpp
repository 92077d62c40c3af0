// The A.D.C. of the alpha chain on its own, without a window: the peak and
// its channel, the pile-up rejection and the verdict, a constant chain's
// channels and the amplitude correction.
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
// Measurement

TEST(Mesure, ChannelRoundsHalvesUpAndNeverFallsBelow1)
{
    struct Cas { float v; int canal; };
    for (Cas c : {Cas{1234.5f, 1235}, Cas{std::nextafter(1234.5f, 0.0f), 1234}, Cas{1234.49f, 1234},
                  Cas{0.7f, 1}, Cas{0.2f, 1}, Cas{-40.0f, 1}, Cas{std::nanf(""), 1}, Cas{15000.0f, 15000},
                  Cas{-std::numeric_limits<float>::infinity(), 1}, Cas{2.5f, 3}, Cas{3.5f, 4}})
        EXPECT_EQ(canal(c.v), c.canal) << c.v;
    EXPECT_EQ(canal(plafond(1e30f)), 15000);
    EXPECT_EQ(canal(plafond(std::numeric_limits<float>::infinity())), 15000);
}

TEST(Mesure, AmplitudeInMvIsTheProductRoundedDown)
{
    struct Cas { float coef; float p; std::int64_t mv; };
    for (Cas c : {Cas{0.006999256f, 1.0e6f, static_cast<std::int64_t>(std::floor(0.006999256f * 1.0e6f))},
                  Cas{1.0f, 4.0e10f, 40000000000LL}, Cas{1.0f, 5.6e16f, static_cast<std::int64_t>(5.6e16f)},
                  Cas{0.5f, -3.0f, -2}, Cas{1.0f, std::nanf(""), 0}, Cas{0.007f, -1000.0f, -7},
                  Cas{1.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<std::int64_t>::max()}})
        EXPECT_EQ(amplitudeMv(c.coef, c.p), c.mv) << c.p;
}

TEST(Mesure, PeakWindowAndFirstLocalMaximum)
{
    TableEntiers d{};
    TableSignal pz{};
    d[0] = 1;
    d[1] = 1000;
    // a first hump at +15 .. +20 and a higher one later: the first is taken
    for (int t = 1015; t <= 1020; ++t)
        pz[static_cast<std::size_t>(t)] = static_cast<float>(t - 1010);
    pz[1021] = 3;
    pz[1030] = 500;
    Mesure m = mesurer(d, pz, 1, 30, 30, 1.0f);
    EXPECT_EQ(m.P, 10.0f);
    EXPECT_EQ(m.I1_I, 1000);
    // nothing before the window's start counts
    pz[1014] = 900;
    EXPECT_EQ(mesurer(d, pz, 1, 30, 30, 1.0f).P, 10.0f);
    // a window past the trace's end (11985 .. 12015) is cut at sample 12000:
    // a top at 12000 is taken, one past it is not; a window that starts past
    // the end finds nothing, P stays −1000
    d[1] = 11970;
    m = mesurer(d, pz, 1, 30, 30, 1.0f);
    EXPECT_EQ(m.P, 0.0f);
    pz[12000] = 7;
    pz[12001] = 9;
    EXPECT_EQ(mesurer(d, pz, 1, 30, 30, 1.0f).P, 7.0f);
    d[1] = 11995;
    m = mesurer(d, pz, 1, 100, 30, 1.0f);
    EXPECT_EQ(m.P, -1000.0f);
    EXPECT_EQ(canal(m.VALEUR_S), 1);
}

// A lone pulse of 6228 keV starting at sample `debut`, shaped by the chain,
// its peak measured as an acquisition measures it.
Mesure impulsionSeule(int debut, std::int16_t rcInt, std::int16_t rcDer, std::int32_t decroissanceDe, float coef)
{
    Chaine c;
    for (int s = debut; s <= ECHANTILLONS; ++s)
        c.preampli[static_cast<std::size_t>(s)] =
            static_cast<float>(6228.0 * decroissance(decroissanceDe, s - debut));
    c.mettreEnForme(rcInt, rcDer, coef);
    c.dates[0] = 1;
    c.dates[1] = static_cast<std::int16_t>(debut);
    return mesurer(c.dates, c.pz, 1, rcInt, rcDer, 1.0f);
}

TEST(Mesure, APulseIsMeasuredWholeUpToTheLastSampleItsTopAllows)
{
    // The peak search is cut at sample 12000. A pulse starting at the last
    // sample the rule gives has its top there at the latest and the height it
    // has anywhere else in the trace; one sample later its top lies past the
    // end and the search stops lower, on its rising edge. So the rule is the
    // last sample, not a margin.
    struct Cas { std::int16_t rcInt, rcDer; std::int32_t derive; float coef; };
    for (Cas c : {Cas{30, 30, 500, 0.0f}, Cas{30, 30, 500, 0.077884f}, Cas{10, 100, 500, 0.0f},
                  Cas{100, 10, 50000, 0.2f}, Cas{100, 100, 10, 0.0f}, Cas{60, 20, 5000, 1000.0f},
                  Cas{20, 60, 100, 0.5f}}) {
        const int dernier = dernierDebutMesurable(c.rcInt, c.rcDer, c.derive, c.coef);
        const int distance = distancePic(c.rcInt, c.rcDer, c.derive, c.coef);
        EXPECT_EQ(dernier, ECHANTILLONS - distance);
        // Between the start of the search and the end of the integrators' rise.
        EXPECT_GE(distance, c.rcInt / 2) << c.rcInt << " " << c.rcDer;
        EXPECT_LE(distance, c.rcInt) << c.rcInt << " " << c.rcDer;
        const float entiere = impulsionSeule(5000, c.rcInt, c.rcDer, c.derive, c.coef).P;
        EXPECT_EQ(impulsionSeule(dernier, c.rcInt, c.rcDer, c.derive, c.coef).P, entiere)
            << c.rcInt << " " << c.rcDer << " " << c.derive << " " << c.coef;
        EXPECT_LT(impulsionSeule(dernier + 1, c.rcInt, c.rcDer, c.derive, c.coef).P, entiere)
            << c.rcInt << " " << c.rcDer << " " << c.derive << " " << c.coef;
    }
    // With the defaults, with or without the pole-zero of the rejection, the
    // top lies 22 samples after the start: pulses are measured whole up to
    // sample 11978, so those of an acquisition (on every fifth sample) up to
    // 11975, though their search window passes the end from 11960 on.
    EXPECT_EQ(dernierDebutMesurable(30, 30, 500, 0.0f), 11978);
    EXPECT_EQ(dernierDebutMesurable(30, 30, 500, 0.077884f), 11978);
}

TEST(Mesure, APulseCutByTheEndOfTheTraceIsNotPartOfTheRecording)
{
    // Pulse 1 at sample 1000, pulse 2 x samples before the end of the trace.
    // While pulse 2's top lies past sample 12000 it is not among the pulses
    // the trace lets measure; from the first place where its top lies in the
    // trace it is measured at pulse 1's height, with or without pile-up
    // rejection, and rejected by neither. The peak window alone, which passes
    // the end up to x = 40, would have refused pulses measured right.
    struct Cas { int x; std::int16_t rcInt; bool mesuree; };
    for (Cas c : {Cas{0, 30, false}, Cas{5, 30, false}, Cas{15, 30, false}, Cas{20, 30, false},
                  Cas{25, 30, true}, Cas{30, 30, true}, Cas{40, 30, true}, Cas{45, 30, true}, Cas{50, 30, true},
                  Cas{55, 100, false}, Cas{60, 100, true}, Cas{115, 100, true}}) {
        Chaine ch;
        ch.intervalles[0] = 2;
        ch.intervalles[1] = 200;
        ch.intervalles[2] = static_cast<std::int16_t>((11000 - c.x) / 5);
        SansDispersion tireur;
        signalPreampli(ch.intervalles, 6228, 500, tireur, ch.preampli, ch.dates);
        ASSERT_EQ(ch.dates[0], 2);
        ASSERT_EQ(ch.dates[2], 12000 - c.x);
        ch.mettreEnForme(c.rcInt, 30, 0.077884f);
        const int dernier = dernierDebutMesurable(c.rcInt, 30, 500, 0.077884f);
        EXPECT_EQ(impulsionsMesurables(ch.dates, dernier), c.mesuree ? 2 : 1) << c.x;
        if (!c.mesuree)
            continue;
        // RC(I) = 10 µs makes a pulse (51/16)² taller: a tenth of the gain
        const float gain = c.rcInt == 100 ? 0.0007f : 0.007f;
        const Mesure premiere = mesurer(ch.dates, ch.pz, 1, c.rcInt, 30, gain);
        ASSERT_NE(verdict(ch.dates, 1, 0, dernier), Verdict::Rejetee);
        const std::int16_t canalPremiere = canal(plafond(premiere.VALEUR_S));
        for (std::int16_t tm : {std::int16_t{0}, std::int16_t{9}}) {
            const Mesure m = mesurer(ch.dates, ch.pz, 2, c.rcInt, 30, gain);
            const bool rejet = verdict(ch.dates, 2, tm, dernier) == Verdict::Rejetee;
            EXPECT_FALSE(rejet) << c.x << " " << tm;
            std::vector<std::int32_t> spectre(4099, 0);
            std::int16_t k = canal(plafond(m.VALEUR_S));
            compter(spectre, k, rejet);
            EXPECT_EQ(k, canalPremiere) << c.x;
            EXPECT_EQ(spectre[static_cast<std::size_t>(canalPremiere)], 1) << c.x;
            EXPECT_EQ(spectre[1], 0) << c.x;
        }
    }
}

TEST(Mesure, PulsesMeasuredAreThoseStartingUpToTheLastSample)
{
    struct Cas { std::vector<int> dates; int dernier; int mesurees; };
    for (const Cas &c : {Cas{{100, 11975, 11978, 11979, 12000}, 11978, 3}, Cas{{}, 11978, 0},
                         Cas{{11980, 12000}, 11978, 0}, Cas{{5, 10}, 11978, 2}, Cas{{100, 200}, 150, 1}}) {
        TableEntiers d{};
        d[0] = static_cast<std::int16_t>(c.dates.size());
        for (std::size_t i = 0; i < c.dates.size(); ++i)
            d[i + 1] = static_cast<std::int16_t>(c.dates[i]);
        EXPECT_EQ(impulsionsMesurables(d, c.dernier), c.mesurees) << c.dates.size();
    }
}

TEST(Mesure, NoGhostLinesFromTheEndsOfTheTraces)
{
    // One line, no spread, pole-zero set, rejection off, 2000 traces at
    // 4000 /s: every pulse measured with no neighbour within its shaping (45
    // samples) is counted at the line's channel (up to 2 % above it when it
    // rides on the tail of a close predecessor); the pulses whose top lies
    // past the end of their trace are not measured, and cell 1 stays empty.
    // Measured at their cut height they would make faint lines under the
    // line (at 74 % and 98 % of it, among others).
    Exponentiel l(7);
    Chaine c;
    SansDispersion tireur;
    std::vector<std::int32_t> spectre(4099, 0);
    int ligne = 0, passees = 0, passeesSeules = 0, isolees = 0, faussesSiMesurees = 0;
    long empileesSous = 0;
    const int dernier = dernierDebutMesurable(30, 30, 500, 0.077884f);
    for (int trace = 0; trace < 2000; ++trace) {
        serieDetecteur(c.intervalles, l, 40);
        signalPreampli(c.intervalles, 6228, 500, tireur, c.preampli, c.dates);
        c.mettreEnForme(30, 30, 0.077884f);
        const int n = c.dates[0];
        const int mesurees = impulsionsMesurables(c.dates, dernier);
        for (int k = 1; k <= n; ++k) {
            const Mesure m = mesurer(c.dates, c.pz, k, 30, 30, 0.007f);
            std::int16_t canalK = canal(plafond(m.VALEUR_S));
            EXPECT_FALSE(rejetee(c.dates, k, 0)) << trace << " " << k;
            if (k > mesurees) {
                // Past the end of the observation: not counted. Measured all
                // the same, a lone one would lie under the line.
                ASSERT_GT(c.dates[static_cast<std::size_t>(k)], dernier);
                ++passees;
                if (ligne != 0 && !voisineAMoinsDe(c.dates, k, 45)) {
                    ++passeesSeules;
                    faussesSiMesurees += canalK < ligne;
                }
                continue;
            }
            compter(spectre, canalK, rejetee(c.dates, k, 0));
            // the first pulse of the first trace has nothing before it
            if (ligne == 0)
                ligne = canalK;
            if (voisineAMoinsDe(c.dates, k, 45)) {
                empileesSous += canalK > 1 && canalK < ligne;
                continue;
            }
            ++isolees;
            ASSERT_GE(canalK, ligne) << trace << " " << k;
            ASSERT_LE(canalK, ligne * 1.02) << trace << " " << k;
        }
    }
    EXPECT_GT(isolees, 15000);
    EXPECT_GT(passees, 20);
    EXPECT_GT(passeesSeules, 10);
    EXPECT_EQ(faussesSiMesurees, passeesSeules);
    EXPECT_EQ(spectre[1], 0);
    // under the line, only pulses that a neighbour within 45 samples moved
    long sous = 0;
    for (int k = 2; k < ligne; ++k)
        sous += spectre[static_cast<std::size_t>(k)];
    EXPECT_EQ(sous, empileesSous);
}

TEST(Mesure, RejectionOfNeighboursCloserThan9us)
{
    // T = 45 samples
    struct Cas { std::vector<int> dates; int k; bool rejete; };
    for (const Cas &c : {Cas{{100, 145, 190}, 2, false}, Cas{{100, 140, 300}, 2, true}, Cas{{100, 300, 340}, 2, true},
                         Cas{{100, 140}, 1, true}, Cas{{100, 145}, 1, false}, Cas{{100}, 1, false},
                         Cas{{100, 140, 1000}, 3, false}, Cas{{100, 140, 1000}, 1, true}}) {
        TableEntiers d{};
        d[0] = static_cast<std::int16_t>(c.dates.size());
        for (std::size_t i = 0; i < c.dates.size(); ++i)
            d[i + 1] = static_cast<std::int16_t>(c.dates[i]);
        EXPECT_EQ(voisineAMoinsDe(d, c.k, 45), c.rejete) << c.k;
        EXPECT_EQ(rejetee(d, c.k, 9), c.rejete) << c.k;
        EXPECT_FALSE(rejetee(d, c.k, 0)) << c.k;
    }
}

namespace {

const char *nom(Verdict v)
{
    switch (v) {
    case Verdict::Acceptee:
        return "accepted";
    case Verdict::Rejetee:
        return "rejected";
    case Verdict::HorsObservation:
        return "past the end";
    }
    return "?";
}

} // namespace

TEST(Mesure, OneVerdictForTheSpectrumAndTheSinglePulseView)
{
    // With the defaults the last measurable start is 11978. A pulse that
    // starts later is past the end of the observation whatever its
    // neighbours: not rejected, even piled up; its neighbour is judged on it
    // all the same, as the rule takes the raw neighbours.
    constexpr int D = 11978;
    struct Cas { std::vector<int> dates; int k; std::int16_t tm; Verdict v; };
    using enum Verdict;
    const Cas cas[] = {
        {{100, 11978}, 2, 0, Acceptee},        {{100, 11979}, 2, 0, HorsObservation},
        {{100, 11975}, 2, 9, Acceptee},        {{100, 11980}, 2, 9, HorsObservation},
        {{11940, 11979}, 1, 9, Rejetee},       {{11940, 11979}, 2, 9, HorsObservation},
        {{11940, 11979}, 1, 0, Acceptee},      {{11933, 11978}, 1, 9, Acceptee},
        {{11933, 11978}, 2, 9, Acceptee},      {{11934, 11978}, 2, 9, Rejetee},
        {{11934, 11978}, 1, 9, Rejetee},       {{11978}, 1, 9, Acceptee},
        {{12000}, 1, 9, HorsObservation},      {{11975, 11980, 11985}, 1, 9, Rejetee},
        {{11975, 11980, 11985}, 3, 9, HorsObservation},
        {{100, 200}, 3, 9, HorsObservation},   {{100, 200}, 0, 9, HorsObservation},
    };
    for (const Cas &c : cas) {
        TableEntiers d{};
        d[0] = static_cast<std::int16_t>(c.dates.size());
        for (std::size_t i = 0; i < c.dates.size(); ++i)
            d[i + 1] = static_cast<std::int16_t>(c.dates[i]);
        const Verdict v = verdict(d, c.k, c.tm, D);
        EXPECT_STREQ(nom(v), nom(c.v)) << "pulse " << c.k << " of " << c.dates.size() << ", TM " << c.tm;
        // The acquisition measures the pulses up to the last start, and the
        // oscilloscope's rejection band leaves out of them those the verdict
        // rejects.
        const bool mesuree = c.k >= 1 && c.k <= impulsionsMesurables(d, D);
        EXPECT_EQ(mesuree, v != HorsObservation) << c.k;
        if (mesuree) {
            EXPECT_EQ(rejetee(d, c.k, c.tm), v == Rejetee) << c.k;
        }
    }
}

TEST(Mesure, CountingIntoTheSpectrum)
{
    struct Cas { int canal; bool rejet; int cellule; int canalApres; };
    for (Cas c : {Cas{1234, false, 1234, 1234}, Cas{1, false, -1, 1}, Cas{4096, false, 4096, 4096},
                  Cas{15000, true, 4096, 4096}, Cas{1234, true, 1, 1234}, Cas{4095, false, 4095, 4095},
                  Cas{1, true, 1, 1}}) {
        std::vector<std::int32_t> s(4099, 0);
        std::int16_t k = static_cast<std::int16_t>(c.canal);
        compter(s, k, c.rejet);
        EXPECT_EQ(k, c.canalApres);
        long total = 0;
        for (auto v : s)
            total += v;
        EXPECT_EQ(total, c.cellule < 0 ? 0 : 1) << c.canal;
        if (c.cellule >= 0) {
            EXPECT_EQ(s[static_cast<std::size_t>(c.cellule)], 1);
        }
    }
}

TEST(Mesure, RejectedFractionWithExponentialIntervals)
{
    // Interactions at 4000 per second, rejection time 9 µs: a pulse is kept
    // when both its gaps are at least 9 µs, so about 1 − e^(−2 × 4000/s × 9 µs)
    // of the pulses are rejected, 7 %. The intervals are whole µs and the
    // interactions within one µs make one pulse, so a short gap lies between
    // 1 and 9 µs: the fraction lies between the values for 8 and 9 µs.
    // Every pulse that an acquisition measures is judged.
    Exponentiel l(2026);
    Chaine c;
    long impulsions = 0, rejetees = 0;
    SansDispersion tireur;
    const int dernier = dernierDebutMesurable(30, 30, 500, 0.077884f);
    for (int trace = 0; trace < 4000; ++trace) {
        serieDetecteur(c.intervalles, l, 40);
        signalPreampli(c.intervalles, 6228, 500, tireur, c.preampli, c.dates);
        const int mesurees = impulsionsMesurables(c.dates, dernier);
        for (int k = 1; k <= mesurees; ++k) {
            ++impulsions;
            rejetees += verdict(c.dates, k, 9, dernier) == Verdict::Rejetee;
        }
    }
    const double bas = 1 - std::exp(-2 * 4000.0 * 8e-6);
    const double haut = 1 - std::exp(-2 * 4000.0 * 9e-6);
    const double f = static_cast<double>(rejetees) / static_cast<double>(impulsions);
    const double sd = std::sqrt(haut * (1 - haut) / static_cast<double>(impulsions));
    EXPECT_GT(impulsions, 30000);
    EXPECT_GT(f, bas - 3 * sd);
    EXPECT_LT(f, haut + 3 * sd);
    EXPECT_NEAR(haut, 0.0695, 1e-4);
}

// ---------------------------------------------------------------------------
// The whole chain on a file of constant 250s

TEST(ChaineConstante, ChannelsAreWhatTheArithmeticGives)
{
    // Rate 40, 220 Rn (one line), values of 250: no spread, a pulse every
    // 250 µs after the first at 50 µs: samples 250, 1500, ... 11500.
    Valeurs l({250});
    Chaine c;
    serieDetecteur(c.intervalles, l, 40);
    TireurFichier tireur(l, "220 Rn", 6228);
    signalPreampli(c.intervalles, 6228, 500, tireur, c.preampli, c.dates);
    ASSERT_EQ(c.dates[0], 10);
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(c.dates[static_cast<std::size_t>(k)], 250 + 1250 * (k - 1));

    // The first pulse alone, computed in double.
    auto canalAttendu = [&](double coef) {
        const double valeur = 0.006999256 * mirtest::picModele(coef) * 4.096 / 10;
        EXPECT_GT(std::abs(valeur - std::floor(valeur) - 0.5), 0.01); // not at a half
        return static_cast<int>(std::floor(valeur + 0.5));
    };

    const float coefGain = std::bit_cast<float>(0x3BE55A04u);
    for (float coef : {0.0f, 0.077884f}) {
        const int attendu = canalAttendu(coef);
        c.mettreEnForme(30, 30, coef);
        for (int k = 1; k <= 10; ++k) {
            const Mesure m = mesurer(c.dates, c.pz, k, 30, 30, coefGain);
            const int ch = canal(plafond(m.VALEUR_S));
            if (coef != 0.0f || k == 1) {
                EXPECT_EQ(ch, attendu) << coef << " " << k;
            } else {
                EXPECT_LE(ch, attendu) << k;
            }
        }
        // The baseline just before each later pulse: shifted below zero by
        // the undershoot without pole-zero, back to zero with it.
        const float hauteur = c.pz[250 + 22];
        for (int k = 2; k <= 10; ++k) {
            const float base = c.pz[static_cast<std::size_t>(c.dates[static_cast<std::size_t>(k)] - 1)];
            if (coef == 0.0f)
                EXPECT_LT(base, -1e-4f * hauteur) << k;
            else
                EXPECT_LE(std::abs(base), 1e-6f * hauteur) << k;
        }
    }
    // about 3 V of the A.D.C.'s 10 V without pole-zero, 8 % more with it
    EXPECT_NEAR(canalAttendu(0), 3127, 1);
    EXPECT_NEAR(canalAttendu(0.077884), 3420, 1);
}

// ---------------------------------------------------------------------------
// Amplitude correction

TEST(Correction, StatesAndDivisorsOfTheTable)
{
    struct Cas { int etat; int abc; bool periodique; double facteur; int etatApres; bool precedente; };
    const float v = 3000.0f;
    const float avant = 1111.0f;
    for (Cas c : {Cas{2, 1200, false, 1, 2, false}, Cas{3, 1200, false, 1, 2, false}, Cas{2, 1199, false, 1, 2, false},
                  Cas{3, 1199, false, 0, 3, true}, Cas{2, 1100, false, 1, 2, false},
                  Cas{2, 1099, false, 9384.0 / 9385, 3, false}, Cas{2, 350, false, 9384.0 / 9392, 3, false},
                  Cas{2, 345, false, 9384.0 / 9393, 3, false}, Cas{2, 25, false, 9384.0 / 9426, 3, false},
                  Cas{2, 20, false, 0, 3, true}, Cas{2, 100, false, 9384.0 / 9413, 3, false},
                  Cas{2, 830, true, 9384.0 / 9385, 2, false}, Cas{2, 625, true, 9384.0 / 9386, 2, false},
                  Cas{2, 500, true, 9384.0 / 9388, 2, false}, Cas{2, 830, false, 9384.0 / 9385, 3, false},
                  Cas{2, 840, true, 0, 3, true}, Cas{1, 100, false, 1, 2, false}, Cas{0, 100, false, 0, 0, true},
                  Cas{2, 101, false, 0, 3, true}, Cas{2, 0, false, 0, 3, true}}) {
        EtatCorrection e;
        e.INDICE_COMPTAGE_I = static_cast<std::int16_t>(c.etat);
        e.I_l = avant;
        TableEntiers d{};
        d[0] = 2;
        d[1] = 100;
        d[2] = static_cast<std::int16_t>(100 + c.abc);
        const float r = correction(e, d, 2, v, c.periodique);
        const float attendu = c.precedente ? avant : static_cast<float>(static_cast<double>(v) * c.facteur);
        EXPECT_EQ(r, attendu) << c.etat << " " << c.abc;
        EXPECT_EQ(e.I_l, r);
        EXPECT_EQ(e.INDICE_COMPTAGE_I, c.etatApres) << c.etat << " " << c.abc;
    }
}

TEST(Correction, ATraceOfGaps)
{
    // gaps 2000, 100, 300, 1250, 700, 1150, 1200 after the first pulse
    TableEntiers d{};
    const int ecarts[] = {2000, 100, 300, 1250, 700, 1150, 1200};
    d[0] = 8;
    d[1] = 10;
    for (int i = 0; i < 7; ++i)
        d[static_cast<std::size_t>(i + 2)] = static_cast<std::int16_t>(d[static_cast<std::size_t>(i + 1)] + ecarts[i]);
    EtatCorrection e;
    e.INDICE_COMPTAGE_I = 1;
    std::vector<float> r;
    for (int k = 1; k <= 8; ++k)
        r.push_back(correction(e, d, k, 1000.0f + static_cast<float>(k), false));
    auto f = [](float v, int k) { return static_cast<float>(static_cast<double>(v) * (9384.0 / k)); };
    EXPECT_EQ(r[0], 1001.0f);
    EXPECT_EQ(r[1], 1002.0f);
    EXPECT_EQ(r[2], f(1003.0f, 9413));
    EXPECT_EQ(r[3], r[2]);
    EXPECT_EQ(r[4], 1005.0f);
    EXPECT_EQ(r[5], f(1006.0f, 9385));
    EXPECT_EQ(r[6], r[5]);
    EXPECT_EQ(r[7], 1008.0f);
    EXPECT_EQ(e.INDICE_COMPTAGE_I, 2);
}

TEST(Correction, DivisorNeverRisesWithTheGap)
{
    int avant = 100000;
    for (int abc = 25; abc < 1200; abc += 5) {
        bool retour;
        const int k = diviseurCorrection(abc, false, retour);
        ASSERT_GT(k, 0) << abc;
        EXPECT_LE(k, avant) << abc;
        avant = k;
    }
    EXPECT_EQ(avant, 9384);
}
