// The main view on its real content: start-up, the screen graph, advertising, outside links,
// the promotion and links panels, the warm-up pair and the module host.
#include <gmock/gmock.h>

#include "platform/input_router.h"
#include "platform/state_report.h"
#include "tests/shell/shell_fixture.h"
#include "views/module_container.h"

namespace bodyguide::testing {
namespace {

using ::testing::ElementsAre;

class MainViewTest : public ShellFixture {};

TEST_F(MainViewTest, TheSplashShowsFor49TicksAndTakesNoTap) {
    for (int i = 0; i < 48; ++i) stage.tick();
    EXPECT_EQ(screen(), 1);
    stage.selectTouchPointMode();  // even with taps let through, the splash has no control
    InputRouter input(stage);
    input.press(0, {400, 240}, 0);
    input.release(0, {400, 240}, 10);
    EXPECT_EQ(screen(), 1);
    stage.tick();
    EXPECT_EQ(screen(), 2);
    EXPECT_FALSE(main().moving());
    EXPECT_EQ(get("loli3").currentPage(), 1);
}

struct Edge {
    std::vector<const char*> path;  // taps from the main menu
    int screen;
    std::vector<const char*> viewsOnPage1;
};

TEST_F(MainViewTest, EveryEdgeOfTheScreenGraphLandsOnItsScreen) {
    std::vector<Edge> edges = {
        {{"mailn1"}, 23, {"ehmaa1", "ehmaa2"}}, {{"mailn2"}, 3, {}}, {{"mailn3"}, 25, {"gady1"}},
        {{"mailn4"}, 24, {"ehmaa3", "ehmaa4", "ler1"}}, {{"mailn5"}, 22, {"vie2"}}, {{"mailn6"}, 21, {"vie1"}},
        {{"mailn7"}, 26, {}}, {{"mailn8"}, 28, {}}, {{"mailn9"}, 30, {}},
        {{"mailn2", "back30"}, 2, {"loli3"}}, {{"mailn6", "back19"}, 2, {}}, {{"mailn5", "back20"}, 2, {}},
        {{"mailn1", "back21"}, 2, {}}, {{"mailn4", "back22"}, 2, {}}, {{"mailn3", "back41"}, 2, {}},
        {{"mailn7", "back60"}, 2, {}}, {{"mailn8", "back63"}, 2, {}},
        {{"mailn7", "adwat1"}, 27, {"adwaty1"}}, {{"mailn7", "adwat1", "back61"}, 26, {}},
        {{"mailn8", "sarat1"}, 29, {"gadwel1"}}, {{"mailn8", "sarat1", "back64"}, 28, {}},
        {{"mailn9", "rttr1"}, 2, {"loli3"}},
    };
    for (const Edge& edge : edges) {
        SCOPED_TRACE(std::string(edge.path.back()) + " to " + std::to_string(edge.screen));
        main().goToPage(2);
        for (const char* control : edge.path) tap(control);
        EXPECT_EQ(screen(), edge.screen);
        for (const char* name : edge.viewsOnPage1) EXPECT_EQ(get(name).currentPage(), 1) << name;
    }
    for (int k = 1; k <= 17; ++k) {
        SCOPED_TRACE("muscle " + std::to_string(k));
        main().goToPage(3);
        tap("b" + std::to_string(k));
        ASSERT_EQ(screen(), k + 3);
        PagedView& set = get("call" + std::to_string(k));
        EXPECT_EQ(set.currentPage(), 1);
        tap("next" + std::to_string(k));
        EXPECT_EQ(set.currentPage(), std::min(2, set.pageCount()));
        tap("prv" + std::to_string(k));
        EXPECT_EQ(set.currentPage(), 1);
        tap("back" + std::to_string(k + 1));
        EXPECT_EQ(screen(), 3);
    }
}

TEST_F(MainViewTest, ScreenThenPageHandlersReachTheViewOfTheNewScreen) {
    toMainMenu();
    main().goToPage(26);
    tap("adwat6");
    EXPECT_EQ(screen(), 27);
    EXPECT_EQ(get("adwaty1").currentPage(), 6);
    main().goToPage(28);
    tap("sarat17");
    EXPECT_EQ(screen(), 29);
    EXPECT_EQ(get("gadwel1").currentPage(), 17);
}

// Muscle K's set callK on screen K + 3: nextK and prvK page it and stop at its ends; back(K + 1)
// returns to the muscle list, and entering again shows page 1.
TEST_F(MainViewTest, EverySetPagesToItsEndsThroughItsScreenAndStartsAfreshOnReturn) {
    const int pages[] = {9, 15, 25, 8, 12, 10, 37, 20, 13, 10, 7, 11, 24, 13, 10, 6, 13};
    for (int k = 1; k <= 17; ++k) {
        SCOPED_TRACE("call" + std::to_string(k));
        const std::string n = std::to_string(k);
        main().goToPage(3);
        tap("b" + n);
        ASSERT_EQ(screen(), k + 3);
        PagedView& set = get("call" + n);
        ASSERT_EQ(set.pageCount(), pages[k - 1]);
        tap("prv" + n);
        EXPECT_EQ(set.currentPage(), 1);
        for (int i = 1; i <= set.pageCount(); ++i) tap("next" + n);
        EXPECT_EQ(set.currentPage(), set.pageCount());
        for (int i = 1; i <= set.pageCount(); ++i) tap("prv" + n);
        EXPECT_EQ(set.currentPage(), 1);
        tap("next" + n);
        tap("back" + std::to_string(k + 1));
        ASSERT_EQ(screen(), 3);
        tap("b" + n);
        EXPECT_EQ(get("call" + n).currentPage(), 1);
    }
}

// Every exercise page and every warm-up page shows its pictures drawn from figures.
TEST_F(MainViewTest, EveryExercisePageAndTheWarmUpShowTheirPicturesAsFigures) {
    std::vector<std::string> placeholders;
    auto look = [&](const std::string& where) {
        const nlohmann::json pictures = describeState(stage, {})["pictures"];
        EXPECT_FALSE(pictures.empty()) << where << " shows no picture";
        for (const auto& picture : pictures)
            if (picture["drawn"] != "figure") placeholders.push_back(where);
    };
    for (int k = 1; k <= 17; ++k) {
        const std::string n = std::to_string(k);
        main().goToPage(3);
        tap("b" + n);
        PagedView& set = get("call" + n);
        for (int page = 1; page <= set.pageCount(); ++page, tap("next" + n)) look("call" + n + " page " + std::to_string(page));
    }
    main().goToPage(2);
    tap("mailn1");
    for (int page = 1; page <= 9; ++page, tap("ehm1")) look("warm-up page " + std::to_string(page));
    EXPECT_THAT(placeholders, ::testing::IsEmpty());
}

TEST_F(MainViewTest, TheOverlaysOpenOneTickAfterEntryAndFlip) {
    for (const auto& [entry, overlay, toggle] :
         {std::tuple{"mailn6", "vie3", "tagz3"}, std::tuple{"mailn5", "vie4", "tagz4"}}) {
        main().goToPage(2);
        tap(entry);
        EXPECT_EQ(get(overlay).currentPage(), 1);
        stage.tick();
        EXPECT_EQ(get(overlay).currentPage(), 2);
        EXPECT_FALSE(get(overlay).moving());
        std::vector<int> pages;
        for (int i = 0; i < 3; ++i) {
            tap(toggle);
            pages.push_back(get(overlay).currentPage());
        }
        EXPECT_EQ(pages, (std::vector<int>{1, 2, 1}));
    }
}

TEST_F(MainViewTest, TheDietsOverlaysBackControlLeavesForTheMainMenu) {
    toMainMenu();
    main().goToPage(22);
    stage.tick();
    tap("back40");
    EXPECT_EQ(screen(), 2);
}

TEST_F(MainViewTest, TheWarmUpPairStaysInStep) {
    main().goToPage(2);
    tap("mailn1");
    tap("ehm2");
    EXPECT_EQ(get("ehmaa1").currentPage(), 1);
    for (int i = 0; i < 9; ++i) tap("ehm1");
    EXPECT_EQ(get("ehmaa1").currentPage(), 9);
    EXPECT_EQ(get("ehmaa2").currentPage(), 9);
    tap("ehm2");
    EXPECT_EQ(get("ehmaa1").currentPage(), 8);
    EXPECT_EQ(get("ehmaa2").currentPage(), 8);
}

TEST_F(MainViewTest, TheProgrammeOverlayShowsADetailAndReturnsToRest) {
    toMainMenu();
    main().goToPage(25);
    for (int k = 1; k <= 3; ++k) {
        tap("gad" + std::to_string(k));
        EXPECT_EQ(get("gady1").currentPage(), k + 1);
        tap("back4" + std::to_string(k + 1));
        EXPECT_EQ(get("gady1").currentPage(), 1);
    }
}

TEST_F(MainViewTest, OutsideLinksHandTheirAddressOncePerTap) {
    toMainMenu();
    tap("tti2");
    tap("tti2");
    get("loli3").goToPage(2);  // nothing in the menu moves the panel there
    tap("download323");
    tap("backa231");
    EXPECT_EQ(get("loli3").currentPage(), 1);
    tap("mailn6");
    stage.tick();
    EXPECT_EQ(stage.find("u1"), nullptr);  // the links panel is closed
    tap("asda");
    for (const char* link : {"u1", "u2", "u3", "u4"}) tap(link);
    tap("asda");
    EXPECT_EQ(stage.find("u1"), nullptr);
    EXPECT_THAT(browser.opened(), ElementsAre("https://menu.example/", "https://menu.example/", "https://download.example/",
                                              "https://social.example/", "https://video.example/", "https://blog.example/",
                                              "https://store.example/"));
    EXPECT_EQ(screen(), 21);
}

TEST_F(MainViewTest, AnUnsupportedServiceGetsNoBannerAndThrowingInterstitialsChangeNothing) {
    toMainMenu();
    tap("mailn2");
    EXPECT_EQ(screen(), 3);
    tap("back30");
    tap("mailn2");
    tap("back30");
    tap("mailn3");
    EXPECT_EQ(screen(), 25);
    tap("gad1");
    EXPECT_EQ(get("gady1").currentPage(), 2);  // the handlers were attached after the request
    EXPECT_THAT(ads.calls(), ElementsAre("supported", "interstitial", "interstitial", "interstitial"));
}

class SupportedAdsTest : public ShellFixture {
protected:
    SupportedAdsTest() : ShellFixture(true, false) {}
};

TEST_F(SupportedAdsTest, TheBannerStartsOnceAndEachPointRequestsOneInterstitial) {
    toMainMenu();
    tap("mailn2");
    tap("b1");
    tap("back2");  // back to the list: no request
    tap("back30");
    tap("mailn3");
    tap("back41");
    tap("mailn3");
    EXPECT_THAT(ads.calls(), ElementsAre("supported", "init", "banner", "interstitial", "interstitial", "interstitial"));
}

// The module containers on the main view now: the live ones, oldest first.
std::vector<ModuleContainer*> liveContainers(PagedView& main) {
    std::vector<ModuleContainer*> out;
    main.forEachChild([&](Node& n) {
        if (auto* c = dynamic_cast<ModuleContainer*>(&n)) out.push_back(c);
    });
    return out;
}

nlohmann::ordered_json modulesEntry(const std::string& json) { return nlohmann::ordered_json::parse(json); }

TEST_F(MainViewTest, TheModuleLoadsOnEveryEntryAndTheExitUnloadsIt) {
    toMainMenu();
    tap("mailn9");
    ASSERT_EQ(liveContainers(main()).size(), 1u);
    ModuleContainer& first = *liveContainers(main())[0];
    EXPECT_EQ(first.state(), ModuleState::Shown);
    tap("moduleNext");
    EXPECT_EQ(first.moduleView()->currentPage(), 2);
    tap("rttr1");
    EXPECT_EQ(screen(), 2);
    // The emptied container is retired: it stays in its place, counted, drawn and hit by nothing.
    EXPECT_TRUE(liveContainers(main()).empty());
    EXPECT_EQ(main().retiredChildCount(), 1u);
    tap("mailn9");
    ASSERT_EQ(liveContainers(main()).size(), 1u);
    EXPECT_EQ(liveContainers(main())[0]->moduleView()->currentPage(), 1);
    EXPECT_EQ(describeState(stage, {})["modules"], modulesEntry(R"([{"state": "empty", "count": 1}, {"state": "shown", "screen": 1}])"));
    tap("rttr1");
    EXPECT_EQ(screen(), 2);
    tap("mailn1");  // the emptied containers let taps through
    EXPECT_EQ(screen(), 23);
}

// However many visits, an emptied container costs only its place in a count: nothing of it is
// kept, frames do not walk it and the state line gives all of them in one entry.
TEST_F(MainViewTest, EmptiedContainersAreKeptAsACount) {
    toMainMenu();
    std::weak_ptr<Node> firstContainer;
    for (int visit = 0; visit < 200; ++visit) {
        tap("mailn9");
        if (visit == 0) firstContainer = liveContainers(main()).at(0)->shared_from_this();
        tap("rttr1");
    }
    EXPECT_TRUE(firstContainer.expired());
    EXPECT_TRUE(liveContainers(main()).empty());
    EXPECT_EQ(describeState(stage, {})["modules"], modulesEntry(R"([{"state": "empty", "count": 200}])"));
    tap("mailn9");
    EXPECT_EQ(liveContainers(main()).size(), 1u);
    EXPECT_EQ(describeState(stage, {})["modules"], modulesEntry(R"([{"state": "empty", "count": 200}, {"state": "shown", "screen": 1}])"));
}

class MissingModuleTest : public ShellFixture {
protected:
    MissingModuleTest() : ShellFixture(false, true, "absent.so") {}
};

TEST_F(MissingModuleTest, AMissingModuleShowsNothingAndTheExitStillWorks) {
    toMainMenu();
    tap("mailn9");
    EXPECT_EQ(screen(), 30);
    EXPECT_EQ(stage.find("moduleView"), nullptr);
    tap("rttr1");
    EXPECT_EQ(screen(), 2);
}

}  // namespace
}  // namespace bodyguide::testing
