/*
 * Turns the state of the counting and histogram screens into tables and texts. Each log row
 * replaces hidden resolving times and rates by their labels. The histogram's observed classes come
 * from observesHistogramme and feed both the table rows and the chi-square against the Poisson
 * law. Every mean used is parsed back from the text the screen prints, so the expectations follow
 * the shown value.
 */
#include "Mesures.h"

#include "Numbers.h"

namespace solbeq {

namespace {
// Labels printed in place of the hidden values; the last one names the overflow row of the
// histogram table.
const QString T_TR1 = QStringLiteral("TR1");
const QString T_TR2 = QStringLiteral("TR2");
const QString T_INTS1 = QStringLiteral("int/s 1");
const QString T_INTS2 = QStringLiteral("int/s 2");
const QString T_DEBORDE = QStringLiteral(">80");

// Whole-number cell: the value goes through double and is written with 0 decimals.
zc::Cell entier(long long v) { return zc::Cell::number(static_cast<double>(v), 0); }
} // namespace

QString etiquetteTR(std::int16_t tm)
{
    // Only these two exact resolving times are masked; any other value, 0 included, gives the
    // empty string, which tableComptages reads as "print the number".
    if (tm == 350)
        return T_TR1;
    if (tm == 750)
        return T_TR2;
    return {};
}

QString etiquetteTaux(std::int16_t activ)
{
    if (activ == 65)
        return T_INTS1;
    if (activ == 210)
        return T_INTS2;
    return {};
}

QString texteLisible(const QString &ecran)
{
    // Example: " .25" trims to ".25", then becomes "0.25"; "-.5" gets the 0 at index 1, giving
    // "-0.5".
    QString t = ecran.trimmed();
    if (t.startsWith(QLatin1Char('.')))
        t.prepend(QLatin1Char('0'));
    else if (t.startsWith(QLatin1String("-.")))
        t.insert(1, QLatin1Char('0'));
    return t;
}

zc::Table tableComptages(const std::vector<LigneComptage> &lignes, const QStringList &notes)
{
    zc::Table t;
    t.notes = notes;
    t.notes << QStringLiteral("Une ligne par comptage de la séance, les totaux tels que l'écran les a écrits ; "
                              "TR1, TR2, int/s 1 et int/s 2 tiennent la place des valeurs cachées de l'exercice.");
    t.header = {QStringLiteral("numero"),         QStringLiteral("duree_s"),
                QStringLiteral("temps_resolution_us"), QStringLiteral("taux_ips"),
                QStringLiteral("sans_tr"),        QStringLiteral("tr_fixe"),
                QStringLiteral("tr_reconductible")};
    // Rows are numbered from 1 in log order. When the rate is hidden, the count without resolving
    // time takes the rate's label as well. Otherwise the rate shows as activ x 100 pulses per
    // second, so 40 gives 4000.
    long long numero = 0;
    for (const LigneComptage &l : lignes) {
        const QString tr = etiquetteTR(l.tm);
        const QString taux = etiquetteTaux(l.activ);
        t.rows.push_back({entier(++numero), entier(l.duree), tr.isEmpty() ? entier(l.tm) : zc::Cell::label(tr),
                          taux.isEmpty() ? entier(static_cast<long long>(l.activ) * 100) : zc::Cell::label(taux),
                          taux.isEmpty() ? entier(l.vrai) : zc::Cell::label(taux), entier(l.fixe),
                          entier(l.reconductible)});
    }
    return t;
}

QString moyenneEcran(float moy1000) { return zc::FORMAT_NOMBRE(moyenneAffichee(moy1000)); }
QString varianceEcran(float var1000) { return zc::FORMAT_NOMBRE(varianceAffichee(var1000)); }
// The mean as the screen prints it, parsed back, so the Poisson law is drawn for the printed value
// and not for moy1000 itself.
double moyenneMontree(float moy1000) { return texteLisible(moyenneEcran(moy1000)).toDouble(); }

std::array<std::int64_t, HISTO_DEBORDE + 1> observesHistogramme(const EtatHistogramme &h)
{
    std::array<std::int64_t, HISTO_DEBORDE + 1> o{};
    std::int64_t dans = 0;
    // Channels are copied and summed in one pass. The overflow class is what n exceeds that sum
    // by, clamped at 0: n = 100 with 97 in the channels gives 3.
    for (int k = 0; k < HISTO_DEBORDE; ++k)
        dans += o[static_cast<std::size_t>(k)] = h.histo[static_cast<std::size_t>(k)];
    // Cell 81 always holds 0: the counts above 80 are those the channels miss.
    o[HISTO_DEBORDE] = h.n > dans ? h.n - dans : 0;
    return o;
}

Khi2 khi2Histogramme(const EtatHistogramme &h)
{
    const auto o = observesHistogramme(h);
    const auto e = attendusPoisson(h.n, moyenneMontree(h.moy1000));
    return khi2(o.data(), e.data(), static_cast<int>(o.size()));
}

QStringList lignesKhi2(const Khi2 &k)
{
    if (!k.calcule)
        return {QStringLiteral("Loi de Poisson : χ² non calculé"),
                QStringLiteral("(moins de 3 classes d'effectif attendu ≥ 5)")};
    return {QStringLiteral("Loi de Poisson : χ² = %1").arg(k.valeur, 0, 'f', 2),
            QStringLiteral("ddl = %1 (%2 classes)").arg(k.ddl).arg(k.classes)};
}

QString noteKhi2(const Khi2 &k)
{
    const QString classes = QStringLiteral("sur les %1 classes d'effectif attendu >= 5 (%2 autres laissées de côté, "
                                           "sans regroupement)")
                                .arg(k.classes)
                                .arg(k.ecartees);
    if (!k.calcule)
        return QStringLiteral("Khi2 de la loi de Poisson non calculé : trop peu de classes, ") + classes;
    return QStringLiteral("Khi2 de la loi de Poisson = %1 pour %2 degrés de liberté (classes - 1 pour N - 1 pour "
                          "la moyenne), ")
               .arg(k.valeur, 0, 'f', 2)
               .arg(k.ddl) +
           classes;
}

zc::Table tableHistogramme(const EtatHistogramme &h, const QStringList &notes)
{
    const auto o = observesHistogramme(h);
    const QString moyenne = moyenneEcran(h.moy1000);
    const auto e = attendusPoisson(h.n, moyenneMontree(h.moy1000));

    zc::Table t;
    t.notes = notes;
    t.notes << QStringLiteral("Nombre de comptages = %1").arg(h.n)
            << QStringLiteral("Moyenne = ") + texteLisible(moyenne)
            << QStringLiteral("Variance = ") + texteLisible(varianceEcran(h.var1000)) +
                   QStringLiteral(" (somme des carrés des écarts à la moyenne divisée par N, pas par N - 1)")
            << QStringLiteral("poisson : N.P(k ; m) = N m^k exp(-m) / k!, m la moyenne affichée ; la dernière "
                              "ligne compte les comptages au-delà de 80 et N.P(k > 80 ; m)")
            << noteKhi2(khi2(o.data(), e.data(), static_cast<int>(o.size())));
    t.header = {QStringLiteral("k"), QStringLiteral("effectif"), QStringLiteral("poisson")};
    // The last row, k = HISTO_DEBORDE, is labelled ">80" and holds the overflow class and its
    // expected count; expected counts keep 3 decimals.
    for (int k = 0; k <= HISTO_DEBORDE; ++k) {
        const auto i = static_cast<std::size_t>(k);
        t.rows.push_back({k < HISTO_DEBORDE ? entier(k) : zc::Cell::label(T_DEBORDE), entier(o[i]),
                          zc::Cell::number(e[i], 3)});
    }
    return t;
}

} // namespace solbeq
