// The energy calibration panel: channel and energy pairs typed, measured as
// the mean of a zone or taken from the alpha-line library, kept in the pairs
// table; the least-squares line through them with its slope, origin, r² and
// sigma; the pair actions (modify, erase, leave out, take back), each
// confirmed or cancelled; and the two ways out, with or without the
// calibration.
#include "MIRTALE.h"

#include "MIRTALE_saisie.h"
#include "MIRTALE_spectre_outils.h"
#include "Fitting.h"
#include "Numbers.h"
#include "Spectrometrie.h"

#include <QSignalBlocker>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

using namespace Qt::Literals::StringLiterals;
using zc::PALETTE_16;

namespace {

// Prompt shown when the panel opens, after a pair action is confirmed, and after a cancel; the
// opening passes the height from hauteurMot1 instead of the quit label's height.
const QString INVITE_OUVERTURE =
    u"Cliquez sur  (Canal étalon)  ou sur  (Energie étalon)  pour choisir la donnée à entrer"_s;
// Shown whenever the channel box is offered, whether from ETALON_02 or from a click in the box
// itself.
const QString INVITE_CANAL =
    u"Entrez la valeur du canal, ou cliquez sur  MESURER  pour déterminer une position moyenne"_s;
const QString INVITE_ENERGIE =
    u"Entrez l'énergie liée au canal, ou cliquez sur  BIBLIOTEQUE  pour y rechercher une énergie"_s;
// Shown while a confirmed modification loads the row's channel and energy back into the boxes.
const QString INVITE_MODIFIER =
    u"Cliquez sur  (Canal étalon)  ou sur  (Energie étalon)  pour choisir la donnée à modifier"_s;
// CALCULS_ETALON picks one of these refusals from the fit's conclusion, and falls back to
// REFUS_SAISIE for any other conclusion that is not a line.
const QString REFUS_CANAUX = u" Tous les canaux ont la même valeur ! "_s;
const QString REFUS_ENERGIES = u" Tous les canaux ont la même énergie !"_s;
const QString REFUS_PENTE = u"La pente de la droite est négative ! Vérifiez vos données"_s;
const QString REFUS_PENTE_NULLE = u"La pente de la droite est nulle ! Vérifiez vos données"_s;
// A pair is only stored with a channel and an energy above zero.
const QString REFUS_SAISIE = u" Le canal et l'énergie doivent être des nombres positifs ! "_s;

// A key typed in an entry box, through its filter: Enter is taken and runs
// the box's own command; any other key is kept, changed or refused (0).
void toucheBoite(zc::TextBox &boite, boites::Boite genre, int &keyAscii, const std::function<void()> &entree)
{
    // The filter returns whether the key is Enter, whether the caret must go to the end first, and
    // the code to keep (0 refuses it).
    const boites::Touche t = boites::filtrerTouche(genre, boite.Text(), keyAscii);
    // Setting keyAscii to 0 before the command runs stops Enter from reaching the box. For the
    // channel box the command opens the energy entry, and for the energy box it opens the channel
    // entry, so Enter moves between the two.
    if (t.entree) {
        keyAscii = 0;
        entree();
        return;
    }
    // The caret is moved before the kept code is handed back, so the key lands at the end of the
    // text.
    if (t.caretFin)
        boite.end(false);
    keyAscii = t.code;
}

// The four pair actions: label, mode, captions and tooltips.
struct Action
{
    // Member pointer to the action's label on the window, reached as w.*a.label, so one table
    // entry serves each of the four labels.
    zc::Label *MIRTALE::*label;
    // Value stored in ETALON_I while the action waits for a row: 6 modify, 3 erase, 4 leave out, 5
    // take back. ETALON_I is 1 for channel entry and 2 for energy entry.
    int mode;
    // Idle caption and its tooltip, restored by auRepos.
    const char16_t *repos;
    const char16_t *bulleRepos;
    // Caption shown once a row is chosen. clicAction compares the label's caption with it to tell
    // a confirming click from a first click.
    const char16_t *confirme;
    const char16_t *bulleConfirme;
    // The prompt while a row is being chosen, then the prompt once the row is chosen.
    const char16_t *choix;
    const char16_t *confirmation;
};

// Looping over this table shows or hides all four action labels at once.
const std::array<Action, 4> ACTIONS = {{
    {&MIRTALE::ETALON_MODIF, 6, u"Modifier un couple", u" Cliquez pour choisir le couple à modifier ",
     u" MODIFIER ", u" Cliquez sur MODIFIER pour confirmer ",
     u"Cliquez sur l'indice du couple  (Canal-Energie)  à modifier ou cliquez sur  ANNULER",
     u"Cliquez sur  MODIFIER  pour confirmer votre action ou cliquez sur ANNULER"},
    {&MIRTALE::ETALON_EFF, 3, u"Effacer un couple", u" Cliquez pour choisir le couple à effacer ", u" EFFACER ",
     u" Cliquez sur EFFACER pour confirmer ",
     u"Cliquez sur l'indice du couple (Canal-Energie) à effacer ou cliquez sur ANNULER",
     u"Cliquez sur  EFFACER  pour confirmer votre action ou sur ANNULER"},
    {&MIRTALE::ETALON_PASUTIL, 4, u"Ne pas utiliser un couple",
     u" Cliquez pour choisir le couple à ne pas utiliser pour l'étalonnage ", u" RETIRER ",
     u" Cliquez sur RETIRER pour confirmer ",
     u"Cliquez sur l'indice du couple (Canal-Energie) à ne pas utiliser ou cliquez sur  ANNULER",
     u"Cliquez sur  RETIRER  pour ne pas utiliser le couple ou cliquez sur ANNULER"},
    {&MIRTALE::ETALON_REUTIL, 5, u"Réutiliser un couple",
     u" Cliquez pour choisir le couple à réutiliser pour l'étalonnage ", u" REUTILISER ",
     u" Cliquez sur REUTILISER pour confirmer ",
     u"Cliquez sur l'indice du couple (Canal-Energie) à réutiliser pour l'étalonnage ou cliquez su ANNULER",
     u"Cliquez sur  REUTILISER  pour réutiliser le couple ou cliquez sur ANNULER"},
}};

// Linear lookup by mode. A mode not in the table gets the modify entry (ACTIONS[0]);
// MOD_DES_DONNEES checks the mode before calling.
const Action &action(int mode)
{
    for (const Action &a : ACTIONS)
        if (a.mode == mode)
            return a;
    return ACTIONS[0];
}

// The five parallel columns of the pairs table: index, channel, energy, computed energy and
// deviation. Row r of each describes the same pair, so they are always selected and filled
// together.
std::array<zc::ListBox *, 5> listes(MIRTALE &w)
{
    return {w.ETALON_INDICE, w.ETALON_List2, w.ETALON_List3, w.ETALON_List4, w.ETALON_List5};
}

// Entry widgets hidden together while an action chooses a row. ETALON_06's click puts the focus in
// the energy box.
std::array<QWidget *, 8> saisie(MIRTALE &w)
{
    return {w.ETALON_CANAL_1_Label, w.ETALON_CANAL_1, w.ETALON_MESURER, w.ETAL_ENERGIE_E_Label,
            w.ETALON_ENERGIE_E,     w.ETALON_06,      w.ETALON_TABLE,   w.ETALON_VALIDER};
}

// Slope, origin, sigma and r² captions, in that order, as CALCULS_ETALON writes them.
std::array<zc::Label *, 4> resultats(MIRTALE &w) { return {w.ETALON_20, w.ETALON_21, w.ETALON_22, w.ETALON_23}; }

// A result written whole inside the panel: in the command size where it
// fits, else in the largest whole size below it where it does (a slope of
// hundreds of millions of keV per channel makes a caption twice the room),
// its left edge kept and its text as the fit writes it.
void ecrireResultat(MIRTALE &w, zc::Label *l, const QString &texte)
{
    // The size is reset before each write, so a caption shrunk for a long earlier result grows
    // back when a shorter one fits.
    l->setFontSize(w.TAILLE_COMMANDES());
    l->setCaption(texte);
    const double bord = w.ETALONNAGE_0->Width();
    // Fits when the label's right edge does not pass the panel's width.
    const auto tient = [&] { return !(l->Left() + l->Width() > bord); };
    if (!tient())
        zc::AJUSTEMENT_POLICE(*l, static_cast<int>(std::floor(w.TAILLE_COMMANDES())), tient);
}

// A prompt of the panel: white band one quit-label high (or `hauteur`),
// light blue text centred, measured in the window's font.
void invitePanneau(MIRTALE &w, const QString &texte, double hauteur = 0)
{
    // Height and width are worked out here, so callers pass only the text.
    spectre::invite(w, texte, hauteur > 0 ? hauteur : w.FIN->Height(), spectre::largeurFenetre(w, texte));
}

void deselectionner(MIRTALE &w)
{
    // Signals are blocked so that clearing a row does not raise currentRowChanged. Otherwise
    // ETALON_LISTE_Choix would run and could open a confirmation.
    for (zc::ListBox *l : listes(w)) {
        const QSignalBlocker b(l);
        l->setCurrentRow(-1);
        l->clearSelection();
    }
}

// Rows out of range are ignored, so a stale INDICE_I or an empty table writes nothing.
void setTexte(zc::ListBox *l, int r, const QString &t)
{
    if (r >= 0 && r < l->count())
        l->item(r)->setText(t);
}

void placerIndice(MIRTALE &w, long long numero)
{
    // The caption shows a one-based pair number: row 0 appears as "Indice = 1".
    w.INDICE_Label->setCaption(u"  Indice ="_s + zc::FORMAT_NOMBRE(numero) + u"  "_s);
    // Centred in the space left of ETALON_08. For example, with ETALON_08 at 300 and a label 100
    // wide, the left edge is (300 − 100) / 2 = 100.
    w.INDICE_Label->setLeft((w.ETALON_08->Left() - w.INDICE_Label->Width()) / 2);
    w.INDICE_Label->setVisible(true);
}

// Number the next stored pair would get: with 3 rows it shows "Indice = 4".
void indiceSuivant(MIRTALE &w) { placerIndice(w, w.ETALON_INDICE->count() + 1LL); }

// An action label back to its idle caption, in the column of `modele`.
void auRepos(MIRTALE &w, const Action &a, double gauche, double largeur)
{
    zc::Label *l = w.*a.label;
    l->setCaption(QString::fromUtf16(a.repos));
    l->setToolTip(QString::fromUtf16(a.bulleRepos));
    // Width and left are restored as well as the caption, because MOD_DES_DONNEES resizes the
    // label to its confirm caption and moves it.
    l->setWidth(largeur);
    l->setLeft(gauche);
}

// The channel and energy choices are enabled or disabled together with the two exits. While an
// action is pending both pairs are disabled, so the panel cannot be left mid-action.
void choixEtSorties(MIRTALE &w, bool choix, bool sorties)
{
    w.ETALON_02->setEnabled(choix);
    w.ETALON_04->setEnabled(choix);
    w.ETALON_SORTIR->setEnabled(sorties);
    w.ETALON_UTIL->setEnabled(sorties);
}

} // namespace

// ---------------------------------------------------------------------------
// Handlers bound at start
// ---------------------------------------------------------------------------

void MIRTALE::RELIER_SPECTROMETRE()
{
    // Binds a label's click to a parameterless member function of this window.
    auto clic = [this](zc::Label *l, void (MIRTALE::*f)()) { l->onClick = [this, f] { (this->*f)(); }; };
    clic(ETALON_02, &MIRTALE::ETALON_02_Click);
    clic(ETALON_04, &MIRTALE::ETALON_04_Click);
    clic(ETALON_TABLE, &MIRTALE::ETALON_TABLE_Click);
    clic(ETALON_VALIDER, &MIRTALE::ETALON_VALIDER_Click);
    clic(ETALON_UTIL, &MIRTALE::ETALON_UTIL_Click);
    clic(ETALON_SORTIR, &MIRTALE::ETALON_SORTIR_Click);
    clic(ETALON_MODIF, &MIRTALE::ETALON_MODIF_Click);
    clic(ETALON_EFF, &MIRTALE::ETALON_EFF_Click);
    clic(ETALON_PASUTIL, &MIRTALE::ETALON_PASUTIL_Click);
    clic(ETALON_REUTIL, &MIRTALE::ETALON_REUTIL_Click);
    clic(ETALON_ANNULER, &MIRTALE::ETALON_ANNULER_Click);
    // Clicking a box's caption label puts the focus in its box.
    ETALON_CANAL_1_Label->onClick = [this] { ETALON_CANAL_1->setFocus(); };
    ETALON_06->onClick = [this] { ETALON_ENERGIE_E->setFocus(); };
    for (zc::TextBox *b : {ETALON_CANAL_1, ETALON_ENERGIE_E}) {
        // Keys typed pass through the filters; a paste (by keys or by the
        // mouse) only when it gives what typing may give; nothing is dropped.
        b->setContextMenuPolicy(Qt::NoContextMenu);
        // Drops are refused, so text can enter only through keys or a filtered paste.
        b->setAcceptDrops(false);
    }
    // Each box gets the change filter for its own kind of value, so a paste is checked by the same
    // rule as typing.
    boites::filtrerChangements(*ETALON_CANAL_1, boites::Boite::Canal);
    boites::filtrerChangements(*ETALON_ENERGIE_E, boites::Boite::Energie);
    ETALON_CANAL_1->onKeyPress = [this](int &k) { ETALON_CANAL_1_KeyPress(k); };
    ETALON_ENERGIE_E->onKeyPress = [this](int &k) { ETALON_ENERGIE_E_KeyPress(k); };
    ETALON_CANAL_1->onClick = [this] { ETALON_CANAL_1_Click(); };
    ETALON_ENERGIE_E->onClick = [this] { ETALON_ENERGIE_E_Click(); };
    // For each of the five columns, press and move only line up the other columns with the clicked
    // row. Only currentRowChanged passes true, which may go on to ask for a confirmation.
    for (zc::ListBox *l : listes(*this)) {
        l->onMouseDown = [this, l](int, int, double, double) { ETALON_LISTE_Choix(l, false); };
        l->onMouseMove = [this, l](int, int, double, double) { ETALON_LISTE_Choix(l, false); };
        // The list is the context object, so the connection goes away with the list.
        QObject::connect(l, &QListWidget::currentRowChanged, l, [this, l](int) { ETALON_LISTE_Choix(l, true); });
    }
}

// ---------------------------------------------------------------------------
// Opening and entries
// ---------------------------------------------------------------------------

void MIRTALE::ETALON_Label_Click()
{
    // Opening the panel: commands cleared, drawing kept for redraw and wiped, quit label hidden.
    COMMANDES_EFFACE();
    INFORMATIONS_Label->setVisible(true);
    surface.AutoRedraw = true;
    surface.Cls();
    FIN->setVisible(false);
    invitePanneau(*this, INVITE_OUVERTURE, spectre::hauteurMot1(*this));
    ETALONNAGE_0->setVisible(true);
    // Raised so the panel sits above the cleared drawing.
    ETALONNAGE_0->raise();
    for (zc::Label *l : {ETALON_02, ETALON_04}) {
        l->setVisible(true);
        l->setEnabled(true);
    }
    for (QWidget *c : saisie(*this))
        c->setVisible(true);
    ETALON_ANNULER->setVisible(false);
    indiceSuivant(*this);
    // COUPLES_UTILISABLES is false only after a fit found no pair. The actions that need a stored
    // pair and the exit with calibration stay hidden until one is stored.
    if (!COUPLES_UTILISABLES) {
        for (zc::Label *l : {ETALON_PASUTIL, ETALON_REUTIL, ETALON_EFF, ETALON_UTIL})
            l->setVisible(false);
    }
}

// Channel entry offered. Enter in the energy box comes here.
void MIRTALE::ETALON_02_Click()
{
    invitePanneau(*this, INVITE_CANAL);
    for (QWidget *c : std::initializer_list<QWidget *>{ETALON_CANAL_1_Label, ETALON_CANAL_1, ETALON_MESURER,
                                                        ETALON_VALIDER, ETALON_TABLE})
        c->setVisible(true);
    ETALON_CANAL_1->setFocus();
}

// Energy entry offered. Enter in the channel box comes here.
void MIRTALE::ETALON_04_Click()
{
    invitePanneau(*this, INVITE_ENERGIE);
    for (QWidget *c : std::initializer_list<QWidget *>{ETAL_ENERGIE_E_Label, ETALON_ENERGIE_E, ETALON_06,
                                                        ETALON_TABLE, ETALON_VALIDER, ETALON_MESURER})
        c->setVisible(true);
    ETALON_ENERGIE_E->setFocus();
}

void MIRTALE::ETALON_CANAL_1_Click()
{
    // 1 marks the channel as the value being entered, as ETALON_MESURER also sets.
    ETALON_I = 1;
    invitePanneau(*this, INVITE_CANAL);
    ETALON_CANAL_1_Label->setVisible(true);
    ETALON_CANAL_1->setVisible(true);
    ETALON_CANAL_1->setFocus();
    // While a modified pair is edited the cancel stays: it is the way out.
    if (!EDITION_COUPLE)
        ETALON_ANNULER->setVisible(false);
    ETALON_MESURER->setVisible(true);
    ETALON_TABLE->setVisible(true);
}

void MIRTALE::ETALON_ENERGIE_E_Click()
{
    // 2 marks the energy as the value being entered, as ETALON_TABLE also sets.
    ETALON_I = 2;
    invitePanneau(*this, INVITE_ENERGIE);
    for (QWidget *c : std::initializer_list<QWidget *>{ETAL_ENERGIE_E_Label, ETALON_ENERGIE_E, ETALON_06,
                                                        ETALON_TABLE, ETALON_MESURER})
        c->setVisible(true);
    ETALON_ENERGIE_E->setFocus();
}

void MIRTALE::ETALON_CANAL_1_KeyPress(int &keyAscii)
{
    toucheBoite(*ETALON_CANAL_1, boites::Boite::Canal, keyAscii, [this] { ETALON_04_Click(); });
}

void MIRTALE::ETALON_ENERGIE_E_KeyPress(int &keyAscii)
{
    toucheBoite(*ETALON_ENERGIE_E, boites::Boite::Energie, keyAscii, [this] { ETALON_02_Click(); });
}

// Leaves the panel to measure a zone's mean channel. The calibration is put out of use and the
// flags for measurement and position are raised before MESURE_Label_Click takes over.
void MIRTALE::ETALON_MESURER_Click()
{
    COMMANDES_EFFACE();
    MESURER_I = 1;
    POSITION_I = 1;
    ETALON_I = 1;
    ETALONNAGE_I = 0;
    BORNE_I = 0;
    ETALONNAGE_0->setVisible(false);
    MESURE_Label_Click();
}

// The panel is hidden while the alpha-line library is open, with the energy marked as the value
// sought.
void MIRTALE::ETALON_TABLE_Click()
{
    ETALONNAGE_0->setVisible(false);
    ETALON_I = 2;
    SOURCES_ALPHA_TXT();
}

// ---------------------------------------------------------------------------
// Storing a pair
// ---------------------------------------------------------------------------

void MIRTALE::ETALON_VALIDER_Click()
{
    // A channel or an energy that is empty, zero or negative would pull the
    // line: the pair is refused and the boxes keep what was typed.
    double c = 0, e = 0;
    // Both texts must read as numbers above zero. On a refusal nothing below runs, so any
    // modification in progress and its cancel stay.
    if (!boites::valeurPositive(ETALON_CANAL_1->Text(), &c) || !boites::valeurPositive(ETALON_ENERGIE_E->Text(), &e)) {
        spectre::refus(*this, REFUS_SAISIE);
        return;
    }
    // Storing ends any modification edit, so the cancel no longer restores the saved index.
    EDITION_COUPLE = false;
    ETALON_ANNULER->setVisible(false);
    for (zc::Label *l : {ETALON_SORTIR, ETALON_UTIL}) {
        l->setVisible(true);
        l->setEnabled(true);
    }
    for (zc::Label *l : {ETALON_PASUTIL, ETALON_REUTIL, ETALON_MODIF, ETALON_EFF})
        l->setVisible(true);
    // The modify label is put back in ETALON_PASUTIL's column, not in ETALON_08's column where
    // auRepos puts it.
    ETALON_MODIF->setCaption(u"Modifier un couple"_s);
    ETALON_MODIF->setWidth(ETALON_PASUTIL->Width());
    ETALON_MODIF->setLeft(ETALON_PASUTIL->Left());

    // MODIFIER_I is 1 only after a modification was confirmed. The row is then rewritten in place
    // and its index cell, already stripped of any '*', puts a left-out pair back in use.
    if (MODIFIER_I == 1 && INDICE_I >= 0 && INDICE_I < ETALON_List2->count()) {
        setTexte(ETALON_List2, INDICE_I, boites::ecrireNombre(c));
        setTexte(ETALON_List3, INDICE_I, boites::ecrireNombre(e));
    } else {
        // A new pair adds a row to all five columns. The computed and deviation cells start empty
        // until the fit below fills them; for example, with 2 rows the new index is "3".
        ETALON_INDICE->AddItem(zc::FORMAT_NOMBRE(ETALON_INDICE->count() + 1LL));
        ETALON_List2->AddItem(boites::ecrireNombre(c));
        ETALON_List3->AddItem(boites::ecrireNombre(e));
        ETALON_List4->AddItem(QString());
        ETALON_List5->AddItem(QString());
        indiceSuivant(*this);
    }
    MODIFIER_I = 0;
    ETALON_CANAL_1->setText(QString());
    ETALON_ENERGIE_E->setText(QString());
    // The line is fitted again over every pair still in use.
    CALCULS_ETALON();
    ETALON_I = 0;
    deselectionner(*this);
    indiceSuivant(*this);
}

// ---------------------------------------------------------------------------
// The least-squares line
// ---------------------------------------------------------------------------

void MIRTALE::CALCULS_ETALON()
{
    const auto ls = listes(*this);
    for (zc::ListBox *l : ls)
        l->setToolTip(QString());

    // Each used pair's row is kept beside it, so results go back to the right row. For example,
    // with row 1 erased, pair 1 comes from row 2.
    std::vector<spectro::Couple> couples;
    std::vector<int> lignes;
    const int rangs = ETALON_INDICE->count();
    for (I_I = 0; I_I < rangs; ++I_I) {
        const int r = I_I;
        // A row is left out when its index reads as zero, or when its channel holds the erase mark
        // "*".
        if (boites::lireNombre(ETALON_INDICE->List(r)) == 0 || ETALON_List2->List(r) == u"*"_s)
            continue;
        spectro::Couple p{boites::lireNombre(ETALON_List2->List(r)), boites::lireNombre(ETALON_List3->List(r))};
        couples.push_back(p);
        lignes.push_back(r);
    }

    const spectro::Etalonnage e = spectro::ajuster(couples);
    const auto cacherTout = [this] {
        for (zc::Label *l : {ETALON_UTIL, ETALON_EFF, ETALON_PASUTIL})
            l->setVisible(false);
        for (zc::Label *l : resultats(*this))
            l->setVisible(false);
    };
    // With no pair left, every result and pair action is hidden and the computed columns are
    // emptied. COUPLES_UTILISABLES then tells the next opening to hide them too.
    if (e.conclusion == spectro::Conclusion::AucunCouple) {
        cacherTout();
        ETALON_REUTIL->setVisible(false);
        for (int r = 0; r < rangs; ++r) {
            setTexte(ETALON_List4, r, QString());
            setTexte(ETALON_List5, r, QString());
        }
        COUPLES_UTILISABLES = false;
        return;
    }
    COUPLES_UTILISABLES = true;
    // On any refusal, PENTE_1_D and ORIGINE_S keep the last accepted line, which is the one
    // ETALON_UTIL tests.
    if (e.conclusion != spectro::Conclusion::Droite) {
        // Refused: the line in use stays as it was.
        const QString message = e.conclusion == spectro::Conclusion::CanauxEgaux      ? REFUS_CANAUX
                                : e.conclusion == spectro::Conclusion::EnergiesEgales ? REFUS_ENERGIES
                                : e.conclusion == spectro::Conclusion::PenteNulle     ? REFUS_PENTE_NULLE
                                : e.conclusion == spectro::Conclusion::PenteNegative  ? REFUS_PENTE
                                                                                      : REFUS_SAISIE;
        spectre::refus(*this, message);
        cacherTout();
        return;
    }

    // Only an accepted line reaches these members: the slope as a double, the origin as a float.
    PENTE_1_D = e.pente;
    ORIGINE_S = static_cast<float>(e.origine);
    ecrireResultat(*this, ETALON_20, u" Pente ="_s + zc::FORMAT_NOMBRE(e.pente, 3) + u" kev/c "_s);
    // The extra space goes in only when the origin truncated to hundredths is below zero. For
    // example, −0.004 gives trunc(−0.4) = 0 and no space, while −0.5 gives −50 and a space.
    const bool negative = std::trunc(100 * e.origine) < 0;
    ecrireResultat(*this, ETALON_21,
                   (negative ? u" Origine = "_s : u" Origine ="_s) + zc::FORMAT_NOMBRE(e.origine, 2) + u" keV "_s);
    if (e.n > 1)
        ecrireResultat(*this, ETALON_23, u" r² ="_s + zc::FORMAT_NOMBRE(e.r2, 8) + u" "_s);
    for (std::size_t k = 0; k < lignes.size(); ++k) {
        // The fit gives thousandths: 5486123 is written as 5486.123.
        setTexte(ETALON_List4, lignes[k], boites::ecrireNombre(static_cast<double>(e.calculeeMilli[k]) / 1000.0));
        setTexte(ETALON_List5, lignes[k], boites::ecrireNombre(static_cast<double>(e.ecartMilli[k]) / 1000.0));
    }
    // Sigma is truncated toward zero to three decimals: 1.23456 becomes 1.234.
    const float sigma = std::trunc(static_cast<float>(1000.0 * e.sigma)) / 1000.0f;
    ecrireResultat(*this, ETALON_22, u" Sigma ="_s + zc::FORMAT_NOMBRE(sigma) + u" "_s);
    for (zc::Label *l : {ETALON_UTIL, ETALON_20, ETALON_21})
        l->setVisible(true);
    ETALON_22->setVisible(e.n > 1);
    ETALON_23->setVisible(e.n > 1);
}

// ---------------------------------------------------------------------------
// Leaving
// ---------------------------------------------------------------------------

void MIRTALE::ETALON_UTIL_Click()
{
    ETALON_I = 0;
    BORNE_I = 0;
    MESURER_I = 0;
    COMMANDES();
    FIN->setVisible(true);
    // The fit runs before the test below, so the slope tested is the latest accepted one. After a
    // refusal, the previous line is the one tested.
    CALCULS_ETALON();
    // Only a rising line is put in use.
    ETALONNAGE_I = PENTE_1_D > 0 ? 1 : 0;
    ETALONNAGE_0->setVisible(false);
    CENTRAGE();
    spectre::effacerBandeau(*this);
}

// Leaves with the calibration off and the spectrum frame redrawn.
void MIRTALE::ETALON_SORTIR_Click()
{
    ETALONNAGE_I = 0;
    BORNE_I = 0;
    ETALON_I = 0;
    MESURER_I = 0;
    ETALONNAGE_0->setVisible(false);
    COMMANDES();
    FIN->setVisible(true);
    CADRE_SPECTRE();
    spectre::effacerBandeau(*this);
}

// ---------------------------------------------------------------------------
// Rows of the table and the pair actions
// ---------------------------------------------------------------------------

void MIRTALE::ETALON_LISTE_Choix(zc::ListBox *liste, bool selectionChangee)
{
    // The other columns follow this row with their signals blocked, so they do not raise their own
    // change and run this handler again.
    const int r = liste->currentRow();
    for (zc::ListBox *l : listes(*this)) {
        if (l == liste)
            continue;
        const QSignalBlocker b(l);
        l->setCurrentRow(r);
    }
    // A confirmation is offered only when the row changed through the change signal, a row is
    // selected, an action is waiting for a row (the cancel is visible), and no modification is
    // being edited.
    if (selectionChangee && r >= 0 && ETALON_ANNULER->Visible() && !EDITION_COUPLE)
        MOD_DES_DONNEES();
}

namespace {
// First click on an action label. After it, a row change runs MOD_DES_DONNEES, which turns this
// label into its confirm button.
void choisirAction(MIRTALE &w, int mode)
{
    const Action &a = action(mode);
    if (mode != 5)
        w.ETALON_I = static_cast<std::int16_t>(mode);
    // Read by ETALON_VALIDER_Click to replace the chosen row instead of adding one.
    if (mode == 6)
        w.MODIFIER_I = 1;
    choixEtSorties(w, false, false);
    for (QWidget *c : saisie(w))
        c->setVisible(false);
    w.INDICE_Label->setVisible(false);
    // Take back leaves the results in view; the other actions hide them.
    if (mode != 5)
        for (zc::Label *l : resultats(w))
            l->setVisible(false);
    invitePanneau(w, QString::fromUtf16(a.choix));
    deselectionner(w);
    for (const Action &b : ACTIONS)
        (w.*b.label)->setVisible(false);
    w.ETALON_ANNULER->setVisible(true);
    if (mode == 5)
        w.ETALON_I = 5;
}

// Second click, on the confirm caption. Nothing happens without a selected row.
void confirmerAction(MIRTALE &w, int mode)
{
    const int r = w.ETALON_INDICE->currentRow();
    if (r < 0)
        return;
    const Action &a = action(mode);
    const double gauche = w.ETALON_08->Left(), largeur = w.ETALON_08->Width();
    QString indice = w.ETALON_INDICE->List(r);
    // A '*' at the start of the index marks a pair left out of the fit.
    const bool retire = indice.startsWith(u'*');
    w.ETALON_ANNULER->setVisible(false);

    if (mode == 6) {
        w.INDICE_I = static_cast<std::int16_t>(r);
        // The index text and row are saved, so ETALON_ANNULER_Click can restore the row, '*'
        // included.
        w.INDICE_AVANT_T = indice;
        w.EDITION_COUPLE = true;
        if (retire)
            setTexte(w.ETALON_INDICE, r, indice.mid(1));
        // An erased value "*" loads as empty; any other text loses its first character.
        auto sansBlanc = [](const QString &t) { return t == u"*"_s ? QString() : t.mid(1); };
        w.ETALON_CANAL_1->setText(sansBlanc(w.ETALON_List2->List(r)));
        w.ETALON_ENERGIE_E->setText(sansBlanc(w.ETALON_List3->List(r)));
        for (const Action &b : ACTIONS)
            (w.*b.label)->setVisible(false);
        auRepos(w, a, gauche, largeur);
        w.ETALON_02->setEnabled(true);
        w.ETALON_04->setEnabled(true);
        for (QWidget *c : saisie(w))
            c->setVisible(true);
        invitePanneau(w, INVITE_MODIFIER);
        deselectionner(w);
        placerIndice(w, r + 1LL);
        // The calibration is out of use until the pair is stored again or the panel is left with
        // it.
        w.ETALONNAGE_I = 0;
        // The exits wait for the pair to be stored; the cancel leaves the
        // table as it was (an erased pair cannot be stored empty).
        w.ETALON_ANNULER->setVisible(true);
        return;
    }

    // Erase keeps the row and its number, but marks all four value cells "*", which the fit then
    // skips. Any '*' is removed from the index.
    if (mode == 3) {
        if (retire)
            setTexte(w.ETALON_INDICE, r, indice.mid(1));
        for (zc::ListBox *l : {w.ETALON_List2, w.ETALON_List3, w.ETALON_List4, w.ETALON_List5})
            setTexte(l, r, u"*"_s);
    } else if (mode == 4) {
        // Leave out prefixes the index once: "3" becomes "*3", and an index already marked is not
        // marked again.
        if (!retire)
            setTexte(w.ETALON_INDICE, r, u"*"_s + indice);
    } else if (mode == 5) {
        if (w.ETALON_I == 5 && retire)
            setTexte(w.ETALON_INDICE, r, indice.mid(1));
    }
    // All four labels return to idle and the choices and exits come back.
    for (const Action &b : ACTIONS)
        (w.*b.label)->setVisible(true);
    auRepos(w, a, gauche, largeur);
    choixEtSorties(w, true, true);
    for (QWidget *c : saisie(w))
        c->setVisible(mode == 3 ? c == w.ETALON_VALIDER : mode == 4 ? c != w.ETALON_VALIDER : true);
    if (mode == 3)
        for (zc::Label *l : resultats(w))
            l->setVisible(true);
    invitePanneau(w, INVITE_OUVERTURE);
    deselectionner(w);
    indiceSuivant(w);
    w.CALCULS_ETALON();
}

void clicAction(MIRTALE &w, int mode)
{
    const Action &a = action(mode);
    // The caption decides the step, so the same label both starts and confirms its action.
    if ((w.*a.label)->Caption() == QString::fromUtf16(a.confirme))
        confirmerAction(w, mode);
    else
        choisirAction(w, mode);
}
} // namespace

// Each handler passes its action's mode: 6 modify, 3 erase, 4 leave out, 5 take back.
void MIRTALE::ETALON_MODIF_Click() { clicAction(*this, 6); }
void MIRTALE::ETALON_EFF_Click() { clicAction(*this, 3); }
void MIRTALE::ETALON_PASUTIL_Click() { clicAction(*this, 4); }
void MIRTALE::ETALON_REUTIL_Click() { clicAction(*this, 5); }

void MIRTALE::MOD_DES_DONNEES()
{
    const int r = ETALON_INDICE->currentRow();
    // The four value columns are moved to the index column's row with their signals blocked.
    for (zc::ListBox *l : {ETALON_List2, ETALON_List3, ETALON_List4, ETALON_List5}) {
        const QSignalBlocker b(l);
        l->setCurrentRow(r);
    }
    // Only in one of the four action modes does choosing a row turn into a confirmation.
    if (r < 0 || (ETALON_I != 6 && ETALON_I != 3 && ETALON_I != 4 && ETALON_I != 5))
        return;
    const Action &a = action(ETALON_I);
    invitePanneau(*this, QString::fromUtf16(a.confirmation));
    ETALON_ANNULER->setVisible(true);
    zc::Label *l = this->*a.label;
    l->setCaption(QString::fromUtf16(a.confirme));
    // The label is sized to its confirm caption and placed at ETALON_08's left. auRepos later puts
    // back the idle width.
    l->setWidth(l->measureWidth(l->Caption()));
    l->setLeft(ETALON_08->Left());
    l->setVisible(true);
    l->setToolTip(QString::fromUtf16(a.bulleConfirme));
    // Row r is shown as pair r + 1.
    placerIndice(*this, r + 1LL);
}

void MIRTALE::ETALON_ANNULER_Click()
{
    // Abandoning a modification puts the index cell back as saved. The value cells were never
    // rewritten, so the row is as it was.
    if (EDITION_COUPLE) {
        // The modification abandoned: its row as it was, the boxes emptied
        // of its copy.
        EDITION_COUPLE = false;
        setTexte(ETALON_INDICE, INDICE_I, INDICE_AVANT_T);
        ETALON_CANAL_1->setText(QString());
        ETALON_ENERGIE_E->setText(QString());
    }
    ETALON_I = 0;
    MODIFIER_I = 0;
    // All four actions go back to idle and visible, whichever one was pending.
    for (int mode : {4, 5, 6, 3}) {
        const Action &a = action(mode);
        auRepos(*this, a, ETALON_08->Left(), ETALON_08->Width());
        (this->*a.label)->setVisible(true);
    }
    indiceSuivant(*this);
    ETALON_ANNULER->setVisible(false);
    invitePanneau(*this, INVITE_OUVERTURE);
    choixEtSorties(*this, true, true);
    for (QWidget *c : saisie(*this))
        c->setVisible(true);
    deselectionner(*this);
    // The fit is run again, so the results shown match the table after the cancel.
    CALCULS_ETALON();
}
