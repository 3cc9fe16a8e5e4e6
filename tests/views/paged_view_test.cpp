// Paging, creation and discarding, play-on, handlers and lookup, on the fixture scene.
#include <gtest/gtest.h>

#include "tests/views/scene_fixture.h"

namespace bodyguide::testing {
namespace {

class PagedViewTest : public SceneFixture {
protected:
    void SetUp() override {
        stage.setBehaviour("main", [this](PagedView& main) {
            main.setEntryAction(1, [](PagedView& v) { v.hold(); });
            main.setEntryAction(2, [this](PagedView&) { stage.selectTouchPointMode(); });
        });
        stage.setBehaviour("splash", [](PagedView& splash) {
            // No page-1 action: it plays on until page 5 sends the root on.
            splash.setEntryAction(5, [](PagedView& v) { v.stage().root()->goToPage(2); });
        });
        countEntries("book", 12);
        countEntries("four", 4);
        countEntries("panel", 2);
    }

    PagedView& onScreen2() {
        PagedView& main = startMain();
        main.goToPage(2);
        return main;
    }
};

struct HoldCase {
    const char* view;
    int startPage;
    bool forward;
    int expectedPage;
};

TEST_F(PagedViewTest, NextOnLastAndPreviousOnFirstHoldWithoutRerunningTheEntryAction) {
    const HoldCase cases[] = {{"book", 12, true, 12}, {"book", 1, false, 1}, {"left", 4, true, 4}, {"left", 1, false, 1}};
    for (const HoldCase& c : cases) {
        SCOPED_TRACE(std::string(c.view) + " from page " + std::to_string(c.startPage));
        onScreen2();
        PagedView& view = get(c.view);
        view.goToPage(c.startPage);
        entries.clear();
        c.forward ? view.nextPage() : view.previousPage();
        EXPECT_EQ(view.currentPage(), c.expectedPage);
        EXPECT_FALSE(view.moving());
        EXPECT_TRUE(entries.empty());
    }
}

TEST_F(PagedViewTest, APageChangeRunsTheNewPagesEntryActionOnce) {
    onScreen2();
    PagedView& book = get("book");
    entries.clear();
    book.goToPage(7);
    EXPECT_EQ(entries, (std::map<std::string, int>{{"book:7", 1}}));
    book.nextPage();
    book.previousPage();
    EXPECT_EQ(entries, (std::map<std::string, int>{{"book:7", 2}, {"book:8", 1}}));
}

TEST_F(PagedViewTest, AHeldViewStaysOnPage1ThroughAnyNumberOfTicks) {
    onScreen2();
    for (int i = 0; i < 200; ++i) stage.tick();
    EXPECT_EQ(get("book").currentPage(), 1);
    EXPECT_EQ(entries["book:1"], 1);
}

TEST_F(PagedViewTest, AViewWithoutAPage1ActionMovesOnePagePerTickUntilHeld) {
    PagedView& main = startMain();
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        seen.push_back(get("splash").currentPage());
        stage.tick();
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(main.currentPage(), 1);
    EXPECT_EQ(get("splash").currentPage(), 4);
    std::weak_ptr<Node> splash = get("splash").shared_from_this();
    stage.tick();  // page 5: its action sends the root to page 2 and so discards the splash
    EXPECT_EQ(main.currentPage(), 2);
    EXPECT_TRUE(splash.expired());
    EXPECT_EQ(stage.find("splash"), nullptr);
}

TEST_F(PagedViewTest, ATickMovesOnlyViewsThatExistedWhenItBegan) {
    // A view created inside a tick (the book, created when the splash sends the root to page 2)
    // is not moved by that same tick.
    stage.setBehaviour("book", [](PagedView&) {});  // no hold: it would play on
    startMain();
    for (int i = 0; i < 4; ++i) stage.tick();
    EXPECT_EQ(get("book").currentPage(), 1);
    stage.tick();
    EXPECT_EQ(get("book").currentPage(), 2);
}

TEST_F(PagedViewTest, AFlipFromPage1Gives2121) {
    onScreen2();
    ToggleView& panel = get<ToggleView>("panel");
    std::vector<int> pages;
    for (int i = 0; i < 4; ++i) {
        panel.flip();
        pages.push_back(panel.currentPage());
    }
    EXPECT_EQ(pages, (std::vector<int>{2, 1, 2, 1}));
    EXPECT_EQ(entries["panel:1"], 3);  // creation, then two flips back
    EXPECT_EQ(entries["panel:2"], 2);
}

TEST_F(PagedViewTest, APagedPairStaysInStep) {
    onScreen2();
    PagedPair pair{get("left"), get("right")};
    const bool steps[] = {true, true, false, true, true, true, true, false, false, false, false, false};
    for (bool forward : steps) {
        forward ? pair.next() : pair.previous();
        ASSERT_EQ(pair.first.currentPage(), pair.second.currentPage());
    }
    for (int i = 0; i < 5; ++i) pair.next();
    EXPECT_EQ(pair.first.currentPage(), 4);
    EXPECT_EQ(pair.second.currentPage(), 4);
}

TEST_F(PagedViewTest, AControlAttachedTwiceCallsItsHandlerOnce) {
    onScreen2();
    int calls = 0;
    Node& go = get<Node>("go");
    for (int i = 0; i < 2; ++i) go.attach(EventKind::Tap, "goo", [&](const Event&) { ++calls; });
    callTapHandlers("go");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(go.handlerCount(EventKind::Tap), 1u);
}

TEST_F(PagedViewTest, TapsReachControlsOnlyOnceTheTouchPointModeIsSelected) {
    PagedView& main = startMain();
    main.setEntryAction(2, [](PagedView&) {});  // this time page 2 selects nothing
    main.goToPage(2);
    int calls = 0;
    get<Node>("go").attach(EventKind::Tap, "goo", [&](const Event& e) {
        ++calls;
        EXPECT_EQ(e.source, &get<Node>("go"));
    });
    callTapHandlers("go");
    EXPECT_EQ(calls, 0);
    stage.selectTouchPointMode();
    callTapHandlers("go");
    EXPECT_EQ(calls, 1);
}

TEST_F(PagedViewTest, AHandlerThatDiscardsItsOwnViewRunsToItsEnd) {
    int laterCalls = 0;
    std::string seenAtEnd;
    stage.setBehaviour("doomed", [&](PagedView& doomed) {
        doomed.setEntryAction(1, [&](PagedView& v) {
            v.hold();
            Node& self = *v.find("self");
            self.attach(EventKind::Tap, "selff", [&](const Event& e) {
                e.source->stage().root()->goToPage(2);  // discards this view and this control
                seenAtEnd = e.source->name() + ":" + (e.source->discarded() ? "discarded" : "live");
            });
            self.attach(EventKind::Tap, "second", [&](const Event&) { ++laterCalls; });
        });
    });
    PagedView& main = onScreen2();
    main.goToPage(3);
    Node& self = get<Node>("self");
    std::weak_ptr<Node> doomed = get("doomed").shared_from_this();
    stage.deliver(self, Event{.kind = EventKind::Tap});
    EXPECT_EQ(seenAtEnd, "self:discarded");
    EXPECT_EQ(laterCalls, 0);
    EXPECT_TRUE(doomed.expired());
    EXPECT_EQ(main.currentPage(), 2);
}

TEST_F(PagedViewTest, ADiscardedControlIsDestroyedOnlyAfterTheEvent) {
    onScreen2();
    std::weak_ptr<Node> go = get<Node>("go").shared_from_this();
    bool aliveInHandler = false;
    get<Node>("go").attach(EventKind::Tap, "goo", [&](const Event& e) {
        e.source->stage().root()->goToPage(3);
        aliveInHandler = !go.expired();
    });
    callTapHandlers("go");
    EXPECT_TRUE(aliveInHandler);
    EXPECT_TRUE(go.expired());
}

TEST_F(PagedViewTest, AnObjectOnPages1To9KeepsItsStateAmongThemAndGoesAt10) {
    onScreen2();
    PagedView& book = get("book");
    get("inner").goToPage(3);
    get<TextNode>("note").replaceText("تغيير");
    std::weak_ptr<Node> inner = get("inner").shared_from_this();
    for (int page : {2, 5, 9, 4, 9}) {
        book.goToPage(page);
        ASSERT_EQ(get("inner").currentPage(), 3) << "page " << page;
        ASSERT_EQ(get<TextNode>("note").block().plainText(), "تغيير");
    }
    EXPECT_EQ(entries["inner:1"], 1);  // created once, kept since
    book.goToPage(10);
    EXPECT_TRUE(inner.expired());
    EXPECT_EQ(stage.find("note"), nullptr);
    book.goToPage(9);
    EXPECT_EQ(get("inner").currentPage(), 1);
    EXPECT_EQ(get<TextNode>("note").block().plainText(), "نص أول\n  ب");
}

TEST_F(PagedViewTest, AnEntryActionThatChangesPageInsideAnotherChangeWins) {
    PagedView& main = onScreen2();
    PagedView& book = get("book");
    book.setEntryAction(4, [](PagedView& v) { v.goToPage(11); });
    book.setEntryAction(11, [](PagedView& v) { v.stage().root()->goToPage(3); });
    book.goToPage(4);
    EXPECT_EQ(main.currentPage(), 3);
    EXPECT_EQ(stage.find("book"), nullptr);
}

TEST_F(PagedViewTest, AChildsPage1ActionThatLeavesTheScreenStopsTheOuterChange) {
    int screen2Entries = 0;
    PagedView& main = startMain();
    main.setEntryAction(2, [&](PagedView&) { ++screen2Entries; });
    countEntries("four", 4, false);
    stage.setBehaviour("four", [](PagedView& v) {
        v.setEntryAction(1, [](PagedView& self) { self.stage().root()->goToPage(3); });
    });
    main.goToPage(2);
    EXPECT_EQ(main.currentPage(), 3);
    EXPECT_EQ(screen2Entries, 0);
    EXPECT_EQ(stage.find("book"), nullptr);
}

TEST_F(PagedViewTest, LookupFindsOnlyWhatExistsNowShallowestFirst) {
    PagedView& main = startMain();
    EXPECT_NE(stage.find("splash"), nullptr);
    EXPECT_EQ(stage.find("book"), nullptr);
    main.goToPage(2);
    EXPECT_EQ(stage.find("splash"), nullptr);
    EXPECT_EQ(get("inner").parent(), &get("book"));
    EXPECT_EQ(get("inner").path(), "book/inner");
    EXPECT_EQ(main.findBlock("note"), nullptr);  // a block of the book, not of the main view
    EXPECT_NE(get("book").findBlock("note"), nullptr);
}

TEST_F(PagedViewTest, AddedChildrenOutlivePageChangesUntilRemoved) {
    PagedView& main = onScreen2();
    auto extra = std::static_pointer_cast<PagedView>(loader.load("four.json")->instantiate(stage));
    main.addChild(extra);
    main.goToPage(3);
    main.goToPage(1);
    EXPECT_EQ(extra->parent(), &main);
    EXPECT_FALSE(extra->discarded());
    main.removeChild(extra.get());
    EXPECT_TRUE(extra->discarded());
}

TEST_F(PagedViewTest, GoToPageOutsideTheViewOnlyHoldsIt) {
    onScreen2();
    PagedView& book = get("book");
    entries.clear();
    for (int page : {0, 13, -1}) book.goToPage(page);
    EXPECT_EQ(book.currentPage(), 1);
    EXPECT_TRUE(entries.empty());
}

// Font readiness: every view checks its first font and registers its fonts in order.
TEST_F(PagedViewTest, AViewRegistersItsFontsInOrderAfterCheckingTheFirst) {
    startMain();
    EXPECT_EQ(fonts.checks, (std::vector<std::string>{"FontB"}));
    EXPECT_EQ(fonts.registrations, (std::vector<std::string>{"FontB", "FontA"}));
    EXPECT_TRUE(stage.root()->fontsReady());
    stage.root()->goToPage(2);
    EXPECT_EQ(fonts.checks.back(), "FontA");  // the book's first font
    EXPECT_TRUE(get("book").fontsReady());
}

TEST_F(PagedViewTest, AFailedFontCheckIsRepeatedOnceConstructionIsComplete) {
    struct LateFonts : RecordingFonts {
        bool isAvailable(const std::string& r) override {
            bool first = checks.empty();
            RecordingFonts::isAvailable(r);
            return !first;  // unavailable at the first check only
        }
    } late;
    Stage lateStage(late);
    wireNothing(lateStage);
    bool readyInEntryAction = false;
    lateStage.setBehaviour("main", [&](PagedView& main) {
        main.setEntryAction(1, [&](PagedView& v) {
            v.hold();
            readyInEntryAction = v.fontsReady();
        });
    });
    lateStage.start(loader.load("main.json"));
    EXPECT_EQ(late.checks, (std::vector<std::string>{"FontB", "FontB"}));
    EXPECT_TRUE(readyInEntryAction);
}

TEST_F(PagedViewTest, ABlockOnAViewWhoseFontIsNeverAvailableStaysUnready) {
    fonts.unavailable.insert("FontA");
    onScreen2();
    EXPECT_FALSE(get("book").fontsReady());
    EXPECT_EQ(std::count(fonts.checks.begin(), fonts.checks.end(), "FontA"), 2);
}

}  // namespace
}  // namespace bodyguide::testing
