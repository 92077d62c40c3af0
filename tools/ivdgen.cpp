// Writes an interval data file: numbers, one per line, the intervals in µs
// between the interactions of a random series at 4000 per second
// (exponential, mean 250), rounded to the nearest whole µs, or to the nearest
// tenth with DECIMALS 1, and clipped to 0..32767. A program reads at least
// 100 of them.
//
//   ivdgen OUTPUT COUNT SEED [MEAN [DECIMALS]]

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: ivdgen OUTPUT COUNT SEED [MEAN]\n");
        return 2;
    }
    char *fin = nullptr;
    const long long count = std::strtoll(argv[2], &fin, 10);
    const bool countOk = fin != argv[2] && *fin == '\0';
    const unsigned long long seed = std::strtoull(argv[3], nullptr, 10);
    const double mean = argc > 4 ? std::strtod(argv[4], nullptr) : 250.0;
    const long decimals = argc > 5 ? std::strtol(argv[5], nullptr, 10) : 0;
    if (!countOk || count < 100 || count > 50000000 || !(mean > 0) || !(mean < 32767) ||
        (decimals != 0 && decimals != 1)) {
        std::fprintf(stderr, "ivdgen: COUNT must be 100 to 50000000, MEAN within (0, 32767), DECIMALS 0 or 1\n");
        return 2;
    }
    const long scale = decimals ? 10 : 1;
    std::FILE *f = std::fopen(argv[1], "wb");
    if (!f) {
        std::perror(argv[1]);
        return 1;
    }
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<char> buf;
    buf.reserve(1 << 20);
    bool ok = true;
    for (long long i = 0; i < count && ok; ++i) {
        const double x = -mean * std::log(1.0 - u(rng)); // 1 - u lies in (0, 1]
        long v = std::lround(x * static_cast<double>(scale));
        if (v > 32767 * scale)
            v = 32767 * scale;
        char num[16];
        const auto r = std::to_chars(num, num + sizeof num, v / scale);
        buf.insert(buf.end(), num, r.ptr);
        if (decimals) {
            buf.push_back('.');
            buf.push_back(static_cast<char>('0' + v % 10));
        }
        buf.push_back('\n');
        if (buf.size() >= (1u << 20) - 16) {
            ok = std::fwrite(buf.data(), 1, buf.size(), f) == buf.size();
            buf.clear();
        }
    }
    if (ok && !buf.empty())
        ok = std::fwrite(buf.data(), 1, buf.size(), f) == buf.size();
    if (std::fclose(f) != 0 || !ok) {
        std::perror(argv[1]);
        std::remove(argv[1]);
        return 1;
    }
    return 0;
}
