/*
 * Turns the entry fields' texts into result texts, with no access to the page and no state kept
 * between calls. Each calculation runs first and the checks for empty fields and missing choices
 * come after it, so a message replaces whatever was computed. Where several messages apply, the
 * last check wins. The three range calculators share intakeRange, which writes both ends and
 * handles the empty entry.
 */
#include "sections/calculations.h"

#include "sections/number_text.h"

namespace bodyguide {

namespace {

// The share of the base that the activity level adds, as the quotient p / 100.
double activityShare(ActivityLevel level) {
    // A value outside the five levels leaves this at 0, so nothing is added; Level3 gives 40 / 100
    // = 0.4.
    double percent = 0;
    switch (level) {
        case ActivityLevel::Level1: percent = 20; break;
        case ActivityLevel::Level2: percent = 30; break;
        case ActivityLevel::Level3: percent = 40; break;
        case ActivityLevel::Level4: percent = 50; break;
        case ActivityLevel::Level5: percent = 60; break;
    }
    return percent / 100;
}

bool anyEmpty(std::string_view a, std::string_view b, std::string_view c) {
    return isEmptyField(a) || isEmptyField(b) || isEmptyField(c);
}

// Writes the range middle - 7 to middle + 7; an empty entry field replaces it with the message.
IntakeRangeResult intakeRange(double low, double high, std::string_view entry) {
    IntakeRangeResult result{writeNumber(low), writeNumber(high), std::nullopt};
    // The ends become empty strings rather than no value, so a range from an earlier calculation
    // is wiped.
    if (isEmptyField(entry)) {
        result.message = std::string(fillAllTheBlanks);
        result.low = std::string();
        result.high = std::string();
    }
    return result;
}

}  // namespace

DailyCaloriesResult calculateDailyCalories(const DailyCaloriesInput& input) {
    DailyCaloriesResult result;
    const double adww1 = readNumber(input.weight);
    const double adww2 = readNumber(input.height);
    const double adww3 = readNumber(input.age);

    // A number needs both choices; without them a message below fills the field, so this result
    // always has a value. A man of 70 kg, 175 cm and 30 years has the base 66 + 959 + 875 - 204 =
    // 1696; Level1 adds 339.2, giving 2035.2.
    if (input.sex) {
        double adww4 = 0;
        if (*input.sex == Sex::Man)
            adww4 = ((66 + (13.7 * adww1)) + (5 * adww2)) - (6.8 * adww3);
        else
            adww4 = ((655 + (9.6 * adww1)) + (1.8 * adww2)) - (4.7 * adww3);
        if (input.activity) {
            // The base plus its share, not the base times 1.2 to 1.6: the last digits differ.
            const double adww5 = adww4 * activityShare(*input.activity);
            const double adww6 = adww4 + adww5;
            result.dailyCalories = writeNumber(adww6);
        }
    }

    // The order sets the priority: a missing activity overrides a missing sex, which overrides
    // blank fields.
    if (anyEmpty(input.weight, input.height, input.age))
        result.dailyCalories = std::string(fillAllTheBlanks);
    if (!input.sex) result.dailyCalories = std::string(chooseManOrWoman);
    if (!input.activity) result.dailyCalories = std::string(choosePhysicalActivity);
    return result;
}

BodyMassIndexResult calculateBodyMassIndex(const BodyMassIndexInput& input) {
    const double bb1 = readNumber(input.weight);
    const double bb2 = readNumber(input.height);
    // Centimetres become metres before squaring: 70 kg at 175 cm is 70 / 3.0625, about 22.86.
    const double bb3 = bb2 / 100;
    const double bb4 = bb3 * bb3;
    const double bb5 = bb1 / bb4;
    BodyMassIndexResult result{writeNumber(bb5)};

    if (isEmptyField(input.weight) || isEmptyField(input.height))
        result.index = std::string(fillAllTheBlanks);
    return result;
}

// The estimate (1.2 x BMI) + (0.23 x age) - 16.2 for a man, - 5.4 for a woman, is itself a
// percentage of body weight, so it is shown beside the per-cent sign; the fat mass in kilograms
// is that percentage times the weight over 100.
BodyFatResult calculateBodyFat(const BodyFatInput& input) {
    BodyFatResult result;
    const double ff1 = readNumber(input.weight);
    const double ff2 = readNumber(input.height);
    const double ff7 = readNumber(input.age);
    const double ff3 = ff2 / 100;
    const double ff4 = ff3 * ff3;
    const double ff5 = ff1 / ff4;

    if (input.sex) {
        double ff6 = 0;
        if (*input.sex == Sex::Man)
            ff6 = ((1.2 * ff5) + (0.23 * ff7)) - 16.2;
        else
            ff6 = ((1.2 * ff5) + (0.23 * ff7)) - 5.4;
        const double ff8 = (ff6 * ff1) / 100;
        result.fatMass = writeNumber(ff8);
        result.fatPercentage = writeNumber(ff6);
    }

    // The message takes the fat-mass field and the percentage is emptied, so no old figure stays
    // beside it. A missing sex, checked next, overrides this message.
    if (anyEmpty(input.weight, input.height, input.age)) {
        result.fatMass = std::string(fillAllTheBlanks);
        result.fatPercentage = std::string();
    }
    if (!input.sex) {
        result.fatMass = std::string(chooseManOrWoman);
        result.fatPercentage = std::string();
    }
    return result;
}

// Twice the weight is the middle: 70 kg gives 140, so 133 to 147.
IntakeRangeResult calculateProtein(std::string_view weight) {
    const double cc1 = readNumber(weight);
    const double cc2 = cc1 * 2;
    const double cc3 = cc2 - 7;
    const double cc4 = cc2 + 7;
    return intakeRange(cc3, cc4, weight);
}

IntakeRangeResult calculateIntakePerKilogram(std::string_view weight) {
    const double dd1 = readNumber(weight);
    const double dd2 = dd1 * 2.2;
    const double dd3 = dd2 - 7;
    const double dd4 = dd2 + 7;
    return intakeRange(dd3, dd4, weight);
}

// A fifth of the calories, at 9 kcal per gram of fat: 2000 kcal gives 400 kcal, about 44.4 g, so
// 37.4 to 51.4.
IntakeRangeResult calculateFatFromCalories(std::string_view calories) {
    const double ee1 = readNumber(calories);
    const double ee2 = (ee1 * 20) / 100;
    const double ee3 = ee2 / 9;
    const double ee4 = ee3 - 7;
    const double ee5 = ee3 + 7;
    return intakeRange(ee4, ee5, calories);
}

}  // namespace bodyguide
