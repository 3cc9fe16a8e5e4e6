// A small scene (tests/fixtures/scene) and a font service that records what it was asked.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "views/font_catalog.h"
#include "views/paged_view.h"
#include "views/scene_loader.h"
#include "views/stage.h"
#include "views/view_kinds.h"

namespace bodyguide::testing {

class RecordingFonts : public FontService {
public:
    bool isAvailable(const std::string& resource) override {
        checks.push_back(resource);
        return !unavailable.count(resource);
    }
    void registerFont(const std::string& resource) override {
        registrations.push_back(resource);
        registered.insert(resource);
    }

    std::set<std::string> unavailable;
    std::vector<std::string> checks;
    std::vector<std::string> registrations;
    std::set<std::string> registered;
};

class SceneFixture : public ::testing::Test {
protected:
    SceneFixture() : catalog(FontCatalog::load(BODYGUIDE_FIXTURES "/fonts.json")), loader(BODYGUIDE_FIXTURES "/scene", catalog) {
        wireNothing(stage);
    }

    // The behaviours the fixture scene names, doing nothing until a test gives them code.
    static void wireNothing(Stage& on) {
        for (const char* key : {"main", "splash", "panel", "book", "four"}) on.setBehaviour(key, [](PagedView&) {});
    }

    // Counts every entry of `pages` of views wired by `key`, as "name:page".
    void countEntries(const std::string& key, int pages, bool holdOnPage1 = true) {
        stage.setBehaviour(key, [this, pages, holdOnPage1](PagedView& view) {
            for (int page = 1; page <= pages; ++page)
                view.setEntryAction(page, [this, page, holdOnPage1](PagedView& v) {
                    if (page == 1 && holdOnPage1) v.hold();
                    ++entries[v.name() + ":" + std::to_string(page)];
                });
        });
    }

    PagedView& startMain() { return stage.start(loader.load("main.json")); }

    template <class T = PagedView>
    T& get(const std::string& name) {
        T* found = dynamic_cast<T*>(stage.find(name));
        if (!found) throw std::runtime_error("no live " + name);
        return *found;
    }

    // The control's tap handlers called in code: the scene model alone, with no input layer to
    // hit-test (the platform's tests and the shell's tap as a finger does).
    void callTapHandlers(const std::string& name) { stage.deliver(get<Node>(name), Event{.kind = EventKind::Tap}); }

    FontCatalog catalog;
    SceneLoader loader;
    RecordingFonts fonts;
    Stage stage{fonts};
    std::map<std::string, int> entries;
};

}  // namespace bodyguide::testing
