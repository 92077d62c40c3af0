// The texts of the teaching pages, line by line, as tables the page builders
// read. Keep the blanks as they are: the rulers and the alignments count them.
#include "ORV_pages_textes.h"

namespace orv_pages {

namespace {
using C = Couleur;
using K = Cadre;
} // namespace

// Returns the first usage page. The page is a function-local static built on the first call, so
// every caller gets the same object, and the reference stays valid until the program exits.
const Page &UTIL01_TXT()
{
    static const Page page{
        "UTILISATION", 11, 0, 1, 0, 0,
        " Une nouvelle série d'interactions des rayonnements dans le détecteur est présentée à l'écran.  ",
        {
            {2, 1, 1, C::Bleu, K::Gauche, false,
             "Nouvelle série"},
            {3, 1, 0, C::Noir, K::Gauche, false,
             " Une nouvelle série d'interactions des rayonnements dans le détecteur est présentée à l'écran."},
            {4, 1, 0, C::Noir, K::Gauche, false,
             " L'ensemble de l'observation dure 12000 µs."},
            {5, 2, 1, C::Bleu, K::Gauche, false,
             "Modifier"},
            {6, 1, 2, C::Bleu, K::Gauche, false,
             "- Choix du RC en µs"},
            {15, 1, 0, C::Noir, K::Gauche, false,
             " La constante de temps de rétablissement du potentiel de polarisation du détecteur sera fixée"},
            {16, 1, 0, C::Noir, K::Gauche, false,
             " entre 100 µs et 1000 µs."},
            {7, 2, 2, C::Bleu, K::Gauche, false,
             "- Choix de la H.T. en Volts"},
            {8, 1, 0, C::Noir, K::Gauche, false,
             " La tension appliquée au détecteur peut être choisie entre 450 volts et 1000 volts."},
            {9, 2, 2, C::Bleu, K::Gauche, false,
             "- Choix du Taux des interactions en int/s "},
            {10, 1, 0, C::Noir, K::Gauche, false,
             " Le taux est compris entre 500 interactions par seconde et 32.000 i.p.s."},
            {11, 2, 1, C::Bleu, K::Gauche, false,
             "PREAMPLIFICATEUR"},
            {12, 1, 0, C::Noir, K::Gauche, false,
             " Le signal de variation du potentiel d'anode est transmis au préamplificateur associé."},
        }};
    return page;
}

// Returns the usage page for the analog pulse view. It is built once, like every page here.
const Page &UTIL02_TXT()
{
    // Lines stack in vector order, not label order. Labels 21 and 22 (Effacer) follow 12, and
    // labels 25 and 26 sit above 23 and 24, so renumbering a label moves no line. With saut 1
    // throughout, each Top is the previous Top plus one previous line height. Label 10 is the one
    // italic Magenta line, in a page-wide box with its text centred.
    static const Page page{
        "UTILISATION", 11, 0, 1, 0, 0,
        "  Sans interruption, les impulsions restent mémorisées à l'écran avec leur amplitude et leur position dans le temps    ",
        {
            {2, 1, 1, C::Bleu, K::Gauche, false,
             "Mesurer"},
            {3, 1, 2, C::Bleu, K::Gauche, false,
             "- suite à une interaction "},
            {4, 1, 0, C::Noir, K::Gauche, false,
             "  Si la tension du détecteur dépasse le seuil d'avalanche, l'impulsion délivrée est affichée et classée, et"},
            {5, 1, 0, C::Noir, K::Gauche, false,
             "  le temps qui la sépare de l'impulsion précédente est indiqué à l'écran."},
            {6, 1, 0, C::Noir, K::Gauche, false,
             "  Si la tension est inférieure au seuil (500V), sa valeur est indiquée."},
            {9, 1, 0, C::Noir, K::Gauche, false,
             "  L'amplitude de l'impulsion est fixée au dixième de la variation du potentiel d'anode du détecteur."},
            {7, 1, 2, C::Bleu, K::Gauche, false,
             "- en Continu"},
            {8, 1, 0, C::Noir, K::Gauche, false,
             "  Sans interruption, les impulsions restent mémorisées à l'écran avec leur amplitude et leur position dans le temps."},
            {10, 1, 0, C::Magenta, K::PageCentre, true,
             "La plage sans aucune impulsion analogique donne la mesure du temps mort du détecteur."},
            {11, 1, 1, C::Bleu, K::Gauche, false,
             "Arrêter"},
            {12, 1, 0, C::Noir, K::Gauche, false,
             "  L'enregistrement en continu est arrêté."},
            {21, 1, 1, C::Bleu, K::Gauche, false,
             "Effacer"},
            {22, 1, 0, C::Noir, K::Gauche, false,
             "  Les traces conservées des impulsions sont effacées."},
            {13, 1, 1, C::Bleu, K::Gauche, false,
             "Modifier"},
            {14, 1, 2, C::Bleu, K::Gauche, false,
             "- Choix du RC en µs"},
            {17, 1, 2, C::Bleu, K::Gauche, false,
             "- Choix de la H.T. en Volts"},
            {19, 1, 2, C::Bleu, K::Gauche, false,
             "- Choix du taux des interactions en int/s"},
            {25, 1, 1, C::Bleu, K::Gauche, false,
             "COMPTEUR G.M."},
            {26, 1, 0, C::Noir, K::Gauche, false,
             "  Retour à l'affichage des interactions dans le détecteur."},
            {23, 1, 1, C::Bleu, K::Gauche, false,
             "DISCRIMINATEUR"},
            {24, 1, 0, C::Noir, K::Gauche, false,
             "  L'impulsion est transmise à une électronique qui normalise sa forme."},
        }};
    return page;
}

// Returns the usage page for the discriminator view. This is the only usage page whose body factor
// is 10 instead of 11.
const Page &UTIL03_TXT()
{
    // Body factor 10 gives a smaller body size than the other pages' 11, because the size is
    // Int(facteur x ECHVERTI_S). Label 17 sits right after label 6 and continues its sentence, so
    // the two must stay adjacent in the vector. Labels 19 and 21 each carry saut 1, which puts the
    // three Modifier choices on consecutive rows.
    static const Page page{
        "UTILISATION", 10, 0, 1, 0, 0,
        "  Si l'amplitude de l'impulsion analogique dépasse le seuil du discriminateur, une impulsion logique est affichée, et classée et ",
        {
            {2, 1, 1, C::Bleu, K::Gauche, false,
             "Mesurer"},
            {3, 1, 2, C::Bleu, K::Gauche, false,
             "- suite à une interaction "},
            {4, 1, 0, C::Noir, K::Gauche, false,
             "  Si l'amplitude de l'impulsion analogique dépasse le seuil du discriminateur, une impulsion logique est affichée, classée et"},
            {5, 1, 0, C::Noir, K::Gauche, false,
             "  le temps qui la sépare de l'impulsion précédente est indiqué à l'écran."},
            {6, 1, 0, C::Noir, K::Gauche, false,
             "  Si l'amplitude de l'impulsion analogique est inférieure au seuil de discrimination, ou si la tension du détecteur est"},
            {17, 1, 0, C::Noir, K::Gauche, false,
             "  inférieure au seuil d'avalanche, la valeur critique est indiquée."},
            {7, 1, 2, C::Bleu, K::Gauche, false,
             "- en Continu"},
            {8, 1, 0, C::Noir, K::Gauche, false,
             "  Sans interruption, les impulsions logiques restent mémorisées à l'écran."},
            {10, 1, 0, C::Magenta, K::PageCentre, true,
             "La plage sans aucune impulsion logique donne la mesure du temps de résolution de la chaîne."},
            {11, 1, 1, C::Bleu, K::Gauche, false,
             "Arrêter"},
            {12, 1, 0, C::Noir, K::Gauche, false,
             "  L'enregistrement en continu est arrêté."},
            {13, 1, 1, C::Bleu, K::Gauche, false,
             "Effacer"},
            {14, 1, 0, C::Noir, K::Gauche, false,
             "  Les impulsions conservées sont effacées."},
            {15, 1, 1, C::Bleu, K::Gauche, false,
             "Modifier"},
            {16, 1, 2, C::Bleu, K::Gauche, false,
             "- Choix du RC en µs"},
            {19, 1, 2, C::Bleu, K::Gauche, false,
             "- Choix de la H.T. en Volts"},
            {21, 1, 2, C::Bleu, K::Gauche, false,
             "- Choix du Taux des interactions en int/s "},
            {23, 1, 1, C::Bleu, K::Gauche, false,
             "Seuil"},
            {24, 1, 0, C::Noir, K::Gauche, false,
             "  Le seuil de discrimination des impulsions peut être placé entre 4,80 volts et 7,00 volts."},
            {25, 1, 1, C::Bleu, K::Gauche, false,
             "COMPTEUR G.M."},
            {26, 1, 0, C::Noir, K::Gauche, false,
             "  Retour à l'affichage des interactions dans le détecteur."},
            {27, 1, 1, C::Bleu, K::Gauche, false,
             "PREAMPLIFICATEUR"},
            {28, 1, 0, C::Noir, K::Gauche, false,
             "  Retour à l'affichage des impulsions transmises au préamplificateur."},
            {29, 1, 1, C::Bleu, K::Gauche, false,
             "COMPTAGE"},
            {30, 1, 0, C::Noir, K::Gauche, false,
             "  L'impulsion logique est transmise à une électronique de comptage."},
        }};
    return page;
}

// Returns the usage page for the counting view. Its body size follows the screen width rather than
// a fixed factor.
const Page &UTIL04_TXT()
{
    // Body factor 0 selects the screen-dependent body size. Label 10 is the only line in these
    // tables with a page-wide, left-aligned box. The trailing blank in "Seuil " is part of the
    // text, so that label comes out one blank wider than the Seuil heading on the previous page.
    static const Page page{
        "UTILISATION", 0, 0, 1, 0, 0,
        "  Une fois choisi le nombre d'impulsions à compter, le comptage dure le temps qu'il faut pour l'atteindre.  ",
        {
            {2, 1, 1, C::Bleu, K::Gauche, false,
             "Mode"},
            {3, 1, 2, C::Bleu, K::Gauche, false,
             "- prétemps en s :"},
            {4, 1, 0, C::Noir, K::Gauche, false,
             "  Une fois le prétemps choisi, le comptage est effectué."},
            {6, 1, 2, C::Bleu, K::Gauche, false,
             "- précompte en impulsions :"},
            {7, 1, 0, C::Noir, K::Gauche, false,
             "  Une fois choisi le nombre d'impulsions à compter, le comptage dure le temps qu'il faut pour l'atteindre."},
            {9, 1, 1, C::Bleu, K::Gauche, false,
             "Effacer"},
            {10, 1, 0, C::Noir, K::PageGauche, false,
             "  Les valeurs du comptage et du temps sont effacées."},
            {15, 1, 1, C::Bleu, K::Gauche, false,
             "Modifier"},
            {16, 1, 2, C::Bleu, K::Gauche, false,
             "- Choix du RC en µs"},
            {19, 1, 2, C::Bleu, K::Gauche, false,
             "- Choix de la H.T. en Volts"},
            {21, 1, 2, C::Bleu, K::Gauche, false,
             "- Choix du Taux des interactions en int/s "},
            {23, 1, 1, C::Bleu, K::Gauche, false,
             "Seuil "},
            {24, 1, 0, C::Noir, K::Gauche, false,
             "  Le seuil de discrimination des impulsions peut être placé entre 4,80 volts et 7,00 volts."},
            {25, 1, 1, C::Bleu, K::Gauche, false,
             "COMPTEUR G.M."},
            {26, 1, 0, C::Noir, K::Gauche, false,
             "  Retour à l'affichage des interactions dans le détecteur."},
            {27, 1, 1, C::Bleu, K::Gauche, false,
             "PREAMPLIFICATEUR"},
            {28, 1, 0, C::Noir, K::Gauche, false,
             "  Retour à l'affichage des impulsions transmises au préamplificateur."},
            {29, 1, 1, C::Bleu, K::Gauche, false,
             "DISCRIMINATEUR"},
            {30, 1, 0, C::Noir, K::Gauche, false,
             "  Retour à l'affichage des impulsions transmises au discriminateur."},
        }};
    return page;
}

// Returns the detector page. It is the only page whose first line starts one and a half title
// heights under the title.
const Page &DETECT1_TXT()
{
    // The title's Top is half a title height down, and the first line is 1.5 title heights below
    // that. The panel is sized explicitly rather than from the last line. With title height T and
    // ruler height R, it is 3T + 9R tall. Labels 15 and 16 come before 7 and 8, and 16, 7 and 8
    // form one sentence split over three rows. Every line has retrait 0, so the lines' leading
    // blanks alone give the visual indent.
    static const Page page{
        "DETECTEUR", 11, 0.5, 1.5, 3, 9,
        " Une nouvelle série d'interactions des rayonnements dans le détecteur est présentée à l'écran.    ",
        {
            {2, 1, 0, C::Noir, K::Gauche, false,
             "  Le détecteur Geiger-Müller est constitué d'une diode remplie de gaz."},
            {3, 1, 0, C::Noir, K::Gauche, false,
             "  La diode est polarisée par une haute tension (H.T.) à travers une résistance R."},
            {4, 1, 0, C::Noir, K::Gauche, false,
             "  La tension appliquée ne suffit pas à entretenir l'ionisation, et la diode"},
            {5, 1, 0, C::Noir, K::Gauche, false,
             "  se comporte électriquement comme une capacité Cd et physiquement comme"},
            {6, 1, 0, C::Noir, K::Gauche, false,
             "  une chambre d'ionisation à gaz."},
            {9, 1, 0, C::Noir, K::Gauche, false,
             "  L'ionisation produite par le rayonnement s'éteint, la résistance R étant trop grande."},
            {15, 1, 0, C::Noir, K::Gauche, false,
             "  Le potentiel de l'anode se rétablit avec la constante de temps RC :"},
            {16, 1, 0, C::Noir, K::Gauche, false,
             "    - R étant la résistance d'anode (fixée par le constructeur du détecteur)"},
            {7, 1, 0, C::Noir, K::Gauche, false,
             "    - C étant la capacité du détecteur ajoutée aux capacités de câblage et d'entrée du"},
            {8, 1, 0, C::Noir, K::Gauche, false,
             "    préamplificateur."},
        }};
    return page;
}

// Returns the page that explains the avalanche. Its link line is LIEN_AVALANCHE further down.
const Page &AVALANCHE_TXT()
{
    // All seventeen lines use saut 1 and retrait 0, with labels 2 to 18 in order. The text
    // therefore stacks as one solid block, one body line height per row. The panel is 2T + 20R,
    // which reserves more rows than the block itself uses. The markers "( 1 )" to "( 5 )" are
    // plain text inside the lines.
    static const Page page{
        "L'AVALANCHE", 11, 0.5, 1, 2, 20,
        "  Le rayonnement interagit sur les électrons du détecteur. Des ionisations sont crées tout le long de son trajet      ",
        {
            {2, 1, 0, C::Noir, K::Gauche, false,
             "  Le rayonnement interagit avec les électrons du gaz du détecteur."},
            {3, 1, 0, C::Noir, K::Gauche, false,
             "  Des ionisations sont créées tout le long de sa trajectoire ( 1 )."},
            {4, 1, 0, C::Noir, K::Gauche, false,
             "  Le champ électrique de la haute tension (H.T.) accélère vers l'anode les électrons libérés ; ces électrons vont"},
            {5, 1, 0, C::Noir, K::Gauche, false,
             "  à leur tour, par leur énergie cinétique, libérer d'autres électrons, accélérés vers l'anode ( 2 )."},
            {6, 1, 0, C::Noir, K::Gauche, false,
             "  En régime Geiger-Müller, l'énergie cinétique de l'électron suffit à provoquer, près de l'anode,"},
            {7, 1, 0, C::Noir, K::Gauche, false,
             "  une ionisation profonde dans le cortège électronique des atomes du gaz ( 3 )."},
            {8, 1, 0, C::Noir, K::Gauche, false,
             "  En se réorganisant, le cortège émet un photon X ( 4 ) qui, insensible au champ électrique, peut par"},
            {9, 1, 0, C::Noir, K::Gauche, false,
             "  interaction photoélectrique libérer un nouvel électron près de la paroi du détecteur ( 5 )."},
            {10, 1, 0, C::Noir, K::Gauche, false,
             "  Ce nouvel électron est à son tour accéléré vers l'anode : le processus d'avalanche est amorcé."},
            {11, 1, 0, C::Noir, K::Gauche, false,
             "  Le gaz du détecteur s'ionise comme dans un tube à décharge ; le potentiel d'anode chute brutalement"},
            {12, 1, 0, C::Noir, K::Gauche, false,
             "  vers le potentiel d'ionisation du gaz. La résistance R, entre la haute tension et l'anode, étant trop grande,"},
            {13, 1, 0, C::Noir, K::Gauche, false,
             "  ne laisse pas passer un courant suffisant pour entretenir cette ionisation ; l'ionisation"},
            {14, 1, 0, C::Noir, K::Gauche, false,
             "  s'éteint et le tube cesse de conduire. Le potentiel d'anode remonte vers la H.T. avec"},
            {15, 1, 0, C::Noir, K::Gauche, false,
             "  la constante de temps RC."},
            {16, 1, 0, C::Noir, K::Gauche, false,
             "  Pour qu'une nouvelle avalanche se produise, le potentiel d'anode doit dépasser une tension de seuil"},
            {17, 1, 0, C::Noir, K::Gauche, false,
             "  qui dépend des caractéristiques du détecteur (géométrie, nature du gaz, etc.)."},
            {18, 1, 0, C::Noir, K::Gauche, false,
             "  Dans ORVANE, cette tension de seuil a été fixée, arbitrairement, à 500 volts."},
        }};
    return page;
}

// Returns the first practical-work page. It sets two measurement exercises.
const Page &TP1_TXT()
{
    // Section headings are Blue with retrait 2, which shifts them by two body line heights. Each
    // "Remarque:" is Orange at the same indent. Label 8 uses saut 2, so a blank row separates the
    // two exercises: its Top is label 7's Top plus twice label 7's height. The panel is 2T + 15R.
    static const Page page{
        "T.P. 1", 11, 0.5, 1, 2, 15,
        "  Sous l'action du rayonnement, l'avalanche peut avoir lieu si le potentiel d'anode dépasse 500 Volts.  ",
        {
            {2, 1, 2, C::Bleu, K::Gauche, false,
             "Constante de temps RC"},
            {3, 1, 0, C::Noir, K::Gauche, false,
             "  Déterminez la valeur de RC à l'aide des données au curseur :"},
            {4, 1, 0, C::Noir, K::Gauche, false,
             "    - avec un RC connu, pour maîtriser la méthode ;"},
            {5, 1, 0, C::Noir, K::Gauche, false,
             "    - avec « RC 1 » ou « RC 2 », pour trouver sa valeur."},
            {6, 1, 2, C::Orange, K::Gauche, false,
             "Remarque:"},
            {7, 1, 0, C::Noir, K::Gauche, false,
             "  La mesure est plus facile avec H.T. = 1000 Volts et 500 int/s."},
            {8, 2, 2, C::Bleu, K::Gauche, false,
             "Taux maximum des avalanches"},
            {9, 1, 0, C::Noir, K::Gauche, false,
             "  Sous l'action du rayonnement, l'avalanche peut avoir lieu si le potentiel d'anode dépasse 500 Volts."},
            {10, 1, 0, C::Noir, K::Gauche, false,
             "  Déterminez le taux maximum des avalanches :"},
            {11, 1, 0, C::Noir, K::Gauche, false,
             "    - en fonction de la H.T. pour un RC donné ;"},
            {12, 1, 0, C::Noir, K::Gauche, false,
             "    - en fonction de RC pour une H.T. donnée."},
            {13, 1, 2, C::Orange, K::Gauche, false,
             "Remarque:"},
            {14, 1, 0, C::Noir, K::Gauche, false,
             "  La mesure est plus facile avec un taux de 32000 int/s."},
        }};
    return page;
}

// Returns the second practical-work page. It holds one heading and three body lines.
const Page &TP2_TXT()
{
    // With only four lines, the explicit panel of 2T + 5R keeps the box just a little taller than
    // the text. The ruler repeats label 3's sentence between blanks.
    static const Page page{
        "T.P. 2", 11, 0.5, 1, 2, 5,
        "  Déterminez la valeur du temps mort du détecteur (T.M.) à l'aide des données au curseur :  ",
        {
            {2, 1, 2, C::Bleu, K::Gauche, false,
             "Temps Mort du détecteur"},
            {3, 1, 0, C::Noir, K::Gauche, false,
             "  Déterminez la valeur du temps mort du détecteur (T.M.) à l'aide des données au curseur :"},
            {4, 1, 0, C::Noir, K::Gauche, false,
             "    - pour une H.T. donnée, en fonction de RC ;"},
            {5, 1, 0, C::Noir, K::Gauche, false,
             "    - pour un RC donné, en fonction de la H.T."},
        }};
    return page;
}

// Returns the third practical-work page. It asks for one measurement repeated in three settings.
const Page &TP3_TXT()
{
    // The panel is 2T + 6R. The three list lines, labels 4 to 6, each begin with four blanks and a
    // dash and have retrait 0. Their alignment therefore rests on those blanks, not on the indent
    // field.
    static const Page page{
        "T.P. 3", 11, 0.5, 1, 2, 6,
        "  Déterminez la valeur du temps de résolution de la chaîne (T.R.) à l'aide des données au curseur :  ",
        {
            {2, 1, 2, C::Bleu, K::Gauche, false,
             "Temps de Résolution de la chaîne de comptage"},
            {3, 1, 0, C::Noir, K::Gauche, false,
             "  Déterminez la valeur du temps de résolution de la chaîne (T.R.) à l'aide des données au curseur :"},
            {4, 1, 0, C::Noir, K::Gauche, false,
             "    - pour une H.T. et un RC donnés, en fonction du Seuil ;"},
            {5, 1, 0, C::Noir, K::Gauche, false,
             "    - pour un seuil et un RC donnés, en fonction de la H.T. ;"},
            {6, 1, 0, C::Noir, K::Gauche, false,
             "    - pour un seuil et une H.T. donnés, en fonction de RC."},
        }};
    return page;
}

// Returns the fourth practical-work page. It is the longest page, with three exercises.
const Page &TP4_TXT()
{
    // The ruler is label 20's sentence with its leading blanks widened. The page width therefore
    // follows the longest of the repeated list lines (labels 20 and 23). Headings use retrait 3
    // and saut 2, list items use retrait 2 with no leading blank of their own, and label 13 is the
    // one line in a page-wide centred box, not italic. The panel is 2T + 24R, which fits 22
    // stacked rows plus the two blank rows before labels 7 and 17.
    static const Page page{
        "T.P. 4", 11, 0.5, 1, 2, 24,
        "         - pour la même durée, relevez les comptages de « Int/s 1 » et « Int/s 2 » et déduisez-en leurs taux d'interactions.",
        {
            {2, 1, 3, C::Bleu, K::Gauche, false,
             "Comptage en fonction de la H.T. ou tracé du plateau du détecteur"},
            {3, 1, 0, C::Noir, K::Gauche, false,
             "  Utilisez la constante de temps RC = 500 µs et un taux d'interactions de 100 int/s."},
            {4, 1, 0, C::Noir, K::Gauche, false,
             "  Relevez le comptage en fonction de la H.T. appliquée au détecteur :"},
            {5, 1, 2, C::Noir, K::Gauche, false,
             "- pour Seuil = 4.80 Volts ( fonctionnement en T.R de type FIXE )"},
            {6, 1, 2, C::Noir, K::Gauche, false,
             "- pour Seuil = 5.20 Volts (fonctionnement en T.R. de type PARALYSABLE)"},
            {7, 2, 3, C::Bleu, K::Gauche, false,
             "Détermination du T.R.  Méthode des deux sources"},
            {8, 1, 0, C::Noir, K::Gauche, false,
             "  Réglez la H.T. à 1000 Volts, la constante de temps RC à 500 µs et le seuil à 4.80 Volts."},
            {9, 1, 2, C::Noir, K::Gauche, false,
             "- faites un comptage C1 avec la source S1 (taux d'interactions ni1) ;"},
            {10, 1, 2, C::Noir, K::Gauche, false,
             "- faites un comptage C2 avec la source S2 (taux d'interactions ni2) ;"},
            {11, 1, 2, C::Noir, K::Gauche, false,
             "- faites un comptage C12 avec les sources S1 et S2 réunies (taux d'interactions ni12) ;"},
            {12, 1, 2, C::Noir, K::Gauche, false,
             "- exprimez les comptages C1, C2 et C12 en taux de comptage nc1, nc2 et nc12."},
            {13, 1, 0, C::Noir, K::PageCentre, false,
             "Remarque : ni12 = ni1 + ni2   alors que  nc12 < nc1 + nc2"},
            {14, 1, 0, C::Noir, K::Gauche, false,
             "  Sachant que pour un T.R. de type FIXE, nc = ni / (1 + ni . TR), déterminez la valeur du T.R. à partir"},
            {15, 1, 0, C::Noir, K::Gauche, false,
             "  des taux de comptage des trois mesures."},
            {16, 1, 2, C::Noir, K::Gauche, false,
             "- réglez le seuil à 5.40 Volts et déterminez le nouveau T.R."},
            {17, 2, 3, C::Bleu, K::Gauche, false,
             "Pertes de comptage en fonction du taux des interactions"},
            {18, 1, 0, C::Noir, K::Gauche, false,
             "  Réglez la H.T. à 1000 Volts, la constante de temps RC à 500 µs et le seuil à 5.40 Volts."},
            {19, 1, 2, C::Noir, K::Gauche, false,
             "- pour une même durée de comptage, relevez le comptage en fonction du taux des interactions ;"},
            {20, 1, 2, C::Noir, K::Gauche, false,
             "- pour la même durée, relevez les comptages de « Int/s 1 » et « Int/s 2 » et déduisez-en leurs taux d'interactions."},
            {21, 1, 0, C::Noir, K::Gauche, false,
             "  Réglez la H.T. à 1000 Volts, la constante de temps RC à 500 µs et le seuil à 4.80 Volts."},
            {22, 1, 2, C::Noir, K::Gauche, false,
             "- pour une même durée de comptage, relevez le comptage en fonction du taux des interactions ;"},
            {23, 1, 2, C::Noir, K::Gauche, false,
             "- pour la même durée, relevez les comptages de « Int/s 1 » et « Int/s 2 » et déduisez-en leurs taux d'interactions."},
        }};
    return page;
}

// Returns the preamplifier page. Its title sits one full title height down.
const Page &PREAMPLF_TXT()
{
    // The title's Top is one title height down, and the first line is one title height below it.
    // Paragraph openings carry retrait 1, while their continuation lines carry retrait 0 and start
    // with a blank. Labels 15 and 16 precede 7, and label 7 finishes label 16's sentence. The
    // final line combines retrait 1 with a page-wide centred italic box.
    static const Page page{
        "PREAMPLIFICATEUR", 11, 1, 1, 2, 20,
        "Il transforme l'information de la variation de potentiel provoquée par l'avalanche dans le détecteur         ",
        {
            {2, 1, 1, C::Noir, K::Gauche, false,
             "Le préamplificateur est un module électronique de liaison placé entre le détecteur et l'électronique"},
            {3, 1, 0, C::Noir, K::Gauche, false,
             " de comptage."},
            {4, 1, 1, C::Noir, K::Gauche, false,
             "Il transforme l'information de la variation de potentiel provoquée par l'avalanche dans le détecteur"},
            {5, 1, 0, C::Noir, K::Gauche, false,
             " en une impulsion électrique d'amplitude proportionnelle à cette variation, dans un rapport 10."},
            {6, 1, 1, C::Noir, K::Gauche, false,
             "Il permet aussi de transporter cette impulsion à distance."},
            {15, 2, 1, C::Noir, K::Gauche, false,
             "La durée de l'impulsion doit être inférieure au temps mort du détecteur."},
            {16, 1, 1, C::Noir, K::Gauche, false,
             "Le temps mort du détecteur se détermine en mesurant le plus petit écart entre deux"},
            {7, 1, 0, C::Noir, K::Gauche, false,
             " impulsions."},
            {8, 2, 1, C::Noir, K::Gauche, false,
             "Le temps mort (T.M.) dépend de la haute tension appliquée au détecteur, de la constante"},
            {9, 1, 0, C::Noir, K::Gauche, false,
             " de temps RC et de la tension de seuil du détecteur ( 500 V pour ORVANE_12)."},
            {10, 2, 1, C::Noir, K::Gauche, false,
             "Avec ORVANE_12, une avalanche étant prise comme origine des temps, la position de"},
            {11, 1, 0, C::Noir, K::Gauche, false,
             " la suivante est inscrite à l'écran avec son amplitude."},
            {12, 2, 1, C::Noir, K::Gauche, false,
             "Après de nombreuses mesures, une zone sans trace apparaît près de l'origine des temps."},
            {13, 1, 1, C::Noir, K::PageCentre, true,
             "La valeur du T.M. s'obtient en mesurant la largeur de cette zone."},
        }};
    return page;
}

// Returns the discriminator page. It is the first of two pages with a fractional panel factor.
const Page &DISCRIMINI_TXT()
{
    // panneauTitres may be fractional, and here the panel is 2.5T + 11R. Labels 15 and 16 sit
    // between labels 6 and 7, and 16 continues 15's sentence. The three lines on the type of
    // resolution time, labels 7 to 9, share retrait 1, and label 7 alone uses saut 2 to open the
    // group.
    static const Page page{
        "DISCRIMINATEUR", 11, 0.5, 1, 2.5, 11,
        "  Cette transformation n'a lieu que si la valeur de l'impulsion analogique dépasse une tension de seuil.       ",
        {
            {2, 1, 1, C::Noir, K::Gauche, false,
             "Le discriminateur transforme l'impulsion analogique issue du préamplificateur en une"},
            {3, 1, 0, C::Noir, K::Gauche, false,
             " impulsion logique, normalisée en amplitude et en durée."},
            {4, 1, 1, C::Noir, K::Gauche, false,
             "Cette transformation n'a lieu que si la valeur de l'impulsion analogique dépasse une tension de seuil."},
            {5, 1, 1, C::Noir, K::Gauche, false,
             "Avec ce critère, des pertes de comptage s'ajoutent aux pertes dues au temps mort"},
            {6, 1, 0, C::Noir, K::Gauche, false,
             " du détecteur."},
            {15, 1, 1, C::Noir, K::Gauche, false,
             "Un temps de résolution (T.R.) de la chaîne de comptage est alors déterminé"},
            {16, 1, 0, C::Noir, K::Gauche, false,
             "  en mesurant le plus petit intervalle de temps entre deux impulsions comptées."},
            {7, 2, 1, C::Noir, K::Gauche, false,
             "Le type du T.R. dépend de la valeur du seuil :"},
            {8, 1, 1, C::Noir, K::Gauche, false,
             " - un seuil bas donne un type proche d'un T.R. fixe ;"},
            {9, 1, 1, C::Noir, K::Gauche, false,
             " - un seuil placé trop haut le rend paralysable ou cumulatif."},
            {10, 1, 1, C::Noir, K::Gauche, false,
             "La valeur du T.R. dépend de la valeur du seuil."},
        }};
    return page;
}

// Returns the counting page. It is the only page that uses a second title and boxes centred to
// their own text.
const Page &COMPAGE_TXT()
{
    // The ruler is a run of 'x' characters that only fixes the page width. Labels 4 and 6 are
    // sized to their own text, with Left computed to centre them, and they are italic. Label 7 is
    // a second title at the title's size, page-wide and centred, so its retrait of 0 plays no part
    // in its layout. The formula rows use retrait 5, and the extra blanks after "ni" and "nc" line
    // up the two definitions.
    static const Page page{
        "COMPTAGE", 11, 1, 1, 2.5, 15,
        "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
        {
            {2, 1, 0, C::Noir, K::Gauche, false,
             "  Les impulsions peuvent être comptées selon deux modes : "},
            {3, 1, 1, C::Noir, K::Gauche, false,
             "-  en prétemps: la mesure dure le temps imposé."},
            {4, 1, 0, C::Noir, K::CentreeSeule, true,
             "Le nombre d'impulsions comptées est affiché."},
            {5, 1, 1, C::Noir, K::Gauche, false,
             "-  en précompte: la mesure dure le temps nécessaire pour compter le nombre d'impulsions imposé."},
            {6, 1, 0, C::Noir, K::CentreeSeule, true,
             "Le temps mis pour compter ces impulsions est affiché."},
            {7, 2, 0, C::Magenta, K::SousTitre, false,
             "TAUX DE COMPTAGE"},
            {8, 1, 1, C::Noir, K::Gauche, false,
             "  ni    est le nombre d'interactions par seconde dans le détecteur"},
            {9, 1, 1, C::Noir, K::Gauche, false,
             "  nc   est le nombre de coups par seconde après l'action du TR"},
            {10, 2, 1, C::Noir, K::Gauche, false,
             "-  pour un Temps de Résolution de type FIXE"},
            {11, 1, 5, C::Noir, K::Gauche, false,
             "nc  =   ni   /  ( 1 + ni . TR )"},
            {12, 1, 1, C::Noir, K::Gauche, false,
             "-  pour un Temps de Résolution de type CUMULATIF ou RECONDUCTIBLE ou PARALYSABLE"},
            {13, 1, 5, C::Noir, K::Gauche, false,
             "nc  =   ni . Exp(- ni . TR)"},
        }};
    return page;
}

// Text of the link line on the avalanche page. The blank at each end widens its box by one blank
// on either side.
const char *const LIEN_AVALANCHE = " Cliquez pour visualiser l'avalanche ";
// Header text for the software entry in the About box. A_PROPOS_LOGICIEL begins with the same
// words.
const char *const A_PROPOS_ENTETE_LOGICIEL = "Logiciel :";
// Header text for the associated-file entry. A_PROPOS_FICHIER begins with the same words.
const char *const A_PROPOS_ENTETE_FICHIER = "Fichier associé :";
// The program file as it stands in the suite (a Linux executable, no extension).
const char *const A_PROPOS_LOGICIEL = "Logiciel : ORVANE_12";
// Full line for the associated file: the file header followed by the data file name.
const char *const A_PROPOS_FICHIER = "Fichier associé : ORVANE_12.IVD";
// Tooltip of the page lines. Its leading and trailing blanks are part of the string.
const char *const BULLE_FERMER = " Cliquez pour fermer cette page ";
// Tooltip for the overlay and the detector diagram. It has a trailing blank but no leading one.
const char *const BULLE_SORTIR = "Cliquez sur cette page pour en sortir ";
// Tooltip of the white panel. It has the same words as BULLE_SORTIR, but with a leading blank.
// Because it is a separate constant, either text can change without touching the other.
const char *const BULLE_PANNEAU = " Cliquez sur cette page pour en sortir ";
// Tooltip of the avalanche picture. It is padded with one blank at each end, like BULLE_FERMER.
const char *const BULLE_REVENIR = " Cliquez pour revenir aux explications ";

} // namespace orv_pages
