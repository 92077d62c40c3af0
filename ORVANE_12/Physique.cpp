#include "Physique.h"

#include <cmath>
#include <limits>

namespace orv {

float intervalle(float valeur, std::int16_t activ)
{
    return valeur * 40.0f / static_cast<float>(activ);
}

float tensionSerie(std::int32_t avalanche, std::int32_t t, std::int16_t rc, std::int16_t ht)
{
    if (rc <= 0) // no recovery constant: the anode is back at once
        return static_cast<float>(ht);
    const float x = static_cast<float>(avalanche - t) / static_cast<float>(rc);
    const float v = (1.0f - std::exp(x)) * static_cast<float>(ht);
    return std::trunc(v);
}

std::int32_t tensionRun(std::int32_t depuis, std::int16_t rc, std::int16_t ht)
{
    if (rc <= 0) // no recovery constant: the anode is back at once
        return ht;
    const double v = (1.0 - std::exp(-static_cast<double>(depuis) / static_cast<double>(rc))) * ht;
    return static_cast<std::int32_t>(std::trunc(v));
}

double tempsMort(double ht, double rc, double seuilAva)
{
    if (ht <= seuilAva)
        return std::numeric_limits<double>::infinity();
    return rc * std::log(ht / (ht - seuilAva));
}

ConstructionSerie::ConstructionSerie(TableInteractions &table) : table_(table)
{
    table_.fill(0);
}

bool ConstructionSerie::ajouter(float d)
{
    const double suivant = t_ + static_cast<double>(d);
    if (!(suivant < static_cast<double>(DUREE_SERIE)) || !(suivant >= 0.0))
        return false;
    if (table_[0] >= MAX_INTERACTIONS)
        return false; // the table is full: the series ends at 800 interactions
    ++table_[0];
    table_[table_[0]] = static_cast<std::int16_t>(std::trunc(suivant));
    t_ = suivant;
    return true;
}

int evolutionTension(const TableInteractions &inter, std::int16_t ht, std::int16_t rc, std::int16_t seuilAva,
                     TableTension &tension)
{
    tension.fill(0.0f);
    int n = inter[0];
    if (n < 0)
        n = 0;
    if (n > MAX_INTERACTIONS)
        n = MAX_INTERACTIONS;
    const std::int32_t premier = n > 0 ? inter[1] : 0;
    std::int32_t derniere = premier; // instant of the last avalanche
    int suivante = 1;                // next interaction to meet
    int avalanches = 0;
    auto passer = [&](int t) {
        while (suivante <= n && inter[suivante] == t)
            ++suivante;
    };
    const float pleine = static_cast<float>(ht);
    const bool jamais = ht <= seuilAva; // the voltage never exceeds the threshold
    for (int t = 1; t <= DUREE_SERIE; ++t) {
        float v;
        if (t < premier || jamais) {
            v = pleine;
        } else if (n > 0 && t == premier) {
            v = 0.0f; // the first interaction always avalanches
            derniere = t;
            avalanches = 1;
            passer(t);
        } else if (suivante <= n && t == inter[suivante]) {
            if (tension[t - 1] > static_cast<float>(seuilAva)) {
                v = 0.0f;
                derniere = t;
                ++avalanches;
                passer(t);
            } else {
                passer(t); // lost: the anode has not climbed back yet
                v = tensionSerie(derniere, t, rc, ht);
            }
        } else {
            v = tensionSerie(derniere, t, rc, ht);
        }
        tension[t] = v;
    }
    return avalanches;
}

Interaction pasCompteur(Compteur &c, float a, std::int16_t ht, std::int16_t rc, std::int16_t seuilAva,
                        std::int16_t seuil)
{
    c.tempsComptage += static_cast<double>(a);
    double somme = std::nearbyint(static_cast<double>(c.temps) + static_cast<double>(a));
    // Far beyond any RC the anode is at full voltage: keep the sum in range
    // (a value that is no number counts as far beyond).
    if (!(somme <= 2.0e9))
        somme = 2.0e9;
    if (somme < 0)
        somme = 0;
    c.temps = static_cast<std::int32_t>(somme);
    Interaction r;
    r.depuis = c.temps;
    r.tension = tensionRun(c.temps, rc, ht);
    if (ht > seuilAva && r.tension >= seuilAva) {
        r.avalanche = true;
        c.temps = 0;
        if (r.tension > seuil) {
            r.comptee = true;
            ++c.comptage;
        }
    }
    return r;
}

bool finComptage(const Compteur &c, std::int32_t precoups, float pretemps)
{
    if (c.comptage >= precoups)
        return true;
    const double secondes = c.tempsComptage / 1000000.0;
    if (secondes >= 10.0 && c.comptage == 0)
        return true;
    // Compared without rounding the time to single precision, which would
    // end a run up to a few µs before its preset time (and show 99.99 s).
    return c.tempsComptage >= static_cast<double>(pretemps) * 1000000.0;
}

} // namespace orv
