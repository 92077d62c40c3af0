// Whether a text stands written on a window's picture: the text is written
// again, alone, on a white picture of the same size with the same face, size,
// colour and top-left corner, and every pixel its letters cover fully must be
// of that colour on the window's picture too. A wrong word or digit, a wrong
// place, face, size or colour leaves some of those pixels otherwise.
#pragma once

#include "Fonts.h"
#include "Surface.h"

#include <QColor>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

namespace zt_solbeq {

inline ::testing::AssertionResult ecrit(const zc::Surface &s, double x, double y, const QString &texte,
                                        const QColor &couleur, const QString &face, double points)
{
    QWidget hote;
    hote.resize(s.picture().size());
    zc::Surface ref(&hote);
    ref.BackColor = Qt::white;
    ref.Cls();
    ref.setFont(zc::designFont(face, points));
    ref.ForeColor = couleur;
    ref.CurrentX = x;
    ref.CurrentY = y;
    ref.Print(texte);
    const QImage &a = ref.picture();
    const QImage &b = s.picture();
    const QRgb encre = couleur.rgb();
    int pleins = 0, manques = 0;
    for (int j = 0; j < a.height(); ++j)
        for (int i = 0; i < a.width(); ++i) {
            if (a.pixel(i, j) != encre)
                continue;
            ++pleins;
            if (b.pixel(i, j) != encre)
                ++manques;
        }
    if (pleins == 0)
        return ::testing::AssertionFailure() << "nothing to compare for \"" << texte.toStdString() << "\"";
    if (manques > 0)
        return ::testing::AssertionFailure() << manques << " of " << pleins << " pixels of \"" << texte.toStdString()
                                             << "\" missing at (" << x << ", " << y << ")";
    return ::testing::AssertionSuccess();
}

} // namespace zt_solbeq
