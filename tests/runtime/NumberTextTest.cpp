/*
 * Checks the reading of numbers from text, the writing of numbers as text, and the two together.
 * Tables of cases fix the accepted forms and the layout, and the C library serves as the measure
 * for exact values and for rounding. For that comparison both outputs are reduced to
 * WrittenDigits, which leaves out differences in layout. Random values come from a fixed seed, so
 * a failure can be repeated.
 */
#include "runtime/NumberText.h"

#include "support/FailureCode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace biorhythm {
namespace {

using testSupport::failureOf;

struct ReadingCase {
    std::string text;
    Extended value;
    // Needed because 0 is ambiguous: "1E307" is a number that reads as 0, while "abc" also gives 0
    // but holds none.
    bool holdsNumber;
};

// GoogleTest finds this function through the type's namespace and uses it to show the case in its
// messages.
void PrintTo(const ReadingCase& readingCase, std::ostream* stream)
{
    *stream << '"' << readingCase.text << '"';
}

class TextToNumber : public ::testing::TestWithParam<ReadingCase> {};

// Reading stops at the first character that cannot continue the number, so "19 73" gives 19.
// textToNumber() must give the same value as the fuller reading, including 0 where there is no
// number.
TEST_P(TextToNumber, ReadsValueAndWhetherTheTextHeldANumber)
{
    const ReadingCase& readingCase = GetParam();
    const NumberReading reading = readNumberText(readingCase.text);
    EXPECT_EQ(reading.value, readingCase.value);
    EXPECT_EQ(reading.holdsNumber, readingCase.holdsNumber);
    EXPECT_EQ(textToNumber(readingCase.text), readingCase.value);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(LeadingSpaceAndEnd, TextToNumber, ::testing::Values(
    ReadingCase{"1973", 1973, true},
    ReadingCase{"  +7.5E1xyz", 75, true},
    ReadingCase{"\t\n 42", 42, true},
    ReadingCase{"\r42", 0, false},
    ReadingCase{"19 73", 19, true},
    ReadingCase{"15-73", 15, true},
    ReadingCase{"07", 7, true},
    ReadingCase{"", 0, false},
    ReadingCase{"   ", 0, false},
    ReadingCase{"abc", 0, false},
    ReadingCase{"p 15 73", 0, false}));

// A sign must stand directly before the digits or the point. Digits may be missing on one side of
// the point but not on both, and a second point ends the number.
INSTANTIATE_TEST_SUITE_P(SignAndPoint, TextToNumber, ::testing::Values(
    ReadingCase{"-5", -5, true},
    ReadingCase{"+5", 5, true},
    ReadingCase{"- 5", 0, false},
    ReadingCase{"+-5", 0, false},
    ReadingCase{"-.5", -0.5L, true},
    ReadingCase{"+.5", 0.5L, true},
    ReadingCase{".5", 0.5L, true},
    ReadingCase{"5.", 5, true},
    ReadingCase{"1973.5", 1973.5L, true},
    ReadingCase{"0.1", 0.1L, true},
    ReadingCase{"1.2.3", 1.2L, true},
    ReadingCase{".", 0, false},
    ReadingCase{"-", 0, false}));

// Eighteen digits are the limit, counted on both sides of the point and including leading zeros.
// One more makes the whole text no number; it is not cut short or rounded. The point itself does
// not count.
INSTANTIATE_TEST_SUITE_P(DigitCount, TextToNumber, ::testing::Values(
    ReadingCase{"123456789012345678", 123456789012345678.0L, true},
    ReadingCase{"1234567890123456789", 0, false},
    ReadingCase{"000000000000000001", 1, true},
    ReadingCase{"0000000000000000001", 0, false},
    ReadingCase{"1.23456789012345678", 1.23456789012345678L, true},
    ReadingCase{"1.234567890123456789", 0, false},
    ReadingCase{"12345678901234567.8", 12345678901234567.8L, true},
    ReadingCase{"12345678901234567.89", 0, false}));

// A mark without digits after it spoils the whole number. The limit of 306 either way applies to
// the exponent less the digits after the point: 1.5E307 is 15 times 10^306 and passes, while 1E307
// does not. For .123456789012345678E324 the sum is 324 - 18 = 306, again just inside. Beyond the
// limit the value is 0, yet the text still counts as a number.
INSTANTIATE_TEST_SUITE_P(Exponent, TextToNumber, ::testing::Values(
    ReadingCase{"7.5e-1", 0.75L, true},
    ReadingCase{"7.5d1", 75, true},
    ReadingCase{"2D+2", 200, true},
    ReadingCase{"73E", 0, false},
    ReadingCase{"1973D", 0, false},
    ReadingCase{"73E+", 0, false},
    ReadingCase{"73E 1", 0, false},
    ReadingCase{"1E306", 1e306L, true},
    ReadingCase{"1E307", 0, true},
    ReadingCase{"1.5E307", 1.5e307L, true},
    ReadingCase{"1E-306", 1e-306L, true},
    ReadingCase{"1E-307", 0, true},
    ReadingCase{".1E-305", 1e-306L, true},
    ReadingCase{".1E-306", 0, true},
    ReadingCase{"1E000000000000000000000306", 1e306L, true},
    ReadingCase{".123456789012345678E324", 123456789012345678e306L, true},
    ReadingCase{".123456789012345678E325", 0, true},
    ReadingCase{"1E99999999999999999999999", 0, true},
    ReadingCase{"1E39", 1e39L, true}));

// The digits form a 16-bit pattern read as a signed number: &HFFFF is 65535 - 65536 = -1. It is
// the value that must fit, not the count of digits, so leading zeros are free. A bare & means
// octal, as &O does: &17 is 8 + 7 = 15, and &18 stops before the 8 and gives 1.
INSTANTIATE_TEST_SUITE_P(OtherBases, TextToNumber, ::testing::Values(
    ReadingCase{"&HFFFF", -1, true},
    ReadingCase{"&H1F", 31, true},
    ReadingCase{"&h1f", 31, true},
    ReadingCase{"  &H1Fzz", 31, true},
    ReadingCase{"&H7FFF", 32767, true},
    ReadingCase{"&H8000", -32768, true},
    ReadingCase{"&H00000000FFFF", -1, true},
    ReadingCase{"&H10000", 0, false},
    ReadingCase{"&H", 0, false},
    ReadingCase{"&HG", 0, false},
    ReadingCase{"&17", 15, true},
    ReadingCase{"&18", 1, true},
    ReadingCase{"&O17", 15, true},
    ReadingCase{"&q17", 15, true},
    ReadingCase{"&177777", -1, true},
    ReadingCase{"&200000", 0, false},
    ReadingCase{"&B101", 5, true},
    ReadingCase{"&B1012", 5, true},
    ReadingCase{"&B2", 0, false},
    ReadingCase{"&Z", 0, false},
    ReadingCase{"&", 0, false},
    ReadingCase{"-&H1F", 0, false}));
// clang-format on

struct WritingCase {
    Extended value;
    // The first character is the sign's place, a space for zero and positive numbers.
    std::string text;
};

void PrintTo(const WritingCase& writingCase, std::ostream* stream)
{
    *stream << "value " << writingCase.value << " -> \"" << writingCase.text << '"';
}

class NumberToText : public ::testing::TestWithParam<WritingCase> {};

// Whole numbers of up to 16 digits are written out; from 1e16 on the exponent form takes over,
// with at least three exponent digits. Negative zero is written like plain zero.
TEST_P(NumberToText, WritesSignThenDigits)
{
    EXPECT_EQ(numberToText(GetParam().value), GetParam().text);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(WholeNumbers, NumberToText, ::testing::Values(
    WritingCase{0, " 0"},
    WritingCase{-0.0L, " 0"},
    WritingCase{5, " 5"},
    WritingCase{15, " 15"},
    WritingCase{-20, "-20"},
    WritingCase{1973, " 1973"},
    WritingCase{-5, "-5"},
    WritingCase{9999999999999999.0L, " 9999999999999999"},
    WritingCase{-9999999999999999.0L, "-9999999999999999"},
    WritingCase{1e16L, " 1E+016"},
    WritingCase{-1e16L, "-1E+016"},
    WritingCase{12345678901234567.0L, " 1.234567890123457E+016"}));

// There is no zero before the point, and values below .1 take the exponent form. The form is
// chosen after rounding to 16 digits: 0.0999999999999999999 rounds up and is written .1, whereas
// 0.0999999999999999 needs just 15 digits and stays at E-002.
INSTANTIATE_TEST_SUITE_P(Fractions, NumberToText, ::testing::Values(
    WritingCase{0.5L, " .5"},
    WritingCase{-0.5L, "-.5"},
    WritingCase{1973.5L, " 1973.5"},
    WritingCase{0.1L, " .1"},
    WritingCase{0.05L, " 5E-002"},
    WritingCase{-0.05L, "-5E-002"},
    WritingCase{1.0L / 3, " .3333333333333333"},
    WritingCase{2.0L / 3, " .6666666666666667"},
    WritingCase{123456789012345.67L, " 123456789012345.7"},
    WritingCase{0.0999999999999999999L, " .1"},
    WritingCase{0.0999999999999999L, " 9.99999999999999E-002"},
    WritingCase{1.25e-300L, " 1.25E-300"},
    WritingCase{1e300L, " 1E+300"},
    WritingCase{2.5e1000L, " 2.5E+1000"}));
// clang-format on

TEST(NumberToTextFailure, NonFiniteValuesOverflow)
{
    for (const Extended value : {std::numeric_limits<Extended>::infinity(), -std::numeric_limits<Extended>::infinity(),
                                 std::numeric_limits<Extended>::quiet_NaN()}) {
        EXPECT_EQ(failureOf([value] { (void)numberToText(value); }), FailureCode::overflow) << value;
    }
}

// Whole numbers are read and written without the C library's reader and
// printer; they must come out exactly as those would have them.
TEST(WholeNumberText, ReadsAndWritesAsTheCLibraryDoes)
{
    for (const char* text :
         {"0", "-0", "7", "4929", "09", "-1895", "9999999999999999", "10000000000000000", "123456789012345678",
          "999999999999999999", "-999999999999999999", "000000000000000001", "18446744073709551"}) {
        const Extended read = textToNumber(text);
        const Extended library = std::strtold(text, nullptr);
        EXPECT_EQ(read, library) << text;
        // Zero and negative zero compare equal, so the sign of "-0" needs a check of its own.
        EXPECT_EQ(std::signbit(read), std::signbit(library)) << text;
        // From 1e16 on the text is in exponent form and cannot match the plain digits printed
        // here. Below it, the sign's place is cut off and the magnitudes are compared.
        if (std::fabs(library) < 1e16L) {
            char printed[32] = {};
            std::snprintf(printed, sizeof printed, "%.0Lf", std::fabs(library));
            EXPECT_EQ(numberToText(library).substr(1), printed) << text;
        }
    }
}

// The 16 digits and where they stand, from a written number: the digits
// without trailing zeros and the decimal exponent of the first one.
struct WrittenDigits {
    std::string digits;
    // For 1973.5 the digits are "19735" and the exponent is 3.
    int exponent = 0;
    bool operator==(const WrittenDigits&) const = default;
};

std::ostream& operator<<(std::ostream& stream, const WrittenDigits& written)
{
    return stream << written.digits << " x 10^" << written.exponent;
}

std::string trimmedZeros(std::string digits)
{
    // For a text of zeros alone the search gives npos, and adding 1 wraps it to 0, so the whole
    // text is erased.
    digits.erase(digits.find_last_not_of('0') + 1);
    return digits;
}

WrittenDigits digitsOfText(const std::string& text)
{
    const std::size_t exponentMark = text.find('E');
    // Starts after the sign's place. Without an E the count is npos - 1, still far longer than the
    // text, so the rest is taken.
    const std::string mantissa = text.substr(1, exponentMark - 1);
    const std::size_t point = mantissa.find('.');
    std::string digits = mantissa;
    if (point != std::string::npos) {
        digits.erase(point, 1);
    }
    // In plain form the exponent follows from the digits before the point: 4 in "1973.5" give 3,
    // and none in ".5" give -1. That holds only if the first digit after a leading point is not
    // zero, which the writer ensures by using the exponent form below .1.
    const int integerDigits = static_cast<int>(point == std::string::npos ? mantissa.size() : point);
    const int exponent =
        exponentMark == std::string::npos ? integerDigits - 1 : std::atoi(text.c_str() + exponentMark + 1);
    return {trimmedZeros(digits), exponent};
}

WrittenDigits digitsOfTheCLibrary(Extended value)
{
    char printed[64] = {};
    std::snprintf(printed, sizeof printed, "%.15Le", std::fabs(value));
    // The C library prints one digit, the point and 15 more, as in 1.973500000000000e+03. Skipping
    // the point leaves the 16 digits.
    std::string digits = std::string(printed, 1) + std::string(printed + 2, 15);
    return {trimmedZeros(digits), std::atoi(std::strchr(printed, 'e') + 1)};
}

// Numbers that are not small whole numbers are rounded to 16 digits by the
// program's own decimal expansion; it must round every value, ties and
// carries included, as the C library's "%.15Le" does.
TEST(NumberToTextDigits, RoundsAsTheCLibraryDoes)
{
    // The first values are ties and carries: 12345678901234565 lies halfway between two 16-digit
    // numbers, and 99999999999999995 carries through all its digits to 1E+017. The last ones are
    // limits of the type.
    std::vector<Extended> values = {12345678901234565.0L,
                                    12345678901234575.0L,
                                    99999999999999995.0L,
                                    99999999999999985.0L,
                                    9999999999999999.5L,
                                    0.99999999999999995L,
                                    0.05L,
                                    1e-5L,
                                    std::numeric_limits<Extended>::max(),
                                    std::numeric_limits<Extended>::min(),
                                    std::numeric_limits<Extended>::denorm_min(),
                                    std::numeric_limits<Extended>::epsilon()};
    // 17-digit whole numbers ending in 5 are exact ties between two 16-digit
    // roundings; halves of odd numbers below 2^-1 tie the same way further down.
    for (std::uint64_t leading = 1000000000000000; leading < 1000000000000000 + 200; ++leading) {
        values.push_back(static_cast<Extended>(leading * 10 + 5));
        // The product is odd, so its half ends in .5: 10000000000000005 gives 5000000000000002.5,
        // again a tie at the 16th digit. Not being whole, it is not skipped below even though it
        // is under 1e16.
        values.push_back(std::ldexp(static_cast<Extended>(leading * 10 + 5), -1));
    }
    std::mt19937_64 random(20240229);
    constexpr int mantissaBits = std::numeric_limits<Extended>::digits;
    const auto randomMantissa = [&random] {
        Extended mantissa = 0;
        for (int bits = 0; bits < mantissaBits; bits += 32) {
            mantissa = std::ldexp(mantissa, 32) + static_cast<Extended>(random() >> 32);
        }
        // Shifts the collected 32-bit pieces below the point, giving a value from 0 up to 1. With
        // 64 mantissa bits the loop takes two pieces, and -(64 + 31) / 32 * 32 is -2 * 32 = -64,
        // as integer division drops the fraction.
        return std::ldexp(mantissa, -(mantissaBits + 31) / 32 * 32);
    };
    // Most where the chart's numbers are, some over the whole range of the type.
    std::uniform_int_distribution<int> nearExponent(-80, 80);
    // The lower end goes past the smallest normal exponent by the width of the mantissa, which
    // brings in subnormal values and sometimes zero.
    std::uniform_int_distribution<int> anyExponent(std::numeric_limits<Extended>::min_exponent - mantissaBits,
                                                   std::numeric_limits<Extended>::max_exponent);
    for (int sample = 0; sample < 100000; ++sample) {
        values.push_back(std::ldexp(randomMantissa(), nearExponent(random)));
    }
    for (int sample = 0; sample < 300; ++sample) {
        values.push_back(std::ldexp(randomMantissa(), anyExponent(random)));
    }

    for (const Extended value : values) {
        // Zero and small whole numbers do not go through the decimal expansion under test, and
        // values that are not finite cannot be written at all.
        if (value == 0 || !std::isfinite(value) || (value < 1e16L && value == std::floor(value))) {
            continue;
        }
        for (const Extended signedValue : {value, -value}) {
            const std::string text = numberToText(signedValue);
            ASSERT_EQ(text.front(), signedValue < 0 ? '-' : ' ') << text;
            // Stops at the first mismatch and shows the value in hexadecimal, which identifies it
            // exactly where decimal digits might not.
            ASSERT_EQ(digitsOfText(text), digitsOfTheCLibrary(signedValue))
                << text << " from " << std::hexfloat << signedValue;
        }
    }
}

// The century rule writes a year and reads it back; whatever is written must
// read as the value it came from.
TEST(NumberTextRoundTrip, WrittenTextReadsBackAsTheSameValue)
{
    for (const Extended value :
         {1973.0L, -1895.0L, 0.5L, 1973.5L, 1e16L, 0.05L, 1.0L / 3, 123456789012345.67L, 3.4e38L, 1e-300L}) {
        const std::string text = numberToText(value);
        const Extended readBack = textToNumber(text);
        // Sixteen digits cannot hold each value exactly: 1/3 comes back as .3333333333333333.
        // Rounding to 16 digits is off by at most 5 parts in 10^16, so a tolerance of 1e-15 covers
        // it and still catches a wrong digit further up.
        EXPECT_LE(std::fabs(readBack - value), std::fabs(value) * 1e-15L) << text;
    }
}

} // namespace
} // namespace biorhythm
