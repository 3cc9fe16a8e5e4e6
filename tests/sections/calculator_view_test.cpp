// The six calculators of screen 27 driven end to end through the headless driver on the real main
// view and content: worked figures, the messages and their order, choosing, clearing, the page
// texts, and a fresh calculator on every visit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/shell/shell_fixture.h"
#include "views/paged_view.h"
#include "views/view_kinds.h"

namespace bodyguide {
namespace {

using nlohmann::json;

// The real program's wiring, with recording services and the headless driver.
class CalculatorDriving : public ::testing::Test {
protected:
    // The members are initialised before this body runs, so the driver is ready for use. The
    // script leaves the program on the calculators list, which is where open() expects to start.
    CalculatorDriving() : app(testing::testOptions()) { drive("tick 49\ntap mailn7"); }

    // Runs driver lines; the script must finish without an error.
    std::string drive(const std::string& script) {
        // Each call gets fresh streams, but the application behind the driver is the same, so
        // screens, entries and choices carry over from one call to the next within a test.
        std::istringstream in(script);
        std::ostringstream out, errors;
        // EXPECT is needed here because the function returns a value, and GoogleTest's ASSERT
        // macros work only in void functions. A failed script is reported with the driver's error
        // text, and the test goes on.
        EXPECT_EQ(driver.run(in, out, errors), 0) << errors.str();
        return out.str();
    }

    // Runs driver lines and then "state"; returns the state line.
    json state(const std::string& script = "") {
        // The newline in front ends a script whose last line has none, so callers may pass steps
        // with or without one.
        std::string out = drive(script + "\nstate\n");
        out.pop_back();  // the state line is the last line
        // With the final newline gone, the last remaining one stands just before the state line.
        // If the state line is the only output, rfind gives npos, and npos + 1 wraps to 0, which
        // takes the whole string.
        return json::parse(out.substr(out.rfind('\n') + 1));
    }

    // From the calculators list, opens calculator K on screen 27.
    void open(int k) { drive("tap adwat" + std::to_string(k)); }

    // Every step ends with a newline, so a caller can append another command directly, as in
    // lines(steps) + "tap ...".
    static std::string lines(const std::vector<std::string>& steps) {
        std::string out;
        for (const std::string& step : steps) out += step + "\n";
        return out;
    }

    // The fallback text keeps a misspelt or absent block from passing a check for an empty string,
    // which many of the tests below make.
    static std::string shown(const json& s, const std::string& name) {
        return s["texts"].value("adwaty1/" + name, "<no block>");
    }
    static std::string typed(const json& s, const std::string& name) {
        return s["fields"].value("adwaty1/" + name, "<no field>");
    }
    // Returns 0 for a view that is not on the stage. The tests expect pages from 1 upwards, so an
    // absent view can't match by accident.
    static int page(const json& s, const std::string& name) {
        // The calculator view sits at the top level under its own name, while the option views lie
        // inside it and need the prefix.
        const std::string path = name == "adwaty1" ? name : "adwaty1/" + name;
        return s["views"].contains(path) ? s["views"][path]["page"].get<int>() : 0;
    }

    // The texts of the unnamed blocks that the calculator view shows now.
    std::vector<std::string> fixedTexts() {
        std::vector<std::string> out;
        // The pointer from findAs is used unchecked, so a calculator must be open before this is
        // called.
        stage.root()->findAs<PagedView>("adwaty1")->forEachChild([&](Node& child) {
            // Named blocks hold results and change with use, so they are left out. The cast also
            // skips children that are not text, such as option views.
            if (auto* block = dynamic_cast<TextNode*>(&child); block && block->name().empty())
                out.push_back(block->block().plainText());
        });
        return out;
    }

    // Must be declared before the two references below. Members are initialised in declaration
    // order, and both references are taken from this object.
    Application app;
    Stage& stage = app.stage();
    HeadlessDriver& driver = app.driver();
};

// --- Worked figures and messages --------------------------------------------------------------

struct WorkedExample {
    // Only labels the printed parameter. The instantiations pass no name generator, so the tests
    // themselves are numbered.
    const char* name;
    int calculator;
    std::vector<std::string> steps;            // driver lines after opening the calculator
    // Blocks not listed here go unchecked, so a row names just the ones that matter to it.
    std::map<std::string, std::string> shown;  // result block -> its text after the calculate tap
};

void PrintTo(const WorkedExample& c, std::ostream* out) { *out << c.name; }

// The shared fixture derives from plain Test, so the parameter comes in through
// WithParamInterface. That way the same fixture also serves the TEST_F tests.
class WorkedExamples : public CalculatorDriving, public ::testing::WithParamInterface<WorkedExample> {};

TEST_P(WorkedExamples, CalculateShowsTheResults) {
    const WorkedExample& c = GetParam();
    open(c.calculator);
    // The calculate control is named after the calculator, so its tap is added here and the rows
    // list only what comes before it.
    json s = state(lines(c.steps) + "tap ehseb" + std::to_string(c.calculator));
    // These two checks abort the test, since on a wrong screen or page each lookup below would
    // fail with a misleading message.
    ASSERT_EQ(s["screen"], 27);
    ASSERT_EQ(page(s, "adwaty1"), c.calculator);
    for (const auto& [block, expected] : c.shown) EXPECT_EQ(shown(s, block), expected) << block;
}

// Holds the entries and the sex but no activity level. A test that expects a figure has to tap a
// level as well, or it gets the activity message.
const std::vector<std::string> man80 = {"type adwa1 80", "type adwa2 180", "type adwa3 30", "tap adwa5"};

// adwa5 and adwa6 choose man and woman, and adwa7 to adwa11 the activity levels from lowest to
// highest. In the last row the first space after adwa1 separates the argument and the second is
// the typed text, so the weight is a space, counts as zero and gives 914.4.
// NothingChosenWeightEmpty fails all three checks at once and shows that activity wins.
INSTANTIATE_TEST_SUITE_P(DailyCalories, WorkedExamples, ::testing::Values(
    WorkedExample{"ManLowActivity", 1, {"type adwa1 80", "type adwa2 180", "type adwa3 30", "tap adwa5", "tap adwa7"},
                  {{"adwa4", "2229.6"}}},
    // The base plus its share: the base times 1.6 would give 1831.2, times 1.4 1719.1999999999998.
    WorkedExample{"WomanIntense", 1, {"type adwa1 40", "type adwa2 150", "type adwa3 35", "tap adwa6", "tap adwa11"},
                  {{"adwa4", "1831.1999999999998"}}},
    WorkedExample{"ManModerate", 1, {"type adwa1 40", "type adwa2 150", "type adwa3 20", "tap adwa5", "tap adwa9"},
                  {{"adwa4", "1719.2"}}},
    WorkedExample{"NothingChosenWeightEmpty", 1, {"type adwa2 180", "type adwa3 30"},
                  {{"adwa4", "choose the Physical activity"}}},
    WorkedExample{"SexButNoActivity", 1, {"type adwa1 80", "type adwa2 180", "type adwa3 30", "tap adwa6"},
                  {{"adwa4", "choose the Physical activity"}}},
    WorkedExample{"ActivityButNoSex", 1, {"type adwa1 80", "type adwa2 180", "type adwa3 30", "tap adwa8"},
                  {{"adwa4", "Choose a man or a woman"}}},
    WorkedExample{"ActivityNoSexFieldEmpty", 1, {"type adwa1 80", "type adwa2 180", "tap adwa10"},
                  {{"adwa4", "Choose a man or a woman"}}},
    WorkedExample{"AgeEmpty", 1, {"type adwa1 80", "type adwa2 180", "tap adwa5", "tap adwa7"},
                  {{"adwa4", "Fill all the blanks"}}},
    WorkedExample{"SpacesCountAsFilled", 1, {"type adwa1  ", "type adwa2 180", "type adwa3 30", "tap adwa5", "tap adwa7"},
                  {{"adwa4", "914.4"}}}));

// The same figures as in the calculation tests, here checked after passing through typing, the tap
// and the result block. WeightASpace needs both spaces after b1: with one, the field would be
// empty and the message would appear.
INSTANTIATE_TEST_SUITE_P(BodyMassIndex, WorkedExamples, ::testing::Values(
    WorkedExample{"Normal", 2, {"type b1 70", "type b2 175"}, {{"b3", "22.857142857142858"}}},
    WorkedExample{"HeightZero", 2, {"type b1 70", "type b2 0"}, {{"b3", "Infinity"}}},
    WorkedExample{"ZeroOverZero", 2, {"type b1 0", "type b2 0"}, {{"b3", "NaN"}}},
    WorkedExample{"WeightASpace", 2, {"type b1  ", "type b2 175"}, {{"b3", "0"}}},
    WorkedExample{"WeightEmpty", 2, {"type b2 175"}, {{"b3", "Fill all the blanks"}}}));

// f7, beside "%", shows the estimate itself; f6 the fat mass, percentage x weight / 100.
INSTANTIATE_TEST_SUITE_P(BodyFat, WorkedExamples, ::testing::Values(
    WorkedExample{"Man", 3, {"type f1 80", "type f2 180", "type f3 30", "tap f4"},
                  {{"f7", "20.329629629629625"}, {"f6", "16.2637037037037"}}},
    WorkedExample{"Woman", 3, {"type f1 80", "type f2 180", "type f3 30", "tap f5"},
                  {{"f7", "31.129629629629626"}, {"f6", "24.903703703703698"}}},
    WorkedExample{"WeightZero", 3, {"type f1 0", "type f2 170", "type f3 30", "tap f4"},
                  {{"f7", "-9.299999999999999"}, {"f6", "0"}}},
    WorkedExample{"NoSexFieldEmpty", 3, {"type f1 80", "type f2 180"},
                  {{"f6", "Choose a man or a woman"}, {"f7", ""}}},
    WorkedExample{"FieldEmpty", 3, {"type f1 80", "type f3 30", "tap f5"},
                  {{"f6", "Fill all the blanks"}, {"f7", ""}}}));

// On these pages the digit in a name gives its role: 1 is the entry, 2 the low end, 3 the high end
// and 4 the message line. The same 70 gives 133 to 147 on page 4 but 147 to 161 on page 5, so a
// calculate control wired to the wrong calculator shows up. Empty entries expect both range blocks
// empty beside the message.
INSTANTIATE_TEST_SUITE_P(Ranges, WorkedExamples, ::testing::Values(
    WorkedExample{"Protein70", 4, {"type c1 70"}, {{"c2", "133"}, {"c3", "147"}, {"c4", ""}}},
    WorkedExample{"ProteinExponent", 4, {"type c1 1e3"}, {{"c2", "1993"}, {"c3", "2007"}}},
    WorkedExample{"ProteinLetters", 4, {"type c1 abc"}, {{"c2", "NaN"}, {"c3", "NaN"}, {"c4", ""}}},
    WorkedExample{"ProteinArabicIndicDigits", 4, {"type c1 \u0667\u0660"}, {{"c2", "NaN"}, {"c3", "NaN"}}},
    WorkedExample{"ProteinEmpty", 4, {}, {{"c2", ""}, {"c3", ""}, {"c4", "Fill all the blanks"}}},
    WorkedExample{"PerKilogram45", 5, {"type d1 45"}, {{"d2", "92.00000000000001"}, {"d3", "106.00000000000001"}}},
    WorkedExample{"PerKilogram70", 5, {"type d1 70"}, {{"d2", "147"}, {"d3", "161"}, {"d4", ""}}},
    WorkedExample{"PerKilogramEmpty", 5, {}, {{"d2", ""}, {"d3", ""}, {"d4", "Fill all the blanks"}}},
    WorkedExample{"FatFromCalories2000", 6, {"type e1 2000"}, {{"e2", "37.44444444444444"}, {"e3", "51.44444444444444"}}},
    WorkedExample{"FatFromCalories1800", 6, {"type e1 1800"}, {{"e2", "33"}, {"e3", "47"}, {"e4", ""}}},
    WorkedExample{"FatFromCaloriesEmpty", 6, {}, {{"e2", ""}, {"e3", ""}, {"e4", "Fill all the blanks"}}}));

TEST_F(CalculatorDriving, AMessageLineStaysBesideANewRangeUntilCleared) {
    open(4);
    // The first tap meets an empty c1 and writes the message. The second finds 70 and fills the
    // range without touching c4.
    json s = state("tap ehseb4\ntype c1 70\ntap ehseb4");
    EXPECT_EQ(shown(s, "c2"), "133");
    EXPECT_EQ(shown(s, "c3"), "147");
    EXPECT_EQ(shown(s, "c4"), "Fill all the blanks");
    // Clearing also empties c1, so the weight has to be typed again before the next calculation.
    s = state("tap new4\ntype c1 70\ntap ehseb4");
    EXPECT_EQ(shown(s, "c4"), "");
    EXPECT_EQ(shown(s, "c2"), "133");
}

TEST_F(CalculatorDriving, EachTapComputesAfreshFromTheFieldsAsTheyStand) {
    open(1);
    // "type adwa3 " with nothing after the space empties the field. The first tap yields a figure,
    // and the second must replace it with the message instead of leaving the old figure.
    json s = state(lines(man80) + "tap adwa7\ntap ehseb1\ntype adwa3 \ntap ehseb1");
    EXPECT_EQ(shown(s, "adwa4"), "Fill all the blanks");
    s = state("type adwa3 30\ntap ehseb1");
    EXPECT_EQ(shown(s, "adwa4"), "2229.6");
    EXPECT_EQ(typed(s, "adwa1"), "80");  // calculating leaves the entries and options as they are
    // Page 2 is the chosen face of an option view, so the man is still selected after three
    // calculations.
    EXPECT_EQ(page(s, "adwa5"), 2);
}

// --- Choosing ---------------------------------------------------------------------------------

// The border of the face that an option view shows now (none on page 1, green 2.5 on page 2).
std::optional<Border> shownBorder(PagedView& option) {
    // Stays without a value if no text block is shown. With several blocks, the last one visited
    // decides, so this suits option views that show a single block at a time.
    std::optional<Border> border;
    option.forEachChild([&](Node& child) {
        if (auto* block = dynamic_cast<TextNode*>(&child)) border = block->block().border;
    });
    return border;
}

TEST_F(CalculatorDriving, ATapChoosesWithinItsGroupOnly) {
    open(1);
    // The taps interleave both groups: adwa9 replaces adwa7, then adwa6 replaces adwa5. The later
    // sex taps must leave the activity choice alone, and the repeated tap on adwa6 must not switch
    // it off.
    json s = state("tap adwa7\ntap adwa9\ntap adwa5\ntap adwa6\ntap adwa6");
    EXPECT_EQ(page(s, "adwa9"), 2);
    for (const char* other : {"adwa7", "adwa8", "adwa10", "adwa11", "adwa5"}) EXPECT_EQ(page(s, other), 1) << other;
    EXPECT_EQ(page(s, "adwa6"), 2);  // tapping the chosen option again leaves it chosen

    auto& calculator = *stage.root()->findAs<PagedView>("adwaty1");
    auto chosen = shownBorder(*calculator.findAs<PagedView>("adwa9"));
    // Stops the test before the border is dereferenced below, which would be undefined for an
    // empty optional.
    ASSERT_TRUE(chosen.has_value());
    // The extra parentheses keep the preprocessor from splitting the braces at their commas into
    // further macro arguments.
    EXPECT_EQ(chosen->colour, (Colour{0x00, 0xff, 0x00}));
    EXPECT_EQ(chosen->width, 2.5);
    EXPECT_FALSE(shownBorder(*calculator.findAs<PagedView>("adwa7")).has_value());

    s = state("tick 5");  // option views rest where they are
    EXPECT_EQ(page(s, "adwa9"), 2);
    EXPECT_EQ(page(s, "adwa8"), 1);
}

TEST_F(CalculatorDriving, PageThreeHasItsOwnSexGroup) {
    open(3);
    // Woman first and then man, so f5 has to go back to page 1 by itself when f4 is chosen.
    json s = state("tap f5\ntap f4");
    EXPECT_EQ(page(s, "f4"), 2);
    EXPECT_EQ(page(s, "f5"), 1);
}

// --- Clearing ---------------------------------------------------------------------------------

struct ClearCase {
    int calculator;
    // Has to lead to a successful calculation, because the test requires every name in emptied to
    // hold text before the clear. The calculate tap is added by the test.
    std::vector<std::string> fill;      // entries typed and options chosen before a calculate tap
    // The message lines c4, d4 and e4 can't be listed here, since a successful calculation leaves
    // them empty. ClearingEmptiesTheMessageLinesToo covers them.
    std::vector<std::string> emptied;   // entry fields and result blocks the clear control empties
    std::vector<std::string> options;   // options it puts back on page 1
};

void PrintTo(const ClearCase& c, std::ostream* out) { *out << "calculator " << c.calculator; }

class Clearing : public CalculatorDriving, public ::testing::WithParamInterface<ClearCase> {};

// Takes three snapshots: filled and calculated, cleared, then filled and calculated again. The
// second shows that the clear removed everything listed, the third that it left nothing behind
// that alters a later result.
TEST_P(Clearing, EmptiesFieldsResultsAndOptionsOfItsPage) {
    const ClearCase& c = GetParam();
    const std::string k = std::to_string(c.calculator);
    open(c.calculator);
    json before = state(lines(c.fill) + "tap ehseb" + k);
    json after = state("tap new" + k);
    for (const std::string& name : c.emptied) {
        // Entry fields and result blocks share one list of names, so the state itself tells which
        // kind a name is. The assertion after it catches a name that is neither.
        const bool isField = after["fields"].contains("adwaty1/" + name);
        ASSERT_TRUE(isField || after["texts"].contains("adwaty1/" + name)) << name;
        const std::string was = isField ? typed(before, name) : shown(before, name);
        // Without this check a block that had been empty all along would pass as cleared.
        EXPECT_NE(was, "") << name << " was empty before the clear";
        EXPECT_EQ(isField ? typed(after, name) : shown(after, name), "") << name;
    }
    for (const std::string& option : c.options) {
        EXPECT_EQ(page(after, option), 1) << option;
    }
    // Clearing must stay on the same calculator and not send the calculator view to another page.
    EXPECT_EQ(page(after, "adwaty1"), c.calculator);

    // The page works as before after a clear.
    json again = state(lines(c.fill) + "tap ehseb" + k);
    for (const std::string& name : c.emptied) {
        // Skips entry fields, which only repeat what was typed, and compares result blocks with
        // the first calculation.
        if (!again["texts"].contains("adwaty1/" + name)) continue;
        EXPECT_EQ(shown(again, name), shown(before, name)) << name;
    }
}

// For calculator 1 only adwa6 and adwa10 are chosen, but all seven options are checked, so a clear
// that moved an unchosen option off page 1 would fail too.
INSTANTIATE_TEST_SUITE_P(EveryPage, Clearing, ::testing::Values(
    ClearCase{1, {"type adwa1 80", "type adwa2 180", "type adwa3 30", "tap adwa6", "tap adwa10"},
              {"adwa1", "adwa2", "adwa3", "adwa4"}, {"adwa5", "adwa6", "adwa7", "adwa8", "adwa9", "adwa10", "adwa11"}},
    ClearCase{2, {"type b1 70", "type b2 175"}, {"b1", "b2", "b3"}, {}},
    ClearCase{3, {"type f1 80", "type f2 180", "type f3 30", "tap f5"}, {"f1", "f2", "f3", "f6", "f7"}, {"f4", "f5"}},
    ClearCase{4, {"type c1 70"}, {"c1", "c2", "c3"}, {}},
    ClearCase{5, {"type d1 45"}, {"d1", "d2", "d3"}, {}},
    ClearCase{6, {"type e1 2000"}, {"e1", "e2", "e3"}, {}}));

TEST_F(CalculatorDriving, ClearingEmptiesTheMessageLinesToo) {
    for (int k = 4; k <= 6; ++k) {
        SCOPED_TRACE("calculator " + std::to_string(k));
        open(k);
        // Builds the message line's name from the calculator number: 4 gives 'c' + 0, so "c4",
        // then 5 gives "d4" and 6 gives "e4".
        const std::string message = std::string(1, static_cast<char>('c' + (k - 4))) + "4";
        json s = state("tap ehseb" + std::to_string(k));
        EXPECT_EQ(shown(s, message), "Fill all the blanks");
        s = state("tap new" + std::to_string(k));
        EXPECT_EQ(shown(s, message), "");
        // open() taps an entry of the calculators list, so each round has to return there first.
        drive("tap back61");
    }
}

// Compares the whole maps of views, texts and fields, so any side effect of the clear control
// shows, even on a view or block this test doesn't name.
TEST_F(CalculatorDriving, ClearingAnUntouchedPageChangesNothing) {
    open(1);
    json before = state();
    json after = state("tap new1");
    EXPECT_EQ(after["views"], before["views"]);
    EXPECT_EQ(after["texts"], before["texts"]);
    EXPECT_EQ(after["fields"], before["fields"]);
}

// --- Visits -----------------------------------------------------------------------------------

struct Visit {
    int calculator;
    // Ends with a calculate tap, so that results as well as entries and choices exist when the
    // screen is left.
    std::vector<std::string> use;  // typing, choosing and calculating on the first visit
};

void PrintTo(const Visit& v, std::ostream* out) { *out << "calculator " << v.calculator; }

class Visits : public CalculatorDriving, public ::testing::WithParamInterface<Visit> {};

TEST_P(Visits, ReenteringScreen27StartsAfresh) {
    const Visit& v = GetParam();
    open(v.calculator);
    // The ticks give a view that wrongly plays time to leave its page. The snapshot is also the
    // baseline for the second visit.
    json first = state("tick 3");
    EXPECT_EQ(page(first, "adwaty1"), v.calculator);
    EXPECT_FALSE(first["views"]["adwaty1"]["moving"].get<bool>());

    drive(lines(v.use) + "tap back61");
    json left = state();
    EXPECT_EQ(left["screen"], 26);
    // The calculator view must be gone from the stage after leaving, not merely hidden, as the
    // fresh start depends on it being built anew.
    EXPECT_FALSE(left["views"].contains("adwaty1"));

    open(v.calculator);
    json again = state("tick 3");
    EXPECT_EQ(page(again, "adwaty1"), v.calculator);
    EXPECT_EQ(again["texts"], first["texts"]);
    EXPECT_EQ(again["fields"], first["fields"]);
    EXPECT_EQ(again["views"], first["views"]);
    // Equality with the first visit alone would also hold if both visits began with leftover text,
    // so emptiness is checked in its own right.
    for (const auto& block : again["texts"].items()) EXPECT_EQ(block.value(), "") << block.key();
    for (const auto& entry : again["fields"].items()) EXPECT_EQ(entry.value(), "") << entry.key();
    for (const auto& view : again["views"].items()) {
        // The calculator view's page is the calculator's number, so it is exempt. The remaining
        // views are options and must show their unchosen face.
        if (view.key() == "adwaty1") continue;
        EXPECT_EQ(view.value()["page"], 1) << view.key();
    }
}

// Calculator 4 taps calculate both before and after typing, so it leaves a message and a range
// together, the fullest state that a new visit has to drop.
INSTANTIATE_TEST_SUITE_P(EveryCalculator, Visits, ::testing::Values(
    Visit{1, {"type adwa1 80", "type adwa2 180", "type adwa3 30", "tap adwa5", "tap adwa7", "tap ehseb1"}},
    Visit{2, {"type b1 70", "type b2 175", "tap ehseb2"}},
    Visit{3, {"type f1 80", "type f2 180", "type f3 30", "tap f4", "tap ehseb3"}},
    Visit{4, {"tap ehseb4", "type c1 70", "tap ehseb4"}},
    Visit{5, {"type d1 45", "tap ehseb5"}},
    Visit{6, {"type e1 2000", "tap ehseb6"}}));

TEST_F(CalculatorDriving, EachPageShowsItsOwnFieldsAndResultBlocksOnly) {
    const std::map<int, std::vector<std::string>> named = {
        {1, {"adwa1", "adwa2", "adwa3", "adwa4"}}, {2, {"b1", "b2", "b3"}},
        {3, {"f1", "f2", "f3", "f6", "f7"}},        {4, {"c1", "c2", "c3", "c4"}},
        {5, {"d1", "d2", "d3", "d4"}},              {6, {"e1", "e2", "e3", "e4"}}};
    for (const auto& [k, names] : named) {
        SCOPED_TRACE("calculator " + std::to_string(k));
        open(k);
        json s = state();
        std::vector<std::string> present;
        // The prefix "adwaty1/" is 8 characters long, and cutting it leaves the bare name.
        for (const auto& block : s["texts"].items()) present.push_back(block.key().substr(8));
        for (const auto& entry : s["fields"].items()) present.push_back(entry.key().substr(8));
        // The match ignores order but is exact in content: a leftover block from another page
        // fails just as an absent one does. Option views are not part of this, as they appear
        // under "views".
        EXPECT_THAT(present, ::testing::UnorderedElementsAreArray(names));
        drive("tap back61");
    }
}

// --- Fixed texts ------------------------------------------------------------------------------

TEST_F(CalculatorDriving, SharedLabelsStandOnTheirPageRangesOnly) {
    struct Expect {
        const char* text;
        // The calculators on which the label must appear. On every other page its count must be
        // zero.
        std::vector<int> pages;
    };
    const std::vector<Expect> expected = {
        {"الوزن", {1, 2, 3, 4, 5}}, {"الطول", {1, 2, 3}}, {"العمر", {1, 3}},
        {"إلى", {4, 5, 6}},         {"غرام يوميا", {4, 5, 6}}, {"عدد السعرات الحرارية", {6}},
        {"%", {3}},                  {"كتلة دهون الجسم", {3}},  {"نسبة دهون الجسم", {3}},
        {"النشاط البدنى", {1}},      {"سعرة حرارية\nيوميا", {1}}};
    for (int k = 1; k <= 6; ++k) {
        open(k);
        // Read anew for each calculator, since the unnamed blocks on show depend on the page.
        std::vector<std::string> texts = fixedTexts();
        for (const Expect& e : expected) {
            const bool wanted = std::find(e.pages.begin(), e.pages.end(), k) != e.pages.end();
            // Counts whole-text matches instead of asking whether one exists, so a label placed
            // twice on a page fails as well. A longer block that merely contains the word doesn't
            // count.
            EXPECT_EQ(std::count(texts.begin(), texts.end(), e.text), wanted ? 1 : 0)
                << "\"" << e.text << "\" on page " << k;
        }
        drive("tap back61");
    }
}

TEST_F(CalculatorDriving, LegendsKeepTheirSpacing) {
    open(1);
    // Double and trailing spaces are part of the expected text. An editor that trims or tidies
    // these strings would break the test.
    const std::string legend =
        "نشاط قليل : إسترخاء معظم أوقات اليوم وكثرة الجلوس\n"
        "نشاط خفيف : نشاطات الحياة اليومية دون تمارين \" الجلوس لفترات طويلة , إستخدام المواصلات , إستخدام الكمبيوتر   \n"
        "نشاط متوسط : 30 دقيقة تمارين رياضية , 4 أو 5 أيام فى الإسبوع  \n"
        "نشاط عالى : 40 :50 دقيقة تمارين رياضية يوميا  \n"
        "نشاط مكثف : 60 دقيقة تمارين رياضية مكثفة يوميا";
    // Contains compares complete elements, so the five lines must form one block with exactly
    // these line breaks.
    EXPECT_THAT(fixedTexts(), ::testing::Contains(legend));
    drive("tap back61");
    open(2);
    const std::string bmi =
        "الوزن المثالى  BMI\n\n"
        "    أقل من 18.5 وزنك أقل من الطبيعي\n"
        "    بين 20-25 وزنك طبيعي والحمد لله\n"
        "    بين 25-30 وزنك زائد عن الطبيعي\n"
        "    بين 30-35 تعد شخص بدين\n"
        "    بين 35-40 تعد شخص بدين جداً\n"
        "    أكثر من 40 أنت مفرط جداً في البدانة";
    EXPECT_THAT(fixedTexts(), ::testing::Contains(bmi));
    drive("tap back61");
    open(3);
    // Each of the three texts must match a block of its own, while further blocks on the page are
    // allowed. The uneven spaces and the mix of dashes and hyphens in the ranges are compared
    // exactly.
    EXPECT_THAT(fixedTexts(), ::testing::IsSupersetOf({
        std::string("التصنيف\nالدّهون الأساسية\nالرياضيين\nاللياقة البدنية\nالمعدّل المقبول\nالسمنة"),
        std::string("نسبة دهون الجسم للنساء\n% 10 – 12 \n% 14 – 20 \n% 21 – 24 \n% 25 – 31 \n% 32+  "),
        std::string("نسبة دهون الجسم للرجال\n% 2 – 4 \n % 6 – 13  \n% 14 -17 \n % 18 – 25 \n% 25+ ")}));
}

// Result blocks: Times New Roman 30 bold in green; f7 and the message lines at the start.
TEST_F(CalculatorDriving, ResultBlocksTakeTheirOwnLook) {
    open(4);
    // Calculating with an empty entry puts the message in c4 and leaves c2 and c3 empty. The look
    // is therefore checked on blocks with and without text: an empty result must still keep one
    // paragraph with one styled run.
    drive("tap ehseb4");
    auto& calculator = *stage.root()->findAs<PagedView>("adwaty1");
    for (const char* name : {"c2", "c3", "c4"}) {
        SCOPED_TRACE(name);
        TextNode* block = calculator.findBlock(name);
        ASSERT_NE(block, nullptr);
        // The size checks come before front(), which is undefined on an empty vector. They also
        // rule out a second paragraph or run with a different style.
        ASSERT_EQ(block->block().paragraphs.size(), 1u);
        const Paragraph& paragraph = block->block().paragraphs.front();
        ASSERT_EQ(paragraph.runs.size(), 1u);
        EXPECT_EQ(paragraph.runs.front().family, "Times New Roman");
        EXPECT_EQ(paragraph.runs.front().size, 30);
        EXPECT_EQ(paragraph.runs.front().weight, Weight::Bold);
        EXPECT_EQ(paragraph.runs.front().colour, (Colour{0x00, 0xff, 0x00}));
        // Of the three blocks only the message line is aligned to the start, while the two range
        // ends are centred.
        EXPECT_EQ(paragraph.align, std::string(name) == "c4" ? Align::Start : Align::Center);
    }
}

// Every digit of the longest results fits on one line of its block.
TEST_F(CalculatorDriving, TheLongestResultsTakeOneLineOfTheirBlock) {
    // Chosen for results with many digits, such as 106.00000000000001 in d3 and 37.44444444444444
    // in e2. The calculator 3 rows tap the sex before typing, which works because the values are
    // read only at the calculate tap.
    const struct {
        int calculator;
        const char* steps;
        const char* block;
    } cases[] = {{5, "type d1 45\ntap ehseb5", "d3"}, {6, "type e1 2000\ntap ehseb6", "e2"},
                 {3, "tap f4\ntype f1 80\ntype f2 180\ntype f3 30\ntap ehseb3", "f7"},
                 {3, "tap f5\ntype f1 80\ntype f2 180\ntype f3 30\ntap ehseb3", "f6"}};
    for (const auto& c : cases) {
        open(c.calculator);
        drive(c.steps);
        TextNode& result = *stage.root()->findAs<PagedView>("adwaty1")->findBlock(c.block);
        // lineTops gives one entry per laid-out line, so a size of 1 means the text did not wrap.
        // The failure message adds the block's name and text, as the four cases share this line.
        EXPECT_EQ(app.engine().text.lineTops(result.block()).size(), 1u) << c.block << " " << result.block().plainText();
        drive("tap back61");
    }
}

}  // namespace
}  // namespace bodyguide
