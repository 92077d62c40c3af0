// The launcher started as its main() starts it.
#include "Probe.h"

#include "ZELPHIA2_form.h"

int main(int argc, char **argv)
{
    return probe::run(
        argc, argv,
        [] {
            auto *f = new ZELPHIA2_form;
            f->show();
            return static_cast<QWidget *>(f);
        },
        [](QWidget *) {});
}
