// Procedures of the window not written yet: empty bodies so that the
// program links. Each one goes away as its screen is built.
#include "ORV.h"

// Detector screen
void ORV::NOUVELLES_Click() {}
void ORV::IMPULSIONS() {}
void ORV::AFFICHAGE() {}
void ORV::EVOLUTION_HT() {}

// Scope screens
void ORV::SIGNAL() {}
void ORV::ENREGIST_List_Click() {}
void ORV::OSCILLO_ANALOGIQUE() {}
void ORV::OSCILLO_LOGIQUE() {}

// Counting screen
void ORV::EFFACE_Click() {}
void ORV::PRE_TEMPS_List_Click() {}
void ORV::PRE_COMPTE_List_Click() {}
void ORV::ARRET_Click() {}
void ORV::COMPTER() {}

// Cursor read-out
void ORV::Form_MouseMove(int, int, double, double) {}

// Teaching pages
void ORV::INFOS_List_Click() {}
void ORV::TP_Click() {}
void ORV::PAGES_INIT() {}
