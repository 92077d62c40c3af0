// Measurements taken out of a simulator: a table of values with the
// settings it was made under, and its two text forms, the CSV file and the
// tab-separated table of the clipboard; the date and time written in them;
// and the writing of a file whole or not at all.
//
// Nothing here knows a program: each window builds its tables from its own
// state, with the labels its screen shows where a value is an exercise's
// hidden one (« RC 1 = ? »), never the value.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace zc {

// One value of a table: a number written with a set count of decimals, or a
// text (a label that stands in place of a value, a mode, a mark).
struct Cell
{
    QString text;      // the text of a text cell
    double value = 0;  // the value of a number cell
    int decimals = -1; // -1: a text cell; 0 or more: a number with that many decimals

    static Cell number(double v, int decimals);
    static Cell label(const QString &t);
    bool isNumber() const { return decimals >= 0; }
};

struct Table
{
    // Lines that come before the header, each written after "# ": the
    // program, the date, the settings in force. UTF-8 text.
    QStringList notes;
    // The column names, ASCII.
    QStringList header;
    std::vector<std::vector<Cell>> rows;
};

// The CSV form (RFC 4180): UTF-8; the notes as lines "# ..."; the header;
// one record a line, fields separated by commas, a field holding a comma, a
// quote or a line end put in double quotes (its quotes doubled); numbers
// with a point whatever the locale, no thousands separator; lines ended by
// CR LF.
QByteArray csvText(const Table &t);

// The clipboard's form: the same lines tab-separated, LF-ended, the notes
// first ("# ..." in the first cell), the numbers as `locale` writes them
// (its decimal point and minus sign: "4,80" on a French desktop; the same
// digits as the CSV's), without group separators, so that a paste into a
// spreadsheet gives numbers; a tab or line end inside a text becomes a
// space.
QString clipboardText(const Table &t, const QLocale &locale);

// The date and time written in files and suggested names: the desktop's
// local time; tests set it.
QDateTime measuresNow();
void setMeasuresNow(std::function<QDateTime()> source); // empty: the real clock

// Writes `data` at `path` whole or not at all: into a temporary file in the
// same folder (hidden, its name of a fixed length whatever the file's:
// ".zelphia2-XXXXXXXXXXXXXXXX.tmp"), flushed to the disk, then renamed over
// the name; a link is followed, an existing file's permissions kept.
// Returns "" once written; else a sentence in French naming the reason ("Le disque est plein.", "Vous
// n'avez pas le droit d'écrire dans ce dossier.", "Le dossier n'existe
// plus.", "Ce nom est celui d'un dossier." ...), and nothing at `path` has
// changed (an existing file of that name stays as it was).
QString writeWhole(const QString &path, const QByteArray &data);

} // namespace zc
