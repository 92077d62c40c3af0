// MIRTALE_12: the alpha spectrometry chain simulator of the ZELPHIA2 suite.
#include "MIRTALE.h"

#include "Heap.h"
#include "MIRTALE_besoins.h"
#include "Threads.h"

#include <QApplication>
#include <memory>

int main(int argc, char *argv[])
{
    zc::setUpThreads(mirtale::PROGRAMME);
    zc::checkLimits(mirtale::PROGRAMME, mirtale::BESOINS);
    zc::endWhenMemoryRefused(mirtale::PROGRAMME);
    zc::setUpHeap();
    QApplication app(argc, argv);
    // The window holds the signal traces and the spectrum: kept off the stack.
    auto fenetre = std::make_unique<MIRTALE>();
    fenetre->Form_Load();
    fenetre->show();
    return app.exec();
}
