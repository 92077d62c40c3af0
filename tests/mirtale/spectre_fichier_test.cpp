// The spectrum's files and the calibration report on fixed inputs, read back
// by the tests' own strict reader: the channel numbering, the overflow cell,
// the time written, the energy blocks, the sources that stay unknown, the
// French desktop.
#include "LecteurSpe.h"
#include "SpectreFichier.h"

#include <QDateTime>
#include <QLocale>
#include <array>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <numeric>
#include <ostream>
#include <string>

using namespace Qt::Literals::StringLiterals;
using spectrefichier::Echelle;
using spectrefichier::Spectre;

namespace {

// One run of the spectrum writers: how the cells are filled, the source and energy line as the
// screen shows them, the run time and pulse count, an optional calibration line, and whether the
// French locale is the default while the files are written.
struct Cas
{
    const char *nom;
    // Gets the 4099 cells already zeroed and sets or increments only the counts the case needs.
    std::function<void(std::array<std::int32_t, 4099> &)> remplir;
    QString source;
    QString ligneEnergie;
    // Tenths of µs, so the .spe live and real times expected are duree / 1e7 seconds: 130030000
    // reads back as 13.003 s.
    long long duree;      // tenths of µs
    long long impulsions;
    // With a value the .spe must carry energy blocks and the CSV an energie_keV column; without
    // one, neither appears.
    std::optional<Echelle> etalonnage;
    // When set, SetUp makes French/France the default QLocale, so a locale-bound number writer
    // would put decimal commas into the files, which the CSV read-back rejects.
    bool francais = false;
};

// Names each instantiated test after its case, so every nom must be a valid gtest name with no
// spaces.
std::string nom(const testing::TestParamInfo<Cas> &i) { return i.param.nom; }

// A failing parameter is printed by its name only, not as a dump of the struct with its
// std::function.
void PrintTo(const Cas &c, std::ostream *o) { *o << c.nom; }

// One fixed start time shared by every spectrum and by the report, so the date line and report
// rows are known in advance.
const QDateTime DEBUT(QDate(2026, 12, 16), QTime(9, 41, 7));

class Ecrits : public testing::TestWithParam<Cas>
{
protected:
    void SetUp() override
    {
        // Some cases increment cells rather than set them, so every cell starts at zero.
        cellules.fill(0);
        GetParam().remplir(cellules);
        if (GetParam().francais)
            QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        // The Spectre keeps only a pointer into the fixture's array, which lives as long as the
        // fixture and so outlasts every write in the test.
        s.cellules = cellules.data();
        s.source = GetParam().source;
        s.ligneEnergie = GetParam().ligneEnergie;
        s.interactionsParSeconde = 4000;
        s.rcIntegration = 3;
        s.rcDerivation = 3;
        s.constantePreampli = 50;
        s.gain = 0.006999256;
        s.duree = GetParam().duree;
        s.impulsions = GetParam().impulsions;
        s.debut = DEBUT;
        s.etalonnage = GetParam().etalonnage;
    }
    // Restores the C locale so a French case cannot carry its decimal comma into the next test.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
    std::array<std::int32_t, 4099> cellules{};
    Spectre s;
};

TEST_P(Ecrits, SpeReadBackStrictly)
{
    // Every case has a non-zero time and pulse count, which ecrivable needs before anything is
    // written.
    ASSERT_TRUE(spectrefichier::ecrivable(s));
    const lecteur::Spe spe = lecteur::lireSpe(spectrefichier::texteSpe(s));
    ASSERT_EQ(spe.erreur, QString()) << spe.erreur.toStdString();
    EXPECT_EQ(spe.date, u"12/16/2026 09:41:07"_s);
    EXPECT_DOUBLE_EQ(spe.live, GetParam().duree / 1e7);
    EXPECT_DOUBLE_EQ(spe.real, GetParam().duree / 1e7);
    // The data block holds cells 0 to 4095 as file channels 0 to 4095; cell 4096 is kept out of it
    // and written in the remark block.
    ASSERT_EQ(spe.comptes.size(), 4096u);
    // The file's channel n is the screen's channel n (cell n).
    for (int c = 0; c < 4096; ++c)
        ASSERT_EQ(spe.comptes[c], cellules[c]) << "canal " << c;
    // The overflow cell, apart.
    const QString rem = spe.blocs.value(u"$SPEC_REM"_s).join(u'\n');
    EXPECT_TRUE(rem.contains(u"canal 4096 (debordement) "_s + QString::number(cellules[4096]))) << rem.toStdString();
    EXPECT_TRUE(rem.contains(u"Impulsions "_s + QString::number(GetParam().impulsions))) << rem.toStdString();
    // Energy blocks are present exactly when the case is calibrated.
    EXPECT_EQ(spe.energies, GetParam().etalonnage.has_value());
    if (spe.energies) {
        EXPECT_EQ(spe.uniteMca, u"keV"_s);
        for (int c = 0; c < 4096; ++c)
            ASSERT_EQ(spe.energieFit(c), spe.energieMca(c)) << "canal " << c;
        // By hand: E = origine + pente x canal at channel 1000.
        const Echelle e = *GetParam().etalonnage;
        // Tolerance is a millionth of the expected energy; with Echelle{1.5, 10}, slope 1.5 and
        // origin 10, channel 1000 gives 1510 keV within 0.00151.
        EXPECT_NEAR(spe.energieFit(1000), e.origine + 1000 * e.pente, 1e-6 * std::abs(e.origine + 1000 * e.pente));
    }
}

TEST_P(Ecrits, CsvAgreesWithTheSpe)
{
    const lecteur::Csv csv = lecteur::lireCsv(zc::csvText(spectrefichier::tableSpectre(s)));
    ASSERT_EQ(csv.erreur, QString()) << csv.erreur.toStdString();
    const lecteur::Spe spe = lecteur::lireSpe(spectrefichier::texteSpe(s));
    ASSERT_EQ(csv.colonne(u"canal"_s), 0);
    ASSERT_EQ(csv.colonne(u"contenu"_s), 1);
    const int ce = csv.colonne(u"energie_keV"_s);
    EXPECT_EQ(ce >= 0, GetParam().etalonnage.has_value());
    // The CSV numbers channels from 1: row k is channel k + 1 and cell k + 1, so it spans cells 1
    // to 4096 and its last row is the overflow cell.
    ASSERT_EQ(csv.lignes.size(), 4096u);
    long long somme = 0;
    for (int k = 0; k < 4096; ++k) {
        const QStringList &l = csv.lignes[k];
        ASSERT_EQ(l[0], QString::number(k + 1));
        bool ok = false;
        const long long n = l[1].toLongLong(&ok);
        ASSERT_TRUE(ok) << l[1].toStdString();
        ASSERT_EQ(n, cellules[k + 1]) << "canal " << k + 1;
        somme += n;
        if (ce >= 0) {
            const double e = l[ce].toDouble(&ok);
            ASSERT_TRUE(ok) << "une virgule ? " << l[ce].toStdString();
            // Allows half of 1e-4 keV plus a tiny relative part between the CSV's written energy
            // and the .spe fit.
            ASSERT_NEAR(e, spe.energieFit(k + 1), 0.5e-4 + 1e-12 * std::abs(e)) << "canal " << k + 1;
        }
    }
    // The CSV total must equal the sum of cells 1 to 4096, the overflow cell included and cell 0
    // left out.
    EXPECT_EQ(somme, std::accumulate(cellules.begin() + 1, cellules.begin() + 4097, 0LL));
}

// The source as the screen names it; an unknown one by its label only,
// neither its nuclide nor its energy.
TEST_P(Ecrits, SourceAsTheScreenNamesIt)
{
    const QByteArray spe = spectrefichier::texteSpe(s);
    const QByteArray csv = zc::csvText(spectrefichier::tableSpectre(s));
    // The .spe header carries the source passed through ascii, while the CSV keeps it in UTF-8.
    EXPECT_TRUE(spe.contains("MIRTALE_12 - " + spectrefichier::ascii(GetParam().source) + " - 4000 int/s"));
    EXPECT_TRUE(csv.contains(GetParam().source.toUtf8()));
    // Only the unknown source gets the further checks that nothing beyond its label is written.
    if (!GetParam().source.startsWith(u"Source inconnue"_s))
        return;
    EXPECT_TRUE(spe.contains("Source inconnue no1")) << spe.left(300).toStdString();
    EXPECT_TRUE(spe.contains("energie = ?"));
    EXPECT_TRUE(csv.contains(u"Source inconnue n°1"_s.toUtf8()));
    EXPECT_TRUE(csv.contains(u"énergie = ?"_s.toUtf8()));
}

const Cas CAS[] = {
    {"ChannelsZeroAndLastAndOverflow",
     [](auto &c) {
         // Counts at the first and last data cells and in the overflow cell catch an off-by-one in
         // the channel numbering.
         c[1] = 7;
         c[2] = 3;
         c[4095] = 11;
         c[4096] = 13;
     },
     u"220 Rn"_s, u"Energie = 6228 keV"_s, 130030000, 34, std::nullopt},
    // Cells emptied by a setting: no count, the pulses converted to channel
    // 1 since and the time they took.
    {"Emptied", [](auto &) {}, u"220 Rn"_s, u"Energie = 6228 keV"_s, 24000, 2, std::nullopt},
    {"OneCount", [](auto &c) { c[2345] = 1; }, u"Géné. d'impulsions cycliques"_s, u"Energie = 5000 keV"_s, 1, 1,
     std::nullopt},
    {"TenThousandCounts",
     [](auto &c) {
         // Exactly 10000 increments spread over cells 1 to 4096, matching the case's pulse count.
         for (int k = 0; k < 10000; ++k)
             ++c[1 + (k * 7919) % 4096];
     },
     u"210 Po"_s, u"Energie = 5304 keV"_s, 25000000, 10000, Echelle{1.5, 10}},
    {"UnknownSourceCalibrated", [](auto &c) { c[3000] = 500; }, u"Source inconnue n°1"_s, u"énergie = ?"_s, 5000000,
     500, Echelle{1.234567891234, -12.3456789}},
    {"FrenchDesktopCalibrated", [](auto &c) { c[1000] = 42; }, u"220 Rn"_s, u"Energie = 6228 keV"_s, 12345678, 42,
     Echelle{0.0012345678912, 3.25}, true},
};

INSTANTIATE_TEST_SUITE_P(Cas, Ecrits, testing::ValuesIn(CAS), nom);

// No pulse or no time: nothing to write.
TEST(EcritsVides, NothingBeforeAPulse)
{
    std::array<std::int32_t, 4099> c{};
    Spectre s;
    s.cellules = c.data();
    // A default Spectre has no pulses and no time; it becomes writable only once both are
    // non-zero.
    EXPECT_FALSE(spectrefichier::ecrivable(s));
    s.impulsions = 1;
    EXPECT_FALSE(spectrefichier::ecrivable(s));
    s.duree = 1;
    EXPECT_TRUE(spectrefichier::ecrivable(s));
}

TEST(Ascii, TheBlocksText)
{
    // Accents dropped, n° becomes no, µ becomes u and ² becomes 2.
    EXPECT_EQ(spectrefichier::ascii(u"Géné. n°1 3 µs r²"_s), QByteArray("Gene. no1 3 us r2"));
}

// The report: each pair used or not, the line, each zone.
TEST(Rapport, PairsLineAndZones)
{
    spectrefichier::Rapport r;
    r.source = u"Source inconnue n°2"_s;
    // Pairs as label, channel, energy, used; the third is left out of the fit.
    r.couples = {{u"1"_s, 1000, 1510.25, true}, {u"2"_s, 2000, 3009.5, true}, {u"3"_s, 3000, 4000, false},
                 {u"4"_s, 3000, 4510.25, true}};
    // The first zone is uncalibrated, so it has no energy; the second carries an energy and a
    // width in keV.
    r.zones = {{10, 20, 345, 15.25, 3.1, false, 0, 0}, {1990, 2010, 1000, 2000.5, 4.72, true, 3010.75, 7.08}};
    r.enService = Echelle{1.5, 10};
    const lecteur::Csv csv = lecteur::lireCsv(zc::csvText(spectrefichier::tableRapport(r, DEBUT)));
    ASSERT_EQ(csv.erreur, QString()) << csv.erreur.toStdString();
    // Four pair rows, one line row, then two zone rows.
    ASSERT_EQ(csv.lignes.size(), 4u + 1 + 2);
    const auto v = [&](int ligne, const char *col) {
        const int c = csv.colonne(QString::fromLatin1(col));
        EXPECT_GE(c, 0) << col;
        return c < 0 ? QString() : csv.lignes[ligne][c];
    };
    // The line through the three used pairs: E = 1.5 c + 10 (the third pair
    // left out would pull it).
    EXPECT_EQ(v(2, "utilise"), u"non"_s);
    // The third pair lies on the line: 1.5 × 3000 + 10 = 4510, and the gap is line minus measured,
    // 4510 − 4000 = 510.
    EXPECT_EQ(v(2, "energie_droite_keV"), u"4510.0000"_s);
    EXPECT_EQ(v(2, "ecart_keV"), u"510.0000"_s);
    EXPECT_EQ(v(0, "ecart_keV"), u"-0.2500"_s);
    EXPECT_EQ(v(1, "ecart_keV"), u"0.5000"_s);
    EXPECT_EQ(v(4, "bloc"), u"droite"_s);
    EXPECT_EQ(v(4, "numero"), u"3"_s);
    EXPECT_EQ(v(4, "pente_keV_par_canal"), u"1.500000"_s);
    EXPECT_EQ(v(4, "origine_keV"), u"10.0000"_s);
    // Sigma divides by n: gaps 0.25, 0.5, 0.25 -> sqrt(0.375 / 3).
    EXPECT_NEAR(v(4, "sigma_keV").toDouble(), std::sqrt(0.375 / 3), 1e-4);
    EXPECT_GT(v(4, "r2").toDouble(), 0.99999);
    EXPECT_LT(v(4, "r2").toDouble(), 1.0);
    EXPECT_EQ(v(5, "somme_des_contenus"), u"345"_s);
    EXPECT_EQ(v(5, "canal"), u"15.25"_s);
    EXPECT_EQ(v(5, "energie_keV"), QString());
    EXPECT_EQ(v(6, "energie_keV"), u"3010.75"_s);
    EXPECT_EQ(v(6, "largeur_mi_hauteur_keV"), u"7.08"_s);
    EXPECT_EQ(v(6, "limite_2"), u"2010"_s);
    bool sigmaDitN = false;
    for (const QString &n : csv.notes)
        sigmaDitN = sigmaDitN || (n.contains(u"Sigma"_s) && n.contains(u"divisée par n"_s));
    EXPECT_TRUE(sigmaDitN);
    const QByteArray octets = zc::csvText(spectrefichier::tableRapport(r, DEBUT));
    // The report for an unknown source must name no nuclide; neither fragment may appear anywhere
    // in the bytes.
    EXPECT_FALSE(octets.contains("241")) << "nuclide";
    EXPECT_FALSE(octets.contains("Am"));
}

} // namespace
