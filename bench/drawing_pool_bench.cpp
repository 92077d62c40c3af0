// The drawing Qt's raster painter shares out over the threads of its pool
// (a large antialiased fill, a large picture drawn under a clip, a large
// conversion), at 1920 x 1080, with the pool held to 1, 2, 4 and 8 threads:
// what a program gives up by keeping a small pool (common/Threads.cpp).
//
//   build/bench/bench_drawing_pool
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QThreadPool>

namespace {

void SharedOutDrawing(benchmark::State &state)
{
    QThreadPool *pool = QThreadPool::globalInstance();
    const int before = pool->maxThreadCount();
    pool->setMaxThreadCount(static_cast<int>(state.range(0)));
    QImage image(1920, 1080, QImage::Format_RGB32);
    QImage picture(1920, 1080, QImage::Format_ARGB32);
    picture.fill(QColor(0, 0, 255, 128));
    int shade = 0;
    for (auto _ : state) {
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(shade++ & 255, 0, 0));
            p.drawEllipse(QRectF(0, 0, 1920, 1080));
            p.setClipRect(QRect(1, 1, 1900, 1000));
            p.drawImage(0, 0, picture);
        }
        const QImage converted = picture.convertToFormat(QImage::Format_RGB888);
        benchmark::DoNotOptimize(converted.constBits());
        benchmark::DoNotOptimize(image.constBits());
    }
    pool->setMaxThreadCount(before);
}
BENCHMARK(SharedOutDrawing)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
