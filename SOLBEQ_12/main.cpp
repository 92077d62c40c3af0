// SOLBEQ_12: the resolving-time simulator of the ZELPHIA2 suite.
#include "PELDRIN.h"

#include "Heap.h"
#include "PELDRIN_besoins.h"
#include "Threads.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The thread, limit, memory and heap set-up calls all run before the QApplication is made.
    zc::setUpThreads(solbeq::PROGRAMME);
    zc::checkLimits(solbeq::PROGRAMME, solbeq::BESOINS);
    zc::endWhenMemoryRefused(solbeq::PROGRAMME);
    zc::setUpHeap();
    QApplication app(argc, argv);
    PELDRIN fenetre;
    // Form_Load runs before show, so the window first appears already loaded.
    fenetre.Form_Load();
    fenetre.show();
    return app.exec();
}
