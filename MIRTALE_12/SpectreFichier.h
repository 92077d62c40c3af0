// The spectrum and the calibration taken out of the spectrometer: the
// spectrum as an IAEA SPE text file and as a table (channel, content, energy
// where a calibration is in use), and the report of the calibration pairs,
// the least-squares line and the zones measured.
//
// These functions only write: the window gathers what they need from its own
// state, with the source as the screen names it and, for an unknown source,
// no nuclide and no energy at all.
#pragma once

#include "Measures.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace spectrefichier {

// Cells 0 .. 4096 of the spectrum: cell n is the screen's channel n (cell 0
// is never counted, cell 4096 is the overflow, every pulse at or past the
// last channel).
inline constexpr int DERNIERE_CELLULE = 4096;

// The energy scale in use: E(canal) = origine + pente × canal, in keV, with
// the channels as the screen numbers them.
struct Echelle
{
    double pente = 0;
    double origine = 0;
};

// The energy scale as the files write it: each coefficient kept to nine
// significant digits, so that the SPE's two energy blocks and the table's
// energies give the same keV for every channel.
Echelle echelleEcrite(const Echelle &e);
double energie(const Echelle &e, int canal);

struct Spectre
{
    const std::int32_t *cellules = nullptr; // cells 0 .. DERNIERE_CELLULE at least
    QString source;                         // as the screen names it ("220 Rn", "Source inconnue n°1")
    QString ligneEnergie;                   // the legend's energy line as the screen shows it
                                            // ("Energie = 6228 keV"; "énergie = ?" for an unknown source)
    int interactionsParSeconde = 0;
    int rejetMicrosecondes = 0;             // pile-up rejection time; 0: off
    double rcIntegration = 0;               // µs
    double rcDerivation = 0;                // µs
    double constantePreampli = 0;           // µs
    double poleZero = 0;
    double gain = 0;                        // amplifier gain coefficient
    // The time over which the counts now in the cells were recorded, in
    // tenths of µs, the pulses converted and rejected in it, and when it
    // began. A setting that empties the cells alone starts them afresh,
    // while the screen's pulse count and duration go on.
    long long duree = 0;
    long long impulsions = 0;
    long long rejetees = 0;
    QDateTime debut;
    std::optional<Echelle> etalonnage;      // none: no energy written
};

// Whether there is a spectrum to write: pulses converted over a time.
bool ecrivable(const Spectre &s);

// The IAEA SPE text: $SPEC_ID, $SPEC_REM, $DATE_MEA, $MEAS_TIM (live and
// real, the same: the converter has no dead time), $DATA 0 4095 one count a
// line, the file's channel n the screen's channel n, the overflow cell in
// $SPEC_REM; $ENER_FIT and $MCA_CAL where a calibration is in use. ASCII
// only; lines ended by CR LF.
QByteArray texteSpe(const Spectre &s);

// The spectrum as a table: one row a channel 1 .. 4096 (4096 the overflow),
// its content and, where a calibration is in use, its energy.
zc::Table tableSpectre(const Spectre &s);

// A calibration pair of the panel's table.
struct Couple
{
    QString indice;  // as the table numbers it, without the mark of a pair left out
    double canal = 0;
    double energie = 0; // keV
    bool utilise = true;
};

// A zone measured, as its result block showed it.
struct Zone
{
    int limite1 = 0, limite2 = 0;
    long long somme = 0;          // « Somme des contenus »
    double positionMoyenne = 0;   // channel
    double largeurCanaux = 0;     // width at half height, channels
    bool etalonnee = false;       // then its mean energy and width in keV
    double energieMoyenne = 0;
    double largeurKeV = 0;
};

struct Rapport
{
    QString source;
    std::vector<Couple> couples;
    std::vector<Zone> zones;
    std::optional<Echelle> enService; // the calibration the spectrum uses
};

// The calibration and zones report: one row a pair (used or not: its channel,
// its energy, the energy the line gives and the difference), a row of the
// line (« Pente », « Origine », « Sigma » dividing by n, « r² »), one row a
// zone (its limits, « Somme des contenus », mean position or energy, width
// at half height).
zc::Table tableRapport(const Rapport &r, const QDateTime &date);

// Text as the SPE blocks take it: accents dropped, ° as o, µ as u, any
// other character outside ASCII as ?.
QByteArray ascii(const QString &texte);

} // namespace spectrefichier
