// Writes an interval data file: whole numbers, one per line, the intervals in
// µs between the interactions of a random series at 4000 per second
// (exponential, mean 250), clipped to 0..32767.
//
//   ivdgen OUTPUT COUNT SEED [MEAN]

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: ivdgen OUTPUT COUNT SEED [MEAN]\n");
        return 2;
    }
    const long count = std::strtol(argv[2], nullptr, 10);
    const unsigned long long seed = std::strtoull(argv[3], nullptr, 10);
    const double mean = argc > 4 ? std::strtod(argv[4], nullptr) : 250.0;
    if (count <= 0 || !(mean > 0)) {
        std::fprintf(stderr, "ivdgen: bad count or mean\n");
        return 2;
    }
    std::FILE *f = std::fopen(argv[1], "wb");
    if (!f) {
        std::perror(argv[1]);
        return 1;
    }
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (long i = 0; i < count; ++i) {
        double x = -mean * std::log(1.0 - u(rng)); // 1 - u lies in (0, 1]
        long v = std::lround(x);
        if (v > 32767)
            v = 32767;
        std::fprintf(f, "%ld\n", v);
    }
    if (std::fclose(f) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
