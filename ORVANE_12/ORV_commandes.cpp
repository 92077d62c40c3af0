// The command row under the title bar: which commands each screen offers and
// where their headings and choice lists open, what pointing at a command
// shows and hides, and the four screen switches.
#include "ORV.h"

#include "Numbers.h"

#include <initializer_list>

using namespace Qt::Literals::StringLiterals;

namespace {

using zc::cacher;
using zc::montrer;

} // namespace

// ---------------------------------------------------------------- the row

void ORV::COMMANDES()
{
    // 1. Everything hidden but the quit label.
    cacher({NOUVELLES, MODIFIER, TP, PREAMPLIFI, INFOS, ENREGIST, EFFACE, ORVANE, DISCRI, SEUILS,
            COMPTAGE, ARRET, MODES});
    cacher({CONSTEMPS, HAUTETENTION, INTERACT, CONSTANTE_List, HT_List, INTERACT_List, INTERACT_List2});
    cacher({PRE_TEMPS, PRE_TEMPS_List, PRE_COMPTE, PRE_COMPTE_List});
    cacher({INFOS_List, ENREGIST_List, SEUILS_List, Label32, Label33, Label34});
    FIN->setVisible(true);

    // Each command pairs its label with its caption and tooltip; the five commands with an empty
    // tooltip (Modifier, Informations, Mesurer, Seuil, Mode) are the ones whose hover handlers
    // below show a heading or list instead.
    struct Commande
    {
        zc::Label *label;
        QString legende;
        QString bulle;
    };
    const Commande nouvelles{NOUVELLES, u" Nouvelle série "_s, u" Cliquez pour obtenir une nouvelle série "_s};
    const Commande modifier{MODIFIER, u" Modifier "_s, QString()};
    const Commande tp{TP, u" T.P. "_s, u" Cliquez pour accéder aux T.P. "_s};
    const Commande preampli{PREAMPLIFI, u" PREAMPLIFICATEUR "_s, u" Cliquez pour accéder au PREAMPLIFICATEUR "_s};
    const Commande infos{INFOS, u" Informations "_s, QString()};
    const Commande enregist{ENREGIST, u" Mesurer "_s, QString()};
    const Commande efface{EFFACE, u" Effacer "_s, u" Cliquez pour effacer les données "_s};
    const Commande orvane{ORVANE, u" COMPTEUR G.M. "_s, u" Cliquez pour accéder au ORVANE "_s};
    const Commande discri{DISCRI, u" DISCRIMINATEUR "_s, u" Cliquez pour accéder au DISCRIMINATEUR "_s};
    const Commande seuils{SEUILS, u" Seuil "_s, QString()};
    const Commande comptage{COMPTAGE, u" COMPTAGE "_s, u" Cliquez pour accéder au COMPTAGE "_s};
    const Commande modes{MODES, u" Mode "_s, QString()};

    // The order in each list is the left-to-right order on the row. Any ECRAN_I outside 1–4
    // returns here, leaving only FIN visible from step 1.
    std::vector<Commande> rangee;
    switch (ECRAN_I) {
    case 1: rangee = {nouvelles, modifier, tp, preampli, infos}; break;
    case 2: rangee = {enregist, efface, modifier, tp, orvane, discri, infos}; break;
    case 3: rangee = {enregist, efface, modifier, seuils, tp, orvane, preampli, comptage, infos}; break;
    case 4: rangee = {modes, modifier, seuils, tp, orvane, preampli, discri, infos}; break;
    default: return;
    }

    // 2. The commands edge to edge from the left, under the title bar.
    const double haut = Picture1->Top() + Picture1->Height();
    // Each label's width is read after its font and caption are set, and it becomes the next
    // label's left. For example, widths 80 and 60 put the third command at 140.
    double gauche = 0;
    for (const Commande &c : rangee) {
        c.label->setFontSize(tailleCommandes_);
        c.label->setCaption(c.legende);
        c.label->setToolTip(c.bulle);
        c.label->Move(gauche, haut);
        c.label->setVisible(true);
        gauche += c.label->Width();
    }

    // 3. Headings, sub-commands and lists, hidden until pointed at.
    const double hQ = FIN->Height();
    auto entete = [this](zc::Label *l, const QString &legende) {
        l->setFontSize(tailleCommandes_);
        l->setCaption(legende);
    };
    // Puts a heading three command heights below the command's top, which leaves two heights of
    // gap under the row. For example, Top 30 and Height 20 give 90.
    auto sous = [](zc::Label *l, const zc::Label *c) { l->setTop(c->Top() + 3 * c->Height()); };
    // Centres a heading on a command. For example, a command at Left 100 with Width 80 and a
    // heading 120 wide gives 140 − 60 = 80.
    auto centrerSous = [](zc::Label *l, const zc::Label *c) {
        l->setLeft(c->Left() + c->Width() / 2 - l->Width() / 2);
    };
    // Centres the list on its heading and sets its top 1.1 heading heights below the heading's
    // top. For example, a heading at Top 90 with Height 20 gives a list top of 112.
    auto listeSous = [](zc::ListBox *liste, const zc::Label *l) {
        liste->Move(l->Left() + l->Width() / 2 - liste->Width() / 2, l->Top() + 1.1 * l->Height());
    };

    // ECRAN_I is 1–4 here because of the earlier return, so every screen reaches a case.
    switch (ECRAN_I) {
    case 1:
        entete(CONSTEMPS, u" Choix du RC en µs "_s);
        entete(HAUTETENTION, u" Choix de la H.T. en Volts "_s);
        entete(INTERACT, u" Choix du Taux des interactions en int/s "_s);
        // The three headings run left to right from two units in, one unit apart. They are aligned
        // in height with Modifier but not centred on it.
        CONSTEMPS->setLeft(2 * hQ);
        HAUTETENTION->setLeft(CONSTEMPS->Left() + CONSTEMPS->Width() + hQ);
        INTERACT->setLeft(HAUTETENTION->Left() + HAUTETENTION->Width() + hQ);
        for (zc::Label *l : {CONSTEMPS, HAUTETENTION, INTERACT})
            sous(l, MODIFIER);
        listeSous(CONSTANTE_List, CONSTEMPS);
        listeSous(HT_List, HAUTETENTION);
        listeSous(INTERACT_List, INTERACT);
        break;
    case 2:
        entete(Label32, u" Choix sur la mesure "_s);
        // The commands sit at `haut`, so this top equals what `sous` gives under ENREGIST. The
        // left is two of the heading's own heights.
        Label32->Move(2 * Label32->Height(), haut + 3 * ENREGIST->Height());
        listeSous(ENREGIST_List, Label32);
        // The stop label is captioned and placed below Informations but left hidden;
        // PRE_TEMPS_List_Click and PRE_COMPTE_List_Click show it during a run.
        ARRET->setFontSize(tailleCommandes_);
        ARRET->setCaption(u" Arrêter "_s);
        ARRET->setToolTip(u" Cliquez pour arrêter les mesures "_s);
        ARRET->Move(ARRET->Height(), INFOS->Top() + INFOS->Height());
        ARRET->setVisible(false);
        break;
    // Screens 3 and 4 share the threshold heading and list, centred under Seuil.
    case 3:
    case 4:
        entete(Label34, u" Choix du Seuil en Volts "_s);
        sous(Label34, SEUILS);
        centrerSous(Label34, SEUILS);
        listeSous(SEUILS_List, Label34);
        break;
    }
    if (ECRAN_I == 4) {
        entete(PRE_TEMPS, u" Prétemps en s "_s);
        entete(PRE_COMPTE, u" Précompte en impulsions "_s);
        PRE_TEMPS->setLeft(hQ);
        PRE_COMPTE->setLeft(PRE_TEMPS->Left() + PRE_TEMPS->Width() + MODES->Height());
        sous(PRE_TEMPS, MODES);
        sous(PRE_COMPTE, MODES);
        listeSous(PRE_TEMPS_List, PRE_TEMPS);
        listeSous(PRE_COMPTE_List, PRE_COMPTE);
        // INTERACT is not laid out on this screen, so INTERACT_List2 follows wherever INTERACT was
        // last placed. MODIFIER_MouseMove shows this list instead of INTERACT_List on screen 4.
        listeSous(INTERACT_List2, INTERACT);
    }

    // The information list under its command, kept inside the screen.
    entete(Label33, u" Choix sur l'information "_s);
    sous(Label33, INFOS);
    centrerSous(Label33, INFOS);
    listeSous(INFOS_List, Label33);
    const double largeurEcran = Picture1->Width();
    // The comparison is made in single precision, so a right edge that passes the margin only by a
    // tiny double-precision difference still counts as inside.
    if (static_cast<float>(INFOS_List->Left() + INFOS_List->Width())
        > static_cast<float>(largeurEcran - INFOS->Height())) {
        // Screen 1 aligns the list's right edge with Informations' right edge; the other screens
        // keep one Informations height of margin from the window's right. For example, with width
        // 800, margin 20 and a list 150 wide, the list's left becomes 630. The heading is then
        // re-centred on the moved list.
        if (ECRAN_I == 1)
            INFOS_List->setLeft(INFOS->Left() + INFOS->Width() - INFOS_List->Width());
        else
            INFOS_List->setLeft(largeurEcran - INFOS_List->Width() - INFOS->Height());
        Label33->setLeft(INFOS_List->Left() + INFOS_List->Width() / 2 - Label33->Width() / 2);
    }
}

void ORV::EFFACEMENT()
{
    // Closes every heading, sub-command and list, and also the picture items SCHEMA_Image,
    // BLANCS2_Picture and INTERVALLE. The command row and ARRET are left as they are.
    cacher({CONSTEMPS, CONSTANTE_List, HAUTETENTION, HT_List, INTERACT, INTERACT_List, INTERACT_List2,
            INFOS_List, ENREGIST_List, SCHEMA_Image, BLANCS2_Picture, SEUILS_List, PRE_TEMPS,
            PRE_TEMPS_List, PRE_COMPTE, PRE_COMPTE_List, Label32, Label33, Label34, INTERVALLE});
}

// Clicking the form or moving over Picture1 closes whatever menu is open.
void ORV::Form_Click() { EFFACEMENT(); }

void ORV::Picture1_MouseMove(int, int, double, double) { EFFACEMENT(); }

// ---------------------------------------------------------------- hovering

void ORV::NOUVELLES_MouseMove(int, int, double, double)
{
    // Only the Modifier set and the information list close here; the other open lists stay.
    cacher({CONSTEMPS, HAUTETENTION, INTERACT, CONSTANTE_List, HT_List, INTERACT_List, INTERACT_List2});
    cacher({INFOS_List, Label33});
}

void ORV::MODIFIER_MouseMove(int, int, double, double)
{
    // Once the Modifier set is open, further move events leave everything as it is, so the hides
    // below run only when the set opens.
    if (CONSTEMPS->Visible())
        return;
    // Screen 4 shows INTERACT_List2 in place of INTERACT_List under the same heading.
    const bool comptage = ECRAN_I == 4;
    montrer({CONSTEMPS, CONSTANTE_List, HAUTETENTION, HT_List, INTERACT});
    INTERACT_List->setVisible(!comptage);
    INTERACT_List2->setVisible(comptage);
    cacher({INFOS_List, ENREGIST_List, SEUILS_List, Label34});
    cacher({PRE_TEMPS, PRE_TEMPS_List, PRE_COMPTE, PRE_COMPTE_List});
    cacher({Label32, Label33, INTERVALLE});
}

// Pointing at T.P. closes everything, as a click on the form does.
void ORV::TP_MouseMove(int, int, double, double) { EFFACEMENT(); }

void ORV::PREAMPLIFI_MouseMove(int, int, double, double)
{
    cacher({CONSTEMPS, HAUTETENTION, INTERACT, CONSTANTE_List, HT_List, INTERACT_List, INTERACT_List2});
    cacher({Label33, INFOS_List, SEUILS_List, Label34, ENREGIST_List});
    cacher({PRE_TEMPS, PRE_TEMPS_List, PRE_COMPTE, PRE_COMPTE_List});
    cacher({INTERVALLE});
}

void ORV::INFOS_MouseMove(int, int, double, double)
{
    montrer({Label33, INFOS_List});
    cacher({CONSTEMPS, HAUTETENTION, INTERACT, CONSTANTE_List, HT_List, INTERACT_List, INTERACT_List2});
    cacher({PRE_TEMPS, PRE_TEMPS_List, PRE_COMPTE, PRE_COMPTE_List});
    cacher({SEUILS_List, Label34, ENREGIST_List, Label32, INTERVALLE});
}

void ORV::ENREGIST_MouseMove(int, int, double, double)
{
    // Unlike the other hovers, this one leaves the pre-time and pre-count items and INTERVALLE as
    // they are.
    montrer({Label32, ENREGIST_List});
    cacher({CONSTEMPS, HAUTETENTION, INTERACT, CONSTANTE_List, HT_List, INTERACT_List, INTERACT_List2});
    cacher({Label33, INFOS_List, SEUILS_List, Label34});
}

void ORV::EFFACE_MouseMove(int, int, double, double)
{
    cacher({CONSTEMPS, HAUTETENTION, INTERACT, CONSTANTE_List, HT_List, INTERACT_List, INTERACT_List2});
    cacher({ENREGIST_List, INFOS_List, SEUILS_List, Label34});
    cacher({PRE_TEMPS, PRE_TEMPS_List, PRE_COMPTE, PRE_COMPTE_List});
    cacher({Label32, INTERVALLE, Label33});
}

void ORV::ORVANE_MouseMove(int, int, double, double)
{
    cacher({INFOS_List});
    cacher({CONSTEMPS, HAUTETENTION, INTERACT, CONSTANTE_List, HT_List, INTERACT_List, INTERACT_List2});
    cacher({ENREGIST_List, SEUILS_List, Label34});
    cacher({PRE_TEMPS, PRE_TEMPS_List, PRE_COMPTE, PRE_COMPTE_List});
    cacher({Label32, Label33, INTERVALLE});
}

void ORV::DISCRI_MouseMove(int, int, double, double)
{
    cacher({CONSTEMPS, HAUTETENTION, INTERACT, CONSTANTE_List, HT_List, INTERACT_List, INTERACT_List2});
    cacher({ENREGIST_List, INFOS_List, SEUILS_List});
    cacher({PRE_TEMPS, PRE_TEMPS_List, PRE_COMPTE, PRE_COMPTE_List});
    cacher({Label32, Label33, Label34});
}

void ORV::SEUILS_MouseMove(int, int, double, double)
{
    montrer({Label34, SEUILS_List});
    cacher({CONSTEMPS, HAUTETENTION, INTERACT, CONSTANTE_List, HT_List, INTERACT_List, INTERACT_List2});
    cacher({PRE_TEMPS, PRE_TEMPS_List, PRE_COMPTE, PRE_COMPTE_List});
    cacher({ENREGIST_List, INFOS_List, Label33, Label32, INTERVALLE});
}

void ORV::COMPTAGE_MouseMove(int, int, double, double)
{
    cacher({CONSTEMPS, HAUTETENTION, INTERACT, CONSTANTE_List, HT_List, INTERACT_List, INTERACT_List2});
    cacher({ENREGIST_List, INFOS_List, SEUILS_List, Label32, Label33, Label34});
}

void ORV::MODES_MouseMove(int, int, double, double)
{
    // Mode shows only the two sub-command headings. Their lists open on hovering each one, and
    // only one list shows at a time.
    montrer({PRE_TEMPS, PRE_COMPTE});
    cacher({CONSTEMPS, HAUTETENTION, INTERACT, CONSTANTE_List, HT_List, INTERACT_List, INTERACT_List2});
    cacher({ENREGIST_List, INFOS_List, SEUILS_List, Label34});
}

void ORV::PRE_TEMPS_MouseMove(int, int, double, double)
{
    montrer({PRE_TEMPS_List});
    cacher({PRE_COMPTE_List});
}

void ORV::PRE_COMPTE_MouseMove(int, int, double, double)
{
    montrer({PRE_COMPTE_List});
    cacher({PRE_TEMPS_List});
}

// ---------------------------------------------------------------- screens

void ORV::ORVANE_Click()
{
    TITRE->setCaption(u" ORVANE : Tension aux bornes du Compteur GEIGER MULLER "_s);
    // Leaving for screens 1–3 turns an ACTIV_I of 1 into 5, and COMPTAGE_Click turns 5 back into
    // 1.
    if (ACTIV_I == 1)
        ACTIV_I = 5;
    // ECRAN_I must be set before COMMANDES, which switches on it. EFFACEMENT then also hides the
    // picture items that COMMANDES leaves alone.
    ECRAN_I = 1;
    COMMANDES();
    EFFACEMENT();
    NOUVELLES_Click();
}

// Clears the window for a screen. The first drawing of the detector screen
// sets the white ground and the plots' top reference that every screen uses;
// after a start without a readable data file it has not run (the ground is
// still the blue of the error panel), and both are set here as it sets them.
void ORV::FOND_ECRAN()
{
    TRACES.effacer();
    TENSION_TRACEE = false;
    if (BackColor() != zc::PALETTE_16(15)) {
        // REPERE_HAUT is centred on the window width and placed just under the command row. For
        // example, LARGEUR_I 800 and width 200 put it at 300.
        REPERE_HAUT->Move((LARGEUR_I - REPERE_HAUT->Width()) / 2, NOUVELLES->Top() + NOUVELLES->Height());
        setBackColor(zc::PALETTE_16(15)); // clears too
    } else {
        surface.Cls();
    }
}

void ORV::PREAMPLIFI_Click()
{
    TITRE->setCaption(u"ORVANE : PREAMPLI  Relevé des intervalles de temps  Mesure du Temps Mort"_s);
    if (ACTIV_I == 1)
        ACTIV_I = 5;
    ECRAN_I = 2;
    COMMANDES();
    EFFACEMENT();
    // The window is cleared after the row is laid out and before SIGNAL draws.
    FOND_ECRAN();
    SIGNAL();
}

void ORV::DISCRI_Click()
{
    // Here the window is cleared first. EFFACEMENT does not read ECRAN_I, so setting it after
    // EFFACEMENT still reaches COMMANDES in time.
    FOND_ECRAN();
    TITRE->setCaption(u" ORVANE : DISCRIMINATEUR    Mesure du Temps de Résolution "_s);
    EFFACEMENT();
    ECRAN_I = 3;
    if (ACTIV_I == 1)
        ACTIV_I = 5;
    COMMANDES();
    SIGNAL();
}

void ORV::COMPTAGE_Click()
{
    FOND_ECRAN();
    TITRE->setCaption(u" ORVANE : COMPTAGE  en prétemps ou en précompte "_s);
    ECRAN_I = 4;
    EFFACEMENT();
    COMMANDES();
    if (ACTIV_I == 5)
        ACTIV_I = 1;
    // On screen 4, EFFACE_Click zeroes the counts and times, clears the window again and writes
    // the settings lines instead of calling SIGNAL.
    EFFACE_Click();
}
