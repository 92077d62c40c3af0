// The launcher started as its main() starts it.
#include "Probe.h"

#include "ErrorOutput.h"
#include "Threads.h"
#include "ZELPHIA2_form.h"
#include "ZELPHIA2_needs.h"

int main(int argc, char **argv)
{
    // The start of main(), in its order, with its figures.
    zelphia2::ErrorOutput::takeQtMessages();
    zc::setUpThreads(zelphia2::PROGRAM);
    zc::checkLimits(zelphia2::PROGRAM, zelphia2::NEEDS);
    zc::endWhenMemoryRefused(zelphia2::PROGRAM);
    return probe::run(
        argc, argv,
        [] {
            auto *f = new ZELPHIA2_form;
            f->show();
            return static_cast<QWidget *>(f);
        },
        [](QWidget *) {});
}
