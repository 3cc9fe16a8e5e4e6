// The supplements section on the real main view: the titles and the entries paged in step by the
// screen's arrows, every entry opening the product overlay on its own product from its group,
// closing back to the same group, paging behind an open overlay, fresh visits, and the entries'
// labels as they must read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "tests/shell/shell_fixture.h"
#include "views/paged_view.h"
#include "views/view_kinds.h"

namespace bodyguide::testing {
namespace {

struct Group {
    const char* title;
    int first, last;  // its entries, bro<first> to bro<last>
};

const Group groups[] = {
    {"مكملات الضخامة البروتينات", 1, 5},
    {"مكملات الأحماض الأمينية", 6, 11},
    {"مكملات زيادة الوزن - الجاينر", 12, 17},
    {"مكملات حوارق الدهون", 18, 21},
};

class SupplementsTest : public ShellFixture {
protected:
    void enter() {
        main().goToPage(screen::mainMenu);
        tap("mailn4");
        stage.tick();  // nothing here may move on by itself
    }

    std::set<int> entriesWithHandlers() {
        std::set<int> items;
        get("ehmaa4").forEachChild([&](Node& child) {
            if (child.name().rfind("bro", 0) == 0 && child.hasHandler(EventKind::Tap)) items.insert(std::stoi(child.name().substr(3)));
        });
        return items;
    }

    std::string title() {
        std::string text;
        get("ehmaa3").forEachChild([&](Node& child) {
            if (auto* block = dynamic_cast<TextNode*>(&child)) text = block->block().plainText();
        });
        return text;
    }

    // Both views of the pair on group g, showing its title and its entries, ready for taps.
    void expectGroup(int g) {
        SCOPED_TRACE("group " + std::to_string(g));
        EXPECT_EQ(get("ehmaa3").currentPage(), g);
        EXPECT_EQ(get("ehmaa4").currentPage(), g);
        const Group& group = groups[g - 1];
        EXPECT_EQ(title(), group.title);
        std::set<int> entries;
        for (int k = group.first; k <= group.last; ++k) entries.insert(k);
        EXPECT_EQ(entriesWithHandlers(), entries);
    }

    void expectClosed() {
        EXPECT_EQ(get("ler1").currentPage(), 1);
        EXPECT_EQ(stage.find("lero1"), nullptr);
        EXPECT_EQ(stage.find("back23"), nullptr);
    }

    void expectOpenOn(int product) {
        EXPECT_EQ(get("ler1").currentPage(), 2);
        EXPECT_EQ(get("lero1").currentPage(), product);
        EXPECT_FALSE(get("lero1").moving());
    }
};

TEST_F(SupplementsTest, AVisitStartsOnTheFirstGroupClosed) {
    enter();
    expectGroup(1);
    expectClosed();
    EXPECT_FALSE(get("ehmaa3").moving());
    EXPECT_FALSE(get("ehmaa4").moving());
}

TEST_F(SupplementsTest, TheArrowsPageBothViewsInStepAndStopAtBothEnds) {
    enter();
    const std::pair<const char*, int> steps[] = {{"ehm4", 1}, {"ehm3", 2}, {"ehm3", 3}, {"ehm3", 4}, {"ehm3", 4},
                                                 {"ehm4", 3}, {"ehm4", 2}, {"ehm4", 1}, {"ehm4", 1}, {"ehm3", 2}};
    for (const auto& [arrow, group] : steps) {
        SCOPED_TRACE(arrow);
        tap(arrow);
        expectGroup(group);
        expectClosed();
    }
}

TEST_F(SupplementsTest, EveryEntryOpensTheOverlayOnItsProductFromItsGroupAndBackKeepsTheGroup) {
    for (int g = 1; g <= 4; ++g)
        for (int k = groups[g - 1].first; k <= groups[g - 1].last; ++k) {
            SCOPED_TRACE("bro" + std::to_string(k));
            enter();
            for (int i = 1; i < g; ++i) tap("ehm3");
            tap("bro" + std::to_string(k));
            expectOpenOn(k);
            EXPECT_TRUE(get<Node>("back23").hasHandler(EventKind::Tap));
            tap("back23");
            expectClosed();
            expectGroup(g);
        }
}

// The open overlay covers the entries, the arrows and the screen's back control: a finger
// reaches none of them, and what their handlers would do there is called in code.
TEST_F(SupplementsTest, TheOpenOverlayCoversWhatIsBehindIt) {
    enter();
    tap("bro2");
    for (const char* covered : {"bro1", "bro5", "ehm3", "ehm4"})
        EXPECT_THAT(tapMisses(covered), ::testing::HasSubstr("reaches no control: an unnamed object of \"ler1"));
    expectOpenOn(2);
    EXPECT_THAT(tapMisses("back22"), ::testing::HasSubstr("is taken by \"ler1/back23\", not \"back22\""));
    expectClosed();  // the overlay's own back control took it
    EXPECT_EQ(screen(), screen::supplements);
}

TEST_F(SupplementsTest, AnEntryTappedWhileOpenChangesTheProductAndReopeningShowsTheNewOne) {
    enter();
    tap("ehm3");
    tap("bro7");
    callTapHandlers("bro9");
    expectOpenOn(9);
    tap("back23");
    tap("bro7");
    expectOpenOn(7);
    tap("back23");
    tap("bro9");
    expectOpenOn(9);
    tap("back23");
    expectClosed();
    expectGroup(2);
}

TEST_F(SupplementsTest, PagingWithTheOverlayOpenKeepsItOpenOnItsProduct) {
    enter();
    tap("ehm3");
    tap("bro8");
    for (const char* arrow : {"ehm3", "ehm3", "ehm3", "ehm4", "ehm4", "ehm4", "ehm4"}) {
        SCOPED_TRACE(arrow);
        callTapHandlers(arrow);
        expectOpenOn(8);
    }
    expectGroup(1);
    callTapHandlers("bro2");
    expectOpenOn(2);
}

TEST_F(SupplementsTest, LeavingWithTheOverlayOpenAndComingBackStartsOnGroupOneClosed) {
    enter();
    tap("ehm3");
    tap("ehm3");
    tap("bro16");
    callTapHandlers("back22");
    ASSERT_EQ(screen(), screen::mainMenu);
    EXPECT_EQ(stage.find("ler1"), nullptr);
    enter();
    expectGroup(1);
    expectClosed();
}

// The labels as shown: fifteen quoted exactly (trailing spaces kept), six named by their kind.
const char* const labels[] = {
    "البروتين", "معلومات", "بروتين الكازين", "البروتين النباتي", "بلاتينيوم ايسيولات ",
    "الاحماض الامينية", "أمينو أسيد", "أمينوماكس 8000", "أمينو أكس ", "الجلوتامين", "أمينو فيول",
    "الجاينر", "ماس تاك", "سيرياس ماس", "ماصل جيس", "برو كومبلاكس جينر", "الجاينر النباتي",
    "حارقات الدهون", "الكارنتين", "الليبو 6", "الكافيين",
};

TEST_F(SupplementsTest, EachEntryReadsItsLabelOnOneLineInTheCommonFaceButTwo) {
    enter();
    for (int g = 1; g <= 4; ++g) {
        for (int k = groups[g - 1].first; k <= groups[g - 1].last; ++k) {
            SCOPED_TRACE("bro" + std::to_string(k));
            const LabelButton& entry = get<LabelButton>("bro" + std::to_string(k));
            const TextBlock& face = entry.label();
            EXPECT_EQ(face.plainText(), labels[k - 1]);
            EXPECT_EQ(face.height, k == 11 ? 37.65 : 35);
            EXPECT_EQ(app.engine().text.layout(face)->lineCount(), 1);
            EXPECT_FALSE(face.border.has_value());
            ASSERT_EQ(face.paragraphs.size(), 1u);
            const Paragraph& paragraph = face.paragraphs.front();
            EXPECT_EQ(paragraph.align, Align::Justify);
            EXPECT_EQ(paragraph.lastLine, LastLineAlign::Center);
            // bro20 alone has two runs: "الليبو" in the regular family, " 6" in the common bold one.
            ASSERT_EQ(paragraph.runs.size(), k == 20 ? 2u : 1u);
            for (std::size_t r = 0; r < paragraph.runs.size(); ++r) {
                const TextRun& run = paragraph.runs[r];
                const bool regular = k == 20 && r == 0;
                EXPECT_EQ(run.family, regular ? "ae_AlMohanad" : "Sakkal Majalla");
                EXPECT_EQ(run.weight, regular ? Weight::Normal : Weight::Bold);
                EXPECT_EQ(run.size, 30);
                EXPECT_EQ(run.colour, (Colour{0x66, 0x00, 0xcc}));
                EXPECT_EQ(run.lineHeight, 100);
            }
            if (k == 20) {
                EXPECT_EQ(paragraph.runs[0].text, "الليبو");
                EXPECT_EQ(paragraph.runs[1].text, " 6");
                EXPECT_EQ(entry.spec().labelFonts, (std::vector<std::string>{"Font3_12", "Font_13"}));
            }
        }
        tap("ehm3");
    }
}

}  // namespace
}  // namespace bodyguide::testing
