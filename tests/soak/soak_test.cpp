// Random input through the real main view: a seeded run keeps every invariant, its script
// replays to the same state, and each invariant the run checks does catch its fault.
//
//   BODYGUIDE_SOAK_EVENTS        events in the run (default 2000)
//   BODYGUIDE_SOAK_SEED          its seed (default 1)
//   BODYGUIDE_SOAK_INVALID_UTF8  0: leave invalid UTF-8 out of the typed strings (typed by default)
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "tests/soak/soak_run.h"
#include "views/paged_view.h"
#include "views/view_kinds.h"

namespace bodyguide::soak {
namespace {

long numberFromEnvironment(const char* name, long fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value <= 0) throw std::invalid_argument(std::string(name) + " must be a positive number");
    return value;
}

bool invalidUtf8Asked() {
    const char* invalid = std::getenv("BODYGUIDE_SOAK_INVALID_UTF8");
    return !invalid || std::string(invalid) != "0";
}

std::string scriptFile(std::uint64_t seed) {
    return std::string(BODYGUIDE_SOAK_OUT) + "/soak-seed-" + std::to_string(seed) + ".script";
}

TEST(Soak, RandomInputKeepsEveryInvariant) {
    SoakOptions options;
    options.events = numberFromEnvironment("BODYGUIDE_SOAK_EVENTS", 2000);
    options.seed = static_cast<std::uint64_t>(numberFromEnvironment("BODYGUIDE_SOAK_SEED", 1));
    options.invalidUtf8 = invalidUtf8Asked();
    options.scriptFile = scriptFile(options.seed);
    std::cerr << "soak: seed " << options.seed << ", " << options.events << " events, script " << options.scriptFile
              << '\n';

    Application app(headlessOptions());
    const SoakResult result = runSoak(app, options);
    ASSERT_TRUE(result.failure.empty()) << result.failure;
    EXPECT_EQ(result.events, options.events);
    std::cerr << "soak: " << result.events << " events, " << result.screensSeen.size() << " of 31 screens seen\n";
}

// The script a run leaves, run by a fresh application, ends in the same state line (lines the
// driver refused included, as comments).
TEST(Soak, TheScriptReplaysToTheSameState) {
    SoakOptions options;
    options.seed = 7;
    options.events = 1500;
    options.invalidUtf8 = invalidUtf8Asked();
    options.scriptFile = scriptFile(options.seed) + ".replay";
    std::string lastState;
    {
        Application app(headlessOptions());
        const SoakResult result = runSoak(app, options);
        ASSERT_TRUE(result.failure.empty()) << result.failure;
        ASSERT_GT(result.screensSeen.size(), 3u) << "the run never left the first screens";
        lastState = result.lastState;
    }
    Application fresh(headlessOptions());
    std::ifstream script(options.scriptFile);
    std::ostringstream out, errors;
    ASSERT_EQ(fresh.driver().run(script, out, errors), 0) << errors.str();
    std::istringstream lines(out.str());
    std::string line, last;
    while (std::getline(lines, line)) last = line + "\n";
    EXPECT_EQ(last, lastState);
}

// Each fault, made by hand on a started application, is named by the checks.
TEST(Soak, EachInvariantCatchesItsFault) {
    const struct {
        const char* fault;
        std::function<void(Application&, nlohmann::json&)> make;
        std::string expected;
    } cases[] = {
        {"the warm-up pair out of step",
         [](Application& app, nlohmann::json&) {
             app.main().goToPage(23);
             app.main().findAs<PagedView>("ehmaa1")->nextPage();
         },
         "ehmaa1 is on page 2, ehmaa2 on page 1"},
        {"a result that is no number",
         [](Application& app, nlohmann::json&) {
             app.main().goToPage(27);
             app.main().findAs<PagedView>("adwaty1")->findBlock("adwa4")->replaceText("12 kcal");
         },
         "adwaty1/adwa4 shows \"12 kcal\", neither a number nor a message"},
        {"an address nobody configured",
         [](Application& app, nlohmann::json&) { app.browser().open("https://elsewhere.example/", newWindowTarget); },
         "opened \"https://elsewhere.example/\", which is not a configured address"},
        {"a module left shown after screen 30",
         [](Application& app, nlohmann::json&) {
             app.main().goToPage(30);
             app.modules().finishLoads();
             app.main().goToPage(2);
         },
         "a module container is not empty on screen 2"},
        {"two modules shown",
         [](Application& app, nlohmann::json&) {
             for (int visit = 0; visit < 2; ++visit) {
                 app.main().goToPage(2);
                 app.main().goToPage(30);
                 app.modules().finishLoads();
             }
         },
         "2 module containers are not empty"},
        {"a screen past the last",
         [](Application&, nlohmann::json& state) { state["screen"] = 32; },
         "the screen is 32, not one of 1 to 31"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        Application app(headlessOptions());
        for (int i = 0; i < 49; ++i) app.stage().tick();
        nlohmann::json changes = nlohmann::json::object();
        c.make(app, changes);
        nlohmann::json state = nlohmann::json::parse(describeState(app.stage(), app.stateExtras()).dump());
        for (const auto& [key, value] : changes.items()) state[key] = value;
        const std::vector<std::string> broken = brokenInvariants(app, state);
        EXPECT_NE(std::find(broken.begin(), broken.end(), c.expected), broken.end())
            << ::testing::PrintToString(broken);
    }
}

}  // namespace
}  // namespace bodyguide::soak
