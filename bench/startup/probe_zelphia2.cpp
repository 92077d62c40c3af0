// The launcher started as its main() starts it.
#include "Probe.h"

#include "ZELPHIA2_form.h"
#include "Threads.h"

int main(int argc, char **argv)
{
    zc::setUpThreads("ZELPHIA2");
    return probe::run(
        argc, argv,
        [] {
            auto *f = new ZELPHIA2_form;
            f->show();
            return static_cast<QWidget *>(f);
        },
        [](QWidget *) {});
}
