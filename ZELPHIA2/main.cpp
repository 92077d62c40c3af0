// ZELPHIA2: the launcher of the suite.
#include "ZELPHIA2_form.h"

#include "ErrorOutput.h"
#include "StartLimits.h"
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
    zc::setUpThreads("ZELPHIA2");
    // Measured under Xvfb (load 21 to 25 on 8 cores): 16 descriptors open
    // at most with Qt's pool of 8, 4 of them open before the start, so 4
    // besides the pool's; and one for each simulator it watches (the read
    // end of its standard error's pipe), 3; 2 to spare. A VmPeak of
    // 215 812 kB without a limit.
    zc::checkLimits("ZELPHIA2", {.openFiles = 9, .addressSpaceKiB = 240000});
    zc::endWhenMemoryRefused("ZELPHIA2");
    QApplication app(argc, argv);
    ZELPHIA2_form form;
    form.show();
    return app.exec();
}
