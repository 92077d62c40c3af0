// The teaching pages of the window: the information menu under
// " Informations ", the practical-work command " T.P. ", the page frame (the
// blue backdrop under the title bar holding the white page of stacked line
// labels), the builders of each page, the about page and the closing of a page
// by any click on it. What each page says is in PELDRIN_pages_textes.cpp.
//
// A page changes nothing of the simulation: no setting, count, series or
// histogram. It is built at once, hidden behind the backdrop, which is shown
// last; a click closes it and the screen below is as it was.
#include "PELDRIN.h"

#include "Fonts.h"
#include "TextPage.h"
#include "Twips.h"
#include "pages/PageTables.h"

#include <QFontMetricsF>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <vector>

static void initialiserImagesPages() { Q_INIT_RESOURCE(solbeq_pages); }

namespace {

using namespace solbeq_pages;

const QColor MAGENTA(255, 0, 255);
const QColor BLEU(0, 0, 255);
const QColor ROUGE(255, 0, 0);
const QColor NOIR(0, 0, 0);
const QColor BLANC(255, 255, 255);
const QColor ORANGE(255, 128, 0);

const QString IMAGE_TEMPS_RES = QStringLiteral(":/solbeq/pages/temps_res.svg");
constexpr int IMAGE_LARGEUR_PX = 430;
constexpr int IMAGE_HAUTEUR_PX = 270;

QString texte(const char *s) { return QString::fromUtf8(s); }

// A font size is never below 1 point.
double auMoinsUnPoint(double points) { return points < 1.0 ? 1.0 : points; }

bool centree(Style s) { return s == Style::CentredHeading || s == Style::Key; }

QColor encre(Style s)
{
    switch (s) {
    case Style::Heading:
    case Style::SheetHeading:
    case Style::CentredHeading:
        return BLEU;
    case Style::Key:
        return ROUGE;
    default:
        return NOIR;
    }
}

QColor fond(Style s) { return s == Style::Remark ? ORANGE : BLANC; }

// Rows whose captions hold tabs are padded with blanks, in the face and size
// they are shown in, so that the text after each tab starts at the same x on
// every row of the group. The widest row sets each column.
QStringList alignerColonnes(const QStringList &rangees, double points)
{
    const QFontMetricsF fm(zc::designFont(zc::kPageFace, points));
    const double blanc = fm.horizontalAdvance(QLatin1Char(' '));
    std::vector<QStringList> morceaux;
    qsizetype colonnes = 0;
    for (const QString &r : rangees) {
        morceaux.push_back(r.split(QLatin1Char('\t')));
        colonnes = std::max(colonnes, morceaux.back().size());
    }
    QStringList faites(rangees.size(), QString());
    for (qsizetype k = 0; k < colonnes; ++k) {
        if (k > 0) {
            double x = 0;
            for (const QString &f : faites)
                x = std::max(x, fm.horizontalAdvance(f));
            for (QString &f : faites) {
                const double manque = x - fm.horizontalAdvance(f);
                const int n = blanc > 0 ? static_cast<int>(std::lround(manque / blanc)) : 0;
                f += QString(std::max(0, n), QLatin1Char(' '));
            }
        }
        for (std::size_t r = 0; r < morceaux.size(); ++r)
            if (k < morceaux[r].size())
                faites[static_cast<qsizetype>(r)] += morceaux[r][k];
    }
    return faites;
}

// The captions of a page's lines, the tab groups resolved at `points`.
QStringList legendes(const Page &page, double points)
{
    QStringList out;
    for (const Line &l : page.lines)
        out << texte(l.text);
    for (qsizetype i = 0; i < out.size();) {
        if (!out[i].contains(QLatin1Char('\t'))) {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < out.size() && out[j].contains(QLatin1Char('\t')))
            ++j;
        const QStringList alignees = alignerColonnes(out.mid(i, j - i), points);
        for (qsizetype k = i; k < j; ++k)
            out[k] = alignees[k - i];
        i = j;
    }
    return out;
}

// The exponent line of the cumulative formula stands one line above its base
// line; its leading blanks put the exponent just right of the base's "e". If
// in the face shown the blanks fall short of the "e" (or reach past the blank
// that follows it), the exponent line is moved so that it starts right after
// the "e".
void placerExposant(zc::Label *exposant, const zc::Label *base)
{
    const QFontMetricsF fm(zc::designFont(exposant->FontName(), exposant->FontSize()));
    QString jusquE = base->Caption();
    while (jusquE.endsWith(QLatin1Char(' ')))
        jusquE.chop(1);
    const double blanc = zc::twX(fm.horizontalAdvance(QLatin1Char(' ')));
    const double xE = base->Left() + zc::twX(fm.horizontalAdvance(jusquE));
    const QString e = exposant->Caption();
    qsizetype tete = 0;
    while (tete < e.size() && e[tete] == QLatin1Char(' '))
        ++tete;
    const double xTrait = exposant->Left() + zc::twX(fm.horizontalAdvance(e.left(tete)));
    if (xTrait < xE || xTrait > xE + blanc)
        exposant->setLeft(exposant->Left() + (xE - xTrait) + zc::twX(1));
}

} // namespace

// ---------------------------------------------------------------------------
// Reset and closing

void PELDRIN::INVISIBLE()
{
    for (int i = 1; i <= 30; ++i)
        PAGE_LIGNES[static_cast<std::size_t>(i)]->setVisible(false);
    TEMPS_RES->setVisible(false);
}

void PELDRIN::FERMETURE_PAGE()
{
    Picture2->setVisible(false);
    FIN->setVisible(true);
}

// ---------------------------------------------------------------------------
// Information menu and practical-work command

void PELDRIN::INFORMATIONS_MouseMove(int, int, double, double)
{
    for (QWidget *w : std::initializer_list<QWidget *>{Label31, MODIF_TR_List, Label32, MODIFTAUX_List,
                                                       MODIFTYPE_List, DUREE_List, Label34, COMPT_List,
                                                       DUREE_H_List})
        w->setVisible(false);
    const double W = zc::screenTwips().width();
    Label33->setLeft(INFORMATIONS->Left() + INFORMATIONS->Width() / 2 - Label33->Width() / 2);
    if (W - Label33->Height() < Label33->Left() + Label33->Width())
        Label33->setLeft(W - Label33->Width() - Label33->Height());
    Label33->setTop(Label31->Top());
    Label33->setVisible(true);
    for (zc::Label *l : {Label35, Label36, Label37})
        l->setVisible(false);
    INFOS_List->setLeft(Label33->Left() + Label33->Width() / 2 - INFOS_List->Width() / 2);
    INFOS_List->setTop(Label33->Top() + 1.1 * Label33->Height());
    INFOS_List->setVisible(true);
    Label33->raise();
    INFOS_List->raise();
}

void PELDRIN::INFORMATIONS_Click()
{
    EFFACEMENT();
}

void PELDRIN::INFOS_List_Click()
{
    // A selection made by the program while the menu is closed opens nothing.
    if (!Label33->Visible())
        return;
    const int entree = INFOS_List->ListIndex();
    INFOS_List->setVisible(false);
    Label33->setVisible(false);
    FIN->setVisible(false);
    switch (entree) {
    case 0:
        // The usage page of the current screen: the one whose own command is
        // hidden. Exactly one page is built.
        if (!SERIES->Visible())
            INFOS1();
        else if (!COMPTAGE->Visible())
            INFOS2();
        else if (!HISTOGRAMMES->Visible())
            INFOS3();
        break;
    case 1:
        TEMPSRESOL();
        break;
    case 2:
        TAUXDECOMPTAGE();
        break;
    case 3:
        LICENCE();
        break;
    default:
        break;
    }
    // No page built (no current screen could be told): the quit label comes back.
    if (!Picture2->Visible())
        FIN->setVisible(true);
}

void PELDRIN::TP_Click()
{
    if (!COMPTAGE->Visible())
        TP1_TXT();
    else if (!HISTOGRAMMES->Visible())
        TP2_TXT();
}

// ---------------------------------------------------------------------------
// Page building

double PELDRIN::POLICE_PAGE() const
{
    return auMoinsUnPoint(FIN->RealisedFontSize());
}

void PELDRIN::LIGNES_PAGE(const Page &page, double points, double largeur)
{
    const QStringList textes = legendes(page, points);
    zc::TwipGeometry *avant = Label1; // the line placed just before
    double gaucheTitres = -1;         // Left of the first heading
    zc::Label *exposant = nullptr;
    for (std::size_t i = 0; i < page.lines.size(); ++i) {
        const Line &l = page.lines[i];
        const double haut = avant->Top() + l.below * avant->Height();
        if (l.style == Style::Picture) {
            const double w = zc::twX(IMAGE_LARGEUR_PX), h = zc::twY(IMAGE_HAUTEUR_PX);
            TEMPS_RES->Move((largeur - w) / 2, haut, w, h);
            TEMPS_RES->setVisible(true);
            avant = TEMPS_RES;
            continue;
        }
        zc::Label *ligne = PAGE_LIGNES[static_cast<std::size_t>(l.label)];
        zc::setLine(ligne, textes[static_cast<qsizetype>(i)], points, 0, haut, encre(l.style), false, fond(l.style));
        double gauche = 0;
        switch (l.left) {
        case LeftRule::Zero:
            break;
        case LeftRule::HeadingIndent:
            if (gaucheTitres < 0)
                gaucheTitres = ligne->Height();
            gauche = gaucheTitres;
            break;
        case LeftRule::FinHeights:
            gauche = l.leftArg * FIN->Height();
            break;
        case LeftRule::HalfWidthOf:
            gauche = PAGE_LIGNES[static_cast<std::size_t>(l.leftArg)]->Width() / 2;
            break;
        case LeftRule::LeftOf:
            gauche = PAGE_LIGNES[static_cast<std::size_t>(l.leftArg)]->Left();
            break;
        case LeftRule::Units:
            // The indent unit is the height of the sheet's first heading.
            gauche = l.leftArg * (l.label == 2 ? ligne->Height() : Label2->Height());
            break;
        case LeftRule::OwnCentre:
            gauche = zc::centredLeft(ligne, largeur);
            break;
        case LeftRule::PictureCentre:
            break;
        }
        ligne->setLeft(gauche);
        if (centree(l.style))
            zc::setBox(ligne, largeur, zc::Align::Center);
        if (l.style == Style::Exponent)
            exposant = ligne;
        else if (exposant && l.style == Style::Formula) {
            placerExposant(exposant, ligne);
            exposant = nullptr;
        }
        avant = ligne;
    }
}

double PELDRIN::TITRE_PAGE(const char *titre, double points, double largeur, double quartsDeHauteur)
{
    zc::setLine(Label1, texte(titre), auMoinsUnPoint(points), 0, 0, MAGENTA);
    Label1->setTop(Label1->Height() * quartsDeHauteur / 4);
    zc::setBox(Label1, largeur, zc::Align::Center);
    return Label1->Height();
}

void PELDRIN::MONTRER_PAGE()
{
    BLANCS->setVisible(true);
    Picture2->raise(); // over the commands, the lists and the error panel
    Picture2->setVisible(true);
}

// The general build rule: reset, body font, ruler, title, panel width and
// place, the lines, the panel's height from the last line, its Top one
// quit-label height under the title bar, then the panel and the backdrop.
void PELDRIN::PAGE_TEXTE(const Page &page, double tailleTitre, double quartsDeHauteur)
{
    INVISIBLE();
    const double f = POLICE_PAGE();
    const double W = zc::setRuler(Label30, f, texte(page.ruler));
    TITRE_PAGE(page.title, tailleTitre, W, quartsDeHauteur);
    BLANCS->setFont(zc::kPageFace, f);
    BLANCS->Move((Width() - W) / 2, FIN->Height(), W, BLANCS->Height());
    LIGNES_PAGE(page, f, W);
    const zc::Label *derniere = PAGE_LIGNES[static_cast<std::size_t>(page.lines.back().label)];
    BLANCS->setHeight(derniere->Top() + 2 * derniere->Height());
    BLANCS->setTop(FIN->Height());
    MONTRER_PAGE();
}

// ---------------------------------------------------------------------------
// The pages

void PELDRIN::INFOS1()
{
    PAGE_TEXTE(INFOS1_PAGE, std::floor(1.5 * POLICE_PAGE()), 1);
}

void PELDRIN::INFOS2()
{
    PAGE_TEXTE(INFOS2_PAGE, std::floor(1.5 * POLICE_PAGE()), 1);
}

void PELDRIN::INFOS3()
{
    PAGE_TEXTE(INFOS3_PAGE, std::floor(1.5 * POLICE_PAGE()), 1);
}

void PELDRIN::TEMPSRESOL()
{
    initialiserImagesPages();
    if (!TEMPS_RES->hasPicture())
        TEMPS_RES->setPicture(IMAGE_TEMPS_RES);
    PAGE_TEXTE(TEMPSRESOL_PAGE, std::floor(1.5 * POLICE_PAGE()), 1);
}

void PELDRIN::TAUXDECOMPTAGE()
{
    PAGE_TEXTE(TAUXDECOMPTAGE_PAGE, 1.5 * POLICE_PAGE(), 2);
}

// The practical-work sheet: the lines in the whole-number size the ruler was
// really given, indents in units of the first heading's height, and the panel
// placed in the free height under the title bar.
void PELDRIN::TP1_TXT()
{
    INVISIBLE();
    const double f = POLICE_PAGE();
    const double W = zc::setRuler(Label30, f, texte(TP1_PAGE.ruler));
    const double hTitre = TITRE_PAGE(TP1_PAGE.title, 1.5 * f, W, 2);
    A_I = std::max(1, zc::realisedPoints(*Label30));
    LIGNES_PAGE(TP1_PAGE, A_I, W);

    BLANCS->setFont(zc::kPageFace, Label30->FontSize());
    // Two title heights and twenty ruler lines; taller only where the last
    // line would otherwise be cut (lines taller than the ruler's).
    const zc::Label *derniere = PAGE_LIGNES[static_cast<std::size_t>(TP1_PAGE.lines.back().label)];
    const double hauteur = std::max(2 * hTitre + 20 * Label30->Height(), derniere->Top() + derniere->Height());
    const double haut = (Height() - hauteur - Picture1->Height()) / 5;
    BLANCS->Move((Width() - W) / 2, haut, W, hauteur);
    MONTRER_PAGE();
}

void PELDRIN::TP2_TXT() {}

// The about page: two lines whose colons stand one above the other, on a
// panel that holds them with one line height of white on each side.
void PELDRIN::LICENCE()
{
    INVISIBLE();
    const double f = POLICE_PAGE();
    const QString teteLogiciel = texte(LICENCE_LOGICIEL_COLON);
    const QString teteFichier = texte(LICENCE_FICHIER_COLON);

    zc::setLine(Label2, teteLogiciel, f, 0, 0, NOIR);
    const double marge = Label2->Height();
    const double largeurTetes = std::max(Label2->Width(), Label2->measureWidth(teteFichier));
    const double colonne = marge + largeurTetes;

    zc::alignOnColumn(Label2, teteLogiciel, texte(LICENCE_LOGICIEL), colonne);
    Label2->setTop(Label2->Height());
    zc::setLine(Label9, teteFichier, f, 0, Label2->Top() + Label2->Height(), NOIR);
    zc::alignOnColumn(Label9, teteFichier, texte(LICENCE_FICHIER), colonne);

    const double largeur = std::max(Label2->Left() + Label2->Width(), Label9->Left() + Label9->Width()) + marge;
    const double hauteur = Label9->Top() + 2 * Label9->Height();
    const QSizeF ecran = zc::screenTwips();
    BLANCS->Move((ecran.width() - largeur) / 2, (ecran.height() - hauteur - Picture1->Height()) / 4, largeur,
                 hauteur);
    MONTRER_PAGE();
}
