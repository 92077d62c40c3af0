// ORVANE_12 started as its main() starts it; the tour goes as a session
// does at the counting screen: a pass of the preamplifier's and the
// discriminator's scopes, a 1 s count at the start-up rate, then three 100 s
// counts at the highest rate (32 000 int/s: together they read the whole data
// file, about 6 MB more of parsed values than a short count), then every page
// over the counting screen, the avalanche picture (from its page's link) and
// the synoptic picture included, each closed, then one more 100 s count: a
// count after the pages must fit beside what they leave behind. A count runs
// as the program runs it, as fast as it can go through its 100 s of simulated
// time; only the scopes' pauses between passes are skipped.
#include "Probe.h"

#include "Heap.h"
#include "IntervalFile.h"
#include "ORV.h"
#include "ORV_besoins.h"
#include "ORV_listes.h"
#include "Program.h"
#include "Threads.h"

#include <iterator>

int main(int argc, char **argv)
{
    // The start of main(), in its order, with its figures.
    zc::setUpThreads(orv::PROGRAMME);
    zc::checkLimits(orv::PROGRAMME, orv::BESOINS);
    zc::endWhenMemoryRefused(orv::PROGRAMME);
    zc::setUpHeap();
    ORV *f = nullptr;
    return probe::run(
        argc, argv,
        [&] {
            zc::IntervalFile::setCandidateFolders({QStringLiteral(ZELPHIA2_SUITE_DIR)});
            f = new ORV;
            f->Form_Load();
            f->show();
            return static_cast<QWidget *>(f);
        },
        [&](QWidget *) {
            const auto montrer = [] { probe::look(); };
            zc::setWaitScale(0);
            probe::step("start");
            f->PREAMPLIFI_Click();
            f->ENREGIST_List->setListIndex(0);
            f->ENREGIST_List_Click();
            f->DISCRI_Click();
            f->ENREGIST_List->setListIndex(0);
            f->ENREGIST_List_Click();
            f->COMPTAGE_Click();
            f->PRE_TEMPS_List->setListIndex(0);
            f->PRE_TEMPS_List_Click();
            // The counting screen's highest rate: 32 000 int/s.
            int plusHaut = 0;
            for (int r = 0; r < static_cast<int>(std::size(orv::LIGNES_TAUX2)); ++r)
                if (orv::LIGNES_TAUX2[r].valeur > orv::LIGNES_TAUX2[plusHaut].valeur)
                    plusHaut = r;
            f->INTERACT_List2->setListIndex(plusHaut);
            f->INTERACT_List2_Click();
            const auto compter100s = [&] {
                f->PRE_TEMPS_List->setListIndex(6); // 100 s
                f->PRE_TEMPS_List_Click();
                montrer();
            };
            for (int n = 0; n < 3; ++n)
                compter100s();
            probe::step("three 100 s counts");

            // Informations, the avalanche page, its link to the picture; the
            // picture closed back to the page, the page closed.
            f->INFOS_MouseMove(0, 0, 0, 0);
            f->INFOS_List->clickRow(3);
            montrer();
            f->Label19_Click();
            montrer();
            probe::step("avalanche picture shown");
            f->AVALANCHE_Image_Click();
            montrer();
            f->FERMETURE_PAGE();
            montrer();
            probe::step("avalanche closed");
            for (void (ORV::*page)() :
                 {&ORV::UTIL01_TXT, &ORV::UTIL02_TXT, &ORV::UTIL03_TXT, &ORV::UTIL04_TXT, &ORV::DETECT1_TXT,
                  &ORV::PREAMPLF_TXT, &ORV::DISCRIMINI_TXT, &ORV::COMPAGE_TXT, &ORV::TP1_TXT, &ORV::TP2_TXT,
                  &ORV::TP3_TXT, &ORV::TP4_TXT, &ORV::LICENCE_TXT}) {
                (f->*page)();
                montrer();
                f->FERMETURE_PAGE();
                montrer();
            }
            probe::step("text pages closed");
            f->INFOS_MouseMove(0, 0, 0, 0);
            f->INFOS_List->clickRow(1); // the synoptic picture
            montrer();
            f->SYNOPTIQUE_Image_Click();
            montrer();
            probe::step("synoptic closed");

            compter100s();
            probe::step("100 s count after the pages");
        });
}
