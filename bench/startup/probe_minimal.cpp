// The reference: a minimal Qt program that paints one window of the size of
// the screen in one colour.
#include "Probe.h"

#include <QPainter>
#include <QScreen>

namespace {
class Plain : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0, 0, 128));
    }
};
} // namespace

int main(int argc, char **argv)
{
    return probe::run(
        argc, argv,
        [] {
            auto *w = new Plain;
            w->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
            w->setGeometry(QGuiApplication::primaryScreen()->geometry());
            w->show();
            return static_cast<QWidget *>(w);
        },
        [](QWidget *) {});
}
