// The input rules of the calibration boxes: the number a box's text holds and
// the key filter of typing.
#include "MIRTALE_saisie.h"

#include <gtest/gtest.h>

#include <vector>

using namespace boites;

TEST(Saisie, NumbersAreReadFromTheirStart)
{
    struct Cas
    {
        const char *texte;
        double v;
    };
    for (Cas c : std::vector<Cas>{{"3854.250", 3854.25}, {" 3854.25", 3854.25}, {"12.", 12}, {"", 0},
                                  {"*", 0}, {"* 3", 0}, {" 3", 3}, {"-2.7", -2.7}, {".5", 0.5},
                                  {"12.5.3", 12.5}, {"abc", 0}, {".", 0}})
        EXPECT_DOUBLE_EQ(lireNombre(QString::fromUtf8(c.texte)), c.v) << c.texte;
    EXPECT_TRUE(valeurPositive(QStringLiteral("0.01")));
    for (const char *t : {"", "0", "0.000", "-5", ".", "*"})
        EXPECT_FALSE(valeurPositive(QString::fromUtf8(t))) << t;
}

TEST(Saisie, KeyFilterTable)
{
    // Each sequence typed into an empty box, the text it leaves, and whether
    // Enter was met.
    struct Cas
    {
        Boite boite;
        const char *touches; // \b Backspace, \r Enter
        const char *texte;
        bool entree;
    };
    const std::vector<Cas> cas = {
        {Boite::Canal, "12,5", "12.5", false},
        {Boite::Canal, "1.2.3", "1.23", false},
        {Boite::Canal, "1,2,3", "1.23", false},
        {Boite::Canal, "12a3", "123", false},
        {Boite::Canal, "123456789", "12345678", false},
        {Boite::Energie, "123456789", "1234567", false},
        {Boite::Canal, "12345678.", "12345678.", false},
        {Boite::Canal, "1234\b\b5", "125", false},
        {Boite::Canal, "\b\b7", "7", false},
        {Boite::Canal, "12\r3", "123", true},
        {Boite::Energie, "6623\r", "6623", true},
        {Boite::Energie, "-5 e+", "5", false},
    };
    for (const Cas &c : cas) {
        QString texte;
        bool entree = false;
        for (const char *p = c.touches; *p; ++p) {
            int code = *p == '\b' ? 8 : *p == '\r' ? 13 : *p;
            Touche t = filtrerTouche(c.boite, texte, code);
            entree = entree || t.entree;
            if (t.code == 8)
                texte.chop(1);
            else if (t.code != 0)
                texte += QChar(t.code);
        }
        EXPECT_EQ(texte, QString::fromUtf8(c.texte)) << c.touches;
        EXPECT_EQ(entree, c.entree) << c.touches;
    }
}

TEST(Saisie, BackspacePutsTheCaretAtTheEnd)
{
    EXPECT_TRUE(filtrerTouche(Boite::Canal, QStringLiteral("12"), 8).caretFin);
    EXPECT_EQ(filtrerTouche(Boite::Canal, QString(), 8).code, 0);
    EXPECT_EQ(filtrerTouche(Boite::Energie, QStringLiteral("1234567"), 8).code, 8);
}
