// ORVANE_12: the Geiger-Müller counting chain simulator.
#include "ORV.h"

#include "Heap.h"
#include "ORV_besoins.h"
#include "Threads.h"

#include <QApplication>

// Sets up threads, limits, memory-refusal handling and the heap before Qt starts, then loads and
// shows the window and runs the event loop.
int main(int argc, char *argv[])
{
    zc::setUpThreads(orv::PROGRAMME);
    zc::checkLimits(orv::PROGRAMME, orv::BESOINS);
    zc::endWhenMemoryRefused(orv::PROGRAMME);
    zc::setUpHeap();
    QApplication app(argc, argv);
    ORV fenetre;
    fenetre.Form_Load();
    fenetre.show();
    return app.exec();
}
