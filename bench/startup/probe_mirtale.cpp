// MIRTALE_12 started as its main() starts it; the tour shows its six
// screens, an acquisition on each spectrum screen and every page, the
// amplifier schematic and the synoptic view included.
#include "Probe.h"

#include "IntervalFile.h"
#include "MIRTALE.h"
#include "Program.h"
#include "Threads.h"

#include <functional>
#include <memory>

namespace {

// An acquisition of the current spectrum screen, stopped once it has
// converted 20 000 pulses.
void acquerir(MIRTALE &f)
{
    auto etape = std::make_shared<std::function<void()>>();
    *etape = [&f, etape] {
        if (f.IMPULSIONS_L >= 20000)
            f.ARRET_Label_Click();
        else
            QMetaObject::invokeMethod(qApp, *etape, Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(qApp, *etape, Qt::QueuedConnection);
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
            const auto montrer = [] { QCoreApplication::processEvents(); };
            f->PREAMPL_MouseDown(1, 0, 0, 0);
            montrer();
            f->AMPLIF_MouseDown(1, 0, 0, 0);
            montrer();
            f->PZ_GAIN_Label_Click();
            montrer();
            f->CAD_Label_Click();
            acquerir(*f);
            montrer();
            f->SPECTRO_Label_Click();
            acquerir(*f);
            montrer();
            for (void (MIRTALE::*page)() :
                 {&MIRTALE::UTIL01_TXT, &MIRTALE::UTIL02_TXT, &MIRTALE::UTIL03_TXT, &MIRTALE::UTIL04_TXT,
                  &MIRTALE::UTIL05_TXT, &MIRTALE::UTIL06_TXT, &MIRTALE::DETECTEUR_TXT, &MIRTALE::RADIOACT_TXT,
                  &MIRTALE::PREAMPLF_TXT, &MIRTALE::SOURCES_ALPHA_TXT, &MIRTALE::LICENCE_TXT}) {
                (f->*page)();
                montrer();
                f->FERMETURE_PAGE();
            }
            f->AMPLIFIF_TXT();
            montrer();
            f->LIGNE_Click(20); // the schematic
            montrer();
            f->AMPLI_Image_Click();
            f->FERMETURE_PAGE();
            f->SYNOPTIQUE_TXT();
            montrer();
            f->SYNOPTIQUE_Image_Click();
            f->DETEC_ALPHA_MouseDown(1, 0, 0, 0);
        });
}
