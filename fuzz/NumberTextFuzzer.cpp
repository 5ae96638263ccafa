// Numbers written by numberToText and read by textToNumber: every finite
// value can be written, in one of the three forms and with at most 16
// significant digits; what is written reads back as the value to within the
// rounding to 16 digits, exactly for whole numbers, and unchanged once stored
// as a single-precision float; and any text at all reads as a finite value.

#include "FuzzCheck.h"
#include "runtime/NumberRules.h"
#include "runtime/NumberText.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace biorhythm::fuzzing {
namespace {

// Within these bounds a written value keeps its exponent in the range that
// reading accepts; beyond them reading gives 0 on purpose.
constexpr Extended smallestReadableMagnitude = 1e-290L;
constexpr Extended largestReadableMagnitude = 1e300L;
// Half a unit in the 16th significant digit, and a little for the rounding
// of the read value to extended precision.
constexpr Extended relativeRoundingBound = 5.001e-16L;
constexpr Extended plainDigitsLimit = 1e16L;
constexpr std::size_t significantDigitLimit = 16;

bool isDigit(char character)
{
    return character >= '0' && character <= '9';
}

bool allDigits(std::string_view text)
{
    for (const char character : text) {
        if (!isDigit(character)) {
            return false;
        }
    }
    return true;
}

enum class WrittenForm { none, plainDigits, fixedPoint, exponent };

// Which of the three forms a written number has: its sign character, then
// digits without a leading zero, or digits, a point and digits without a
// trailing zero, or one digit, perhaps a point and digits, "E+" or "E-" and
// at least three exponent digits. None at all for anything else.
WrittenForm writtenFormOf(std::string_view text)
{
    if (text.size() < 2 || (text[0] != ' ' && text[0] != '-')) {
        return WrittenForm::none;
    }
    const std::string_view body = text.substr(1);
    const std::size_t exponentMark = body.find('E');
    const std::string_view mantissa = body.substr(0, exponentMark);
    const std::size_t point = mantissa.find('.');
    const std::string_view whole = mantissa.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : mantissa.substr(point + 1);
    if (!allDigits(whole) || !allDigits(fraction) || whole.size() + fraction.size() > significantDigitLimit) {
        return WrittenForm::none;
    }
    if (point != std::string_view::npos && (fraction.empty() || fraction.back() == '0')) {
        return WrittenForm::none;
    }
    if (exponentMark != std::string_view::npos) {
        const std::string_view exponent = body.substr(exponentMark + 1);
        const bool exponentWellFormed =
            exponent.size() >= 4 && (exponent[0] == '+' || exponent[0] == '-') && allDigits(exponent.substr(1));
        const bool oneLeadingDigit = whole.size() == 1 && whole[0] != '0';
        return exponentWellFormed && oneLeadingDigit ? WrittenForm::exponent : WrittenForm::none;
    }
    if (point == std::string_view::npos) {
        const bool noLeadingZero = !whole.empty() && (whole.size() == 1 || whole[0] != '0');
        return noLeadingZero ? WrittenForm::plainDigits : WrittenForm::none;
    }
    // Below 1 no digit stands before the point, and from 0.1 up the first
    // digit after it is not a zero.
    if (whole.empty()) {
        return fraction[0] != '0' ? WrittenForm::fixedPoint : WrittenForm::none;
    }
    return whole[0] != '0' ? WrittenForm::fixedPoint : WrittenForm::none;
}

std::string writtenOrAbort(Extended value)
{
    std::string text;
    const auto failure = failureOf([&] { text = numberToText(value); });
    require(!failure, "numberToText fails for a finite value");
    return text;
}

void checkWrittenValue(Extended value)
{
    const std::string text = writtenOrAbort(value);
    const WrittenForm form = writtenFormOf(text);
    require(form != WrittenForm::none, "a written number has none of the three forms");
    require((text[0] == '-') == (value < 0), "the sign character does not match the value");

    const NumberReading reading = readNumberText(text);
    require(reading.holdsNumber, "a written number does not read as a number");

    const Extended magnitude = std::fabs(value);
    const bool wholeBelowLimit = magnitude < plainDigitsLimit && magnitude == std::floor(magnitude);
    if (wholeBelowLimit) {
        require(form == WrittenForm::plainDigits, "a whole number below 10^16 is not written as plain digits");
        require(reading.value == value, "a whole number below 10^16 does not read back exactly");
        return;
    }
    if (magnitude < smallestReadableMagnitude || magnitude > largestReadableMagnitude) {
        return;
    }
    require(std::fabs(reading.value - value) <= relativeRoundingBound * magnitude,
            "a written number reads back further off than the rounding to 16 digits");
    // Which form is used depends on the value once rounded to 16 digits,
    // which is the value read back; 1509.9999999999998 is written 1510.
    const Extended readMagnitude = std::fabs(reading.value);
    const bool exponentRange = readMagnitude < 0.1L || readMagnitude >= plainDigitsLimit;
    require((form == WrittenForm::exponent) == exponentRange,
            "the exponent form is not used for exactly the magnitudes below 0.1 and from 10^16 up");
    if (form == WrittenForm::plainDigits) {
        require(reading.value == std::floor(reading.value), "plain digits read back as a fraction");
    }
}

void checkSingleValue(std::uint32_t bits)
{
    const float value = std::bit_cast<float>(bits);
    if (!std::isfinite(value)) {
        return;
    }
    checkWrittenValue(value);
    // What a program variable holds survives being written and read again.
    const Extended readBack = textToNumber(writtenOrAbort(value));
    require(storeSingle(readBack) == value, "a single-precision value does not survive writing and reading");
}

void checkDoubleValue(std::uint64_t bits)
{
    const double value = std::bit_cast<double>(bits);
    if (std::isfinite(value)) {
        checkWrittenValue(value);
    }
}

// Any finite extended value: 64 mantissa bits with the leading one set, any
// binary exponent that keeps it finite, down into the subnormals.
void checkExtendedValue(std::uint64_t mantissaBits, int binaryExponent, bool negative)
{
    const std::uint64_t leadingBit = std::uint64_t{1} << 63;
    const Extended mantissa = static_cast<Extended>(mantissaBits | leadingBit);
    const Extended value = std::ldexp(mantissa, binaryExponent - 63);
    checkWrittenValue(negative ? -value : value);
}

void checkWholeNumber(std::int64_t value)
{
    checkWrittenValue(static_cast<Extended>(value % 10'000'000'000'000'000));
}

void checkAnyText(const std::string& text)
{
    const NumberReading reading = readNumberText(text);
    require(std::isfinite(reading.value), "a text reads as a value that is not finite");
    require(reading.holdsNumber || reading.value == 0, "a text holding no number does not read as 0");
    checkWrittenValue(reading.value);

    const NumberReading afterBlanks = readNumberText(" \t\n" + text);
    require(afterBlanks.value == reading.value && afterBlanks.holdsNumber == reading.holdsNumber,
            "leading blanks, tabs and line feeds change the reading");

    if (!text.empty() && text[0] == '&') {
        require(reading.value == std::floor(reading.value) && reading.value >= -32768 && reading.value <= 32767,
                "an \"&\" number is not a 16-bit whole number");
    }
    if (!text.empty() && (isDigit(text[0]) || text[0] == '.')) {
        require(textToNumber("-" + text) == -reading.value, "a minus sign does not negate the value");
        require(textToNumber("+" + text) == reading.value, "a plus sign changes the value");
    }
}

} // namespace
} // namespace biorhythm::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace biorhythm::fuzzing;
    FuzzedDataProvider input(data, size);
    checkSingleValue(input.ConsumeIntegral<std::uint32_t>());
    checkDoubleValue(input.ConsumeIntegral<std::uint64_t>());
    const std::uint64_t mantissaBits = input.ConsumeIntegral<std::uint64_t>();
    const int binaryExponent = input.ConsumeIntegralInRange(-16445, 16383);
    checkExtendedValue(mantissaBits, binaryExponent, input.ConsumeBool());
    checkWholeNumber(input.ConsumeIntegral<std::int64_t>());
    checkAnyText(input.ConsumeRemainingBytesAsString());
    return 0;
}
