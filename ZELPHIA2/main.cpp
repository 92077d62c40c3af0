// ZELPHIA2: the launcher of the suite.
#include "ZELPHIA2_form.h"

#include "ErrorOutput.h"
#include "ZELPHIA2_needs.h"
#include "Threads.h"

#include <QApplication>

#include <fcntl.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    // A standard error closed from the start is /dev/null: no descriptor
    // the launcher opens later (a simulator's pipe) is taken for it.
    if (::fcntl(STDERR_FILENO, F_GETFD) < 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0 && null != STDERR_FILENO) {
            ::dup2(null, STDERR_FILENO);
            ::close(null);
        }
    }
    // Qt's messages, as what the simulators write, never hold the window up
    // on a standard error that takes nothing.
    zelphia2::ErrorOutput::takeQtMessages();
    zc::setUpThreads(zelphia2::PROGRAM);
    zc::checkLimits(zelphia2::PROGRAM, zelphia2::NEEDS);
    zc::endWhenMemoryRefused(zelphia2::PROGRAM);
    QApplication app(argc, argv);
    ZELPHIA2_form form;
    form.show();
    return app.exec();
}
