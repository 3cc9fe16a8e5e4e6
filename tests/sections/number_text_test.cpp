// Reading entry-field texts as numbers and writing results as the shortest round-trip text.
#include "sections/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

namespace bodyguide {
namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double smallestSubnormal = std::numeric_limits<double>::denorm_min();
constexpr double largestFinite = std::numeric_limits<double>::max();

// Same value down to the bit, so that -0 and 0 differ.
bool sameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

struct ReadCase {
    std::string text;
    double expected;
};

// Control characters are escaped and long texts shortened so that test names stay readable.
void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << '"';
    for (const char ch : c.text.size() > 40 ? c.text.substr(0, 37) + "..." : c.text) {
        switch (ch) {
            case '\t': *out << "\\t"; break;
            case '\n': *out << "\\n"; break;
            case '\r': *out << "\\r"; break;
            default: *out << ch;
        }
    }
    *out << '"';
}

class ReadsNumber : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadsNumber, ToNearestValue) {
    const auto& [text, expected] = GetParam();
    const double value = readNumber(text);
    EXPECT_TRUE(sameBits(value, expected)) << '"' << text << "\" read " << value << ", expected " << expected;
}

INSTANTIATE_TEST_SUITE_P(Grammar, ReadsNumber, testing::Values(
    ReadCase{"", 0.0},
    ReadCase{" ", 0.0},
    ReadCase{" \t\r\n ", 0.0},
    ReadCase{"70", 70.0},
    ReadCase{"+70", 70.0},
    ReadCase{"-70", -70.0},
    ReadCase{"007", 7.0},
    ReadCase{".5", 0.5},
    ReadCase{"-.5", -0.5},
    ReadCase{"5.", 5.0},
    ReadCase{"2.5e2", 250.0},
    ReadCase{"1E3", 1000.0},
    ReadCase{"1e+3", 1000.0},
    ReadCase{"1e-3", 0.001},
    ReadCase{"5.e1", 50.0},
    ReadCase{"0.1", 0.1},
    ReadCase{"\t 70\r\n", 70.0},
    ReadCase{"-0", -0.0},
    ReadCase{"-0.0e5", -0.0}));

INSTANTIATE_TEST_SUITE_P(Range, ReadsNumber, testing::Values(
    ReadCase{"1e400", infinity},
    ReadCase{"-1e400", -infinity},
    ReadCase{"1.7976931348623158e308", largestFinite},
    ReadCase{"1.7976931348623159e308", infinity},
    ReadCase{"1e99999999999999999999", infinity},
    ReadCase{"1e-400", 0.0},
    ReadCase{"-1e-400", -0.0},
    ReadCase{"1e-99999999999999999999", 0.0},
    ReadCase{"0e99999999999999999999", 0.0},
    ReadCase{"4.9e-324", smallestSubnormal},
    ReadCase{"2.4703282292062328e-324", smallestSubnormal},  // just above half of it
    ReadCase{"2.4703282292062327e-324", 0.0},                // just below half of it
    ReadCase{"-5e-324", -smallestSubnormal},
    ReadCase{"2.2250738585072014e-308", std::numeric_limits<double>::min()},
    ReadCase{"0." + std::string(400, '0') + "1e400", 0.1},
    ReadCase{"1" + std::string(400, '0') + "e-400", 1.0},
    ReadCase{"0." + std::string(400, '0') + "1e-10", 0.0},
    ReadCase{"1" + std::string(400, '0'), infinity}));

class ReadsNaN : public testing::TestWithParam<std::string> {};

TEST_P(ReadsNaN, WhenNotOneDecimalNumber) { EXPECT_TRUE(std::isnan(readNumber(GetParam()))) << '"' << GetParam() << '"'; }

INSTANTIATE_TEST_SUITE_P(Texts, ReadsNaN, testing::Values(
    "1e", "e5", "1e+", "1e-", ".", "-", "+", ".e1", "--1", "+-1", "1.2.3", "1e5.5", "1e2e3",
    "7,5", "1 2", "1 e5", "- 1", "70kg", "abc", "\u0667\u0660", "\u0667", "\u00a070",
    "\v70", "inf", "Infinity", "-Infinity", "nan", "NaN", "0x10", "1_000"));

TEST(EmptyField, OnlyWhenNoCharacterAtAll) {
    EXPECT_TRUE(isEmptyField(""));
    EXPECT_FALSE(isEmptyField(" "));
    EXPECT_FALSE(isEmptyField("\t"));
    EXPECT_FALSE(isEmptyField("0"));
}

struct WriteCase {
    double value;
    std::string expected;
};

void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.expected; }

class WritesNumber : public testing::TestWithParam<WriteCase> {};

TEST_P(WritesNumber, ShortestRoundTripText) {
    const auto& [value, expected] = GetParam();
    EXPECT_EQ(writeNumber(value), expected);
}

INSTANTIATE_TEST_SUITE_P(Special, WritesNumber, testing::Values(
    WriteCase{std::numeric_limits<double>::quiet_NaN(), "NaN"},
    WriteCase{infinity, "Infinity"},
    WriteCase{-infinity, "-Infinity"},
    WriteCase{0.0, "0"},
    WriteCase{-0.0, "0"}));

INSTANTIATE_TEST_SUITE_P(Plain, WritesNumber, testing::Values(
    WriteCase{1800, "1800"},
    WriteCase{2229.6, "2229.6"},
    WriteCase{-2229.6, "-2229.6"},
    WriteCase{0.5, "0.5"},
    WriteCase{0.1 + 0.2, "0.30000000000000004"},
    WriteCase{0.000001, "0.000001"},
    WriteCase{-0.000001, "-0.000001"},
    WriteCase{0.000123, "0.000123"},
    WriteCase{1e20, "100000000000000000000"},
    WriteCase{1.2345678901234568e20, "123456789012345680000"},
    WriteCase{999999999999999900000.0, "999999999999999900000"}));

INSTANTIATE_TEST_SUITE_P(Exponent, WritesNumber, testing::Values(
    WriteCase{1e21, "1e+21"},
    WriteCase{-1e21, "-1e+21"},
    WriteCase{1.2345678901234568e21, "1.2345678901234568e+21"},
    WriteCase{1e-7, "1e-7"},
    WriteCase{1.5e-7, "1.5e-7"},
    WriteCase{9.999999999999997e-7, "9.999999999999997e-7"},  // the value just below 0.000001
    WriteCase{smallestSubnormal, "5e-324"},
    WriteCase{-smallestSubnormal, "-5e-324"},
    WriteCase{std::numeric_limits<double>::min(), "2.2250738585072014e-308"},
    WriteCase{largestFinite, "1.7976931348623157e+308"}));

TEST(WritesNumber, ReadsBackAsTheSameValue) {
    const double values[] = {0.1, 1.0 / 3, 2.0 / 3 * 1e-5, 1e-6, 1e21, 123.456, 4.35e-9,
                             -9.299999999999999, smallestSubnormal * 3, largestFinite,
                             std::nextafter(1e-6, 0.0), std::nextafter(1e21, 0.0)};
    for (const double value : values)
        EXPECT_TRUE(sameBits(readNumber(writeNumber(value)), value)) << writeNumber(value);
}

}  // namespace
}  // namespace bodyguide
