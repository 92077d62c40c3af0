// The texts of the teaching pages, line by line, as tables the page builders
// read, and the alpha-line library. Keep the blanks as they are: the rulers,
// the library's columns and the closing rule count them.
#include "MIRTALE_pages_textes.h"

namespace mirtale_pages {

namespace {
using C = Couleur;
using K = Cadre;
} // namespace

// Each page getter returns a reference to a function-local static, so the Page is built on the
// first call and then lives until the program ends. C++ makes that first construction thread-safe,
// and since nothing is built before the first call, no other file's static initialisers can meet a
// half-built page. Callers may keep the returned reference for as long as they like.
const Page &UTIL01_TXT()
{
    // The four leading values are titre, ajustePolice, hautTitre and sousTitreRealise. Here they
    // mean: no font lowering, the title's Top a quarter of its own height down, and a sub-title at
    // the title's asked size. The ruler is the text of label 5 with two more blanks in front and a
    // blank in place of its full stop. Headings sit at retrait 2, 4 or 6 line heights. Body rows
    // stay at retrait 0 and get their indent from the blanks that open their text.
    static const Page page{
        "UTILISATION", false, 0.25, false,
        "    Un clic donne une nouvelle série d'interactions, avec la collection des charges, d'une durée de 12 ms ",
        {
            {2, 1, 0, C::Noir, K::Gauche,
             "  Les charges sont créées par l'interaction de la particule alpha dans le détecteur."},
            {3, 1, 0, C::Noir, K::Gauche,
             "  Des charges peuvent aussi être injectées par un générateur d'impulsions."},
            {4, 1, 2, C::Bleu, K::Gauche,
             "Série"},
            {5, 1, 0, C::Noir, K::Gauche,
             "  Un clic donne une nouvelle série d'interactions, avec la collection des charges, d'une durée de 12 ms."},
            {6, 1, 2, C::Bleu, K::Gauche,
             "Rayonnements"},
            {7, 1, 4, C::Bleu, K::Gauche,
             "Taux en int/s"},
            {8, 1, 0, C::Noir, K::Gauche,
             "  Le taux des interactions va de 500 int/s à 100000 int/s."},
            {9, 1, 0, C::Noir, K::Gauche,
             "  Cliquez sur le taux d'interactions souhaité."},
            {10, 1, 4, C::Bleu, K::Gauche,
             "Sources ALPHA"},
            {11, 1, 0, C::Noir, K::Gauche,
             "  Sources proposées : 211Bi, 218Po, 220Rn, 222Rn, 226Ra, 233U, 238U et deux sources à identifier."},
            {12, 1, 0, C::Noir, K::Gauche,
             "  Cliquez sur la source à utiliser."},
            {13, 1, 4, C::Bleu, K::Gauche,
             "Générateur d'impulsions"},
            {14, 1, 0, C::Noir, K::Gauche,
             "  Deux types de générateur sont proposés : cliquez sur l'un d'eux."},
            {15, 1, 6, C::Bleu, K::Gauche,
             "Cycliques"},
            {16, 1, 0, C::Noir, K::Gauche,
             "  Les impulsions se succèdent avec une période fixe."},
            {17, 1, 6, C::Bleu, K::Gauche,
             "Aléatoires"},
            {18, 1, 0, C::Noir, K::Gauche,
             "  L'intervalle entre deux impulsions suit la même loi statistique que l'émission alpha"},
            {19, 1, 0, C::Noir, K::Gauche,
             "  d'un émetteur dont la période radioactive est très longue."},
            {20, 1, 6, C::Bleu, K::Gauche,
             "Energie en keV"},
            {21, 1, 0, C::Noir, K::Gauche,
             "  L'amplitude des impulsions est étalonnée directement en keV."},
            {22, 1, 0, C::Noir, K::Gauche,
             "  Cliquez sur la valeur choisie."},
            {23, 1, 2, C::Bleu, K::Gauche,
             "PREAMPLI."},
            {24, 1, 0, C::Noir, K::Gauche,
             "  Un clic conduit à l'analyse des charges telles que le préamplificateur les traite."},
        }};
    return page;
}

// Labels 8 and 10 use saut 2, so each sits one blank row below the line before it. If every row
// has height h and label 2 is at Top t, labels 3 to 7 step down one h each, reaching t + 5h. Label
// 8 then lands at t + 7h, and label 10 at t + 10h.
const Page &UTIL02_TXT()
{
    // The ruler is label 4's text with two blanks added at the end. Label 7 uses
    // Cadre::PageCentre, so the list of decay values is centred in a box as wide as the page
    // rather than starting at the left margin.
    static const Page page{
        "UTILISATION", false, 0.25, false,
        " Pour rester dans la plage de réglage des amplificateurs, cette décroissance doit être normalisée  ",
        {
            {2, 1, 2, C::Bleu, K::Gauche,
             "Constante de décroissance"},
            {3, 1, 0, C::Noir, K::Gauche,
             " Une constante de temps RC fixe la vitesse du retour du signal à 0."},
            {4, 1, 0, C::Noir, K::Gauche,
             " Pour rester dans la plage de réglage des amplificateurs, cette décroissance doit être normalisée"},
            {5, 1, 0, C::Noir, K::Gauche,
             " et la valeur normalisée est voisine de 50 µs."},
            {6, 1, 0, C::Noir, K::Gauche,
             " D'autres valeurs sont proposées pour montrer l'intérêt de cette normalisation :"},
            {7, 1, 0, C::Noir, K::PageCentre,
             " 1µs, 10µs, 40µs, 45µs, 50µs, 55µs, 60µs, 100µs, 500µs, 1000µs, 5000µs."},
            {8, 2, 2, C::Bleu, K::Gauche,
             "DETECTEUR"},
            {9, 1, 0, C::Noir, K::Gauche,
             " Retour aux commandes du détecteur."},
            {10, 2, 2, C::Bleu, K::Gauche,
             "AMPLI."},
            {11, 1, 0, C::Noir, K::Gauche,
             " Les impulsions du préamplificateur sont transmises à un amplificateur"},
            {12, 1, 0, C::Noir, K::Gauche,
             " où elles subissent un traitement par intégration, dérivation, pôle zéro et amplification."},
            {13, 1, 0, C::Noir, K::Gauche,
             " Les impulsions sont ensuite mesurées par un convertisseur analogique-digital."},
        }};
    return page;
}

// The headings use two depths: retrait 2 for the group heading and the navigation names, retrait 3
// for the four settings under it. Labels 15, 17 and 19 have saut 2, so each navigation name is set
// off by one blank row.
const Page &UTIL03_TXT()
{
    // The ruler is label 20's sentence with one blank added after its full stop.
    static const Page page{
        "UTILISATION", false, 0.25, false,
        "  Un oscilloscope numérique garde l'impulsion en mémoire pour un réglage plus fin du pôle zéro. ",
        {
            {2, 1, 2, C::Bleu, K::Gauche,
             "Réglages"},
            {3, 1, 3, C::Bleu, K::Gauche,
             "Intégration"},
            {4, 1, 0, C::Noir, K::Gauche,
             "  Une double intégration de constante de temps RC(Intégration) est appliquée aux impulsions"},
            {5, 1, 0, C::Noir, K::Gauche,
             "  issues du préamplificateur ; la constante est choisie entre 1 µs et 10 µs."},
            {6, 1, 3, C::Bleu, K::Gauche,
             "Dérivation"},
            {7, 1, 0, C::Noir, K::Gauche,
             "  Une dérivation de constante de temps RC(Dérivation) est appliquée au signal intégré."},
            {8, 1, 0, C::Noir, K::Gauche,
             "  Valeurs proposées : 1, 2, 3, 4, 5, 6 ou 10 µs."},
            {9, 1, 3, C::Bleu, K::Gauche,
             "Pôle Zéro"},
            {10, 1, 0, C::Noir, K::Gauche,
             "  Pour compenser le changement de polarité dû à la dérivation, on ajoute au signal dérivé"},
            {11, 1, 0, C::Noir, K::Gauche,
             "  un pourcentage k du signal intégré."},
            {12, 1, 3, C::Bleu, K::Gauche,
             "Amplitude"},
            {13, 1, 0, C::Noir, K::Gauche,
             "  L'amplitude des impulsions varie avec RC(I), RC(D) et k."},
            {14, 1, 0, C::Noir, K::Gauche,
             "  Ces réglages s'accompagnent d'un réglage de l'échelle d'affichage des impulsions."},
            {15, 2, 2, C::Bleu, K::Gauche,
             "DETECTEUR"},
            {16, 1, 0, C::Noir, K::Gauche,
             "  Retour aux commandes du détecteur."},
            {17, 2, 2, C::Bleu, K::Gauche,
             "PREAMPLI."},
            {18, 1, 0, C::Noir, K::Gauche,
             "  Retour aux commandes du préamplificateur."},
            {19, 2, 2, C::Bleu, K::Gauche,
             "P.Z. et GAIN"},
            {20, 1, 0, C::Noir, K::Gauche,
             "  Un oscilloscope numérique garde l'impulsion en mémoire pour un réglage plus fin du pôle zéro."},
        }};
    return page;
}

// The rows are stacked in vector order, not in label order. Labels 23, 24 and 25 finish the
// sentence begun on label 13, so on screen the order is 13, 23, 24, 25, 14, 15 … 22. Label 25 is
// therefore the third row below label 13. Keep the vector order to keep the reading order; the
// label numbers only name the cells.
const Page &UTIL04_TXT()
{
    // The ruler is label 13's text with two blanks added after it. Every row here has saut 1, so
    // the six navigation headings follow their text rows with no blank row between.
    static const Page page{
        "UTILISATION", false, 0.25, false,
        "  Cette fonction supprime ou corrige les impulsions qui s'empilent ; elle dépend des constantes de temps  ",
        {
            {2, 1, 2, C::Bleu, K::Gauche,
             "Pôle Zéro"},
            {3, 1, 0, C::Noir, K::Gauche,
             "  Le pôle zéro se règle avec le générateur cyclique : le signal doit revenir à 0 volt."},
            {4, 1, 2, C::Bleu, K::Gauche,
             "Oscilloscope"},
            {5, 1, 0, C::Noir, K::Gauche,
             "  L'impulsion choisie est visualisée et mesurée sur un oscilloscope numérique."},
            {6, 1, 0, C::Noir, K::Gauche,
             "  L'échelle verticale va de 5 V/div à 1 mV/div."},
            {7, 1, 0, C::Noir, K::Gauche,
             "  L'échelle horizontale est de 5 µs/div : elle couvre les 50 µs qui suivent l'impulsion mesurée."},
            {8, 1, 2, C::Bleu, K::Gauche,
             "Impulsions"},
            {9, 1, 0, C::Noir, K::Gauche,
             "  L'impulsion à analyser est choisie : la précédente ou la suivante."},
            {10, 1, 2, C::Bleu, K::Gauche,
             "Gain"},
            {11, 1, 0, C::Noir, K::Gauche,
             "  Le gain sert à amener l'amplitude de l'impulsion à la valeur souhaitée."},
            {12, 1, 2, C::Bleu, K::Gauche,
             "Rejet de l'impulsion"},
            {13, 1, 0, C::Noir, K::Gauche,
             "  Cette fonction supprime ou corrige les impulsions qui s'empilent ; elle dépend des constantes de temps"},
            {23, 1, 0, C::Noir, K::Gauche,
             "  du préamplificateur, de l'intégrateur et du dérivateur."},
            {24, 1, 0, C::Noir, K::Gauche,
             "  Les constantes de temps sont alors imposées : préamplificateur 50 µs, intégrateur et dérivateur 3 µs."},
            {25, 1, 0, C::Noir, K::Gauche,
             "  Le réglage du pôle zéro se fait alors automatiquement."},
            {14, 1, 2, C::Bleu, K::Gauche,
             "DETECTEUR"},
            {15, 1, 0, C::Noir, K::Gauche,
             "  Retour aux commandes du détecteur (DETECTEUR)."},
            {16, 1, 2, C::Bleu, K::Gauche,
             "PREAMPLI."},
            {17, 1, 0, C::Noir, K::Gauche,
             "  Retour aux commandes du préamplificateur (PREAMPLIFICATEUR)."},
            {18, 1, 2, C::Bleu, K::Gauche,
             "AMPLI."},
            {19, 1, 0, C::Noir, K::Gauche,
             "  Retour aux commandes de l'amplificateur (AMPLIFICATEUR)."},
            {20, 1, 2, C::Bleu, K::Gauche,
             "A.D.C."},
            {21, 1, 0, C::Noir, K::Gauche,
             "  Les impulsions sont transmises à un convertisseur analogique-digital qui les mesure."},
            {22, 1, 0, C::Noir, K::Gauche,
             "  Un programme d'affichage présente les mesures, classées, sous forme de spectre."},
        }};
    return page;
}

// The labels jump from 4 to 7. Positions come from saut alone (Top = previous Top + saut ×
// Height), so the gap leaves no blank row: label 7 lies one row below label 4.
const Page &UTIL05_TXT()
{
    // The ruler is label 11's sentence with two blanks after its full stop.
    static const Page page{
        "UTILISATION", false, 0.25, false,
        "  Le centrage sur le curseur est possible quand la fenêtre d'affichage est inférieure à 4096 canaux.  ",
        {
            {2, 1, 2, C::Bleu, K::Gauche,
             "Réglages"},
            {3, 1, 0, C::Noir, K::Gauche,
             "  Les impulsions sont enregistrées et présentées sous forme de spectre."},
            {4, 1, 0, C::Noir, K::Gauche,
             "  Les réglages du P.Z. et du gain restent accessibles."},
            {7, 1, 2, C::Bleu, K::Gauche,
             "Rayonnements"},
            {8, 1, 0, C::Noir, K::Gauche,
             "  Les impulsions proviennent, au choix, d'une source radioactive ou du générateur d'impulsions."},
            {9, 1, 0, C::Noir, K::Gauche,
             "  Le taux des interactions va de 500 int/s à 100000 int/s."},
            {10, 1, 2, C::Bleu, K::Gauche,
             "Visualisation"},
            {11, 1, 0, C::Noir, K::Gauche,
             "  Le centrage sur le curseur est possible quand la fenêtre d'affichage est inférieure à 4096 canaux."},
            {12, 1, 0, C::Noir, K::Gauche,
             "  L'échelle du contenu des canaux peut être augmentée ou diminuée."},
            {13, 1, 0, C::Noir, K::Gauche,
             "  La largeur de la fenêtre d'affichage va de 4096 à 64 canaux."},
            {14, 1, 2, C::Bleu, K::Gauche,
             "P.Z. et GAIN"},
            {15, 1, 0, C::Noir, K::Gauche,
             "  Retour aux réglages et aux commandes de P.Z. et GAIN."},
            {16, 1, 2, C::Bleu, K::Gauche,
             "SPECTROMETRIE."},
            {17, 1, 0, C::Noir, K::Gauche,
             "  Le programme de spectrométrie sert à l'étalonnage en énergie, en keV par canal."},
        }};
    return page;
}

// The ruler is a sentence from the ADC usage page that none of this page's lines carry. Here it
// serves only as the width measure, so this page ends up about as wide as UTIL05_TXT. Its lines
// are much shorter than that sentence.
const Page &UTIL06_TXT()
{
    // Four short groups, each a retrait-2 heading followed by text rows at saut 1.
    static const Page page{
        "UTILISATION", false, 0.25, false,
        "  Le centrage sur le curseur est possible quand la fenêtre d'affichage est inférieur à 4096 canaux.  ",
        {
            {2, 1, 2, C::Bleu, K::Gauche,
             "Etalonner"},
            {3, 1, 0, C::Noir, K::Gauche,
             "  L'étalonnage en énergie est un polynôme du premier degré : une droite."},
            {4, 1, 0, C::Noir, K::Gauche,
             "  La position est saisie au clavier ou tirée d'une mesure faite avec le programme."},
            {5, 1, 0, C::Noir, K::Gauche,
             "  L'énergie est saisie au clavier ou choisie dans une petite bibliothèque."},
            {6, 1, 2, C::Bleu, K::Gauche,
             "Bibliothèque"},
            {7, 1, 0, C::Noir, K::Gauche,
             "  La bibliothèque donne l'énergie et l'intensité des raies alpha de quelques émetteurs."},
            {8, 1, 2, C::Bleu, K::Gauche,
             "Mesurer"},
            {9, 1, 0, C::Noir, K::Gauche,
             "  La mesure donne la position moyenne ou l'énergie moyenne de la zone marquée."},
            {10, 1, 2, C::Bleu, K::Gauche,
             "A.D.C."},
            {11, 1, 0, C::Noir, K::Gauche,
             "  Retour aux commandes de l'A.D.C."},
        }};
    return page;
}

// Label 2's caption must stay exactly equal to CANAL_ETALON, because that caption is how this page
// is told apart from the other usage pages.
const Page &UTIL07_TXT()
{
    // Label 3 is Cadre::Suite with saut 0, so " ou Energie étalon" is drawn on label 2's row,
    // starting at its right edge. The two pieces read as one blue heading. The long runs of blanks
    // after "Cé =" and "Eé =" in label 4 are part of the text and keep their width. Labels 11 and
    // 12 each open with a blank row. The three indicators are blue rows at retrait 0 that begin
    // with " - ", and their explanations are pushed right by five leading blanks.
    static const Page page{
        "UTILISATION", false, 0.25, false,
        "  Le centrage sur le curseur est possible quand la fenêtre d'affichage est inférieur à 4096 canaux.  ",
        {
            {2, 1, 2, C::Bleu, K::Gauche,
             "Canal étalon"},
            {3, 0, 0, C::Bleu, K::Suite,
             " ou Energie étalon"},
            {4, 1, 0, C::Noir, K::Gauche,
             "  Cliquez sur la donnée à entrer : le canal  Cé =           ou l'énergie  Eé =           en keV."},
            {5, 1, 2, C::Bleu, K::Gauche,
             "MESURER"},
            {6, 1, 0, C::Noir, K::Gauche,
             "  La position est mesurée sur le spectre avec le programme."},
            {7, 1, 2, C::Bleu, K::Gauche,
             "BIBLIOTHEQUE"},
            {8, 1, 0, C::Noir, K::Gauche,
             "  L'énergie est choisie dans la petite bibliothèque."},
            {9, 1, 2, C::Bleu, K::Gauche,
             "ENREGISTRER"},
            {10, 1, 0, C::Noir, K::Gauche,
             "  Le couple canal - énergie entre dans le calcul de la droite d'étalonnage."},
            {11, 2, 0, C::Noir, K::Gauche,
             "  La pente et l'origine de la droite sont données par une régression linéaire (moindres carrés)."},
            {12, 2, 0, C::Noir, K::Gauche,
             "  Trois indicateurs statistiques sont donnés :"},
            {13, 1, 0, C::Bleu, K::Gauche,
             " - Energie calculée  et  Différence"},
            {14, 1, 0, C::Noir, K::Gauche,
             "     La différence est l'écart entre l'énergie étalon et l'énergie calculée par la régression."},
            {15, 1, 0, C::Noir, K::Gauche,
             "     Critère : chaque différence doit rester inférieure à la largeur d'un canal, exprimée en keV."},
            {16, 1, 0, C::Bleu, K::Gauche,
             " - Sigma"},
            {17, 1, 0, C::Noir, K::Gauche,
             "     Sigma est l'écart quadratique moyen des points autour de la droite de régression."},
            {18, 1, 0, C::Bleu, K::Gauche,
             " - r²"},
            {19, 1, 0, C::Noir, K::Gauche,
             "     r² est le carré du coefficient de corrélation de la régression."},
        }};
    return page;
}

// This is the first physics page. ajustePolice is true, so the body font is lowered one point at a
// time until the ruler fits the window. Adding a wider ruler makes the text smaller instead of
// overflowing.
const Page &DETECTEUR_TXT()
{
    // The ruler is label 4's sentence with two extra blanks at each end. Label 5 is a magenta
    // Cadre::SousTitre. With sousTitreRealise false, it takes the title's asked size whatever size
    // the title ends up with. Labels 2 and 3 are centred across the page; the rest are
    // left-aligned.
    static const Page page{
        "DETECTEUR", true, 0.25, false,
        "  La diode se comporte comme une capacité Cd et forme ainsi une chambre d'ionisation solide (Fig. 0).  ",
        {
            {2, 1, 0, C::Noir, K::PageCentre,
             "Le détecteur alpha est réalisé à partir d'une diode au silicium."},
            {3, 1, 0, C::Noir, K::PageCentre,
             "La diode est polarisée en inverse par une tension appliquée à travers une résistance R."},
            {4, 1, 0, C::Noir, K::Gauche,
             "  La diode se comporte comme une capacité Cd et forme ainsi une chambre d'ionisation solide (Fig. 0)."},
            {5, 1, 0, C::Magenta, K::SousTitre,
             "FONCTIONNEMENT"},
            {6, 1, 0, C::Noir, K::Gauche,
             "  Le rayonnement alpha perd son énergie dans le détecteur par interactions avec les électrons."},
            {7, 1, 0, C::Noir, K::Gauche,
             "  Des paires électron-trou sont créées en nombre proportionnel à l'énergie de l'alpha (Fig. 1)."},
            {8, 1, 0, C::Noir, K::Gauche,
             "  Le champ électrique créé par la haute tension (H.T.) sépare ces charges : des charges négatives"},
            {9, 1, 0, C::Noir, K::Gauche,
             "  apparaissent sur l'anode du détecteur (Fig. 2)."},
            {10, 1, 0, C::Noir, K::Gauche,
             "  Les charges s'écoulent ensuite à travers la résistance R vers l'alimentation H.T., avec une"},
            {11, 1, 0, C::Noir, K::Gauche,
             "  constante de temps R C (Fig. 3) ; C est la somme de la capacité du détecteur,"},
            {12, 1, 0, C::Noir, K::Gauche,
             "  de la capacité de liaison détecteur-préamplificateur et de la capacité d'entrée du préamplificateur."},
            {13, 1, 0, C::Noir, K::Gauche,
             "  Le saut de potentiel dû à l'arrivée des charges est proportionnel à l'énergie de l'alpha."},
            {14, 1, 0, C::Noir, K::Gauche,
             "  C'est cette information liée à l'énergie qui est utilisée pour la mesure."},
        }};
    return page;
}

// The title sits half its height down (0.5 instead of 0.25). sousTitreRealise is true, so the
// magenta sub-title at label 7 takes the size the title really got, not the size asked for.
const Page &RADIOACT_TXT()
{
    // The ruler's last sentence differs from label 11 by an 'x' at each end and a capitalised
    // "ALPHA". Editing label 11 therefore does not change the page width; only the ruler does.
    // Every row is centred. Black and blue rows alternate, and the rows with saut 2 (labels 4, 7,
    // 10, 12) open a new group after a blank row.
    static const Page page{
        "RADIOACTIVITE", true, 0.5, true,
        "xL'interaction donne une collection de charges en quantité proportionnelle à l'énergie de l'ALPHAx",
        {
            {2, 1, 0, C::Noir, K::PageCentre,
             "L'instant où un noyau se désintègre est aléatoire"},
            {3, 1, 0, C::Bleu, K::PageCentre,
             "L'intervalle de temps entre deux désintégrations est donc aléatoire"},
            {4, 2, 0, C::Noir, K::PageCentre,
             "L'activité d'une source radioactive est la valeur moyenne"},
            {5, 1, 0, C::Noir, K::PageCentre,
             "du nombre de désintégrations par seconde :"},
            {6, 1, 0, C::Bleu, K::PageCentre,
             "1 becquerel (Bq) = 1 désintégration par seconde en moyenne (1 d.p.s.)"},
            {7, 2, 0, C::Magenta, K::SousTitre,
             "INTERACTION, COLLECTION, IMPULSION"},
            {8, 1, 0, C::Noir, K::PageCentre,
             "Les alphas sont émis avec la même probabilité dans toutes les directions autour de la source"},
            {9, 1, 0, C::Bleu, K::PageCentre,
             "Seul le rayonnement émis dans l'angle solide source - détecteur est détecté"},
            {10, 2, 0, C::Noir, K::PageCentre,
             "Les alphas perdent leur énergie dans le détecteur"},
            {11, 1, 0, C::Bleu, K::PageCentre,
             "L'interaction donne une collection de charges en quantité proportionnelle à l'énergie de l'alpha"},
            {12, 2, 0, C::Noir, K::PageCentre,
             "Avec ces charges, une impulsion électrique est créée"},
            {13, 1, 0, C::Bleu, K::PageCentre,
             "L'amplitude de l'impulsion est directement proportionnelle à l'énergie de l'alpha"},
        }};
    return page;
}

// The shortest physics page. Six left-aligned black rows, one after another, under a font-adjusted
// title.
const Page &PREAMPLF_TXT()
{
    // The ruler is label 2's sentence with two more blanks at each end.
    static const Page page{
        "PREAMPLIFICATEUR", true, 0.25, false,
        "  Le préamplificateur est un module électronique de liaison placé entre le détecteur et l'amplificateur.  ",
        {
            {2, 1, 0, C::Noir, K::Gauche,
             "  Le préamplificateur est un module électronique de liaison placé entre le détecteur et l'amplificateur."},
            {3, 1, 0, C::Noir, K::Gauche,
             "  Il transforme la charge collectée en une impulsion de tension."},
            {4, 1, 0, C::Noir, K::Gauche,
             "  Cette impulsion est normalisée dans son évolution temporelle pour convenir aux amplificateurs."},
            {5, 1, 0, C::Noir, K::Gauche,
             "  Le temps de montée est lié au temps de collection des charges."},
            {6, 1, 0, C::Noir, K::Gauche,
             "  Le temps de descente est fixé par une constante de temps RC (environ 50 µs)."},
            {7, 1, 0, C::Noir, K::Gauche,
             "  Il permet aussi de transmettre l'impulsion à distance."},
        }};
    return page;
}

// Every row here has retrait 0, so the list indents are made only with blanks inside the text.
// Dash items start with "  - ", and their continuation rows start with four or five blanks to sit
// under the words after the dash. Changing those blanks shifts the rows sideways.
const Page &AMPLIFIF_TXT()
{
    // The ruler is label 13's sentence with two blanks added at the end. Rows 7, 15, 17 and 18
    // have saut 2 and so open new paragraphs after a blank row. Rows 10 to 14 continue the
    // paragraph about derivation and pole-zero.
    static const Page page{
        "AMPLIFICATEUR", true, 0.25, false,
        " Le réglage du pôle zéro (P.Z.) se fait avec un générateur appliqué au détecteur, et s'observe  ",
        {
            {2, 1, 0, C::Noir, K::Gauche,
             " Le signal issu du préamplificateur n'est pas adapté à la mesure :"},
            {3, 1, 0, C::Noir, K::Gauche,
             "  - le front de montée, d'une fraction de µs, ne peut pas être mesuré correctement par le"},
            {4, 1, 0, C::Noir, K::Gauche,
             "     convertisseur analogique-digital (C.A.D., en anglais A.D.C.) ;"},
            {5, 1, 0, C::Noir, K::Gauche,
             "  - une constante de temps de retour à zéro trop longue favorise l'empilement des"},
            {6, 1, 0, C::Noir, K::Gauche,
             "    impulsions et fausse la mesure de leur amplitude par le C.A.D."},
            {7, 2, 0, C::Noir, K::Gauche,
             " Le premier rôle de l'amplificateur de mesure d'énergie est de modifier la forme du signal :"},
            {8, 1, 0, C::Noir, K::Gauche,
             "  - par intégration (Ri.Ci(I1) et Ri.Ci(I2)) pour ralentir l'évolution du signal électrique ;"},
            {9, 1, 0, C::Noir, K::Gauche,
             "  - par dérivation (Rd.Cd(D)) pour un retour plus rapide à zéro."},
            {10, 1, 0, C::Noir, K::Gauche,
             " Avec la dérivation, le signe change quand l'impulsion passe par son maximum,"},
            {11, 1, 0, C::Noir, K::Gauche,
             " mais la durée totale de l'impulsion traitée reste la même ; pour compenser ce changement"},
            {12, 1, 0, C::Noir, K::Gauche,
             " de signe, on fait la somme du signal dérivé et d'une fraction (K) du signal intégré."},
            {13, 1, 0, C::Noir, K::Gauche,
             " Le réglage du pôle zéro (P.Z.) se fait avec un générateur appliqué au détecteur, et s'observe"},
            {14, 1, 0, C::Noir, K::Gauche,
             " avec un oscilloscope branché sur la sortie de l'amplificateur."},
            {15, 2, 0, C::Noir, K::Gauche,
             " Le second rôle est de donner aux impulsions une amplification correcte (G) pour qu'elles"},
            {16, 1, 0, C::Noir, K::Gauche,
             " puissent être mesurées par le convertisseur analogique-digital."},
            {17, 2, 0, C::Noir, K::Gauche,
             " Selon le type de détecteur ou de C.A.D., une inversion (A) de l'impulsion peut s'imposer."},
            {18, 2, 0, C::Noir, K::Gauche,
             " Une fonction de rejet d'impulsions (R.I.) utilise une logique temporelle qui interdit ou modifie"},
            {19, 1, 0, C::Noir, K::Gauche,
             "  la mesure selon l'intervalle qui sépare l'impulsion de la précédente et de la suivante."},
        }};
    return page;
}

// Each Isotope holds its cell label, its caption, its row colour as red, green and blue values,
// the etalonnage flag and its lines. Each Raie holds its cell label, its caption, its energy as
// text and the same energy as a number in keV.
const std::vector<Isotope> &BIBLIOTHEQUE()
{
    // Labels run without a gap from 3 to 33 in reading order: each isotope's cell, then the cells
    // of its lines. The first seven isotopes alternate between the colours (255, 255, 0) and (0,
    // 255, 0). They have etalonnage false, and they are the same seven sources named on
    // UTIL01_TXT. The last two isotopes have etalonnage true and their own colours, so they are
    // listed only while a calibration is in use. An intensity below 10 gets two more blanks in
    // front, so "5.5" sits under the "94.5" above it. Within an isotope, lines are ordered by
    // intensity, not energy. For example, 239Pu lists 4448 keV at 0.2 % before 5076 keV at 0.1 %.
    // Each energie string and its E value must stay equal. 238U's second line shows the decimal
    // form, with "4153.5" and 4153.5. Its caption loses a blank after the wider number so the
    // intensity column keeps its place.
    static const std::vector<Isotope> table{
        {3, "      211 Bi 83        2.14 m               ", 255, 255, 0, false,
         {
             {4, "    6623                       84.00                                 ", "6623", 6623},
             {5, "    6279                       16.00                                 ", "6279", 6279},
         }},
        {6, "      218 Po 84       3.05 m                 ", 0, 255, 0, false,
         {
             {7, "    6002                       99.98                                 ", "6002", 6002},
         }},
        {8, "      220 Rn 86       55.5 s                 ", 255, 255, 0, false,
         {
             {9, "    6228                       99.9                                  ", "6228", 6228},
         }},
        {10, "      222 Rn 86       3.8 j                             ", 0, 255, 0, false,
         {
             {11, "    5489                       99.9                                 ", "5489", 5489},
         }},
        {12, "      226 Ra 88       1600 a                ", 255, 255, 0, false,
         {
             {13, "    4784                       94.5                                 ", "4784", 4784},
             {14, "    4602                         5.5                                ", "4602", 4602},
         }},
        {15, "      233 U 92          69.8 a                                    ", 0, 255, 0, false,
         {
             {16, "    4824                       84.40                                ", "4824", 4824},
             {17, "    4783                       13.20                                ", "4783", 4783},
             {18, "    4729                         1.60                               ", "4729", 4729},
         }},
        {19, "      238 U 92          4.47 10^9 a         ", 255, 255, 0, false,
         {
             {20, "    4202                       79.0                                 ", "4202", 4202},
             {21, "    4153.5                    21.0                                  ", "4153.5", 4153.5},
         }},
        {22, "      239 Pu 94        24100 a              ", 255, 0, 255, true,
         {
             {23, "    5156                       73.0                                 ", "5156", 5156},
             {24, "    5143                       15.0                                 ", "5143", 5143},
             {25, "    5105                       11.7                                 ", "5105", 5105},
             {26, "    4448                         0.2                                ", "4448", 4448},
             {27, "    5076                         0.1                                ", "5076", 5076},
         }},
        {28, "      241 Am 95       432.7 a               ", 0, 255, 255, true,
         {
             {29, "    5486                       85.2                                 ", "5486", 5486},
             {30, "    5443                       12.8                                 ", "5443", 5443},
             {31, "    5388                         1.4                                ", "5388", 5388},
             {32, "    5544                         0.3                                ", "5544", 5544},
             {33, "    5512                         0.2                                ", "5512", 5512},
         }},
    };
    // Like the pages, the table is a const function-local static. Its elements are never added or
    // removed, so references or pointers to an Isotope or Raie stay valid for the life of the
    // program.
    return table;
}

// This text must match label 2 of UTIL07_TXT byte for byte, accented é included in the same UTF-8
// form. Otherwise the calibration panel's usage page is no longer recognised.
const char *const CANAL_ETALON = "Canal étalon";
// The blank pairs on each side are part of the button's caption and widen it.
const char *const BOUTON_SCHEMA = "  SCHEMA  ";
const char *const BULLE_SCHEMA = " Cliquez pour visualiser le schéma de l'amplificateur ";
// The library window's title; the two blanks between its words are kept as written.
const char *const BIBLIO_TITRE = "SOURCES  ALPHA";
// The same column headings as BIBLIO_ENTETE, but ending in three blanks where BIBLIO_ENTETE ends
// in seven. The measured width is therefore four blanks narrower than the header line. The blanks
// between headings fix where each library column begins.
const char *const BIBLIO_REGLE = "         Isotope       Période         Energie en KeV       Intensité en %   ";
const char *const BIBLIO_ENTETE = "         Isotope       Période         Energie en KeV       Intensité en %       ";
// The width of this caption, leading blank included, is what places the start of the
// measured-energy line, so trimming it moves that line.
const char *const BIBLIO_MESURE = " Energie mesuré:";
// The header words that open A_PROPOS_LOGICIEL and A_PROPOS_FICHIER. Each must stay an exact
// prefix of its full line.
const char *const A_PROPOS_ENTETE_LOGICIEL = "Logiciel :";
const char *const A_PROPOS_ENTETE_FICHIER = "Fichier associé :";
// The about page's two full lines, each beginning with its header word above.
const char *const A_PROPOS_LOGICIEL = "Logiciel : MIRTALE_12";
const char *const A_PROPOS_FICHIER = "Fichier associé : MIRTALE_12.IVD";
// A_PROPOS_FICHIER, the longer of the two about lines, with ten blanks added on each side. It
// gives the about page its margins.
const char *const A_PROPOS_REGLE = "          Fichier associé : MIRTALE_12.IVD          ";
// The tooltip texts keep their leading and trailing blanks, which pad the tooltip box. Which item
// shows each one is listed beside its declaration.
const char *const BULLE_FERMER = " Cliquez pour fermer cette page ";
const char *const BULLE_SORTIR = " Cliquez pour sortir de cette page ";
const char *const BULLE_ENERGIE = "Cliquez pour utiliser cette énergie ";
const char *const BULLE_EFFACER = " Cliquez pour effacer ";
const char *const BULLE_RETOUR_AMPLI = " Cliquez pour retourner à l'amplificateur ";

// Paths of the stored pictures. The header gives the pixel sizes of the detector and amplifier
// pictures; this synoptic picture has no size constant.
const char *const IMAGE_SYNOPTIQUE = ":/mirtale/pages/synoptique.svg";
const char *const IMAGE_DETECTEUR = ":/mirtale/pages/detecteur.svg";
const char *const IMAGE_AMPLI = ":/mirtale/pages/amplificateur.svg";

} // namespace mirtale_pages
