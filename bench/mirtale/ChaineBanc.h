// What the alpha chain's benchmarks share: the staged data file, the
// amplifier's gain at start-up, and the chain's kernels fed from that file
// without a window.
#pragma once

#include "ChaineAlpha.h"
#include "IntervalFile.h"

#include <QString>
#include <bit>

namespace banc {

inline const QString kDossier = QStringLiteral(ZELPHIA2_SUITE_DIR);
inline const QString kFichier = kDossier + QStringLiteral("/MIRTALE_12.IVD");
inline const float kGain = std::bit_cast<float>(0x3BE55A04u);

// The data file's values, one after the other.
class LecteurFichier : public mir::Lecteur
{
public:
    explicit LecteurFichier(zc::IntervalFile &f) : f_(f) {}
    bool suivante(float &v) override { return f_.next(v); }

private:
    zc::IntervalFile &f_;
};

// The energy of each interaction of 220 Rn, drawn with the given random
// source and the file's values.
class Tireur : public mir::TireurEnergie
{
public:
    Tireur(mir::Lecteur &l, mir::Hasard &h) : l_(l), h_(h), em_(mir::emetteur("220 Rn")) {}
    bool tirer(float &v) override
    {
        const bool ok = mir::tirageEnergie(em_, 6228.0f, l_, h_, t_);
        v = t_.VARIANCE_S;
        return ok;
    }

private:
    mir::Lecteur &l_;
    mir::Hasard &h_;
    mir::Emetteur em_;
    mir::Tirage t_;
};

} // namespace banc
