// What the teaching pages of SOLBEQ_12 say: one table per page, one row per
// line label, in the order the lines are stacked. How a row is styled and
// placed is read by the page builders in PELDRIN_pages.cpp.
// A tab in a caption marks a column: the builder pads the rows of one group
// with blanks so that the columns stand one under the other in the face used.
#include "pages/PageTables.h"

namespace solbeq_pages {

// Rows of the first help page, stacked in array order. The ranges in rows 6 and 8, 5 to 1000 µs
// and 500 to 30 000 pulses per second, are the first seventeen entries of VALEURS_TR and the first
// fifteen rate codes of VALEURS_TAUX times 100. The 12 ms with 10 ms of measurement in row 4 are
// the series end and counting window of TempsMort.h, so a change there must be repeated here.
static const Line INFOS1_LINES[] = {
    {2, Style::Heading, LeftRule::HeadingIndent, 0, 1, "Série d'impulsions"},
    {3, Style::Text, LeftRule::Zero, 0, 1, " Trace à l'écran une nouvelle série d'impulsions, image des interactions dans le détecteur."},
    {4, Style::Text, LeftRule::Zero, 0, 1, " Durée d'observation : 12 ms au total, dont 10 ms de mesure."},
    {5, Style::Heading, LeftRule::HeadingIndent, 0, 2, "Modifier le T.R."},
    {6, Style::Text, LeftRule::Zero, 0, 1, " Choix du temps de résolution : de 5 µs à 1000 µs."},
    {7, Style::Heading, LeftRule::HeadingIndent, 0, 2, "Modifier le Taux des impulsions"},
    {8, Style::Text, LeftRule::Zero, 0, 1, " Taux des impulsions : de 500 impulsions par seconde à 30.000 i.p.s."},
    {9, Style::Heading, LeftRule::HeadingIndent, 0, 2, "COMPTAGE"},
    {10, Style::Text, LeftRule::Zero, 0, 1, " Les impulsions issues des deux types de temps de résolution alimentent des échelles de comptage."},
    {11, Style::Heading, LeftRule::HeadingIndent, 0, 2, "HISTOGRAMME"},
    {12, Style::Text, LeftRule::Zero, 0, 1, " L'histogramme regroupe les nombres d'impulsions comptées, avec ou sans T.R."},
    {13, Style::Text, LeftRule::Zero, 0, 1, " La moyenne et la variance de la distribution sont calculées."},
};
// The title is shared by the three UTILISATION pages. The second string is not a row of the page:
// it repeats row 10's caption followed by two blanks, so an edit to that caption does not reach
// it.
const Page INFOS1_PAGE = {
    "UTILISATION",
    " Les impulsions issues des deux types de temps de résolution alimentent des échelles de comptage.  ",
    INFOS1_LINES,
};

// Rows 8 and 10 quote the same ranges as rows 6 and 8 of INFOS1, in other words, so both pages
// must change together when the lists do.
static const Line INFOS2_LINES[] = {
    {2, Style::Heading, LeftRule::HeadingIndent, 0, 1, "COMPTAGE"},
    {3, Style::Text, LeftRule::Zero, 0, 1, " Compte, pendant la durée choisie, les impulsions issues des deux types de T.R."},
    {4, Style::Text, LeftRule::Zero, 0, 1, " Choix de la durée : de 1 s à 100 s ; les nouveaux résultats s'ajoutent aux comptages précédents."},
    {5, Style::Heading, LeftRule::HeadingIndent, 0, 2, "EFFACER"},
    {6, Style::Text, LeftRule::Zero, 0, 1, " Efface toutes les données : les comptages et le temps de comptage."},
    {7, Style::Heading, LeftRule::HeadingIndent, 0, 2, "Modifier le T.R."},
    {8, Style::Text, LeftRule::Zero, 0, 1, " Le temps de résolution se choisit de 5 µs à 1000 µs."},
    {9, Style::Heading, LeftRule::HeadingIndent, 0, 2, "Modifier le Taux des impulsions"},
    {10, Style::Text, LeftRule::Zero, 0, 1, " Taux des impulsions : de 500 impulsions par seconde à 30.000 i.p.s."},
    {11, Style::Heading, LeftRule::HeadingIndent, 0, 2, "SERIE"},
    {12, Style::Text, LeftRule::Zero, 0, 1, " Retour à l'écran qui montre l'action des temps de résolution sur une série d'impulsions."},
    {13, Style::Heading, LeftRule::HeadingIndent, 0, 2, "HISTOGRAMME"},
    {14, Style::Text, LeftRule::Zero, 0, 1, " L'histogramme présente les nombres d'impulsions comptées, sans temps de résolution ou avec un T.R."},
};
// The second string copies row 14's caption with two trailing blanks.
const Page INFOS2_PAGE = {
    "UTILISATION",
    " L'histogramme présente les nombres d'impulsions comptées, sans temps de résolution ou avec un T.R.  ",
    INFOS2_LINES,
};

// Labels 15, 16 and 19 are stacked between 6 and 7, and 17 and 18 come after 10: the array order,
// not the label, places a row. Row 19 states the limit that limiteFenetreSans and
// limiteFenetreAvecTR apply. The three types in row 18 are the three entries of TYPES_TR in
// PELDRIN_reglages.cpp.
static const Line INFOS3_LINES[] = {
    {2, Style::Heading, LeftRule::HeadingIndent, 0, 1, "Lancer"},
    {3, Style::Text, LeftRule::Zero, 0, 1, " Choix du nombre de nouveaux comptages : de 10 à 100000."},
    {4, Style::Text, LeftRule::Zero, 0, 1, " L'histogramme se construit en continu ; la moyenne et la variance sont recalculées après chaque comptage."},
    {5, Style::Heading, LeftRule::HeadingIndent, 0, 1, "Effacer"},
    {6, Style::Text, LeftRule::Zero, 0, 1, " Efface toutes les données : l'histogramme, la moyenne et la variance."},
    {15, Style::Heading, LeftRule::HeadingIndent, 0, 1, "Durée"},
    {16, Style::Text, LeftRule::Zero, 0, 1, " Choix de la durée d'un comptage : de 1 ms à 10 ms."},
    {19, Style::Text, LeftRule::Zero, 0, 1, " Cette durée est abaissée automatiquement pour qu'aucun comptage ne dépasse 80."},
    {7, Style::Heading, LeftRule::HeadingIndent, 0, 1, "Modifier le T.R."},
    {8, Style::Text, LeftRule::Zero, 0, 1, " Choix du temps de résolution : de 5 µs à 1000 µs."},
    {9, Style::Heading, LeftRule::HeadingIndent, 0, 1, "Modifier le Taux des impulsions"},
    {10, Style::Text, LeftRule::Zero, 0, 1, " Taux des impulsions : de 500 impulsions par seconde à 30.000 i.p.s."},
    {17, Style::Heading, LeftRule::HeadingIndent, 0, 1, "Type"},
    {18, Style::Text, LeftRule::Zero, 0, 1, " Trois types de temps de résolution : {FIXE}, {RECONDUCTIBLE} et {Sans , avec TR = 0 µs}."},
    {11, Style::Heading, LeftRule::HeadingIndent, 0, 1, "SERIE"},
    {12, Style::Text, LeftRule::Zero, 0, 1, " Retour à l'écran qui montre l'action des temps de résolution sur une série d'impulsions."},
    {13, Style::Heading, LeftRule::HeadingIndent, 0, 1, "COMPTAGE"},
    {14, Style::Text, LeftRule::Zero, 0, 1, " Les impulsions issues des deux types de temps de résolution alimentent des échelles de comptage."},
};
// The second string copies row 4's caption with two trailing blanks.
const Page INFOS3_PAGE = {
    "UTILISATION",
    " L'histogramme se construit en continu ; la moyenne et la variance sont recalculées après chaque comptage.  ",
    INFOS3_LINES,
};

// The picture row is the only one with label 0 and an empty caption; its place in the array puts
// the picture between rows 9 and 10. Rows 4 and 7, the two type headings, are the only rows using
// FinHeights 2. The fixed and extendable rules told in rows 5 to 9 are the ones ParcoursSerie
// applies.
static const Line TEMPSRESOL_LINES[] = {
    {2, Style::CentredHeading, LeftRule::Zero, 0, 1.5, "Le temps de résolution « TR » est la durée pendant laquelle un système est inactif."},
    {3, Style::Text, LeftRule::Zero, 0, 1, "  On distingue deux grands types de temps de résolution :"},
    {4, Style::Text, LeftRule::FinHeights, 2, 1, "-  le type  FIXE  ou  NON CUMULATIF  ou  NON PARALYSABLE"},
    {5, Style::Text, LeftRule::Zero, 0, 1, "   Si une impulsion arrive pendant le temps de résolution créé par l'impulsion précédente,"},
    {6, Style::Text, LeftRule::Zero, 0, 1, "   cette impulsion est tout simplement ignorée."},
    {7, Style::Text, LeftRule::FinHeights, 2, 1, "-  le type  CUMULATIF  ou  PARALYSABLE"},
    {8, Style::Text, LeftRule::Zero, 0, 1, "   Si une impulsion arrive pendant le temps de résolution créé par l'impulsion précédente,"},
    {9, Style::Text, LeftRule::Zero, 0, 1, "   le TR repart à l'instant de cette impulsion : il se termine une durée TR après elle."},
    {0, Style::Picture, LeftRule::PictureCentre, 0, 1, ""},
    {10, Style::CentredHeading, LeftRule::Zero, 0, 1, " Selon le type de TR, le nombre d'impulsions comptées n'est pas le même."},
};
// The second string copies row 5's caption, which is also row 8's, with two trailing blanks.
const Page TEMPSRESOL_PAGE = {
    "TEMPS DE RÉSOLUTION",
    "   Si une impulsion arrive pendant le temps de résolution créé par l'impulsion précédente,  ",
    TEMPSRESOL_LINES,
};

// Worked numbers for the formulas: with ni = 10 000 per second and TR = 50 µs, ni.TR = 0.5, so a
// fixed TR gives nc = 10 000 / 1.5, about 6 667 per second, and an extendable one gives nc = 10
// 000 x e^-0.5, about 6 065 per second. Row 15 is stacked before row 8, and its leading blanks
// push the exponent over the e that ends row 8. Both rows carry LeftOf 6, so changing the blanks
// of either moves the exponent off the e.
static const Line TAUXDECOMPTAGE_LINES[] = {
    {2, Style::Text, LeftRule::Zero, 0, 1.5, "  ni    est le taux des impulsions avant l'action d'un temps de résolution de valeur TR"},
    {3, Style::Text, LeftRule::Zero, 0, 1, "  nc   est le taux de comptage après l'action du TR"},
    {4, Style::CentredHeading, LeftRule::Zero, 0, 2, "Taux de comptage nc  en fonction de ni"},
    {5, Style::Text, LeftRule::Zero, 0, 1, "   -  pour un Temps de Résolution de type FIXE"},
    {6, Style::Formula, LeftRule::HalfWidthOf, 5, 1, "nc  =   ni   /  ( 1 + ni . TR )"},
    {7, Style::Text, LeftRule::LeftOf, 2, 2, "   -  pour un temps de résolution de type CUMULATIF ou RECONDUCTIBLE"},
    {15, Style::Exponent, LeftRule::LeftOf, 6, 1, "                      - ni . TR"},
    {8, Style::Formula, LeftRule::LeftOf, 6, 1, "nc  =   ni   .  e "},
    {9, Style::CentredHeading, LeftRule::Zero, 0, 2, "Taux de comptage ni déterminé avec nc"},
    {10, Style::Text, LeftRule::LeftOf, 5, 1, "   -  pour le type FIXE"},
    {11, Style::Formula, LeftRule::LeftOf, 6, 1, "ni   =  nc   /  ( 1 -  nc . TR )"},
    {12, Style::Text, LeftRule::LeftOf, 5, 2, "   -  pour le type CUMULATIF"},
    {13, Style::Key, LeftRule::Zero, 0, 1, "La fonction nc = f (ni) passe par un maximum :"},
    {14, Style::Key, LeftRule::Zero, 0, 1, "une même valeur de nc laisse donc le choix entre deux valeurs de ni    !!!???"},
};
// The second string is close to row 2's caption but not equal to it: the spacing differs and it
// ends in four blanks.
const Page TAUXDECOMPTAGE_PAGE = {
    "TAUX DE COMPTAGE",
    "  ni   est le taux des impulsions avant l'action d'un temps de résolution de valeur TR    ",
    TAUXDECOMPTAGE_LINES,
};

// Rows 4, 5 and 6 each hold six tabs, cutting them into seven pieces, so their C, S and ni entries
// fall into matching columns once padded. A tab added or lost in one of them shifts its columns
// against the other two. TR1 and TR2 are the resolving times 350 and 750 µs at the end of
// VALEURS_TR. Int/s 1 and 2 in row 17 are the rate codes 65 and 210. The 500 µs of row 15 is one
// of the listed resolving times.
static const Line TP1_LINES[] = {
    {2, Style::SheetHeading, LeftRule::Units, 3, 1, "Détermination du T.R.  Méthode des deux sources"},
    {3, Style::Instruction, LeftRule::Units, 1, 1, "Choisir TR = TR1 ou TR = TR2 et utiliser les comptages du type FIXE :"},
    {4, Style::Step, LeftRule::Units, 2, 1, "- Faire un comptage \tC1\t avec la source \tS1\t   ( taux des interactions \tni1\t )"},
    {5, Style::Step, LeftRule::Units, 2, 1, "  Puis le comptage \tC2\t avec la source \tS2\t   ( taux des interactions \tni2\t )"},
    {6, Style::Step, LeftRule::Units, 2, 1, "  Puis le comptage \tC12\t avec les sources \tS1 et S2\t   ( taux des interactions \tni12\t )"},
    {8, Style::Step, LeftRule::Units, 2, 1, "- Exprimer les comptages C1, C2 et C12 en taux de comptage nc1, nc2 et nc12."},
    {9, Style::Remark, LeftRule::OwnCentre, 0, 1, " Remarque : ni12 = ni1 + ni2   alors que  nc12 < nc1 + nc2 "},
    {10, Style::Instruction, LeftRule::Units, 1, 1, "Sachant que, pour un T.R. fixe, nc = ni / (1 + ni . TR), déterminer la valeur du T.R. à l'aide"},
    {11, Style::Instruction, LeftRule::Units, 1, 1, "des taux de comptage des trois mesures."},
    {12, Style::Instruction, LeftRule::Units, 1, 1, "Avec les comptages du type RECONDUCTIBLE, déterminer le nouveau T.R. par le même calcul."},
    {14, Style::SheetHeading, LeftRule::Units, 3, 2, "Pertes de comptage en fonction du taux des interactions"},
    {15, Style::Instruction, LeftRule::Units, 1, 1, "Avec TR = 500 µs et les comptages des deux types de T.R., relever nc = f (ni)."},
    {16, Style::SheetHeading, LeftRule::Units, 3, 2, "Taux des interactions"},
    {17, Style::Instruction, LeftRule::Units, 1, 1, "Déterminer les taux des interactions des sources Int/s 1 et Int/s 2 avec les deux types : "},
    {18, Style::Step, LeftRule::Units, 2, 1, "- pour le type FIXE :"},
    {19, Style::SubStep, LeftRule::Units, 3, 1, "- avec  ni = nc / ( 1 - nc.TR)"},
    {20, Style::SubStep, LeftRule::Units, 3, 1, "- avec l'évolution du taux de comptage"},
    {21, Style::Step, LeftRule::Units, 2, 1, "- pour le type RECONDUCTIBLE : avec l'évolution du taux de comptage"},
};
// The second string is row 10's caption with a different ending, not a copy of it.
const Page TP1_PAGE = {
    "T.P. 1",
    "Sachant que, pour un T.R. fixe, nc = ni / (1 + ni . TR), déterminer la valeur expérimentale du TR.xxxxxxx",
    TP1_LINES,
};

// The about page. On this system the program file has no extension.
const char *const LICENCE_LOGICIEL = "Logiciel : SOLBEQ_12";
// This is LICENCE_LOGICIEL cut after its colon and held as a separate string, so the two must
// change together, as LICENCE_FICHIER and LICENCE_FICHIER_COLON must.
const char *const LICENCE_LOGICIEL_COLON = "Logiciel :";
const char *const LICENCE_FICHIER = "Fichier associé : SOLBEQ_12.IVD";
const char *const LICENCE_FICHIER_COLON = "Fichier associé :";

// TIP_PANEL is this same text with one more leading blank.
const char *const TIP_PAGE = "Cliquez sur cette page pour en sortir ";
const char *const TIP_PANEL = " Cliquez sur cette page pour en sortir ";

} // namespace solbeq_pages
