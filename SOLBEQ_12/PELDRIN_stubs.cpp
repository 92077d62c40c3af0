// Empty bodies of the procedures still to come (series, counting, histogram
// and teaching pages), so that the program links while they are written.
#include "PELDRIN.h"

// Series

// Counting

// Histogram

