// The input rules of the calibration boxes: the number a box's text holds,
// the key filter of typing, the texts a box may hold whatever the change, and
// the pairs' numbers written so that they read back.
#include "MIRTALE_saisie.h"

#include "Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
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

TEST(Saisie, TextsABoxMayHold)
{
    struct Cas
    {
        Boite boite;
        const char *texte;
        bool admis;
    };
    const std::vector<Cas> cas = {
        {Boite::Canal, "", true},           {Boite::Canal, "12.5", true},       {Boite::Canal, " 1500.5", true},
        {Boite::Canal, "12345678", true},   {Boite::Canal, "1234.5678", true},  {Boite::Canal, "12345678.", true},
        {Boite::Canal, ".00000001", true},  {Boite::Canal, "123456789", false}, {Boite::Canal, "1.2.3", false},
        {Boite::Canal, "1e999", false},     {Boite::Canal, "1E-05", false},     {Boite::Canal, "-5", false},
        {Boite::Canal, "12,5", false},      {Boite::Canal, "  12", false},      {Boite::Canal, "1 2", false},
        {Boite::Canal, "12 ", false},       {Boite::Energie, "1234567", true},  {Boite::Energie, "12345678", false},
        {Boite::Energie, " 6623", true},    {Boite::Energie, "inf", false},     {Boite::Energie, "٣", false},
    };
    for (const Cas &c : cas)
        EXPECT_EQ(texteAdmis(c.boite, QString::fromUtf8(c.texte)), c.admis) << c.texte;
}

TEST(Saisie, EveryTextTypingGivesIsAdmitted)
{
    std::mt19937 hasard(12);
    const char touches[] = "0123456789.,a-e\b";
    for (Boite boite : {Boite::Canal, Boite::Energie}) {
        for (int essai = 0; essai < 2000; ++essai) {
            QString texte;
            for (int k = 0; k < 14; ++k) {
                const int code = touches[hasard() % (sizeof touches - 1)];
                const Touche t = filtrerTouche(boite, texte, code == '\b' ? 8 : code);
                if (t.code == 8)
                    texte.chop(1);
                else if (t.code != 0)
                    texte += QChar(t.code);
                ASSERT_TRUE(texteAdmis(boite, texte)) << texte.toStdString();
            }
        }
    }
}

TEST(Saisie, PairNumbersReadBackExactly)
{
    struct Cas
    {
        double v;
        const char *texte;
    };
    const std::vector<Cas> cas = {
        {1e-5, " .00001"},          {12345678, " 12345678"},     {3854.25, " 3854.25"},
        {12, " 12"},                {0.5, " .5"},                {1e-8, " .00000001"},
        {99999999, " 99999999"},    {6623, " 6623"},             {1234.5678, " 1234.5678"},
        {0.0001, " .0001"},         {123456.7, " 123456.7"},     {-2.7, "-2.7"},
        {1e15, " 1000000000000000"}, {4999.99999, " 4999.99999"}, {0, " 0"},
    };
    for (const Cas &c : cas) {
        const QString t = ecrireNombre(c.v);
        EXPECT_EQ(t, QString::fromLatin1(c.texte)) << c.v;
        EXPECT_EQ(lireNombre(t), c.v) << c.texte;
        // Where the general writing of numbers needs no exponent, the text
        // is the same as it writes.
        if (std::fabs(c.v) >= 1e-4 && std::fabs(c.v) < 1e15) {
            EXPECT_EQ(t, zc::FORMAT_NOMBRE_D(c.v)) << c.v;
        }
    }
    // A positive value a box can take is copied back without its blank as
    // a text the box admits, and reads the same.
    for (double v : {1e-5, 12345678.0, 1e-8, 99999999.0, 1234.5678}) {
        const QString copie = ecrireNombre(v).mid(1);
        EXPECT_TRUE(texteAdmis(Boite::Canal, copie)) << v;
        EXPECT_EQ(lireNombre(copie), v);
    }
    // 1e29 cannot get into a box: typed, its digits stop at eight; pasted,
    // in any form, it is refused.
    QString texte;
    for (char k : std::string("1") + std::string(29, '0')) {
        const Touche t = filtrerTouche(Boite::Canal, texte, k);
        if (t.code != 0)
            texte += QChar(t.code);
    }
    EXPECT_EQ(texte, QStringLiteral("10000000"));
    for (const char *t : {"1e29", "1E+29", "100000000000000000000000000000"})
        EXPECT_FALSE(texteAdmis(Boite::Canal, QString::fromLatin1(t))) << t;
}
