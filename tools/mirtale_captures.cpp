// Saves MIRTALE_12's teaching pages as the window shows them, for the eye:
// the usage page of each of the six screens, the pages of the topic menu
// (with the amplifier schematic), the calibration panel's usage page and the
// alpha-line library opened from the panel, each at 800 x 600, 1024 x 768 and
// 1920 x 1080. Runs headless, with a set clock and random seed.
//
//   mirtale_captures FOLDER [DATA_FOLDER]
//
// FOLDER receives one PNG per view and size (util01_1024x768.png ...);
// DATA_FOLDER holds MIRTALE_12.IVD (by default the build's staged suite).

#include "IntervalFile.h"
#include "MIRTALE.h"
#include "Program.h"
#include "Twips.h"

#include <QApplication>
#include <QDir>
#include <QSize>
#include <cstdio>
#include <memory>

namespace {

struct Captures
{
    QString dossier;
    QSize ecran;
    std::unique_ptr<MIRTALE> f;

    MIRTALE &demarrer()
    {
        f.reset();
        zc::setScreenPixels(ecran.width(), ecran.height());
        f = std::make_unique<MIRTALE>();
        f->Form_Load();
        return *f;
    }

    // Pointing at " Informations ", then a click on a topic of the menu.
    void sujet(int n)
    {
        f->INFORMATIONS_Label_MouseMove(0, 0, 0, 0);
        f->INFORMATIONS2_List->clickRow(n);
    }

    // The calibration panel as " Etalonner " leaves it.
    void panneau()
    {
        f->ETALONNAGE_0->setVisible(true);
        f->FIN->setVisible(false);
    }

    bool capturer(const QString &nom)
    {
        const QString fichier =
            QStringLiteral("%1/%2_%3x%4.png").arg(dossier, nom).arg(ecran.width()).arg(ecran.height());
        if (f->grab().save(fichier))
            return true;
        std::fprintf(stderr, "mirtale_captures: cannot write %s\n", qPrintable(fichier));
        return false;
    }

    bool tout()
    {
        bool ok = true;
        for (int e = 1; e <= 6; ++e) {
            demarrer();
            f->ECRAN_I = static_cast<std::int16_t>(e);
            sujet(0);
            ok &= capturer(QStringLiteral("util0%1").arg(e));
        }
        const char *const noms[] = {"", "synoptique", "detecteur", "preampli", "ampli", "radioactivite",
                                    "bibliotheque", "apropos"};
        for (int topic = 1; topic <= 7; ++topic) {
            demarrer();
            sujet(topic);
            ok &= capturer(QString::fromLatin1(noms[topic]));
            if (topic == 4) {
                f->Label20->onClick(); // the line that opens the schematic
                ok &= capturer(QStringLiteral("schema"));
            }
        }
        demarrer();
        panneau();
        f->INFORMATIONS_Label_Click();
        ok &= capturer(QStringLiteral("util07"));
        demarrer();
        f->ETALONNAGE_I = 1;
        f->BORNE_I = 12;
        f->ENERGIE_T = QStringLiteral(" Energie mesurée : 5486.12 keV ");
        f->BIBLIO_Label_Click();
        ok &= capturer(QStringLiteral("bibliotheque_etalonnage"));
        f.reset();
        return ok;
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: mirtale_captures FOLDER [DATA_FOLDER]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString dossier = QString::fromLocal8Bit(argv[1]);
    const QString donnees = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(ZELPHIA2_SUITE_DIR);
    if (!QDir().mkpath(dossier)) {
        std::fprintf(stderr, "mirtale_captures: cannot make %s\n", argv[1]);
        return 1;
    }
    zc::setTimeOfDay([] { return 0.5; });
    zc::setRandomFixedSeed(true, 12345);
    zc::setWaitScale(0.0);
    zc::IntervalFile::setCandidateFolders({donnees});

    bool ok = true;
    for (const QSize ecran : {QSize(800, 600), QSize(1024, 768), QSize(1920, 1080)}) {
        Captures c{dossier, ecran, nullptr};
        ok &= c.tout();
    }
    return ok ? 0 : 1;
}
