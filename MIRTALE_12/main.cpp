// MIRTALE_12: the alpha spectrometry chain simulator of the ZELPHIA2 suite.
#include "MIRTALE.h"

#include "Heap.h"
#include "StartLimits.h"
#include "Threads.h"

#include <QApplication>
#include <memory>

int main(int argc, char *argv[])
{
    zc::setUpThreads("MIRTALE_12");
    // Measured under Xvfb, clicking a command and " Quitter " (4 programs
    // side by side, load 21 to 25 on 8 cores): 18 descriptors open at most
    // with Qt's pool of 8, 4 of them open before the start, so 6 besides
    // the pool's (under `prlimit --nofile=16` two of the three simulators
    // ended by GLib's trap, at 18 all worked); a VmPeak of 215 876 to
    // 216 284 kB without a limit (under `ulimit -v` between 120 000 and
    // 200 000 some runs worked, others ended at a refused thread or painted
    // nothing, a picture refused). 2 descriptors to spare.
    zc::checkLimits("MIRTALE_12", {.openFiles = 8, .addressSpaceKiB = 240000});
    zc::endWhenMemoryRefused("MIRTALE_12");
    zc::setUpHeap();
    QApplication app(argc, argv);
    // The window holds the signal traces and the spectrum: kept off the stack.
    auto fenetre = std::make_unique<MIRTALE>();
    fenetre->Form_Load();
    fenetre->show();
    return app.exec();
}
