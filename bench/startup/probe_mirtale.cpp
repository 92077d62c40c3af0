// MIRTALE_12 started as its main() starts it; the tour goes as a session
// does at 20 000 int/s: the preamplifier, amplifier and pole-zero screens,
// then on the converter's screen " Réglages " for 2 min, stopped, on the
// spectrometry screen " Enregistrer " for 1 min, stopped; then every page
// under " Informations " (the usage page, the synoptic view, the amplifier
// page with its schematic, the library...) and the usage pages of the other
// screens, each closed; then " Enregistrer " for 50 s more: an acquisition
// after the pages must fit beside what they leave behind. The acquisitions
// last their real time (how much of the data file they read depends on it);
// only the pauses of the signal screens are skipped.
#include "Probe.h"

#include "IntervalFile.h"
#include "MIRTALE.h"
#include "Program.h"
#include "Threads.h"

#include <QTimer>

namespace {

// An acquisition of the current spectrum screen, stopped with " Arrêter "
// after so many seconds.
void acquerir(MIRTALE &f, double secondes)
{
    QTimer::singleShot(probe::milliseconds(secondes), &f, [&f] { f.ARRET_Label_Click(); });
    f.STOCK_Label_Click();
}

} // namespace

int main(int argc, char **argv)
{
    zc::setUpThreads("MIRTALE_12");
    MIRTALE *f = nullptr;
    return probe::run(
        argc, argv,
        [&] {
            zc::IntervalFile::setCandidateFolders({QStringLiteral(ZELPHIA2_SUITE_DIR)});
            f = new MIRTALE;
            f->Form_Load();
            f->show();
            return static_cast<QWidget *>(f);
        },
        [&](QWidget *) {
            zc::setWaitScale(0);
            const auto montrer = [] { probe::look(); };
            probe::step("start");
            f->TAUXINTER_List->clickRow(8); // 20 000 int/s
            montrer();
            f->PREAMPL_MouseDown(1, 0, 0, 0);
            montrer();
            f->AMPLIF_MouseDown(1, 0, 0, 0);
            montrer();
            f->PZ_GAIN_Label_Click();
            montrer();
            f->CAD_Label_Click();
            montrer();
            acquerir(*f, 120);
            montrer();
            probe::step("converter: 2 min");
            f->SPECTRO_Label_Click();
            montrer();
            acquerir(*f, 60);
            montrer();
            probe::step("spectrometry: 1 min");

            // Every topic of " Informations ", each closed.
            for (int sujet = 0; sujet < f->INFORMATIONS2_List->ListCount(); ++sujet) {
                f->INFORMATIONS_Label_MouseMove(0, 0, 0, 0);
                f->INFORMATIONS2_List->clickRow(sujet);
                montrer();
                if (f->Label20->Visible() && f->PAGE_MONTREE == MIRTALE::Page::Amplificateur) {
                    f->LIGNE_Click(20); // the schematic, then back to its page
                    montrer();
                    probe::step("amplifier schematic shown");
                    f->AMPLI_Image_Click();
                    montrer();
                }
                if (f->SYNOPTIQUE_Image->Visible())
                    f->SYNOPTIQUE_Image_Click();
                else
                    f->FERMETURE_PAGE();
                montrer();
            }
            for (void (MIRTALE::*page)() :
                 {&MIRTALE::UTIL01_TXT, &MIRTALE::UTIL02_TXT, &MIRTALE::UTIL03_TXT, &MIRTALE::UTIL04_TXT,
                  &MIRTALE::UTIL05_TXT, &MIRTALE::UTIL06_TXT, &MIRTALE::SOURCES_ALPHA_TXT}) {
                (f->*page)();
                montrer();
                f->FERMETURE_PAGE();
                montrer();
            }
            probe::step("pages closed");

            acquerir(*f, 50);
            montrer();
            probe::step("spectrometry: 50 s after the pages");
        });
}
