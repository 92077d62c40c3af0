// The teaching pages of MIRTALE_12 opened on a started window, with the
// helpers their tests share: the screens they are checked on, which page
// lines show, and the sizes the pages start from.
#pragma once

#include "MirtaleFixture.h"


#include "MIRTALE_pages_textes.h"
#include "TextPage.h"
#include "Twips.h"

#include <QDir>
#include <QImage>
#include <QTest>
#include <cmath>
#include <functional>
#include <set>

using namespace mirtale_pages;
using mirtest::visible;

namespace pagestest {

// The page texts are UTF-8 byte strings.
inline QString t(const char *s) { return QString::fromUtf8(s); }

struct Ecran {
    int l, h;
};
// The screen sizes the pages are checked at.
inline const Ecran ECRANS[] = {{800, 600}, {1024, 768}, {1920, 1080}};

inline std::set<int> lignesMontrees(const MIRTALE &f)
{
    std::set<int> s;
    for (int n = 1; n <= 35; ++n)
        if (visible(f.LIGNE(n)))
            s.insert(n);
    return s;
}

// The factor times ECHELLEY_S, rounded down. For example, 16 × 1.2 = 19.2 gives 19.
inline int tailleTitre(const MIRTALE &f, int facteur)
{
    return static_cast<int>(std::floor(facteur * static_cast<double>(f.ECHELLEY_S)));
}

// The body size the pages start from: the quit label's realised size, rounded.
inline int corps(const MIRTALE &f) { return static_cast<int>(std::nearbyint(f.FIN->RealisedFontSize())); }

} // namespace pagestest

using namespace pagestest;

class PagesTest : public MirtaleTest
{
protected:
    std::unique_ptr<MIRTALE> f;

    // Places the exponential data file, then starts the window at that size. The other helpers use
    // f, so this comes first.
    MIRTALE &demarrer(int l = 1024, int h = 768)
    {
        placerExponentiel(20000, 7);
        f = lancer(l, h);
        return *f;
    }

    // Pointing at " Informations ", then a click on a topic of the menu.
    void sujet(int n)
    {
        f->INFORMATIONS_Label_MouseMove(0, 0, 0, 0);
        ASSERT_TRUE(visible(f->Label36));
        ASSERT_TRUE(visible(f->INFORMATIONS2_List));
        // The menu must hold eight topics before row n is clicked.
        ASSERT_EQ(f->INFORMATIONS2_List->ListCount(), 8);
        f->INFORMATIONS2_List->clickRow(n);
    }

    // The calibration panel as " Etalonner " leaves it.
    void panneau()
    {
        f->ETALONNAGE_0->setVisible(true);
        f->FIN->setVisible(false);
    }

    // Label30 is checked hidden only when regleCachee is true.
    void pageMontree(bool regleCachee = true)
    {
        EXPECT_TRUE(visible(f->Picture2));
        EXPECT_TRUE(visible(f->BLANCS));
        EXPECT_FALSE(visible(f->FIN));
        if (regleCachee) {
            EXPECT_FALSE(visible(f->Label30));
        }
    }

    // Every line of a page against its row: caption, size, colours,
    // alignment, place, and inside the panel.
    void verifierPage(const Page &p, const char *nom, std::set<int> enPlus = {})
    {
        SCOPED_TRACE(nom);
        pageMontree();
        // W, the width of Label30, is the page width: the panel, the title and centred lines must
        // match it, and the panel is centred in the window.
        const double W = f->Label30->Width();
        EXPECT_DOUBLE_EQ(f->BLANCS->Width(), W);
        EXPECT_DOUBLE_EQ(f->BLANCS->Left(), (f->Width() - W) / 2);
        EXPECT_DOUBLE_EQ(f->BLANCS->Top(), 0);
        EXPECT_EQ(f->Label30->Caption(), t(p.regle));

        std::set<int> attendues{1};
        attendues.insert(enPlus.begin(), enPlus.end());
        const zc::Label *titre = f->Label1;
        EXPECT_EQ(titre->Caption(), t(p.titre));
        EXPECT_EQ(titre->FontSize(), tailleTitre(*f, 16));
        EXPECT_EQ(titre->ForeColor(), zc::page::kMagenta);
        EXPECT_EQ(titre->BackColor(), zc::page::kWhite);
        EXPECT_DOUBLE_EQ(titre->Top(), p.hautTitre * titre->Height());
        EXPECT_DOUBLE_EQ(titre->Left(), 0);
        EXPECT_DOUBLE_EQ(titre->Width(), W);
        EXPECT_EQ(titre->Alignment(), zc::Align::Center);

        // A, the realised size of Label30, is the size of every line but subtitles, and the window
        // must hold it in A_I.
        const int A = zc::realisedPoints(*f->Label30);
        EXPECT_EQ(f->A_I, A);
        const zc::Label *avant = titre;
        for (const Ligne &l : p.lignes) {
            SCOPED_TRACE(l.label);
            attendues.insert(l.label);
            const zc::Label *x = f->LIGNE(l.label);
            EXPECT_TRUE(visible(x));
            EXPECT_EQ(x->Caption(), t(l.texte));
            const QColor encre = l.couleur == Couleur::Bleu      ? zc::page::kBlue
                                 : l.couleur == Couleur::Magenta ? zc::page::kMagenta
                                                                 : zc::page::kBlack;
            EXPECT_EQ(x->ForeColor(), encre);
            EXPECT_EQ(x->BackColor(), zc::page::kWhite);
            EXPECT_FALSE(x->FontItalic());
            EXPECT_FALSE(x->FontBold());
            if (l.cadre == Cadre::SousTitre) {
                EXPECT_NEAR(x->FontSize(), titre->FontSize(), 0.5);
            } else {
                EXPECT_EQ(x->FontSize(), A);
            }
            // Each line sits saut heights of the line before it below that line's top; the first
            // is measured from the title. For example, saut 1.5 after a line at 400 twips, 200
            // high, gives 700.
            EXPECT_DOUBLE_EQ(x->Top(), avant->Top() + l.saut * avant->Height());
            switch (l.cadre) {
            case Cadre::Gauche:
                EXPECT_EQ(x->Alignment(), zc::Align::Left);
                EXPECT_DOUBLE_EQ(x->Left(), l.retrait * x->Height());
                break;
            case Cadre::PageCentre:
            case Cadre::SousTitre:
                EXPECT_EQ(x->Alignment(), zc::Align::Center);
                EXPECT_DOUBLE_EQ(x->Left(), 0);
                EXPECT_DOUBLE_EQ(x->Width(), W);
                break;
            // Suite continues the line before on the same row, starting at its right edge.
            case Cadre::Suite:
                EXPECT_DOUBLE_EQ(x->Left(), avant->Left() + avant->Width());
                EXPECT_DOUBLE_EQ(x->Top(), avant->Top());
                break;
            }
            // The drawn text must stay within 0 to W and the line must end inside the panel, each
            // with half a unit of slack.
            const auto [gauche, droite] = zc::textExtent(x);
            EXPECT_GE(gauche, -0.5);
            EXPECT_LE(droite, W + 0.5) << x->Caption().toStdString();
            EXPECT_LE(x->Top() + x->Height(), f->BLANCS->Height() + 0.5);
            avant = x;
        }
        EXPECT_EQ(lignesMontrees(*f), attendues);
    }
};

// ---------------------------------------------------------------- the menu

