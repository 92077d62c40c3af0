// The design faces of the suite and the faces that stand for them here.
#pragma once

#include <QFont>
#include <QString>

namespace zc {

// "Microsoft Sans Serif", "MS Sans Serif", "Arial" -> Liberation Sans;
// "Times New Roman" -> Liberation Serif. Other names pass unchanged.
QString actualFace(const QString &designFace);

// A font in the face that stands for the design face, at a size in points.
QFont designFont(const QString &designFace, double points, bool bold = false, bool italic = false);

// The size in points the toolkit really applies for a font (10 pt -> 9.75 pt at 96 DPI).
double realisedPointSize(const QFont &font);

} // namespace zc
