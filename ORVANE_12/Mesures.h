// The measurements of ORVANE_12 as tables a student's tools read: the log of
// every count of the session, the anode voltage of the detector screen and
// the pulses the scope screens show. Pure functions of what the window
// printed and drew; the window (ORV_mesures.cpp) gathers it.
//
// An exercise value (« RC 1 = ? », « int/s 2 = ? ») is never handed to these
// functions: the window gives its label in its place, so no table, note or
// clipboard text can hold it.
#pragma once

#include "Measures.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace orv {

// The chain's settings as the screen writes them.
struct ReglagesAffiches
{
    int ht = 0;               // high voltage, V
    std::optional<int> rc;    // RC in µs; none for an exercise value
    QString rcEtiquette;      // then its label, "RC 1 = ?"
    std::optional<int> taux;  // interactions per second; none for an exercise value
    QString tauxEtiquette;    // then its label, "int/s 2 = ?"
    int seuil = 0;            // discriminator threshold, hundredths of a volt
    int seuilAvalanche = 0;   // avalanche threshold on the anode, V
};

enum class ModeComptage { Pretemps, Precompte };
enum class FinComptage {
    Atteinte,   // the preset time or count was reached
    RienCompte, // 10 s went by without a single pulse counted
    Arretee     // stopped by « Arrêter »
};

// One count of the session, as its screen printed it.
struct Comptage
{
    int numero = 0;            // 1 for the session's first count
    ReglagesAffiches reglages; // in force during the count
    ModeComptage mode = ModeComptage::Pretemps;
    long long preselection = 0; // preset time in s or preset count
    long long valeur = 0;       // « Valeur du comptage »
    float secondes = 0;         // « Temps du comptage », as printed
    FinComptage fin = FinComptage::Atteinte;
};

// The counting time the result line prints, in seconds: the run's time in
// µs truncated to hundredths of a second, in single precision.
float secondesAffichees(double tempsComptageMicro);

// Why a count that was not stopped ended, by the run's tests in their
// order: preset count reached, nothing counted in 10 s, preset time reached.
FinComptage finSansArret(long long comptage, long long precoups, double tempsComptageMicro);

// The settings as a note: "H.T. = 1000 V ; RC = 500 µs ; ...".
QString texteReglages(const ReglagesAffiches &r);

// The note lines that open a table: the program and what the table holds,
// the date, the settings in force, and the table's own lines.
QStringList notesTable(const QString &contenu, const QDateTime &date, const ReglagesAffiches &r,
                       const QStringList &autres = {});

// The log: one row a count, in the order of the counts.
// numero,ht_V,rc_us,seuil_V,taux_int_par_s,mode,preselection,comptage,temps_s,fin
zc::Table tableComptages(const std::vector<Comptage> &journal, const QStringList &notes);

// The detector screen: one row for each µs the screen draws (1 to
// tension.size() - 1), its anode voltage in V. temps_us,tension_V
zc::Table tableTension(std::span<const float> tension, const QStringList &notes);

// One pulse drawn on a scope screen: its start, the time since the
// avalanche before it; its height, the anode voltage (V / 100 at the
// preamplifier output); and on the discriminator screen whether the logic
// pulse was drawn under it.
struct Trace
{
    std::int32_t depuis = 0; // µs
    std::int32_t tension = 0; // anode volts
    bool logique = false;
};

// The pulses a scope screen shows: those drawn since the screen was last
// cleared, less those a wipe of the plot took away. A pulse drawn at the
// time of an earlier one covers it; their taller height shows.
class TracesOscillo
{
public:
    void effacer() { traces_.clear(); }
    // A wipe of the plot from its left edge on: the pulses whose first line
    // lies left of it (drawn before `premierEfface` µs) stay.
    void essuyer(std::int32_t premierEfface);
    void ajouter(const Trace &t);
    bool vide() const { return traces_.empty(); }
    // By time, one a time.
    std::vector<Trace> enVue() const;

private:
    std::map<std::int32_t, Trace> traces_;
};

// The scope screen's pulses: temps_us,tension_V (the preamplifier output,
// V / 100), and on the discriminator screen logique_V (10 where the logic
// pulse shows, 0 where none).
zc::Table tableOscillo(const std::vector<Trace> &traces, bool logique, const QStringList &notes);

} // namespace orv
