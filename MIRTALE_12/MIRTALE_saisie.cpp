// The input rules of the calibration boxes: reading a box's number and
// filtering the keys typed into it.
#include "MIRTALE_saisie.h"

#include <cmath>

namespace boites {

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
    return ok && std::isfinite(v) ? v : 0;
}

bool valeurPositive(const QString &texte, double *valeur)
{
    const double v = lireNombre(texte);
    if (valeur)
        *valeur = v;
    return v > 0 && std::isfinite(v);
}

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

} // namespace boites
