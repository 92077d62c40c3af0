// A simulator's window built and started as the program does, on a set
// screen, with a folder of the test's own as the only place of its interval
// data file.
#pragma once

#include "IntervalFile.h"
#include "TestSupport.h"

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace zt {

// Shown as far as its own window goes (the window itself is never shown):
// its own flag, inside shown containers.
inline bool visible(const QWidget *w) { return w->isVisibleTo(w->parentWidget()); }

template <class Fenetre>
class WindowTest : public ::testing::Test
{
protected:
    explicit WindowTest(QString nomFichier) : nomFichier_(std::move(nomFichier)) {}

    // A set environment and an empty folder as the only place of the file.
    void SetUp() override
    {
        zt::resetEnvironment();
        dossier = zt::tempFolder();
        zc::IntervalFile::setCandidateFolders({dossier});
    }

    // The data file placed with this content.
    QString placer(const QByteArray &contenu)
    {
        return chemin = zt::writeFile(dossier, nomFichier_, contenu);
    }
    // The data file placed with n exponential intervals (mean 250 µs).
    QString placerExponentiel(int n, unsigned graine)
    {
        return chemin = zt::writeExponentialFile(dossier, nomFichier_, n, graine);
    }

    // The window built and its start-up run, on the screen set now.
    static std::unique_ptr<Fenetre> lancer()
    {
        auto w = std::make_unique<Fenetre>();
        w->Form_Load();
        return w;
    }
    // The same on a screen of l x h pixels.
    static std::unique_ptr<Fenetre> lancer(int l, int h)
    {
        zt::setScreen(l, h);
        return lancer();
    }

    QString dossier;
    QString chemin; // the data file placed, if any

private:
    QString nomFichier_;
};

} // namespace zt
