// SOLBEQ_12 started as its main() starts it; the tour shows its screens, a
// 1 s count at the start-up rate, three 100 s counts at the highest rate
// (30 000 pulses/s, three million values of the data file each), a histogram
// run at that rate and every page, each closed, then one more 100 s count:
// a count after the pages must fit beside what they leave behind.
#include "Probe.h"

#include "Heap.h"
#include "IntervalFile.h"
#include "PELDRIN.h"
#include "PELDRIN_besoins.h"
#include "Program.h"
#include "Threads.h"

int main(int argc, char **argv)
{
    // The start of main(), in its order, with its figures.
    zc::setUpThreads(solbeq::PROGRAMME);
    zc::checkLimits(solbeq::PROGRAMME, solbeq::BESOINS);
    zc::endWhenMemoryRefused(solbeq::PROGRAMME);
    zc::setUpHeap();
    PELDRIN *f = nullptr;
    return probe::run(
        argc, argv,
        [&] {
            zc::IntervalFile::setCandidateFolders({QStringLiteral(ZELPHIA2_SUITE_DIR)});
            f = new PELDRIN;
            f->Form_Load();
            f->show();
            return static_cast<QWidget *>(f);
        },
        [&](QWidget *) {
            zc::setWaitScale(0);
            f->SERIES_Click();
            f->NOUVELLES_Click();
            f->COMPTAGE_Click();
            f->DUREE_List->setListIndex(0);
            f->DUREE_List_Click();
            // The highest rate, 30 000 pulses/s, and three 100 s counts.
            f->TAUX_IMPULSIONS_MouseMove(0, 0, 0, 0);
            int plusHaut = 0;
            for (int r = 0; r < static_cast<int>(PELDRIN::VALEURS_TAUX.size()); ++r)
                if (PELDRIN::VALEURS_TAUX[r] > PELDRIN::VALEURS_TAUX[plusHaut])
                    plusHaut = r;
            f->MODIFTAUX_List->setListIndex(plusHaut);
            f->MODIFTAUX_List_Click();
            for (int n = 0; n < 3; ++n) {
                f->DUREE_List->setListIndex(6); // 100 s
                f->DUREE_List_Click();
            }
            f->HISTOGRAMMES_Click();
            f->COMPT_List->setListIndex(3);
            f->COMPT_List_Click();
            probe::step("histogram run");
            for (void (PELDRIN::*page)() : {&PELDRIN::INFOS1, &PELDRIN::INFOS2, &PELDRIN::INFOS3, &PELDRIN::TEMPSRESOL,
                                            &PELDRIN::TAUXDECOMPTAGE, &PELDRIN::TP1_TXT, &PELDRIN::LICENCE}) {
                (f->*page)();
                probe::look();
                f->FERMETURE_PAGE();
                probe::look();
            }
            probe::step("pages closed");
            f->COMPTAGE_Click();
            f->DUREE_List->setListIndex(6); // 100 s
            f->DUREE_List_Click();
            probe::step("100 s count after the pages");
        });
}
