// The named colours of MIRTALE_12's controls and drawings.
#pragma once

#include <QColor>

namespace couleurs {

inline const QColor NOIR(0, 0, 0);
inline const QColor BLEU(0, 0, 255);
inline const QColor ROUGE(255, 0, 0);
inline const QColor VERT(0, 255, 0); // RGB 65280: the spectrum's bars
inline const QColor JAUNE(255, 255, 0);
inline const QColor CYAN(0, 255, 255);
inline const QColor MAGENTA(255, 0, 255);
inline const QColor ORANGE(255, 128, 0);
inline const QColor ROSE(255, 192, 192);
inline const QColor GRIS(192, 192, 192);
inline const QColor GRIS_CLAIR(224, 224, 224);
inline const QColor MAUVE_CLAIR(192, 192, 255);
inline const QColor BLANC(255, 255, 255);

} // namespace couleurs
