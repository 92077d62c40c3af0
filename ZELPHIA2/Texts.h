// The launcher's own texts, exactly as the user reads them (blanks included).
#pragma once

namespace zelphia2 {

inline constexpr char CAPTION_FORM[] = "ZELPHIA2";
inline constexpr char TEXTE_TITRE[] = "ZELPHIA2 : Nuvelorium 2";
inline constexpr char TEXTE_FIN[] = "  Quitter  ";
inline constexpr char TEXTE_ERREUR[] = " ERREUR . Il manque un fichier. Effectuez une nouvelle installation de ZELPHIA2 ";
// A start the system refuses (%1 the simulator's name, %2 what is short, or
// what to do about the limit reached), and a simulator that ends in failure
// within its start-up, then once its window is up (%1 its name, %2 its
// status or the signal that ended it; the reason it gives follows).
inline constexpr char TEXTE_REFUS[] = "Le système refuse de démarrer %1 : %2.";
inline constexpr char TEXTE_ARRET_STATUT[] = "%1 s'est arrêté dès son démarrage, avec le statut %2.";
inline constexpr char TEXTE_ARRET_SIGNAL[] = "%1 s'est arrêté dès son démarrage, sur le signal %2.";
inline constexpr char TEXTE_ARRET_USAGE_STATUT[] = "%1 s'est arrêté en cours d'utilisation, avec le statut %2.";
inline constexpr char TEXTE_ARRET_USAGE_SIGNAL[] = "%1 s'est arrêté en cours d'utilisation, sur le signal %2.";
// What the refusal is about where it is not a limit on tasks (%2 of
// TEXTE_REFUS): the launcher's own limit of open files, the system's, memory.
inline constexpr char TEXTE_LIMITE_FICHIERS[] = "relevez la limite de fichiers ouverts du lanceur (ulimit -n)";
inline constexpr char TEXTE_FICHIERS_SYSTEME[] = "la limite de fichiers ouverts du système est atteinte (/proc/sys/fs/file-max)";
inline constexpr char TEXTE_MEMOIRE[] = "la mémoire manque";
// Any other refusal (%1 the system's error number).
inline constexpr char TEXTE_ERREUR_SYSTEME[] = "erreur %1 du système (errno)";
// Told on the standard error where what waited for it had to be dropped
// (%1 the bytes dropped).
inline constexpr char TEXTE_PERDUS[] = "ZELPHIA2 : la sortie d'erreur ne prenait plus rien, %1 octets de messages perdus.";
inline constexpr char TEXTE_LABEL1[] = "Les sources radioactives, le détecteur et l'électronique sont créés par logiciel.";
inline constexpr char TEXTE_LABEL2[] = "  L'ensemble comprend  3 applications :";
inline constexpr char TEXTE_LABEL3[] = "   -  ORVANE ";
inline constexpr char TEXTE_LABEL4[] = ":    influence de la H.T., de la résistance de charge, et du seuil de l'électronique    ";
inline constexpr char TEXTE_LABEL5[] = "   -  PELDRIN   ";
inline constexpr char TEXTE_LABEL6[] = ":    influence de la nature du temps de résolution sur le comptage ";
inline constexpr char TEXTE_LABEL7[] = "   -  MIRTALE ";
inline constexpr char TEXTE_LABEL8[] = ":    réglage d'un amplificateur de spectrométrie, influence sur un spectre ALPHA  ";
inline constexpr char TEXTE_LABEL15[] = " Cliquez sur le nom de l'application à utiliser ";
inline constexpr char TEXTE_ORVANE_LABEL[] = " ORVANE ";
inline constexpr char TEXTE_SOLBEQ_LABEL[] = " PELDRIN ";
inline constexpr char TEXTE_MIRTALE_LABEL[] = " MIRTALE ";
inline constexpr char BULLE_ORVANE[] = " Cliquez pour utiliser ORVANE ";
inline constexpr char BULLE_PELDRIN[] = " Cliquez pour utiliser PELDRIN ";
inline constexpr char BULLE_MIRTALE[] = " Cliquez pour utiliser MIRTALE ";

} // namespace zelphia2
