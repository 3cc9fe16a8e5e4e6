// Number reading and writing for the calculators' fields.
//
// An entry field's text is read as one 64-bit floating-point value and a result is written back
// as the shortest decimal text that reads as the same value. Both directions are independent of
// the locale: a full stop is the decimal point and only ASCII digits count.
#pragma once

#include <string>
#include <string_view>

namespace bodyguide {

// Reads the text of an entry field. Spaces, tabs and line breaks at either end are ignored; a
// text that is empty after that reads as 0. Otherwise the text must be a decimal number:
// an optional sign, digits with an optional decimal point (digits on at least one side of it),
// then optionally e or E, an optional sign and digits. It reads as the nearest 64-bit value,
// ±Infinity past the largest finite value, ±0 or a subnormal below the smallest normal one.
// Every other text reads as NaN, spelled-out infinities ("inf", "Infinity") and hexadecimal
// numbers ("0x10") included.
double readNumber(std::string_view text);

// An entry field is empty only when its text has no character at all; spaces count as filled.
bool isEmptyField(std::string_view text);

// Writes a value with the fewest significant digits that read back as the same value: plain
// decimal notation for magnitudes from 0.000001 up to below 1e21 (1800, 2229.6, 0.000001),
// exponent form outside (1e+21, 1.5e-7). "NaN", "Infinity", "-Infinity", and "0" for both zeros.
std::string writeNumber(double value);

}  // namespace bodyguide
