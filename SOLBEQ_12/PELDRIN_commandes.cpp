// The command rows of the three screens, the screen switches, the pointer
// rules that open and close the choice lists, and the counting screen's title
// line.
//
// No screen variable is kept: a screen is current when its own switch command
// is hidden (" SERIE " on the series screen, " COMPTAGE " on the counting
// screen, " HISTOGRAMME " on the histogram screen).
#include "PELDRIN.h"

#include "Numbers.h"

#include <initializer_list>
#include <utility>

namespace {

using Rangee = std::initializer_list<std::pair<zc::Label *, QString>>;

// Places a heading's list centred under it, 1.1 heading heights below its top.
void listeSous(zc::ListBox *l, zc::Label *h)
{
    // The list's left edge is the heading's centre minus half the list's width. Example: a heading
    // at 1000 and 2000 wide, with a list 800 wide, puts the list at 1000 + 1000 - 400 = 1600.
    l->setLeft(h->Left() + h->Width() / 2 - l->Width() / 2);
    // The extra 0.1 heading height leaves a small gap between heading and list. Form_Load writes
    // the same rule again as a lambda, so the two must change together.
    l->setTop(h->Top() + 1.1 * h->Height());
}

// This uses the same centring rule as for the lists, but for a heading under its command. Only the
// left edge moves; the caller sets the top.
void centrerSous(zc::Label *h, zc::Label *c) { h->setLeft(c->Left() + c->Width() / 2 - h->Width() / 2); }

} // namespace

// ---------------------------------------------------------------- rows

// Lays out a row: each command at the command font with its caption, edge to
// edge from the window's left edge, directly under the title bar.
static void disposer(PELDRIN &f, Rangee rangee)
{
    // The size is FIN's font size, so this must run after Form_Load has sized FIN. Every row
    // shares it.
    const double taille = f.TAILLE_COMMANDES();
    zc::Label *precedente = nullptr;
    // Every row starts at the bottom edge of the title bar, so the commands of one row share the
    // same top.
    double haut = f.Picture1->Top() + f.Picture1->Height();
    for (const auto &[c, texte] : rangee) {
        c->setAutoSize(true);
        c->setFontSize(taille);
        c->setCaption(texte);
        // Each left edge is the previous command's right edge. With captions 1200 and 900 wide,
        // the first sits at 0, the second at 1200 and the third at 2100.
        if (precedente)
            c->Move(precedente->Left() + precedente->Width(), haut);
        else
            c->Move(0, haut);
        // Visibility is set again here because EFFACECOMM hid every command before the row was
        // built. Commands left out of the row stay hidden.
        c->setVisible(true);
        precedente = c;
    }
}

void PELDRIN::EFFACECOMM()
{
    // Fourteen labels are hidden: the thirteen commands the three rows place, plus the MOT1
    // measuring label. ARRETER is not in this set; HISTOS and the run commands handle it.
    for (zc::Label *c : {NOUVELLES, MODIFIER, TAUX_IMPULSIONS, COMPTAGE, HISTOGRAMMES, INFORMATIONS, DUREE,
                         EFFACER, SERIES, COMPTAGE_H, DUREE_H, TYPES, MOT1, TP})
        c->setVisible(false);
}

// Empty: this window's lists close when the pointer moves on, never on the clicks that call it.
void PELDRIN::EFFACEMENT() {}

void PELDRIN::SERIE()
{
    // Hiding everything first matters. The series row leaves out SERIES, DUREE, TP and the
    // histogram commands, and the hidden SERIES is what marks this screen as current.
    EFFACECOMM();
    TITRE->setCaption(QStringLiteral("SOLBEQ : Temps de Résolution de type Fixe et de type Reconductible"));
    disposer(*this, {{NOUVELLES, QStringLiteral(" Série d'impulsions ")},
                     {MODIFIER, QStringLiteral(" Modifier le T.R. ")},
                     {TAUX_IMPULSIONS, QStringLiteral(" Modifier le taux des impulsions ")},
                     {COMPTAGE, QStringLiteral(" COMPTAGE ")},
                     {HISTOGRAMMES, QStringLiteral(" HISTOGRAMME ")},
                     {INFORMATIONS, QStringLiteral(" Informations ")}});
}

void PELDRIN::COMPTER()
{
    EFFACECOMM();
    TITRE->setCaption(QStringLiteral("SOLBEQ : Comptage des impulsions avec les différents types de T.R."));
    // The counting row puts DUREE first and leaves out COMPTAGE, so a hidden COMPTAGE marks this
    // screen. EFFACER_Click tests DUREE's visibility to tell this screen from the histogram
    // screen.
    disposer(*this, {{DUREE, QStringLiteral("  Comptage  ")},
                     {MODIFIER, QStringLiteral(" Modifier le T.R. ")},
                     {TAUX_IMPULSIONS, QStringLiteral(" Modifier le taux des impulsions ")},
                     {TP, QStringLiteral(" T.P. ")},
                     {SERIES, QStringLiteral(" SERIE ")},
                     {HISTOGRAMMES, QStringLiteral(" HISTOGRAMME ")},
                     {INFORMATIONS, QStringLiteral(" Informations ")}});
}

void PELDRIN::HISTOS()
{
    EFFACECOMM();
    TITRE->setCaption(QStringLiteral("SOLBEQ : Histogramme du nombre des impulsions de comptage"));
    // With nine commands this is the longest row. Form_Load fits the command font so that these
    // nine captions fit the screen width.
    disposer(*this, {{COMPTAGE_H, QStringLiteral("  Lancer  ")},
                     {EFFACER, QStringLiteral(" Effacer ")},
                     {DUREE_H, QStringLiteral(" Durée ")},
                     {TYPES, QStringLiteral("  Type  ")},
                     {MODIFIER, QStringLiteral(" Modifier le T.R. ")},
                     {TAUX_IMPULSIONS, QStringLiteral(" Modifier le taux des impulsions ")},
                     {SERIES, QStringLiteral(" SERIE ")},
                     {COMPTAGE, QStringLiteral(" COMPTAGE ")},
                     {INFORMATIONS, QStringLiteral(" Informations ")}});
    const double taille = TAILLE_COMMANDES();
    // The headings of the histogram lists sit three command heights below the top of the row. With
    // a row top of 800 and a command height of 300, they sit at 1700.
    const double hautTitres = COMPTAGE_H->Top() + 3 * COMPTAGE_H->Height();

    // " Lancer ": the number of counts, one heading height from the left edge.
    Label35->setFontSize(taille);
    Label35->setCaption(QStringLiteral(" Choix du nombre de comptages "));
    // The left edge equals the heading's own height, and the list is centred under the heading
    // rather than under its command.
    Label35->Move(Label35->Height(), hautTitres);
    listeSous(COMPT_List, Label35);

    // " Effacer " only once the histogram holds a count.
    EFFACER->setEnabled(SN_L > 0);

    // " Arrêter " right under " Lancer ", shown by the histogram run.
    ARRETER->setAutoSize(true);
    ARRETER->setFontSize(taille);
    ARRETER->setCaption(QStringLiteral("  Arrêter  "));
    // It goes at COMPTAGE_H's left, directly under it, and stays hidden until CACHER_COMMANDES
    // shows it.
    ARRETER->Move(COMPTAGE_H->Left(), COMPTAGE_H->Top() + COMPTAGE_H->Height());
    ARRETER->setVisible(false);

    // " Durée ": centred, but no closer to the edge than one heading height.
    Label36->setAutoSize(true);
    Label36->setFontSize(taille);
    Label36->setCaption(QStringLiteral(" Choix sur la durée d'un comptage en ms "));
    centrerSous(Label36, DUREE_H);
    // Example: if centring under DUREE_H gives a left edge of 120 and the heading is 300 high, the
    // heading moves to 300, so a wide caption is not cut at the left edge.
    if (Label36->Left() < Label36->Height())
        Label36->setLeft(Label36->Height());
    Label36->setTop(hautTitres);
    listeSous(DUREE_H_List, Label36);

    // " Type ": the heading as wide as its list.
    Label37->setAutoSize(true);
    Label37->setFontSize(taille);
    Label37->setCaption(QStringLiteral(" Choix du type de T.R. "));
    // The width is forced after AutoSize so that heading and list line up edge to edge.
    // centrerSous then centres using this forced width.
    Label37->setWidth(MODIFTYPE_List->Width());
    centrerSous(Label37, TYPES);
    Label37->setTop(hautTitres);
    listeSous(MODIFTYPE_List, Label37);
}

void PELDRIN::CACHER_COMMANDES()
{
    // During a run, ARRETER is the only command of the row left showing, and the hourglass pointer
    // is shown. VOIR_COMMANDES undoes both for the same nine commands.
    setPointer(zc::Pointer::Hourglass);
    ARRETER->setVisible(true);
    for (zc::Label *c : {COMPTAGE_H, EFFACER, DUREE_H, TYPES, MODIFIER, TAUX_IMPULSIONS, SERIES, COMPTAGE, INFORMATIONS})
        c->setVisible(false);
}

void PELDRIN::VOIR_COMMANDES()
{
    setPointer(zc::Pointer::Arrow);
    // All nine are shown again, EFFACER included. Only visibility changes, so the enabled state
    // HISTOS gave EFFACER stays.
    for (zc::Label *c : {COMPTAGE_H, EFFACER, DUREE_H, TYPES, MODIFIER, TAUX_IMPULSIONS, SERIES, COMPTAGE, INFORMATIONS})
        c->setVisible(true);
    ARRETER->setVisible(false);
}

// ---------------------------------------------------------------- switches

void PELDRIN::SERIES_Click()
{
    surface.Cls();
    update();
    for (zc::Label *l : {EFFECTIF, VARIANCE, MOYENNE, SOMME})
        l->setVisible(false);
    MODIFIER->setEnabled(true);
    // SERIE's EFFACECOMM hides SERIES as well. NOUVELLES_Click runs only after the series row is
    // built.
    SERIES->setVisible(false);
    SERIE();
    NOUVELLES_Click();
}

QString PELDRIN::TEXTE_TITRE_COMPTAGE() const
{
    QString t;
    // Two values of TM_I print a name instead of a number, and two values of ACTIV_I print a label
    // instead of a rate. Otherwise ACTIV_I is multiplied by 100, so the defaults TM_I 100 and
    // ACTIV_I 40 print the numbers 100 µs and 4000 i.p.s.
    if (TM_I == 350)
        t = QStringLiteral("TEMPS DE RESOLUTION = TR1                  TAUX DES IMPULSIONS =");
    else if (TM_I == 750)
        t = QStringLiteral("TEMPS DE RESOLUTION = TR2                  TAUX DES IMPULSIONS =");
    else
        t = QStringLiteral("TEMPS DE RESOLUTION =") + zc::FORMAT_NOMBRE(static_cast<int>(TM_I))
            + QStringLiteral(" µs                  TAUX DES IMPULSIONS =");
    if (ACTIV_I == 65)
        t += QStringLiteral(" int/s 1");
    else if (ACTIV_I == 210)
        t += QStringLiteral(" int/s 2");
    else
        t += zc::FORMAT_NOMBRE(static_cast<int>(ACTIV_I) * 100) + QStringLiteral(" i.p.s.");
    return t;
}

void PELDRIN::ECRIRE(double x, double y, const QString &texte)
{
    // A point in colour 15 of the 16-colour palette is set at the text origin. The print position
    // is then put on that same point before Print, and update() asks for a repaint.
    surface.PSet(x, y, zc::PALETTE_16(15));
    surface.CurrentX = x;
    surface.CurrentY = y;
    surface.Print(texte);
    update();
}

void PELDRIN::ECRIRE_TITRE_CENTRE(const QString &texte)
{
    // MOT1 serves only to measure. At the form's current font size with AutoSize, its width is
    // taken as the printed width of the text, so callers set the form font first, as
    // COMPTAGE_Click does.
    MOT1->setFontSize(FontSize());
    MOT1->setAutoSize(true);
    MOT1->setCaption(texte);
    // The top of the text is the bottom of REPERE_HAUT, which Form_Load placed under the command
    // row.
    ECRIRE((Width() - MOT1->Width()) / 2, REPERE_HAUT->Top() + REPERE_HAUT->Height(), texte);
}

void PELDRIN::COMPTAGE_Click()
{
    for (zc::Label *l : {INFOSOURIS, EFFECTIF, VARIANCE, MOYENNE, SOMME})
        l->setVisible(false);
    MODIFIER->setEnabled(true);
    // The row is laid out before the surface is cleared. The title is printed at the command size,
    // which is set on the form just before it.
    COMPTER();
    surface.Cls();
    update();
    surface.ForeColor = zc::PALETTE_16(9);
    setFont(FontName(), TAILLE_COMMANDES());
    ECRIRE_TITRE_CENTRE(TEXTE_TITRE_COMPTAGE());
    // The totals start from zero. Unlike ZERO_TOTAUX, this leaves NTMFIX_L and NTMREC_L as they
    // are.
    CNTMFIX_L = 0;
    CNTMREC_L = 0;
    NVRAI_L = 0;
    TEMPS_COMPTAGE_L = 0;
}

void PELDRIN::HISTOGRAMMES_Click()
{
    INFOSOURIS->setVisible(false);
    HISTOS();
    HISTOGRAMME();
    // MODIFIER is enabled each time, then disabled when TYPE_T is "sans". While it is disabled,
    // MODIFIER_MouseMove opens nothing.
    MODIFIER->setEnabled(true);
    if (TYPE_T == QStringLiteral("sans"))
        MODIFIER->setEnabled(false);
}

// A click on a list command has no effect: its list opens by pointing.
void PELDRIN::COMPTAGE_H_Click() { EFFACEMENT(); }
void PELDRIN::DUREE_Click() { EFFACEMENT(); }
void PELDRIN::DUREE_H_Click() { EFFACEMENT(); }
void PELDRIN::MODIFIER_Click() { EFFACEMENT(); }
void PELDRIN::TYPES_Click() { EFFACEMENT(); }
// This one is empty, without even the EFFACEMENT call the others make.
void PELDRIN::TAUX_IMPULSIONS_Click() {}

// ---------------------------------------------------------------- pointer rules

// Hides every list and heading except those given.
static void fermerSauf(PELDRIN &f, std::initializer_list<QWidget *> garder)
{
    // Widgets are compared by pointer, so a widget counts as kept only when that very widget is
    // passed.
    auto garde = [&](QWidget *w) {
        for (QWidget *g : garder)
            if (g == w)
                return true;
        return false;
    };
    // Only the seven lists of LISTES() and the seven headings of TITRES_LISTES() are touched. A
    // kept widget keeps its state and is never shown here; each caller shows what it needs
    // afterwards.
    for (zc::ListBox *l : f.LISTES())
        if (!garde(l))
            l->setVisible(false);
    for (zc::Label *h : f.TITRES_LISTES())
        if (!garde(h))
            h->setVisible(false);
}

void PELDRIN::MODIFIER_MouseMove(int, int, double, double)
{
    if (!MODIFIER->isEnabled())
        return; // a disabled command does not receive the pointer
    // The heading and list are placed again on every move, three command heights under MODIFIER,
    // so they follow MODIFIER's place in whichever row is current.
    centrerSous(Label31, MODIFIER);
    Label31->setTop(MODIFIER->Top() + 3 * MODIFIER->Height());
    listeSous(MODIF_TR_List, Label31);
    fermerSauf(*this, {Label31, MODIF_TR_List});
    Label31->setVisible(true);
    MODIF_TR_List->setVisible(true);
}

void PELDRIN::TAUX_IMPULSIONS_MouseMove(int, int, double, double)
{
    centrerSous(Label32, TAUX_IMPULSIONS);
    // Label32 takes the top last given to Label31, by MODIFIER_MouseMove or by Form_Load, so both
    // headings stand at the same height.
    Label32->setTop(Label31->Top());
    listeSous(MODIFTAUX_List, Label32);
    fermerSauf(*this, {Label32, MODIFTAUX_List});
    Label32->setVisible(true);
    MODIFTAUX_List->setVisible(true);
}

void PELDRIN::TYPES_MouseMove(int, int, double, double)
{
    // Label34 is kept but not shown, so the duration heading stays as it was.
    fermerSauf(*this, {MODIFTYPE_List, Label37, Label34});
    MODIFTYPE_List->setVisible(true);
    Label37->setVisible(true);
}

void PELDRIN::COMPTAGE_H_MouseMove(int, int, double, double)
{
    // DUREE_List and Label34 are kept without being shown, so they stay as they were.
    fermerSauf(*this, {COMPT_List, Label35, DUREE_List, Label34});
    COMPT_List->setVisible(true);
    Label35->setVisible(true);
}

void PELDRIN::DUREE_H_MouseMove(int, int, double, double)
{
    fermerSauf(*this, {DUREE_H_List, Label36, DUREE_List, Label34});
    DUREE_H_List->setVisible(true);
    Label36->setVisible(true);
}

void PELDRIN::DUREE_MouseMove(int, int, double, double)
{
    // This does not go through fermerSauf. Besides the duration list and heading, COMPT_List,
    // DUREE_H_List, Label35 and Label37 keep their state.
    DUREE_List->setVisible(true);
    Label34->setVisible(true);
    for (QWidget *w : std::initializer_list<QWidget *>{MODIF_TR_List, MODIFTAUX_List, MODIFTYPE_List, INFOS_List,
                                                       Label31, Label32, Label33, Label36})
        w->setVisible(false);
}

// An empty keep set closes every list and every heading.
void PELDRIN::SERIES_MouseMove(int, int, double, double) { fermerSauf(*this, {}); }

void PELDRIN::COMPTAGE_MouseMove(int, int, double, double) { fermerSauf(*this, {Label34}); }

void PELDRIN::EFFACER_MouseMove(int, int, double, double) { fermerSauf(*this, {Label34}); }

void PELDRIN::HISTOGRAMMES_MouseMove(int, int, double, double)
{
    // COMPT_List, DUREE_H_List and the headings Label35 to Label37 are not in this set, so they
    // keep their state.
    for (QWidget *w : std::initializer_list<QWidget *>{MODIF_TR_List, MODIFTAUX_List, MODIFTYPE_List, DUREE_List,
                                                       INFOS_List, Label31, Label32, Label33, Label34})
        w->setVisible(false);
}

void PELDRIN::NOUVELLES_MouseMove(int, int, double, double)
{
    // DUREE_List, COMPT_List, DUREE_H_List and the headings Label34 to Label37 keep their state.
    for (QWidget *w : std::initializer_list<QWidget *>{MODIF_TR_List, MODIFTAUX_List, MODIFTYPE_List, INFOS_List,
                                                       Label31, Label32, Label33})
        w->setVisible(false);
}

// The three histogram headings are kept, and all seven lists close.
void PELDRIN::TP_MouseMove(int, int, double, double) { fermerSauf(*this, {Label35, Label36, Label37}); }

void PELDRIN::Picture1_MouseMove(int, int, double, double)
{
    fermerSauf(*this, {COMPT_List});
    // HISTOGRAMMES is hidden only in the histogram row, so the test holds only on the histogram
    // screen with the count list open. The list then closes and ECRIT_HISTO is called.
    if (!HISTOGRAMMES->Visible() && COMPT_List->Visible()) {
        COMPT_List->setVisible(false);
        ECRIT_HISTO();
    }
}
