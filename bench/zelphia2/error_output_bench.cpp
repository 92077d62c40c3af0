// The launcher's standard error on a pipe that nobody reads (a pager
// paused): the CPU it spends on 100 MB of messages written in pieces of
// 4000 bytes, past its bound of 4 MiB (the oldest text dropped, the loss
// told) and within a bound that holds it all.
//
//   build/bench/zelphia2/bench_zelphia2_sortie
//
// Today (RelWithDebInfo, load average 23.47 to 24.68 on 8 cores, 2 runs
// of 5 iterations), the writing thread's CPU per 100 MB: past its bound
// 389 and 437 ms, within it 1975 and 1910 ms. Within its bound the buffer
// takes 100 MB of fresh pages, and their first touch is most of its cost
// (a first memset of 100 MB: 540 to 647 ms of CPU in 3 runs, load average
// 23.40); past it, the 4 MiB buffer's pages are used again.
#include "Bref.h"
#include "ErrorOutput.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

#include <fcntl.h>
#include <unistd.h>

namespace {

using zelphia2::ErrorOutput;

constexpr qsizetype PIECE = 4000;
constexpr qsizetype PIECES = 25000; // 100 MB

// A piece of 50 lines of 80 bytes, as a simulator writes them.
QByteArray piece()
{
    QByteArray text;
    for (int i = 0; i < 50; ++i) {
        QByteArray line = "ORVANE_12 : message d'essai numéro " + QByteArray::number(i);
        line = line.leftJustified(79, '.') + '\n';
        text += line;
    }
    return text.left(PIECE);
}

// 100 MB through an ErrorOutput of the given bound on a pipe nobody reads.
void Written(benchmark::State &state, qsizetype bound)
{
    const QByteArray text = piece();
    if (text.size() != PIECE) {
        state.SkipWithError("a piece is not 4000 bytes");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        {
            ErrorOutput out(fds[1]);
            out.setBound(bound);
            state.ResumeTiming();
            for (qsizetype i = 0; i < PIECES; ++i)
                out.write(text.constData(), text.size());
            state.PauseTiming();
            const qsizetype waiting = out.waiting();
            if (waiting <= 0 || waiting > bound)
                state.SkipWithError("the text waiting is not within the bound");
            if (bound >= PIECE * PIECES && waiting + 1024 * 1024 < PIECE * PIECES)
                state.SkipWithError("text dropped within the bound");
        }
        ::close(fds[0]);
        ::close(fds[1]);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * PIECE * PIECES);
}

void PastItsBound(benchmark::State &state) { Written(state, ErrorOutput::DEFAULT_BOUND); }
BENCHMARK(PastItsBound)->Unit(benchmark::kMillisecond)->Iterations(zbench::fois(5));

void WithinItsBound(benchmark::State &state) { Written(state, qsizetype{128} << 20); }
BENCHMARK(WithinItsBound)->Unit(benchmark::kMillisecond)->Iterations(zbench::fois(5));

} // namespace
