// Procedures of the window not written yet: empty bodies so that the
// program links. Each one goes away as its screen is built.
#include "ORV.h"
