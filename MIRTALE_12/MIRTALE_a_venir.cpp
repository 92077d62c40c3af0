// Routines of the signal chain, the spectrometer and the teaching pages that
// the shell calls or binds, still empty: each does nothing until its own
// file takes it over (and it leaves this one).
#include "MIRTALE.h"

// ---------------------------------------------------------------- spectrometer

void MIRTALE::RAZ_SPECTRE() {}
void MIRTALE::EFFACER_Label_Click() {}
void MIRTALE::EFFACECRAN() {}
void MIRTALE::STOCK_Label_Click() {}
void MIRTALE::ARRET_Label_Click() {}
void MIRTALE::SPECTRO2() {}
void MIRTALE::SOMME_DES_CANAUX() {}
void MIRTALE::NBCANAUX_List_Click() {}
void MIRTALE::CENTRER_Label_Click() {}
void MIRTALE::CONTENU_M_Label_Click() {}
void MIRTALE::CONTENU_P_Label_Click() {}
void MIRTALE::MESURE_Label_Click() {}
void MIRTALE::CAD_Label_Click() {}
void MIRTALE::SPECTRO_Label_Click() {}
void MIRTALE::ETALON_Label_Click() {}
void MIRTALE::ETALON_MESURER_Click() {}
void MIRTALE::VISUSPECTRO_Label_MouseMove(int, int, double, double) {}
void MIRTALE::Form_Click() {}
void MIRTALE::Form_MouseMove(int, int, double, double) {}
void MIRTALE::VALIDER_Label_Click() {}
void MIRTALE::MODIFIER_Label_Click() {}
void MIRTALE::SORTIR_Label_MouseUp(int, int, double, double) {}
void MIRTALE::CENTRAGE() {}
void MIRTALE::RELIER_SPECTROMETRE() {}

// ---------------------------------------------------------------- teaching pages

void MIRTALE::INFORMATIONS_Label_MouseMove(int, int, double, double) {}
void MIRTALE::INFORMATIONS_Label_Click() {}
void MIRTALE::INFORMATIONS2_List_Click() {}
void MIRTALE::BIBLIO_Label_Click() {}
void MIRTALE::SOURCES_ALPHA_TXT() {}
void MIRTALE::FERMETURE_PAGE() {}
void MIRTALE::RELIER_PAGES() {}
