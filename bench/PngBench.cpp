#include "app/Driver.h"
#include "platform/Clock.h"
#include "platform/png/PngEncoding.h"
#include "platform/ScreenPicture.h"
#include "platform/StandardServices.h"
#include "platform/headless/ScriptedBackEnd.h"

#include <benchmark/benchmark.h>

namespace biorhythm {
namespace {

// The road example chart's screen encoded as biorhythm-shot writes it.
void encodeChartScreen(benchmark::State& benchmarkState)
{
    ScriptedBackEnd backEnd;
    StandardServices services(backEnd, "9-15-73", Clock("03-15-1987"));
    runProgram(services);
    const EmulatedScreen& screen = services.screen();
    std::size_t bytes = 0;
    for ([[maybe_unused]] auto iteration : benchmarkState) {
        const std::vector<std::uint8_t> encoded = encodePng(ScreenPicture(screen, 1, false));
        bytes = encoded.size();
        benchmark::DoNotOptimize(encoded.data());
    }
    benchmarkState.counters["file_bytes"] = static_cast<double>(bytes);
}

BENCHMARK(encodeChartScreen);

} // namespace
} // namespace biorhythm
