// The window of MIRTALE_12 built and started as the program does, with its
// interval data file in a fresh folder that is its only place.
#pragma once

#include "IntervalFile.h"
#include "MIRTALE.h"
#include "TestSupport.h"

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace mirtest {

// The name the program looks for.
inline const QString NOM_FICHIER = QStringLiteral("MIRTALE_12.IVD");

// Shown as far as its own window goes (the window itself is never shown).
inline bool visible(QWidget *w) { return w->isVisibleTo(w->parentWidget()); }

// Whether the pointer can reach a control: shown and enabled.
inline bool atteignable(QWidget *w) { return visible(w) && w->isEnabled(); }

// The pointer moved over a control, as a user can: only over a control that
// is shown and enabled (a hidden or greyed one gets no pointer event).
// Returns whether the event was sent.
inline bool survoler(QWidget *w)
{
    if (!atteignable(w))
        return false;
    zt::hover(w);
    return true;
}

// The command row of screen n, built as every screen switch builds it.
inline void rangee(MIRTALE &f, int n)
{
    f.ECRAN_I = static_cast<std::int16_t>(n);
    f.COMMANDES();
}

} // namespace mirtest

class MirtaleTest : public ::testing::Test
{
protected:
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
        return chemin = zt::writeFile(dossier, mirtest::NOM_FICHIER, contenu);
    }
    // The data file placed with n exponential intervals (mean 250 µs).
    QString placerExponentiel(int n, unsigned graine)
    {
        return chemin = zt::writeExponentialFile(dossier, mirtest::NOM_FICHIER, n, graine);
    }

    // The window built and its start-up run, on the screen set now.
    static std::unique_ptr<MIRTALE> lancer()
    {
        auto w = std::make_unique<MIRTALE>();
        w->Form_Load();
        return w;
    }
    // The same on a screen of l x h pixels.
    static std::unique_ptr<MIRTALE> lancer(int l, int h)
    {
        zt::setScreen(l, h);
        return lancer();
    }

    QString dossier;
    QString chemin; // the data file placed, if any
};
