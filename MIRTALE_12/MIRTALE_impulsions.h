// The run's pulses one by one: the tops of the bars a run has drawn, and one
// pulse of a series measured, counted and drawn, as the run loop
// (MIRTALE_acquisition.cpp) has it and as the benches time it.
#pragma once

#include "MIRTALE.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// The tops of the bars the run has drawn, per bar of the display window, in
// twips. A bar that grows is drawn from its old top to its new one only: the
// box below is green already, so the window shows what the whole bar would
// show, for a row or two of pixels instead of the whole bar (bench `Barres`
// at 1920 x 1080: 0.07 to 0.13 µs a count instead of 0.30 to 0.47 µs, 2 to
// 5 % of what a count costs the run, 10 to 13 µs by bench `Fenetre`; four
// runs of five repetitions, load 5 to 11 on 8 cores, other builds running).
// The tops hold only while nothing else has drawn on the window since the
// run's last bar, and for the display window they were drawn in: a rescale,
// a clear or anything drawn in the yield forgets them, and each bar is drawn
// whole once more.
class MIRTALE::SommetsDessines
{
public:
    // The top of bar i drawn last, if still on the window.
    bool connu(int i, std::int32_t &sommet) const
    {
        if (i < 0 || i >= BARRES || marque_[static_cast<std::size_t>(i)] != generation_)
            return false;
        sommet = sommet_[static_cast<std::size_t>(i)];
        return true;
    }
    void noter(int i, std::int32_t sommet)
    {
        if (i < 0 || i >= BARRES)
            return;
        marque_[static_cast<std::size_t>(i)] = generation_;
        sommet_[static_cast<std::size_t>(i)] = sommet;
    }
    // Forgets them all unless the window is as the run left it.
    void verifier(const MIRTALE &w)
    {
        if (w.surface.drawings() == dessins_ && w.CANALDEBUT_I == debut_ && w.PAS_I == pas_)
            return;
        if (++generation_ == 0) {
            std::fill(marque_.begin(), marque_.end(), 0u);
            generation_ = 1;
        }
        debut_ = w.CANALDEBUT_I;
        pas_ = w.PAS_I;
    }
    // The run has drawn: the window is as it left it.
    void dessine(const MIRTALE &w) { dessins_ = w.surface.drawings(); }

private:
    static constexpr int BARRES = 4099;
    std::vector<std::uint32_t> marque_ = std::vector<std::uint32_t>(BARRES, 0u);
    std::vector<std::int32_t> sommet_ = std::vector<std::int32_t>(BARRES, 0);
    std::uint32_t generation_ = 1;
    std::uint64_t dessins_ = 0;
    std::int32_t debut_ = -1;
    std::int32_t pas_ = -1;
};

namespace acquisition {

// Pulse k of the series on the window's arrays (DATES_IMP_I, SIGNAL_PZ_S):
// counted among the pulses, measured and converted (IMPULSION_AMPLITUDE),
// counted among the rejected ones if it is, and its bar drawn
// (BARRE_IMPULSION).
void impulsion(MIRTALE &w, MIRTALE::SommetsDessines &sommets, int k);

} // namespace acquisition
