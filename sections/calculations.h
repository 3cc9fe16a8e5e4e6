// The six daily-needs calculators as pure functions.
//
// Each function takes what the calculator's page holds (the entry fields' texts and which option
// of each group is chosen, if any) and returns the new texts of the page's result fields. A field
// whose ResultText is empty (no value) keeps the text it had; a value, possibly the empty string,
// replaces it. The calculate handlers ehsebb1 to ehsebb6 apply these results to the page.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bodyguide {

// The new text of a result field, or no value to leave the field as it is.
using ResultText = std::optional<std::string>;

inline constexpr std::string_view fillAllTheBlanks = "Fill all the blanks";
inline constexpr std::string_view chooseManOrWoman = "Choose a man or a woman";
inline constexpr std::string_view choosePhysicalActivity = "choose the Physical activity";

enum class Sex { Man, Woman };

// The five activity options, the least active first (adwa7 to adwa11).
enum class ActivityLevel { Level1, Level2, Level3, Level4, Level5 };

// Calculator 1: daily calories from weight (kg), height (cm), age (years), sex and activity.
struct DailyCaloriesInput {
    std::string weight;  // adwa1
    std::string height;  // adwa2
    std::string age;     // adwa3
    std::optional<Sex> sex;                // adwa5 or adwa6
    std::optional<ActivityLevel> activity; // adwa7 to adwa11
};
struct DailyCaloriesResult {
    ResultText dailyCalories;  // adwa4
};
DailyCaloriesResult calculateDailyCalories(const DailyCaloriesInput& input);

// Calculator 2: body-mass index from weight (kg) and height (cm).
struct BodyMassIndexInput {
    std::string weight;  // b1
    std::string height;  // b2
};
struct BodyMassIndexResult {
    ResultText index;  // b3
};
BodyMassIndexResult calculateBodyMassIndex(const BodyMassIndexInput& input);

// Calculator 3: body fat from weight (kg), height (cm), age (years) and sex.
struct BodyFatInput {
    std::string weight;  // f1
    std::string height;  // f2
    std::string age;     // f3
    std::optional<Sex> sex;  // f4 or f5
};
struct BodyFatResult {
    ResultText fatMass;        // f6, kilograms; also the message field
    ResultText fatPercentage;  // f7, beside the per-cent sign
};
BodyFatResult calculateBodyFat(const BodyFatInput& input);

// Calculators 4 to 6: a range of grams a day around a middle value, and a message line.
struct IntakeRangeResult {
    ResultText low;      // c2, d2, e2
    ResultText high;     // c3, d3, e3
    ResultText message;  // c4, d4, e4: written only when the entry field is empty
};
IntakeRangeResult calculateProtein(std::string_view weight);             // c1
IntakeRangeResult calculateIntakePerKilogram(std::string_view weight);   // d1, 2.2 g per kg
IntakeRangeResult calculateFatFromCalories(std::string_view calories);   // e1

}  // namespace bodyguide
