// A strict reader of IAEA SPE text and of the CSV tables, written for the
// tests from the formats' rules alone: it shares no code with the program's
// writers, and refuses what the strictest spectrum programs refuse.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace lecteur {

// The result of lireSpe: erreur names the first rule broken, and the fields read before it stay
// filled; energies becomes true only once both calibration blocks have been read.
struct Spe
{
    QString erreur;                  // "" when the file is read
    QMap<QString, QStringList> blocs; // "$DATA" -> its lines
    QString date;                    // $DATE_MEA
    double live = 0, real = 0;
    std::vector<long long> comptes;  // $DATA's counts, channel from 0
    bool energies = false;
    double offset = 0, pente = 0;    // $ENER_FIT
    std::vector<double> mca;         // $MCA_CAL's coefficients, constant first
    QString uniteMca;
    // The energy of a channel by each block.
    double energieFit(int c) const { return offset + pente * c; }
    // The sum of mca[i] times c to the power i. For example, mca {1, 2, 0.5} at channel 2 gives 1
    // + 2·2 + 0.5·4 = 7; an empty mca gives 0.
    double energieMca(int c) const
    {
        double e = 0, p = 1;
        for (double k : mca) {
            e += k * p;
            p *= c;
        }
        return e;
    }
};

// Bytes are checked first, then the lines are sorted into blocks, then the blocks are checked in a
// fixed order ($SPEC_ID, $DATE_MEA, $MEAS_TIM, $DATA, then the calibration pair), returning at the
// first failure.
inline Spe lireSpe(const QByteArray &octets)
{
    Spe s;
    // A tab, any other control byte but CR and LF, or any byte above 0x7E refuses the whole file
    // before any line is read.
    for (char c : octets)
        if (static_cast<unsigned char>(c) > 0x7E || (static_cast<unsigned char>(c) < 0x20 && c != '\r' && c != '\n'))
            return s.erreur = QStringLiteral("un octet hors de l'ASCII"), s;
    QString courant;
    // Once the check has passed, every byte is printable ASCII, CR or LF, so Latin-1 maps each
    // byte to one character.
    const QStringList lignes = QString::fromLatin1(octets).split(QStringLiteral("\n"));
    for (QString l : lignes) {
        // LF and CRLF endings are both read; the CR is dropped from the line.
        if (l.endsWith(u'\r'))
            l.chop(1);
        if (l.startsWith(u'$')) {
            if (!l.endsWith(u':'))
                return s.erreur = QStringLiteral("bloc sans deux-points : ") + l, s;
            // The name keeps its "$" and loses the colon: "$DATA:" is stored as "$DATA", as the
            // lookups below expect.
            courant = l.chopped(1);
            if (s.blocs.contains(courant))
                return s.erreur = QStringLiteral("bloc en double : ") + l, s;
            // Creates the entry, so a block with no lines still counts as present: a lone
            // "$SPEC_ID:" passes its check below.
            s.blocs[courant];
        } else if (!courant.isEmpty()) {
            // Every line after a header, blank ones included, belongs to that block until the next
            // "$" line.
            s.blocs[courant] << l;
        } else if (!l.isEmpty()) {
            // Blank lines before the first block are let through; anything else there is refused.
            return s.erreur = QStringLiteral("texte avant le premier bloc"), s;
        }
    }
    // Trailing blank lines are dropped, so the empty last piece that split gives after a final
    // newline adds no line to $DATA.
    for (auto it = s.blocs.begin(); it != s.blocs.end(); ++it)
        while (!it->isEmpty() && it->last().isEmpty())
            it->removeLast();
    // Splits on runs of spaces; ok turns false if any word is not a number. An empty line gives an
    // empty list with ok true.
    const auto nombres = [](const QString &l, bool *ok) {
        QList<double> v;
        *ok = true;
        for (const QString &m : l.split(u' ', Qt::SkipEmptyParts)) {
            bool b = false;
            v << m.toDouble(&b);
            *ok = *ok && b;
        }
        return v;
    };
    if (!s.blocs.contains(QStringLiteral("$SPEC_ID")))
        return s.erreur = QStringLiteral("pas de $SPEC_ID"), s;
    const QStringList date = s.blocs.value(QStringLiteral("$DATE_MEA"));
    static const QRegularExpression formeDate(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$"));
    // The pattern checks only the shape, not whether the month or hour is in range.
    if (date.size() != 1 || !formeDate.match(date[0]).hasMatch())
        return s.erreur = QStringLiteral("$DATE_MEA absent ou pas mm/dd/yyyy hh:mm:ss"), s;
    s.date = date[0];
    const QStringList temps = s.blocs.value(QStringLiteral("$MEAS_TIM"));
    bool ok = false;
    // Unless the block has exactly one line, ok stays false from above and the check below refuses
    // it.
    const QList<double> t = temps.size() == 1 ? nombres(temps[0], &ok) : QList<double>();
    // The negated comparisons also refuse a NaN, since every comparison with NaN is false.
    if (!ok || t.size() != 2 || !(t[0] > 0) || !(t[0] <= t[1]))
        return s.erreur = QStringLiteral("$MEAS_TIM : pas deux nombres 0 < live <= real"), s;
    s.live = t[0];
    s.real = t[1];
    const QStringList data = s.blocs.value(QStringLiteral("$DATA"));
    if (data.isEmpty())
        return s.erreur = QStringLiteral("pas de $DATA"), s;
    // The first line gives the first and last channel. For example, "0 1023" gives n = 1024, so
    // exactly 1024 count lines must follow.
    const QList<double> bornes = nombres(data[0], &ok);
    if (!ok || bornes.size() != 2 || bornes[0] != 0 || bornes[1] < 0)
        return s.erreur = QStringLiteral("$DATA : premier canal autre que 0"), s;
    const int n = static_cast<int>(bornes[1]) + 1;
    if (data.size() - 1 != n)
        return s.erreur = QStringLiteral("$DATA : %1 lignes pour %2 canaux").arg(data.size() - 1).arg(n), s;
    for (int c = 0; c < n; ++c) {
        bool b = false;
        // Each count line must hold one whole number of zero or more; the line is trimmed, so
        // surrounding spaces are accepted.
        const long long v = data[c + 1].trimmed().toLongLong(&b);
        if (!b || v < 0 || data[c + 1].trimmed().contains(u' '))
            return s.erreur = QStringLiteral("$DATA : pas un compte par ligne au canal %1").arg(c), s;
        s.comptes.push_back(v);
    }
    // Calibration is optional, but both blocks or neither.
    const bool fit = s.blocs.contains(QStringLiteral("$ENER_FIT")), cal = s.blocs.contains(QStringLiteral("$MCA_CAL"));
    if (fit != cal)
        return s.erreur = QStringLiteral("$ENER_FIT sans $MCA_CAL ou l'inverse"), s;
    if (fit) {
        const QStringList f = s.blocs.value(QStringLiteral("$ENER_FIT"));
        const QList<double> v = f.size() == 1 ? nombres(f[0], &ok) : QList<double>();
        if (!ok || v.size() != 2)
            return s.erreur = QStringLiteral("$ENER_FIT : pas offset pente"), s;
        s.offset = v[0];
        s.pente = v[1];
        const QStringList m = s.blocs.value(QStringLiteral("$MCA_CAL"));
        if (m.size() != 2)
            return s.erreur = QStringLiteral("$MCA_CAL : pas deux lignes"), s;
        // The first line is the count k; the second holds k coefficients then a unit word. For
        // example, "3" then "0 0.5 1e-6 keV" gives mca {0, 0.5, 1e-6} and uniteMca "keV".
        const int k = m[0].trimmed().toInt(&ok);
        QStringList mots = m[1].split(u' ', Qt::SkipEmptyParts);
        if (!ok || k < 1 || mots.size() != k + 1)
            return s.erreur = QStringLiteral("$MCA_CAL : nombre de coefficients"), s;
        s.uniteMca = mots.takeLast();
        for (const QString &w : mots) {
            bool b = false;
            s.mca.push_back(w.toDouble(&b));
            if (!b)
                return s.erreur = QStringLiteral("$MCA_CAL : coefficient illisible"), s;
        }
        s.energies = true;
    }
    return s;
}

// A CSV table: the "#" lines, the header, the records (RFC 4180 quoting).
struct Csv
{
    QString erreur;
    QStringList notes;
    QStringList entete;
    std::vector<QStringList> lignes;
    // -1 when no header field has that name.
    int colonne(const QString &nom) const { return static_cast<int>(entete.indexOf(nom)); }
};

// A single pass, one character at a time; erreur keeps the last problem seen, but reading goes on,
// so every record is still returned.
inline Csv lireCsv(const QByteArray &octets)
{
    Csv r;
    const QString texte = QString::fromUtf8(octets);
    QStringList champs;
    QString champ;
    // guillemets: inside a quoted field; debutLigne: nothing read yet on this line; note: this
    // line is a "#" note; entete: the header is not yet read.
    bool guillemets = false, debutLigne = true, note = false, entete = true;
    QString ligneNote;
    // Ends a line: a note goes to notes; otherwise the last field is added, and the fields become
    // the header (the first non-note line) or a record. A record of the wrong width is still kept,
    // but sets erreur.
    const auto finLigne = [&] {
        if (note) {
            r.notes << ligneNote;
        } else {
            champs << champ;
            if (entete) {
                r.entete = champs;
                entete = false;
            } else {
                if (champs.size() != r.entete.size())
                    r.erreur = QStringLiteral("%1 champs pour %2 colonnes").arg(champs.size()).arg(r.entete.size());
                r.lignes.push_back(champs);
            }
        }
        champs.clear();
        champ.clear();
        ligneNote.clear();
        note = false;
        debutLigne = true;
    };
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar c = texte[i];
        // "#" starts a note only at the start of a line before the header; after the header, such
        // a line is an ordinary record.
        if (debutLigne && c == u'#' && entete) {
            note = true;
            debutLigne = false;
            continue;
        }
        debutLigne = false;
        if (note) {
            if (c == u'\n')
                finLigne();
            else if (c != u'\r')
                ligneNote += c;
            continue;
        }
        if (guillemets) {
            // A doubled quote inside quotes gives one quote: "a""b" reads a"b. Commas and newlines
            // inside quotes stay in the field, since only the unquoted branches end fields and
            // lines.
            if (c == u'"' && i + 1 < texte.size() && texte[i + 1] == u'"') {
                champ += u'"';
                ++i;
            } else if (c == u'"') {
                guillemets = false;
            } else {
                champ += c;
            }
        } else if (c == u'"') {
            guillemets = true;
        } else if (c == u',') {
            champs << champ;
            champ.clear();
        } else if (c == u'\r') {
            // The CR is dropped either way; only a CR not followed by LF marks an error.
            if (!(i + 1 < texte.size() && texte[i + 1] == u'\n'))
                r.erreur = QStringLiteral("CR seul");
        } else if (c == u'\n') {
            finLigne();
        } else {
            champ += c;
        }
    }
    // A last line without a newline is still ended; after a final newline debutLigne is true, so
    // no empty record is added.
    if (!debutLigne)
        finLigne();
    // Only header names must be ASCII; record fields may hold any UTF-8.
    for (const QString &h : r.entete)
        for (QChar c : h)
            if (c.unicode() > 0x7E)
                r.erreur = QStringLiteral("en-tête hors de l'ASCII");
    return r;
}

} // namespace lecteur
