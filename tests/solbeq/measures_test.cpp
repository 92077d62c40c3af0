// The measurements of SOLBEQ_12 taken out: the tables of the log of counts
// and of the histogram on fixed inputs (hidden values by their labels, one
// count, the column that sums to « Nombre de comptages » with its overflow
// row), then the window as a user drives it: the log survives screens and
// durations, the menu of the title bar and its « Loi de Poisson » tick, the
// items greyed during a run, a file saved and read back, and a right press
// on « Quitter » that opens the menu and ends nothing.
#include "SolbeqFixture.h"

#include "Measures.h"
#include "MeasuresMenu.h"
#include "Mesures.h"
#include "Numbers.h"
#include "Twips.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <numeric>

namespace {

const QString T_POISSON = QStringLiteral("Loi de Poisson");

// A cell as a reader sees it: its text, or its number written as a CSV does.
QString texte(const zc::Cell &c) { return c.isNumber() ? QString::number(c.value, 'f', c.decimals) : c.text; }

// ---------------------------------------------------------------- tables

struct CasCache
{
    std::int16_t tm, activ;
    const char *tr, *taux, *sans; // the three cells as the file gives them
    std::vector<const char *> jamais; // numbers that must appear nowhere
};

class LogTable : public ::testing::TestWithParam<CasCache>
{};

TEST_P(LogTable, HiddenValuesByTheirLabels)
{
    const CasCache c = GetParam();
    solbeq::LigneComptage l{1, c.tm, c.activ, 4321, 4012, 3987};
    const zc::Table t = solbeq::tableComptages({l}, {QStringLiteral("SOLBEQ_12")});
    ASSERT_EQ(t.rows.size(), 1u);
    const auto &r = t.rows[0];
    ASSERT_EQ(r.size(), t.header.size());
    EXPECT_EQ(texte(r[0]), QStringLiteral("1"));
    EXPECT_EQ(texte(r[1]), QStringLiteral("1"));
    EXPECT_EQ(texte(r[2]), QString::fromUtf8(c.tr));
    EXPECT_EQ(texte(r[3]), QString::fromUtf8(c.taux));
    EXPECT_EQ(texte(r[4]), QString::fromUtf8(c.sans));
    EXPECT_EQ(texte(r[5]), QStringLiteral("4012"));
    EXPECT_EQ(texte(r[6]), QStringLiteral("3987"));
    const QString csv = QString::fromUtf8(zc::csvText(t));
    const QString presse = zc::clipboardText(t, QLocale(QLocale::French));
    for (const char *n : c.jamais) {
        EXPECT_FALSE(csv.contains(QLatin1String(n))) << n << " in\n" << csv.toStdString();
        EXPECT_FALSE(presse.contains(QLatin1String(n))) << n;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LogTable,
    ::testing::Values(CasCache{100, 40, "100", "4000", "4321", {}},
                      CasCache{350, 40, "TR1", "4000", "4321", {"350"}},
                      CasCache{750, 65, "TR2", "int/s 1", "int/s 1", {"750", "6500", "65,", "4321"}},
                      CasCache{5, 210, "5", "int/s 2", "int/s 2", {"21000", "210", "4321"}},
                      CasCache{1000, 11, "1000", "1100", "4321", {}}));

TEST(LogTable, HeaderAndOneRowACount)
{
    const zc::Table t = solbeq::tableComptages({{10, 100, 40, 40000, 29000, 26000}, {1, 350, 65, 3900, 2900, 2600}},
                                               {QStringLiteral("a note")});
    EXPECT_EQ(t.header.join(QLatin1Char(',')),
              QStringLiteral("numero,duree_s,temps_resolution_us,taux_ips,sans_tr,tr_fixe,tr_reconductible"));
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(texte(t.rows[1][0]), QStringLiteral("2"));
    EXPECT_EQ(texte(t.rows[0][1]), QStringLiteral("10"));
    EXPECT_EQ(t.notes.front(), QStringLiteral("a note"));
    EXPECT_TRUE(solbeq::tableComptages({}, {}).rows.empty());
}

// A histogram built as the run builds it, count by count.
solbeq::EtatHistogramme histogramme(const std::vector<int> &comptes)
{
    solbeq::EtatHistogramme e;
    solbeq::Sommes s;
    solbeq::Statistique st;
    for (int n : comptes)
        st = solbeq::entrerComptage(e.histo, s, n);
    e.n = s.n;
    e.moy1000 = static_cast<float>(st.moyenne1000);
    e.var1000 = static_cast<float>(st.variance1000);
    return e;
}

QString note(const zc::Table &t, const QString &debut)
{
    for (const QString &n : t.notes)
        if (n.startsWith(debut))
            return n;
    return {};
}

TEST(HistogramTable, TheScreensNumbersAndTheirColumn)
{
    struct Cas
    {
        std::vector<int> comptes;
        const char *moyenne, *variance;
        long long deborde;
    };
    const Cas cas[] = {
        {{1, 1, 2}, "Moyenne = 1.333", "Variance = 0.222", 0},
        {{0, 0, 0, 1}, "Moyenne = 0.25", "Variance = 0.188", 0},
        {{7}, "Moyenne = 7", "Variance = 0", 0},
        // two counts past the last channel: they enter as 81, on no bar
        {{80, 81, 95, 3}, "Moyenne = 61.25", "Variance = 1131.188", 2},
    };
    for (const Cas &c : cas) {
        const solbeq::EtatHistogramme e = histogramme(c.comptes);
        const zc::Table t = solbeq::tableHistogramme(e, {QStringLiteral("SOLBEQ_12")});
        EXPECT_EQ(t.header.join(QLatin1Char(',')), QStringLiteral("k,effectif,poisson"));
        ASSERT_EQ(t.rows.size(), 82u);
        double effectifs = 0, attendus = 0;
        for (std::size_t k = 0; k < 82; ++k) {
            effectifs += t.rows[k][1].value;
            attendus += t.rows[k][2].value;
            if (k < 81) {
                EXPECT_EQ(texte(t.rows[k][0]), QString::number(k));
            }
        }
        EXPECT_EQ(texte(t.rows[81][0]), QStringLiteral(">80"));
        EXPECT_EQ(t.rows[81][1].value, static_cast<double>(c.deborde));
        EXPECT_EQ(effectifs, static_cast<double>(c.comptes.size()));
        // each expectation rounded to 3 decimals: the sum within 82 halves of 0.001
        EXPECT_NEAR(attendus, static_cast<double>(c.comptes.size()), 82 * 0.0005);
        EXPECT_EQ(note(t, QStringLiteral("Nombre de comptages")),
                  QStringLiteral("Nombre de comptages = %1").arg(c.comptes.size()));
        EXPECT_EQ(note(t, QStringLiteral("Moyenne")), QString::fromUtf8(c.moyenne));
        EXPECT_TRUE(note(t, QStringLiteral("Variance")).startsWith(QString::fromUtf8(c.variance) + u' '))
            << note(t, QStringLiteral("Variance")).toStdString();
        EXPECT_TRUE(note(t, QStringLiteral("Variance")).contains(QStringLiteral("divisée par N")));
    }
}

TEST(HistogramTable, PoissonColumnForTheMeanShown)
{
    // 1, 1, 2: the mean shown is 1.333 (truncated), not 4/3
    const zc::Table t = solbeq::tableHistogramme(histogramme({1, 1, 2}), {});
    for (int k : {0, 1, 2, 5}) {
        const double attendu = 3 * std::exp(k * std::log(1.333) - 1.333 - std::lgamma(k + 1.0));
        EXPECT_NEAR(t.rows[static_cast<std::size_t>(k)][2].value, attendu, 0.0005) << k;
    }
    EXPECT_EQ(t.rows[1][2].decimals, 3);

    // 3000 counts summing to 6005: the mean 2.001666... is shown 2.001, and
    // channel 0 expects 3000 e^-2.001 (0.27 more than for the exact mean)
    std::vector<int> comptes(2995, 2);
    comptes.insert(comptes.end(), 5, 3);
    const zc::Table u = solbeq::tableHistogramme(histogramme(comptes), {});
    EXPECT_NEAR(u.rows[0][2].value, 3000 * std::exp(-2.001), 0.0005);
    EXPECT_EQ(note(u, QStringLiteral("Moyenne")), QStringLiteral("Moyenne = 2.001"));
}

TEST(HistogramTable, ChiSquareNoteSaysItsConvention)
{
    // 40 counts of 3 and 40 of 5: three classes (3, 4, 5) expected 5 times or more
    std::vector<int> comptes(40, 3);
    comptes.insert(comptes.end(), 40, 5);
    const solbeq::EtatHistogramme e = histogramme(comptes);
    const solbeq::Khi2 k = solbeq::khi2Histogramme(e);
    const auto attendus = solbeq::attendusPoisson(80, 4.0);
    double attendu = 0;
    int classes = 0;
    for (int i = 0; i <= 81; ++i) {
        const double ei = attendus[static_cast<std::size_t>(i)];
        if (ei < 5)
            continue;
        const double oi = i == 3 || i == 5 ? 40 : 0;
        attendu += (oi - ei) * (oi - ei) / ei;
        ++classes;
    }
    EXPECT_EQ(k.classes, classes);
    EXPECT_EQ(k.ddl, classes - 2);
    EXPECT_NEAR(k.valeur, attendu, 1e-9);
    const QString n = note(solbeq::tableHistogramme(e, {}), QStringLiteral("Khi2"));
    EXPECT_TRUE(n.contains(QStringLiteral("%1 degrés de liberté").arg(classes - 2))) << n.toStdString();
    EXPECT_TRUE(n.contains(QStringLiteral("sans regroupement"))) << n.toStdString();
}

// ---------------------------------------------------------------- window

class Measures : public SolbeqTest
{
protected:
    void SetUp() override
    {
        SolbeqTest::SetUp();
        zc::setMeasuresNow([] { return QDateTime(QDate(2026, 12, 16), QTime(9, 41, 7)); });
    }
    void TearDown() override
    {
        if (f && f->MENU_MESURES && f->MENU_MESURES->menu())
            f->MENU_MESURES->menu()->close();
        zc::setMeasuresNow({});
        zc::MeasuresMenu::setSaveDialog({});
        SolbeqTest::TearDown();
    }

    void compter(int ligne)
    {
        zt::hover(f->DUREE);
        ASSERT_TRUE(f->DUREE_List->Visible());
        f->DUREE_List->clickRow(ligne);
    }
    void lancer(int ligne)
    {
        zt::hover(f->COMPTAGE_H);
        ASSERT_TRUE(f->COMPT_List->Visible());
        f->COMPT_List->clickRow(ligne);
    }
    // A right click on the title, as a user opens the menu.
    QMenu *ouvrirMenu()
    {
        QTest::mouseClick(f->TITRE, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
        QMenu *m = f->MENU_MESURES->menu();
        return m && m->isVisible() ? m : nullptr;
    }
    static QAction *item(QMenu *m, const QString &debut)
    {
        for (QAction *a : m->actions())
            if (a->text().startsWith(debut))
                return a;
        return nullptr;
    }
    int pixelsPoisson() const
    {
        const QImage &i = f->surface.picture();
        const QRgb c = PELDRIN::COULEUR_POISSON().rgb();
        int n = 0;
        for (int y = 0; y < i.height(); ++y)
            for (int x = 0; x < i.width(); ++x)
                n += (i.pixel(x, y) | 0xff000000u) == c;
        return n;
    }
    // Pixels of the law's colour inside the plot: between the channels' ends
    // and between the limit line and the base line.
    int pixelsPoissonSurBarres() const
    {
        const QImage &i = f->surface.picture();
        const QRgb c = PELDRIN::COULEUR_POISSON().rgb();
        const int x0 = zc::pxX(f->D1_I - f->DECAL1_I / 2.0), x1 = zc::pxX(f->D1_I + 80.5 * f->DECAL1_I);
        const int y0 = zc::pxY(f->REPERE_HAUT->Top() + 2 * f->REPERE_HAUT->Height()), y1 = zc::pxY(f->POSAXE_I);
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                n += (i.pixel(x, y) | 0xff000000u) == c;
        return n;
    }
};

TEST_F(Measures, TheLogHoldsEveryCountAsPrinted)
{
    PELDRIN &p = demarrer();
    EXPECT_FALSE(p.MENU_MESURES->measuresOn()); // series screen: nothing measured
    zt::click(p.COMPTAGE);
    EXPECT_FALSE(p.MENU_MESURES->measuresOn()); // no count yet

    struct Vu
    {
        std::int32_t duree, vrai, fixe, recond;
    };
    std::vector<Vu> vus;
    auto noter = [&] { vus.push_back({p.TEMPS_COMPTAGE_L, p.NVRAI_L, p.CNTMFIX_L, p.CNTMREC_L}); };
    compter(0); // 1 s
    noter();
    compter(2); // 5 s
    noter();
    // other screens, a page, " Effacer " do not clear it
    zt::click(p.HISTOGRAMMES);
    zt::click(p.COMPTAGE);
    zt::hover(p.MODIFIER);
    p.MODIF_TR_List->clickRow(17); // TR1: the totals shown are cleared
    compter(1); // 2 s under TR1
    noter();

    ASSERT_TRUE(p.MENU_MESURES->measuresOn());
    const auto m = p.MESURES_ECRAN();
    ASSERT_TRUE(m.has_value());
    ASSERT_EQ(m->table.rows.size(), vus.size());
    for (std::size_t i = 0; i < vus.size(); ++i) {
        SCOPED_TRACE(i);
        const auto &r = m->table.rows[i];
        EXPECT_EQ(r[0].value, static_cast<double>(i + 1));
        EXPECT_EQ(r[1].value, vus[i].duree);
        EXPECT_EQ(r[4].value, vus[i].vrai);
        EXPECT_EQ(r[5].value, vus[i].fixe);
        EXPECT_EQ(r[6].value, vus[i].recond);
    }
    EXPECT_EQ(texte(m->table.rows[0][2]), QStringLiteral("100"));
    EXPECT_EQ(texte(m->table.rows[2][2]), QStringLiteral("TR1"));
    EXPECT_EQ(vus[1].duree, 5);
    // the file: the hidden time nowhere, the date set, the settings as the title gives them
    ASSERT_EQ(m->files.size(), 1u);
    const QString csv = QString::fromUtf8(m->files[0].bytes());
    EXPECT_FALSE(csv.contains(QLatin1String("350"))) << csv.toStdString();
    EXPECT_TRUE(csv.contains(QStringLiteral("2026-12-16 09:41:07")));
    EXPECT_TRUE(csv.contains(QStringLiteral("TEMPS DE RESOLUTION = TR1 TAUX DES IMPULSIONS = 4000 i.p.s.")))
        << csv.toStdString();
    EXPECT_EQ(m->files[0].stem, QStringLiteral("comptages"));
}

TEST_F(Measures, TheHistogramOffersItsTable)
{
    PELDRIN &p = demarrer();
    zt::click(p.HISTOGRAMMES);
    EXPECT_FALSE(p.MENU_MESURES->measuresOn()); // no count yet
    lancer(3); // 100 counts
    ASSERT_TRUE(p.MENU_MESURES->measuresOn());
    const auto m = p.MESURES_ECRAN();
    ASSERT_TRUE(m.has_value());
    double somme = 0;
    for (const auto &r : m->table.rows)
        somme += r[1].value;
    EXPECT_EQ(somme, p.SN_L);
    EXPECT_EQ(m->files.at(0).stem, QStringLiteral("histogramme"));
    // the counting screen's log is not the histogram's
    zt::click(p.COMPTAGE);
    EXPECT_FALSE(p.MENU_MESURES->measuresOn());
}

TEST_F(Measures, SavedThroughTheDialogAndReadBack)
{
    PELDRIN &p = demarrer();
    zt::click(p.HISTOGRAMMES);
    lancer(4); // 200 counts
    const QString chemin = zt::tempFolder() + QStringLiteral("/h.csv");
    QString depart;
    zc::MeasuresMenu::setSaveDialog([&](QWidget *, const QString &start, const QStringList &, QString *) {
        depart = start;
        return chemin;
    });
    p.MENU_MESURES->saveMeasures();
    EXPECT_TRUE(depart.endsWith(QStringLiteral("solbeq_histogramme_2026-12-16_0941.csv"))) << depart.toStdString();
    QFile fichier(chemin);
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    long long somme = 0;
    int lignes = 0;
    bool entete = false;
    for (const QByteArray &l : fichier.readAll().split('\n')) {
        const QByteArray ligne = l.trimmed();
        if (ligne.isEmpty() || ligne.startsWith('#'))
            continue;
        if (!entete) {
            EXPECT_EQ(ligne, QByteArray("k,effectif,poisson"));
            entete = true;
            continue;
        }
        somme += ligne.split(',').at(1).toLongLong();
        ++lignes;
    }
    EXPECT_EQ(lignes, 82);
    EXPECT_EQ(somme, p.SN_L);
}

TEST_F(Measures, ThePoissonTickDrawsTheLawOverTheBarsAndGoes)
{
    PELDRIN &p = demarrer();
    zt::click(p.HISTOGRAMMES);
    {
        QMenu *m = ouvrirMenu();
        ASSERT_TRUE(m);
        // before any count the tick has nothing to draw over
        QAction *a = item(m, T_POISSON);
        ASSERT_TRUE(a);
        EXPECT_FALSE(a->isVisible() && a->isEnabled());
        m->close();
    }
    lancer(6); // 1000 counts
    const QImage avant = p.surface.picture().copy();
    ASSERT_EQ(pixelsPoisson(), 0); // a colour no other drawing uses

    QMenu *m = ouvrirMenu();
    ASSERT_TRUE(m);
    QAction *a = item(m, T_POISSON);
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->isVisible());
    EXPECT_TRUE(a->isEnabled());
    EXPECT_FALSE(a->isChecked()); // off by default
    a->trigger();
    m->close();
    EXPECT_TRUE(p.POISSON_MONTREE);
    // the law over the bars: its line crosses the plot from channel 0 to 80
    EXPECT_GT(pixelsPoissonSurBarres(), 100);
    // and its chi-square line, in the same colour, right of the bars
    EXPECT_GT(pixelsPoisson(), pixelsPoissonSurBarres());
    // the law drawn is that of the mean: its peak stands near the tallest bar
    const auto e = solbeq::attendusPoisson(p.SN_L, solbeq::moyenneMontree(p.MOY_S));
    const double y4 = p.POSAXE_I - p.GAIN_VISU_SPECTRO_S * e[4];
    EXPECT_EQ(p.surface.pixelAt(p.D1_I + 4.0 * p.DECAL1_I, y4).rgb(), PELDRIN::COULEUR_POISSON().rgb());

    // the cursor's bar paints over it, and the law is drawn again on top
    zt::hover(&p, p.D1_I + 4.0 * p.DECAL1_I, p.POSAXE_I - 10);
    EXPECT_EQ(p.surface.pixelAt(p.D1_I + 4.0 * p.DECAL1_I, y4).rgb(), PELDRIN::COULEUR_POISSON().rgb());
    zt::hover(&p, p.D1_I + 60.0 * p.DECAL1_I, p.POSAXE_I - 10);

    // unticked: gone, the screen as it was
    m = ouvrirMenu();
    ASSERT_TRUE(m);
    a = item(m, T_POISSON);
    EXPECT_TRUE(a->isChecked());
    a->trigger();
    m->close();
    EXPECT_FALSE(p.POISSON_MONTREE);
    EXPECT_EQ(pixelsPoisson(), 0);
    EXPECT_TRUE(p.surface.picture() == avant);

    // a new run of counts: the law of the old counts goes
    p.MONTRER_POISSON(true);
    ASSERT_GT(pixelsPoisson(), 0);
    lancer(0);
    EXPECT_FALSE(p.POISSON_MONTREE);
    EXPECT_EQ(pixelsPoisson(), 0);

    // " Effacer ", and another screen: gone too
    p.MONTRER_POISSON(true);
    ASSERT_GT(pixelsPoisson(), 0);
    zt::click(p.EFFACER);
    EXPECT_FALSE(p.POISSON_MONTREE);
    EXPECT_EQ(pixelsPoisson(), 0);
    lancer(0);
    p.MONTRER_POISSON(true);
    zt::click(p.COMPTAGE);
    EXPECT_FALSE(p.MENU_MESURES->poissonOn());
    zt::click(p.HISTOGRAMMES);
    EXPECT_EQ(pixelsPoisson(), 0);
    m = ouvrirMenu();
    ASSERT_TRUE(m);
    EXPECT_FALSE(item(m, T_POISSON)->isChecked());
}

TEST_F(Measures, WithAResolvingTimeTheLawIsThatOfTheMeasuredMean)
{
    PELDRIN &p = demarrer();
    zt::click(p.HISTOGRAMMES);
    zt::hover(p.TYPES);
    p.MODIFTYPE_List->clickRow(1); // fixed
    ASSERT_EQ(p.TYPE_T, QStringLiteral("fixe"));
    lancer(5); // 500 counts
    p.MONTRER_POISSON(true);
    const auto e = solbeq::attendusPoisson(p.SN_L, solbeq::moyenneMontree(p.MOY_S));
    int k = 0;
    for (int i = 1; i <= 80; ++i)
        if (e[static_cast<std::size_t>(i)] > e[static_cast<std::size_t>(k)])
            k = i;
    const double y = p.POSAXE_I - p.GAIN_VISU_SPECTRO_S * e[static_cast<std::size_t>(k)];
    EXPECT_EQ(p.surface.pixelAt(p.D1_I + k * static_cast<double>(p.DECAL1_I), y).rgb(),
              PELDRIN::COULEUR_POISSON().rgb());
}

TEST_F(Measures, EveryItemIsGreyedDuringTheHistogramRun)
{
    PELDRIN &p = demarrer();
    zt::click(p.HISTOGRAMMES);
    lancer(0);
    ASSERT_TRUE(p.MENU_MESURES->poissonOn());
    bool vu = false, mesures = true, image = true, poisson = true, items = true;
    QTimer::singleShot(0, [&] {
        vu = p.COMPTAGE_I != 0;
        mesures = p.MENU_MESURES->measuresOn();
        image = p.MENU_MESURES->imageOn();
        poisson = p.MENU_MESURES->poissonOn();
        if (QMenu *m = ouvrirMenu()) {
            items = false;
            for (QAction *a : m->actions())
                items = items || (a->isEnabled() && !a->isSeparator());
            m->close();
        }
        zt::click(p.ARRETER);
    });
    lancer(12); // 100000 counts, stopped
    EXPECT_TRUE(vu);
    EXPECT_FALSE(mesures);
    EXPECT_FALSE(image);
    EXPECT_FALSE(poisson);
    EXPECT_FALSE(items);
    EXPECT_TRUE(p.MENU_MESURES->measuresOn());
    EXPECT_TRUE(p.MENU_MESURES->poissonOn());
}

// A right press on « Quitter » opens the menu and ends nothing: no end of
// the program asked, the window still shown.
TEST_F(Measures, ARightPressOnQuitOpensTheMenuAndEndsNothing)
{
    PELDRIN &p = demarrer();
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p, zt::EVENT_WAIT_MS));
    ASSERT_TRUE(zt::visible(p.FIN));
    QTest::mousePress(p.FIN, Qt::RightButton);
    QMenu *m = p.MENU_MESURES->menu();
    ASSERT_NE(m, nullptr) << "no menu";
    EXPECT_TRUE(QTest::qWaitFor([m] { return m->isVisible(); }, zt::EVENT_WAIT_MS));
    QTest::mouseRelease(p.FIN, Qt::RightButton);
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(zt::endRequests(), 0);
    EXPECT_TRUE(p.isVisible());
}

} // namespace
