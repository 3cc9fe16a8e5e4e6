#include "app/application.h"

#include "articles/article_reader.h"
#include "exercises/exercise_set.h"
#include "sections/calculator_view.h"
#include "sections/drag_tables.h"
#include "sections/overlay_menu.h"
#include "sections/reference_pages.h"
#include "sections/supplements.h"

namespace bodyguide {

ShellSettings buildSettings() {
    return {BODYGUIDE_BANNER_UNIT, BODYGUIDE_INTERSTITIAL_UNIT, BODYGUIDE_LINK_MENU, BODYGUIDE_LINK_DOWNLOAD,
            BODYGUIDE_LINK_SOCIAL, BODYGUIDE_LINK_VIDEO, BODYGUIDE_LINK_BLOG, BODYGUIDE_LINK_STORE};
}

int buildTickRate() { return BODYGUIDE_TICK_RATE; }

namespace {

std::string moduleFileOf(const ApplicationOptions& options) {
    return options.moduleFile.empty() ? BODYGUIDE_MODULE_FILE : options.moduleFile;
}

std::unique_ptr<RecordedAds> chooseAds(ApplicationOptions& options) {
    if (options.demoAds) return std::make_unique<DemoAds>();
    if (options.ads) return std::move(options.ads);
    return std::make_unique<UnsupportedAds>();
}

std::unique_ptr<RecordingBrowser> chooseBrowser(bool system) {
    if (system) return std::make_unique<SystemBrowser>();
    return std::make_unique<RecordingBrowser>();
}

// Registers the content kinds and the code of every view, then starts the main view.
void startMainView(Engine& engine, const ShellServices& services, const ShellSettings& settings, bool filesWhenShown) {
    engine.loader.readFilesWhenShown(filesWhenShown);
    addExerciseSetKind(engine.loader);
    addReferencePageKinds(engine.loader);
    addArticleKind(engine.loader);
    addTableKinds(engine.loader);
    ViewSpecPtr root = engine.loader.load(mainSceneFile);  // a content fault stops here, before anything runs
    installExerciseSetBehaviour(engine.stage);
    installCalculatorView(engine.stage);
    installSectionMenus(engine.stage, screen::mainMenu);
    installSupplements(engine.stage);
    installArticleReader(engine.stage);
    installDragTables(engine.stage);
    installShell(engine.stage, services, settings);
    engine.stage.start(root);
}

}  // namespace

Application::Application(ApplicationOptions options)
    : engine_(options.contentDir, options.tickRate),
      ads_(chooseAds(options)),
      browser_(chooseBrowser(options.systemBrowser)),
      modules_(engine_.stage, options.moduleFolder, moduleFileOf(options),
               modulePackageFolder(options.moduleFolder, moduleFileOf(options))),
      settings_(options.settings ? *options.settings : buildSettings()) {
    if (auto* demo = dynamic_cast<DemoAds*>(ads_.get())) {
        engine_.renderer.setOverlay({[demo](cairo_t* cr) { demo->draw(cr); }, [demo] { return demo->revision(); }});
        engine_.input.setPressFilter([demo](Point at) { return demo->takesPress(at); });
    }
    engine_.driver.setStateExtras(stateExtras());
    engine_.driver.setBetweenCommands([this] { modules_.finishLoads(); });
    startMainView(engine_, ShellServices{*ads_, *browser_, modules_}, settings_, options.readFilesWhenShown);
}

StateExtras Application::stateExtras() const {
    return {[this] { return nlohmann::json(browser_->opened()); }, [this] { return nlohmann::json(ads_->calls()); }};
}

}  // namespace bodyguide
