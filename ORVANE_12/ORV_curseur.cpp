// The cursor read-out: while the pointer moves over the drawing of the
// detector or scope screens, a line under the plot tells the voltage and the
// instant the pointer stands for, in the plot's own scales.
#include "ORV.h"

#include "Numbers.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;
using zc::PALETTE_16;

QString ORV::TEXTE_CURSEUR(double x, double y) const
{
    if (ECRAN_I == 1) {
        // The detector screen's scales: one µs per plot unit, and 1000 V four
        // lines of the window's font under the marks' axis.
        const long long t = static_cast<long long>(std::trunc(x / ECHELLEX_S));
        const double h = surface.TextHeight();
        const double kV = (AXE_DETECTEUR_I - AXE_INTER_I - 4 * h) / 1000;
        const double u = std::clamp(std::trunc((AXE_DETECTEUR_I - y) / kV), 0.0, 1000.0);
        return u"   Données au curseur : Tension  U ="_s + zc::FORMAT_NOMBRE(static_cast<long long>(u)) + u" V"_s +
               u"     Instant  T ="_s + zc::FORMAT_NOMBRE(t) + u" µs        "_s;
    }
    if (ECRAN_I == 2 || ECRAN_I == 3) {
        // The scope's: its time axis starts 100 units in, 5 units per µs; its
        // full height is 10 V in steps of 0.1 V.
        const long long t = static_cast<long long>(std::trunc((x / ECHELLEX_S - 100) / 5));
        const double h31 = surface.TextHeight();
        const double r = (AXE_PREAMPLI_I - REPERE_HAUT->Top() - REPERE_HAUT->Height() - h31) / 100;
        const double u = std::clamp(std::trunc((AXE_PREAMPLI_I - y) / r) / 10, 0.0, 10.0);
        return u"  Données au curseur : "_s + u"Tension  U ="_s + zc::FORMAT_NOMBRE_D(u) + u" V     "_s +
               u"Instant  T ="_s + zc::FORMAT_NOMBRE(t) + u" µs      "_s;
    }
    return QString();
}

void ORV::Form_MouseMove(int, int, double x, double y)
{
    if (ECRAN_I < 1 || ECRAN_I > 3)
        return;
    if (ECRAN_I != 1 && ARRET->Visible())
        return; // a continuous scope run is going on

    const QString texte = TEXTE_CURSEUR(x, y);
    // Under the scope, one line under its time labels (the same line
    // spacing as the scope's frame).
    const double haut = ECRAN_I == 1 ? AXE_DETECTEUR_I + FIN->Height()
                                     : AXE_PREAMPLI_I + 2 * std::max(FIN->Height(), surface.TextHeight());

    // Written on the transient layer only: a repaint from the picture
    // removes it. The previous read-out is wiped first, so that a shorter
    // line leaves nothing of a longer one behind.
    surface.AutoRedraw = false;
    surface.ForeColor = PALETTE_16(2);
    Label31->setFontSize(FontSize());
    Label31->setCaption(texte);
    surface.ClearTransient(0, haut, LARGEUR_I, haut + surface.TextHeight());
    surface.CurrentX = (LARGEUR_I - Label31->Width()) / 2;
    surface.CurrentY = haut;
    surface.Print(texte);
    surface.AutoRedraw = true;
}
