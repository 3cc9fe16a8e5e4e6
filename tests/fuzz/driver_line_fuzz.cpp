// Fuzz target: one line through the headless driver on the real application. The first byte
// chooses the screen the line runs on (the main view is started afresh for every input); the rest,
// up to the first line break, is the line. After it the state line is written and the invariants
// of the random-input test are checked: a broken one aborts.
//
// With BODYGUIDE_FUZZ_WRITE_SEEDS=FOLDER the target writes its seed corpus there and exits: on
// each screen, a tap on every control the content names and shows there first, typing into every
// field, a drag of everything on the stage, and the commands that take no name.
//
// Left out: "shot" (it writes a file wherever the line says) and ticks past 1000 (no new paths
// there, only time). Lines with invalid UTF-8 are kept (the fields refuse such text) unless
// BODYGUIDE_FUZZ_INVALID_UTF8=0.
#include <dlfcn.h>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/soak/soak_run.h"

namespace {

using namespace bodyguide;

Application& application() {
    // libFuzzer reads the coverage counters of every library it has seen, the module's included,
    // after each input: the module file stays mapped for the whole run, however often it is
    // unloaded.
    static void* module = dlopen(BODYGUIDE_MODULE_FOLDER "/" BODYGUIDE_MODULE_FILE, RTLD_NOW | RTLD_NODELETE);
    static Application* app = new Application(soak::headlessOptions());
    (void)module;
    return *app;
}

bool validUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
        const unsigned char lead = byte(i);
        std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            if ((byte(i + k) & 0xC0) != 0x80) return false;
            code = (code << 6) | (byte(i + k) & 0x3F);
        }
        const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

bool leftOut(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    if (words.empty()) return false;
    if (words[0] == "shot") return true;
    if (words[0] == "tick" && words.size() == 2) {
        long count = 0;
        const auto [end, ec] = std::from_chars(words[1].data(), words[1].data() + words[1].size(), count);
        if (ec == std::errc{} && count > 1000) return true;
    }
    static const bool invalidUtf8 = [] {
        const char* v = std::getenv("BODYGUIDE_FUZZ_INVALID_UTF8");
        return !v || std::string(v) != "0";
    }();
    return !invalidUtf8 && !validUtf8(line);
}

// The main view started afresh on `screen`. Taps are let through on every screen, the splash's
// included, so that no input depends on the ones before it.
void startOn(Application& app, int screen) {
    app.stage().start(app.engine().loader.load(mainSceneFile));
    app.stage().selectTouchPointMode();
    if (screen != 1) app.main().goToPage(screen);
    app.modules().finishLoads();
}

void writeSeeds(const std::string& folder) {
    Application& app = application();
    int count = 0;
    auto seed = [&](int screen, const std::string& line) {
        std::ofstream(folder + "/seed-" + std::to_string(++count)) << static_cast<char>(screen - 1) << line;
    };
    std::set<std::string> seen;
    for (int screen = 1; screen <= 31; ++screen) {
        startOn(app, screen);
        const soak::Shown shown = soak::shownNow(app);
        for (const std::string& name : shown.controls)
            if (seen.insert(name).second) seed(screen, "tap " + name);
        for (const std::string& name : shown.fields)
            if (seen.insert("type " + name).second) seed(screen, "type " + name + " 80");
        for (const std::string& name : shown.onStage)
            if (seen.insert("drag " + name).second) seed(screen, "drag " + name + " 0 -200");
    }
    for (const char* line : {"tick", "tick 50", "tap 400 240", "down 400 240", "up 400 240", "move 10 10", "state"})
        seed(2, line);
    std::fprintf(stderr, "%d seeds written to %s\n", count, folder.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* folder = std::getenv("BODYGUIDE_FUZZ_WRITE_SEEDS")) {
        writeSeeds(folder);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int screen = 1 + data[0] % 31;
    std::string line(reinterpret_cast<const char*>(data) + 1, size - 1);
    line = line.substr(0, line.find('\n'));
    if (leftOut(line)) return 0;

    Application& app = application();
    startOn(app, screen);

    std::istringstream script(line + "\n");
    std::ostringstream out, errors;
    app.driver().run(script, out, errors);  // a line the driver refuses is an answer too

    std::istringstream ask("state\n");
    std::ostringstream state;
    if (app.driver().run(ask, state, errors) != 0) {
        std::fprintf(stderr, "the state command failed: %s\n", errors.str().c_str());
        std::abort();
    }
    const std::vector<std::string> broken = soak::brokenInvariants(app, nlohmann::json::parse(state.str()));
    for (const std::string& b : broken) std::fprintf(stderr, "broken: %s\n", b.c_str());
    if (!broken.empty()) std::abort();
    return 0;
}
