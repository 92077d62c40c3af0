// Procedures of the window not written yet: empty bodies so that the
// program links. Each one goes away as its screen is built.
#include "ORV.h"

// Teaching pages
void ORV::INFOS_List_Click() {}
void ORV::TP_Click() {}
void ORV::PAGES_INIT() {}
