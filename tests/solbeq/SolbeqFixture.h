// The window of SOLBEQ_12 built and started as the program does, on a set
// screen, with a generated interval data file as its only place.
#pragma once

#include "IntervalFile.h"
#include "PELDRIN.h"
#include "TestSupport.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

class SolbeqTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        zt::resetEnvironment();
        dossier = zt::tempFolder();
        zt::writeExponentialFile(dossier, QStringLiteral("SOLBEQ_12.IVD"), 20000, 7);
        zc::IntervalFile::setCandidateFolders({dossier});
    }
    void TearDown() override
    {
        f.reset();
        zc::IntervalFile::setCandidateFolders({});
    }

    // Builds the window on a screen of the given pixels and runs its start-up.
    PELDRIN &demarrer(int largeur = 800, int hauteur = 600)
    {
        zt::setScreen(largeur, hauteur);
        f = std::make_unique<PELDRIN>();
        f->Form_Load();
        return *f;
    }

    QString dossier;
    std::unique_ptr<PELDRIN> f;
};
