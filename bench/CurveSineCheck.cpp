// Compares curveSine with std::sin for every positive single-precision
// angle up to 32 radians, as the curves store the result: the row
// offset 100 - 88 sin in single precision. Run it on a new C library or
// compiler before trusting curveSine there; it prints the differences and
// fails when there are any. CI runs it once (.ci/run): about half a minute
// on two cores.

#include "chart/CurveSine.h"

#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <thread>
#include <vector>

int main()
{
    using biorhythm::Extended;
    const std::uint32_t first = std::bit_cast<std::uint32_t>(std::numeric_limits<float>::denorm_min());
    const std::uint32_t last = std::bit_cast<std::uint32_t>(32.0F);
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::atomic<long long> differences{0};
    std::vector<std::thread> workers;
    for (unsigned worker = 0; worker < threads; ++worker) {
        workers.emplace_back([&, worker] {
            long long found = 0;
            for (std::uint32_t bits = first + worker; bits <= last; bits += threads) {
                const float angle = std::bit_cast<float>(bits);
                const auto expected = static_cast<float>(100.0L - 88.0L * std::sin(static_cast<Extended>(angle)));
                const auto got = static_cast<float>(100.0L - 88.0L * biorhythm::curveSine(angle));
                if (got != expected && found++ < 10) {
                    std::printf("angle %.9g: %.9g instead of %.9g\n", static_cast<double>(angle),
                                static_cast<double>(got), static_cast<double>(expected));
                }
            }
            differences += found;
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    std::printf("%u angles compared, %lld stored offsets differ\n", last - first + 1, differences.load());
    return differences == 0 ? 0 : 1;
}
