// bodyguide: reads the command line, wires the scene model to the platform and runs.
//
//   bodyguide [--ads demo]                            the window
//   bodyguide --headless --script FILE|- [--ads demo] a scripted run without a window
//   bodyguide --headless --shots DIR [--ads demo]     a PNG of every screen, then exit
//   bodyguide --check-content                         read every content file strictly, then exit
//
// A run reads the articles, tables, exercise sets and diet and product pages as they are first
// shown; a fault in one of them then stops the run with the same message the content check gives.
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <iostream>
#include <optional>
#include <string>

#include "app/application.h"
#include "platform/screen_shots.h"
#include "platform/window.h"
#include "views/content_error.h"

namespace {

using namespace bodyguide;

struct Options {
    bool headless = false;
    bool demoAds = false;
    bool checkContent = false;
    std::optional<std::string> script;
    std::optional<std::string> shots;
};

constexpr const char* usage =
    "usage: bodyguide [--headless (--script FILE|- | --shots DIR)] [--ads demo] | bodyguide --check-content\n";

std::optional<Options> parseOptions(int argc, char** argv) {
    Options options;
    if (argc == 2 && std::string(argv[1]) == "--check-content") {
        options.checkContent = true;
        return options;
    }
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

// Opens the script file: a regular file that can be read. Returns why not, empty when it can.
std::string openScript(const std::string& file, std::ifstream& script) {
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status)) return "does not exist";
    if (!std::filesystem::is_regular_file(status)) return "is not a regular file";
    script.open(file, std::ios::binary);
    // A file that opens may still fail its first read (a write-only file opened by root).
    if (!script.is_open() || (script.peek(), script.bad())) return "cannot be read";
    return "";
}

int runHeadless(const Options& options, Application& app) {
    if (options.shots) {
        auto settle = [&app] { app.modules().finishLoads(); };
        return writeScreenShots(app.stage(), app.renderer(), *options.shots, std::cerr, settle) ? 0 : 1;
    }
    if (*options.script == "-") return app.driver().run(std::cin, std::cout, std::cerr);
    std::ifstream script;
    std::string fault = openScript(*options.script, script);
    int code = fault.empty() ? app.driver().run(script, std::cout, std::cerr) : 2;
    if (fault.empty() && script.bad()) fault = "cannot be read", code = 2;  // a read that failed part way
    if (!fault.empty()) std::cerr << "bodyguide: cannot read the script " << *options.script << ": " << fault << '\n';
    return code;
}

// The window opens while the content loads on another thread (neither waits for the other); the
// first frame is drawn once both are done, and everything runs on this thread from then on.
int runWindow(ApplicationOptions settings, std::chrono::steady_clock::time_point started) {
    auto loading = std::async(std::launch::async, [&settings] { return std::make_unique<Application>(std::move(settings)); });
    Window window(buildTickRate());
    std::string error;
    const bool opened = window.open(error);
    std::unique_ptr<Application> loaded = loading.get();  // a content fault is thrown again here
    if (!opened) {
        std::cerr << "bodyguide: cannot open a window: " << error << '\n';
        return 1;
    }
    Application& app = *loaded;
    window.show(app.stage(), app.renderer(), app.input());
    if (std::getenv("BODYGUIDE_REPORT_START")) {
        std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - started;
        std::cerr << "first frame " << elapsed.count() << " ms after start\n";
    }
    window.run([&app] { app.modules().deliverResults(); }, [&app] { app.engine().useSpareTime(); });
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
        ApplicationOptions settings;
        settings.contentDir = executableFolder() + "/content";
        settings.moduleFolder = executableFolder();
        settings.demoAds = options->demoAds;
        settings.systemBrowser = !options->headless;  // scripted and shot runs only record addresses
        settings.tickRate = buildTickRate();
        settings.readFilesWhenShown = !options->checkContent;
        if (!options->headless && !options->checkContent) return runWindow(std::move(settings), started);
        Application app(std::move(settings));
        return options->checkContent ? 0 : runHeadless(*options, app);
    } catch (const ContentError& e) {
        std::cerr << "bodyguide: content does not load: " << e.what() << '\n';
        return 1;
    }
}
