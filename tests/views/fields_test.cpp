// A number field as the edge where typed text enters: only valid UTF-8 gets in, and never more
// than the field's cap, cut after a whole character.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/views/scene_fixture.h"
#include "views/fields.h"

namespace bodyguide::testing {
namespace {

std::string repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

const std::string arabicSeven = "٧";  // an Arabic-Indic digit: two bytes

class NumberFieldTest : public ::testing::Test {
protected:
    NumberFieldTest() {
        NumberFieldSpec spec;
        spec.name = "f1";
        spec.look.width = 120;
        spec.look.height = 40;
        field = std::static_pointer_cast<NumberField>(spec.instantiate(stage));
    }

    RecordingFonts fonts;
    Stage stage{fonts};
    std::shared_ptr<NumberField> field;
};

TEST_F(NumberFieldTest, OnlyValidUtf8IsTakenAndRefusedTextLeavesTheFieldAsItWas) {
    const struct {
        const char* what;
        std::string bytes;
        bool valid;
    } cases[] = {
        {"a byte that is never UTF-8", "\xff", false},
        {"a continuation byte with no lead", "7\x80", false},
        {"a sequence cut at the end", "7\xd9", false},
        {"a lead followed by a non-continuation", "\xd9" "7", false},
        {"an overlong two-byte form of '/'", "\xc0\xaf", false},
        {"an overlong three-byte form", "\xe0\x80\xaf", false},
        {"an overlong four-byte form", "\xf0\x82\x82\xac", false},
        {"a surrogate", "\xed\xa0\x80", false},
        {"past U+10FFFF", "\xf4\x90\x80\x80", false},
        {"a five-byte lead", "\xf8\x88\x80\x80\x80", false},
        {"a bad byte beyond the cap", repeat("1", 40) + "\xff", false},
        {"Arabic-Indic digits", "٧٥", true},
        {"the last code point before the surrogates", "\xed\x9f\xbf", true},
        {"the first code point after them", "\xee\x80\x80", true},
        {"U+10FFFF", "\xf4\x8f\xbf\xbf", true},
    };
    for (const auto& c : cases) {
        field->setText("75");
        field->moveCaret(-1);
        const std::uint64_t revision = field->revision();
        EXPECT_EQ(field->insert(c.bytes), c.valid) << c.what;
        EXPECT_EQ(field->text(), c.valid ? "7" + c.bytes + "5" : "75") << c.what;
        if (!c.valid) {
            EXPECT_EQ(field->caret(), 1u) << c.what;
            EXPECT_EQ(field->revision(), revision) << c.what;
        }
        field->setText("75");
        EXPECT_EQ(field->setText(c.bytes), c.valid) << c.what;
        EXPECT_EQ(field->text(), c.valid ? c.bytes : "75") << c.what;
        EXPECT_EQ(field->shown().plainText(), field->text()) << c.what;
    }
}

TEST_F(NumberFieldTest, TypingStopsAtTheCapAfterTheLastWholeCharacterThatFits) {
    const struct {
        const char* what;
        std::string before;
        int caretFromEnd;
        std::string typed;
        std::string after;
        std::size_t caret;
    } cases[] = {
        {"digits past the cap", "", 0, repeat("1", 40), repeat("1", 32), 32},
        {"two-byte digits past the cap", "", 0, repeat(arabicSeven, 17), repeat(arabicSeven, 16), 32},
        {"a two-byte digit with one byte left", "1", 0, repeat(arabicSeven, 16), "1" + repeat(arabicSeven, 15), 31},
        {"typing stops at the first that does not fit", repeat("1", 31), 0, arabicSeven + "5", repeat("1", 31), 31},
        {"a full field", repeat("1", 32), 0, "5", repeat("1", 32), 32},
        {"in the middle", "12", 1, repeat("9", 40), "1" + repeat("9", 30) + "2", 31},
    };
    for (const auto& c : cases) {
        field->setText(c.before);
        field->moveCaret(-c.caretFromEnd);
        EXPECT_TRUE(field->insert(c.typed)) << c.what;
        EXPECT_EQ(field->text(), c.after) << c.what;
        EXPECT_EQ(field->caret(), c.caret) << c.what;
    }
}

TEST_F(NumberFieldTest, SettingTheTextKeepsTheSameCap) {
    EXPECT_TRUE(field->setText(repeat("1", 40)));
    EXPECT_EQ(field->text(), repeat("1", 32));
    EXPECT_TRUE(field->setText("1" + repeat(arabicSeven, 16)));
    EXPECT_EQ(field->text(), "1" + repeat(arabicSeven, 15));
    EXPECT_EQ(field->caret(), 31u);
    field->backspace();  // the text ends on a whole character, so backspace takes one
    EXPECT_EQ(field->text(), "1" + repeat(arabicSeven, 14));
}

}  // namespace
}  // namespace bodyguide::testing
