// The data file lost while the program runs: wherever the loss is met (a new
// series, the energy draw of the amplifier screen, " Actif ", " P.Z. et GAIN ",
// a run on either spectrum screen) and whatever was open, the red panel leaves
// the quit label as the only thing to act on, and the spectrum and the picture
// as they were. Checked with the pointer: a click and a move on every part of
// the window, before and after the file is put back.
#include "MirtaleFixture.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using mirtest::atteignable;
using mirtest::survoler;
using mirtest::visible;

namespace {

class PerteFichier : public MirtaleTest
{
public:
    void SetUp() override
    {
        MirtaleTest::SetUp();
        placerExponentiel(20000, 7);
        demarrer();
    }

    void demarrer()
    {
        f = lancer(1024, 768);
        f->resize(f->size()); // the window as laid out, never shown
    }

    // The file goes: removed from its folder, with its reader at the end of
    // a run, where it looks for the file again before reading on.
    void perdre()
    {
        ASSERT_TRUE(QFile::remove(chemin));
        EXPECT_FALSE(f->FICHIER.restart());
    }

    // A click on a command as the pointer gives it (a move over it first).
    void cliquer(zc::Label *l)
    {
        ASSERT_TRUE(survoler(l)) << l->Caption().toStdString();
        zt::click(l);
    }

    // From the detector screen along the command rows to screen n (2 to 6),
    // as a user goes: " PREAMPLI. ", " AMPLI. ", " P.Z. et GAIN ", " A.D.C. ",
    // " SPECTROMETRIE ".
    void aller(int n)
    {
        zc::Label *chemin[] = {f->PREAMPL, f->AMPLIF, f->PZ_GAIN_Label, f->CAD_Label, f->SPECTRO_Label};
        for (int e = 2; e <= n; ++e) {
            cliquer(chemin[e - 2]);
            ASSERT_EQ(f->ECRAN_I, e);
        }
    }

    // A run started with a click on the screen's acquisition command:
    // `passage` runs at each pass of the run loop (a timer that fires in its
    // yield) until it returns false or the run ends.
    void enregistrer(const std::function<bool(int)> &passage)
    {
        int n = 0;
        QTimer t;
        t.setInterval(0);
        QObject::connect(&t, &QTimer::timeout, [&] {
            if (!passage(++n))
                t.stop();
        });
        t.start();
        cliquer(f->STOCK_Label); // back when the run has ended
        t.stop();
    }

    // A run that loses the file at its third pass, `avant` called just
    // before; the loss must end the run by itself.
    void enregistrerPuisPerdre(const std::function<void()> &avant = {})
    {
        enregistrer([&](int k) {
            if (k == 3) {
                if (avant)
                    avant();
                perdre();
            }
            if (k < 200)
                return true;
            ADD_FAILURE() << "the run goes on";
            zt::click(f->ARRET_Label);
            return false;
        });
    }

    // Counts in the spectrum: a short run on screen 6 ended by " Arrêter ",
    // then back along the rows to screen n (1 to 6).
    void compterPuisAller(int n)
    {
        aller(6);
        enregistrer([this](int k) {
            if (k < 4)
                return true;
            zt::click(f->ARRET_Label);
            return false;
        });
        ASSERT_FALSE(visible(f->ARRET_Label));
        ASSERT_GT(f->IMPULSIONS_L, 0);
        // 6 -> 5 -> 4 -> the screen asked for
        if (n <= 5)
            cliquer(f->CAD_Label);
        if (n <= 4)
            cliquer(f->PZ_GAIN_Label);
        if (n == 3)
            cliquer(f->AMPLIF);
        if (n == 2)
            cliquer(f->PREAMPL);
        if (n == 1)
            cliquer(f->DETEC_ALPHA);
        ASSERT_EQ(f->ECRAN_I, n);
    }

    std::vector<std::int32_t> spectre() const { return {f->SPECTRE_L, f->SPECTRE_L + 4099}; }

    // What is shown besides the title bar and the red panel.
    std::vector<std::string> restes() const
    {
        std::vector<std::string> r;
        for (QWidget *w : f->findChildren<QWidget *>()) {
            if (!w->isVisibleTo(f.get()))
                continue;
            if (w == f->Picture1 || f->Picture1->isAncestorOf(w) || w == f->DISK_0 || f->DISK_0->isAncestorOf(w))
                continue;
            const auto *l = qobject_cast<const QLabel *>(w);
            r.push_back(std::string(w->metaObject()->className()) + " \"" +
                        (l ? l->text().toStdString() : std::string()) + "\"");
        }
        return r;
    }

    // A click, then a move, at every point of a grid over the window, each
    // given to the control under it as the pointer gives it (the quit label
    // excepted: it would end the program).
    void balayer()
    {
        // A run that a click would start is ended at its first yield (and
        // counted), so that the test goes on to report it.
        int runs = 0;
        QTimer garde;
        garde.setInterval(0);
        QObject::connect(&garde, &QTimer::timeout, [&] {
            if (f->BOUCLE_EN_COURS && f->FIN_I != 0) {
                ++runs;
                f->FIN_I = 0;
            }
        });
        garde.start();
        for (int y = 2; y < f->height(); y += 24)
            for (int x = 2; x < f->width(); x += 24) {
                const QPoint p(x, y);
                QWidget *cible = f->childAt(p);
                if (!cible)
                    cible = f.get();
                if (cible == f->FIN || f->FIN->isAncestorOf(cible))
                    continue;
                const QPoint q = cible->mapFrom(f.get(), p);
                QTest::mouseClick(cible, Qt::LeftButton, Qt::NoModifier, q);
                QMouseEvent e(QEvent::MouseMove, QPointF(q), cible->mapToGlobal(QPointF(q)), Qt::NoButton,
                              Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(cible, &e);
            }
        EXPECT_EQ(runs, 0) << "a click started a run";
    }

    // The red panel after the loss: the quit label alone to act on; the
    // spectrum and the picture as they were, before and after the file is
    // put back, whatever the pointer does; the quit label ends the program.
    void seulQuitter(const std::string &cas, const std::vector<std::int32_t> &spectreAttendu)
    {
        SCOPED_TRACE(cas);
        ASSERT_TRUE(visible(f->DISK_0));
        EXPECT_EQ(f->ERREUR_I, 1);
        EXPECT_TRUE(f->FICHIER_T.isEmpty());
        EXPECT_TRUE(atteignable(f->FIN));
        EXPECT_FALSE(visible(f->ARRET_Label));
        const std::vector<std::string> r = restes();
        EXPECT_TRUE(r.empty()) << r.size() << " left, the first " << (r.empty() ? std::string() : r.front());
        EXPECT_TRUE(zt::sameValues(spectre(), spectreAttendu));

        const QImage image = f->surface.picture().copy();
        const int ecran = f->ECRAN_I;
        const long long impulsions = f->IMPULSIONS_L;
        const int fins = zt::endRequests();
        for (bool remis : {false, true}) {
            if (remis)
                placerExponentiel(20000, 7);
            balayer();
            EXPECT_TRUE(visible(f->DISK_0)) << remis;
            EXPECT_TRUE(zt::sameValues(spectre(), spectreAttendu)) << remis;
            EXPECT_EQ(f->IMPULSIONS_L, impulsions) << remis;
            EXPECT_EQ(f->ECRAN_I, ecran) << remis;
            EXPECT_TRUE(zt::sameImage(f->surface.picture(), image)) << remis;
            EXPECT_TRUE(restes().empty()) << remis;
            EXPECT_EQ(zt::endRequests(), fins) << remis;
        }
        zt::click(f->FIN);
        EXPECT_EQ(zt::endRequests(), fins + 1);
    }

    // A loss met outside a run: a new window with counts in its spectrum on
    // screen `ecran` (1 to 6), `ouvrir` opening what is open there (shown
    // besides the title bar), the file lost, then `rencontrer`, the next
    // read of the file, which meets the loss; then the red panel as
    // seulQuitter has it, with the spectrum as it was before the loss.
    void perdreHorsEnregistrement(const std::string &cas, int ecran,
                                  const std::function<void(PerteFichier &)> &ouvrir,
                                  const std::function<void(PerteFichier &)> &rencontrer)
    {
        placerExponentiel(20000, 7);
        demarrer();
        compterPuisAller(ecran);
        ouvrir(*this);
        ASSERT_FALSE(restes().empty());
        const std::vector<std::int32_t> avant = spectre();
        perdre();
        rencontrer(*this);
        seulQuitter(cas, avant);
    }

    std::unique_ptr<MIRTALE> f;
};

} // namespace

// On the A.D.C. screen a click on " Réglages " starts a run and shows the
// pole-zero, gain and rejection blocks; the file goes during the run. Before,
// the pole-zero rows and the rejection switches stayed, and one click on
// " Action + " emptied the spectrum (and, the file back, started a run).
TEST_F(PerteFichier, DuringARunOfTheADCScreenWithItsBlocks)
{
    compterPuisAller(5);
    bool blocs = false;
    enregistrerPuisPerdre([&] { blocs = visible(f->Label39) && visible(f->Label52) && visible(f->Label48); });
    EXPECT_TRUE(blocs);
    EXPECT_GT(f->IMPULSIONS_L, 0);
    seulQuitter("A.D.C. run", spectre());
}

TEST_F(PerteFichier, DuringARunOfTheSpectrumScreen)
{
    aller(6);
    survoler(f->VISUSPECTRO_Label);
    enregistrerPuisPerdre();
    EXPECT_GT(f->IMPULSIONS_L, 0);
    seulQuitter("spectrum run", spectre());
}

// Losses met outside a run, each by the click that reads the file next,
// with a spectrum counted before.
TEST_F(PerteFichier, MetByTheClickThatReadsTheFile)
{
    struct Cas
    {
        const char *nom;
        int ecran;
        std::function<void(PerteFichier &)> ouvrir;   // what is open when the loss comes
        std::function<void(PerteFichier &)> declencher; // the click that meets it
    };
    const Cas cas[] = {
        {"detector screen, a new series with the radiation choices open", 1,
         [](PerteFichier &t) {
             survoler(t.f->RAYON);
             survoler(t.f->SOURCES);
             ASSERT_TRUE(visible(t.f->SOURCES2_List));
         },
         [](PerteFichier &t) { t.cliquer(t.f->COLLECTIONS); }},
        {"amplifier screen entered from the preamplifier screen", 2, [](PerteFichier &) {},
         [](PerteFichier &t) { t.cliquer(t.f->AMPLIF); }},
        {"oscilloscope screen, \" Actif \" in its open adjustment panel", 4,
         [](PerteFichier &t) {
             survoler(t.f->REGLAGES_Label);
             ASSERT_TRUE(visible(t.f->Label52));
         },
         [](PerteFichier &t) { t.cliquer(t.f->Label52); }},
        {"A.D.C. screen, \" P.Z. et GAIN \" with the display options open", 5,
         [](PerteFichier &t) {
             survoler(t.f->VISUSPECTRO_Label);
             ASSERT_TRUE(visible(t.f->CONTENU_Label));
         },
         [](PerteFichier &t) { t.cliquer(t.f->PZ_GAIN_Label); }},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        perdreHorsEnregistrement(c.nom, c.ecran, c.ouvrir, c.declencher);
    }
}

// Every screen with what its commands open, and the panels of screen 6: the
// next read of the file finds it gone (whoever reads it), and the same holds.
TEST_F(PerteFichier, OnEveryScreenWithWhatIsOpen)
{
    struct Cas
    {
        const char *nom;
        int ecran;
        std::function<void(PerteFichier &)> ouvrir;
    };
    const Cas cas[] = {
        {"detector screen, generator choices", 1,
         [](PerteFichier &t) {
             survoler(t.f->RAYON);
             survoler(t.f->GENERAT);
             survoler(t.f->ENERGENE);
         }},
        {"preamplifier screen, decay list", 2, [](PerteFichier &t) { survoler(t.f->CONSTANTE); }},
        {"amplifier screen, adjustment panel", 3, [](PerteFichier &t) { survoler(t.f->REGLAGES_Label); }},
        {"oscilloscope screen, adjustment panel", 4, [](PerteFichier &t) { survoler(t.f->REGLAGES_Label); }},
        {"oscilloscope screen, pulse choice", 4, [](PerteFichier &t) { survoler(t.f->IMPULSION_label); }},
        {"A.D.C. screen, radiation choices", 5, [](PerteFichier &t) { survoler(t.f->RAYON); }},
        {"spectrum screen, topic menu", 6, [](PerteFichier &t) { survoler(t.f->INFORMATIONS_Label); }},
        {"spectrum screen, calibration panel", 6, [](PerteFichier &t) { t.cliquer(t.f->ETALON_Label); }},
        {"spectrum screen, zone measurement", 6, [](PerteFichier &t) { t.cliquer(t.f->MESURE_Label); }},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        perdreHorsEnregistrement(c.nom, c.ecran, c.ouvrir,
                                 [](PerteFichier &t) { EXPECT_FALSE(t.f->LECTURE_INTERVALLE()); });
    }
}
