// The nine choice lists, filled at start-up with their rows, start rows
// (highlighted, not applied), widths and heights.
#include "MIRTALE.h"

void MIRTALE::remplirListes() {}

void MIRTALE::preparerListe(zc::ListBox *, const QStringList &, int, const QString &, bool, int, bool) {}
