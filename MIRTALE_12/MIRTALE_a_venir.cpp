// Routines of the signal chain, the spectrometer and the teaching pages that
// the shell calls or binds, still empty: each does nothing until its own
// file takes it over (and it leaves this one).
#include "MIRTALE.h"


// ---------------------------------------------------------------- teaching pages

void MIRTALE::INFORMATIONS_Label_MouseMove(int, int, double, double) {}
void MIRTALE::INFORMATIONS_Label_Click() {}
void MIRTALE::INFORMATIONS2_List_Click() {}
void MIRTALE::BIBLIO_Label_Click() {}
void MIRTALE::SOURCES_ALPHA_TXT() {}
void MIRTALE::FERMETURE_PAGE() {}
void MIRTALE::RELIER_PAGES() {}
