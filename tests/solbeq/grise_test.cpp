// Greyed commands of the window, by the mouse: on the histogram screen
// " Effacer " with no count and " Modifier le T.R. " without a resolving
// time take no click, double click or drag, and neither does the window
// under them: the list opened beside them stays open, nothing is redrawn.
#include "SolbeqFixture.h"

#include <QImage>
#include <QTest>
#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The controls shown (by their place and, for labels, their caption).
std::vector<std::string> montres(PELDRIN &p)
{
    std::vector<std::string> v;
    for (const QWidget *w : p.findChildren<QWidget *>())
        if (w->isVisibleTo(&p)) {
            auto *l = dynamic_cast<const zc::Label *>(w);
            v.push_back((l ? "label \"" + l->Caption().toStdString() + "\"" : std::string(w->metaObject()->className())) +
                        " at " + std::to_string(w->x()) + ", " + std::to_string(w->y()));
        }
    std::sort(v.begin(), v.end());
    return v;
}

} // namespace

TEST_F(SolbeqTest, GreyedCommandsOfTheHistogramScreenChangeNothing)
{
    PELDRIN &p = demarrer();
    zt::click(p.HISTOGRAMMES);
    ASSERT_FALSE(p.EFFACER->isEnabled()); // no count yet
    ASSERT_FALSE(p.MODIFIER->isEnabled()); // type "sans"

    // Each list of the screen opened by pointing at its command, then every
    // gesture on each greyed command.
    for (zc::Label *ouvre : {p.COMPTAGE_H, p.DUREE_H, p.TYPES})
        for (zc::Label *grise : {p.EFFACER, p.MODIFIER}) {
            SCOPED_TRACE(ouvre->Caption().toStdString() + " open, " + grise->Caption().toStdString());
            zt::hover(ouvre);
            ASSERT_TRUE(grise->Visible());
            ASSERT_FALSE(grise->isEnabled());
            const std::vector<std::string> avant = montres(p);
            const QImage image = p.surface.picture().copy();
            const std::int16_t canal = p.CANAUX_I;
            for (const zt::Gesture &g : zt::mouseGestures(350)) {
                SCOPED_TRACE(g.name);
                g.make(grise);
                const std::vector<std::string> apres = montres(p);
                EXPECT_TRUE(zt::sameControlsShown(apres, avant));
                EXPECT_TRUE(zt::sameImage(p.surface.picture(), image));
                EXPECT_EQ(p.CANAUX_I, canal);
                EXPECT_FALSE(grise->isEnabled());
            }
        }
}
