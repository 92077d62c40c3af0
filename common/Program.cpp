/*
 * Implements the hooks of Program.h: the end, the time of day and the elapsed clock each call a
 * replaceable std::function when one is set and fall back to the real source otherwise. One 64-bit
 * Mersenne Twister, shared by rnd, randomizeFromClock and setRandomFixedSeed, gives every random
 * value; a fixed seed makes reseeding and sessionEntropy repeatable.
 */
#include "Program.h"
#include "VectorRegisters.h"

#include <QCoreApplication>
#include <QDir>
#include <QTime>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace zc {

namespace {
std::function<void()> g_end;
std::function<double()> g_tod;
std::function<double()> g_elapsed;
// Until a seed is set, rnd draws the sequence of seed 1.
std::mt19937_64 g_rng{1};
bool g_fixedSeed = false;
std::uint64_t g_seed = 1;
double g_waitScale = 1.0;
} // namespace

void doEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // What the events drew may leave the wide registers' upper halves in use
    // (VectorRegisters.h): cleared after the events, not before them, the run
    // goes on with them clear.
    clearUpperHalves();
}

void endProgram()
{
    if (g_end) {
        g_end();
        return;
    }
    // std::_Exit runs no atexit handlers and flushes no streams, so every C stream is flushed
    // first.
    std::fflush(nullptr);
    std::_Exit(0);
}

void setEndHandler(std::function<void()> handler) { g_end = std::move(handler); }

double timeOfDay()
{
    if (g_tod)
        return g_tod();
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

void setTimeOfDay(std::function<double()> source) { g_tod = std::move(source); }

double elapsedSeconds()
{
    if (g_elapsed)
        return g_elapsed();
    using namespace std::chrono;
    // Taken at the first call, which therefore returns about 0.
    static const auto t0 = steady_clock::now();
    return duration<double>(steady_clock::now() - t0).count();
}

void setElapsedClock(std::function<double()> source) { g_elapsed = std::move(source); }

void randomizeFromClock()
{
    // With a fixed seed, each call restarts the same sequence.
    if (g_fixedSeed)
        g_rng.seed(g_seed);
    else
        g_rng.seed(static_cast<std::uint64_t>(timeOfDay() * 1000.0) ^
                   static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

float rnd()
{
    // 24 random bits give every single-precision value of [0, 1) a step of 2^-24.
    return static_cast<float>(g_rng() >> 40) * (1.0f / 16777216.0f);
}

void setRandomFixedSeed(bool fixed, std::uint64_t seed)
{
    g_fixedSeed = fixed;
    g_seed = seed;
    if (fixed)
        g_rng.seed(seed);
}

QString suiteRoot()
{
    QString app = QCoreApplication::applicationDirPath();
    if (app.isEmpty())
        return QString();
    QDir d(app);
    // Checks the program's folder, its parent and its grandparent, and returns the parent of the
    // first one named ZELPHIA2.
    for (int up = 0; up < 3; ++up) {
        if (d.dirName() == QLatin1String("ZELPHIA2")) {
            QDir root = d;
            if (root.cdUp())
                return root.absolutePath();
            return QString();
        }
        if (!d.cdUp())
            break;
    }
    return QString();
}

std::uint64_t sessionEntropy()
{
    if (g_fixedSeed)
        return g_seed;
    // Drawn at the first call made without a fixed seed and kept for the rest of the program.
    static const std::uint64_t drawn = [] {
        std::random_device device;
        return (static_cast<std::uint64_t>(device()) << 32) ^ device() ^
               static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }();
    return drawn;
}

void setWaitScale(double scale) { g_waitScale = scale; }
double waitScale() { return g_waitScale; }

} // namespace zc
