// The input rules of the calibration boxes: the number a box's text holds
// and the key filter that decides what typing may put in a box. They work on
// the boxes' own text; the window applies them.
#pragma once

#include <QString>

namespace boites {

// The leading number of a text, a point as decimal separator ("12." is 12,
// "3854.250" 3854.25); 0 when there is none.
double lireNombre(const QString &texte);
// The number of a box when it is a usable channel or energy: a positive,
// finite number; otherwise false.
bool valeurPositive(const QString &texte, double *valeur = nullptr);

enum class Boite { Canal, Energie };

struct Touche
{
    int code = 0;          // the key to insert; 0 refused
    bool caretFin = false; // put the caret at the end first
    bool entree = false;   // Enter: change to the other box
};

// What a key typed into a calibration box does: Enter changes box and is
// refused; "," is taken as "."; a second point is refused; Backspace on a box
// that holds text deletes its last character; any other key is accepted only
// as a digit, while the text holds at most 7 characters (channel) or 6
// (energy).
Touche filtrerTouche(Boite boite, const QString &texte, int code);

} // namespace boites
