#include "Fonts.h"

#include <QFontInfo>
#include <array>
#include <utility>

namespace zc {

namespace {
// One table for the whole suite: every fitting loop measures these faces.
const std::array<std::pair<const char *, const char *>, 4> kFaces{{
    {"Microsoft Sans Serif", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
}};
} // namespace

QString actualFace(const QString &designFace)
{
    // The first matching name wins, so "arial" also gives Liberation Sans.
    for (const auto &[design, actual] : kFaces)
        if (designFace.compare(QLatin1String(design), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(actual);
    return designFace;
}

QFont designFont(const QString &designFace, double points, bool bold, bool italic)
{
    QFont f(actualFace(designFace));
    // A size of zero or below becomes 1 point, since QFont ignores a non-positive point size.
    f.setPointSizeF(points > 0 ? points : 1.0);
    f.setBold(bold);
    f.setItalic(italic);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

double realisedPointSize(const QFont &font) { return QFontInfo(font).pointSizeF(); }

} // namespace zc
