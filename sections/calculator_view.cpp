#include "sections/calculator_view.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "sections/calculations.h"
#include "sections/choice_group.h"
#include "views/fields.h"
#include "views/view_kinds.h"

namespace bodyguide {

namespace {

// The behaviour key the scene file gives every option view of the calculators.
constexpr const char* optionBehaviour = "calculator-option";

// The option groups, members in order: man before woman, the least active level first.
const std::vector<std::string> sexOfPage1{"adwa5", "adwa6"};
const std::vector<std::string> activityOfPage1{"adwa7", "adwa8", "adwa9", "adwa10", "adwa11"};
const std::vector<std::string> sexOfPage3{"f4", "f5"};

constexpr std::array activityLevels{ActivityLevel::Level1, ActivityLevel::Level2, ActivityLevel::Level3,
                                    ActivityLevel::Level4, ActivityLevel::Level5};

// The text of a number field on the page; a field that is not there reads as empty.
std::string fieldText(PagedView& page, const std::string& name) {
    auto* field = page.findAs<NumberField>(name);
    return field ? field->text() : std::string();
}

// Sets a result block's whole text; no value leaves the block as it is.
void show(PagedView& page, const std::string& block, const ResultText& text) {
    if (!text) return;
    if (TextNode* node = page.findBlock(block)) node->replaceText(*text);
}

std::optional<Sex> chosenSex(const ChoiceGroup& group) {
    auto chosen = group.chosen();
    if (!chosen) return std::nullopt;
    return *chosen == 0 ? Sex::Man : Sex::Woman;
}

std::optional<ActivityLevel> chosenActivity(const ChoiceGroup& group) {
    auto chosen = group.chosen();
    if (!chosen) return std::nullopt;
    return activityLevels.at(*chosen);
}

// Empties number fields and result blocks alike, in the order given.
void emptyFields(PagedView& page, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        if (auto* field = page.findAs<NumberField>(name))
            field->clear();
        else if (TextNode* block = page.findBlock(name))
            block->replaceText("");
    }
}

// Each member of the group chooses itself within the group when tapped; its handler's name is
// the stem and the member's number ("adwa5" -> "adwaa5", "f4" -> "fff4").
void attachChoices(PagedView& page, const std::vector<std::string>& group, const std::string& handlerStem) {
    for (const std::string& member : group) {
        const std::string number = member.substr(member.find_first_of("0123456789"));
        onTap(page, member, handlerStem + number, [&page, group, member] { ChoiceGroup(page, group).choose(member); });
    }
}

void enterDailyCalories(PagedView& page) {
    page.hold();
    onTap(page, "ehseb1", "ehsebb1", [&page] {
        DailyCaloriesInput input{fieldText(page, "adwa1"), fieldText(page, "adwa2"), fieldText(page, "adwa3"),
                                 chosenSex(ChoiceGroup(page, sexOfPage1)),
                                 chosenActivity(ChoiceGroup(page, activityOfPage1))};
        show(page, "adwa4", calculateDailyCalories(input).dailyCalories);
    });
    attachChoices(page, sexOfPage1, "adwaa");
    attachChoices(page, activityOfPage1, "adwaa");
    onTap(page, "new1", "neww1", [&page] {
        ChoiceGroup(page, activityOfPage1).clear();
        ChoiceGroup(page, sexOfPage1).clear();
        emptyFields(page, {"adwa1", "adwa2", "adwa3", "adwa4"});
    });
}

void enterBodyMassIndex(PagedView& page) {
    onTap(page, "ehseb2", "ehsebb2", [&page] {
        BodyMassIndexInput input{fieldText(page, "b1"), fieldText(page, "b2")};
        show(page, "b3", calculateBodyMassIndex(input).index);
    });
    onTap(page, "new2", "neww2", [&page] { emptyFields(page, {"b1", "b2", "b3"}); });
}

void enterBodyFat(PagedView& page) {
    onTap(page, "ehseb3", "ehsebb3", [&page] {
        BodyFatInput input{fieldText(page, "f1"), fieldText(page, "f2"), fieldText(page, "f3"),
                           chosenSex(ChoiceGroup(page, sexOfPage3))};
        BodyFatResult result = calculateBodyFat(input);
        show(page, "f6", result.fatMass);
        show(page, "f7", result.fatPercentage);
    });
    onTap(page, "new3", "neww3", [&page] {
        ChoiceGroup(page, sexOfPage3).clear();
        emptyFields(page, {"f1", "f2", "f3", "f6", "f7"});
    });
    attachChoices(page, sexOfPage3, "ff");
}

// Pages 4 to 6: one entry field, a range of two result blocks and a message line.
struct RangePage {
    int page;
    std::string entry, low, high, message;
    IntakeRangeResult (*calculate)(std::string_view);
};

const std::array<RangePage, 3> rangePages{{
    {4, "c1", "c2", "c3", "c4", calculateProtein},
    {5, "d1", "d2", "d3", "d4", calculateIntakePerKilogram},
    {6, "e1", "e2", "e3", "e4", calculateFatFromCalories},
}};

void enterRange(PagedView& page, const RangePage& range) {
    const std::string k = std::to_string(range.page);
    onTap(page, "ehseb" + k, "ehsebb" + k, [&page, &range] {
        IntakeRangeResult result = range.calculate(fieldText(page, range.entry));
        show(page, range.low, result.low);
        show(page, range.high, result.high);
        show(page, range.message, result.message);
    });
    onTap(page, "new" + k, "neww" + k,
          [&page, &range] { emptyFields(page, {range.entry, range.low, range.high, range.message}); });
}

}  // namespace

void installCalculatorView(Stage& stage) {
    stage.setBehaviour("adwaty1", [](PagedView& view) {
        view.setEntryAction(1, enterDailyCalories);
        view.setEntryAction(2, enterBodyMassIndex);
        view.setEntryAction(3, enterBodyFat);
        for (const RangePage& range : rangePages)
            view.setEntryAction(range.page, [&range](PagedView& page) { enterRange(page, range); });
    });
    stage.setBehaviour(optionBehaviour, ChoiceGroup::wireOption);
}

}  // namespace bodyguide
