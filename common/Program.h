// What a run needs of the program around it: the yield to the event queue,
// the end of the program, the time of day, an elapsed-time clock and a
// pseudo-random source. Tests set the clock, the random seed and what ending
// the program does.
#pragma once

#include <cstdint>
#include <functional>

#include <QString>

namespace zc {

// Processes the pending events (the yield of a run).
void doEvents();

// Ends the program at once. Tests replace this with a recorder.
void endProgram();
void setEndHandler(std::function<void()> handler); // empty: back to the real end

// Time of day in seconds since midnight, with its fraction.
double timeOfDay();
void setTimeOfDay(std::function<double()> source); // empty: the real clock

// Elapsed seconds on a steady clock (waits), unaffected by midnight.
double elapsedSeconds();
void setElapsedClock(std::function<double()> source); // empty: the real clock

// Uniform pseudo-random values in [0, 1).
void randomizeFromClock();
float rnd();
void setRandomFixedSeed(bool fixed, std::uint64_t seed = 1); // tests: randomizeFromClock uses the seed

// A number drawn once per program from the system's entropy source: with
// the time of day it sets where the interval data file starts, so that two
// programs started in the same millisecond still read different stretches.
// While tests fix the random seed (setRandomFixedSeed), it follows the seed.
std::uint64_t sessionEntropy();

// Wait durations of runs are multiplied by this factor; tests set 0.
void setWaitScale(double scale);
double waitScale();

// The suite's root: the folder that holds ZELPHIA2/, found from the running
// program's location (ROOT/ZELPHIA2/ZELPHIA2 or ROOT/ZELPHIA2/NAME_12/NAME_12).
// Empty when the program does not stand in a suite.
QString suiteRoot();

} // namespace zc
