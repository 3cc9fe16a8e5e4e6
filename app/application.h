// Application: the whole program on one engine: the services it talks to (advertising, the
// browser opener, the module loader), its build settings, and the main view started on screen 1.
// The program, its tests and its benchmarks all build it this one way; only the options differ.
#pragma once

#include <memory>
#include <string>

#include "platform/ads.h"
#include "platform/browser.h"
#include "platform/engine.h"
#include "platform/module_loader.h"
#include "platform/state_report.h"
#include "shell/main_view.h"

namespace bodyguide {

struct ApplicationOptions {
    std::string contentDir;    // the content folder (scene files, font map, fonts, pictures)
    std::string moduleFolder;  // the folder the module file is looked for in
    std::string moduleFile;    // empty: the build setting
    // Advertising: the service to use; null means unsupported.
    std::unique_ptr<RecordedAds> ads;
    bool demoAds = false;         // the placeholder adverts drawn over the stage (replaces `ads`)
    bool systemBrowser = false;   // hand addresses to the system browser; otherwise only record them
    std::optional<ShellSettings> settings;  // empty: the build settings
    int tickRate = 30;
    // Articles, tables, exercise sets and the diet and product pages read from their files when
    // first shown (the program), or every file read strictly at start (the default: tests, the
    // content check).
    bool readFilesWhenShown = false;
};

// The advertising units and outside addresses the build was configured with.
ShellSettings buildSettings();
int buildTickRate();

class Application {
public:
    // Loads the content and starts the main view; a content fault is a ContentError.
    explicit Application(ApplicationOptions options);
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    Engine& engine() { return engine_; }
    Stage& stage() { return engine_.stage; }
    PagedView& main() { return *engine_.stage.root(); }
    HeadlessDriver& driver() { return engine_.driver; }
    Renderer& renderer() { return engine_.renderer; }
    InputRouter& input() { return engine_.input; }
    RecordedAds& ads() { return *ads_; }
    RecordingBrowser& browser() { return *browser_; }
    ModuleLoader& modules() { return modules_; }
    const ShellSettings& settings() const { return settings_; }
    StateExtras stateExtras() const;

private:
    Engine engine_;
    std::unique_ptr<RecordedAds> ads_;
    std::unique_ptr<RecordingBrowser> browser_;
    ModuleLoader modules_;
    ShellSettings settings_;
};

}  // namespace bodyguide
