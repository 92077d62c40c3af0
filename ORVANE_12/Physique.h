// The Geiger-Müller tube and its counting chain, as pure functions: the
// recovery of the anode voltage after an avalanche, the avalanche and its dead
// time, the series of interactions of the detector screen, and one interaction
// of the scope and counting runs. The window reads the intervals and draws;
// these functions only compute.
#pragma once

#include <array>
#include <cstdint>

namespace orv {

// Length of the detector screen's series, in µs.
inline constexpr int DUREE_SERIE = 12000;
// Most interactions a series holds (entries 1 to 800 of the table).
inline constexpr int MAX_INTERACTIONS = 800;

using TableInteractions = std::array<std::int16_t, MAX_INTERACTIONS + 1>;
using TableTension = std::array<float, 12051>;

// Interval in µs before the next interaction: file value × 40 / rate code,
// in single precision (the rate code is hundreds of interactions per second).
float intervalle(float valeur, std::int16_t activ);

// Anode voltage of the detector screen at µs t, the last avalanche at µs
// `avalanche`: integer part of (1 − e^x) × HT with x = (avalanche − t) / RC
// in single precision. Whole volts.
float tensionSerie(std::int32_t avalanche, std::int32_t t, std::int16_t rc, std::int16_t ht);

// Anode voltage `depuis` whole µs after an avalanche in the runs: integer
// part of (1 − e^(−depuis/RC)) × HT in double precision. Whole volts. The
// voltage only tends towards HT: after about 37 RC the product rounds to HT
// itself, which must not be mistaken for having reached it (see
// pasCompteur).
std::int32_t tensionRun(std::int32_t depuis, std::int16_t rc, std::int16_t ht);

// Dead time of the tube in µs: the time the anode takes to climb back to the
// avalanche threshold, RC × ln(HT / (HT − threshold)); infinite when the
// high voltage does not exceed the threshold.
double tempsMort(double ht, double rc, double seuilAva);

// Building a series: the first instant is 1 + the first interval, each next
// one the previous plus the next interval, all in single precision; an
// instant that reaches 12000 µs ends the series. Entry 0 holds the count,
// entries 1..n the instants in whole µs (truncated). The instants are summed
// in double precision, so that no interval is lost to rounding.
class ConstructionSerie
{
public:
    explicit ConstructionSerie(TableInteractions &table);
    // Adds the interaction that comes `d` µs after the previous one. False
    // once the series is complete (that instant is not stored), also when
    // the table is full.
    bool ajouter(float d);
    std::int16_t nombre() const { return table_[0]; }

private:
    TableInteractions &table_;
    double t_ = 1.0;
};

// The anode voltage of every µs of a series (entries 1 to 12000; entry 0 and
// those above 12000 are 0). The first interaction always avalanches; a later
// one avalanches when the voltage of the µs before it is above the threshold,
// otherwise it is lost; several interactions in one µs count once.
// Returns the number of avalanches.
int evolutionTension(const TableInteractions &interactions, std::int16_t ht, std::int16_t rc,
                     std::int16_t seuilAva, TableTension &tension);

// One interaction of a scope or counting run.
struct Compteur
{
    std::int32_t temps = 0;     // whole µs since the last avalanche
    double tempsComptage = 0.0; // simulated time of the run, in µs: the exact sum of the intervals
    std::int32_t comptage = 0;  // pulses above the discriminator threshold
};

struct Interaction
{
    std::int32_t depuis = 0;  // µs since the previous avalanche, at this interaction
    std::int32_t tension = 0; // anode voltage regained, whole volts
    bool avalanche = false;   // the tube fired (voltage at least at the threshold)
    bool comptee = false;     // and its pulse passed the discriminator
};

// The interaction that comes `a` µs (at least 1) after the previous one:
// the time is added, the time since the last avalanche is rounded as a sum
// (half to even), the voltage regained decides the avalanche, and a pulse of
// V / 100 volts at the preamplifier output is counted when V > seuil
// (hundredths of a volt). A high voltage at or below the avalanche threshold
// never avalanches: the anode tends towards HT and never reaches a threshold
// that HT does not exceed (as on the detector screen).
Interaction pasCompteur(Compteur &c, float a, std::int16_t ht, std::int16_t rc, std::int16_t seuilAva,
                        std::int16_t seuil);

// End of a counting run, tested after each interaction: the preset count is
// reached, or 10 s of simulated time have passed without a single pulse, or
// the preset time (in seconds) is reached: the run ends with the first
// interaction at or past it, so it covers the preset time within one interval.
bool finComptage(const Compteur &c, std::int32_t precoups, float pretemps);

} // namespace orv
