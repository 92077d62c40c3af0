// The alpha spectrometry chain as pure functions: the series of interactions
// and the alpha line of each, the preamplifier signal, the three stages of the
// shaping amplifier (two moving sums, the difference, the pole-zero), the peak
// of a pulse and its A.D.C. channel, the pile-up rejection rule and the
// amplitude correction by pulse interval. The window reads the data file,
// keeps the arrays and draws; these functions only compute.
//
// Arithmetic is the chain's own: single precision for the signals and the
// amplitudes, the exponential and the line draw in double precision, every
// sum added in its own order.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace mir {

// The signal arrays hold indices 0..12010, one value per 0.2 µs sample.
inline constexpr int DERNIER_INDICE = 12010;
inline constexpr int TAILLE_TABLES = DERNIER_INDICE + 1;
// Samples of a trace (2400 µs) and the last sample the filters compute.
inline constexpr int ECHANTILLONS = 12000;
inline constexpr int DERNIER_FILTRE = 12009;
// A series covers 24000 µs; at most 12010 interactions.
inline constexpr float DUREE_SERIE = 24000.0f;
inline constexpr int MAX_INTERACTIONS = DERNIER_INDICE;

using Intervalles = std::span<std::int16_t, TAILLE_TABLES>;
using IntervallesLus = std::span<const std::int16_t, TAILLE_TABLES>;
using Dates = std::span<std::int16_t, TAILLE_TABLES>;
using DatesLues = std::span<const std::int16_t, TAILLE_TABLES>;
using Signal = std::span<float, TAILLE_TABLES>;
using SignalLu = std::span<const float, TAILLE_TABLES>;

using TableEntiers = std::array<std::int16_t, TAILLE_TABLES>;
using TableSignal = std::array<float, TAILLE_TABLES>;

// A real value stored into a 16-bit integer: truncated toward zero, or
// rounded (halves to even), and held within the type (NaN gives 0).
std::int16_t tronque16(float v);
std::int16_t arrondi16(double v);

// ---------------------------------------------------------------------------
// Where the values come from.

// The interval data file as the chain reads it: the next value, the file
// started again from its first value at its end. False when no value can be
// had any more (the file can no longer be opened or read).
class Lecteur
{
public:
    virtual ~Lecteur() = default;
    virtual bool suivante(float &valeur) = 0;
};

// Uniform pseudo-random values in [0, 1).
class Hasard
{
public:
    virtual ~Hasard() = default;
    virtual float tirage() = 0;
};

// ---------------------------------------------------------------------------
// Emitters and their alpha lines.

// The lines of a source: energies in keV, the first one the main line; each
// line but the last has a cumulative bound in percent.
struct Raies
{
    int nombre = 1;
    std::array<double, 5> energie{};
    std::array<double, 4> borne{};
};

enum class Genre { Source, Periodique, Aleatoire };

struct Emetteur
{
    Genre genre = Genre::Source;
    Raies raies;     // the source's lines (a generator has none)
    bool raieUnique; // one line: no line is drawn
};

// The emitter named by the window's source string ("220 Rn", "Etalon1" ...).
// An unknown name is a source of one line at its set energy.
Emetteur emetteur(std::string_view source);

// The line picked by a uniform draw in [0, 100): the first whose bound is at
// least the draw, past the last bound the last line.
double raieTiree(const Raies &r, double tirage100);

// ---------------------------------------------------------------------------
// The series of interactions.

struct EtatSerie
{
    float A_S = 0;     // the interval of the last interaction, µs
    float B_S = 0;     // time of the last interaction, µs
    float TEMPS_S = 0; // time of the previous interaction, µs
    std::int16_t CHARGE_I = -1;
};

enum class Pas {
    Ajoutee, // stored: the interaction lies at B_S, the previous at the returned time
    Finie,   // the series is complete
    Pleine,  // the table is full: the series stops there
};

// Detector screen's series: the value read × 40 / rate code (the periodic
// generator: 10000 / rate code), the first interval brought into 10..50 µs;
// an interaction at 24000 µs or later ends the series and is not stored.
// On Ajoutee, `precedente` receives the time of the interaction before.
Pas pasSerieDetecteur(Intervalles table, EtatSerie &e, float valeur, std::int16_t activ, bool periodique,
                      float &precedente);

// The series of the pole-zero and gain command: the first interval brought
// into 10..50 µs before the periodic generator's value replaces it; the
// interaction that reaches 24000 µs is stored too and ends the series. An
// interval beyond the 16-bit range is stored as 32767 µs (it falls past the
// trace in any case).
Pas pasSeriePoleZero(Intervalles table, EtatSerie &e, float valeur, std::int16_t activ, bool periodique);

// ---------------------------------------------------------------------------
// The energy of an interaction.

struct Tirage
{
    double AB_D = 0;      // last draw × 100
    float DECAL_S = 0;    // main line − picked line, keV
    float VARIANCE_S = 0; // the result: keV to add to the set energy
    float A_S = 0;        // last value read
    float B_S = 0;        // sum of the spread
};

// Values the spread may read before the file is judged unusable (their sum
// never reaches 25000).
inline constexpr int MAX_VALEURS_DISPERSION = 25000;

// The line and the spread of one interaction: the spread counts the values
// of the file until their sum reaches 25000; the count less 100, over 3 and
// scaled by √(E / 5486) for a source, over 6 for a generator. The sum goes on
// across the restart of the file. False when the file gives no value or no
// sum (the result is then 0).
bool tirageEnergie(const Emetteur &em, float energie, Lecteur &fichier, Hasard &hasard, Tirage &t);

// ---------------------------------------------------------------------------
// The preamplifier signal.

// The per-sample decay exp(−2.5 k / decay) of the amplifier signal, k samples
// after a step, in double precision; kept for the last decay constant asked.
double decroissance(std::int32_t derive, int k);

// Gives the energy offset of each placed interaction (VARIANCE_S); false
// when no energy can be drawn any more.
class TireurEnergie
{
public:
    virtual ~TireurEnergie() = default;
    virtual bool tirer(float &variance) = 0;
};

struct EtatPreampli
{
    float CHARGE_S = 0;  // output just after the last step
    float CHARGES_S = 0; // output at the last sample
    float TEMPS_S = 0;   // sample of the last pulse
    float I_S = 0;       // last sample
    std::int16_t IMPULSION_I = 1;
    std::int16_t N_MESURE = 0;
    bool tirageEchoue = false; // an energy could not be drawn: no later pulse placed
};

// Samples 1..12000 of the preamplifier output in keV: at each interaction
// (sample = previous pulse + 5 × interval) a step of energie + offset over
// the output of the sample before; coincident interactions replace the step.
// The output decays as exp(−2.5 s / decay). Pulse samples into dates
// (entry 0 their count; entries 1..12009 cleared first).
EtatPreampli signalPreampli(IntervallesLus intervalles, float energie, std::int32_t derive, TireurEnergie &tireur,
                            Signal signal, Dates dates);

// ---------------------------------------------------------------------------
// The shaping amplifier. W = RC(I) × 5 / 10 and WD = RC(D) × 5 / 10 samples.

float largeurIntegration(std::int16_t rcInt);
float largeurDerivation(std::int16_t rcDer);

// Two moving sums of W + 1 samples (cut at sample 0), each output the
// single-precision sum of its own window in ascending order: the first into
// `intermediaire`, the second from it into `integration`, samples 1..12009.
void integration(SignalLu preampli, std::int16_t rcInt, Signal intermediaire, Signal integration);
// One moving sum, samples 1..12009.
void sommeGlissante(SignalLu entree, float w, Signal sortie);
// derivation[t] = integration[t] − integration[t − WD] for t > WD, else 0.
void derivation(SignalLu integration, std::int16_t rcDer, Signal derivation);
// poleZero[t] = integration[t] × coef + derivation[t].
void poleZero(SignalLu integration, SignalLu derivation, float coef, Signal poleZero);

// ---------------------------------------------------------------------------
// Pulse-height measurement.

// Whether pulse k has a neighbour (the pulse before or after it) less than t
// samples away; never for a lone pulse or a k outside the trace. A gap of
// exactly t is no such neighbour.
bool voisineAMoinsDe(DatesLues dates, int k, int t);
// Pile-up rejection as the A.D.C. applies it: pulse k is rejected when
// rejection is on (`tm`, the rejection time in µs, not 0) and a neighbour lies
// less than 5 × tm samples away.
bool rejetee(DatesLues dates, int k, std::int16_t tm);

struct Mesure
{
    std::int16_t I1_I = 0; // first sample of the pulse
    float P = -1000.0f;    // peak of the pole-zero output
    float VALEUR_S = 0;    // channel value before correction and cap
};

// Peak search from RC(I)/2 to (2 RC(I) + RC(D))/2 samples after the pulse
// (the first local maximum), and the conversion: amplitude coef × P mV,
// channel value amplitude × 4.096 / 10. The window is cut at sample 12000: an
// acquisition measures only the pulses that `dernierDebutMesurable` lets it
// measure whole. Whether the pulse is counted or rejected is `verdict`'s.
Mesure mesurer(DatesLues dates, SignalLu pz, int numero, std::int16_t rcInt, std::int16_t rcDer, float coefGain);

// ---------------------------------------------------------------------------
// The end of a trace's observation.
//
// The peak search follows a pulse's rise from RC(I)/2 samples after its start
// and takes the first top it meets. Near the end of the trace the search is
// cut at sample 12000: a pulse whose top lies later would be measured on its
// rising edge, at a false height (74 % or 98 % of it with the defaults). So a
// pulse is measured whole only when its top lies at or before sample 12000;
// the trace observes the pulses that start up to 12000 less the distance from
// a pulse's start to its top, and no later one.

// Samples from a lone pulse's start to the top that the peak search finds on
// it, for the shaping constants, the preamplifier's decay and the pole-zero
// coefficient: from W to 2W, the end of the integrators' rise. With no decay
// and no pole-zero it is W + WD/2 (for WD ≤ 2W); the decay brings it a few
// samples earlier, the pole-zero later (22 with the defaults, with or without
// the pole-zero of the rejection; 2W with a very large pole-zero). Worked out
// on a lone pulse shaped by the chain's own stages.
int distancePic(std::int16_t rcInt, std::int16_t rcDer, std::int32_t derive, float coefPz);

// The last sample at which a pulse can start and still be measured whole:
// 12000 less `distancePic` (11978 with the defaults, so the pulses of an
// acquisition, on every fifth sample, are measured up to sample 11975).
int dernierDebutMesurable(std::int16_t rcInt, std::int16_t rcDer, std::int32_t derive, float coefPz);

// How many pulses of the trace, from the first, start at or before `dernier`:
// the pulses an acquisition measures and counts, the later ones lying past
// the end of its observation.
int impulsionsMesurables(DatesLues dates, int dernier);

// What the A.D.C. makes of pulse k of the trace, `dernier` being the last
// measurable start (`dernierDebutMesurable`). The acquisition counts by this
// verdict and the oscilloscope's single-pulse view shows it, so the view
// calls a pulse rejected exactly when the spectrum rejects it.
enum class Verdict {
    Acceptee,       // measured and counted at its channel
    Rejetee,        // measured and rejected as piled up (`rejetee`)
    HorsObservation // starts after `dernier` (or is no pulse of the trace):
                    // its top lies past the end of the trace, it is neither
                    // measured, counted nor rejected
};
Verdict verdict(DatesLues dates, int k, std::int16_t tm, int dernier);

// The channel value capped at 15000.
float plafond(float valeur);
// The channel: integer part, plus 1 when the fraction is at least 0.5;
// never below 1 (NaN gives 1).
std::int16_t canal(float valeur);
// Amplitude in mV as the single-pulse view writes it: coef × P rounded down.
// Exact for every product the settings allow (held within a 64-bit integer;
// NaN gives 0).
std::int64_t amplitudeMv(float coef, float p);

// Counting into the spectrum on the A.D.C. screens: accepted channels 2..4095
// into their cell; 4096 and above into cell 4096 (the channel becomes 4096);
// rejected pulses below 4096 into cell 1.
void compter(std::span<std::int32_t> spectre, std::int16_t &canalI, bool rejet);

// ---------------------------------------------------------------------------
// Amplitude correction by pulse interval.

struct EtatCorrection
{
    float I_l = 0;                     // amplitude handed back by the last call
    std::int16_t ABC = 0;              // gap to the previous pulse, samples
    std::int16_t INDICE_COMPTAGE_I = 0; // 0 never set, 1 new series, 2, 3
};

// Divisor K of the correction table for a gap in samples; 0 when the gap has
// no entry. `retour` tells whether the state goes back to 2 (the gaps 1100 to
// 1199, and the periodic generator's 830, 625 and 500).
int diviseurCorrection(int abc, bool periodique, bool &retour);

// One pulse: returns the corrected channel value (also left in I_l).
float correction(EtatCorrection &e, DatesLues dates, int numero, float valeur, bool periodique);

} // namespace mir
