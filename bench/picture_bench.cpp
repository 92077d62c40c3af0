// A page's drawing opened again: the page shown, its picture drawn at its
// size from the drawing's file, the page closed (the drawing freed), at the
// size the avalanche picture of ORVANE_12 and the amplifier schematic of
// MIRTALE_12 take at 1920 x 1080: what reopening a picture costs since a
// closed page keeps no drawing (common/Image.cpp).
//
//   build/bench/bench_picture
#include "Controls.h"
#include "Form.h"
#include "Twips.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QString>

namespace {

void place(zc::TwipGeometry &g, int x, int y, int w, int h)
{
    g.Move(x * zc::twipsPerPixelX(), y * zc::twipsPerPixelY(), w * zc::twipsPerPixelX(), h * zc::twipsPerPixelY());
}

void ReopenedPicture(benchmark::State &state, const char *drawing, int width, int height)
{
    const QString svg = QStringLiteral(ZELPHIA2_SOURCE_DIR "/") + QString::fromLatin1(drawing);
    if (!QFile::exists(svg)) {
        state.SkipWithError("drawing not found");
        return;
    }
    zc::Form form(true);
    form.setBackColor(Qt::white);
    place(form, 0, 0, 1920, 1080);
    zc::PictureBox page(&form);
    page.setBackColor(Qt::white);
    place(page, 0, 0, 1920, 1080);
    zc::Image image(&page);
    image.setStretched(true);
    place(image, 0, 0, width, height);
    image.setPicture(svg);
    form.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        page.setVisible(true);
        image.repaint();
        if (!image.holdsDrawing()) {
            state.SkipWithError("the picture was not drawn");
            break;
        }
        page.setVisible(false);
    }
}
BENCHMARK_CAPTURE(ReopenedPicture, avalanche, "ORVANE_12/pages/avalanche.svg", 1245, 644)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReopenedPicture, schematic, "MIRTALE_12/pages/amplificateur.svg", 1920, 768)
    ->Unit(benchmark::kMillisecond);

} // namespace
