// The input rules of the calibration boxes: reading a box's number,
// filtering the keys typed into it and any other change of its text, and
// writing the pairs' numbers so that they read back.
#include "MIRTALE_saisie.h"

#include <QLineEdit>
#include <QValidator>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace boites {

// Skips leading blanks and tabs, keeps one optional sign, then collects ASCII digits and at most
// one point, stopping at the first other character. For example " 12.5kg" gives "12.5", so 12.5,
// and "1.2.3" stops at the second point, so 1.2. Text with no digit at all, such as "-", "." or
// "abc", returns 0 without converting.
double lireNombre(const QString &texte)
{
    int i = 0;
    const int n = static_cast<int>(texte.size());
    while (i < n && (texte[i] == QLatin1Char(' ') || texte[i] == QLatin1Char('\t')))
        ++i;
    QString s;
    if (i < n && (texte[i] == QLatin1Char('-') || texte[i] == QLatin1Char('+')))
        s += texte[i++];
    bool point = false, chiffre = false;
    for (; i < n; ++i) {
        const QChar c = texte[i];
        // The unicode() < 128 test lets only '0' to '9' into s: digits of other scripts, which
        // isDigit also accepts, end the number here.
        if (c.isDigit() && c.unicode() < 128) {
            s += c;
            chiffre = true;
        } else if (c == QLatin1Char('.') && !point) {
            s += c;
            point = true;
        } else {
            break;
        }
    }
    if (!chiffre)
        return 0;
    bool ok = false;
    const double v = s.toDouble(&ok);
    // A failed conversion or a result that is not finite also gives 0, so callers always receive a
    // finite number.
    return ok && std::isfinite(v) ? v : 0;
}

// The value read is stored even when the answer is false, so a caller sees the 0 or the negative
// number. With a null pointer only the test is made. The answer is true only for a strictly
// positive reading.
bool valeurPositive(const QString &texte, double *valeur)
{
    const double v = lireNombre(texte);
    if (valeur)
        *valeur = v;
    return v > 0 && std::isfinite(v);
}

// The order of the tests matters. Enter comes first, then ',' is mapped to '.', then the point
// rule, and Backspace is handled before the length limit so that a full box can still shrink. The
// limit looks at the current length: an energy box holding 6 characters accepts a 7th digit, and
// at 7 it refuses. Backspace on an empty box falls through to the digit test and is refused.
Touche filtrerTouche(Boite boite, const QString &texte, int code)
{
    Touche t;
    if (code == 13) {
        t.entree = true;
        return t;
    }
    if (code == ',')
        code = '.';
    if (code == '.') {
        // The point does not depend on the length: a first point is accepted even in a full box,
        // and a second one gets code 0.
        t.code = texte.contains(QLatin1Char('.')) ? 0 : '.';
        return t;
    }
    if (code == 8 && !texte.isEmpty()) {
        t.caretFin = true;
        t.code = 8;
        return t;
    }
    const int longueurMax = boite == Boite::Canal ? 7 : 6;
    if (texte.size() > longueurMax)
        return t;
    if (code >= '0' && code <= '9')
        t.code = code;
    return t;
}

// Counts digits rather than characters and allows a blank only at position 0, where ecrireNombre
// puts one. For example " 12.5" in the energy box has 3 digits and is admitted, while "-1",
// "1.2.3" or "1 2" are refused. Empty text is admitted.
bool texteAdmis(Boite boite, const QString &texte)
{
    const int chiffresMax = boite == Boite::Canal ? 8 : 7;
    int chiffres = 0;
    bool point = false;
    for (int i = 0; i < texte.size(); ++i) {
        const QChar c = texte[i];
        if (i == 0 && c == QLatin1Char(' '))
            continue;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            if (++chiffres > chiffresMax)
                return false;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return true;
}

namespace {
// The box's validator: Qt asks it for every change the user makes, and
// takes the change back when it is refused.
class Changements : public QValidator
{
public:
    Changements(Boite genre, QObject *parent) : QValidator(parent), genre_(genre) {}
    // Answers only Acceptable or Invalid, never Intermediate, and ignores the cursor position; an
    // Invalid answer makes the line edit reject the edit.
    State validate(QString &texte, int &) const override
    {
        return texteAdmis(genre_, texte) ? Acceptable : Invalid;
    }

private:
    Boite genre_;
};
} // namespace

// The validator gets the box as its parent, so it lives as long as the box does.
void filtrerChangements(QLineEdit &boite, Boite genre) { boite.setValidator(new Changements(genre, &boite)); }

// "%.14e" prints one digit, a point, 14 digits and an exponent, which makes 15 significant digits,
// and the digits are then placed around the point by hand. For example 0.00001 prints
// "1.00000000000000e-05", giving digits "1" and power -5, so the fraction is "0000" + "1" and the
// result is " .00001". 1234.5 gives digits "12345" and power 3, so " 1234.5". 1e20 gives "1"
// followed by 20 zeros, with no point.
QString ecrireNombre(double v)
{
    // NaN and the infinities are written as " 0", which lireNombre reads back as 0.
    if (v == 0 || !std::isfinite(v))
        return QStringLiteral(" 0");
    // The 15 significant digits and the power of ten, as %.15G rounds them.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    std::string chiffres(1, buf[0]);
    // buf + 2 skips the first digit and the point.
    chiffres.append(buf + 2, 14);
    const int puissance = std::atoi(std::strchr(buf, 'e') + 1);
    // Trailing zeros go, so 1234.5 does not end in ".50000000000"; at least one digit is kept.
    while (chiffres.size() > 1 && chiffres.back() == '0')
        chiffres.pop_back();
    const int n = static_cast<int>(chiffres.size());
    std::string entier, fraction;
    // With a negative power every digit lies after the point, led by -power-1 zeros.
    if (puissance < 0) {
        fraction = std::string(static_cast<std::size_t>(-puissance - 1), '0') + chiffres;
    } else if (n <= puissance + 1) {
        entier = chiffres + std::string(static_cast<std::size_t>(puissance + 1 - n), '0');
    } else {
        entier = chiffres.substr(0, static_cast<std::size_t>(puissance + 1));
        fraction = chiffres.substr(static_cast<std::size_t>(puissance + 1));
    }
    std::string s = v < 0 ? "-" : " ";
    s += entier;
    if (!fraction.empty())
        s += "." + fraction;
    return QString::fromLatin1(s.c_str());
}

} // namespace boites
