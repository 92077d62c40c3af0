// The alpha chain's kernels driven alone, for their tests: readers of
// values given in turn or of exponential intervals, fixed draws, the signal
// tables of one trace and the detector screen's series.
#pragma once

#include "ChaineAlpha.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string_view>
#include <vector>

namespace mirtest {

using namespace mir;

// Values given in turn, started again at their end, as the data file is read.
class Valeurs : public Lecteur
{
public:
    explicit Valeurs(std::vector<float> v) : v_(std::move(v)) {}
    bool suivante(float &x) override
    {
        if (v_.empty())
            return false;
        if (i_ >= v_.size())
            i_ = 0;
        x = v_[i_++];
        ++lues;
        return true;
    }
    std::size_t lues = 0;

private:
    std::vector<float> v_;
    std::size_t i_ = 0;
};

// Exponential intervals, mean 250 µs, rounded to whole µs as in the data file.
class Exponentiel : public Lecteur
{
public:
    explicit Exponentiel(unsigned graine) : rng_(graine) {}
    bool suivante(float &x) override
    {
        x = static_cast<float>(std::lround(-250.0 * std::log(1.0 - u_(rng_))));
        return true;
    }

private:
    std::mt19937_64 rng_;
    std::uniform_real_distribution<double> u_{0.0, 1.0};
};

class Fixe : public Hasard
{
public:
    explicit Fixe(float v) : v_(v) {}
    float tirage() override { return v_; }

private:
    float v_;
};

// No spread: every pulse has the set energy.
class SansDispersion : public TireurEnergie
{
public:
    bool tirer(float &v) override
    {
        v = 0;
        ++tirages;
        return true;
    }
    int tirages = 0;
};

// The energy draw of the chain over a reader.
class TireurFichier : public TireurEnergie
{
public:
    TireurFichier(Lecteur &l, std::string_view source, float energie)
        : l_(l), em_(emetteur(source)), energie_(energie)
    {
    }
    bool tirer(float &v) override
    {
        const bool ok = tirageEnergie(em_, energie_, l_, hasard_, t_);
        v = t_.VARIANCE_S;
        return ok;
    }

private:
    Lecteur &l_;
    Emetteur em_;
    float energie_;
    Fixe hasard_{0.5f};
    Tirage t_;
};

struct Chaine
{
    TableEntiers intervalles{};
    TableEntiers dates{};
    TableSignal preampli{}, intermediaire{}, integre{}, derive{}, pz{};

    void mettreEnForme(std::int16_t rcInt, std::int16_t rcDer, float coef)
    {
        integration(preampli, rcInt, derive, integre);
        derivation(integre, rcDer, derive);
        poleZero(integre, derive, coef, pz);
    }
};

// A series of the detector screen built from a reader.
inline void serieDetecteur(TableEntiers &table, Lecteur &l, std::int16_t activ, bool periodique = false)
{
    table.fill(0);
    EtatSerie e;
    float v, prec;
    for (int garde = 0; garde < 100000; ++garde) {
        ASSERT_TRUE(l.suivante(v));
        if (pasSerieDetecteur(table, e, v, activ, periodique, prec) != Pas::Ajoutee)
            return;
    }
    FAIL() << "series without end";
}

} // namespace mirtest
