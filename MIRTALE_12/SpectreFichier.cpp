/*
 * Turns a recorded spectrum and a calibration report into their exported forms: the SPE text as
 * bytes, and zc tables whose notes, header and rows carry the same content. Numbers go through
 * fixed formatting that does not depend on the locale. Both energy coefficients pass through
 * echelleEcrite first, so the SPE's $ENER_FIT and $MCA_CAL blocks and the table's energies come
 * from the same nine-digit values. The report refits its used pairs with spectro::ajuster and
 * shows line values only when that fit concludes on a line. Free text bound for the SPE is
 * narrowed by ascii before it is written.
 */
#include "SpectreFichier.h"

#include "Spectrometrie.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace spectrefichier {

using zc::Cell;

namespace {

// A number with a point and `d` decimals, whatever the desktop's language.
QString nombre(double v, int d) { return QString::number(v, 'f', d); }

// Nine significant digits in the E form of $MCA_CAL ("1.50000000E+00"), and
// the power of ten of the first digit.
QString formeE(double v, int *exposant)
{
    // "%.8E" gives one digit before the point and eight after, nine significant digits in all, and
    // 64 bytes hold any double in this form. The exponent is read back from the text rather than
    // computed, so it follows the rounding: 9.9999999996 prints as "1.00000000E+01" and gives 1,
    // not 0.
    char tampon[64];
    std::snprintf(tampon, sizeof tampon, "%.8E", v);
    const QString t = QString::fromLatin1(tampon);
    if (exposant)
        *exposant = t.mid(t.indexOf(u'E') + 1).toInt();
    return t;
}

// The same value in the plain form of $ENER_FIT: as many decimals as give
// the same nine significant digits, so both blocks read as one number.
QString formeDecimale(double v)
{
    // 8 − e decimals keep nine significant digits: 1234.5 has e = 3 and prints "1234.50000", while
    // 0.25 has e = −1 and prints "0.250000000". From e = 8 up, no decimals are left.
    int e = 0;
    formeE(v, &e);
    return QString::number(v, 'f', std::max(0, 8 - e));
}

// Time in tenths of µs, in seconds, exactly.
QString secondes(long long dixiemesMicro) { return nombre(static_cast<double>(dixiemesMicro) / 1e7, 7); }

// A time of zero or below reads as rejection off; the accents flag picks µs for the table and us
// for the SPE text.
QString rejet(const Spectre &s, bool accents)
{
    if (s.rejetMicrosecondes <= 0)
        return u"Rejet inactif"_s;
    return u"Rejet actif "_s + QString::number(s.rejetMicrosecondes) + (accents ? u" µs"_s : u" us"_s);
}

// Time constants get six significant digits and the gain seven; the accents flag switches the
// labels between the table's accented French and the SPE's unaccented form.
QString reglages(const Spectre &s, bool accents)
{
    const QString us = accents ? u" µs"_s : u" us"_s;
    return (accents ? u"RC intégration "_s : u"RC integration "_s) + QString::number(s.rcIntegration, 'g', 6) + us +
           (accents ? u" ; RC dérivation "_s : u" ; RC derivation "_s) + QString::number(s.rcDerivation, 'g', 6) +
           us + (accents ? u" ; constante du préamplificateur "_s : u" ; constante du preamplificateur "_s) +
           QString::number(s.constantePreampli, 'g', 6) + us +
           (accents ? u" ; pôle-zéro "_s : u" ; pole-zero "_s) + QString::number(s.poleZero, 'g', 6) +
           u" ; gain "_s + QString::number(s.gain, 'g', 7);
}

// Without cells every channel reads as 0, so a spectrum with no cells still writes a full $DATA
// block of zeros; ecrivable tells such a spectrum apart.
long long cellule(const Spectre &s, int c) { return s.cellules ? s.cellules[c] : 0; }

Cell texte(const QString &t) { return zc::Cell::label(t); }
Cell vide() { return zc::Cell::label(QString()); }

} // namespace

Echelle echelleEcrite(const Echelle &e)
{
    // The round trip through the E text keeps each coefficient to the nine digits the SPE writes,
    // so an energy computed from the returned scale equals one computed from the file's
    // coefficients.
    return {formeE(e.pente, nullptr).toDouble(), formeE(e.origine, nullptr).toDouble()};
}

double energie(const Echelle &e, int canal) { return e.origine + e.pente * canal; }

bool ecrivable(const Spectre &s) { return s.cellules && s.impulsions > 0 && s.duree > 0; }

QByteArray ascii(const QString &texte)
{
    QByteArray r;
    // Compatibility decomposition splits an accented letter into its base letter and a combining
    // mark, which the loop then drops, so "é" gives "e". It also turns the micro sign into the
    // Greek mu, hence both code points below.
    const QString d = texte.normalized(QString::NormalizationForm_KD);
    for (const QChar c : d) {
        const char16_t u = c.unicode();
        // Line breaks and tabs become spaces, so a field can never split an SPE line. Printable
        // ASCII passes; DEL and other control characters fall to "?", and a character beyond 16
        // bits arrives as two surrogate halves, each written "?".
        if (u == u'\r' || u == u'\n' || u == u'\t')
            r += ' ';
        else if (u >= 0x20 && u < 0x7F)
            r += static_cast<char>(u);
        else if (u == u'°')
            r += 'o';
        else if (u == 0x03BC || u == 0x00B5) // µ (its compatibility form is the Greek mu)
            r += 'u';
        else if (c.category() == QChar::Mark_NonSpacing)
            continue;
        else
            r += '?';
    }
    return r;
}

QByteArray texteSpe(const Spectre &s)
{
    QByteArray t;
    // Room for the 4096 count lines with their CR LF plus the headers, so the array need not
    // regrow through the loop.
    t.reserve(40000);
    const auto ligne = [&t](const QByteArray &l) {
        t += l;
        t += "\r\n";
    };
    ligne("$SPEC_ID:");
    ligne(ascii(u"MIRTALE_12 - "_s + s.source + u" - "_s + QString::number(s.interactionsParSeconde) +
                u" int/s - "_s + rejet(s, false)));
    ligne("$SPEC_REM:");
    ligne(ascii(u"Impulsions "_s + QString::number(s.impulsions) + u" ; rejetees "_s +
                QString::number(s.rejetees) + u" ; canal 4096 (debordement) "_s +
                QString::number(cellule(s, DERNIERE_CELLULE))));
    if (!s.ligneEnergie.isEmpty())
        ligne(ascii(s.ligneEnergie.trimmed()));
    ligne(ascii(reglages(s, false)));
    if (s.rejetMicrosecondes > 0)
        ligne("Canal 1 : impulsions rejetees (empilement)");
    ligne("$DATE_MEA:");
    // An invalid start is written as the epoch rather than left empty, so $DATE_MEA always holds a
    // date; QLocale::c keeps digits and separators the same whatever the desktop's language.
    const QDateTime d = s.debut.isValid() ? s.debut : QDateTime::fromSecsSinceEpoch(0);
    ligne(ascii(QLocale::c().toString(d, u"MM/dd/yyyy HH:mm:ss"_s)));
    ligne("$MEAS_TIM:");
    // Live and real time are written as the same duration, in seconds with seven decimals, a tenth
    // of µs in the last place.
    ligne(ascii(secondes(s.duree) + u' ' + secondes(s.duree)));
    ligne("$DATA:");
    // The loop writes cells 0 to 4095, one a line, so the file's channel n is cell n; cell 4096,
    // the overflow, appears only in $SPEC_REM.
    ligne("0 4095");
    char nb[24];
    for (int c = 0; c < DERNIERE_CELLULE; ++c) {
        // nb holds the longest long long, 20 characters with its sign, plus CR LF and the
        // terminator; appending the length snprintf returns avoids a QByteArray for each line.
        const int n = std::snprintf(nb, sizeof nb, "%lld\r\n", cellule(s, c));
        t.append(nb, n);
    }
    if (s.etalonnage) {
        const Echelle e = echelleEcrite(*s.etalonnage);
        ligne("$ENER_FIT:");
        ligne(ascii(formeDecimale(e.origine) + u' ' + formeDecimale(e.pente)));
        ligne("$MCA_CAL:");
        // "3" is the number of coefficients that follow: origin, slope and a quadratic term of
        // zero.
        ligne("3");
        ligne(ascii(formeE(e.origine, nullptr) + u' ' + formeE(e.pente, nullptr) + u' ' + formeE(0.0, nullptr) +
                    u" keV"_s));
    }
    return t;
}

zc::Table tableSpectre(const Spectre &s)
{
    zc::Table t;
    t.notes << u"MIRTALE_12 - spectre"_s;
    if (s.debut.isValid())
        t.notes << u"Début de l'enregistrement : "_s + QLocale::c().toString(s.debut, u"yyyy-MM-dd HH:mm:ss"_s);
    t.notes << u"Source : "_s + s.source;
    if (!s.ligneEnergie.isEmpty())
        t.notes << s.ligneEnergie.trimmed();
    t.notes << u"Taux : "_s + QString::number(s.interactionsParSeconde) + u" interactions/s ; "_s + rejet(s, true);
    t.notes << reglages(s, true);
    t.notes << u"Durée de l'enregistrement de ces contenus : "_s + secondes(s.duree) + u" s ; impulsions mesurées : "_s +
                   QString::number(s.impulsions) + u" ; rejetées : "_s + QString::number(s.rejetees);
    t.notes << u"Canal 4096 : débordement (toutes les impulsions au-delà du dernier canal)"_s;
    if (s.rejetMicrosecondes > 0)
        t.notes << u"Canal 1 : impulsions rejetées (empilement)"_s;
    // e holds the written form of the calibration, so the energy column matches the SPE's
    // coefficients for every channel.
    std::optional<Echelle> e;
    if (s.etalonnage) {
        e = echelleEcrite(*s.etalonnage);
        t.notes << u"Étalonnage : énergie = origine + pente × canal ; pente = "_s + formeDecimale(e->pente) +
                       u" keV/canal ; origine = "_s + formeDecimale(e->origine) + u" keV"_s;
    } else {
        t.notes << u"Étalonnage : aucun"_s;
    }
    t.header = {u"canal"_s, u"contenu"_s};
    if (e)
        t.header << u"energie_keV"_s;
    t.rows.reserve(DERNIERE_CELLULE);
    // Rows run 1 to 4096: cell 0 is left out and the overflow cell is kept as the last row, unlike
    // the SPE's $DATA.
    for (int c = 1; c <= DERNIERE_CELLULE; ++c) {
        std::vector<Cell> r{Cell::number(c, 0), Cell::number(static_cast<double>(cellule(s, c)), 0)};
        if (e)
            r.push_back(Cell::number(energie(*e, c), 4));
        t.rows.push_back(std::move(r));
    }
    return t;
}

zc::Table tableRapport(const Rapport &r, const QDateTime &date)
{
    // Only the used pairs reach the fit, and fit.n counts them; every pair still gets its row
    // below with the line's energy and difference, so a pair left out shows how far it lies from
    // the line.
    std::vector<spectro::Couple> utilises;
    for (const Couple &c : r.couples)
        if (c.utilise)
            utilises.push_back({c.canal, c.energie});
    const spectro::Etalonnage fit = spectro::ajuster(utilises);
    // Any other conclusion (no pair, an invalid value, equal channels or energies, a flat or
    // falling slope) leaves out every line value: the pair rows' two computed columns and the line
    // row.
    const bool droite = fit.conclusion == spectro::Conclusion::Droite;

    zc::Table t;
    t.notes << u"MIRTALE_12 - étalonnage et zones"_s;
    if (date.isValid())
        t.notes << u"Date : "_s + QLocale::c().toString(date, u"yyyy-MM-dd HH:mm:ss"_s);
    t.notes << u"Source : "_s + r.source;
    if (droite)
        t.notes << u"Droite des moindres carrés sur les "_s + QString::number(fit.n) +
                       u" couples utilisés : énergie = Origine + Pente × canal"_s;
    else
        t.notes << u"Droite : aucune (pas de couple utilisé, ou couples qui ne donnent pas de droite)"_s;
    t.notes << u"Sigma : écart quadratique moyen des écarts des couples utilisés, la somme divisée par n "
               u"(nombre de couples utilisés)"_s;
    t.notes << u"ecart_keV : énergie de la droite moins énergie du couple"_s;
    t.notes << u"Zone : canal = position moyenne (canal), energie_keV = énergie moyenne quand l'étalonnage "
               u"était utilisé ; largeur à mi-hauteur 2,36 σ"_s;
    if (r.enService) {
        const Echelle e = echelleEcrite(*r.enService);
        t.notes << u"Étalonnage utilisé par le spectre : pente = "_s + formeDecimale(e.pente) +
                       u" keV/canal ; origine = "_s + formeDecimale(e.origine) + u" keV"_s;
    } else {
        t.notes << u"Étalonnage utilisé par le spectre : aucun"_s;
    }

    t.header = {u"bloc"_s,        u"numero"_s,      u"utilise"_s,        u"canal"_s,
                u"energie_keV"_s, u"energie_droite_keV"_s, u"ecart_keV"_s, u"pente_keV_par_canal"_s,
                u"origine_keV"_s, u"sigma_keV"_s,   u"r2"_s,             u"limite_1"_s,
                u"limite_2"_s,    u"somme_des_contenus"_s, u"largeur_mi_hauteur_canaux"_s,
                u"largeur_mi_hauteur_keV"_s};
    // Each row is padded with empty cells to the header's 16 columns, so the short pair rows and
    // the line row stay aligned.
    const auto ligne = [&t](std::vector<Cell> debut) {
        debut.resize(16, vide());
        t.rows.push_back(std::move(debut));
    };
    for (const Couple &c : r.couples) {
        std::vector<Cell> l{texte(u"couple"_s), texte(c.indice), texte(c.utilise ? u"oui"_s : u"non"_s),
                            Cell::number(c.canal, 4), Cell::number(c.energie, 4)};
        if (droite) {
            const double e = fit.origine + fit.pente * c.canal;
            l.push_back(Cell::number(e, 4));
            l.push_back(Cell::number(e - c.energie, 4));
        }
        ligne(std::move(l));
    }
    if (droite) {
        std::vector<Cell> l{texte(u"droite"_s), Cell::number(fit.n, 0), vide(), vide(), vide(), vide(), vide(),
                            Cell::number(fit.pente, 6), Cell::number(fit.origine, 4), Cell::number(fit.sigma, 4)};
        // With a single pair the fit is a line through zero with no r² computed, so the cell is
        // left empty.
        l.push_back(fit.n > 1 ? Cell::number(fit.r2, 8) : vide());
        ligne(std::move(l));
    }
    int numero = 0;
    for (const Zone &z : r.zones) {
        // Zones are numbered from 1 in their order in r.zones; their energies appear only when the
        // zone was measured with a calibration in use.
        std::vector<Cell> l{texte(u"zone"_s),  Cell::number(++numero, 0), vide(),
                            Cell::number(z.positionMoyenne, 2),
                            z.etalonnee ? Cell::number(z.energieMoyenne, 2) : vide(),
                            vide(), vide(), vide(), vide(), vide(), vide(),
                            Cell::number(z.limite1, 0), Cell::number(z.limite2, 0),
                            Cell::number(static_cast<double>(z.somme), 0), Cell::number(z.largeurCanaux, 2),
                            z.etalonnee ? Cell::number(z.largeurKeV, 2) : vide()};
        ligne(std::move(l));
    }
    return t;
}

} // namespace spectrefichier
