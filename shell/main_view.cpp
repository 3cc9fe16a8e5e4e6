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
        main_.setEntryAction(1, [this](PagedView&) { enterSplash(); });
        main_.setEntryAction(2, [this](PagedView&) { enterMainMenu(); });
        main_.setEntryAction(3, [this](PagedView&) { enterMuscleList(); });
        for (int k = 1; k <= 17; ++k) main_.setEntryAction(k + 3, [this, k](PagedView&) { enterExerciseScreen(k); });
        main_.setEntryAction(21, [this](PagedView&) { enterArticles(); });
        main_.setEntryAction(22, [this](PagedView&) { enterDiets(); });
        main_.setEntryAction(23, [this](PagedView&) { enterPair(1, 21); });
        main_.setEntryAction(24, [this](PagedView&) { enterPair(3, 22); });
        main_.setEntryAction(25, [this](PagedView&) { enterWorkoutTables(); });
        main_.setEntryAction(26, [this](PagedView&) { enterCalculatorList(); });
        main_.setEntryAction(27, [this](PagedView&) { backTo("back61", "backk61", 26); });
        main_.setEntryAction(28, [this](PagedView&) { enterCalorieList(); });
        main_.setEntryAction(29, [this](PagedView&) { backTo("back64", "backk64", 28); });
        main_.setEntryAction(30, [this](PagedView&) { enterHomeExercises(); });
        main_.setEntryAction(31, [this](PagedView&) { main_.goToPage(mainMenuScreen); });
    }

private:
    void go(int screen) { main_.goToPage(screen); }

    void backTo(const std::string& control, const std::string& handler, int screen) {
        onTap(main_, control, handler, [this, screen] { go(screen); });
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
        // mailn1 to mailn9 lead to these screens, in this order.
        constexpr std::array<int, 9> targets{23, 3, 25, 24, 22, 21, 26, 28, 30};
        for (int k = 1; k <= 9; ++k) {
            const int screen = targets[static_cast<std::size_t>(k - 1)];
            onTap(main_, "mailn" + std::to_string(k), "mailnn" + std::to_string(k), [this, k, screen] {
                if (k == 2) requestInterstitial(services_.ads, settings_);
                go(screen);
            });
        }
        onTap(main_, "tti2", "tti22", [this] { services_.browser.open(settings_.menuLink, newWindowTarget); });
    }

    void enterMuscleList() {
        main_.stage().selectTouchPointMode();
        for (int k = 1; k <= 17; ++k)
            onTap(main_, "b" + std::to_string(k), "bb" + std::to_string(k), [this, k] { go(k + 3); });
        backTo("back30", "backk30", mainMenuScreen);
    }

    void enterExerciseScreen(int k) {
        const std::string set = "call" + std::to_string(k);
        onTap(main_, "next" + std::to_string(k), "nextt" + std::to_string(k), [this, set] {
            if (auto* view = main_.findAs<PagedView>(set)) view->nextPage();
        });
        onTap(main_, "prv" + std::to_string(k), "prvv" + std::to_string(k), [this, set] {
            if (auto* view = main_.findAs<PagedView>(set)) view->previousPage();
        });
        backTo("back" + std::to_string(k + 1), "backk" + std::to_string(k + 1), 3);
    }

    void flipOnTap(const std::string& control, const std::string& handler, const std::string& overlay) {
        onTap(main_, control, handler, [this, overlay] {
            if (auto* view = main_.findAs<ToggleView>(overlay)) view->flip();
        });
    }

    void enterArticles() {
        main_.stage().selectTouchPointMode();
        flipOnTap("tagz3", "tagzz3", "vie3");
        backTo("back19", "backk19", mainMenuScreen);
    }

    void enterDiets() {
        backTo("back20", "backk20", mainMenuScreen);
        flipOnTap("tagz4", "tagzz4", "vie4");
    }

    // Screens 23 and 24: arrows ehm(first) forward and ehm(first + 1) back page the pair
    // ehmaa(first) and ehmaa(first + 1) together.
    void enterPair(int first, int back) {
        const std::string a = "ehmaa" + std::to_string(first), b = "ehmaa" + std::to_string(first + 1);
        onTap(main_, "ehm" + std::to_string(first), "ehmm" + std::to_string(first), [this, a, b] {
            if (auto *x = main_.findAs<PagedView>(a), *y = main_.findAs<PagedView>(b); x && y) PagedPair{*x, *y}.next();
        });
        onTap(main_, "ehm" + std::to_string(first + 1), "ehmm" + std::to_string(first + 1), [this, a, b] {
            if (auto *x = main_.findAs<PagedView>(a), *y = main_.findAs<PagedView>(b); x && y) PagedPair{*x, *y}.previous();
        });
        backTo("back" + std::to_string(back), "backk" + std::to_string(back), mainMenuScreen);
    }

    void enterWorkoutTables() {
        requestInterstitial(services_.ads, settings_);
        for (int k = 1; k <= 3; ++k)
            onTap(main_, "gad" + std::to_string(k), "gadd" + std::to_string(k), [this, k] {
                if (auto* overlay = main_.findAs<DetailOverlay>("gady1")) overlay->showDetail(k + 1);
            });
        backTo("back41", "backk41", mainMenuScreen);
    }

    // Entry K changes screen (discarding its own control) and then pages the new screen's view.
    void screenThenPage(const std::string& stem, int count, int screen, const std::string& view) {
        for (int k = 1; k <= count; ++k)
            onTap(main_, stem + std::to_string(k), stem + "t" + std::to_string(k), [this, k, screen, view] {
                go(screen);
                if (auto* target = main_.findAs<PagedView>(view)) target->goToPage(k);
            });
    }

    void enterCalculatorList() {
        screenThenPage("adwat", 6, 27, "adwaty1");
        backTo("back60", "backk60", mainMenuScreen);
    }

    void enterCalorieList() {
        screenThenPage("sarat", 17, 29, "gadwel1");
        backTo("back63", "backk63", mainMenuScreen);
    }

    // Screen 30: a new container on top of everything, loading the module in the background.
    void enterHomeExercises() {
        onTap(main_, "rttr1", "rttrr1", [this] {
            if (auto container = latestContainer_.lock()) services_.modules.unload(*container);
            go(31);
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
        splash.setEntryAction(50, [](PagedView& v) { v.stage().root()->goToPage(mainMenuScreen); });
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
