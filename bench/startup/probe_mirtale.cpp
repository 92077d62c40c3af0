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
//
// `probe_mirtale session` is a long session at the same rate: on the
// spectrometry screen a recording of 1 000 000 pulses, then ROUNDS rounds
// (50; PROBE_ROUNDS to change) of every page as above, each closed, and a
// recording of 200 000 pulses more, the spectrum kept from one recording to
// the next as its user keeps it. After each round it prints the exact
// resident memory (`round N rss_kb X`): what a round leaves behind shows as
// growth from round to round (and with PROBE_DUMP=folder, where it lies: the
// process's mappings and the heap's state after each round).
#include "Probe.h"

#include "Heap.h"
#include "IntervalFile.h"
#include "MIRTALE.h"
#include "Program.h"
#include "Threads.h"

#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

// An acquisition of the current spectrum screen, stopped with " Arrêter "
// after so many seconds.
void acquerir(MIRTALE &f, double secondes)
{
    QTimer::singleShot(probe::milliseconds(secondes), &f, [&f] { f.ARRET_Label_Click(); });
    f.STOCK_Label_Click();
}

// A recording on the spectrometry screen, stopped with " Arrêter " once it
// has converted so many pulses since it started (looked at every 5 ms, from
// the run's own event pass). The spectrum's count of pulses is a running
// total that only " Effacer " sets back to 0: the recording counts from
// the total at its start.
void enregistrer(MIRTALE &f, std::int32_t impulsions)
{
    auto *veille = new QTimer(&f);
    const std::int32_t debut = f.IMPULSIONS_L;
    QObject::connect(veille, &QTimer::timeout, &f, [&f, veille, debut, impulsions] {
        if (f.IMPULSIONS_L - debut >= impulsions) {
            veille->stop();
            f.ARRET_Label_Click();
        }
    });
    veille->start(5);
    f.STOCK_Label_Click();
    delete veille;
}

// Every topic of " Informations " (the synoptic view and the amplifier
// schematic among them) and the usage pages of the other screens, each
// opened, looked at and closed.
void pages(MIRTALE &f, const std::function<void()> &montrer)
{
    for (int sujet = 0; sujet < f.INFORMATIONS2_List->ListCount(); ++sujet) {
        f.INFORMATIONS_Label_MouseMove(0, 0, 0, 0);
        f.INFORMATIONS2_List->clickRow(sujet);
        montrer();
        if (f.Label20->Visible() && f.PAGE_MONTREE == MIRTALE::Page::Amplificateur) {
            f.LIGNE_Click(20); // the schematic, then back to its page
            montrer();
            probe::step("amplifier schematic shown");
            f.AMPLI_Image_Click();
            montrer();
        }
        if (f.SYNOPTIQUE_Image->Visible())
            f.SYNOPTIQUE_Image_Click();
        else
            f.FERMETURE_PAGE();
        montrer();
    }
    for (void (MIRTALE::*page)() : {&MIRTALE::UTIL01_TXT, &MIRTALE::UTIL02_TXT, &MIRTALE::UTIL03_TXT,
                                    &MIRTALE::UTIL04_TXT, &MIRTALE::UTIL05_TXT, &MIRTALE::UTIL06_TXT,
                                    &MIRTALE::SOURCES_ALPHA_TXT}) {
        (f.*page)();
        montrer();
        f.FERMETURE_PAGE();
        montrer();
    }
}

// The long session, from the spectrometry screen at 20 000 int/s.
void session(MIRTALE &f, const std::function<void()> &montrer)
{
    const char *n = std::getenv("PROBE_ROUNDS");
    const int rounds = n ? std::atoi(n) : 50;
    enregistrer(f, 1000000);
    montrer();
    probe::step("1 000 000 pulses");
    for (int r = 1; r <= rounds; ++r) {
        pages(f, montrer);
        enregistrer(f, 200000);
        montrer();
        // The data file's parsed values given back, as the next page
        // opening gives them back: what stays is what the round left.
        f.FICHIER.releaseParsed();
        std::printf("round %d rss_kb %ld\n", r, probe::exactKilobytes());
        std::fflush(stdout);
        probe::dump(r);
    }
}

} // namespace

int main(int argc, char **argv)
{
    zc::setUpThreads("MIRTALE_12");
    zc::setUpHeap();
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
            if (std::strcmp(probe::walk(), "session") == 0) {
                f->SPECTRO_Label_Click();
                montrer();
                session(*f, montrer);
                return;
            }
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

            pages(*f, montrer);
            probe::step("pages closed");

            acquerir(*f, 50);
            montrer();
            probe::step("spectrometry: 50 s after the pages");
        });
}
