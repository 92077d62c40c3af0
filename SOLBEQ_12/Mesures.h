// The measurements of SOLBEQ_12 as tables a student's tools read: the log of
// every count of the counting screen, and the histogram of counts with the
// Poisson expectation of each channel.
//
// The values are those the screen prints, never more precise ones; where the
// exercise hides a value (the resolving times TR1 and TR2, the rates int/s 1
// and int/s 2), its cell holds the label the screen shows in its place, and
// so does the count without resolving time at a hidden rate, which would
// give the rate away.
#pragma once

#include "Measures.h"
#include "TempsMort.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace solbeq {

// One count of the counting screen, with the settings it was made under.
struct LigneComptage
{
    std::int32_t duree = 0;         // counting time printed in the heading, s
    std::int16_t tm = 0;            // resolving time, µs (350 and 750 hidden)
    std::int16_t activ = 0;         // rate code, hundreds of pulses per second (65 and 210 hidden)
    std::int32_t vrai = 0;          // total without resolving time
    std::int32_t fixe = 0;          // total with the fixed resolving time
    std::int32_t reconductible = 0; // total with the extendable resolving time
};

// The label the counting screen prints in place of a hidden value, or ""
// where the value itself is printed.
QString etiquetteTR(std::int16_t tm);       // "TR1", "TR2"
QString etiquetteTaux(std::int16_t activ);  // "int/s 1", "int/s 2"

// A number as the screen prints it (FORMAT_NOMBRE), written for a reader:
// without the leading blank, with a 0 before a bare point (" .25" -> "0.25").
QString texteLisible(const QString &ecran);

// The log: one row a count, in the order they were made. `notes` come first
// (the program, the date, the settings in force).
zc::Table tableComptages(const std::vector<LigneComptage> &lignes, const QStringList &notes);

// The numbers the histogram screen prints after "Moyenne =" and
// "Variance =", and the mean as a value (the one the Poisson law is drawn for).
QString moyenneEcran(float moy1000);
QString varianceEcran(float var1000);
double moyenneMontree(float moy1000);

// The histogram as the screen holds it: channels 0 to 80, then the counts
// past the last channel (n less the counts in the 81 channels).
struct EtatHistogramme
{
    Histogramme histo{};
    std::int64_t n = 0; // « Nombre de comptages »
    float moy1000 = 0;  // mean x 1000
    float var1000 = 0;  // variance x 1000, rounded
};

// The observed counts of the 82 classes (81 channels and the overflow).
std::array<std::int64_t, HISTO_DEBORDE + 1> observesHistogramme(const EtatHistogramme &h);
// Chi-square of the histogram against the Poisson law of the mean shown.
Khi2 khi2Histogramme(const EtatHistogramme &h);
// The two lines the histogram screen writes for it, and the file's note.
QStringList lignesKhi2(const Khi2 &k);
QString noteKhi2(const Khi2 &k);

// The histogram: one row a channel (k, how many counts gave k, N P(k; mean)),
// then the row of the counts past channel 80; `notes` first, then N, the mean
// and the variance as shown, and the chi-square.
zc::Table tableHistogramme(const EtatHistogramme &h, const QStringList &notes);

} // namespace solbeq
