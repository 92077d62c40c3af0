// Taking ORVANE_12's measurements out, in its window: the log of the counts
// equals the results the screen printed, in order, through screen changes
// and pages; a count stopped by « Arrêter » is a row, marked; the exercise
// values never leave as numbers; the detector's voltage and the scope's
// pulses as drawn; the menu of the title bar greyed during a run; a right
// press on « Quitter » that opens the menu and ends nothing.
#include "OrvaneFixture.h"

#include "MeasuresMenu.h"
#include "Numbers.h"
#include "Physique.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs `action` at the first yield of the run that follows.
void pendantLaMesure(std::function<void()> action) { QTimer::singleShot(0, std::move(action)); }

// What the screen printed for a count: its two result lines.
struct Resultat
{
    QString valeur, temps;
    bool operator==(const Resultat &) const = default;
};
void PrintTo(const Resultat &r, std::ostream *os) { *os << r.valeur.toStdString() << " / " << r.temps.toStdString(); }

class Mesures : public OrvaneTest
{
protected:
    void SetUp() override
    {
        OrvaneTest::SetUp();
        zc::setMeasuresNow([] { return QDateTime(QDate(2026, 12, 16), QTime(9, 41, 7)); });
        zc::MeasuresMenu::setRefusalShown([](QWidget *, const QString &) {});
    }
    void TearDown() override
    {
        zc::setMeasuresNow({});
        zc::MeasuresMenu::setSaveDialog({});
        zc::MeasuresMenu::setRefusalShown({});
    }

    // Start-up, then the counting screen the way a user goes there.
    std::unique_ptr<ORV> comptage()
    {
        auto f = lancer();
        f->PREAMPLIFI_Click();
        f->DISCRI_Click();
        f->COMPTAGE_Click();
        return f;
    }

    // A count started by a real click on a row of a list shown under its
    // sub-command; what the screen printed.
    static Resultat compter(ORV &f, zc::Label *sousCommande, zc::ListBox *liste, int ligne)
    {
        zt::hover(f.MODES);
        zt::hover(sousCommande);
        EXPECT_TRUE(liste->isVisible());
        liste->scrollToItem(liste->item(ligne));
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualItemRect(liste->item(ligne)).center());
        EXPECT_EQ(f.OSCILLO_I, 0);
        return {f.TEXTE_VALEUR_COMPTAGE(), f.TEXTE_TEMPS_COMPTAGE()};
    }

    // The file « Enregistrer les mesures… » writes, at a path the save
    // dialog is given: its records split by a reader of the test's own.
    std::vector<QStringList> enregistrer(ORV &f, QStringList *notes = nullptr, QString *nomPropose = nullptr)
    {
        const QString fichier = dossier + u"/mesures.csv"_s;
        QFile::remove(fichier);
        zc::MeasuresMenu::setSaveDialog([&](QWidget *, const QString &depart, const QStringList &, QString *) {
            if (nomPropose)
                *nomPropose = QFileInfo(depart).fileName();
            return fichier;
        });
        f.MENU_MESURES->saveMeasures();
        QFile lu(fichier);
        EXPECT_TRUE(lu.open(QIODevice::ReadOnly)) << "no file written";
        std::vector<QStringList> r;
        for (const QString &l : QString::fromUtf8(lu.readAll()).split(u"\r\n"_s, Qt::SkipEmptyParts)) {
            if (l.startsWith(u"# "_s)) {
                if (notes)
                    *notes << l.mid(2);
            } else {
                r.push_back(l.split(u','));
            }
        }
        return r;
    }

    // The menu as a right press on the title band opens it: each item's
    // text (without its keys) and whether it is on.
    static std::map<QString, bool> menuOuvert(ORV &f, QWidget *bande)
    {
        QTest::mousePress(bande, Qt::RightButton, {}, QPoint(2, 2));
        QTest::mouseRelease(bande, Qt::RightButton, {}, QPoint(2, 2));
        std::map<QString, bool> items;
        QMenu *menu = f.MENU_MESURES->menu();
        if (!menu)
            return items;
        EXPECT_TRUE(menu->isVisible());
        for (QAction *a : menu->actions())
            if (!a->isSeparator() && a->isVisible())
                items[a->text().section(u'\t', 0, 0)] = a->isEnabled();
        menu->close();
        return items;
    }
};

// "Valeur du comptage =" / "Temps du comptage =" as the screen writes the
// values of a row of the file.
Resultat lignesDe(const QStringList &ligne)
{
    return {u"Valeur du comptage ="_s + zc::FORMAT_NOMBRE(ligne[7].toLongLong()),
            u"Temps du comptage ="_s + zc::FORMAT_NOMBRE(ligne[8].toFloat()) + u" s"_s};
}

const QString COPIER_MESURES = u"Copier les mesures"_s;
const QString ENREGISTRER_MESURES = u"Enregistrer les mesures\u2026"_s;

TEST_F(Mesures, TheLogEqualsTheResultsShownInOrderThroughScreensAndPages)
{
    placerExponentiel(30000, 21);
    auto f = comptage();
    f->show();
    EXPECT_EQ(f->MENU_MESURES->menu(), nullptr); // nothing built before it is used
    EXPECT_FALSE(f->MENU_MESURES->measuresOn()); // no count yet

    std::vector<Resultat> montres;
    montres.push_back(compter(*f, f->PRE_TEMPS, f->PRE_TEMPS_List, 0)); // 1 s
    montres.push_back(compter(*f, f->PRE_TEMPS, f->PRE_TEMPS_List, 2)); // 5 s
    montres.push_back(compter(*f, f->PRE_COMPTE, f->PRE_COMPTE_List, 0)); // 1600 pulses
    f->HT_List->clickRow(4);  // 600 V
    f->SEUILS_List->clickRow(2); // 5.20 V
    montres.push_back(compter(*f, f->PRE_TEMPS, f->PRE_TEMPS_List, 1)); // 2 s

    // Other screens, a page, and back: the log stays; the new screen's
    // counters start at 0.
    f->ORVANE_Click();
    f->INFOS_List->clickRow(0);
    ASSERT_TRUE(f->Picture2->Visible());
    EXPECT_TRUE(f->MENU_MESURES->pageOn());
    f->Picture2_Click();
    f->PREAMPLIFI_Click();
    f->COMPTAGE_Click();
    EXPECT_EQ(f->COMPTAGE_L, 0);
    EXPECT_FALSE(f->MENU_MESURES->pageOn());
    f->TP_Click(); // the T.P. sheet of the counting screen
    EXPECT_TRUE(f->MENU_MESURES->pageOn());
    EXPECT_TRUE(f->MENU_MESURES->measuresOn());
    f->Picture2_Click();
    EXPECT_FALSE(f->MENU_MESURES->pageOn());

    QStringList notes;
    QString nom;
    const auto lignes = enregistrer(*f, &notes, &nom);
    EXPECT_EQ(nom, u"orvane_comptages_2026-12-16_0941.csv"_s);
    ASSERT_EQ(lignes.size(), montres.size() + 1);
    EXPECT_EQ(lignes[0].join(u','), u"numero,ht_V,rc_us,seuil_V,taux_int_par_s,mode,preselection,comptage,temps_s,fin"_s);
    std::vector<Resultat> lus;
    for (std::size_t i = 1; i < lignes.size(); ++i) {
        ASSERT_EQ(lignes[i].size(), 10) << lignes[i].join(u',').toStdString();
        EXPECT_EQ(lignes[i][0], QString::number(i));
        lus.push_back(lignesDe(lignes[i]));
    }
    EXPECT_TRUE(zt::sameValues(lus, montres));

    // The settings of each count and how it was run.
    const QStringList attendus[] = {
        {u"1000"_s, u"500"_s, u"4.80"_s, u"2000"_s, u"prétemps"_s, u"1"_s, u"prétemps atteint"_s},
        {u"1000"_s, u"500"_s, u"4.80"_s, u"2000"_s, u"prétemps"_s, u"5"_s, u"prétemps atteint"_s},
        {u"1000"_s, u"500"_s, u"4.80"_s, u"2000"_s, u"précompte"_s, u"1600"_s, u"précompte atteint"_s},
        {u"600"_s, u"500"_s, u"5.20"_s, u"2000"_s, u"prétemps"_s, u"2"_s, u"prétemps atteint"_s},
    };
    for (int i = 0; i < 4; ++i) {
        const QStringList &l = lignes[i + 1];
        EXPECT_EQ((QStringList{l[1], l[2], l[3], l[4], l[5], l[6], l[9]}), attendus[i]) << "count " << i + 1;
    }
    EXPECT_EQ(notes.value(0), u"ORVANE_12 : journal des comptages de la session, une ligne par comptage"_s);
    EXPECT_EQ(notes.value(1), u"Date : 2026-12-16 09:41:07"_s);
    EXPECT_EQ(notes.value(2), u"Réglages en vigueur : H.T. = 600 V ; RC = 500 µs ; taux des interactions = 2000 "
                              u"int/s ; seuil du discriminateur = 5.20 V ; seuil d'avalanche = 500 V"_s);

    // The clipboard gets the same rows.
    f->MENU_MESURES->copyMeasures();
    const QStringList presse = QGuiApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(presse.size(), notes.size() + 5);
    for (std::size_t i = 1; i < lignes.size(); ++i)
        EXPECT_EQ(lignesDe(presse[notes.size() + i].split(u'\t')), montres[i - 1]);
}

TEST_F(Mesures, AStoppedCountIsARowMarkedSo)
{
    placer(zt::valueLines({5000}, 100)); // a pulse every 10 ms
    auto f = comptage();
    f->show();
    const Resultat premier = compter(*f, f->PRE_TEMPS, f->PRE_TEMPS_List, 0);
    EXPECT_EQ(premier, (Resultat{u"Valeur du comptage = 100"_s, u"Temps du comptage = 1 s"_s}));
    // 40000 pulses: stopped at the first pass.
    pendantLaMesure([&] { QTest::mouseClick(f->ARRET, Qt::LeftButton); });
    const Resultat arrete = compter(*f, f->PRE_COMPTE, f->PRE_COMPTE_List, 4);
    EXPECT_LT(f->COMPTAGE_L, 40000);
    const auto lignes = enregistrer(*f);
    ASSERT_EQ(lignes.size(), 3u);
    EXPECT_EQ(lignesDe(lignes[1]), premier);
    EXPECT_EQ(lignes[1][9], u"prétemps atteint"_s);
    EXPECT_EQ(lignesDe(lignes[2]), arrete);
    EXPECT_EQ(lignes[2][5], u"précompte"_s);
    EXPECT_EQ(lignes[2][6], u"40000"_s);
    EXPECT_EQ(lignes[2][9], u"arrêté"_s);
}

TEST_F(Mesures, ACountThatFindsNoFileIsNoRow)
{
    auto f = comptage(); // no data file: the error panel, no result
    f->PRE_TEMPS_List->clickRow(0);
    EXPECT_TRUE(f->DISK_0->Visible());
    EXPECT_TRUE(f->JOURNAL.empty());
    EXPECT_FALSE(f->MENU_MESURES->measuresOn());
    EXPECT_TRUE(f->MENU_MESURES->imageOn());
}

// A number of the text, standing alone (not part of a longer number).
bool contientNombre(const QString &texte, const QString &nombre)
{
    return texte.contains(QRegularExpression(u"(?<![0-9])"_s + nombre + u"(?![0-9])"_s));
}

TEST_F(Mesures, ExerciseValuesNeverLeaveAsNumbers)
{
    placer(zt::valueLines({5000}, 100));
    struct Cas
    {
        const char *nom;
        int ecran;                  // where the setting is chosen and measured
        zc::ListBox *ORV::*liste;
        int ligne;
        QString etiquette;          // the label the screen shows
        QStringList caches;         // the hidden value, as it could be written
    };
    const Cas cas[] = {
        {"RC 1 on the counting screen", 4, &ORV::CONSTANTE_List, 10, u"RC 1 = ?"_s, {u"350"_s}},
        {"RC 2 on the counting screen", 4, &ORV::CONSTANTE_List, 11, u"RC 2 = ?"_s, {u"750"_s}},
        {"int/s 1 on the counting screen", 4, &ORV::INTERACT_List2, 26, u"int/s 1 = ?"_s, {u"21000"_s, u"210"_s}},
        {"int/s 2 on the counting screen", 4, &ORV::INTERACT_List2, 27, u"int/s 2 = ?"_s, {u"3800"_s, u"38"_s}},
        {"RC 2 on the detector screen", 1, &ORV::CONSTANTE_List, 11, u"RC 2 = ?"_s, {u"750"_s}},
        {"int/s 1 on the detector screen", 1, &ORV::INTERACT_List, 23, u"int/s 1 = ?"_s, {u"6500"_s, u"65"_s}},
        {"int/s 2 on the detector screen", 1, &ORV::INTERACT_List, 24, u"int/s 2 = ?"_s, {u"21000"_s, u"210"_s}},
        {"RC 1 on the preamplifier screen", 2, &ORV::CONSTANTE_List, 10, u"RC 1 = ?"_s, {u"350"_s}},
        {"int/s 2 on the discriminator screen", 3, &ORV::INTERACT_List, 24, u"int/s 2 = ?"_s, {u"21000"_s, u"210"_s}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        auto f = lancer();
        orvtest::ecran(*f, c.ecran);
        (f.get()->*c.liste)->clickRow(c.ligne);
        ASSERT_EQ(f->ECRAN_I, c.ecran);
        if (c.ecran == 4) {
            f->PRE_TEMPS_List->clickRow(0);
            f->PRE_COMPTE_List->clickRow(0);
        } else if (c.ecran >= 2) {
            f->ENREGIST_List->clickRow(0);
        }
        ASSERT_TRUE(f->MENU_MESURES->measuresOn());
        QStringList notes;
        const auto lignes = enregistrer(*f, &notes);
        f->MENU_MESURES->copyMeasures();
        const QString presse = QGuiApplication::clipboard()->text();
        // The notes name the setting by its label.
        EXPECT_TRUE(notes.join(u'\n').contains(c.etiquette)) << notes.join(u'\n').toStdString();
        // The log's columns carry the label too; there the whole file and the
        // whole clipboard are free of the value (the counts of this file are
        // known not to hold it). Elsewhere the voltages may hold any number:
        // the notes and the header are checked.
        QString fichier = notes.join(u'\n') + u'\n';
        if (c.ecran == 4) {
            for (const QStringList &l : lignes)
                fichier += l.join(u',') + u'\n';
            for (std::size_t i = 1; i < lignes.size(); ++i)
                EXPECT_TRUE(lignes[i].contains(c.etiquette)) << lignes[i].join(u',').toStdString();
        } else {
            fichier += lignes.at(0).join(u',');
        }
        const QString pressee = c.ecran == 4 ? presse : presse.section(u'\n', 0, notes.size());
        for (const QString &v : c.caches) {
            EXPECT_FALSE(contientNombre(fichier, v)) << v.toStdString() << " in\n" << fichier.toStdString();
            EXPECT_FALSE(contientNombre(pressee, v)) << v.toStdString() << " in\n" << pressee.toStdString();
        }
    }
}

TEST_F(Mesures, TheMenuIsGreyedDuringACount)
{
    placer(zt::valueLines({5000}, 100));
    auto f = comptage();
    f->show();
    std::map<QString, bool> pendant;
    pendantLaMesure([&] {
        pendant = menuOuvert(*f, f->TITRE);
        f->ARRET_Click();
    });
    f->PRE_COMPTE_List->clickRow(4);
    ASSERT_FALSE(pendant.empty()) << "no menu on a right press on the title";
    for (const auto &[item, actif] : pendant)
        EXPECT_FALSE(actif) << item.toStdString() << " on during a count";

    // After it: the measures and the picture are on; no page is open.
    for (QWidget *bande : std::initializer_list<QWidget *>{f->Picture1, f->TITRE, f->GM_Image1, f->FIN}) {
        const auto apres = menuOuvert(*f, bande);
        EXPECT_TRUE(apres.at(COPIER_MESURES));
        EXPECT_TRUE(apres.at(ENREGISTRER_MESURES));
        EXPECT_TRUE(apres.at(u"Copier l'image"_s));
        EXPECT_FALSE(apres.at(u"Imprimer la page\u2026"_s));
    }
    // The keys do nothing during a run either.
    QGuiApplication::clipboard()->setText(u"avant"_s);
    pendantLaMesure([&] {
        f->MENU_MESURES->copyMeasures();
        f->ARRET_Click();
    });
    f->PRE_COMPTE_List->clickRow(4);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"avant"_s);
}

// A right press on « Quitter » opens the menu and ends nothing: no end of
// the program asked, the data file still open, the window still shown.
TEST_F(Mesures, ARightPressOnQuitOpensTheMenuAndEndsNothing)
{
    placerExponentiel(2000, 5);
    auto f = lancer();
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get(), zt::EVENT_WAIT_MS));
    ASSERT_TRUE(zt::visible(f->FIN));
    ASSERT_TRUE(f->FICHIER.isOpen());
    QTest::mousePress(f->FIN, Qt::RightButton);
    QMenu *menu = f->MENU_MESURES->menu();
    ASSERT_NE(menu, nullptr) << "no menu";
    EXPECT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, zt::EVENT_WAIT_MS));
    QTest::mouseRelease(f->FIN, Qt::RightButton);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(zt::endRequests(), 0);
    EXPECT_TRUE(f->FICHIER.isOpen());
    EXPECT_TRUE(f->isVisible());
    menu->close();
}

TEST_F(Mesures, TheDetectorScreenGivesTheVoltageItDraws)
{
    placerExponentiel(30000, 21);
    auto f = lancer();
    ASSERT_EQ(f->ECRAN_I, 1);
    QStringList notes;
    const auto lignes = enregistrer(*f, &notes);
    ASSERT_EQ(lignes.size(), 12001u);
    EXPECT_EQ(lignes[0], (QStringList{u"temps_us"_s, u"tension_V"_s}));
    std::vector<QString> lu, dessine;
    for (int t = 1; t <= 12000; ++t) {
        lu.push_back(lignes[t].join(u','));
        dessine.push_back(QString::number(t) + u',' + QString::number(f->TENSION_ANODE_S[t], 'f', 0));
    }
    EXPECT_TRUE(zt::sameValues(lu, dessine));
    // The voltage drawn falls to 0 at the avalanches and climbs back.
    EXPECT_TRUE(std::find(dessine.begin(), dessine.end(), QString::number(f->INTERACTIONS_I[1]) + u",0"_s) !=
                dessine.end());

    // A new high voltage redraws it for the same series.
    f->HT_List->clickRow(4); // 600 V
    const auto apres = enregistrer(*f);
    ASSERT_EQ(apres.size(), 12001u);
    int pareil = 0;
    for (int t = 1; t <= 12000; ++t)
        pareil += apres[t].join(u',') == QString::number(t) + u',' + QString::number(f->TENSION_ANODE_S[t], 'f', 0);
    EXPECT_EQ(pareil, 12000);
    EXPECT_NE(apres[12000], lignes[12000]);
}

TEST_F(Mesures, NothingOfferedWhereNothingIsDrawn)
{
    // No file: the detector screen draws no voltage.
    auto f = lancer();
    EXPECT_TRUE(f->DISK_0->Visible());
    EXPECT_FALSE(f->MENU_MESURES->measuresOn());
    placerExponentiel(3000, 5);
    f->NOUVELLES_Click();
    EXPECT_TRUE(f->MENU_MESURES->measuresOn());
    // The scope screens: the frame alone.
    f->PREAMPLIFI_Click();
    EXPECT_FALSE(f->MENU_MESURES->measuresOn());
    f->DISCRI_Click();
    EXPECT_FALSE(f->MENU_MESURES->measuresOn());
    f->COMPTAGE_Click();
    EXPECT_FALSE(f->MENU_MESURES->measuresOn());
}

TEST_F(Mesures, TheScopeGivesThePulsesInView)
{
    // Single passes, each from an avalanche: 200 µs (no pulse), 600 µs, 2000 µs.
    placer(zt::valueLines({100, 300, 1000}, 50));
    struct Cas
    {
        const char *nom;
        int ecran;
        bool memoire;
        int passes;
        std::vector<int> vus; // µs of the pulses in view
    };
    const Cas cas[] = {
        {"preamplifier, no persistence", 2, false, 3, {2000}},
        {"preamplifier, no persistence, a pass without pulse last", 2, false, 4, {}},
        {"preamplifier, persistence", 2, true, 4, {600, 2000}},
        {"discriminator, persistence", 3, true, 6, {600, 2000}},
        {"discriminator, no persistence", 3, false, 5, {600}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        auto f = lancer();
        orvtest::ecran(*f, 2);
        if (c.ecran == 3)
            orvtest::ecran(*f, 3);
        f->MEMOIRE_I = c.memoire ? 1 : 0;
        f->FICHIER.startAtFirstValue();
        for (int k = 0; k < c.passes; ++k)
            f->ENREGIST_List->clickRow(0);
        if (c.vus.empty()) {
            EXPECT_FALSE(f->MENU_MESURES->measuresOn());
            continue;
        }
        QStringList notes;
        QString nom;
        const auto lignes = enregistrer(*f, &notes, &nom);
        EXPECT_EQ(nom, u"orvane_oscillogramme_2026-12-16_0941.csv"_s);
        std::vector<QString> lu, attendu;
        for (std::size_t i = 1; i < lignes.size(); ++i)
            lu.push_back(lignes[i].join(u','));
        for (int t : c.vus) {
            const int v = orv::tensionRun(t, 500, 1000);
            QString l = QString::number(t) + u',' + QString::number(v / 100.0, 'f', 2);
            if (c.ecran == 3)
                l += v > 480 ? u",10"_s : u",0"_s;
            attendu.push_back(l);
        }
        EXPECT_TRUE(zt::sameValues(lu, attendu));
        EXPECT_EQ(lignes[0].size(), c.ecran == 3 ? 3 : 2);
        // Effacer clears the screen, and its pulses.
        f->EFFACE_Click();
        EXPECT_FALSE(f->MENU_MESURES->measuresOn());
    }
}

} // namespace
