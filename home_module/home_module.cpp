// The home-exercise module: a loadable file of its own whose one entry point builds the module
// view. Its eight screens are a menu of seven muscle groups and, on screens 2 to 8, one page set
// each with its next, previous and back controls. Its content is its package's, the folder the
// host names beside the module file: the scene, the sets, the font map and the fonts. Every node
// is made by the views library from specs, and the code that wires them travels on the module
// view, so nothing of this file is left running once the host has discarded the view and closed
// the file.
#include "exercises/exercise_set.h"
#include "views/font_catalog.h"
#include "views/module_api.h"
#include "views/paged_view.h"
#include "views/scene_loader.h"
#include "views/stage.h"
#include "views/view_kinds.h"

namespace {

using namespace bodyguide;

constexpr const char* moduleScene = "module.json";
constexpr const char* moduleFontMap = "fonts.json";
constexpr int menuScreen = 1, groups = 7;

std::string numbered(const char* stem, int k) { return stem + std::to_string(k); }

// Screen 1: hold, the touch-point mode, and entry K going to screen K + 1.
void enterMenu(PagedView& module) {
    module.hold();
    module.stage().selectTouchPointMode();
    for (int k = 1; k <= groups; ++k)
        onTap(module, numbered("wwe", k), numbered("wwee", k), [&module, k] { module.goToPage(k + 1); });
}

// Screen K + 1: the set rttK paged by nextK and prvK; backK returns to the menu.
void enterGroup(PagedView& module, int k) {
    const std::string set = numbered("rtt", k);
    onTap(module, numbered("next", k), numbered("nextt", k), [&module, set] {
        if (auto* view = module.findAs<PagedView>(set)) view->nextPage();
    });
    onTap(module, numbered("prv", k), numbered("prvv", k), [&module, set] {
        if (auto* view = module.findAs<PagedView>(set)) view->previousPage();
    });
    onTap(module, numbered("back", k), numbered("backk", k), [&module] { module.goToPage(menuScreen); });
}

std::shared_ptr<const BehaviourTable> behaviours() {
    auto table = std::make_shared<BehaviourTable>();
    (*table)["homeModule"] = [](PagedView& module) {
        module.setEntryAction(menuScreen, enterMenu);
        for (int k = 1; k <= groups; ++k) module.setEntryAction(k + 1, [k](PagedView& m) { enterGroup(m, k); });
    };
    installExerciseSetBehaviour(*table);
    return table;
}

// What the worker thread reads from the package: the font map and the scene with its sets.
struct Package {
    std::string folder;
    FontCatalog fonts;
    ViewSpecPtr scene;
};

PreparedModule prepare(const std::string& packageFolder) {
    auto package = std::make_shared<Package>();
    package->folder = packageFolder;
    package->fonts = FontCatalog::load(packageFolder + "/" + moduleFontMap);
    SceneLoader loader(packageFolder, package->fonts);
    addExerciseSetKind(loader, PageForm::Home);
    package->scene = loader.load(moduleScene);
    return package;
}

// The package's fonts become known before any of its views looks for them.
std::shared_ptr<PagedView> create(Stage& stage, const PreparedModule& prepared) {
    const auto& package = *std::static_pointer_cast<const Package>(prepared);
    stage.fonts().addFonts(package.fonts, package.folder);
    auto view = std::static_pointer_cast<PagedView>(package.scene->instantiate(stage));
    view->setBehaviours(behaviours());
    return view;
}

const ModuleEntry entry{moduleApiVersion, &prepare, &create};

}  // namespace

extern "C" __attribute__((visibility("default"))) const bodyguide::ModuleEntry* bodyguide_module_v2() { return &entry; }
