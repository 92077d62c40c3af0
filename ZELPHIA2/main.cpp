// ZELPHIA2: the launcher of the suite.
#include "ZELPHIA2_form.h"

#include "ErrorOutput.h"

#include "Threads.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // Qt's messages, as what the simulators write, never hold the window up
    // on a standard error that takes nothing.
    zelphia2::ErrorOutput::takeQtMessages();
    zc::setUpThreads("ZELPHIA2");
    QApplication app(argc, argv);
    ZELPHIA2_form form;
    form.show();
    return app.exec();
}
