// ORVANE_12 started as its main() starts it; the tour shows its four screens,
// a pass of each scope, a 1 s count at the start-up rate, then three 100 s
// counts at the highest rate (32 000 int/s: together they read the whole data
// file, about 6 MB more of parsed values than a short count), then every
// page, the synoptic and avalanche pictures included.
#include "Probe.h"

#include "IntervalFile.h"
#include "ORV.h"
#include "ORV_listes.h"
#include "Program.h"
#include "Threads.h"

#include <iterator>

int main(int argc, char **argv)
{
    zc::setUpThreads("ORVANE_12");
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
            zc::setWaitScale(0);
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
            for (int n = 0; n < 3; ++n) {
                f->PRE_TEMPS_List->setListIndex(6); // 100 s
                f->PRE_TEMPS_List_Click();
            }
            f->ORVANE_Click();
            QCoreApplication::processEvents();
            for (void (ORV::*page)() :
                 {&ORV::UTIL01_TXT, &ORV::UTIL02_TXT, &ORV::UTIL03_TXT, &ORV::UTIL04_TXT, &ORV::DETECT1_TXT,
                  &ORV::PREAMPLF_TXT, &ORV::DISCRIMINI_TXT, &ORV::COMPAGE_TXT, &ORV::TP1_TXT, &ORV::TP2_TXT,
                  &ORV::TP3_TXT, &ORV::TP4_TXT, &ORV::LICENCE_TXT}) {
                (f->*page)();
                QCoreApplication::processEvents();
                f->FERMETURE_PAGE();
            }
            f->AVALANCHE_TXT();
            QCoreApplication::processEvents();
            f->Label19_Click(); // the avalanche picture
            QCoreApplication::processEvents();
            f->AVALANCHE_Image_Click();
            f->FERMETURE_PAGE();
            f->INFOS_List->setListIndex(1); // the synoptic picture
            f->INFOS_List_Click();
            QCoreApplication::processEvents();
            f->SYNOPTIQUE_Image_Click();
        });
}
