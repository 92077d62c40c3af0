// The adjustment sub-panels of the amplifier, oscilloscope and A.D.C.
// screens, the spectrum display options, and the quit confirmation.
#include "MIRTALE.h"

#include "Program.h"

using namespace Qt::Literals::StringLiterals;

void MIRTALE::REGLAGES_ampli() {}
void MIRTALE::REGLAGE_4() {}
void MIRTALE::GAIN2() {}
void MIRTALE::CHOIX_VISUE() {}

// Called for each generated interval of the periodic generator; it has
// nothing to do.
void MIRTALE::GENERATEUR() {}

void MIRTALE::FIN_Click()
{
    FICHIER.close();
    zc::endProgram();
}

void MIRTALE::ANNULER_Label_Click() {}
