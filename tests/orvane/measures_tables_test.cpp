// The tables ORVANE_12 takes its measurements out in, on fixed inputs: the
// log of the counts (one count, 10 000 counts, a stopped count, the labels
// of exercise values), the anode voltage series, the scope's pulses, and
// their CSV and clipboard forms.
#include "Measures.h"
#include "Mesures.h"
#include "Numbers.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QStringList>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

const QDateTime DATE(QDate(2026, 12, 16), QTime(9, 41, 7));

// Settings whose numbers show up in the expected text below: seuil 480 prints as 4.80 in the
// seuil_V column and in the notes, while ht, rc, taux and seuilAvalanche print unchanged.
orv::ReglagesAffiches defauts()
{
    orv::ReglagesAffiches r;
    r.ht = 1000;
    r.rc = 500;
    r.taux = 2000;
    r.seuil = 480;
    r.seuilAvalanche = 500;
    return r;
}

// Builds a pre-time count with a preselection of 10 on the default settings. The caller gives only
// the number, the count and the seconds, so each test varies one field and keeps the rest as
// OneCountAsTheFileHoldsIt expects them.
orv::Comptage comptage(int numero, long long valeur, float secondes)
{
    orv::Comptage c;
    c.numero = numero;
    c.reglages = defauts();
    c.mode = orv::ModeComptage::Pretemps;
    c.preselection = 10;
    c.valeur = valeur;
    c.secondes = secondes;
    return c;
}

// The CSV's records, split by a reader of the test's own: lines ended by
// CR LF, fields by commas (no field of these tables is quoted).
std::vector<QStringList> enregistrements(const QByteArray &csv, QStringList *notes = nullptr)
{
    std::vector<QStringList> r;
    const QString texte = QString::fromUtf8(csv);
    // The last record must also end in CR LF. Without this check, a file that dropped its final
    // terminator would still split into the same records.
    EXPECT_TRUE(texte.endsWith(u"\r\n"_s));
    QStringList lignes = texte.split(u"\r\n"_s);
    // Splitting on the final CR LF leaves an empty piece after it, which would otherwise become a
    // one-field record.
    lignes.removeLast();
    for (const QString &l : lignes) {
        // Comment lines are taken out with their "# " prefix cut off. They are collected only when
        // the caller passes a list; otherwise they are dropped and never counted as records.
        if (l.startsWith(u"# "_s)) {
            if (notes)
                *notes << l.mid(2);
            continue;
        }
        // The split is a plain split on commas, so records[0] is the header and the data rows
        // start at index 1.
        r.push_back(l.split(u','));
    }
    return r;
}

TEST(TableComptages, OneCountAsTheFileHoldsIt)
{
    const zc::Table t = orv::tableComptages(
        {comptage(1, 17234, 10.0f)}, orv::notesTable(u"journal des comptages"_s, DATE, defauts()));
    // The whole byte form is compared, notes included. For example, 10.0f seconds prints as 10.00
    // and the end column reads as the pre-time end reached, though the helper never sets fin.
    EXPECT_EQ(zc::csvText(t),
              QByteArray("# ORVANE_12 : journal des comptages\r\n"
                         "# Date : 2026-12-16 09:41:07\r\n"
                         "# R\xc3\xa9glages en vigueur : H.T. = 1000 V ; RC = 500 \xc2\xb5s ; taux des interactions = "
                         "2000 int/s ; seuil du discriminateur = 4.80 V ; seuil d'avalanche = 500 V\r\n"
                         "numero,ht_V,rc_us,seuil_V,taux_int_par_s,mode,preselection,comptage,temps_s,fin\r\n"
                         "1,1000,500,4.80,2000,pr\xc3\xa9temps,10,17234,10.00,pr\xc3\xa9temps atteint\r\n"));
}

TEST(TableComptages, ExerciseValuesAreTheirLabels)
{
    // The window hands the labels alone: the columns and the notes carry them.
    struct Cas
    {
        std::optional<int> rc;
        QString rcEtiquette;
        std::optional<int> taux;
        QString tauxEtiquette;
        QString rcCellule, tauxCellule, reglages;
    };
    // The four cases hide the RC alone (two labels), the rate alone, and both. Where a value is
    // nullopt, its label must take its place in the cell and in the settings note.
    const Cas cas[] = {
        {std::nullopt, u"RC 1 = ?"_s, 2000, {}, u"RC 1 = ?"_s, u"2000"_s, u"RC 1 = ? ; taux des interactions = 2000 int/s"_s},
        {std::nullopt, u"RC 2 = ?"_s, 2000, {}, u"RC 2 = ?"_s, u"2000"_s, u"RC 2 = ? ; taux des interactions = 2000 int/s"_s},
        {500, {}, std::nullopt, u"int/s 1 = ?"_s, u"500"_s, u"int/s 1 = ?"_s, u"RC = 500 µs ; int/s 1 = ?"_s},
        {std::nullopt, u"RC 2 = ?"_s, std::nullopt, u"int/s 2 = ?"_s, u"RC 2 = ?"_s, u"int/s 2 = ?"_s,
         u"RC 2 = ? ; int/s 2 = ?"_s},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.reglages.toStdString());
        orv::Comptage k = comptage(1, 100, 1.0f);
        k.reglages.rc = c.rc;
        k.reglages.rcEtiquette = c.rcEtiquette;
        k.reglages.taux = c.taux;
        k.reglages.tauxEtiquette = c.tauxEtiquette;
        QStringList notes;
        // The notes come from notesTable on the count's own settings. notes[2] is the third note,
        // the settings line after the title and the date.
        const auto r = enregistrements(
            zc::csvText(orv::tableComptages({k}, orv::notesTable(u"x"_s, DATE, k.reglages))), &notes);
        // The header plus exactly one row.
        ASSERT_EQ(r.size(), 2u);
        // By the header's order, column 2 is rc_us and column 4 is taux_int_par_s.
        EXPECT_EQ(r[1][2], c.rcCellule);
        EXPECT_EQ(r[1][4], c.tauxCellule);
        EXPECT_TRUE(notes[2].contains(c.reglages)) << notes[2].toStdString();
        // The clipboard's form too.
        const QString presse = zc::clipboardText(orv::tableComptages({k}, {}), QLocale::c());
        EXPECT_TRUE(presse.contains(u'\t' + c.rcCellule + u'\t')) << presse.toStdString();
        EXPECT_TRUE(presse.contains(u'\t' + c.tauxCellule + u'\t')) << presse.toStdString();
    }
}

TEST(TableComptages, TenThousandCountsInOrder)
{
    std::vector<orv::Comptage> journal;
    for (int i = 1; i <= 10000; ++i)
        journal.push_back(comptage(i, 1000LL * i + 7, static_cast<float>(i % 100) + 0.25f));
    QStringList notes;
    // Notes given as a plain list come out as comment lines in the same order, ahead of the
    // header.
    const auto r = enregistrements(zc::csvText(orv::tableComptages(journal, {u"une"_s, u"deux"_s})), &notes);
    EXPECT_EQ(notes, (QStringList{u"une"_s, u"deux"_s}));
    ASSERT_EQ(r.size(), 10001u);
    // Bad rows are counted rather than asserted one by one, so a shifted table gives one failure
    // instead of 10 000.
    int faux = 0;
    for (int i = 1; i <= 10000; ++i) {
        const QStringList &l = r[i];
        if (l.size() != 10 || l[0] != QString::number(i) || l[7] != QString::number(1000LL * i + 7) ||
            l[8] != QString::number(i % 100) + u".25"_s)
            ++faux;
    }
    EXPECT_EQ(faux, 0) << "rows out of order or wrong";
}

TEST(TableComptages, HowEachCountEnded)
{
    // The mark of a count stopped by « Arrêter », and the run's own ends.
    struct Cas
    {
        orv::ModeComptage mode;
        orv::FinComptage fin;
        QString texte;
    };
    // « Arrêter » prints the same mark in both modes. A count that reached its preset is named
    // after its mode.
    const Cas cas[] = {
        {orv::ModeComptage::Pretemps, orv::FinComptage::Arretee, u"arrêté"_s},
        {orv::ModeComptage::Precompte, orv::FinComptage::Arretee, u"arrêté"_s},
        {orv::ModeComptage::Pretemps, orv::FinComptage::Atteinte, u"prétemps atteint"_s},
        {orv::ModeComptage::Precompte, orv::FinComptage::Atteinte, u"précompte atteint"_s},
        {orv::ModeComptage::Precompte, orv::FinComptage::RienCompte, u"aucune impulsion en 10 s"_s},
    };
    for (const Cas &c : cas) {
        // 0.37f seconds must print as 0.37 in every case.
        orv::Comptage k = comptage(3, 42, 0.37f);
        k.mode = c.mode;
        k.fin = c.fin;
        const auto r = enregistrements(zc::csvText(orv::tableComptages({k}, {})));
        ASSERT_EQ(r.size(), 2u);
        EXPECT_EQ(r[1][9], c.texte);
        EXPECT_EQ(r[1][5], c.mode == orv::ModeComptage::Pretemps ? u"prétemps"_s : u"précompte"_s);
        EXPECT_EQ(r[1][8], u"0.37"_s);
    }

    // The run's tests, in their order.
    struct Fin
    {
        long long comptage, precoups;
        double micro;
        orv::FinComptage attendue;
    };
    // Read as (count, preset, µs): zero counted after 10e6 µs gives RienCompte for either preset,
    // while zero after 5e6 µs, or 3 after 20e6 µs, gives Atteinte.
    const Fin fins[] = {
        {1600, 1600, 16e6, orv::FinComptage::Atteinte},
        {0, 1600, 10e6, orv::FinComptage::RienCompte},
        {0, 10000000, 10e6, orv::FinComptage::RienCompte}, // a pre-time run of 10 s with nothing counted
        {0, 10000000, 5e6, orv::FinComptage::Atteinte},
        {3, 10000000, 20e6, orv::FinComptage::Atteinte},
    };
    for (const Fin &f : fins)
        EXPECT_EQ(orv::finSansArret(f.comptage, f.precoups, f.micro), f.attendue) << f.comptage << " " << f.micro;
}

TEST(TableComptages, TheTimeAsTheResultLinePrintsIt)
{
    // µs of the run -> the seconds the line prints, and that number as the
    // file writes it.
    struct Cas
    {
        double micro;
        QString ecran, fichier;
    };
    // The screen form has a leading blank and drops a leading zero; the file writes two decimals.
    // 1009999.9 µs still gives 1 and 1.00 while 1010000 gives 1.01, so the hundredths are cut, not
    // rounded.
    const Cas cas[] = {
        {1e6, u" 1"_s, u"1.00"_s},         {1009999.9, u" 1"_s, u"1.00"_s}, {1010000, u" 1.01"_s, u"1.01"_s},
        {999999, u" .99"_s, u"0.99"_s},    {4321, u" 0"_s, u"0.00"_s},      {16e6, u" 16"_s, u"16.00"_s},
        {100005432.1, u" 100"_s, u"100.00"_s},
    };
    for (const Cas &c : cas) {
        const float s = orv::secondesAffichees(c.micro);
        EXPECT_EQ(zc::FORMAT_NOMBRE(s), c.ecran) << c.micro;
        // The float the line prints goes into a count, so the file's form of that same number is
        // checked.
        orv::Comptage k = comptage(1, 1, s);
        const auto r = enregistrements(zc::csvText(orv::tableComptages({k}, {})));
        EXPECT_EQ(r[1][8], c.fichier) << c.micro;
    }
}

TEST(TableComptages, TheClipboardWritesNumbersAsAFrenchDesktopDoes)
{
    orv::Comptage k = comptage(1, 17234, 1.01f);
    k.reglages.seuil = 520;
    const zc::Table t = orv::tableComptages({k}, {u"note, avec virgule"_s});
    const QString fr = zc::clipboardText(t, QLocale(QLocale::French, QLocale::France));
    // With empty pieces skipped, the three lines are the note, the header and the row. The note's
    // comma does not split it, because this form cuts fields at tabs.
    const QStringList lignes = fr.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lignes.size(), 3);
    EXPECT_EQ(lignes[2], u"1\t1000\t500\t5,20\t2000\tprétemps\t10\t17234\t1,01\tprétemps atteint"_s);
    // The file keeps the point whatever the locale.
    const QLocale avant;
    // The default locale is switched to French only around csvText and put back before any check.
    // A failing expectation therefore cannot leave it set for later tests.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const auto r = enregistrements(zc::csvText(t));
    QLocale::setDefault(avant);
    EXPECT_EQ(r[1][3], u"5.20"_s);
    EXPECT_EQ(r[1][8], u"1.01"_s);
}

TEST(TableTension, OneRowForEachMicrosecondDrawn)
{
    // Index 0 is unused and gives no row. At t=200 the value is 1400 % 1001 = 399.
    std::vector<float> v(12001, 0.0f);
    for (int t = 1; t <= 12000; ++t)
        v[t] = static_cast<float>((t * 7) % 1001);
    QStringList notes;
    // 12001 records: the header plus one row per microsecond from 1 to 12000.
    const auto r = enregistrements(zc::csvText(orv::tableTension(v, {u"n"_s})), &notes);
    ASSERT_EQ(r.size(), 12001u);
    EXPECT_EQ(r[0], (QStringList{u"temps_us"_s, u"tension_V"_s}));
    int faux = 0;
    for (int t = 1; t <= 12000; ++t)
        if (r[t] != QStringList{QString::number(t), QString::number((t * 7) % 1001)})
            ++faux;
    EXPECT_EQ(faux, 0);
}

TEST(TracesOscillo, WhatTheScopeKeepsInView)
{
    orv::TracesOscillo traces;
    EXPECT_TRUE(traces.vide());
    traces.ajouter({400, 550, false});
    traces.ajouter({12, 630, true});
    traces.ajouter({39, 700, false});
    traces.ajouter({40, 710, true});
    traces.ajouter({400, 540, true}); // over the first: the taller height shows, and its logic pulse
    auto vus = traces.enVue();
    // The traces were added out of order but come out sorted by their start, 12, 39, 40 and 400.
    // The two at 400 merge into one.
    ASSERT_EQ(vus.size(), 4u);
    EXPECT_EQ(vus[0].depuis, 12);
    EXPECT_EQ(vus[3].depuis, 400);
    EXPECT_EQ(vus[3].tension, 550);
    EXPECT_TRUE(vus[3].logique);

    // A wipe from 40 µs on: those before stay.
    traces.essuyer(40);
    vus = traces.enVue();
    ASSERT_EQ(vus.size(), 2u);
    EXPECT_EQ(vus[0].depuis, 12);
    EXPECT_EQ(vus[1].depuis, 39);
    traces.effacer();
    EXPECT_TRUE(traces.vide());
}

TEST(TracesOscillo, TheTableOfEachScreen)
{
    // Voltages are in hundredths of a volt: 630 is written 6.30.
    const std::vector<orv::Trace> traces{{12, 630, true}, {388, 512, false}};
    const auto preampli = enregistrements(zc::csvText(orv::tableOscillo(traces, false, {})));
    ASSERT_EQ(preampli.size(), 3u);
    EXPECT_EQ(preampli[0], (QStringList{u"temps_us"_s, u"tension_V"_s}));
    EXPECT_EQ(preampli[1], (QStringList{u"12"_s, u"6.30"_s}));
    EXPECT_EQ(preampli[2], (QStringList{u"388"_s, u"5.12"_s}));
    // The discriminator form adds a logic column, written 10 where the trace's logique is set and
    // 0 where it is not.
    const auto discri = enregistrements(zc::csvText(orv::tableOscillo(traces, true, {})));
    ASSERT_EQ(discri.size(), 3u);
    EXPECT_EQ(discri[0], (QStringList{u"temps_us"_s, u"tension_V"_s, u"logique_V"_s}));
    EXPECT_EQ(discri[1], (QStringList{u"12"_s, u"6.30"_s, u"10"_s}));
    EXPECT_EQ(discri[2], (QStringList{u"388"_s, u"5.12"_s, u"0"_s}));
}

} // namespace
