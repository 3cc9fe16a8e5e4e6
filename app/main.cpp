// bodyguide: reads the command line, wires the scene model to the platform and runs.
//
//   bodyguide [--ads demo]                            the window
//   bodyguide --headless --script FILE|- [--ads demo] a scripted run without a window
//   bodyguide --headless --shots DIR [--ads demo]     a PNG of every screen, then exit
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "app/wiring.h"
#include "platform/ads.h"
#include "platform/browser.h"
#include "platform/font_registry.h"
#include "platform/headless_driver.h"
#include "platform/input_router.h"
#include "platform/pictures.h"
#include "platform/state_report.h"
#include "platform/renderer.h"
#include "platform/screen_shots.h"
#include "platform/text_engine.h"
#include "platform/window.h"
#include "platform/module_loader.h"
#include "shell/main_view.h"
#include "views/content_error.h"
#include "views/font_catalog.h"
#include "views/paged_view.h"
#include "views/scene_loader.h"
#include "views/stage.h"

namespace {

using namespace bodyguide;

struct Options {
    bool headless = false;
    bool demoAds = false;
    std::optional<std::string> script;
    std::optional<std::string> shots;
};

constexpr const char* usage =
    "usage: bodyguide [--headless (--script FILE|- | --shots DIR)] [--ads demo]\n";

std::optional<Options> parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--ads" && i + 1 < argc && std::string(argv[i + 1]) == "demo") {
            options.demoAds = true;
            ++i;
        } else if ((arg == "--script" || arg == "--shots") && i + 1 < argc) {
            (arg == "--script" ? options.script : options.shots) = argv[++i];
        } else {
            return std::nullopt;
        }
    }
    if (options.headless == !(options.script || options.shots)) return std::nullopt;
    if (options.script && options.shots) return std::nullopt;
    return options;
}

// Content and the module file live beside the executable, never found through the working
// directory or a search path.
std::string executableFolder() {
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return ".";
    std::string exe(path, static_cast<std::size_t>(length));
    return exe.substr(0, exe.rfind('/'));
}

ShellSettings buildSettings() {
    return {BODYGUIDE_BANNER_UNIT, BODYGUIDE_INTERSTITIAL_UNIT, BODYGUIDE_LINK_MENU, BODYGUIDE_LINK_DOWNLOAD,
            BODYGUIDE_LINK_SOCIAL, BODYGUIDE_LINK_VIDEO, BODYGUIDE_LINK_BLOG, BODYGUIDE_LINK_STORE};
}

// Everything one run needs, wired together; the fields are declared in the order they depend
// on each other, so they are built and torn down in the right order.
struct Program {
    Program(const Options& options, const std::string& folder)
        : content(folder + "/content"),
          catalog(FontCatalog::load(content + "/fonts.json")),
          fonts(catalog, content),
          text(fonts, catalog),
          pictures(content),
          stage(fonts),
          loader(content, catalog),
          renderer(text, pictures, fonts),
          input(stage),
          modules(stage, folder, BODYGUIDE_MODULE_FILE, content),
          settings(buildSettings()) {
        if (options.demoAds) {
            auto demo = std::make_unique<DemoAds>();
            DemoAds* shown = demo.get();
            renderer.setOverlay({[shown](cairo_t* cr) { shown->draw(cr); }, [shown] { return shown->revision(); }});
            input.setPressFilter([shown](Point at) { return shown->takesPress(at); });
            ads = std::move(demo);
        } else {
            ads = std::make_unique<UnsupportedAds>();
        }
        startApplication(stage, loader, &text, ShellServices{*ads, browser, modules}, settings);
    }

    StateExtras extras() const {
        return {[this] { return nlohmann::json(browser.opened()); }, [this] { return nlohmann::json(ads->calls()); }};
    }

    std::string content;
    FontCatalog catalog;
    FontRegistry fonts;
    TextEngine text;
    PictureCache pictures;
    Stage stage;
    SceneLoader loader;
    Renderer renderer;
    InputRouter input;
    SystemBrowser browser;
    std::unique_ptr<RecordedAds> ads;
    ModuleLoader modules;
    ShellSettings settings;
};

int runHeadless(const Options& options, Program& program) {
    if (options.shots) return writeScreenShots(program.stage, program.renderer, *options.shots, std::cerr) ? 0 : 1;
    HeadlessDriver driver(program.stage, program.input, program.renderer, BODYGUIDE_TICK_RATE);
    driver.setStateExtras(program.extras());
    driver.setBetweenCommands([&program] { program.modules.finishLoads(); });
    if (*options.script == "-") return driver.run(std::cin, std::cout, std::cerr);
    std::ifstream script(*options.script);
    if (!script) {
        std::cerr << "cannot read script " << *options.script << '\n';
        return 2;
    }
    return driver.run(script, std::cout, std::cerr);
}

int runWindow(Program& program, std::chrono::steady_clock::time_point started) {
    Window window(program.stage, program.renderer, program.input, BODYGUIDE_TICK_RATE);
    std::string error;
    if (!window.open(error)) {
        std::cerr << "bodyguide: cannot open a window: " << error << '\n';
        return 1;
    }
    if (std::getenv("BODYGUIDE_REPORT_START")) {
        std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - started;
        std::cerr << "first frame " << elapsed.count() << " ms after start\n";
    }
    window.run([&program] { program.modules.deliverResults(); });
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    std::optional<Options> options = parseOptions(argc, argv);
    if (!options) {
        std::fputs(usage, stderr);
        return 2;
    }
    try {
        Program program(*options, executableFolder());
        return options->headless ? runHeadless(*options, program) : runWindow(program, started);
    } catch (const ContentError& e) {
        std::cerr << "bodyguide: content does not load: " << e.what() << '\n';
        return 1;
    }
}
