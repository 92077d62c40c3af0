// The command rows of the six screens, what pointing at a command opens and
// closes, and the emptying of the command area.
#include "MIRTALE.h"

using namespace Qt::Literals::StringLiterals;

void MIRTALE::COMMANDES() {}
void MIRTALE::COMMANDES_EFFACE() {}
void MIRTALE::EFFACE_COM() {}
void MIRTALE::Form_MouseDown(int, int, double, double) {}
void MIRTALE::Picture1_MouseMove(int, int, double, double) {}
void MIRTALE::DETEC_ALPHA_MouseMove(int, int, double, double) {}
void MIRTALE::PREAMPL_MouseMove(int, int, double, double) {}
void MIRTALE::AMPLIF_MouseMove(int, int, double, double) {}
void MIRTALE::IMPULSION_label_MouseMove(int, int, double, double) {}
void MIRTALE::RAYON_MouseMove(int, int, double, double) {}
void MIRTALE::SOURCES_MouseMove(int, int, double, double) {}
void MIRTALE::GENERAT_MouseMove(int, int, double, double) {}
void MIRTALE::ENERGENE_MouseMove(int, int, double, double) {}
void MIRTALE::CONSTANTE_MouseMove(int, int, double, double) {}
void MIRTALE::REGLAGES_Label_MouseMove(int, int, double, double) {}
void MIRTALE::PZ_GAIN_Label_MouseMove(int, int, double, double) {}
void MIRTALE::CAD_Label_MouseMove(int, int, double, double) {}
void MIRTALE::SPECTRO_Label_MouseMove(int, int, double, double) {}
void MIRTALE::STOCK_Label_MouseMove(int, int, double, double) {}
void MIRTALE::ETALON_Label_MouseMove(int, int, double, double) {}
void MIRTALE::BIBLIO_Label_MouseMove(int, int, double, double) {}
void MIRTALE::MESURE_Label_MouseMove(int, int, double, double) {}
void MIRTALE::EFFACER_Label_MouseMove(int, int, double, double) {}
void MIRTALE::ARRET_Label_MouseMove(int, int, double, double) {}
void MIRTALE::CONSTANTE_List_MouseDown(int, int, double, double) {}
void MIRTALE::CONSTANTE_List_MouseUp(int, int, double, double) {}
void MIRTALE::TAUXINTER_List_MouseDown(int, int, double, double) {}
void MIRTALE::TAUXINTER_List_MouseUp(int, int, double, double) {}
void MIRTALE::ENERGENE_List_MouseDown(int, int, double, double) {}
void MIRTALE::DERIV_List_MouseDown(int, int, double, double) {}
