#include "shell/main_view.h"

#include <array>
#include <functional>

#include "views/module_container.h"
#include "views/paged_view.h"
#include "views/view_kinds.h"

namespace bodyguide {

namespace {

// An interstitial request: any error it raises is caught and ignored.
void requestInterstitial(AdService& ads, const ShellSettings& settings) {
    try {
        ads.loadInterstitial(settings.interstitialUnit, true);
    } catch (...) {
    }
}

void holdOnPage1(PagedView& view) {
    view.setEntryAction(1, [](PagedView& v) { v.hold(); });
}

class MainView {
public:
    MainView(PagedView& main, const ShellServices& services, const ShellSettings& settings)
        : main_(main), services_(services), settings_(settings) {}

    void wire() {
        using namespace screen;
        main_.setEntryAction(splash, [this](PagedView&) { enterSplash(); });
        main_.setEntryAction(mainMenu, [this](PagedView&) { enterMainMenu(); });
        main_.setEntryAction(muscleList, [this](PagedView&) { enterMuscleList(); });
        for (int k = 1; k <= 17; ++k) main_.setEntryAction(exerciseOf(k), [this, k](PagedView&) { enterExerciseScreen(k); });
        main_.setEntryAction(articles, [this](PagedView&) { enterArticles(); });
        main_.setEntryAction(diets, [this](PagedView&) { enterDiets(); });
        main_.setEntryAction(warmUp, [this](PagedView&) { enterPair(warmUpPair); });
        main_.setEntryAction(supplements, [this](PagedView&) { enterPair(supplementsPair); });
        main_.setEntryAction(workoutTables, [this](PagedView&) { enterWorkoutTables(); });
        main_.setEntryAction(calculatorList, [this](PagedView&) { enterCalculatorList(); });
        main_.setEntryAction(calculator, [this](PagedView&) { backTo({"back61", "backk61", calculatorList}); });
        main_.setEntryAction(calorieList, [this](PagedView&) { enterCalorieList(); });
        main_.setEntryAction(calorieTable, [this](PagedView&) { backTo({"back64", "backk64", calorieList}); });
        main_.setEntryAction(homeExercises, [this](PagedView&) { enterHomeExercises(); });
        main_.setEntryAction(leavingHome, [this](PagedView&) { go(mainMenu); });
    }

private:
    // A control, the name of its tap handler, and the screen the tap goes to.
    struct Link {
        const char* control;
        const char* handler;
        int target;
    };

    // Two views paged together by a pair of arrows on one screen, and the screen's back control.
    struct Pair {
        const char* first;
        const char* second;
        const char* forward;
        const char* forwardHandler;
        const char* backward;
        const char* backwardHandler;
        Link back;
    };

    static constexpr Link mainMenuEntries[] = {
        {"mailn1", "mailnn1", screen::warmUp},        {"mailn2", "mailnn2", screen::muscleList},
        {"mailn3", "mailnn3", screen::workoutTables}, {"mailn4", "mailnn4", screen::supplements},
        {"mailn5", "mailnn5", screen::diets},         {"mailn6", "mailnn6", screen::articles},
        {"mailn7", "mailnn7", screen::calculatorList}, {"mailn8", "mailnn8", screen::calorieList},
        {"mailn9", "mailnn9", screen::homeExercises},
    };
    static constexpr Pair warmUpPair{"ehmaa1", "ehmaa2", "ehm1", "ehmm1", "ehm2", "ehmm2", {"back21", "backk21", screen::mainMenu}};
    static constexpr Pair supplementsPair{"ehmaa3", "ehmaa4", "ehm3", "ehmm3", "ehm4", "ehmm4",
                                          {"back22", "backk22", screen::mainMenu}};

    void go(int target) { main_.goToPage(target); }

    void backTo(const Link& link) {
        const int target = link.target;
        onTap(main_, link.control, link.handler, [this, target] { go(target); });
    }

    // Screen 1: the advertising start, then hold. The banner calls are guarded too: an error
    // there must not leave the main view moving on screen by screen.
    void enterSplash() {
        try {
            if (services_.ads.isSupported()) {
                services_.ads.initialise(settings_.bannerUnit);
                services_.ads.showAdvert(AdKind::Banner, AdHorizontal::Right, AdVertical::Bottom);
            }
        } catch (...) {
        }
        main_.hold();
    }

    void enterMainMenu() {
        main_.stage().selectTouchPointMode();
        for (const Link& entry : mainMenuEntries) {
            const int target = entry.target;
            const bool gymEntry = target == screen::muscleList;  // the one entry that requests an interstitial
            onTap(main_, entry.control, entry.handler, [this, target, gymEntry] {
                if (gymEntry) requestInterstitial(services_.ads, settings_);
                go(target);
            });
        }
        onTap(main_, "tti2", "tti22", [this] { services_.browser.open(settings_.menuLink, newWindowTarget); });
    }

    void enterMuscleList() {
        main_.stage().selectTouchPointMode();
        for (int k = 1; k <= 17; ++k)
            onTap(main_, "b" + std::to_string(k), "bb" + std::to_string(k), [this, k] { go(screen::exerciseOf(k)); });
        backTo({"back30", "backk30", screen::mainMenu});
    }

    void enterExerciseScreen(int k) {
        const std::string set = "call" + std::to_string(k);
        onTap(main_, "next" + std::to_string(k), "nextt" + std::to_string(k), [this, set] {
            if (auto* view = main_.findAs<PagedView>(set)) view->nextPage();
        });
        onTap(main_, "prv" + std::to_string(k), "prvv" + std::to_string(k), [this, set] {
            if (auto* view = main_.findAs<PagedView>(set)) view->previousPage();
        });
        // Muscle K's screen has the back control back(K + 1).
        const std::string back = "back" + std::to_string(k + 1), handler = "backk" + std::to_string(k + 1);
        backTo({back.c_str(), handler.c_str(), screen::muscleList});
    }

    void flipOnTap(const std::string& control, const std::string& handler, const std::string& overlay) {
        onTap(main_, control, handler, [this, overlay] {
            if (auto* view = main_.findAs<ToggleView>(overlay)) view->flip();
        });
    }

    void enterArticles() {
        main_.stage().selectTouchPointMode();
        flipOnTap("tagz3", "tagzz3", "vie3");
        backTo({"back19", "backk19", screen::mainMenu});
    }

    void enterDiets() {
        backTo({"back20", "backk20", screen::mainMenu});
        flipOnTap("tagz4", "tagzz4", "vie4");
    }

    // Screens 23 and 24: one pair of arrows pages the two views of the pair together.
    void enterPair(const Pair& pair) {
        const std::string a = pair.first, b = pair.second;
        onTap(main_, pair.forward, pair.forwardHandler, [this, a, b] {
            if (auto *x = main_.findAs<PagedView>(a), *y = main_.findAs<PagedView>(b); x && y) PagedPair{*x, *y}.next();
        });
        onTap(main_, pair.backward, pair.backwardHandler, [this, a, b] {
            if (auto *x = main_.findAs<PagedView>(a), *y = main_.findAs<PagedView>(b); x && y) PagedPair{*x, *y}.previous();
        });
        backTo(pair.back);
    }

    void enterWorkoutTables() {
        requestInterstitial(services_.ads, settings_);
        for (int k = 1; k <= 3; ++k)
            onTap(main_, "gad" + std::to_string(k), "gadd" + std::to_string(k), [this, k] {
                if (auto* overlay = main_.findAs<DetailOverlay>("gady1")) overlay->showDetail(k + 1);
            });
        backTo({"back41", "backk41", screen::mainMenu});
    }

    // Entry K changes screen (discarding its own control) and then pages the new screen's view.
    void screenThenPage(const std::string& stem, int count, int target, const std::string& view) {
        for (int k = 1; k <= count; ++k)
            onTap(main_, stem + std::to_string(k), stem + "t" + std::to_string(k), [this, k, target, view] {
                go(target);
                if (auto* target = main_.findAs<PagedView>(view)) target->goToPage(k);
            });
    }

    void enterCalculatorList() {
        screenThenPage("adwat", 6, screen::calculator, "adwaty1");
        backTo({"back60", "backk60", screen::mainMenu});
    }

    void enterCalorieList() {
        screenThenPage("sarat", 17, screen::calorieTable, "gadwel1");
        backTo({"back63", "backk63", screen::mainMenu});
    }

    // Screen 30: a new container on top of everything, loading the module in the background.
    void enterHomeExercises() {
        onTap(main_, "rttr1", "rttrr1", [this] {
            if (auto container = latestContainer_.lock()) services_.modules.unload(*container);
            go(screen::leavingHome);
        });
        auto container = services_.modules.createContainer("myLoader");
        latestContainer_ = container;
        services_.modules.load(*container);
        main_.addChild(container);
    }

    PagedView& main_;
    ShellServices services_;
    const ShellSettings& settings_;
    std::weak_ptr<ModuleContainer> latestContainer_;
};

void installShellViews(Stage& stage, const ShellServices& services, const ShellSettings& settings) {
    stage.setBehaviour("splash", [](PagedView& splash) {
        // No page-1 action: the splash plays on; page 50 sends the main view to the menu.
        splash.setEntryAction(50, [](PagedView& v) { v.stage().root()->goToPage(screen::mainMenu); });
    });
    stage.setBehaviour("loli3", [services, &settings](PagedView& panel) {
        holdOnPage1(panel);
        panel.setEntryAction(2, [services, &settings](PagedView& v) {
            onTap(v, "backa231", "bbacka231", [&v] {
                if (auto* self = v.stage().root()->findAs<DetailOverlay>("loli3")) self->returnToRest();
            });
            onTap(v, "download323", "ddownload323",
                  [services, &settings] { services.browser.open(settings.downloadLink, newWindowTarget); });
        });
    });
    stage.setBehaviour("lol1", [services, &settings](PagedView& panel) {
        holdOnPage1(panel);
        panel.setEntryAction(2, [services, &settings](PagedView& v) {
            const std::array<const std::string*, 4> links{&settings.socialPage, &settings.videoChannel, &settings.blog,
                                                          &settings.storePage};
            for (int k = 1; k <= 4; ++k) {
                const std::string& address = *links[static_cast<std::size_t>(k - 1)];
                onTap(v, "u" + std::to_string(k), "uu" + std::to_string(k),
                      [services, &address] { services.browser.open(address, newWindowTarget); });
            }
        });
    });
    stage.setBehaviour("rest", holdOnPage1);
}

}  // namespace

void installShell(Stage& stage, const ShellServices& services, const ShellSettings& settings) {
    // The main view's wiring lives as long as the stage's behaviours do: for the whole run.
    auto wiring = std::make_shared<std::unique_ptr<MainView>>();
    stage.setBehaviour("main", [wiring, services, &settings](PagedView& main) {
        *wiring = std::make_unique<MainView>(main, services, settings);
        (*wiring)->wire();
    });
    installShellViews(stage, services, settings);
}

}  // namespace bodyguide
