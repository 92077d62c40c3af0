// The rows of the window's nine choice lists, blanks included, and the
// value each row stands for.
#pragma once

#include <QString>
#include <cstdint>

namespace orv {

using namespace Qt::Literals::StringLiterals;

struct Ligne
{
    QString texte;
    std::int16_t valeur;
};

// Recovery time constant RC in µs (rows 10 and 11 are exercise values).
inline const Ligne LIGNES_RC[] = {
    {u"       100        "_s, 100},
    {u"       200     "_s, 200},
    {u"       300     "_s, 300},
    {u"       400     "_s, 400},
    {u"       500     "_s, 500},
    {u"       600     "_s, 600},
    {u"       700     "_s, 700},
    {u"       800     "_s, 800},
    {u"       900 "_s, 900},
    {u"     1000     "_s, 1000},
    {u"  RC 1 = ?  µs "_s, 350},
    {u"  RC 2 = ?  µs"_s, 750},
};

// High voltage on the tube in volts.
inline const Ligne LIGNES_HT[] = {
    {u"      450 "_s, 450},
    {u"      500     "_s, 500},
    {u"      525     "_s, 525},
    {u"      550     "_s, 550},
    {u"      600     "_s, 600},
    {u"      650     "_s, 650},
    {u"      700     "_s, 700},
    {u"      750     "_s, 750},
    {u"      800     "_s, 800},
    {u"      850     "_s, 850},
    {u"      900     "_s, 900},
    {u"      950     "_s, 950},
    {u"    1000     "_s, 1000},
};

// Interaction rate of screens 1 to 3, as a rate code (interactions per
// second / 100); rows 23 and 24 are exercise values.
inline const Ligne LIGNES_TAUX[] = {
    {u"          500        "_s, 5},
    {u"        1000   "_s, 10},
    {u"        1500    "_s, 15},
    {u"        2000    "_s, 20},
    {u"        2500    "_s, 25},
    {u"        3000    "_s, 30},
    {u"        3500    "_s, 35},
    {u"        4000    "_s, 40},
    {u"        4500    "_s, 45},
    {u"        5000   "_s, 50},
    {u"        6000     "_s, 60},
    {u"        7000    "_s, 70},
    {u"        8000    "_s, 80},
    {u"        9000     "_s, 90},
    {u"      10000    "_s, 100},
    {u"      12000    "_s, 120},
    {u"      14000    "_s, 140},
    {u"      16000     "_s, 160},
    {u"      18000     "_s, 180},
    {u"      20000    "_s, 200},
    {u"      24000    "_s, 240},
    {u"      28000    "_s, 280},
    {u"      32000    "_s, 320},
    {u"   int/s 1 = ?"_s, 65},
    {u"   int/s 2 = ?"_s, 210},
};

// Interaction rate of the counting screen; rows 26 and 27 are exercise values.
inline const Ligne LIGNES_TAUX2[] = {
    {u"          100        "_s, 1},
    {u"        1000     "_s, 10},
    {u"        1500     "_s, 15},
    {u"        2000     "_s, 20},
    {u"        2500    "_s, 25},
    {u"        3000    "_s, 30},
    {u"        3500    "_s, 35},
    {u"        4000    "_s, 40},
    {u"        4500    "_s, 45},
    {u"        5000    "_s, 50},
    {u"        6000   "_s, 60},
    {u"        7000    "_s, 70},
    {u"        8000     "_s, 80},
    {u"        9000    "_s, 90},
    {u"      10000    "_s, 100},
    {u"      12000     "_s, 120},
    {u"      14000     "_s, 140},
    {u"      16000     "_s, 160},
    {u"      18000     "_s, 180},
    {u"      20000     "_s, 200},
    {u"      24000     "_s, 240},
    {u"      28000     "_s, 280},
    {u"      32000     "_s, 320},
    {u"   Source S1"_s, 11},
    {u"   Source S2"_s, 12},
    {u"   S1 + S2"_s, 23},
    {u"    int/s 1 = ?"_s, 210},
    {u"    int/s 2 = ?"_s, 38},
};

// Discriminator threshold in hundredths of a volt.
inline const Ligne LIGNES_SEUIL[] = {
    {u"     4.80        "_s, 480},
    {u"     5.00     "_s, 500},
    {u"     5.20     "_s, 520},
    {u"     5.40     "_s, 540},
    {u"     5.60     "_s, 560},
    {u"     5.80     "_s, 580},
    {u"     6.00     "_s, 600},
    {u"     6.20     "_s, 620},
    {u"     6.40     "_s, 640},
    {u"     6.60     "_s, 660},
    {u"     6.80     "_s, 680},
    {u"     7.00     "_s, 700},
};

// Information topics.
inline const QString LIGNES_INFOS[] = {u" Utilisation           "_s, u" Synoptique de la chaîne"_s, u" Le Détecteur GEIGER-MULLER"_s, u" L'Avalanche dans le détecteur"_s, u" Le PREAMPLIFICATEUR"_s, u" Le DISCRIMINATEUR"_s, u" Le COMPTAGE"_s, u" A propos du ORVANE"_s};

// Measure list of the scope screens.
inline const QString LIGNES_ENREGIST[] = {u" suite à une interaction "_s, u" en continu sans mémoire "_s, u" en continu avec mémoire "_s};

// Preset times in seconds and preset counts of the counting screen.
inline const QString LIGNES_PRETEMPS[] = {u"     1   "_s, u"     2 "_s, u"     5 "_s, u"   10 "_s, u"   20 "_s, u"   50 "_s, u" 100 "_s};
inline const float VALEURS_PRETEMPS[] = {1, 2, 5, 10, 20, 50, 100};
inline const QString LIGNES_PRECOMPTE[] = {u"   1600   "_s, u"   2500  "_s, u"   5000  "_s, u" 10000  "_s, u" 40000  "_s};
inline const std::int32_t VALEURS_PRECOMPTE[] = {1600, 2500, 5000, 10000, 40000};

template <typename T, std::size_t N>
constexpr int nombreLignes(const T (&)[N]) { return static_cast<int>(N); }

} // namespace orv
