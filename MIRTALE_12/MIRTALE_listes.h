// The rows of the nine choice lists, blanks included, in the order the
// lists hold them, and the value each row stands for.
#pragma once

#include <QString>
#include <cstdint>

namespace mirtale {

using namespace Qt::Literals::StringLiterals;

struct Ligne
{
    QString texte;
    std::int32_t valeur;
};

// Interaction rate: the rate code ACTIV_I (interactions per second / 100).
inline const Ligne LIGNES_TAUX[] = {
    {u"        500       "_s, 5},
    {u"      1000 "_s, 10},
    {u"      2000 "_s, 20},
    {u"      4000 "_s, 40},
    {u"      6000 "_s, 60},
    {u"      8000 "_s, 80},
    {u"    10000 "_s, 100},
    {u"    15000 "_s, 150},
    {u"    20000 "_s, 200},
    {u"    25000 "_s, 250},
    {u"    50000 "_s, 500},
    {u"    75000 "_s, 750},
    {u"  100000 "_s, 1000},
};

// Alpha sources: the emitter each row stands for (rows 7 and 8 name no isotope).
struct LigneSource
{
    QString texte;
    QString source;
};
inline const LigneSource LIGNES_SOURCES[] = {
    {u"      211 Bi "_s, u"211 Bi"_s},
    {u"      218 Po "_s, u"218 Po"_s},
    {u"      220 Rn "_s, u"220 Rn"_s},
    {u"      222 Rn "_s, u"222 Rn"_s},
    {u"      226 Ra "_s, u"226 Ra"_s},
    {u"      233 U "_s, u"233 U"_s},
    {u"      238 U "_s, u"238 U"_s},
    {u"  Inconnue 1 "_s, u"239 Pu"_s},
    {u"  Inconnue 2       "_s, u"241 Am"_s},
};

// Generator energy in keV.
inline const Ligne LIGNES_ENERGIE[] = {
    {u"    3000       "_s, 3000},
    {u"    3500 "_s, 3500},
    {u"    4000 "_s, 4000},
    {u"    4500 "_s, 4500},
    {u"    5000 "_s, 5000},
    {u"    5500 "_s, 5500},
    {u"    6000 "_s, 6000},
    {u"    6500 "_s, 6500},
    {u"    7000 "_s, 7000},
    {u"    7500 "_s, 7500},
    {u"    8000 "_s, 8000},
};

// Preamplifier decay constant: DERIVE1_L in tenths of µs.
inline const Ligne LIGNES_DECROISSANCE[] = {
    {u"          1        "_s, 10},
    {u"        10     "_s, 100},
    {u"        40     "_s, 400},
    {u"        45     "_s, 450},
    {u"        50     "_s, 500},
    {u"        55     "_s, 550},
    {u"        60     "_s, 600},
    {u"      100  "_s, 1000},
    {u"      500  "_s, 5000},
    {u"    1000  "_s, 10000},
    {u"    5000  "_s, 50000},
};

// Integration and derivation time constants: RC_INT_I and RC_DER_I in tenths of µs.
inline const Ligne LIGNES_RC[] = {
    {u"     1 µs   "_s, 10},
    {u"     2    "_s, 20},
    {u"     3    "_s, 30},
    {u"     4    "_s, 40},
    {u"     5    "_s, 50},
    {u"     6    "_s, 60},
    {u"   10     "_s, 100},
};

// Oscilloscope sensitivity: GAIN_OSCILLO_S in mV per division.
inline const Ligne LIGNES_SENSIBILITE[] = {
    {u"  5,00   V / div      "_s, 5000},
    {u"  2,00   V / div "_s, 2000},
    {u"  1,00   V / div "_s, 1000},
    {u"  500 mV / div "_s, 500},
    {u"  200 mV / div "_s, 200},
    {u"  100 mV / div "_s, 100},
    {u"    50 mV / div "_s, 50},
    {u"    20 mV / div "_s, 20},
    {u"    10 mV / div "_s, 10},
    {u"      5 mV / div "_s, 5},
    {u"      2 mV / div "_s, 2},
    {u"      1 mV / div "_s, 1},
};

// Display window of the spectrum: FENETRE1_I in channels.
inline const Ligne LIGNES_CANAUX[] = {
    {u"  4096   "_s, 4096},
    {u"  2048   "_s, 2048},
    {u"  1024   "_s, 1024},
    {u"    512   "_s, 512},
    {u"    256   "_s, 256},
    {u"    128   "_s, 128},
    {u"      64   "_s, 64},
};

// Topics of the information list, in the order the pages take them.
inline const QString LIGNES_INFORMATIONS[] = {
    u"  Utilisation                  "_s,
    u"  Synoptique   "_s,
    u"  Détecteur "_s,
    u"  Préamplificateur"_s,
    u"  Amplificateur "_s,
    u"  Radioactivité  "_s,
    u"  Sources Alpha  "_s,
    u"  A propos   "_s,
};

} // namespace mirtale
