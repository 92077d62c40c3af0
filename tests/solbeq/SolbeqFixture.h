// The window of SOLBEQ_12 built and started as the program does, on a set
// screen, with a generated interval data file as its only place.
#pragma once

#include "IntervalFile.h"
#include "PELDRIN.h"
#include "TestSupport.h"
#include "WindowFixture.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

class SolbeqTest : public zt::WindowTest<PELDRIN>
{
protected:
    SolbeqTest() : WindowTest(QStringLiteral("SOLBEQ_12.IVD")) {}

    void SetUp() override
    {
        WindowTest::SetUp();
        placerExponentiel(20000, 7);
    }
    void TearDown() override
    {
        f.reset();
        zc::IntervalFile::setCandidateFolders({});
    }

    // Builds the window on a screen of the given pixels and runs its start-up.
    PELDRIN &demarrer(int largeur = 800, int hauteur = 600)
    {
        f = lancer(largeur, hauteur);
        return *f;
    }

    std::unique_ptr<PELDRIN> f;
};
