// The window of MIRTALE_12 built and started as the program does, with its
// interval data file in a fresh folder that is its only place; runs driven
// pass by pass.
#pragma once

#include "IntervalFile.h"
#include "MIRTALE.h"
#include "TestSupport.h"
#include "WindowFixture.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QMetaObject>
#include <QString>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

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

// Runs `etape` at every yield of the run loop (once per series) until it
// returns false, or until the object goes at the end of the test: a call
// still posted then does nothing (the test's variables it refers to are gone).
// Each call is posted afresh from the previous one, and an event posted while
// the queue is being processed waits for the next yield.
class AChaquePassage
{
public:
    explicit AChaquePassage(std::function<bool()> etape) : etat_(std::make_shared<Etat>(std::move(etape)))
    {
        poster(etat_);
    }
    ~AChaquePassage() { etat_->fini = true; }
    AChaquePassage(const AChaquePassage &) = delete;
    AChaquePassage &operator=(const AChaquePassage &) = delete;

private:
    struct Etat
    {
        explicit Etat(std::function<bool()> e) : etape(std::move(e)) {}
        std::function<bool()> etape;
        bool fini = false;
    };
    static void poster(const std::shared_ptr<Etat> &etat)
    {
        QMetaObject::invokeMethod(
            qApp,
            [etat] {
                if (!etat->fini && etat->etape())
                    poster(etat);
            },
            Qt::QueuedConnection);
    }
    std::shared_ptr<Etat> etat_;
};

// A run started with " Enregistrer " and stopped with " Arrêter " at its
// pass n (a pass: a yield of the run loop, once per series); `aChaque`,
// given the pass's number from 1, runs at every pass, the last included,
// before the stop.
inline void enregistrerPassages(MIRTALE &w, int n, const std::function<void(int)> &aChaque = {})
{
    int passage = 0;
    const AChaquePassage passages([&] {
        ++passage;
        if (aChaque)
            aChaque(passage);
        if (passage < n)
            return true;
        w.ARRET_Label_Click();
        return false;
    });
    w.STOCK_Label_Click();
}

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
