// The input rules of the calibration boxes: the number a box's text holds,
// the key filter that decides what typing may put in a box, the check that
// keeps any other change (a paste) to what typing may give, and the form in
// which the pairs table writes its numbers so that they read back exactly.
// They work on the boxes' own text; the window applies them.
#pragma once

#include <QString>

class QLineEdit;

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

// Whether a box may hold a text: what typing may give (digits, at most 8 in
// the channel box and 7 in the energy box, and one point), after the blank
// that leads a number the program wrote there.
bool texteAdmis(Boite boite, const QString &texte);
// Every change of the box's text made by the user (typing, a paste by keys
// or by the mouse, undoing) is refused when the text would not be admitted.
// Text the program writes is not checked.
void filtrerChangements(QLineEdit &boite, Boite genre);

// A number of the pairs table in number form (a leading blank when not
// negative, no zero before the point), with up to 15 significant digits and
// never an exponent: lireNombre reads back the value written (".00001", not
// "1E-05", which would read 1).
QString ecrireNombre(double v);

} // namespace boites
