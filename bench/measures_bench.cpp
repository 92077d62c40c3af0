// Taking the measurements out (common/Measures.h, MeasuresMenu.h): what a
// save or a copy costs once the user has chosen it, against what a repaint
// of the window costs.
//
//   CsvLog/10000            a count log of 10 000 rows, 9 columns, to CSV
//   CsvBare/10000           the same bytes written by a bare loop (to_chars
//                           into one buffer, no table, no quoting check)
//   ClipboardLog/10000      the same table as the clipboard's text (French)
//   CsvSpectrum             4096 channels (channel, counts, keV) to CSV
//   WindowPicture           a 1920 x 1080 window drawn into a picture, as
//                           « Copier l'image » takes it
//   Png                     that picture to PNG bytes, as « Enregistrer
//                           l'image… » writes it
//   PngQtWriter             the same with the toolkit's PNG writer, which
//                           picturePng replaces
//   PngBareCopy             the same picture's pixels copied once (memcpy):
//                           the least any writer of them costs
//   PagePdf                 a page of 30 lines to an A4 PDF
//   Repaint                 the reference: the same window repainted whole
//
//   build/bench/bench_measures
//
// Medians of 7 repetitions on 8 cores, load average 20 to 38 (a -j8 build
// beside), 2026-12-16 (spread, as the coefficient of variation): CsvLog
// 4.8 ms (25 %) against CsvBare 5.2 ms (21 %); ClipboardLog 4.9 ms;
// CsvSpectrum 0.67 ms; WindowPicture 12.9 ms (15 %); Png 4.9 ms (12 %)
// against PngQtWriter 72 ms (20 %) and PngBareCopy 0.66 ms; PagePdf 3.9 ms
// (24 %); Repaint 7.8 ms (19 %). A saved picture (the window grabbed, then
// its PNG) is 17.8 ms, 2.3 repaints; a page's PDF 0.5 of one. At load 38 to
// 87 just before: Repaint 9.8 ms, WindowPicture 15.0, Png 5.5, PagePdf 4.4
// (a picture 2.1 repaints, a PDF 0.45).
#include "Bref.h"
#include "Controls.h"
#include "Form.h"
#include "Measures.h"
#include "MeasuresMenu.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QImageWriter>
#include <QPainter>
#include <charconv>
#include <cstring>
#include <memory>
#include <string>

namespace {

// A count log as ORVANE_12 keeps one: number, H.T., RC (a hidden one's
// label every other row), threshold, rate, mode, preset, value, time.
zc::Table countLog(int rows)
{
    zc::Table t;
    t.notes = QStringList{"ORVANE_12", "Date : 2026-12-16 09:41", "Ecran : comptage"};
    t.header = QStringList{"n", "HT_V", "RC_us", "seuil_V", "taux_int_s", "mode", "preset", "valeur", "temps_s"};
    t.rows.reserve(size_t(rows));
    for (int i = 1; i <= rows; ++i)
        t.rows.push_back({zc::Cell::number(i, 0), zc::Cell::number(900 + (i % 40) * 10, 0),
                          i % 2 ? zc::Cell::label("RC 1 = ?") : zc::Cell::number(1, 0),
                          zc::Cell::number(0.25 + (i % 7) * 0.05, 2), zc::Cell::number(4000 + i % 13, 0),
                          zc::Cell::label(i % 3 ? "Temps" : "Comptage"), zc::Cell::number(10, 0),
                          zc::Cell::number(39000 + (i * 7919) % 2000, 0), zc::Cell::number(9.75 + (i % 5) * 0.01, 3)});
    return t;
}

void CsvLog(benchmark::State &state)
{
    const zc::Table t = countLog(int(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        const QByteArray csv = zc::csvText(t);
        bytes = size_t(csv.size());
        benchmark::DoNotOptimize(csv.constData());
    }
    if (zc::csvText(t).count("\r\n") != state.range(0) + 4)
        state.SkipWithError("not one line a row");
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(CsvLog)->Arg(10000)->Unit(benchmark::kMillisecond);

// The bare loop: the same digits and separators put in one buffer, with
// nothing of the table (the cells read straight from the same vectors).
void CsvBare(benchmark::State &state)
{
    const zc::Table t = countLog(int(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        std::string out;
        out.reserve(size_t(t.rows.size()) * 64);
        char buf[64];
        for (const auto &row : t.rows) {
            for (size_t i = 0; i < row.size(); ++i) {
                if (i)
                    out += ',';
                const zc::Cell &c = row[i];
                if (c.isNumber()) {
                    auto r = std::to_chars(buf, buf + sizeof buf, c.value, std::chars_format::fixed, c.decimals);
                    out.append(buf, r.ptr);
                } else {
                    out += c.text.toStdString();
                }
            }
            out += "\r\n";
        }
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(CsvBare)->Arg(10000)->Unit(benchmark::kMillisecond);

void ClipboardLog(benchmark::State &state)
{
    const zc::Table t = countLog(int(state.range(0)));
    const QLocale french(QLocale::French);
    for (auto _ : state) {
        const QString text = zc::clipboardText(t, french);
        benchmark::DoNotOptimize(text.constData());
    }
    if (!zc::clipboardText(t, french).contains(QStringLiteral("\t0,25\t")))
        state.SkipWithError("no decimal comma");
}
BENCHMARK(ClipboardLog)->Arg(10000)->Unit(benchmark::kMillisecond);

void CsvSpectrum(benchmark::State &state)
{
    zc::Table t;
    t.notes = QStringList{"MIRTALE_12", "220 Rn"};
    t.header = QStringList{"canal", "coups", "energie_keV"};
    for (int ch = 0; ch < 4096; ++ch)
        t.rows.push_back({zc::Cell::number(ch, 0), zc::Cell::number((ch * 2654435761u) % 5000, 0),
                          zc::Cell::number(10 + 1.5 * ch, 3)});
    for (auto _ : state) {
        const QByteArray csv = zc::csvText(t);
        benchmark::DoNotOptimize(csv.constData());
    }
}
BENCHMARK(CsvSpectrum)->Unit(benchmark::kMillisecond);

// A window of 1920 x 1080 as the simulators show one: the title band, a
// page of 30 lines, a spectrum of 4096 channels drawn over a third of it.
class SpectrumView : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        p.setPen(Qt::green);
        const int w = width(), h = height();
        for (int ch = 0; ch < 4096; ++ch) {
            const int x = ch * w / 4096;
            const int v = int((ch * 2654435761u) % 997) * h / 1400 + (ch > 1800 && ch < 1900 ? h / 3 : 0);
            p.drawLine(x, h - 1, x, h - 1 - v);
        }
    }
};

struct Screen
{
    zc::Form form{true};
    zc::PictureBox *bar = new zc::PictureBox(&form);
    zc::Label *title = new zc::Label(bar);
    zc::Label *quit = new zc::Label(bar);
    QWidget *page = new QWidget(&form);
    SpectrumView *spectrum = new SpectrumView(&form);
    std::unique_ptr<zc::MeasuresMenu> menu;

    Screen()
    {
        form.setGeometry(0, 0, 1920, 1080);
        form.setBackColor(Qt::white);
        bar->setGeometry(0, 0, 1920, 60);
        bar->setBackColor(QColor(230, 200, 255));
        title->setFont("Times New Roman", 24, true);
        title->setCaption("MIRTALE_12");
        title->setGeometry(800, 10, 320, 40);
        quit->setCaption("  Quitter  ");
        quit->setBackColor(Qt::red);
        quit->setForeColor(Qt::white);
        quit->setGeometry(1780, 12, 120, 36);
        page->setGeometry(100, 100, 900, 900);
        page->setAutoFillBackground(true);
        for (int i = 0; i < 30; ++i) {
            auto *line = new zc::Label(page);
            line->setFont("Microsoft Sans Serif", 12);
            line->setCaption(QStringLiteral("%1. Relevez le comptage en fonction de la H.T., puis du taux des "
                                            "interactions (C1, C2, C12).")
                                 .arg(i + 1));
            line->setGeometry(20, 20 + 28 * i, 860, 26);
        }
        spectrum->setGeometry(1040, 100, 840, 600);
        menu = std::make_unique<zc::MeasuresMenu>(&form, std::vector<QWidget *>{bar, title, quit}, zc::MeasuresOffer{});
        form.show();
        QCoreApplication::processEvents();
    }
};

// Made at first use, kept to the program's end (never destroyed after the
// application).
Screen &screen()
{
    static Screen *s = new Screen;
    return *s;
}

void WindowPicture(benchmark::State &state)
{
    Screen &s = screen();
    for (auto _ : state) {
        const QImage picture = s.menu->windowPicture();
        benchmark::DoNotOptimize(picture.constBits());
    }
    if (s.menu->windowPicture().size() != QSize(1920, 1080))
        state.SkipWithError("not the window's size");
}
BENCHMARK(WindowPicture)->Unit(benchmark::kMillisecond);

void Png(benchmark::State &state)
{
    const QImage picture = screen().menu->windowPicture();
    size_t bytes = 0;
    for (auto _ : state) {
        const QByteArray png = zc::MeasuresMenu::picturePng(picture);
        bytes = size_t(png.size());
        benchmark::DoNotOptimize(png.constData());
    }
    if (!zc::MeasuresMenu::picturePng(picture).startsWith("\x89PNG"))
        state.SkipWithError("not a PNG");
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(Png)->Unit(benchmark::kMillisecond);

// The toolkit's own PNG writer on the same picture (its default settings):
// what picturePng replaces.
void PngQtWriter(benchmark::State &state)
{
    const QImage picture = screen().menu->windowPicture();
    size_t bytes = 0;
    for (auto _ : state) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, "png").write(picture);
        bytes = size_t(png.size());
        benchmark::DoNotOptimize(png.constData());
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(PngQtWriter)->Unit(benchmark::kMillisecond);

void PngBareCopy(benchmark::State &state)
{
    const QImage picture = screen().menu->windowPicture();
    std::unique_ptr<uchar[]> copy(new uchar[size_t(picture.sizeInBytes())]);
    for (auto _ : state) {
        std::memcpy(copy.get(), picture.constBits(), size_t(picture.sizeInBytes()));
        benchmark::DoNotOptimize(copy.get());
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = double(picture.sizeInBytes());
}
BENCHMARK(PngBareCopy)->Unit(benchmark::kMillisecond);

void PagePdf(benchmark::State &state)
{
    Screen &s = screen();
    size_t bytes = 0;
    for (auto _ : state) {
        const QByteArray pdf = zc::MeasuresMenu::pagePdf(s.page, QStringLiteral("MIRTALE_12"));
        bytes = size_t(pdf.size());
        benchmark::DoNotOptimize(pdf.constData());
    }
    if (!zc::MeasuresMenu::pagePdf(s.page, QString()).startsWith("%PDF"))
        state.SkipWithError("not a PDF");
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(PagePdf)->Unit(benchmark::kMillisecond);

// The reference: the whole window repainted (synchronously) on its screen.
void Repaint(benchmark::State &state)
{
    Screen &s = screen();
    for (auto _ : state)
        s.form.repaint();
}
BENCHMARK(Repaint)->Unit(benchmark::kMillisecond);

} // namespace
