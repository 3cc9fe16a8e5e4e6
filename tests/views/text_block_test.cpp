// The text-block record: colours, replacing a named block's text, families.
#include <gtest/gtest.h>

#include "views/text_block.h"

namespace bodyguide {
namespace {

TEST(ColourTest, OnlyHashAndSixHexDigitsParse) {
    EXPECT_EQ(parseColour("#00ff00"), (Colour{0, 255, 0}));
    EXPECT_EQ(parseColour("#6600CC"), (Colour{0x66, 0, 0xcc}));
    for (const char* bad : {"00ff00", "#00ff0", "#00ff000", "#0g0000", "#+1ff00", "", "#"})
        EXPECT_FALSE(parseColour(bad)) << bad;
    EXPECT_EQ(formatColour({0x66, 0x00, 0x99}), "#660099");
}

TEST(TextBlockTest, ReplacedTextTakesTheLookOfTheFirstParagraphAndRun) {
    TextBlock block;
    TextRun first{"", "Times New Roman", 30, Weight::Bold, Colour{0, 255, 0}, 120};
    TextRun second{"x", "Other", 12, Weight::Normal, Colour{1, 2, 3}, 80};
    block.paragraphs = {Paragraph{Align::Center, LastLineAlign::End, {first, second}},
                        Paragraph{Align::Start, LastLineAlign::Start, {second}}};
    block.replaceText("20.329629629629625");
    ASSERT_EQ(block.paragraphs.size(), 1u);
    ASSERT_EQ(block.paragraphs[0].runs.size(), 1u);
    EXPECT_EQ(block.paragraphs[0].align, Align::Center);
    const TextRun& run = block.paragraphs[0].runs[0];
    EXPECT_EQ(run.text, "20.329629629629625");
    EXPECT_EQ(run.family, "Times New Roman");
    EXPECT_EQ(run.size, 30);
    EXPECT_EQ(run.lineHeight, 120);
    EXPECT_EQ(run.colour, (Colour{0, 255, 0}));
    EXPECT_EQ(block.plainText(), "20.329629629629625");
}

TEST(TextBlockTest, FamiliesAreListedOnceInOrderOfUse) {
    TextBlock block;
    block.paragraphs = {Paragraph{Align::Justify, LastLineAlign::End,
                                  {TextRun{.text = "a", .family = "B"}, TextRun{.text = "b", .family = "A"}, TextRun{.text = "c", .family = "B"}}}};
    EXPECT_EQ(block.families(), (std::vector<std::string>{"B", "A"}));
}

}  // namespace
}  // namespace bodyguide
