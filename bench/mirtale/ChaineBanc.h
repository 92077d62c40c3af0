// What the alpha chain's benchmarks share: the staged data file, the
// amplifier's gain at start-up, and the chain's kernels fed from that file
// without a window.
#pragma once

#include "ChaineAlpha.h"
#include "IntervalFile.h"
#include "Spectrometrie.h"

#include <QString>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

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

// The chain's tables at the defaults (RC 500, shaping 30 and 30 samples, no
// pole-zero, no rejection): a series built in `intervalles` is shaped, and
// its pulses that the trace lets measure whole are converted and counted into
// `spectre`, as an acquisition does.
struct Chaine
{
    mir::TableEntiers intervalles{}, dates{};
    mir::TableSignal pre{}, deriv{}, integ{}, pz{};
    std::vector<std::int32_t> spectre = std::vector<std::int32_t>(4099, 0);

    // The pulses of the series measured, each counted; how many they were.
    int traiterSerie(mir::TireurEnergie &tireur)
    {
        mir::signalPreampli(intervalles, 6228.0f, 500, tireur, pre, dates);
        mir::integration(pre, 30, deriv, integ);
        mir::derivation(integ, 30, deriv);
        mir::poleZero(integ, deriv, 0.0f, pz);
        const int n = mir::impulsionsMesurables(dates, mir::dernierDebutMesurable(30, 30, 500, 0.0f));
        for (int k = 1; k <= n; ++k) {
            const mir::Mesure m = mir::mesurer(dates, pz, k, 30, 30, kGain);
            std::int16_t c = mir::canal(mir::plafond(m.VALEUR_S));
            mir::compter(spectre, c, mir::rejetee(dates, k, 0));
        }
        return n;
    }
};

} // namespace banc
