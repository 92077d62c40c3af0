/*
 * Turns what the ORVANE_12 window printed and drew into zc::Table objects: the count log, the
 * detector screen's anode voltage and the scope pulses. Each table opens with the note lines built
 * by notesTable. Exercise settings arrive as empty optionals and are written as their labels
 * instead of numbers. TracesOscillo keeps the pulses in a map keyed by start time, so a wipe cuts
 * the map at one key and enVue returns the pulses in time order.
 */
#include "Mesures.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace orv {

// Truncates rather than rounds: 1239999 µs / 10000 = 123.9999, truncated to 123, gives 1.23 s.
float secondesAffichees(double tempsComptageMicro)
{
    return static_cast<float>(std::trunc(tempsComptageMicro / 10000.0) / 100.0);
}

// The tests run in the run's order. A reached preset count wins even at zero elapsed time.
// "Nothing counted" needs at least 10 s and exactly 0 counts. Every other case is the preset time
// reached.
FinComptage finSansArret(long long comptage, long long precoups, double tempsComptageMicro)
{
    if (comptage >= precoups)
        return FinComptage::Atteinte;
    if (tempsComptageMicro / 1000000.0 >= 10 && comptage == 0)
        return FinComptage::RienCompte;
    return FinComptage::Atteinte;
}

namespace {

QString rcTexte(const ReglagesAffiches &r)
{
    // With no number, the label stands in its place, so the exercise value never appears.
    return r.rc ? u"RC = %1 µs"_s.arg(*r.rc) : r.rcEtiquette;
}

QString tauxTexte(const ReglagesAffiches &r)
{
    return r.taux ? u"taux des interactions = %1 int/s"_s.arg(*r.taux) : r.tauxEtiquette;
}

zc::Cell rcCellule(const ReglagesAffiches &r)
{
    // The rc_us column therefore mixes numeric cells and label cells.
    return r.rc ? zc::Cell::number(*r.rc, 0) : zc::Cell::label(r.rcEtiquette);
}

zc::Cell tauxCellule(const ReglagesAffiches &r)
{
    return r.taux ? zc::Cell::number(*r.taux, 0) : zc::Cell::label(r.tauxEtiquette);
}

// Arretee and RienCompte have fixed texts. Only a reached end is worded by the mode.
QString texteFin(ModeComptage mode, FinComptage fin)
{
    switch (fin) {
    case FinComptage::Arretee: return u"arrêté"_s;
    case FinComptage::RienCompte: return u"aucune impulsion en 10 s"_s;
    case FinComptage::Atteinte: break;
    }
    return mode == ModeComptage::Pretemps ? u"prétemps atteint"_s : u"précompte atteint"_s;
}

} // namespace

QString texteReglages(const ReglagesAffiches &r)
{
    // The threshold is held in hundredths of a volt: 250 prints as "2.50". The avalanche threshold
    // prints as a whole number.
    return u"H.T. = %1 V ; "_s.arg(r.ht) + rcTexte(r) + u" ; "_s + tauxTexte(r) +
           u" ; seuil du discriminateur = %1 V ; seuil d'avalanche = %2 V"_s.arg(
               QString::number(r.seuil / 100.0, 'f', 2), QString::number(r.seuilAvalanche));
}

QStringList notesTable(const QString &contenu, const QDateTime &date, const ReglagesAffiches &r,
                       const QStringList &autres)
{
    QStringList notes;
    notes << u"ORVANE_12 : "_s + contenu;
    notes << u"Date : "_s + date.toString(u"yyyy-MM-dd HH:mm:ss"_s);
    notes << u"Réglages en vigueur : "_s + texteReglages(r);
    // The caller's own lines follow the three standard notes.
    notes << autres;
    return notes;
}

zc::Table tableComptages(const std::vector<Comptage> &journal, const QStringList &notes)
{
    zc::Table t;
    t.notes = notes;
    t.header = {u"numero"_s, u"ht_V"_s,  u"rc_us"_s,  u"seuil_V"_s, u"taux_int_par_s"_s,
                u"mode"_s,   u"preselection"_s, u"comptage"_s, u"temps_s"_s,      u"fin"_s};
    t.rows.reserve(journal.size());
    for (const Comptage &c : journal) {
        const ReglagesAffiches &r = c.reglages;
        t.rows.push_back({
            zc::Cell::number(c.numero, 0),
            zc::Cell::number(r.ht, 0),
            rcCellule(r),
            zc::Cell::number(r.seuil / 100.0, 2),
            tauxCellule(r),
            zc::Cell::label(c.mode == ModeComptage::Pretemps ? u"prétemps"_s : u"précompte"_s),
            zc::Cell::number(static_cast<double>(c.preselection), 0),
            zc::Cell::number(static_cast<double>(c.valeur), 0),
            zc::Cell::number(c.secondes, 2),
            zc::Cell::label(texteFin(c.mode, c.fin)),
        });
    }
    return t;
}

zc::Table tableTension(std::span<const float> tension, const QStringList &notes)
{
    zc::Table t;
    t.notes = notes;
    t.header = {u"temps_us"_s, u"tension_V"_s};
    // The guard keeps size() - 1 from wrapping around on an empty span.
    if (tension.size() > 1)
        t.rows.reserve(tension.size() - 1);
    // The index is the time in µs, and entry 0 is never written. A span of 12051 values gives rows
    // 1 to 12050.
    for (std::size_t us = 1; us < tension.size(); ++us)
        t.rows.push_back({zc::Cell::number(static_cast<double>(us), 0), zc::Cell::number(tension[us], 0)});
    return t;
}

void TracesOscillo::essuyer(std::int32_t premierEfface)
{
    // Removes every pulse starting at or after premierEfface. With pulses at 100, 500 and 900 µs
    // and premierEfface = 500, only the pulse at 100 stays.
    traces_.erase(traces_.lower_bound(premierEfface), traces_.end());
}

void TracesOscillo::ajouter(const Trace &t)
{
    // try_emplace inserts only when no pulse has that start yet. Otherwise the existing pulse
    // keeps the taller height, and its logic flag stays set once either pulse had it.
    const auto [it, nouvelle] = traces_.try_emplace(t.depuis, t);
    if (!nouvelle) {
        it->second.tension = std::max(it->second.tension, t.tension);
        it->second.logique = it->second.logique || t.logique;
    }
}

std::vector<Trace> TracesOscillo::enVue() const
{
    std::vector<Trace> v;
    v.reserve(traces_.size());
    for (const auto &[depuis, t] : traces_)
        v.push_back(t);
    return v;
}

zc::Table tableOscillo(const std::vector<Trace> &traces, bool logique, const QStringList &notes)
{
    zc::Table t;
    t.notes = notes;
    t.header = {u"temps_us"_s, u"tension_V"_s};
    if (logique)
        t.header << u"logique_V"_s;
    t.rows.reserve(traces.size());
    for (const Trace &tr : traces) {
        // Anode volts divided by 100 give the preamplifier output: 1000 becomes 10.00 V.
        std::vector<zc::Cell> ligne{zc::Cell::number(tr.depuis, 0), zc::Cell::number(tr.tension / 100.0, 2)};
        if (logique)
            ligne.push_back(zc::Cell::number(tr.logique ? 10 : 0, 0));
        t.rows.push_back(std::move(ligne));
    }
    return t;
}

} // namespace orv
