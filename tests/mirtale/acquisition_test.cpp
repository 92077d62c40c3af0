// Acquisitions driven headless through the window on a generated data file:
// the counts land in the channels the chain gives, the bars drawn count by
// count, the summary's figures, stop, restarts that never nest, and a data
// file lost during a run.
#include "MirtaleFixture.h"

#include "ChaineAlpha.h"
#include "MIRTALE_spectre_outils.h"
#include "Twips.h"

#include <QFile>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using mirtest::AChaquePassage;
using mirtest::enregistrerPassages;
using mirtest::visible;

namespace {

class Acquisition : public MirtaleTest
{
protected:
    std::unique_ptr<MIRTALE> ecran6(int graine = 7)
    {
        placerExponentiel(20000, graine);
        auto w = lancer(1024, 768);
        w->SPECTRO_Label_Click();
        return w;
    }

    // The last sample at which the window's settings let a pulse start and
    // still be measured whole, and how many pulses of the trace in place
    // start up to it: the pulses a run measures.
    static int dernier(const MIRTALE &w)
    {
        return mir::dernierDebutMesurable(w.RC_INT_I, w.RC_DER_I, w.DERIVE1_L, w.COEF_PZ_S);
    }
    static int mesurees(const MIRTALE &w) { return mir::impulsionsMesurables(w.DATES_IMP_I, dernier(w)); }

    // The time in tenths of µs that the trace of the series in place
    // observed: with the periodic generator one period (10000 / ACTIV_I µs)
    // per pulse measured; otherwise up to the last sample at which a pulse
    // is measured whole (0.2 µs a sample), or up to the series' last
    // interaction when the series ended sooner, full at 200 intervals.
    static long long dureeDeLaTrace(const MIRTALE &w)
    {
        if (w.SOURCE_T == u"Etalon1"_s)
            return std::llround(mesurees(w) * 100000.0 / w.ACTIV_I);
        const int n = w.INTERVALLES_I[0];
        long long portee = 0;
        for (int k = 1; k <= n; ++k)
            portee += w.INTERVALLES_I[k];
        const long long fin = 2LL * dernier(w);
        return n == 200 ? std::min(10 * portee, fin) : fin;
    }

    // The pulses of the trace in place that a run measures with pile-up
    // rejection: those with a pulse of the trace, measured or not, closer
    // than 9 µs (45 samples).
    static int empileesDeLaTrace(const MIRTALE &w)
    {
        const int n = w.DATES_IMP_I[0];
        int empilees = 0;
        for (int k = 1; k <= mesurees(w); ++k)
            empilees += (k > 1 && w.DATES_IMP_I[k] - w.DATES_IMP_I[k - 1] < 45) ||
                        (k < n && w.DATES_IMP_I[k + 1] - w.DATES_IMP_I[k] < 45);
        return empilees;
    }

    // The channels the chain gives for the pulses of the trace in place that
    // a run measures, converted again off the spectrum screens (nothing is
    // counted there).
    static std::vector<std::pair<int, bool>> canauxDeLaTrace(MIRTALE &w)
    {
        std::vector<std::pair<int, bool>> canaux;
        const std::int16_t ecran = w.ECRAN_I;
        w.ECRAN_I = 3;
        w.INDICE_COMPTAGE_I = 1;
        for (int k = 1; k <= mesurees(w); ++k) {
            w.NUMERO_I = static_cast<std::int16_t>(k);
            w.IMPULSION_AMPLITUDE();
            canaux.emplace_back(w.CANAL_I, w.REJET_I != 0);
        }
        w.ECRAN_I = ecran;
        return canaux;
    }
};

} // namespace

// The pulses of a series a run measures land in the channels the chain gives
// them; a pulse that starts past the last sample at which it can be measured
// whole (the periodic generator at 10 000 /s has one on the trace's last
// sample) is in no cell and no count.
TEST_F(Acquisition, CountsLandInTheChannelsTheChainGives)
{
    struct Cas
    {
        const char16_t *source;
        std::int16_t activ;
    };
    for (const Cas c : {Cas{u"220 Rn", 40}, Cas{u"Etalon1", 100}}) {
        SCOPED_TRACE(QString::fromUtf16(c.source).toStdString());
        auto w = ecran6();
        w->SOURCE_T = QString::fromUtf16(c.source);
        w->ACTIV_I = c.activ;
        std::vector<std::int32_t> spectre;
        std::vector<std::pair<int, bool>> canaux;
        long long duree = -1, impulsions = -1;
        int passees = 0;
        enregistrerPassages(*w, 2, [&](int passage) {
            if (passage < 2)
                return;
            // One series has been converted since the run began.
            spectre.assign(std::begin(w->SPECTRE_L), std::end(w->SPECTRE_L));
            impulsions = w->IMPULSIONS_L;
            duree = w->TEMPS_MESURE_LL;
            canaux = canauxDeLaTrace(*w);
            passees = w->DATES_IMP_I[0] - mesurees(*w);
        });

        ASSERT_FALSE(canaux.empty());
        std::vector<std::int32_t> attendu(4099, 0);
        for (auto [canal, rejete] : canaux) {
            if (canal >= 4096)
                ++attendu[4096];
            else if (canal >= 2)
                ++attendu[canal];
        }
        EXPECT_TRUE(zt::sameValues(spectre, attendu));
        EXPECT_EQ(impulsions, static_cast<long long>(canaux.size()));
        EXPECT_EQ(duree, dureeDeLaTrace(*w));
        if (c.activ == 100) {
            EXPECT_EQ(passees, 1);
            EXPECT_EQ(impulsions, 23);
            EXPECT_EQ(duree, 23000);
        }
        EXPECT_FALSE(visible(w->ARRET_Label));
        EXPECT_TRUE(visible(w->FIN));
    }
}

// The plot a run leaves at its yields is the one drawn whole again from the
// spectrum: in the full window and in a window of 256 channels on the line
// (wide bars), through the rescales, and after a restart has cleared the plot
// under the run.
TEST_F(Acquisition, BarsDrawnCountByCountShowTheSpectrumDrawnWhole)
{
    for (const int ligne : {0, 4}) {
        SCOPED_TRACE(ligne);
        auto w = ecran6();
        if (ligne != 0) {
            // A first run finds the line, the window is centred on it.
            enregistrerPassages(*w, 20);
            int pic = 2;
            for (int c = 3; c < 4096; ++c)
                if (w->SPECTRE_L[c] > w->SPECTRE_L[pic])
                    pic = c;
            w->NBCANAUX_List->clickRow(ligne);
            const double x = (512 + w->PAS_I * (pic - w->CANALDEBUT_I + 0.5)) * w->ECHELLEX_S;
            w->Form_MouseMove(0, 0, x, w->AXE_SPECTRO_I - 5 * w->UNIT_Y_VISU_I);
            w->Form_Click();
            ASSERT_EQ(w->FENETRE_I, 256);
        }
        const double EX = w->ECHELLEX_S;
        // The plot below its top line, from the first bar to the last (with
        // rejection off cell 1 stays empty: no pulse is counted there).
        const QRect trace(QPoint(zc::pxX(512 * EX), zc::pxY(w->AXE_SPECTRO_I - 30 * w->UNIT_Y_VISU_I) + 1),
                          QPoint(zc::pxX(((w->FENETRE_I + 1) * w->PAS_I + 512) * EX), zc::pxY(w->AXE_SPECTRO_I)));
        const float echelle = w->GAIN_VISU_SPECTRO_S;
        int comparaisons = 0, plusHaute = 0;
        enregistrerPassages(*w, 300, [&](int passage) {
            if (passage == 40)
                w->EFFACER_Label_Click();
            if (passage % 25 == 0) {
                const QImage dessinee = w->surface.picture().copy(trace);
                w->SPECTRE_FENETRE();
                const QImage entiere = w->surface.picture().copy(trace);
                EXPECT_TRUE(zt::sameImage(dessinee, entiere)) << "pass " << passage;
                ++comparaisons;
                if (passage == 300)
                    for (int x = 0; x < entiere.width(); ++x) {
                        int colonne = 0;
                        for (int y = 0; y < entiere.height(); ++y)
                            colonne += entiere.pixelColor(x, y) == QColor(0, 255, 0);
                        plusHaute = std::max(plusHaute, colonne);
                    }
            }
        });
        EXPECT_EQ(comparaisons, 12);
        EXPECT_EQ(w->SPECTRE_L[1], 0);
        // The line's bars grew past half the plot, the scale shrinking on the way.
        EXPECT_LT(w->GAIN_VISU_SPECTRO_S, echelle);
        EXPECT_GT(plusHaute, trace.height() / 2);
    }
}

TEST_F(Acquisition, SummaryFiguresAddUpOverManySeries)
{
    auto w = ecran6(11);
    long long impulsions = 0, duree = 0;
    // The series in place at every pass but the first: 300 converted.
    enregistrerPassages(*w, 301, [&](int passage) {
        if (passage > 1) {
            impulsions += mesurees(*w);
            duree += dureeDeLaTrace(*w);
        }
    });
    EXPECT_EQ(w->IMPULSIONS_L, impulsions);
    EXPECT_EQ(w->TEMPS_MESURE_LL, duree);
    // About 4000 interactions a second, the first 2400 µs of each series.
    EXPECT_GT(impulsions, 300 * 4);
    long long cellules = 0;
    for (int c = 1; c <= 4096; ++c)
        cellules += w->SPECTRE_L[c];
    EXPECT_EQ(w->SOMMEDESCANAUX, cellules);
    EXPECT_LE(cellules, impulsions);
    // A second run goes on counting into the same spectrum.
    enregistrerPassages(*w, 5);
    EXPECT_GT(w->IMPULSIONS_L, impulsions);
}

TEST_F(Acquisition, EffacerIsUsableWheneverTheSpectrumHoldsCounts)
{
    auto w = ecran6();
    w->CAD_Label_Click();
    enregistrerPassages(*w, 5);
    ASSERT_GT(w->IMPULSIONS_L, 0);
    // Stopped on screen 5, shown on screen 6: " Effacer " clears.
    w->SPECTRO_Label_Click();
    ASSERT_TRUE(visible(w->EFFACER_Label));
    EXPECT_TRUE(w->EFFACER_Label->isEnabled());
    zt::click(w->EFFACER_Label);
    EXPECT_EQ(w->IMPULSIONS_L, 0);
    // An empty spectrum: nothing to clear, on either screen.
    w->CAD_Label_Click();
    w->SPECTRO_Label_Click();
    EXPECT_FALSE(w->EFFACER_Label->isEnabled());
}

namespace {

// The mean interval in µs that the series of a run take from a data file at a
// rate code: each value v of the file is read equally often and gives
// Fix(v × 40 / activ) µs, at least 5.
double intervalleMoyenDuFichier(const QString &chemin, std::int16_t activ)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    double somme = 0;
    long n = 0;
    for (const QByteArray &ligne : f.readAll().split('\n')) {
        bool ok = false;
        const float v = ligne.trimmed().toFloat(&ok);
        if (!ok)
            continue;
        float t = v * 40.0f / static_cast<float>(activ);
        if (!(t > 5.0f))
            t = 5.0f;
        somme += std::trunc(t);
        ++n;
    }
    return n > 0 ? somme / n : 0;
}

} // namespace

// Pulses ÷ recording time against the rate, and the rejected pulses against
// the pile-ups of the same series, for sources and for the two generators,
// with pile-up rejection on (" Actif ": RC 3 µs and 3 µs, decay 50 µs,
// pole-zero set). The periodic generator's rate exactly, to 0.1 %; a random
// source's the rate of its intervals (the file's values, whole µs, at least
// 5 µs), within four standard deviations of the pulse count (the arithmetic
// of the time credited is checked to a tenth of a percent on many more
// series in the spectrometer's own tests). The rejected pulses are the
// pulses measured with a neighbour closer than 9 µs, none with the
// generator, whose period is never that short. The figures the summary
// shows are what the run counted.
TEST_F(Acquisition, PulsesOverRecordingTimeIsTheRate)
{
    struct Cas
    {
        const char16_t *source;
        std::int16_t activ;
        int series;
    };
    for (const Cas c : {Cas{u"220 Rn", 5, 800}, Cas{u"220 Rn", 40, 200}, Cas{u"220 Rn", 100, 100},
                        Cas{u"220 Rn", 200, 80}, Cas{u"220 Rn", 1000, 50}, Cas{u"Etalon2", 40, 150},
                        Cas{u"Etalon1", 5, 4}, Cas{u"Etalon1", 10, 4}, Cas{u"Etalon1", 40, 4},
                        Cas{u"Etalon1", 100, 4}, Cas{u"Etalon1", 200, 4}, Cas{u"Etalon1", 750, 4}}) {
        const QString source = QString::fromUtf16(c.source);
        SCOPED_TRACE(source.toStdString() + " " + std::to_string(100 * c.activ));
        auto w = ecran6(5);
        w->SOURCE_T = source;
        w->ACTIV_I = c.activ;
        w->TM_I = 9;
        w->REJETAUTO_I = 1;
        w->COEF_PZ_S = 0.077884f;
        long long impulsions = 0, duree = 0, empilees = 0;
        // The series in place at every pass but the first: c.series converted.
        enregistrerPassages(*w, c.series + 1, [&](int passage) {
            if (passage > 1) {
                impulsions += mesurees(*w);
                duree += dureeDeLaTrace(*w);
                empilees += empileesDeLaTrace(*w);
            }
        });
        EXPECT_EQ(w->IMPULSIONS_L, impulsions);
        EXPECT_EQ(w->TEMPS_MESURE_LL, duree);
        EXPECT_EQ(w->REJETEES_L, empilees);
        const double n = static_cast<double>(impulsions);
        const double taux = n / (duree * 1e-7);
        if (source == u"Etalon1"_s) {
            EXPECT_NEAR(taux / (100.0 * c.activ), 1.0, 1e-3);
            EXPECT_EQ(w->REJETEES_L, 0);
        } else {
            const double attendu = 1e6 / intervalleMoyenDuFichier(chemin, c.activ);
            EXPECT_NEAR(taux / attendu, 1.0, 4.0 / std::sqrt(n));
        }
        // The summary shows the duration in whole milliseconds.
        EXPECT_EQ(w->TEMPS_MESURE_LL / 10000, duree / 10000);
    }
}

// With rejection off nothing is counted in cell 1, whatever lies at the end
// of the traces: the periodic generator at 10 000 /s has a pulse on the last
// sample of every trace.
TEST_F(Acquisition, CellOneStaysEmptyWithRejectionOff)
{
    for (const char16_t *source : {u"Etalon1", u"220 Rn"}) {
        SCOPED_TRACE(QString::fromUtf16(source).toStdString());
        auto w = ecran6(9);
        w->SOURCE_T = QString::fromUtf16(source);
        w->ACTIV_I = 100;
        int passees = 0;
        enregistrerPassages(*w, 101, [&](int passage) {
            if (passage > 1)
                passees += w->DATES_IMP_I[0] - mesurees(*w);
        });
        EXPECT_GT(passees, 0);
        EXPECT_GT(w->IMPULSIONS_L, 0);
        EXPECT_EQ(w->SPECTRE_L[1], 0);
        EXPECT_EQ(w->REJETEES_L, 0);
    }
}

TEST_F(Acquisition, RejectedPulsesAreCountedOnTheirOwn)
{
    auto w = ecran6(3);
    w->ACTIV_I = 1000; // 100 000 interactions a second: many piled up
    w->TM_I = 9;
    w->REJETAUTO_I = 1;
    enregistrerPassages(*w, 40);
    EXPECT_GT(w->REJETEES_L, 0);
    EXPECT_LE(w->REJETEES_L, w->IMPULSIONS_L);
    // Rejected pulses go to cell 1, or to the overflow cell with the
    // accepted pulses above the last channel.
    EXPECT_GE(w->REJETEES_L, w->SPECTRE_L[1]);
    EXPECT_LE(w->REJETEES_L, w->SPECTRE_L[1] + w->SPECTRE_L[4096]);
    // " Inactif " empties the spectrum and its counters: the summary's
    // duration and rejected count go with them.
    w->Label53_Click();
    w->SOMME_DES_CANAUX();
    EXPECT_EQ(w->TEMPS_MESURE_LL, 0);
    EXPECT_EQ(w->REJETEES_L, 0);
}

TEST_F(Acquisition, HundredRestartsNeverNest)
{
    auto w = ecran6();
    std::vector<const void *> piles;
    int relances = 0;
    long long avant = -1;
    const AChaquePassage passages([&] {
        int repere = 0;
        piles.push_back(&repere);
        if (relances < 100) {
            ++relances;
            w->EFFACER_Label_Click();
            // Cleared at once, the run going on.
            EXPECT_EQ(w->IMPULSIONS_L, 0);
            EXPECT_TRUE(visible(w->ARRET_Label));
            return true;
        }
        avant = w->IMPULSIONS_L;
        w->ARRET_Label_Click();
        return false;
    });
    w->STOCK_Label_Click();
    ASSERT_EQ(piles.size(), 101u);
    for (const void *p : piles)
        EXPECT_EQ(p, piles.front());
    EXPECT_EQ(w->NIVEAU_BOUCLE_MAX, 1);
    EXPECT_FALSE(w->BOUCLE_EN_COURS);
    EXPECT_FALSE(visible(w->ARRET_Label));
    // The run went on after each restart: the last one counted again.
    EXPECT_GT(avant, 0);
    EXPECT_EQ(w->IMPULSIONS_L, avant);
}

TEST_F(Acquisition, StartWhileAZoneIsMeasuredForTheCalibrationRunsNothing)
{
    auto w = ecran6();
    w->MESURER_I = 1;
    w->STOCK_Label_Click();
    EXPECT_EQ(w->IMPULSIONS_L, 0);
    EXPECT_TRUE(visible(w->ARRET_Label));
    w->ARRET_Label_Click();
    EXPECT_FALSE(visible(w->ARRET_Label));
}

namespace {
// A short file of 150 values: a run reads it again from its start every
// series.
QByteArray fichierCourt()
{
    QByteArray court;
    for (int k = 0; k < 150; ++k)
        court += QByteArray::number(100 + 13 * (k % 40)) + "\n";
    return court;
}
} // namespace

TEST_F(Acquisition, FileLostDuringARunKeepsTheSpectrumAndTheQuitLabel)
{
    placer(fichierCourt());
    auto w = lancer(1024, 768);
    w->SPECTRO_Label_Click();
    int passage = 0;
    long long avant = 0;
    const AChaquePassage passages([&] {
        if (++passage == 4) {
            avant = w->IMPULSIONS_L;
            QFile::remove(chemin);
        }
        return passage < 1000;
    });
    w->STOCK_Label_Click(); // returns by itself
    EXPECT_LT(passage, 10);
    EXPECT_GT(avant, 0);
    EXPECT_GE(w->IMPULSIONS_L, avant);
    long long cellules = 0;
    for (int c = 1; c <= 4096; ++c)
        cellules += w->SPECTRE_L[c];
    EXPECT_GT(cellules, 0);
    EXPECT_TRUE(visible(w->DISK_0));
    EXPECT_TRUE(visible(w->FIN));
    EXPECT_FALSE(visible(w->ARRET_Label));
    EXPECT_TRUE(w->FICHIER_T.isEmpty());
    EXPECT_EQ(zt::endRequests(), 0);
}

// A loss that ends a run on the spectrometry screen leaves the summary of
// what was counted up to it, as " Arrêter " leaves it: the pulse count and
// the duration written on the lines the start had blanked.
TEST_F(Acquisition, FileLostDuringARunShowsTheSummaryOfWhatWasCounted)
{
    placer(fichierCourt());
    auto w = lancer(1024, 768);
    w->SPECTRO_Label_Click();
    int passage = 0;
    const AChaquePassage passages([&] {
        if (++passage == 4)
            QFile::rename(chemin, chemin + u".perdu"_s);
        return passage < 1000;
    });
    w->STOCK_Label_Click(); // returns by itself
    ASSERT_TRUE(visible(w->DISK_0));
    ASSERT_GT(w->IMPULSIONS_L, 0);
    ASSERT_GT(w->TEMPS_MESURE_LL, 10000);

    const double h = spectre::hauteurMot1(*w);
    const double x = spectre::X0(*w) + h, AXE = w->AXE_SPECTRO_I;
    auto bande = [&](int k) {
        return QRect(QPoint(zc::pxX(x), zc::pxY(AXE - k * h)),
                     QPoint(zc::pxX(w->Width()) - 1, zc::pxY(AXE - (k - 1) * h) - 1));
    };
    // The lines of the pulse count and of the duration hold their values.
    for (int k : {4, 2}) {
        const QImage ligne = w->surface.picture().copy(bande(k));
        int encre = 0;
        for (int py = 0; py < ligne.height(); ++py)
            for (int px = 0; px < ligne.width(); ++px)
                encre += ligne.pixelColor(px, py) != QColor(Qt::white);
        EXPECT_GT(encre, 0) << k;
    }
    // The summary shown is the one drawn for the counts as they are.
    const QRect resume = bande(7).united(bande(2));
    const QImage montre = w->surface.picture().copy(resume);
    w->SOMME_DES_CANAUX();
    EXPECT_TRUE(zt::sameImage(w->surface.picture().copy(resume), montre));
}

TEST_F(Acquisition, FileLostInTheEnergyDrawLeavesTheQuitLabel)
{
    // 150 intervals of 250: with the periodic generator at 500 a second a
    // series reads 6 of them, and the energy of each pulse 100.
    QByteArray valeurs;
    for (int k = 0; k < 150; ++k)
        valeurs += "250\n";
    placer(valeurs);
    auto w = lancer(1024, 768);
    w->SOURCE_T = u"Etalon1"_s;
    w->ACTIV_I = 5;
    w->SPECTRO_Label_Click();
    int passage = 0;
    const AChaquePassage passages([&] {
        if (++passage == 3) {
            // The file goes while 11 values are left to read: the next series
            // is built, and the energy draw meets the end of the file.
            QFile::remove(chemin);
            w->FICHIER.startAtFirstValue();
            for (int k = 0; k < 139; ++k) {
                float v;
                w->FICHIER.next(v);
            }
        }
        return passage < 1000;
    });
    w->STOCK_Label_Click(); // returns by itself
    EXPECT_EQ(passage, 4); // the run ended at its next pass
    EXPECT_EQ(w->INTERVALLES_I[0], 5); // the series was complete
    EXPECT_TRUE(visible(w->DISK_0));
    EXPECT_FALSE(visible(w->ARRET_Label));
    ASSERT_TRUE(mirtest::atteignable(w->FIN));
    EXPECT_EQ(zt::endRequests(), 0);
    zt::click(w->FIN);
    EXPECT_EQ(zt::endRequests(), 1);
}

TEST_F(Acquisition, FileWithoutANumberStopsAtOnce)
{
    placer("pas un nombre\n");
    auto w = lancer(1024, 768);
    w->SPECTRO_Label_Click();
    w->STOCK_Label_Click(); // must come back
    EXPECT_TRUE(visible(w->DISK_0));
    EXPECT_TRUE(visible(w->FIN));
    EXPECT_FALSE(visible(w->ARRET_Label));
    EXPECT_EQ(w->IMPULSIONS_L, 0);
}

TEST_F(Acquisition, ClosingTheWindowDuringARunEndsTheProgram)
{
    auto w = ecran6();
    int passage = 0;
    const AChaquePassage passages([&] {
        if (++passage < 3)
            return true;
        w->close();
        return false;
    });
    w->STOCK_Label_Click();
    EXPECT_EQ(zt::endRequests(), 1);
    EXPECT_FALSE(w->BOUCLE_EN_COURS);
}
