#include "sections/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace bodyguide {

namespace {

// The parts of a decimal number as typed, sign and exponent sign excluded from the digit spans.
struct DecimalParts {
    bool negative = false;
    std::string_view unsignedText;   // everything after the sign, as handed to from_chars
    std::string_view integerDigits;  // before the decimal point
    std::string_view fractionDigits; // after the decimal point
    bool negativeExponent = false;
    std::string_view exponentDigits;
};

bool isWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimWhiteSpace(std::string_view text) {
    while (!text.empty() && isWhiteSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isWhiteSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Takes the leading run of ASCII digits off text and returns it.
std::string_view takeDigits(std::string_view& text) {
    const auto end = std::find_if_not(text.begin(), text.end(), isDigit);
    const auto length = static_cast<std::size_t>(end - text.begin());
    const std::string_view digits = text.substr(0, length);
    text.remove_prefix(length);
    return digits;
}

bool takeSign(std::string_view& text) {
    if (text.empty() || (text.front() != '+' && text.front() != '-')) return false;
    const bool negative = text.front() == '-';
    text.remove_prefix(1);
    return negative;
}

// Splits text into its parts when the whole of it is one decimal number.
bool parseDecimal(std::string_view text, DecimalParts& parts) {
    parts.negative = takeSign(text);
    parts.unsignedText = text;
    parts.integerDigits = takeDigits(text);
    if (!text.empty() && text.front() == '.') {
        text.remove_prefix(1);
        parts.fractionDigits = takeDigits(text);
    }
    if (parts.integerDigits.empty() && parts.fractionDigits.empty()) return false;
    if (!text.empty() && (text.front() == 'e' || text.front() == 'E')) {
        text.remove_prefix(1);
        parts.negativeExponent = takeSign(text);
        parts.exponentDigits = takeDigits(text);
        if (parts.exponentDigits.empty()) return false;
    }
    return text.empty();
}

// The power of ten of the first significant digit (3 for 1234, -2 for 0.05), clamped far
// beyond the range of doubles. Only called when some digit is not zero.
long long decimalMagnitude(const DecimalParts& parts) {
    constexpr long long limit = 1'000'000'000'000LL;
    long long exponent = 0;
    for (const char c : parts.exponentDigits) exponent = std::min(limit, exponent * 10 + (c - '0'));
    if (parts.negativeExponent) exponent = -exponent;

    const auto firstInteger = parts.integerDigits.find_first_not_of('0');
    if (firstInteger != std::string_view::npos) {
        const auto place = static_cast<long long>(parts.integerDigits.size() - firstInteger) - 1;
        return exponent + std::min(limit, place);
    }
    const auto firstFraction = parts.fractionDigits.find_first_not_of('0');
    const auto place = static_cast<long long>(firstFraction) + 1;
    return exponent - std::min(limit, place);
}

// The value of a decimal number too large or too small for a double: past the largest finite
// value it rounds to infinity, below half the smallest subnormal to zero.
double outOfRangeValue(const DecimalParts& parts) {
    return decimalMagnitude(parts) >= 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

// The shortest round-trip digits of a positive finite value and the power of ten of the first.
struct ShortestDigits {
    std::string digits;
    int exponent = 0;
};

ShortestDigits shortestDigits(double magnitude) {
    std::array<char, 32> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                       std::chars_format::scientific);
    const std::string_view text(buffer.data(), static_cast<std::size_t>(written.ptr - buffer.data()));
    const auto e = text.find('e');

    ShortestDigits result;
    for (const char c : text.substr(0, e))
        if (c != '.') result.digits += c;
    std::string_view exponentText = text.substr(e + 1);
    if (exponentText.front() == '+') exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), result.exponent);
    return result;
}

std::string plainNotation(const ShortestDigits& shortest) {
    const auto& digits = shortest.digits;
    if (shortest.exponent < 0)
        return "0." + std::string(static_cast<std::size_t>(-shortest.exponent - 1), '0') + digits;
    const auto integerLength = static_cast<std::size_t>(shortest.exponent) + 1;
    if (digits.size() <= integerLength) return digits + std::string(integerLength - digits.size(), '0');
    return digits.substr(0, integerLength) + "." + digits.substr(integerLength);
}

std::string exponentNotation(const ShortestDigits& shortest) {
    std::string text = shortest.digits.substr(0, 1);
    if (shortest.digits.size() > 1) text += "." + shortest.digits.substr(1);
    text += shortest.exponent < 0 ? "e-" : "e+";
    text += std::to_string(std::abs(shortest.exponent));
    return text;
}

}  // namespace

double readNumber(std::string_view text) {
    text = trimWhiteSpace(text);
    if (text.empty()) return 0.0;

    DecimalParts parts;
    if (!parseDecimal(text, parts)) return std::numeric_limits<double>::quiet_NaN();

    double magnitude = 0.0;
    const char* end = parts.unsignedText.data() + parts.unsignedText.size();
    const auto [ptr, error] = std::from_chars(parts.unsignedText.data(), end, magnitude);
    if (error == std::errc::result_out_of_range) {
        magnitude = outOfRangeValue(parts);
    } else if (error != std::errc() || ptr != end) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return parts.negative ? -magnitude : magnitude;
}

bool isEmptyField(std::string_view text) { return text.empty(); }

std::string writeNumber(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0.0) return "0";

    const ShortestDigits shortest = shortestDigits(std::fabs(value));
    const bool plain = shortest.exponent >= -6 && shortest.exponent < 21;
    const std::string text = plain ? plainNotation(shortest) : exponentNotation(shortest);
    return std::signbit(value) ? "-" + text : text;
}

}  // namespace bodyguide
