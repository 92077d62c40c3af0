// The spectrometer's arithmetic, as pure functions: the series of intervals
// an acquisition converts, the display window and its content scale, the
// channel under the cursor, the statistics of a region of interest, the
// least-squares energy calibration. The window draws and keeps the state;
// these functions only compute.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace spectro {

// Channels of the converter, and the cells of the spectrum (0 .. 4098).
inline constexpr int CANAUX = 4096;
inline constexpr int CELLULES = 4099;

// ---------------------------------------------------------------------------
// Series of an acquisition
// ---------------------------------------------------------------------------

// Most intervals a series holds, and the length it never reaches, in µs.
inline constexpr int MAX_INTERVALLES = 200;
inline constexpr float DUREE_SERIE = 12000.0f;

// Builds one series into `intervalles` (entry 0 the count n, entries 1..n the
// intervals in whole µs, truncated). `lire` gives the next number of the data
// file; it returns false when the file can no longer be read, and the series
// is then left as far as it got. The first interval of a series is the mean
// interval of the rate, 10000 / activ µs; so is every interval of the periodic
// generator. An interval never falls below 5 µs. The value that ends the
// series (the 201st, or the one that would reach 12000 µs) is read and
// dropped. `entrees` is how many entries of the table are cleared first.
// Returns false when `lire` failed.
bool construireSerie(std::int16_t *intervalles, int entrees, std::int16_t activ, bool periodique,
                     const std::function<bool(float &)> &lire);

// Length of the amplifier trace an acquisition converts, in µs (12000
// samples of 0.2 µs): the first part of each series.
inline constexpr int DUREE_TRACE = 2400;

// The time, in tenths of µs, that the trace of a series observed, when the
// pulses that start up to sample `dernier` (0.2 µs a sample), the last at
// which a pulse can be measured whole, are measured, `mesurees` of them:
// - a source or the random generator: the trace up to that sample, or up to
//   the series' last interaction when the series ended sooner, full at
//   MAX_INTERVALLES intervals (no pulse can follow it in the trace);
// - the periodic generator (rate code `activ`): one period, 10000 / activ µs,
//   for each pulse measured, the time it stands for.
// A recording time summed this way gives pulses ÷ time equal to the rate: the
// rate of the series' intervals for a source, within the statistics; the
// generator's own rate exactly.
long long dureeObservee(const std::int16_t *intervalles, int dernier, int mesurees, std::int16_t activ,
                        bool periodique);

// ---------------------------------------------------------------------------
// Display window and content scale
// ---------------------------------------------------------------------------

struct Fenetre
{
    std::int16_t canalDebut = 1; // first channel shown
    std::int16_t fenetre = 4096; // channels in the window (it shows one more bar)
    std::int16_t pas = 2;        // width of a bar in virtual x units
};

// Width of a bar for a window size: 2 for the whole spectrum, 8192 / size
// otherwise.
std::int16_t pasFenetre(int fenetre);

// The window of `taille` channels centred on channel `centre`, kept inside
// channels 1 .. `codeur`; the whole spectrum from channel 1 for 4096.
// Any centre is accepted (a far-off library line gives an end of the
// spectrum).
Fenetre centrer(long long centre, int taille, int codeur = CANAUX);

// Index (from the window's first channel) of the bar under a pointer at
// `xTwips`: bars start at 512 virtual units of `echelleX` twips; left of the
// plot gives 0; the index never passes the window nor channel 4096.
std::int16_t indexCurseur(double xTwips, float echelleX, const Fenetre &f);

// Full-scale count of the plot: Fix(30 U / gain).
long long pleineEchelle(std::int16_t unite, float gain);

// Content scale " - ": ×√2, at most the plot unit (full scale 30 counts).
// `limite` is set when the unit is reached.
float gainMoins(float gain, std::int16_t unite, bool *limite = nullptr);
// Content scale " + ": ÷√2, as long as the full scale stays at or below
// PLEINE_ECHELLE_MAX; at that limit the scale is kept.
inline constexpr long long PLEINE_ECHELLE_MAX = 1000000000LL;
float gainPlus(float gain, std::int16_t unite);
// The automatic rescale of an acquisition: ÷√2 (no limit of its own: it
// follows the counts, which a 32-bit cell bounds).
float gainReduit(float gain);
// The scale after a setting emptied the spectrum: 200 twips per count, or the
// plot unit when that is smaller.
float gainApresRaz(std::int16_t unite);

// y (twips) of the top of a bar of `contenu` counts: baseline − gain ×
// content in double precision kept in single precision, never above the
// plot top.
float hautBarre(double axe, float gain, std::int32_t contenu, double hautTrace);

// ---------------------------------------------------------------------------
// Region of interest
// ---------------------------------------------------------------------------

struct Zone
{
    double s1 = 0;        // Σ N
    double s2 = 0;        // Σ c N
    double s3 = 0;        // Σ c² N
    long long somme = 0;  // Σ N as printed
    double moyenne = 0;   // mean channel; the middle of the zone when it is empty
    float moyenne100 = 0; // Fix(100 × mean), in hundredths of a channel
    float largeur = 0;    // width at half height in channels, 2.36 σ
};

// The statistics of channels min(l1, l2) .. max(l1, l2) of `spectre` (cells
// 0 .. CELLULES − 1; limits outside are brought into 1 .. 4096).
Zone statistiquesZone(const std::int32_t *spectre, int l1, int l2);

// ---------------------------------------------------------------------------
// Least-squares energy calibration
// ---------------------------------------------------------------------------

struct Couple
{
    double canal = 0;
    double energie = 0;
};

enum class Conclusion {
    AucunCouple,    // nothing counted: no line, no message
    ValeurInvalide, // a counted channel or energy is not a positive number
    CanauxEgaux,    // n > 1 and every channel the same
    EnergiesEgales, // n > 1 and every energy the same
    PenteNulle,     // the line is flat: its slope is exactly 0
    PenteNegative,  // the line falls (or has no finite slope)
    Droite          // a line
};

struct Etalonnage
{
    Conclusion conclusion = Conclusion::AucunCouple;
    int n = 0;
    double pente = 0;   // keV per channel
    double origine = 0; // keV (0 for a single pair: the line through the origin)
    double r2 = 0;      // coefficient of determination (n > 1)
    double sigma = 0;   // RMS of the gaps written in the table, n in the denominator
    // For each pair in order: the energy of the line at its channel and the
    // absolute gap to its energy, both in thousandths of keV as the table
    // writes them (the energy truncated, the gap rounded).
    std::vector<long long> calculeeMilli;
    std::vector<long long> ecartMilli;
};

// The line E = pente × canal + origine through the pairs by least squares.
Etalonnage ajuster(const std::vector<Couple> &couples);

// Two values are taken as equal when they differ by no more than this part of
// their magnitude (typed channels have at most 8 characters).
inline constexpr double TOLERANCE_RELATIVE = 1e-9;

} // namespace spectro
