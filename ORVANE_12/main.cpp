// ORVANE_12: the Geiger-Müller counting chain simulator.
#include "ORV.h"

#include "Heap.h"
#include "Threads.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    zc::setUpThreads("ORVANE_12");
    zc::setUpHeap();
    QApplication app(argc, argv);
    ORV fenetre;
    fenetre.Form_Load();
    fenetre.show();
    return app.exec();
}
