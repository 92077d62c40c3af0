// The spectrometer's measurements taken out through the title bar's menu and
// its keys, as a user does: a spectrum recorded, then saved with Ctrl+S, its
// file read back by the tests' own reader; nothing to save before a pulse;
// the menu greyed while a run goes and on the red panel; Ctrl+C in a box of
// the calibration panel kept by the box, and the window's again once the
// panel is left; a right press on « Quitter » that only opens the menu; the
// unknown sources kept unknown.
#include "LecteurSpe.h"
#include "MeasuresMenu.h"
#include "MirtaleFixture.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <numeric>

using namespace Qt::Literals::StringLiterals;
using mirtest::survoler;
using mirtest::visible;

namespace {

class Mesures : public MirtaleTest
{
protected:
    void SetUp() override
    {
        MirtaleTest::SetUp();
        placerExponentiel(20000, 7);
        f = lancer(1024, 768);
        f->show();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get(), zt::EVENT_WAIT_MS));
        ASSERT_TRUE(sortie.isValid());
        zc::MeasuresMenu::setSaveDialog([this](QWidget *, const QString &, const QStringList &filtres, QString *choisi) {
            ++dialogues;
            filtresVus = filtres;
            if (choisi)
                *choisi = filtres.value(0);
            return cible;
        });
        zc::MeasuresMenu::setRefusalShown([](QWidget *, const QString &) {});
    }
    void TearDown() override
    {
        zc::MeasuresMenu::setSaveDialog({});
        zc::MeasuresMenu::setRefusalShown({});
        f.reset();
        MirtaleTest::TearDown();
    }

    void cliquer(zc::Label *l)
    {
        ASSERT_TRUE(survoler(l)) << l->Caption().toStdString();
        zt::click(l);
    }

    // Along the command rows to the spectrometry screen, as a user goes.
    void allerSpectrometrie()
    {
        zc::Label *chemin[] = {f->PREAMPL, f->AMPLIF, f->PZ_GAIN_Label, f->CAD_Label, f->SPECTRO_Label};
        for (zc::Label *l : chemin)
            cliquer(l);
        ASSERT_EQ(f->ECRAN_I, 6);
    }

    // Ctrl+S, the dialog answering `chemin`; the file's bytes.
    QByteArray enregistrer(const QString &nom)
    {
        cible = sortie.filePath(nom);
        QTest::keyClick(f.get(), Qt::Key_S, Qt::ControlModifier);
        QFile fichier(cible);
        if (!fichier.open(QIODevice::ReadOnly))
            return {};
        return fichier.readAll();
    }

    // Keys as the keyboard gives them to the window: the toolkit hands each
    // to the control that has the keyboard, unless the window's own keys
    // take it. Ctrl+C comes with the control character a keyboard gives.
    void taper(const QString &chiffres)
    {
        for (QChar c : chiffres)
            QTest::sendKeyEvent(QTest::Click, f->windowHandle(), Qt::Key(Qt::Key_0 + c.digitValue()), QString(c),
                                Qt::NoModifier);
    }
    void ctrlC()
    {
        QTest::sendKeyEvent(QTest::Click, f->windowHandle(), Qt::Key_C, QString(QChar(3)), Qt::ControlModifier);
    }
    // Ctrl+C over a clipboard holding text: whether the window's picture
    // took its place.
    bool ctrlCCopieLImage()
    {
        QGuiApplication::clipboard()->setText(u"avant"_s);
        ctrlC();
        const QMimeData *donnees = QGuiApplication::clipboard()->mimeData();
        return donnees && donnees->hasImage() && !donnees->hasText();
    }
    // The calibration panel opened from the spectrometry screen, a channel
    // typed into its box.
    void ouvrirEtalonnageEtTaper(const QString &canal)
    {
        cliquer(f->ETALON_Label);
        ASSERT_TRUE(visible(f->ETALONNAGE_0));
        cliquer(f->ETALON_02); // « Canal étalon »
        ASSERT_TRUE(QTest::qWaitFor([this] { return f->ETALON_CANAL_1->hasFocus(); }, zt::EVENT_WAIT_MS));
        taper(canal);
        ASSERT_EQ(f->ETALON_CANAL_1->Text(), canal);
    }
    // To « A.D.C. », another screen, and back to the spectrometry, by the
    // command row: Ctrl+C copies the picture on both.
    void changerDEcranEtCopier()
    {
        cliquer(f->CAD_Label);
        ASSERT_EQ(f->ECRAN_I, 5);
        EXPECT_TRUE(ctrlCCopieLImage()) << "on the A.D.C. screen";
        cliquer(f->SPECTRO_Label);
        ASSERT_EQ(f->ECRAN_I, 6);
        EXPECT_TRUE(ctrlCCopieLImage()) << "back on the spectrometry screen";
    }

    // The menu as a right press on the title opens it; its items by text.
    QMenu *ouvrirMenu()
    {
        QTest::mousePress(f->TITRE, Qt::RightButton, {}, QPoint(5, 5));
        QTest::mouseRelease(f->TITRE, Qt::RightButton, {}, QPoint(5, 5));
        QMenu *m = f->MENU_MESURES ? f->MENU_MESURES->menu() : nullptr;
        if (m) {
            EXPECT_TRUE(QTest::qWaitFor([m] { return m->isVisible(); }, zt::EVENT_WAIT_MS)) << "le menu ne s'ouvre pas";
        }
        return m;
    }
    static std::vector<bool> etats(QMenu *m)
    {
        std::vector<bool> e;
        for (QAction *a : m->actions())
            if (!a->isSeparator() && !a->text().startsWith(u"Loi de Poisson"_s))
                e.push_back(a->isEnabled());
        return e;
    }
    static bool actif(QMenu *m, const QString &debut)
    {
        for (QAction *a : m->actions())
            if (a->text().startsWith(debut))
                return a->isEnabled();
        ADD_FAILURE() << "pas d'article " << debut.toStdString();
        return false;
    }

    std::unique_ptr<MIRTALE> f;
    QTemporaryDir sortie;
    QString cible;
    QStringList filtresVus;
    int dialogues = 0;
};

long long sommeCellules(const MIRTALE &w, int de, int a)
{
    return std::accumulate(w.SPECTRE_L + de, w.SPECTRE_L + a + 1, 0LL);
}

TEST_F(Mesures, NothingToSaveBeforeAPulse)
{
    allerSpectrometrie();
    EXPECT_FALSE(f->MESURES_ECRAN().has_value());
    QMenu *m = ouvrirMenu();
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(actif(m, u"Enregistrer les mesures"_s));
    EXPECT_FALSE(actif(m, u"Copier les mesures"_s));
    EXPECT_TRUE(actif(m, u"Copier l'image"_s));
    m->close();
    EXPECT_TRUE(enregistrer(u"vide.spe"_s).isEmpty());
    EXPECT_EQ(dialogues, 0);
}

// The file's counts and time are those the screen's summary gives.
TEST_F(Mesures, SavedSpectrumAgreesWithTheSummary)
{
    allerSpectrometrie();
    mirtest::enregistrerPassages(*f, 6);
    ASSERT_GT(f->IMPULSIONS_L, 0);
    const QByteArray octets = enregistrer(u"spectre.spe"_s);
    ASSERT_EQ(dialogues, 1);
    EXPECT_EQ(filtresVus.value(0), u"Spectre IAEA (*.spe)"_s);
    EXPECT_TRUE(filtresVus.contains(u"Spectre (*.csv)"_s));
    const lecteur::Spe spe = lecteur::lireSpe(octets);
    ASSERT_EQ(spe.erreur, QString()) << spe.erreur.toStdString();
    // « Impulsions mesurées » : the counts, the overflow cell with them.
    const QString rem = spe.blocs.value(u"$SPEC_REM"_s).join(u'\n');
    const qsizetype d = rem.indexOf(u"(debordement) "_s);
    ASSERT_GE(d, 0);
    const long long debordement = rem.mid(d + 14).section(u' ', 0, 0).toLongLong();
    const long long somme = std::accumulate(spe.comptes.begin(), spe.comptes.end(), 0LL) + debordement;
    EXPECT_EQ(somme, sommeCellules(*f, 1, 4096));
    EXPECT_EQ(somme, f->IMPULSIONS_L);
    // « Durée de l'enregistrement » : milliseconds of the screen.
    EXPECT_EQ(std::llround(spe.real * 1e7), f->TEMPS_MESURE_LL);
    EXPECT_EQ(static_cast<long long>(std::floor(spe.real * 1000 + 1e-9)), f->TEMPS_MESURE_LL / 10000);
    EXPECT_FALSE(spe.energies);

    const lecteur::Csv csv = lecteur::lireCsv(enregistrer(u"spectre.csv"_s));
    ASSERT_EQ(csv.erreur, QString());
    long long sommeCsv = 0;
    for (const QStringList &l : csv.lignes)
        sommeCsv += l.value(1).toLongLong();
    EXPECT_EQ(sommeCsv, f->IMPULSIONS_L);
}

// A setting that empties the cells keeps the screen's count and duration
// going: the file gives the cells' own time and counts.
TEST_F(Mesures, CellsEmptiedBySettingKeepTheirOwnTime)
{
    allerSpectrometrie();
    mirtest::enregistrerPassages(*f, 4);
    const long long avant = f->TEMPS_MESURE_LL;
    ASSERT_GT(avant, 0);
    // A new integration constant, chosen on the amplifier screen's list.
    f->AMPLIF_MouseDown(1, 0, 0, 0);
    ASSERT_EQ(f->ECRAN_I, 3);
    f->INTEGR_List->setListIndex(f->INTEGR_List->ListIndex() == 1 ? 2 : 1);
    f->INTEGR_List_Click();
    EXPECT_EQ(sommeCellules(*f, 0, 4096), 0);
    EXPECT_EQ(f->TEMPS_MESURE_LL, avant);
    f->SPECTRO_Label_Click();
    ASSERT_EQ(f->ECRAN_I, 6);
    mirtest::enregistrerPassages(*f, 3);
    ASSERT_GT(f->TEMPS_MESURE_LL, avant);

    const lecteur::Spe spe = lecteur::lireSpe(enregistrer(u"apres.spe"_s));
    ASSERT_EQ(spe.erreur, QString()) << spe.erreur.toStdString();
    EXPECT_EQ(std::llround(spe.real * 1e7), f->TEMPS_MESURE_LL - avant);
    EXPECT_EQ(std::accumulate(spe.comptes.begin(), spe.comptes.end(), 0LL), sommeCellules(*f, 0, 4095));
    EXPECT_GT(sommeCellules(*f, 1, 4096), 0);
}

// Every item greyed while a run goes, and on the quit confirmation.
TEST_F(Mesures, MenuGreyedDuringARunAndOnThePanel)
{
    allerSpectrometrie();
    std::vector<bool> pendant;
    mirtest::enregistrerPassages(*f, 3, [&](int passage) {
        if (passage == 2) {
            QMenu *m = ouvrirMenu();
            if (m) {
                pendant = etats(m);
                m->close();
            }
        }
    });
    ASSERT_FALSE(pendant.empty());
    EXPECT_EQ(pendant, std::vector<bool>(pendant.size(), false));

    QMenu *m = ouvrirMenu();
    EXPECT_TRUE(actif(m, u"Enregistrer les mesures"_s));
    m->close();

    cliquer(f->FIN); // « Quitter »: the confirmation
    ASSERT_TRUE(visible(f->DISK_0));
    m = ouvrirMenu();
    EXPECT_EQ(etats(m), std::vector<bool>(etats(m).size(), false));
    m->close();
    EXPECT_TRUE(enregistrer(u"panneau.spe"_s).isEmpty());
    EXPECT_EQ(dialogues, 0);
}

// The data file lost during a run: its error panel greys the menu too.
TEST_F(Mesures, MenuGreyedOnTheErrorPanel)
{
    allerSpectrometrie();
    mirtest::enregistrerPassages(*f, 2);
    ASSERT_TRUE(QFile::remove(chemin));
    EXPECT_FALSE(f->FICHIER.restart());
    cliquer(f->STOCK_Label);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f->PANNEAU_ERREUR(); }, zt::EVENT_WAIT_MS));
    QMenu *m = ouvrirMenu();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(etats(m), std::vector<bool>(etats(m).size(), false));
    m->close();
}

// Ctrl+C in the calibration panel's channel and energy boxes stays the
// box's: with text selected it copies that text, as every text field does;
// without, it copies nothing. Never the window's picture.
TEST_F(Mesures, CtrlCInACalibrationBoxStaysTheBoxs)
{
    allerSpectrometrie();
    mirtest::enregistrerPassages(*f, 2);
    ASSERT_NO_FATAL_FAILURE(ouvrirEtalonnageEtTaper(u"1234"_s));
    cliquer(f->ETALON_04); // « Energie étalon »
    ASSERT_TRUE(QTest::qWaitFor([this] { return f->ETALON_ENERGIE_E->hasFocus(); }, zt::EVENT_WAIT_MS));
    taper(u"5678"_s);
    ASSERT_EQ(f->ETALON_ENERGIE_E->Text(), u"5678"_s);
    for (zc::TextBox *boite : {f->ETALON_CANAL_1, f->ETALON_ENERGIE_E}) {
        const QString texte = boite->text();
        zt::click(boite);
        ASSERT_TRUE(QTest::qWaitFor([boite] { return boite->hasFocus(); }, zt::EVENT_WAIT_MS));
        boite->deselect();
        QGuiApplication::clipboard()->setText(u"avant"_s);
        ctrlC();
        const QMimeData *donnees = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(donnees, nullptr);
        EXPECT_FALSE(donnees->hasImage());
        EXPECT_EQ(donnees->text().toStdString(), "avant");

        boite->selectAll();
        ctrlC();
        donnees = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(donnees, nullptr);
        EXPECT_FALSE(donnees->hasImage());
        EXPECT_EQ(donnees->text().toStdString(), texte.toStdString());
        EXPECT_EQ(boite->text().toStdString(), texte.toStdString());
    }
}

// Left by « SORTIR sans étalonnage », the panel's boxes hidden with it keep
// no key of the window's: Ctrl+C copies the picture, as before the panel,
// and still after a change of screen.
TEST_F(Mesures, CtrlCCopiesThePictureAfterLeavingWithoutCalibration)
{
    allerSpectrometrie();
    mirtest::enregistrerPassages(*f, 2);
    ASSERT_TRUE(ctrlCCopieLImage()) << "before the panel";
    ASSERT_NO_FATAL_FAILURE(ouvrirEtalonnageEtTaper(u"12"_s));
    cliquer(f->ETALON_SORTIR);
    ASSERT_FALSE(visible(f->ETALONNAGE_0));
    EXPECT_TRUE(ctrlCCopieLImage()) << "after « SORTIR sans étalonnage »";
    ASSERT_NO_FATAL_FAILURE(changerDEcranEtCopier());
}

// The same once the calibration is put in use by « UTILISER l'étalonnage ».
TEST_F(Mesures, CtrlCCopiesThePictureAfterUsingTheCalibration)
{
    allerSpectrometrie();
    mirtest::enregistrerPassages(*f, 2);
    ASSERT_NO_FATAL_FAILURE(ouvrirEtalonnageEtTaper(u"2000"_s));
    cliquer(f->ETALON_04); // « Energie étalon »
    ASSERT_TRUE(QTest::qWaitFor([this] { return f->ETALON_ENERGIE_E->hasFocus(); }, zt::EVENT_WAIT_MS));
    taper(u"5000"_s);
    cliquer(f->ETALON_VALIDER);
    ASSERT_EQ(f->ETALON_INDICE->count(), 1);
    cliquer(f->ETALON_UTIL);
    ASSERT_FALSE(visible(f->ETALONNAGE_0));
    ASSERT_EQ(f->ETALONNAGE_I, 1);
    EXPECT_TRUE(ctrlCCopieLImage()) << "after « UTILISER l'étalonnage »";
    ASSERT_NO_FATAL_FAILURE(changerDEcranEtCopier());
}

// A right press on « Quitter » opens the menu and ends nothing: no quit
// confirmation, no end of the program asked, the window still there.
TEST_F(Mesures, ARightPressOnQuitOpensTheMenuAndEndsNothing)
{
    allerSpectrometrie();
    ASSERT_TRUE(visible(f->FIN));
    QTest::mousePress(f->FIN, Qt::RightButton);
    QMenu *m = f->MENU_MESURES->menu();
    ASSERT_NE(m, nullptr) << "no menu";
    EXPECT_TRUE(QTest::qWaitFor([m] { return m->isVisible(); }, zt::EVENT_WAIT_MS));
    QTest::mouseRelease(f->FIN, Qt::RightButton);
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(zt::endRequests(), 0);
    EXPECT_FALSE(visible(f->DISK_0)) << "the quit confirmation";
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->ECRAN_I, 6);
    m->close();
}

// An unknown source: neither its nuclide nor its energy in any file or copy.
TEST_F(Mesures, UnknownSourceStaysUnknown)
{
    f->SOURCE_T = u"239 Pu"_s;
    f->ENERGIE_S = 5156;
    allerSpectrometrie();
    mirtest::enregistrerPassages(*f, 2);
    const QByteArray spe = enregistrer(u"inconnue.spe"_s);
    ASSERT_FALSE(spe.isEmpty());
    const QByteArray entete = spe.left(spe.indexOf("$DATA:"));
    const QByteArray csv = enregistrer(u"inconnue.csv"_s);
    f->MENU_MESURES->copyMeasures();
    const QByteArray copie = QGuiApplication::clipboard()->text().toUtf8();
    const QByteArray notesCsv = csv.left(csv.indexOf("canal,"));
    const QByteArray notesCopie = copie.left(copie.indexOf("canal\t"));
    for (const QByteArray &t : {entete, notesCsv, notesCopie}) {
        EXPECT_TRUE(t.contains("inconnue")) << t.toStdString();
        EXPECT_FALSE(t.contains("Pu")) << t.toStdString();
        // The nuclide's mass and the lines' energies, as numbers of their own.
        static const QRegularExpression cache(u"(?<![0-9.,])(239|5156|5 156|5143|5105)(?![0-9])"_s);
        const QRegularExpressionMatch m = cache.match(QString::fromUtf8(t));
        EXPECT_FALSE(m.hasMatch()) << m.captured(0).toStdString() << " dans " << t.toStdString();
    }
}

} // namespace
