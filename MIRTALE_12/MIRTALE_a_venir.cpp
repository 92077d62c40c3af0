// Routines of the signal chain, the spectrometer and the teaching pages that
// the shell calls or binds, still empty: each does nothing until its own
// file takes it over (and it leaves this one).
#include "MIRTALE.h"


