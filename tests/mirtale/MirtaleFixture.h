// The window of MIRTALE_12 built and started as the program does, with its
// interval data file in a fresh folder that is its only place.
#pragma once

#include "IntervalFile.h"
#include "MIRTALE.h"
#include "TestSupport.h"
#include "WindowFixture.h"

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace mirtest {

// The name the program looks for.
inline const QString NOM_FICHIER = QStringLiteral("MIRTALE_12.IVD");

using zt::visible;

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

// Right edge of a label, in twips.
inline double droite(const zc::Label *l) { return l->Left() + l->Width(); }

} // namespace mirtest

class MirtaleTest : public zt::WindowTest<MIRTALE>
{
protected:
    MirtaleTest() : WindowTest(mirtest::NOM_FICHIER) {}
};

// The window started on an exponential data file at each screen size of the
// test's parameters.
class MirtaleParTaille : public MirtaleTest, public ::testing::WithParamInterface<QSize>
{
protected:
    void SetUp() override
    {
        MirtaleTest::SetUp();
        placerExponentiel(20000, 7);
        f = lancer(GetParam().width(), GetParam().height());
    }
    std::unique_ptr<MIRTALE> f;
};
