// Routines of the signal chain, the spectrometer and the teaching pages that
// the shell calls or binds, still empty: each does nothing until its own
// file takes it over (and it leaves this one).
#include "MIRTALE.h"

// ---------------------------------------------------------------- signal chain

void MIRTALE::RECHERCHE_FICHIER() {}
void MIRTALE::NOUVELLE() {}
void MIRTALE::SERIE_INTERACTIONS() {}
void MIRTALE::ECRAN_INTERACTIONS() {}
void MIRTALE::COLLECTIONS_MouseDown(int, int, double, double) {}
void MIRTALE::CYCLIQUE_MouseDown(int, int, double, double) {}
void MIRTALE::ALEATOIRE_MouseDown(int, int, double, double) {}
void MIRTALE::DETEC_ALPHA_MouseDown(int, int, double, double) {}
void MIRTALE::PREAMPL_MouseDown(int, int, double, double) {}
void MIRTALE::AMPLIF_MouseDown(int, int, double, double) {}
void MIRTALE::PZ_GAIN_Label_Click() {}
void MIRTALE::TAUXINTER_List_Click() {}
void MIRTALE::SOURCES2_List_Click() {}
void MIRTALE::ENERGENE_List_Click() {}
void MIRTALE::CONSTANTE_List_Click() {}
void MIRTALE::INTEGR_List_Click() {}
void MIRTALE::DERIV_List_Click() {}
void MIRTALE::OSCILLOSCOPE_List_Click() {}
void MIRTALE::PREAMPLI_M_Label_Click() {}
void MIRTALE::PREAMPLI_P_Label_Click() {}
void MIRTALE::INTEGR_M_Label_Click() {}
void MIRTALE::INTEGR_P_Label_Click() {}
void MIRTALE::DERIV_M_Label_Click() {}
void MIRTALE::DERIV_P_Label_Click() {}
void MIRTALE::PZ_M_Label_Click() {}
void MIRTALE::PZ_P_Label_Click() {}
void MIRTALE::Label37_Click() {}
void MIRTALE::Label38_Click() {}
void MIRTALE::Label39_Click() {}
void MIRTALE::Label40_Click() {}
void MIRTALE::Label44_Click() {}
void MIRTALE::Label45_Click() {}
void MIRTALE::Label47_Click() {}
void MIRTALE::Label48_Click() {}
void MIRTALE::Label50_Click() {}
void MIRTALE::Label51_Click() {}
void MIRTALE::Label52_Click() {}
void MIRTALE::Label53_Click() {}
void MIRTALE::Form_MouseUp(int, int, double, double) {}
void MIRTALE::CALCUL_SIGNAL_PREAMPLI() {}
void MIRTALE::CALCUL_INTEGRATION() {}
void MIRTALE::CALCUL_DERIVATION() {}
void MIRTALE::CALCUL_POLE_ZERO() {}
void MIRTALE::IMPULSION_AMPLITUDE() {}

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
