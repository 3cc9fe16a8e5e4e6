// A seeded random-input run through the real main view, driven by the headless driver's commands.
//
// The generator picks each command from what is shown when it is picked: taps by name and at
// random points, touch-begin and touch-end by name and by point, drags, typed strings and ticks.
// Every command goes through HeadlessDriver, and the run writes each line to its script file as it
// goes, so a failing seed (or a crash) leaves the script that reproduces it. After every chunk the
// run asks for the state line and checks the invariants that must hold on every screen.
#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/application.h"

namespace bodyguide::soak {

// The application as `bodyguide --headless` builds it, so that a script replays the same there:
// the real content and module file, build settings, unsupported advertising, a recording browser.
ApplicationOptions headlessOptions();

// The controls and fields the driver reaches by name now: named, live, and the first of their
// name that a lookup finds.
struct Shown {
    std::vector<std::string> controls;  // take taps or touches, and a finger's tap aimed at them reaches them
    std::vector<std::string> fields;    // number fields
    std::vector<std::string> onStage;   // controls and fields with a part on the stage
};
Shown shownNow(Application& app);

// What is wrong with the application and its state line, one message per broken invariant.
std::vector<std::string> brokenInvariants(Application& app, const nlohmann::json& state);

struct SoakOptions {
    std::uint64_t seed = 1;
    long events = 2000;            // driver commands, state lines not counted
    int chunk = 25;                // events between checks
    bool invalidUtf8 = false;      // type invalid UTF-8 as well
    std::string scriptFile;        // every line run, written as it runs
};

// Picks the next command from what the application shows now.
class InputGenerator {
public:
    InputGenerator(std::uint64_t seed, bool invalidUtf8) : random_(seed), invalidUtf8_(invalidUtf8) {}
    std::string next(Application& app);
    // Whether the driver may refuse the last command: it types invalid UTF-8, which the field may
    // refuse whole.
    bool mayBeRefused() const { return typedInvalid_; }

private:
    std::uint64_t below(std::uint64_t n) { return random_() % n; }
    bool chance(int percent) { return below(100) < static_cast<std::uint64_t>(percent); }
    std::string point();
    std::string typedText();
    std::string tickCommand();
    std::string pickControl(const std::vector<std::string>& names);

    std::mt19937_64 random_;
    bool invalidUtf8_;
    bool typedInvalid_ = false;
    bool fingerDown_ = false;  // a down has been sent and no up yet
    std::string downName_;     // the control the finger went down on, if by name
    std::map<std::string, long> taps_;  // taps by name so far
};

struct SoakResult {
    long events = 0;
    std::string failure;             // empty: every check held
    std::string lastState;           // the last state line
    std::vector<int> screensSeen;    // every screen shown after some event, in order of first sight
};

SoakResult runSoak(Application& app, const SoakOptions& options);

}  // namespace bodyguide::soak
