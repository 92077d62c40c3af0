// The page tables of MIRTALE_12 as data: each page's ruler is its widest
// text in the face the pages are shown in, at every body size, so that no
// line passes the page's right edge; the rulers are made from the sentences
// they stand for; the library's columns line up under its heading; the
// library's energies are the ones its captions show.
#include "MIRTALE_pages_textes.h"

#include "Fonts.h"
#include "TextPage.h"

#include <QFontMetricsF>
#include <QString>
#include <gtest/gtest.h>
#include <set>

namespace {

using namespace mirtale_pages;

QString t(const char *s) { return QString::fromUtf8(s); }

struct Nommee {
    const char *nom;
    const Page &(*page)();
};

const Nommee PAGES[] = {
    {"UTIL01_TXT", UTIL01_TXT}, {"UTIL02_TXT", UTIL02_TXT},       {"UTIL03_TXT", UTIL03_TXT},
    {"UTIL04_TXT", UTIL04_TXT}, {"UTIL05_TXT", UTIL05_TXT},       {"UTIL06_TXT", UTIL06_TXT},
    {"UTIL07_TXT", UTIL07_TXT}, {"DETECTEUR_TXT", DETECTEUR_TXT}, {"RADIOACT_TXT", RADIOACT_TXT},
    {"PREAMPLF_TXT", PREAMPLF_TXT}, {"AMPLIFIF_TXT", AMPLIFIF_TXT},
};

const Ligne &ligne(const Page &p, int label)
{
    for (const Ligne &l : p.lignes)
        if (l.label == label)
            return l;
    ADD_FAILURE() << "no Label" << label;
    return p.lignes.front();
}

} // namespace

TEST(PagesTextes, EveryLineIsNarrowerThanItsPageRulerAtEveryBodySize)
{
    for (const Nommee &n : PAGES) {
        SCOPED_TRACE(n.nom);
        const Page &p = n.page();
        for (int points = 6; points <= 24; ++points) {
            const QFontMetricsF fm(zc::designFont(zc::kPageFace, points));
            const double regle = fm.horizontalAdvance(t(p.regle));
            double x = 0; // right end of the previous line (for a line continuing its row)
            for (const Ligne &l : p.lignes) {
                if (l.cadre == Cadre::SousTitre)
                    continue; // title size, centred: checked on the page itself
                const double w = fm.horizontalAdvance(t(l.texte));
                const double gauche = l.cadre == Cadre::Suite ? x : l.retrait * fm.height();
                EXPECT_LT(gauche + w, regle) << points << " pt, Label" << l.label << ": " << l.texte;
                x = gauche + w;
            }
        }
    }
}

TEST(PagesTextes, RulersAreTheSentencesTheyStandFor)
{
    const QString u1 = t(ligne(UTIL01_TXT(), 5).texte);
    ASSERT_TRUE(u1.startsWith(QStringLiteral("  ")) && u1.endsWith(QLatin1Char('.')));
    EXPECT_EQ(t(UTIL01_TXT().regle), QStringLiteral("    ") + u1.mid(2).chopped(1) + QLatin1Char(' '));
    EXPECT_EQ(t(UTIL02_TXT().regle), t(ligne(UTIL02_TXT(), 4).texte) + QStringLiteral("  "));
    EXPECT_EQ(t(UTIL03_TXT().regle), t(ligne(UTIL03_TXT(), 20).texte) + QStringLiteral(" "));
    EXPECT_EQ(t(UTIL04_TXT().regle), t(ligne(UTIL04_TXT(), 13).texte) + QStringLiteral("  "));
    const QString u5 = t(ligne(UTIL05_TXT(), 11).texte);
    EXPECT_EQ(u5.count(QStringLiteral("inférieure")), 1);
    EXPECT_EQ(t(UTIL05_TXT().regle), u5 + QStringLiteral("  "));
    QString u6 = u5;
    u6.replace(QStringLiteral("inférieure"), QStringLiteral("inférieur"));
    EXPECT_EQ(t(UTIL06_TXT().regle), u6 + QStringLiteral("  "));
    EXPECT_EQ(t(UTIL07_TXT().regle), t(UTIL06_TXT().regle));
    EXPECT_EQ(t(DETECTEUR_TXT().regle), t(ligne(DETECTEUR_TXT(), 4).texte) + QStringLiteral("  "));
    QString r11 = t(ligne(RADIOACT_TXT(), 11).texte);
    ASSERT_TRUE(r11.endsWith(QStringLiteral("alpha")));
    r11.chop(5);
    EXPECT_EQ(t(RADIOACT_TXT().regle), QStringLiteral("x") + r11 + QStringLiteral("ALPHAx"));
    EXPECT_EQ(t(PREAMPLF_TXT().regle), t(ligne(PREAMPLF_TXT(), 2).texte) + QStringLiteral("  "));
    EXPECT_EQ(t(AMPLIFIF_TXT().regle), t(ligne(AMPLIFIF_TXT(), 13).texte) + QStringLiteral("  "));
}

TEST(PagesTextes, LeadingBlanksOfTheLinesAsEachPageWritesThem)
{
    auto blancs = [](const char *s) {
        const QString q = t(s);
        int n = 0;
        while (n < q.size() && q[n] == QLatin1Char(' '))
            ++n;
        return n;
    };
    // usage pages of screens 1 and 3: text lines two blanks; screen 2: one; headings none
    const struct {
        const Page &p;
        int texte;
    } usage[] = {{UTIL01_TXT(), 2}, {UTIL02_TXT(), 1}, {UTIL03_TXT(), 2}};
    for (const auto &u : usage)
        for (const Ligne &l : u.p.lignes) {
            if (l.couleur == Couleur::Bleu) {
                EXPECT_EQ(blancs(l.texte), 0) << l.texte;
            } else if (l.cadre == Cadre::Gauche) {
                EXPECT_EQ(blancs(l.texte), u.texte) << l.texte;
            }
        }
    // calibration panel: the lines under the three test names start with five blanks
    for (int n : {14, 15, 17, 19})
        EXPECT_EQ(blancs(ligne(UTIL07_TXT(), n).texte), 5) << n;
    // detector and preamplifier pages: left-aligned lines start with two blanks
    for (const Page *p : {&DETECTEUR_TXT(), &PREAMPLF_TXT()})
        for (const Ligne &l : p->lignes)
            EXPECT_EQ(blancs(l.texte), l.cadre == Cadre::Gauche ? 2 : 0) << l.texte;
    // amplifier page: paragraphs one blank, dash items "  - ", continuations 5, 4 and 2
    for (const Ligne &l : AMPLIFIF_TXT().lignes) {
        const QString q = t(l.texte);
        switch (l.label) {
        case 3: case 5: case 8: case 9: EXPECT_TRUE(q.startsWith(QStringLiteral("  - "))) << l.texte; break;
        case 4: EXPECT_EQ(blancs(l.texte), 5); break;
        case 6: EXPECT_EQ(blancs(l.texte), 4); break;
        case 19: EXPECT_EQ(blancs(l.texte), 2); break;
        default: EXPECT_EQ(blancs(l.texte), 1) << l.texte; break;
        }
    }
    // radioactivity page: no leading blank
    for (const Ligne &l : RADIOACT_TXT().lignes)
        EXPECT_EQ(blancs(l.texte), 0) << l.texte;
}

TEST(PagesTextes, LinesNamedInTheirOwnWords)
{
    // the amplifier page names the converter in full with both abbreviations
    const QString l4 = t(ligne(AMPLIFIF_TXT(), 4).texte);
    EXPECT_TRUE(l4.contains(QStringLiteral("analogique-digital")));
    EXPECT_TRUE(l4.contains(QStringLiteral("C.A.D.")));
    EXPECT_TRUE(l4.contains(QStringLiteral("A.D.C.")));
    // and every page that names the converter calls it by that one term
    int nommes = 0;
    for (const Nommee &n : PAGES)
        for (const Ligne &l : n.page().lignes) {
            const QString q = t(l.texte);
            if (!q.contains(QStringLiteral("convertisseur")))
                continue;
            ++nommes;
            EXPECT_TRUE(q.contains(QStringLiteral("convertisseur analogique-digital"))) << n.nom << ": " << l.texte;
            EXPECT_FALSE(q.contains(QStringLiteral("numérique"))) << n.nom << ": " << l.texte;
        }
    EXPECT_GE(nommes, 4);
    // the detector page names its four figures in order
    int derniere = -1;
    for (const char *fig : {"(Fig. 0)", "(Fig. 1)", "(Fig. 2)", "(Fig. 3)"}) {
        int trouvee = -1;
        for (const Ligne &l : DETECTEUR_TXT().lignes)
            if (t(l.texte).contains(QLatin1String(fig)))
                trouvee = l.label;
        EXPECT_GT(trouvee, derniere) << fig;
        derniere = trouvee;
    }
    // the sentences of two lines that run on end without a full stop, the second one with it
    for (const auto &[p, n] : {std::pair{&UTIL01_TXT(), 18}, {&UTIL02_TXT(), 4}, {&UTIL04_TXT(), 13},
                               {&DETECTEUR_TXT(), 8}, {&AMPLIFIF_TXT(), 18}})
        EXPECT_FALSE(t(ligne(*p, n).texte).endsWith(QLatin1Char('.'))) << n;
    EXPECT_TRUE(t(ligne(UTIL02_TXT(), 6).texte).endsWith(QLatin1Char(':')));
    EXPECT_TRUE(t(ligne(RADIOACT_TXT(), 5).texte).endsWith(QLatin1Char(':')));
    EXPECT_TRUE(t(ligne(AMPLIFIF_TXT(), 2).texte).endsWith(QLatin1Char(':')));
    EXPECT_TRUE(t(ligne(AMPLIFIF_TXT(), 7).texte).endsWith(QLatin1Char(':')));
}

TEST(PagesTextes, LibraryEnergiesAreTheCaptionsOwnNumbers)
{
    std::set<int> labels;
    int raies = 0, raiesSansEtalonnage = 0;
    for (const Isotope &i : BIBLIOTHEQUE()) {
        EXPECT_TRUE(labels.insert(i.label).second);
        for (const Raie &r : i.raies) {
            EXPECT_TRUE(labels.insert(r.label).second);
            const QString e = t(r.energie);
            EXPECT_FALSE(e.contains(QLatin1Char(' ')));
            EXPECT_EQ(t(r.legende).split(QLatin1Char(' '), Qt::SkipEmptyParts).front(), e);
            EXPECT_DOUBLE_EQ(e.toDouble(), r.E);
            ++raies;
            if (!i.etalonnage)
                ++raiesSansEtalonnage;
        }
    }
    EXPECT_EQ(raies, 22);
    EXPECT_EQ(raiesSansEtalonnage, 12);
    EXPECT_EQ(labels.size(), 31u);
    EXPECT_EQ(*labels.begin(), 3);
    EXPECT_EQ(*labels.rbegin(), 33);
}

// The columns of the library are made of blanks: in the face shown, each
// isotope's numbers start under the word of their heading column.
TEST(PagesTextes, LibraryColumnsStandUnderTheirHeadings)
{
    for (int points = 8; points <= 20; points += 4) {
        const QFontMetricsF fm(zc::designFont(zc::kPageFace, points));
        const QString entete = t(BIBLIO_ENTETE);
        auto debut = [&](const QString &s, const QString &mot) { return fm.horizontalAdvance(s.left(s.indexOf(mot))); };
        auto fin = [&](const QString &s, const QString &mot) {
            return fm.horizontalAdvance(s.left(s.indexOf(mot) + mot.size()));
        };
        const double energieDebut = debut(entete, QStringLiteral("Energie")),
                     energieFin = fin(entete, QStringLiteral("Energie en KeV")),
                     intensiteDebut = debut(entete, QStringLiteral("Intensité")),
                     intensiteFin = fin(entete, QStringLiteral("Intensité en %")),
                     periodeDebut = debut(entete, QStringLiteral("Période"));
        const double L = fm.horizontalAdvance(t(BIBLIOTHEQUE().front().legende));
        double xEnergie = -1, xIntensite = -1;
        for (const Isotope &i : BIBLIOTHEQUE()) {
            const QStringList mots = t(i.legende).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            const double periode = debut(t(i.legende), mots[3]);
            EXPECT_NEAR(periode, periodeDebut, 3 * fm.horizontalAdvance(QLatin1Char(' '))) << i.legende;
            for (const Raie &r : i.raies) {
                const QString c = t(r.legende);
                const QStringList m = c.split(QLatin1Char(' '), Qt::SkipEmptyParts);
                const double xe = L + debut(c, m[0]), xi = L + fin(c, m[1]);
                EXPECT_GT(xe, energieDebut) << r.legende;
                EXPECT_LT(L + fin(c, m[0]), energieFin) << r.legende;
                EXPECT_GT(L + debut(c, m[1]), intensiteDebut) << r.legende;
                EXPECT_LT(xi, intensiteFin) << r.legende;
                // one energy column, and the decimal points of the intensities one above the other
                if (xEnergie < 0) {
                    xEnergie = xe;
                    xIntensite = L + debut(c, m[1]) + fm.horizontalAdvance(m[1].left(m[1].indexOf('.')));
                }
                const double demiBlanc = fm.horizontalAdvance(QLatin1Char(' ')) / 2;
                EXPECT_NEAR(xe, xEnergie, demiBlanc) << r.legende;
                EXPECT_NEAR(L + debut(c, m[1]) + fm.horizontalAdvance(m[1].left(m[1].indexOf('.'))), xIntensite,
                            demiBlanc)
                    << r.legende;
            }
        }
    }
}
