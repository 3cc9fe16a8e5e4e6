// The articles and diets menus on the real main view: open on entry, entries that show their item
// and close the menu, arrows that stop at the ends, the toggle, the links panel and fresh visits.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "tests/shell/shell_fixture.h"
#include "views/paged_view.h"
#include "views/view_kinds.h"

namespace bodyguide::testing {
namespace {

class SectionMenusTest : public ShellFixture {
protected:
    // Enters a section screen from the main menu and lets its overlay open.
    void enter(const char* entry) {
        main().goToPage(screen::mainMenu);
        tap(entry);
        stage.tick();
    }

    // The entries the selector shows now, by item number.
    std::set<int> shownEntries(const char* selector, const std::string& stem) {
        std::set<int> items;
        get(selector).forEachChild([&](Node& child) {
            if (child.name().rfind(stem, 0) == 0) items.insert(std::stoi(child.name().substr(stem.size())));
        });
        return items;
    }
};

TEST_F(SectionMenusTest, TheArticlesMenuOpensOnItsFirstPageOverArticleOneWithTheLinksHidden) {
    enter("mailn6");
    EXPECT_EQ(screen(), screen::articles);
    EXPECT_EQ(get("vie3").currentPage(), 2);
    EXPECT_FALSE(get("vie3").moving());
    EXPECT_EQ(get("menuu1").currentPage(), 1);
    EXPECT_EQ(shownEntries("menuu1", "maalomat"), (std::set<int>{4, 5, 6, 10, 11, 13, 20, 22}));
    EXPECT_EQ(get("vie1").currentPage(), 1);
    EXPECT_EQ(get("lol1").currentPage(), 1);
}

TEST_F(SectionMenusTest, EveryArticleEntryShowsItsArticleAndClosesTheMenu) {
    const std::vector<std::set<int>> pages{{4, 5, 6, 10, 11, 13, 20, 22}, {1, 7, 12, 15, 16, 18, 21, 23}, {2, 3, 8, 9, 14, 17, 19, 24}};
    for (std::size_t page = 0; page < pages.size(); ++page)
        for (int k : pages[page]) {
            SCOPED_TRACE("maalomat" + std::to_string(k));
            enter("mailn6");
            for (std::size_t i = 0; i < page; ++i) tap("ehm8");
            ASSERT_EQ(shownEntries("menuu1", "maalomat"), pages[page]);
            tap("maalomat" + std::to_string(k));
            EXPECT_EQ(get("vie1").currentPage(), k);
            EXPECT_EQ(get("vie3").currentPage(), 1);
            EXPECT_EQ(stage.find("menuu1"), nullptr);  // the closed menu holds no selector
        }
}

TEST_F(SectionMenusTest, TheSelectorArrowsStopAtTheEnds) {
    enter("mailn6");
    tap("ehm7");
    EXPECT_EQ(get("menuu1").currentPage(), 1);
    tap("ehm8");
    tap("ehm8");
    tap("ehm8");
    EXPECT_EQ(get("menuu1").currentPage(), 3);
    tap("ehm7");
    EXPECT_EQ(get("menuu1").currentPage(), 2);
}

TEST_F(SectionMenusTest, TheToggleOpensAndClosesWithoutChangingTheArticle) {
    enter("mailn6");
    tap("ehm8");
    tap("maalomat7");
    tap("tagz3");
    EXPECT_EQ(get("vie3").currentPage(), 2);
    EXPECT_EQ(get("menuu1").currentPage(), 1);
    tap("ehm8");
    EXPECT_EQ(get("menuu1").currentPage(), 2);  // the arrows work again
    tap("tagz3");
    EXPECT_EQ(get("vie3").currentPage(), 1);
    EXPECT_EQ(get("vie1").currentPage(), 7);
}

TEST_F(SectionMenusTest, TheLinksToggleFlipsThePanelAndALaterVisitStartsAfresh) {
    enter("mailn6");
    tap("asda");
    EXPECT_EQ(get("lol1").currentPage(), 2);
    tap("asda");
    EXPECT_EQ(get("lol1").currentPage(), 1);
    tap("asda");
    tap("ehm8");
    tap("ehm8");
    tap("maalomat24");
    tap("back19");
    ASSERT_EQ(screen(), screen::mainMenu);
    enter("mailn6");
    EXPECT_EQ(get("vie3").currentPage(), 2);
    EXPECT_EQ(get("menuu1").currentPage(), 1);
    EXPECT_EQ(get("lol1").currentPage(), 1);
    EXPECT_EQ(get("vie1").currentPage(), 1);
}

TEST_F(SectionMenusTest, TheDietsMenuChoosesOnBothPagesAndItsBackLeavesForTheMainMenu) {
    enter("mailn5");
    EXPECT_EQ(screen(), screen::diets);
    EXPECT_EQ(get("vie4").currentPage(), 2);
    EXPECT_EQ(shownEntries("menuu2", "ghezaa"), (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
    tap("ehm9");
    EXPECT_EQ(get("menuu2").currentPage(), 1);
    tap("ehm10");
    tap("ehm10");
    EXPECT_EQ(get("menuu2").currentPage(), 2);
    EXPECT_EQ(shownEntries("menuu2", "ghezaa"), (std::set<int>{8, 9, 10, 11, 12}));
    tap("ghezaa12");
    EXPECT_EQ(get("vie2").currentPage(), 12);
    EXPECT_EQ(get("vie4").currentPage(), 1);
    tap("tagz4");
    tap("back40");
    EXPECT_EQ(screen(), screen::mainMenu);
    enter("mailn5");
    EXPECT_EQ(get("vie4").currentPage(), 2);
    EXPECT_EQ(get("menuu2").currentPage(), 1);
    for (int k = 1; k <= 7; ++k) {
        enter("mailn5");
        tap("ghezaa" + std::to_string(k));
        EXPECT_EQ(get("vie2").currentPage(), k);
    }
}

}  // namespace
}  // namespace bodyguide::testing
