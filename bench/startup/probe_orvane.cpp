// ORVANE_12 started as its main() starts it; the tour shows its four screens,
// a scope pass, a counting run and its pages.
#include "Probe.h"

#include "IntervalFile.h"
#include "ORV.h"
#include "Program.h"

int main(int argc, char **argv)
{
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
            f->ORVANE_Click();
            for (void (ORV::*page)() : {&ORV::DETECT1_TXT, &ORV::AVALANCHE_TXT, &ORV::TP1_TXT, &ORV::TP4_TXT,
                                        &ORV::PREAMPLF_TXT, &ORV::COMPAGE_TXT}) {
                (f->*page)();
                QCoreApplication::processEvents();
                f->FERMETURE_PAGE();
            }
        });
}
