// The window of ORVANE_12 built and started as the program does, with its
// interval data file in a fresh folder that is its only place.
#pragma once

#include "IntervalFile.h"
#include "ORV.h"
#include "TestSupport.h"
#include "WindowFixture.h"

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace orvtest {

// The name the program looks for.
inline const QString NOM_FICHIER = QStringLiteral("ORVANE_12.IVD");

using zt::visible;

// The screen n by its command of the bar.
inline void ecran(ORV &f, int n)
{
    switch (n) {
    case 1: f.ORVANE_Click(); break;
    case 2: f.PREAMPLIFI_Click(); break;
    case 3: f.DISCRI_Click(); break;
    case 4: f.COMPTAGE_Click(); break;
    }
    ASSERT_EQ(f.ECRAN_I, n);
}

} // namespace orvtest

class OrvaneTest : public zt::WindowTest<ORV>
{
protected:
    OrvaneTest() : WindowTest(orvtest::NOM_FICHIER) {}
};
