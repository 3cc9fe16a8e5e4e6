// The six calculators: worked figures, the order of their checks and the message lines.
#include "sections/calculations.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace bodyguide {
namespace {

// --- Calculator 1, daily calories ---------------------------------------------------------------

struct DailyCaloriesCase {
    // Built by aggregate initialisation from the rows below: weight, height and age as typed text,
    // then the optional sex and activity.
    DailyCaloriesInput input;
    std::string shown;
};

// Anything other than Sex::Man prints as "woman", so a further enumerator would need its own
// branch here. The label only feeds failure output through the PrintTo functions of calculators 1
// and 3.
const char* sexName(std::optional<Sex> sex) {
    if (!sex) return "no sex";
    return *sex == Sex::Man ? "man" : "woman";
}

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of its
// case type. Without it a failing row would print as raw bytes.
void PrintTo(const DailyCaloriesCase& c, std::ostream* out) {
    *out << sexName(c.input.sex) << ", ";
    // The printed level is the enumerator's value plus one. Renumbering ActivityLevel would change
    // this label but not the outcome of a test.
    if (c.input.activity) *out << "level " << static_cast<int>(*c.input.activity) + 1 << ", ";
    else *out << "no activity, ";
    *out << '"' << c.input.weight << "\", \"" << c.input.height << "\", \"" << c.input.age << "\" -> " << c.shown;
}

class DailyCalories : public testing::TestWithParam<DailyCaloriesCase> {};

// The result is compared as text, with no tolerance. A change in the order of the floating-point
// steps that alters the last digit fails here, even where the two numbers are nearly equal.
TEST_P(DailyCalories, Shows) {
    EXPECT_EQ(calculateDailyCalories(GetParam().input).dailyCalories, GetParam().shown);
}

// A lone space passes the empty check and counts as zero, so the fourth row still gets a figure:
// 914.4 against 2229.6 for the same man at 80. Letters also pass that check but turn the whole
// result into NaN.
INSTANTIATE_TEST_SUITE_P(Figures, DailyCalories, testing::Values(
    DailyCaloriesCase{{"80", "180", "30", Sex::Man, ActivityLevel::Level1}, "2229.6"},
    // The base plus its share: the base times 1.6 would give 1831.2, times 1.4 1719.1999999999998.
    DailyCaloriesCase{{"40", "150", "35", Sex::Woman, ActivityLevel::Level5}, "1831.1999999999998"},
    DailyCaloriesCase{{"40", "150", "20", Sex::Man, ActivityLevel::Level3}, "1719.2"},
    DailyCaloriesCase{{" ", "180", "30", Sex::Man, ActivityLevel::Level1}, "914.4"},
    DailyCaloriesCase{{"abc", "180", "30", Sex::Woman, ActivityLevel::Level2}, "NaN"}));

// The last check whose condition holds wins: activity over sex over empty fields.
INSTANTIATE_TEST_SUITE_P(CheckOrder, DailyCalories, testing::Values(
    DailyCaloriesCase{{"", "180", "30", std::nullopt, std::nullopt}, "choose the Physical activity"},
    DailyCaloriesCase{{"80", "180", "30", std::nullopt, std::nullopt}, "choose the Physical activity"},
    DailyCaloriesCase{{"80", "180", "30", Sex::Man, std::nullopt}, "choose the Physical activity"},
    DailyCaloriesCase{{"", "", "", Sex::Woman, std::nullopt}, "choose the Physical activity"},
    DailyCaloriesCase{{"80", "180", "30", std::nullopt, ActivityLevel::Level4}, "Choose a man or a woman"},
    DailyCaloriesCase{{"", "180", "30", std::nullopt, ActivityLevel::Level4}, "Choose a man or a woman"},
    DailyCaloriesCase{{"80", "180", "", Sex::Man, ActivityLevel::Level3}, "Fill all the blanks"},
    DailyCaloriesCase{{"", "180", "30", Sex::Woman, ActivityLevel::Level1}, "Fill all the blanks"},
    DailyCaloriesCase{{"80", "", "30", Sex::Woman, ActivityLevel::Level1}, "Fill all the blanks"}));

// --- Calculator 2, body-mass index --------------------------------------------------------------

struct BodyMassIndexCase {
    BodyMassIndexInput input;
    std::string shown;
};

void PrintTo(const BodyMassIndexCase& c, std::ostream* out) {
    *out << '"' << c.input.weight << "\", \"" << c.input.height << "\" -> " << c.shown;
}

class BodyMassIndex : public testing::TestWithParam<BodyMassIndexCase> {};

TEST_P(BodyMassIndex, Shows) { EXPECT_EQ(calculateBodyMassIndex(GetParam().input).index, GetParam().shown); }

// Height is in centimetres: 70 / (1.75 x 1.75) gives 22.857142857142858. A zero height is no
// error, so the division shows through as Infinity, -Infinity or NaN depending on the weight. Only
// a truly empty field brings the message, while a space as weight gives 0.
INSTANTIATE_TEST_SUITE_P(Figures, BodyMassIndex, testing::Values(
    BodyMassIndexCase{{"70", "175"}, "22.857142857142858"},
    BodyMassIndexCase{{"70", "0"}, "Infinity"},
    BodyMassIndexCase{{"-70", "0"}, "-Infinity"},
    BodyMassIndexCase{{"0", "0"}, "NaN"},
    BodyMassIndexCase{{" ", "175"}, "0"},
    BodyMassIndexCase{{"", "175"}, "Fill all the blanks"},
    BodyMassIndexCase{{"70", ""}, "Fill all the blanks"}));

// --- Calculator 3, body fat ---------------------------------------------------------------------

struct BodyFatCase {
    BodyFatInput input;
    // Also the place for a check's message: when a check fails, the text stands here and
    // fatPercentage is the empty string.
    std::string fatMass;        // f6
    std::string fatPercentage;  // f7
};

void PrintTo(const BodyFatCase& c, std::ostream* out) {
    *out << sexName(c.input.sex) << ", \"" << c.input.weight << "\", \"" << c.input.height << "\", \"" << c.input.age << "\" -> "
         << c.fatMass << " / " << c.fatPercentage;
}

class BodyFat : public testing::TestWithParam<BodyFatCase> {};

TEST_P(BodyFat, Shows) {
    // One call supplies both texts, so the mass and the percentage are checked as a pair from the
    // same calculation.
    const BodyFatResult result = calculateBodyFat(GetParam().input);
    EXPECT_EQ(result.fatMass, GetParam().fatMass);
    EXPECT_EQ(result.fatPercentage, GetParam().fatPercentage);
}

// The percentage is the estimate itself; the mass is percentage x weight / 100, in that order.
INSTANTIATE_TEST_SUITE_P(Figures, BodyFat, testing::Values(
    BodyFatCase{{"80", "180", "30", Sex::Man}, "16.2637037037037", "20.329629629629625"},
    BodyFatCase{{"80", "180", "30", Sex::Woman}, "24.903703703703698", "31.129629629629626"},
    BodyFatCase{{"70", "175", "25", Sex::Woman}, "19.445000000000004", "27.778571428571432"},
    BodyFatCase{{"0", "170", "30", Sex::Man}, "0", "-9.299999999999999"},  // a mass of -0
    BodyFatCase{{"80", "0", "30", Sex::Man}, "Infinity", "Infinity"}));

// The sex check outranks the empty-field check. The first row fails both, with no age and no sex,
// and must ask for the sex. Every row also expects an empty percentage, so a figure can't stand
// beside a message.
INSTANTIATE_TEST_SUITE_P(CheckOrder, BodyFat, testing::Values(
    BodyFatCase{{"80", "180", "", std::nullopt}, "Choose a man or a woman", ""},
    BodyFatCase{{"80", "180", "30", std::nullopt}, "Choose a man or a woman", ""},
    BodyFatCase{{"", "180", "30", Sex::Man}, "Fill all the blanks", ""},
    BodyFatCase{{"80", "", "30", Sex::Woman}, "Fill all the blanks", ""},
    BodyFatCase{{"80", "180", "", Sex::Woman}, "Fill all the blanks", ""}));

// --- Calculators 4 to 6, ranges -----------------------------------------------------------------

using RangeCalculation = IntakeRangeResult (*)(std::string_view);

// The function pointer lets three calculators with the same signature share one test body. A new
// calculator of this shape needs only rows, not another fixture.
struct RangeCase {
    // Used both for printing and as the test name suffix, so it must be unique within the suite
    // and hold only letters, digits and underscores.
    const char* name;
    RangeCalculation calculate;
    std::string entry;
    std::string low;
    std::string high;
};

void PrintTo(const RangeCase& c, std::ostream* out) { *out << c.name; }

class IntakeRange : public testing::TestWithParam<RangeCase> {};

TEST_P(IntakeRange, WritesRangeAndLeavesMessageLine) {
    const auto& c = GetParam();
    // The calculator takes a string_view. The view stays valid during the call because entry
    // belongs to the parameter object, which outlives the test body.
    const IntakeRangeResult result = c.calculate(c.entry);
    // The range texts are optional, and an empty optional is not equal to any string. This
    // comparison therefore also proves that the calculator set the value.
    EXPECT_EQ(result.low, c.low);
    EXPECT_EQ(result.high, c.high);
    // No value means "leave the message line alone", which differs from an empty string that would
    // erase it. ProteinPage below depends on this difference.
    EXPECT_EQ(result.message, std::nullopt);
}

// Each range reaches 7 to either side of a middle value. Protein doubles the entry: 70 gives 140,
// hence 133 and 147. Per kilogram, 70 gives 154, hence 147 and 161. For fat, 1800 calories give
// 40, hence 33 and 47. The trailing digits in the other rows are double rounding and belong to the
// expected text.
INSTANTIATE_TEST_SUITE_P(Figures, IntakeRange, testing::Values(
    RangeCase{"Protein70", calculateProtein, "70", "133", "147"},
    RangeCase{"Protein1e3", calculateProtein, "1e3", "1993", "2007"},
    RangeCase{"ProteinLetters", calculateProtein, "abc", "NaN", "NaN"},
    RangeCase{"ProteinArabicIndicDigits", calculateProtein, "\u0667\u0660", "NaN", "NaN"},
    RangeCase{"PerKilogram45", calculateIntakePerKilogram, "45", "92.00000000000001", "106.00000000000001"},
    RangeCase{"PerKilogram70", calculateIntakePerKilogram, "70", "147", "161"},
    RangeCase{"FatFromCalories2000", calculateFatFromCalories, "2000", "37.44444444444444", "51.44444444444444"},
    RangeCase{"FatFromCalories1800", calculateFatFromCalories, "1800", "33", "47"}),
    [](const auto& info) { return std::string(info.param.name); });

class EmptyRangeEntry : public testing::TestWithParam<RangeCalculation> {};

TEST_P(EmptyRangeEntry, EmptiesRangeAndWritesMessage) {
    // The range texts come back as set but empty strings, not as absent values, so a caller that
    // copies set values erases an older range from the page.
    const IntakeRangeResult result = GetParam()("");
    EXPECT_EQ(result.low, "");
    EXPECT_EQ(result.high, "");
    EXPECT_EQ(result.message, "Fill all the blanks");
}

INSTANTIATE_TEST_SUITE_P(AllThree, EmptyRangeEntry,
                         testing::Values(calculateProtein, calculateIntakePerKilogram, calculateFatFromCalories));

// The protein page's three result fields, updated the way the calculate handler applies a result.
struct ProteinPage {
    std::string low, high, message;

    // Only values that are set overwrite a field, and the others keep what an earlier tap left.
    // Replacing all three fields on each tap would hide the behaviour that the next test pins.
    void tap(std::string_view weight) {
        const IntakeRangeResult result = calculateProtein(weight);
        if (result.low) low = *result.low;
        if (result.high) high = *result.high;
        if (result.message) message = *result.message;
    }
};

// The first tap writes the message and empties the range. The second brings 133 and 147 but
// carries no message value, so the old message remains.
TEST(IntakeRangeMessageLine, StaysAfterAFilledTap) {
    ProteinPage page;
    page.tap("");
    page.tap("70");
    EXPECT_EQ(page.low, "133");
    EXPECT_EQ(page.high, "147");
    EXPECT_EQ(page.message, "Fill all the blanks");
}

}  // namespace
}  // namespace bodyguide
