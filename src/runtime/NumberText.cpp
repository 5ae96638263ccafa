#include "runtime/NumberText.h"

#include "runtime/Digits.h"
#include "runtime/ProgramFailure.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace biorhythm {

namespace {

// A decimal number holds at most this many digits before its exponent.
constexpr std::size_t maximumDigitCount = 18;
// Largest exponent value that may be written after the exponent letter.
constexpr long maximumExponent = 324;
// Bound on the exponent once the digits after the point are taken off it.
constexpr long maximumScale = 306;
// Whole numbers below this are written as plain digits.
constexpr Extended plainDigitsLimit = 1e16L;
constexpr int significantDigitCount = 16;

char upperCase(char character) noexcept
{
    return (character >= 'a' && character <= 'z') ? static_cast<char>(character - 'a' + 'A') : character;
}

// Digits of the "&" numbers: 0 to 9, then the letters worth 10 to 35.
int digitWorth(char character) noexcept
{
    if (isDecimalDigit(character)) {
        return character - '0';
    }
    const char upper = upperCase(character);
    if (upper >= 'A' && upper <= 'Z') {
        return upper - 'A' + 10;
    }
    return -1;
}

bool isLeadingSpace(char character) noexcept
{
    return character == ' ' || character == '\t' || character == '\n';
}

// Reads the digits after "&": the letter that follows selects the base, any
// other character means octal and is itself the first digit.
NumberReading readBasedNumber(std::string_view text, std::size_t position)
{
    int base = 8;
    if (position < text.size()) {
        const char selector = upperCase(text[position]);
        if (selector == 'H') {
            base = 16;
            ++position;
        } else if (selector == 'O' || selector == 'Q') {
            ++position;
        } else if (selector == 'B') {
            base = 2;
            ++position;
        }
    }

    constexpr std::uint32_t largestPattern = 0xFFFF;
    std::uint32_t accumulated = 0;
    bool anyDigit = false;
    bool beyondSixteenBits = false;
    for (; position < text.size(); ++position) {
        const int worth = digitWorth(text[position]);
        if (worth < 0 || worth >= base) {
            break;
        }
        anyDigit = true;
        if (!beyondSixteenBits) {
            accumulated = accumulated * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(worth);
            beyondSixteenBits = accumulated > largestPattern;
        }
    }
    if (!anyDigit || beyondSixteenBits) {
        return {};
    }
    const auto pattern = static_cast<std::uint16_t>(accumulated);
    return {static_cast<Extended>(static_cast<std::int16_t>(pattern)), true};
}

// An optional sign, then the digits before and after the point as one
// string, and how many of them came after it.
struct WrittenDigits {
    bool negative = false;
    std::string digits;
    long fractionDigitCount = 0;
};

WrittenDigits readWrittenDigits(std::string_view text, std::size_t& position)
{
    WrittenDigits written;
    if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
        written.negative = text[position] == '-';
        ++position;
    }
    for (; position < text.size() && isDecimalDigit(text[position]); ++position) {
        written.digits += text[position];
    }
    if (position < text.size() && text[position] == '.') {
        for (++position; position < text.size() && isDecimalDigit(text[position]); ++position) {
            written.digits += text[position];
            ++written.fractionDigitCount;
        }
    }
    return written;
}

// The exponent after "E" or "D", 0 when there is none: empty when the letter
// has no digit after it, above maximumExponent when its value is past it.
std::optional<long> readExponent(std::string_view text, std::size_t position)
{
    if (position >= text.size() || (upperCase(text[position]) != 'E' && upperCase(text[position]) != 'D')) {
        return 0;
    }
    ++position;
    bool exponentNegative = false;
    if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
        exponentNegative = text[position] == '-';
        ++position;
    }
    bool anyExponentDigit = false;
    long exponent = 0;
    for (; position < text.size() && isDecimalDigit(text[position]); ++position) {
        anyExponentDigit = true;
        // Once past the limit the exact value no longer matters.
        if (exponent <= maximumExponent) {
            exponent = exponent * 10 + (text[position] - '0');
        }
    }
    if (!anyExponentDigit) {
        return std::nullopt;
    }
    if (exponent > maximumExponent) {
        return exponent;
    }
    return exponentNegative ? -exponent : exponent;
}

// Reads sign, digits, point and exponent. The value comes from one decimal
// digit string handed to strtold, so it is the correctly rounded extended
// value of what was written rather than a sum of rounded powers of ten.
NumberReading readDecimalNumber(std::string_view text, std::size_t position)
{
    const WrittenDigits written = readWrittenDigits(text, position);
    if (written.digits.empty() || written.digits.size() > maximumDigitCount) {
        return {};
    }
    const std::optional<long> exponent = readExponent(text, position);
    if (!exponent) {
        return {};
    }
    if (*exponent > maximumExponent) {
        return {0, true};
    }

    const long scale = *exponent - written.fractionDigitCount;
    if (scale < -maximumScale || scale > maximumScale) {
        return {0, true};
    }
    if (scale == 0) {
        // A whole number of at most 18 digits is exact in extended precision,
        // as strtold would give it, without waking the C library's reader.
        static_assert(maximumDigitCount <= 19);
        std::uint64_t whole = 0;
        for (const char digit : written.digits) {
            whole = whole * 10 + static_cast<std::uint64_t>(digit - '0');
        }
        const auto magnitude = static_cast<Extended>(whole);
        return {written.negative ? -magnitude : magnitude, true};
    }
    const std::string canonical = written.digits + "e" + std::to_string(scale);
    const Extended magnitude = std::strtold(canonical.c_str(), nullptr);
    return {written.negative ? -magnitude : magnitude, true};
}

// A value rounded to 16 significant digits: the digits and the decimal
// exponent of the first one.
struct SignificantDigits {
    std::string digits;
    int exponent = 0;
};

// A whole number in limbs of nine decimal digits, lowest first: enough to
// hold any extended value exactly, scaled to a whole number.
class DecimalWhole {
public:
    void multiplyAndAdd(std::uint64_t factor, std::uint32_t addend)
    {
        std::uint64_t carry = addend;
        for (std::uint32_t& limb : limbs_) {
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product % limbBase);
            carry = product / limbBase;
        }
        for (; carry != 0; carry /= limbBase) {
            limbs_.push_back(static_cast<std::uint32_t>(carry % limbBase));
        }
    }

    std::string digits() const
    {
        std::string text = limbs_.empty() ? "0" : std::to_string(limbs_.back());
        for (auto limb = limbs_.rbegin() + (limbs_.empty() ? 0 : 1); limb != limbs_.rend(); ++limb) {
            const std::string part = std::to_string(*limb);
            text.append(limbDigitCount - part.size(), '0');
            text += part;
        }
        return text;
    }

private:
    static constexpr std::uint64_t limbBase = 1'000'000'000;
    static constexpr std::size_t limbDigitCount = 9;
    std::vector<std::uint32_t> limbs_;
};

// A positive finite value as whole * 2^binaryExponent, exactly.
struct BinaryParts {
    DecimalWhole whole;
    int binaryExponent = 0;
};

// x87's extended format stores its 64-bit significand whole, leading bit
// and all, with a 15-bit exponent biased by 16383 above it: the parts are
// its bits, with no call into the C library's maths library (frexpl is the
// one function that would make biorhythm-shot load libm). Other formats (the
// web page's quadruple precision) take the fraction 32 bits at a time off
// frexp's result.
BinaryParts binaryParts(Extended magnitude)
{
    BinaryParts parts;
    constexpr int chunkBits = 32;
    if constexpr (std::numeric_limits<Extended>::digits == 64 && std::numeric_limits<Extended>::max_exponent == 16384) {
        constexpr int exponentBias = 16383;
        constexpr int significandBits = 63; // after the leading bit
        constexpr unsigned exponentMask = 0x7FFFU;
        std::array<unsigned char, sizeof(Extended)> bytes{};
        std::memcpy(bytes.data(), &magnitude, sizeof magnitude);
        std::uint64_t significand = 0;
        std::uint16_t signAndExponent = 0;
        std::memcpy(&significand, bytes.data(), sizeof significand);
        std::memcpy(&signAndExponent, bytes.data() + sizeof significand, sizeof signAndExponent);
        const int biasedExponent = static_cast<int>(signAndExponent & exponentMask);
        // A subnormal value (exponent field 0) has the smallest exponent.
        parts.binaryExponent = std::max(biasedExponent, 1) - exponentBias - significandBits;
        // Trailing zero bits would only lengthen the decimal expansion.
        const int trailingZeros = std::countr_zero(significand);
        significand >>= trailingZeros;
        parts.binaryExponent += trailingZeros;
        parts.whole.multiplyAndAdd(1, static_cast<std::uint32_t>(significand >> chunkBits));
        parts.whole.multiplyAndAdd(std::uint64_t{1} << chunkBits, static_cast<std::uint32_t>(significand));
    } else {
        // Every step is exact in the extended type.
        Extended fraction = std::frexp(magnitude, &parts.binaryExponent);
        constexpr Extended chunkScale = 4294967296.0L;
        while (fraction != 0) {
            fraction *= chunkScale;
            const Extended chunk = std::floor(fraction);
            fraction -= chunk;
            parts.whole.multiplyAndAdd(std::uint64_t{1} << chunkBits, static_cast<std::uint32_t>(chunk));
            parts.binaryExponent -= chunkBits;
        }
    }
    return parts;
}

// The digits of a positive finite value rounded to 16 significant digits,
// ties to the even digit, from its exact decimal expansion: what "%.15Le"
// prints, without the C library's formatter and its tables in the program.
// Neither standard formatter can stand in for it in both builds: the
// libc++ of Emscripten 3.1.6 declares no floating-point std::to_chars (the
// overloads are deleted), and g++ 12 has no <format>.
SignificantDigits roundToSignificantDigits(Extended magnitude)
{
    BinaryParts parts = binaryParts(magnitude);
    DecimalWhole& whole = parts.whole;
    int& binaryExponent = parts.binaryExponent;
    // Then times 2^n, or times 5^n over 10^n, in the largest steps that keep
    // a limb times its factor within 64 bits.
    int decimalScale = 0;
    for (; binaryExponent > 0; binaryExponent -= std::min(binaryExponent, 31)) {
        whole.multiplyAndAdd(std::uint32_t{1} << std::min(binaryExponent, 31), 0);
    }
    constexpr std::array<std::uint32_t, 14> powersOfFive = {
        1, 5, 25, 125, 625, 3125, 15625, 78125, 390625, 1953125, 9765625, 48828125, 244140625, 1220703125};
    for (; binaryExponent < 0; binaryExponent += std::min(-binaryExponent, 13)) {
        const int step = std::min(-binaryExponent, 13);
        whole.multiplyAndAdd(powersOfFive[static_cast<std::size_t>(step)], 0);
        decimalScale -= step;
    }

    const std::string exact = whole.digits();
    SignificantDigits result;
    result.exponent = static_cast<int>(exact.size()) - 1 + decimalScale;
    const auto keptCount = static_cast<std::size_t>(significantDigitCount);
    result.digits = exact.substr(0, keptCount);
    result.digits.append(keptCount - result.digits.size(), '0');
    if (exact.size() > keptCount) {
        const char next = exact[keptCount];
        const bool beyondHalf = exact.find_first_not_of('0', keptCount + 1) != std::string::npos;
        const bool lastOdd = (result.digits.back() - '0') % 2 != 0;
        if (next > '5' || (next == '5' && (beyondHalf || lastOdd))) {
            std::size_t position = keptCount;
            while (position > 0 && result.digits[position - 1] == '9') {
                result.digits[--position] = '0';
            }
            if (position == 0) {
                result.digits.front() = '1';
                ++result.exponent;
            } else {
                ++result.digits[position - 1];
            }
        }
    }
    return result;
}

std::string withoutTrailingZeros(std::string digits)
{
    const std::size_t lastNonZero = digits.find_last_not_of('0');
    digits.erase(lastNonZero == std::string::npos ? 0 : lastNonZero + 1);
    return digits;
}

std::string pointAndFraction(const std::string& fraction)
{
    return fraction.empty() ? std::string() : "." + fraction;
}

std::string fixedPointForm(const SignificantDigits& rounded)
{
    // Below 1 the exponent is -1 and no digit stands before the point.
    const auto integerDigitCount = static_cast<std::size_t>(rounded.exponent + 1);
    return rounded.digits.substr(0, integerDigitCount)
           + pointAndFraction(withoutTrailingZeros(rounded.digits.substr(integerDigitCount)));
}

std::string exponentForm(const SignificantDigits& rounded)
{
    // At least three digits of exponent.
    std::string exponentDigits = std::to_string(std::abs(rounded.exponent));
    exponentDigits.insert(0, exponentDigits.size() < 3 ? 3 - exponentDigits.size() : 0, '0');
    return rounded.digits.substr(0, 1) + pointAndFraction(withoutTrailingZeros(rounded.digits.substr(1)))
           + (rounded.exponent < 0 ? "E-" : "E+") + exponentDigits;
}

} // namespace

NumberReading readNumberText(std::string_view text)
{
    std::size_t position = 0;
    while (position < text.size() && isLeadingSpace(text[position])) {
        ++position;
    }
    if (position < text.size() && text[position] == '&') {
        return readBasedNumber(text, position + 1);
    }
    return readDecimalNumber(text, position);
}

Extended textToNumber(std::string_view text)
{
    return readNumberText(text).value;
}

std::string numberToText(Extended value)
{
    if (!std::isfinite(value)) {
        throw ProgramFailure(FailureCode::overflow);
    }
    // Negative zero compares equal to zero and so gets the blank.
    const std::string sign = value < 0 ? "-" : " ";
    const Extended magnitude = std::fabs(value);

    if (magnitude < plainDigitsLimit && magnitude == std::floor(magnitude)) {
        // Exact as a 64-bit whole number: its digits are what "%.0Lf" prints.
        char buffer[20];
        const std::to_chars_result written =
            std::to_chars(std::begin(buffer), std::end(buffer), static_cast<std::uint64_t>(magnitude));
        return sign + std::string(buffer, written.ptr);
    }

    const SignificantDigits rounded = roundToSignificantDigits(magnitude);
    const bool fixedPoint = rounded.exponent >= -1 && rounded.exponent < significantDigitCount;
    return sign + (fixedPoint ? fixedPointForm(rounded) : exponentForm(rounded));
}

} // namespace biorhythm
