// ZELPHIA2: the launcher of the suite.
#include "ZELPHIA2_form.h"

#include "Threads.h"

#include <QApplication>

int main(int argc, char **argv)
{
    zc::setUpThreads("ZELPHIA2");
    QApplication app(argc, argv);
    ZELPHIA2_form form;
    form.show();
    return app.exec();
}
