// Texts the signal chain writes on the window, as the program shows them.
#pragma once

#include <QString>

namespace mirtexte {

// A bare file name with no directory part.
inline const QString NOM_FICHIER = QStringLiteral("MIRTALE_12.IVD");
inline const QString ATTENTION = QStringLiteral("ATTENTION");
// Each nuclide label is the mass number, one space, then the element symbol. The space is part of
// the text, unlike in ETALON1 and ETALON2.
inline const QString S220RN = QStringLiteral("220 Rn");
inline const QString S211BI = QStringLiteral("211 Bi");
inline const QString S218PO = QStringLiteral("218 Po");
inline const QString S222RN = QStringLiteral("222 Rn");
inline const QString S226RA = QStringLiteral("226 Ra");
inline const QString S233U = QStringLiteral("233 U");
inline const QString S238U = QStringLiteral("238 U");
inline const QString S239PU = QStringLiteral("239 Pu");
inline const QString S241AM = QStringLiteral("241 Am");
inline const QString ETALON1 = QStringLiteral("Etalon1");
inline const QString ETALON2 = QStringLiteral("Etalon2");
// The trailing space is part of the title, so anything joined after it stays separated from
// "avec".
inline const QString TITRE_SERIE_SOURCE = QStringLiteral("Série d'interactions des Alpha dans le détecteur en fonction du temps avec ");
inline const QString INT_S = QStringLiteral(" int/s");
inline const QString TITRE_SERIE_GENERATEUR = QStringLiteral("Série d'impulsions du générateur en fonction du temps avec ");
inline const QString LEGENDE_SOURCE = QStringLiteral("Collections des charges dans le détecteur, pour la source  ");
// Two leading spaces set this fragment apart from the text before it.
inline const QString LEGENDE_OU_E = QStringLiteral("  où  E =");
inline const QString KEV = QStringLiteral(" keV");
// Unlike LEGENDE_SOURCE, these two legends already hold the whole line and need nothing joined
// after them.
inline const QString LEGENDE_INCONNUE_1 = QStringLiteral("Collections des charges dans le détecteur, pour la source  INCONNUE 1");
inline const QString LEGENDE_INCONNUE_2 = QStringLiteral("Collections des charges dans le détecteur, pour la source  INCONNUE 2");
inline const QString LEGENDE_GENERATEUR = QStringLiteral("Collections des charges dans le détecteur, injectées par le générateur réglé à  E =");
inline const QString CHARGES_COLLECTEES = QStringLiteral("Charges collectées dans le détecteur");
inline const QString SORTIE_PREAMPLI = QStringLiteral(" Signaux en sortie du PREAMPLIFICATEUR obtenus par une Dérivation de ");
inline const QString SORTIE_PREAMPLI_FIN = QStringLiteral(" µs  et d'une Amplification ");
inline const QString SIGNAUX_PREAMPLI = QStringLiteral("Signaux issus du préamplificateur");
inline const QString MICRO_S = QStringLiteral(" µs");
inline const QString LEGENDE_INTEGRATION = QStringLiteral("Intégration avec une constante de temps  RC(I) =");
inline const QString LEGENDE_DERIVATION = QStringLiteral("Dérivation avec une constante de temps  RC(D) =");
inline const QString LEGENDE_POLE_ZERO = QStringLiteral("Impulsions après réglage du P.Z.");
// The same words as LEGENDE_POLE_ZERO plus one trailing space. The two constants are separate
// texts and are not interchangeable.
inline const QString TITRE_OSCILLO = QStringLiteral("Impulsions après réglage du P.Z. ");
inline const QString IMPULSION_NO = QStringLiteral("Impulsion n°");
inline const QString ECART_PRECEDENTE = QStringLiteral("  Ecart avec la précédente =");
// Begins with the unit of the gap before it and ends on "=", ready for the next gap.
inline const QString ECART_SUIVANTE = QStringLiteral(" µs . Ecart avec la suivante =");
inline const QString MICRO_S_FIN = QStringLiteral(" µs   ");
inline const QString IMPULSION_1_ECART = QStringLiteral("Impulsion n° 1  Ecart avec l'impulsion suivante =");
// Ends with ":" where ECART_PRECEDENTE ends with "=".
inline const QString ECART_PRECEDENTE_DERNIERE = QStringLiteral("  Ecart avec la précédente :");
inline const QString CINQ_MICRO_S_DIV = QStringLiteral("5 µs/div");
// Exactly three spaces.
inline const QString TROIS_BLANCS = QStringLiteral("   ");
inline const QString TAUX_INTERACTIONS = QStringLiteral("Taux des interactions :");
inline const QString INTEGRATION = QStringLiteral("Intégration :");
// Two spaces before the colon. "Intégration" has 11 letters plus 1 space, and "Dérivation" has 10
// letters plus 2 spaces, so both labels are 12 characters before their colon.
inline const QString DERIVATION = QStringLiteral("Dérivation  :");
// ADC_1 to ADC_3 read as one three-line notice. A full scale of 10 V on 4096 channels is about
// 2.44 mV per channel.
inline const QString ADC_1 = QStringLiteral("L' A.D.C. convertit  10 Volts sur 4096 canaux.");
inline const QString ADC_2 = QStringLiteral("Il faudra réglez le Gain afin que l'amplitude ");
inline const QString ADC_3 = QStringLiteral("de l'impulsion soit inférieur à 10 Volts.");
// ATTENTION_2 and ATTENTION_3 read as two lines of one warning.
inline const QString ATTENTION_2 = QStringLiteral("Si vous modifiez le gain ou le P.Z., vous changez");
inline const QString ATTENTION_3 = QStringLiteral("la pente de convertion exprimée en  keV / Volt");
// Three leading spaces keep the word apart from the text before it.
inline const QString REJETEE = QStringLiteral("   rejetée");
inline const QString AMPLITUDE = QStringLiteral("  -  Amplitude =");
inline const QString MV = QStringLiteral(" mV  ");
inline const QString TITRE_REJET = QStringLiteral("Impulsions après l'action de rejet sur 9 µs");

// Time labels "1ms" .. "11ms" and the sensitivity captions of the oscilloscope list.
inline const QString MS[11] = {QStringLiteral("1ms"), QStringLiteral("2ms"), QStringLiteral("3ms"), QStringLiteral("4ms"), QStringLiteral("5ms"), QStringLiteral("6ms"), QStringLiteral("7ms"), QStringLiteral("8ms"), QStringLiteral("9ms"), QStringLiteral("10ms"), QStringLiteral("11ms")};
// Twelve captions in 1-2-5 steps, from the coarsest (5 V / div, index 0) to the finest (1 mV /
// div, index 11). Each has one leading space and two trailing spaces.
inline const QString SENSIBILITE[12] = {QStringLiteral(" 5 V / div  "), QStringLiteral(" 2 V / div  "), QStringLiteral(" 1 V / div  "), QStringLiteral(" 500 mV / div  "), QStringLiteral(" 200 mV / div  "), QStringLiteral(" 100 mV / div  "), QStringLiteral(" 50 mV / div  "), QStringLiteral(" 20 mV / div  "), QStringLiteral(" 10 mV / div  "), QStringLiteral(" 5 mV / div  "), QStringLiteral(" 2 mV / div  "), QStringLiteral(" 1 mV / div  ")};

} // namespace mirtexte
