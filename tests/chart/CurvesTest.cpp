#include "chart/Curves.h"

#include "ChartFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace biorhythm {
namespace {

constexpr int firstSampleColumn = 1;
constexpr int lastSampleColumn = 609;
constexpr int sampleSpacing = 16;

const Cycle& physical = cycleTable[0];
const Cycle& intellectual = cycleTable[1];
const Cycle& emotional = cycleTable[2];

// A pen that lights the first pixel of every line and one in sixteen after
// it. A segment spans 16 columns, so in the sample columns only the sample
// it starts from is lit.
Cycle markingSegmentStarts(Cycle cycle)
{
    cycle.lineStyle = 0x8000;
    return cycle;
}

// The rows lit in one pixel column.
std::vector<int> litRows(const EmulatedScreen& screen, int x)
{
    std::vector<int> rows;
    for (int y = 0; y < EmulatedScreen::height; ++y) {
        if (screen.pixel(x, y) != 0) {
            rows.push_back(y);
        }
    }
    return rows;
}

// The row of a sample worked out on its own from the closed form of the
// curve: the phase from a whole-number remainder, everything in double. Near
// a half the single-precision working values may round the other way, so
// those samples are left out (nothing).
std::optional<int> closedFormRow(long long daysLived, int lengthDays, int column)
{
    long long remainder = (daysLived - 7) % lengthDays;
    if (remainder < 0) {
        remainder += lengthDays;
    }
    const double fraction = static_cast<double>(remainder) / lengthDays;
    const double angle = 6.2 * (fraction + 39.0 * column / (610.0 * lengthDays));
    const double row = 167.0 - 88.0 * std::sin(angle);
    if (std::abs(row - std::floor(row) - 0.5) < 1e-3) {
        return std::nullopt;
    }
    return static_cast<int>(std::lround(row));
}

class Curves : public testing::ChartTest {
protected:
    // Draws one cycle on a cleared screen and reads back the row of each
    // sample but the last, whose pixel no segment starts from.
    std::vector<std::vector<int>> sampleRows(const Cycle& cycle, float daysLived)
    {
        services.clearScreen();
        drawCurve(markingSegmentStarts(cycle), daysLived, services);
        std::vector<std::vector<int>> rows;
        for (int x = firstSampleColumn; x < lastSampleColumn; x += sampleSpacing) {
            rows.push_back(litRows(screen(), x));
        }
        return rows;
    }

    // Every lit pixel of the screen lies in the curve area.
    void expectInsideCurveArea(const std::string& context)
    {
        for (int y = 0; y < EmulatedScreen::height; ++y) {
            for (int x = 0; x < EmulatedScreen::width; ++x) {
                if (screen().pixel(x, y) == 0) {
                    continue;
                }
                ASSERT_TRUE(x >= firstSampleColumn && x <= lastSampleColumn && y >= 79 && y <= 255)
                    << context << ": pixel at (" << x << ", " << y << ")";
            }
        }
    }
};

TEST_F(Curves, SampleRowsOfKnownDayCounts)
{
    struct Case {
        float daysLived;
        const Cycle& cycle;
        std::vector<int> firstRows;
    };
    const std::vector<Case> cases{
        {10000, physical, {153, 177, 201, 222, 238, 250}},
        {10000, intellectual, {249, 241, 231, 218, 204, 188}},
        {10000, emotional, {226, 210, 191, 172, 152, 133}},
        // A chart date a week after the birth date starts every cycle at
        // phase 0, just above the centre line and rising.
        {7, physical, {165, 142, 120, 101}},
        {7, intellectual, {166}},
        {7, emotional, {166}},
        // Before the first day shown the phase is still taken in [0, 1).
        {0, physical, {249, 255, 254}},
        {-100, physical, {95}},
    };
    for (const Case& testCase : cases) {
        const auto rows = sampleRows(testCase.cycle, testCase.daysLived);
        for (std::size_t sample = 0; sample < testCase.firstRows.size(); ++sample) {
            EXPECT_EQ(rows[sample], std::vector<int>{testCase.firstRows[sample]})
                << testCase.cycle.caption << " with " << testCase.daysLived
                << " days lived, x = " << firstSampleColumn + sampleSpacing * static_cast<int>(sample);
        }
    }
}

TEST_F(Curves, EverySampleFollowsTheClosedFormOfTheCurve)
{
    for (int round = 0; round < 60; ++round) {
        const int daysLived = uniform(-3'700'000, 3'700'000);
        for (const Cycle& cycle : cycleTable) {
            const auto rows = sampleRows(cycle, static_cast<float>(daysLived));
            for (std::size_t sample = 0; sample < rows.size(); ++sample) {
                const int column = firstSampleColumn + sampleSpacing * static_cast<int>(sample);
                const auto expected = closedFormRow(daysLived, static_cast<int>(cycle.lengthDays), column);
                if (expected) {
                    EXPECT_EQ(rows[sample], std::vector<int>{*expected})
                        << cycle.caption << " with " << daysLived << " days lived, x = " << column;
                }
            }
        }
    }
}

TEST_F(Curves, NoCurveLeavesTheCurveArea)
{
    std::vector<int> dayCounts{-3'652'059, -1, 0, 1, 6, 7, 8, 3'652'059};
    for (int round = 0; round < 150; ++round) {
        dayCounts.push_back(uniform(-3'700'000, 3'700'000));
    }
    for (const int daysLived : dayCounts) {
        services.clearScreen();
        drawCurves(static_cast<float>(daysLived), services);
        expectInsideCurveArea(std::to_string(daysLived) + " days lived");
        // The last sample stands at x = 609, where the Emotional curve ends.
        EXPECT_EQ(screen().graphicsPosition().x, lastSampleColumn);
    }
}

TEST_F(Curves, FirstPointKeepsThePlotColourUnlessTheStyleRepaintsIt)
{
    struct Case {
        const Cycle& cycle;
        int firstRow;
        int firstPixelColour;
    };
    // 10000 days lived, the first rows of the known samples above.
    for (const Case& testCase : {Case{physical, 153, 9}, Case{intellectual, 249, 15}, Case{emotional, 226, 15}}) {
        services.clearScreen();
        drawCurve(testCase.cycle, 10000, services);
        EXPECT_EQ(screen().pixel(firstSampleColumn, testCase.firstRow), testCase.firstPixelColour)
            << testCase.cycle.caption;
        // Everything else of the curve is in its own colour.
        const int plotted = testing::countOfColour(screen(), 15);
        EXPECT_EQ(plotted, testCase.firstPixelColour == 15 ? 1 : 0) << testCase.cycle.caption;
        EXPECT_GT(testing::countOfColour(screen(), testCase.cycle.curveColour), 39) << testCase.cycle.caption;
    }
}

TEST_F(Curves, LaterCurvesOverdrawEarlierOnes)
{
    constexpr float daysLived = 10000;
    // The screen that painting the curves one over the other in table order
    // gives, from each curve drawn alone.
    std::vector<std::uint8_t> expected(EmulatedScreen::width * EmulatedScreen::height);
    for (const Cycle& cycle : cycleTable) {
        services.clearScreen();
        drawCurve(cycle, daysLived, services);
        const std::vector<std::uint8_t> alone = screen().colourNumbers();
        for (std::size_t index = 0; index < expected.size(); ++index) {
            if (alone[index] != 0) {
                expected[index] = alone[index];
            }
        }
    }

    services.clearScreen();
    drawCurves(daysLived, services);
    EXPECT_TRUE(screen().colourNumbers() == expected);
    // Emotional comes last: the graphics position is its last sample.
    const auto lastRow = closedFormRow(10000, 28, lastSampleColumn);
    ASSERT_TRUE(lastRow.has_value());
    EXPECT_EQ(screen().graphicsPosition().y, *lastRow);
}

} // namespace
} // namespace biorhythm
