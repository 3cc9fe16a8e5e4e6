// The real main view on the real content, with recording services in place of the platform's.
#pragma once

#include <gtest/gtest.h>

#include "app/wiring.h"
#include "platform/ads.h"
#include "platform/browser.h"
#include "platform/module_loader.h"
#include "shell/main_view.h"
#include "tests/views/scene_fixture.h"

namespace bodyguide::testing {

class ShellFixture : public ::testing::Test {
protected:
    explicit ShellFixture(bool adsSupported = false, bool interstitialThrows = true,
                          const char* moduleFile = "123.so")
        : catalog(FontCatalog::load(BODYGUIDE_BUILT_CONTENT "/fonts.json")),
          loader(BODYGUIDE_BUILT_CONTENT, catalog),
          ads(adsSupported, interstitialThrows),
          modules(stage, BODYGUIDE_TEST_MODULES, moduleFile, BODYGUIDE_BUILT_CONTENT) {
        settings = {"unit/banner", "unit/interstitial", "https://menu.example/", "https://download.example/",
                    "https://social.example/", "https://video.example/", "https://blog.example/", "https://store.example/"};
        startApplication(stage, loader, nullptr, ShellServices{ads, browser, modules}, settings);
    }

    PagedView& main() { return *stage.root(); }
    int screen() { return main().currentPage(); }

    template <class T = PagedView>
    T& get(const std::string& name) {
        T* found = dynamic_cast<T*>(stage.find(name));
        if (!found) throw std::runtime_error("no live " + name + " on screen " + std::to_string(screen()));
        return *found;
    }

    // A tap on the named control, as the platform delivers it; module loads finish in between.
    void tap(const std::string& name) {
        modules.finishLoads();
        stage.deliver(get<Node>(name), Event{.kind = EventKind::Tap});
        modules.finishLoads();
    }

    void toMainMenu() {
        for (int i = 0; i < 49; ++i) stage.tick();
    }

    RecordingFonts fonts;
    Stage stage{fonts};
    FontCatalog catalog;
    SceneLoader loader;
    ScriptedAds ads;
    RecordingBrowser browser;
    ModuleLoader modules;
    ShellSettings settings;
};

}  // namespace bodyguide::testing
