// The road example chart's screen (9-15-73 on 15 March 1987) encoded as
// biorhythm-shot writes it, with the fastest instruction set and with the
// portable one alone, beside zlib and libdeflate at their fastest levels
// given the same rows (filter byte 0, then the packed pixels) and wrapped in
// the same chunks. Run side by side in one run, the order shuffled between
// repetitions:
//   build/bench/biorhythm_png_bench --benchmark_repetitions=20
//     --benchmark_enable_random_interleaving=true
//     --benchmark_report_aggregates_only=true
// An earlier version's encoder is measured against this one through its
// own biorhythm-shot, side by side: bench/measure.py --encoder-only --before.
#include "app/Driver.h"
#include "platform/headless/ScriptedBackEnd.h"
#include "platform/png/PngChunks.h"
#include "platform/png/PngEncoding.h"
#include "platform/screen/ScreenPicture.h"
#include "platform/services/Clock.h"
#include "platform/services/StandardServices.h"

#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <zlib.h>

#include <memory>
#include <stdexcept>

namespace biorhythm {
namespace {

const EmulatedScreen& roadChartScreen()
{
    static ScriptedBackEnd backEnd;
    static StandardServices services(backEnd, "9-15-73", Clock("03-15-1987"));
    static const bool drawn = [] {
        runProgram(services);
        return true;
    }();
    static_cast<void>(drawn);
    return services.screen();
}

// The image data as the PNG holds it before compression.
std::vector<std::uint8_t> filteredRows(const EmulatedScreen& screen)
{
    std::vector<std::uint8_t> rows;
    for (int y = 0; y < EmulatedScreen::height; ++y) {
        rows.push_back(0);
        const std::uint8_t* const packed = screen.packedRow(y);
        rows.insert(rows.end(), packed, packed + EmulatedScreen::rowBytes);
    }
    return rows;
}

// A PNG of the screen's size and palette around a compressed stream, with the
// chunks the encoder writes.
std::vector<std::uint8_t> pngAround(const EmulatedScreen& screen, const std::uint8_t* stream, std::size_t size)
{
    std::vector<std::uint8_t> file(256 + size);
    std::uint8_t* out = png::putSignature(file.data());
    out = png::putImageHeader(out, EmulatedScreen::width, EmulatedScreen::height, 4, png::ColourType::palette);
    out = png::putPalette(out, screen.palette());
    out = png::putPixelAspect(out, 48, 35);
    std::uint8_t* const chunk = out;
    out = std::copy(stream, stream + size, png::beginChunk(chunk, "IDAT"));
    out = png::putImageEnd(png::endChunk(chunk, out));
    file.resize(static_cast<std::size_t>(out - file.data()));
    return file;
}

template <std::vector<std::uint8_t> (*encode)(const Picture&)>
void encodeChart(benchmark::State& benchmarkState)
{
    const ScreenPicture picture(roadChartScreen(), 1, false);
    std::size_t bytes = 0;
    for ([[maybe_unused]] auto iteration : benchmarkState) {
        const std::vector<std::uint8_t> encoded = encode(picture);
        bytes = encoded.size();
        benchmark::DoNotOptimize(encoded.data());
    }
    benchmarkState.counters["file_bytes"] = static_cast<double>(bytes);
}

void zlibLevel1(benchmark::State& benchmarkState)
{
    const EmulatedScreen& screen = roadChartScreen();
    const std::vector<std::uint8_t> rows = filteredRows(screen);
    std::vector<std::uint8_t> stream(compressBound(rows.size()));
    std::size_t bytes = 0;
    for ([[maybe_unused]] auto iteration : benchmarkState) {
        uLongf size = stream.size();
        if (compress2(stream.data(), &size, rows.data(), rows.size(), 1) != Z_OK) {
            throw std::runtime_error("zlib failed");
        }
        const std::vector<std::uint8_t> file = pngAround(screen, stream.data(), size);
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    benchmarkState.counters["file_bytes"] = static_cast<double>(bytes);
}

void libdeflateLevel1(benchmark::State& benchmarkState)
{
    const EmulatedScreen& screen = roadChartScreen();
    const std::vector<std::uint8_t> rows = filteredRows(screen);
    const std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> compressor(
        libdeflate_alloc_compressor(1), &libdeflate_free_compressor);
    std::vector<std::uint8_t> stream(libdeflate_zlib_compress_bound(compressor.get(), rows.size()));
    std::size_t bytes = 0;
    for ([[maybe_unused]] auto iteration : benchmarkState) {
        const std::size_t size =
            libdeflate_zlib_compress(compressor.get(), rows.data(), rows.size(), stream.data(), stream.size());
        if (size == 0) {
            throw std::runtime_error("libdeflate failed");
        }
        const std::vector<std::uint8_t> file = pngAround(screen, stream.data(), size);
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    benchmarkState.counters["file_bytes"] = static_cast<double>(bytes);
}

BENCHMARK(encodeChart<encodePng>)->Name("encoder");
BENCHMARK(encodeChart<png::encodePngWith<deflate::InstructionSet::portable>>)->Name("encoder_portable");
BENCHMARK(zlibLevel1)->Name("zlib_level_1");
BENCHMARK(libdeflateLevel1)->Name("libdeflate_level_1");

} // namespace
} // namespace biorhythm
