// The real application on the real content, with recording services in place of the platform's.
#pragma once

#include <gtest/gtest.h>

#include "app/application.h"

namespace bodyguide::testing {

// Settings of the tests' own, so that what the links open is told apart from the build's.
inline ShellSettings testSettings() {
    return {"unit/banner", "unit/interstitial", "https://menu.example/", "https://download.example/",
            "https://social.example/", "https://video.example/", "https://blog.example/", "https://store.example/"};
}

inline ApplicationOptions testOptions(bool adsSupported = false, bool interstitialThrows = true,
                                      const char* moduleFile = "123.so", const char* moduleFolder = BODYGUIDE_TEST_MODULES) {
    ApplicationOptions options;
    options.contentDir = BODYGUIDE_BUILT_CONTENT;
    options.moduleFolder = moduleFolder;
    options.moduleFile = moduleFile;
    options.ads = std::make_unique<ScriptedAds>(adsSupported, interstitialThrows);
    options.settings = testSettings();
    return options;
}

class ShellFixture : public ::testing::Test {
protected:
    explicit ShellFixture(bool adsSupported = false, bool interstitialThrows = true, const char* moduleFile = "123.so",
                          const char* moduleFolder = BODYGUIDE_TEST_MODULES)
        : app(testOptions(adsSupported, interstitialThrows, moduleFile, moduleFolder)) {}

    PagedView& main() { return app.main(); }
    int screen() { return main().currentPage(); }

    template <class T = PagedView>
    T& get(const std::string& name) {
        T* found = dynamic_cast<T*>(stage.find(name));
        if (!found) throw std::runtime_error("no live " + name + " on screen " + std::to_string(screen()));
        return *found;
    }

    // A finger's tap aimed at the named control, through hit-testing: a failure when it reaches
    // anything else. Module loads finish in between.
    void tap(const std::string& name) {
        modules.finishLoads();
        if (std::string missed = tapMisses(name); !missed.empty())
            ADD_FAILURE() << "tap " << name << " on screen " << screen() << ": " << missed;
        modules.finishLoads();
    }

    // The control's tap handlers called in code, for a control no finger can reach (one an open
    // overlay covers): what its handlers do, not whether a finger gets there.
    void callTapHandlers(const std::string& name) { stage.deliver(get<Node>(name), Event{.kind = EventKind::Tap}); }

    // What a finger's tap aimed at the named control reaches: empty when it is the control.
    std::string tapMisses(const std::string& name) { return app.input().tapAimedAt(get<Node>(name), 0); }

    void toMainMenu() {
        for (int i = 0; i < 49; ++i) stage.tick();
    }

    Application app;
    Stage& stage = app.stage();
    ScriptedAds& ads = dynamic_cast<ScriptedAds&>(app.ads());
    RecordingBrowser& browser = app.browser();
    ModuleLoader& modules = app.modules();
    const ShellSettings& settings = app.settings();
};

}  // namespace bodyguide::testing
