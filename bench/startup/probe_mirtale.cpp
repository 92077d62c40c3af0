// MIRTALE_12 started as its main() starts it; the tour goes as a session
// does at 20 000 int/s: the preamplifier, amplifier and pole-zero screens,
// then on the converter's screen " Réglages " for 2 min, stopped, on the
// spectrometry screen " Enregistrer " for 1 min, stopped; then every page
// under " Informations " (the usage page, the synoptic view, the amplifier
// page with its schematic, the library...) and the usage pages of the other
// screens, each closed; then " Enregistrer " for 50 s more: an acquisition
// after the pages must fit beside what they leave behind. The acquisitions
// last their real time (how much of the data file they read depends on it);
// only the pauses of the signal screens are skipped.
//
// `probe_mirtale session` is a long session at the same rate: on the
// spectrometry screen a recording of 1 000 000 pulses, then ROUNDS rounds (50;
// PROBE_ROUNDS to change), each of every signal screen down the chain to the
// detector and back to the spectrometry screen (A.D.C., P.Z. et GAIN, AMPLI.,
// PREAMPLI., DETECTEUR and up again), of every page as above, each closed, and
// of a recording of 200 000 pulses more, the spectrum kept from one recording
// to the next as its user keeps it. Each recording prints the pulses it
// recorded (`recorded N`); after each round, once the spectrum has been looked
// at for a second, the session prints the exact resident memory (`round N
// rss_kb X`): the data file's parsed values are still held then, as in the
// program, until the next round's first page gives them back (the signal
// screens, which come first, redraw on top of them: the round's highest
// ground), and what a round leaves behind shows as growth from round to round
// (with PROBE_DUMP=folder, where it lies: the process's mappings and the
// heap's state after the first recording and after each round; with
// PROBE_TRACE, the resident memory just before and after each recording's
// stop). On an X server the session is clicked as a user clicks it, the
// pointer moved and its button pressed through the server (Probe.h, probe::x):
// the way to the spectrometry screen, the commands of the signal screens, the
// topics of " Informations " (the usage pages of the other screens are left
// out: a user reaches them from their own screens), " Enregistrer " and
// " Arrêter ". It prints `input x` then, `input direct` where it calls what
// the clicks call.
//
// The clicked session reads what the program's own window takes: the same
// clicks, logged (PROBE_XLOG) and replayed at the same times on MIRTALE_12
// itself (replay_clicks.py), give the same resident memory after a round
// within the spread of either. 50 rounds at 1920 x 1080 under Xvfb, each
// through the signal screens: the probe 58 796 to 59 348 kB after a round;
// the program given its clicks 59 340 kB at most after a round and at its
// peak (Rss read every 20 ms and VmHWM alike), and, beside it, the program
// as it drew its chain traces whole (LotTraits.h) 59 000 kB at most after a
// round and a peak of 59 640 kB, a redraw's spike (load 6.80 to 50.66 on 8
// cores, other builds running). Where other work presses on the machine's
// memory, the kernel takes back pages of the program's files and a round
// reads up to 5 MB lower (54 088 kB). A session that
// gives the parsed values back at once after each recording reads 500 to 700
// kB below the program, which keeps them until its next page.
#include "Probe.h"

#include "Heap.h"
#include "IntervalFile.h"
#include "MIRTALE.h"
#include "MIRTALE_besoins.h"
#include "Program.h"
#include "Threads.h"

#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

namespace {

// An acquisition of the current spectrum screen, stopped with " Arrêter "
// after so many seconds.
void acquerir(MIRTALE &f, double secondes)
{
    QTimer::singleShot(probe::milliseconds(secondes), &f, [&f] { f.ARRET_Label_Click(); });
    f.STOCK_Label_Click();
}

// The share of the pulses a recording aims at (PROBE_PULSES, a factor; 1
// by default): a session tried quickly records fewer than it says, and
// scripts/measure-startup.sh, which counts what each recording printed,
// fails it.
std::int32_t visees(std::int32_t impulsions)
{
    static const double part = [] {
        const char *s = std::getenv("PROBE_PULSES");
        return s ? std::atof(s) : 1.0;
    }();
    return static_cast<std::int32_t>(impulsions * part);
}

// A recording on the spectrometry screen, stopped with " Arrêter " once it
// has converted so many pulses since it started (looked at every 5 ms, from
// the run's own event pass); it prints what it recorded (`recorded N`).
// The spectrum's count of pulses is a running total that only " Effacer "
// sets back to 0: the recording counts from the total at its start. On an
// X server both commands are clicked with the pointer, the recording's
// pulses counted meanwhile; otherwise they are called as the clicks call
// them.
void enregistrer(MIRTALE &f, std::int32_t impulsions)
{
    impulsions = visees(impulsions);
    auto *veille = new QTimer(&f);
    const std::int32_t debut = f.IMPULSIONS_L;
    bool arret = false;
    QObject::connect(veille, &QTimer::timeout, &f, [&f, &arret, veille, debut, impulsions] {
        if (f.IMPULSIONS_L - debut >= impulsions && !arret) {
            arret = true;
            veille->stop();
            probe::step("recording, before its stop");
            if (probe::x::available())
                probe::x::click(f.ARRET_Label);
            else
                f.ARRET_Label_Click();
        }
    });
    veille->start(5);
    if (probe::x::available()) {
        probe::x::click(f.STOCK_Label);
        // The run goes on inside the click's own event pass, which returns
        // once " Arrêter " has been clicked.
        probe::until([&f, &arret] { return arret && !f.BOUCLE_EN_COURS; }, "the recording's end", 600);
    } else {
        f.STOCK_Label_Click();
    }
    delete veille;
    probe::step("recording stopped");
    std::printf("recorded %ld\n", static_cast<long>(f.IMPULSIONS_L) - debut);
    std::fflush(stdout);
}

// Every topic of " Informations " (the synoptic view and the amplifier
// schematic among them) clicked as a user clicks them: the pointer onto
// " Informations ", which unrolls the topics, a click on the topic, on the
// amplifier page the schematic's button and the schematic itself (back to
// its page), then the close: the synoptic view itself, or the page's
// backdrop.
void pagesCliquees(MIRTALE &f, const std::function<void()> &montrer)
{
    using namespace probe;
    for (int sujet = 0; sujet < f.INFORMATIONS2_List->ListCount(); ++sujet) {
        x::pointTo(x::centre(f.INFORMATIONS_Label));
        until([&f] { return f.INFORMATIONS2_List->isVisible(); }, "the topics");
        auto *liste = f.INFORMATIONS2_List;
        const QRect rangee = liste->visualItemRect(liste->item(sujet));
        x::click(liste->viewport()->mapToGlobal(rangee.center()));
        until([&f] { return !f.INFORMATIONS2_List->isVisible(); }, "a topic");
        montrer();
        if (f.Label20->isVisible() && f.PAGE_MONTREE == MIRTALE::Page::Amplificateur) {
            x::click(f.Label20); // the schematic, then back to its page
            until([&f] { return f.AMPLI_Image->isVisible(); }, "the schematic");
            montrer();
            step("amplifier schematic shown");
            x::click(f.AMPLI_Image);
            until([&f] { return !f.AMPLI_Image->isVisible(); }, "the amplifier page");
            montrer();
        }
        if (f.SYNOPTIQUE_Image->isVisible()) {
            x::click(f.SYNOPTIQUE_Image);
        } else {
            // A corner of the backdrop around the page's text.
            const QWidget *fond = f.BLANCS->isVisible() ? static_cast<QWidget *>(f.BLANCS) : f.Picture2;
            x::click(fond->mapToGlobal(QPoint(fond->width() - 4, fond->height() - 4)));
        }
        until([&f] { return f.PAGE_MONTREE == MIRTALE::Page::Aucune; }, "the page's close");
        montrer();
    }
}

// Every topic of " Informations " (the synoptic view and the amplifier
// schematic among them) and the usage pages of the other screens, each
// opened, looked at and closed.
void pages(MIRTALE &f, const std::function<void()> &montrer)
{
    for (int sujet = 0; sujet < f.INFORMATIONS2_List->ListCount(); ++sujet) {
        f.INFORMATIONS_Label_MouseMove(0, 0, 0, 0);
        f.INFORMATIONS2_List->clickRow(sujet);
        montrer();
        if (f.Label20->Visible() && f.PAGE_MONTREE == MIRTALE::Page::Amplificateur) {
            f.LIGNE_Click(20); // the schematic, then back to its page
            montrer();
            probe::step("amplifier schematic shown");
            f.AMPLI_Image_Click();
            montrer();
        }
        if (f.SYNOPTIQUE_Image->Visible())
            f.SYNOPTIQUE_Image_Click();
        else
            f.FERMETURE_PAGE();
        montrer();
    }
    for (void (MIRTALE::*page)() : {&MIRTALE::UTIL01_TXT, &MIRTALE::UTIL02_TXT, &MIRTALE::UTIL03_TXT,
                                    &MIRTALE::UTIL04_TXT, &MIRTALE::UTIL05_TXT, &MIRTALE::UTIL06_TXT,
                                    &MIRTALE::SOURCES_ALPHA_TXT}) {
        (f.*page)();
        montrer();
        f.FERMETURE_PAGE();
        montrer();
    }
}

// The way to the spectrometry screen at 20 000 int/s clicked as a user
// clicks it: the rate's row (the pointer on " Rayonnements ", the list rolled by the wheel to it), the
// preamplifier, the amplifier, the pole-zero and gain screen, the converter,
// the spectrometry screen.
void debutClique(MIRTALE &f, const std::function<void()> &montrer)
{
    using namespace probe;
    auto *liste = f.TAUXINTER_List;
    x::pointTo(x::centre(f.RAYON)); // " Rayonnements " unrolls the rates
    until([liste] { return liste->isVisible(); }, "the rates");
    x::pointTo(x::centre(liste));
    montrer();
    const auto rangee = [liste] { return liste->visualItemRect(liste->item(8)); }; // 20 000 int/s
    for (int tour = 0; !liste->viewport()->rect().contains(rangee()); ++tour) {
        if (tour == 20) {
            std::fprintf(stderr, "probe: the rate's row does not come into view\n");
            std::_Exit(2);
        }
        x::run({"click", "5"});
        look(0.2);
    }
    x::click(liste->viewport()->mapToGlobal(rangee().center()));
    until([liste] { return liste->ListIndex() == 8; }, "the rate");
    montrer();
    for (auto [commande, ecran] : {std::pair<QWidget *, int>{f.PREAMPL, 2}, {f.AMPLIF, 3}, {f.PZ_GAIN_Label, 4}, {f.CAD_Label, 5},
                                   {f.SPECTRO_Label, 6}}) {
        until([commande] { return commande->isVisible(); }, "a command");
        x::click(commande);
        until([&f, e = ecran] { return f.ECRAN_I == e; }, "a screen");
        montrer();
    }
}

// The signal screens, from the spectrometry screen down the chain to the
// detector and back up to the spectrometry screen, each opened with its
// command and looked at: A.D.C., P.Z. et GAIN, AMPLI., PREAMPLI., DETECTEUR,
// PREAMPLI., AMPLI., P.Z. et GAIN, A.D.C., SPECTROMETRIE. On an X server the
// commands are clicked; otherwise the probe calls what the clicks call.
void ecrans(MIRTALE &f, const std::function<void()> &montrer)
{
    struct Etape
    {
        zc::Label *commande;
        int ecran;
        void (*appel)(MIRTALE &);
    };
    const Etape etapes[] = {
        {f.CAD_Label, 5, [](MIRTALE &w) { w.CAD_Label_Click(); }},
        {f.PZ_GAIN_Label, 4, [](MIRTALE &w) { w.PZ_GAIN_Label_Click(); }},
        {f.AMPLIF, 3, [](MIRTALE &w) { w.AMPLIF_MouseDown(1, 0, 0, 0); }},
        {f.PREAMPL, 2, [](MIRTALE &w) { w.PREAMPL_MouseDown(1, 0, 0, 0); }},
        {f.DETEC_ALPHA, 1, [](MIRTALE &w) { w.DETEC_ALPHA_MouseDown(1, 0, 0, 0); }},
        {f.PREAMPL, 2, [](MIRTALE &w) { w.PREAMPL_MouseDown(1, 0, 0, 0); }},
        {f.AMPLIF, 3, [](MIRTALE &w) { w.AMPLIF_MouseDown(1, 0, 0, 0); }},
        {f.PZ_GAIN_Label, 4, [](MIRTALE &w) { w.PZ_GAIN_Label_Click(); }},
        {f.CAD_Label, 5, [](MIRTALE &w) { w.CAD_Label_Click(); }},
        {f.SPECTRO_Label, 6, [](MIRTALE &w) { w.SPECTRO_Label_Click(); }},
    };
    for (const Etape &e : etapes) {
        if (probe::x::available()) {
            probe::until([c = e.commande] { return c->isVisible(); }, "a command");
            probe::x::click(e.commande);
            probe::until([&f, n = e.ecran] { return f.ECRAN_I == n; }, "a screen");
        } else {
            e.appel(f);
        }
        montrer();
        probe::step("a signal screen");
    }
}

// The long session, from the spectrometry screen at 20 000 int/s.
void session(MIRTALE &f, const std::function<void()> &montrer)
{
    const char *n = std::getenv("PROBE_ROUNDS");
    const int rounds = n ? std::atoi(n) : 50;
    std::printf("input %s\n", probe::x::available() ? "x" : "direct");
    enregistrer(f, 1000000);
    montrer();
    probe::step("1 000 000 pulses");
    probe::dump(0);
    for (int r = 1; r <= rounds; ++r) {
        ecrans(f, montrer);
        if (probe::x::available())
            pagesCliquees(f, montrer);
        else
            pages(f, montrer);
        enregistrer(f, 200000);
        // The spectrum looked at, as its user looks at it: the data file's
        // parsed values stay until the next round's first page.
        probe::look(1.0);
        std::printf("round %d rss_kb %ld\n", r, probe::exactKilobytes());
        probe::x::log({"#", "round", std::to_string(r)});
        std::fflush(stdout);
        probe::dump(r);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // The start of main(), in its order, with its figures.
    zc::setUpThreads(mirtale::PROGRAMME);
    zc::checkLimits(mirtale::PROGRAMME, mirtale::BESOINS);
    zc::endWhenMemoryRefused(mirtale::PROGRAMME);
    zc::setUpHeap();
    MIRTALE *f = nullptr;
    return probe::run(
        argc, argv,
        [&] {
            zc::IntervalFile::setCandidateFolders({QStringLiteral(ZELPHIA2_SUITE_DIR)});
            f = new MIRTALE;
            f->Form_Load();
            f->show();
            return static_cast<QWidget *>(f);
        },
        [&](QWidget *) {
            zc::setWaitScale(0);
            const auto montrer = [] { probe::look(); };
            probe::step("start");
            const bool longue = std::strcmp(probe::walk(), "session") == 0;
            if (longue && probe::x::available()) {
                debutClique(*f, montrer);
                session(*f, montrer);
                return;
            }
            f->TAUXINTER_List->clickRow(8); // 20 000 int/s
            montrer();
            f->PREAMPL_MouseDown(1, 0, 0, 0);
            montrer();
            f->AMPLIF_MouseDown(1, 0, 0, 0);
            montrer();
            f->PZ_GAIN_Label_Click();
            montrer();
            if (longue) {
                f->SPECTRO_Label_Click();
                montrer();
                session(*f, montrer);
                return;
            }
            f->CAD_Label_Click();
            montrer();
            acquerir(*f, 120);
            montrer();
            probe::step("converter: 2 min");
            f->SPECTRO_Label_Click();
            montrer();
            acquerir(*f, 60);
            montrer();
            probe::step("spectrometry: 1 min");

            pages(*f, montrer);
            probe::step("pages closed");

            acquerir(*f, 50);
            montrer();
            probe::step("spectrometry: 50 s after the pages");
        });
}
