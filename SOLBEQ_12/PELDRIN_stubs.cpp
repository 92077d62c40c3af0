// Empty bodies of the procedures still to come (series, counting, histogram
// and teaching pages), so that the program links while they are written.
#include "PELDRIN.h"

// Series
void PELDRIN::NOUVELLES_Click() {}
void PELDRIN::NOUVELLE_SERIE() {}
void PELDRIN::TRACE_SERIE() {}

// Counting
void PELDRIN::DUREE_List_Click() {}
void PELDRIN::COMPTEURS() {}
void PELDRIN::COMPTEURS_TEST() {}
void PELDRIN::EFFACER_Click() {}

// Histogram
void PELDRIN::COMPT_List_Click() {}
void PELDRIN::COMPTAGES() {}
void PELDRIN::ARRETER_Click() {}
void PELDRIN::ZERO_HISTO() {}
void PELDRIN::MODIFICATION_TCH() {}
void PELDRIN::DUREE_H_List_Click() {}
void PELDRIN::LIMITE_FENETRE(std::int16_t) {}
void PELDRIN::HISTOGRAMME() {}
void PELDRIN::ECRIT_HISTO() {}
void PELDRIN::Form_MouseMove(int, int, double, double) {}
void PELDRIN::Form_Click() {}

