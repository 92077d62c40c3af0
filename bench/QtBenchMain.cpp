// The main of the benchmark programs: a headless application (offscreen
// unless a platform is asked for), then Google Benchmark, with an exit
// status that tells whether every benchmark ran through: a benchmark that
// ends with an error (a data file missing, a check of its own that fails,
// through `state.SkipWithError`) makes it 1. In a brief run (Bref.h) the
// benchmarks that time themselves until a minimum time run one pass.
#include "Bref.h"
#include "TemporaryPlace.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// A benchmark's run that ended with an error (Google Benchmark 1.7 flags it,
// 1.8 tells a skip with an error from one with a message).
template <class Run>
bool enErreur(const Run &r)
{
    if constexpr (requires { r.error_occurred; })
        return r.error_occurred;
    else
        return r.skipped == decltype(r.skipped)::SkippedWithError;
}

// The display the flags choose, counting the runs that ended with an error.
class Compteur : public benchmark::BenchmarkReporter
{
public:
    explicit Compteur(benchmark::BenchmarkReporter &affichage) : affichage_(affichage) {}
    bool ReportContext(const Context &context) override { return affichage_.ReportContext(context); }
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            if (enErreur(r))
                ++erreurs;
        affichage_.ReportRuns(runs);
    }
    void Finalize() override { affichage_.Finalize(); }
    int erreurs = 0;

private:
    benchmark::BenchmarkReporter &affichage_;
};

// Qt's runtime folder where the session gives none: a folder of the
// program's own in TMPDIR, removed at its end (by a watcher should it be
// killed), rather than the runtime-USER that Qt would make and leave there.
// Where that folder or its watcher cannot be had, the program ends at once,
// saying where and why (TemporaryPlace.h).
void ownRuntimeFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    static QByteArray folder;
    folder = zt::makeOwnTemporaryFolder();
    zt::startWatcherOrEnd({}, folder);
    qputenv("XDG_RUNTIME_DIR", folder);
    std::atexit([] { QDir(QFile::decodeName(folder)).removeRecursively(); });
}

} // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ownRuntimeFolder();
    // The brief run's minimum time comes before the caller's arguments, which
    // may set another.
    static char minimum[] = "--benchmark_min_time=0.001";
    std::vector<char *> args(argv, argv + argc);
    if (zbench::bref())
        args.insert(args.begin() + (args.empty() ? 0 : 1), minimum);
    int n = static_cast<int>(args.size());
    args.push_back(nullptr);
    QApplication app(n, args.data());
    benchmark::Initialize(&n, args.data());
    Compteur compteur(*benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&compteur);
    benchmark::Shutdown();
    if (compteur.erreurs == 0)
        return 0;
    std::fprintf(stderr, "%d benchmark run(s) ended with an error\n", compteur.erreurs);
    return 1;
}
