// The one entry point a loadable module exports, and its version.
//
// A module file exports `bodyguide_module_v2`, a function returning its ModuleEntry. The host
// checks `version` before it uses anything else. `prepare` runs on the loader's worker thread and
// reads the module's content (files, specs) from its package folder, which travels with the
// module file, without touching the stage; `create` runs on the UI
// thread and builds the module's top-level view from what `prepare` returned, not yet started
// (the host adds it to a container and starts it), so that taking a loaded module costs a frame,
// not a read of its files. Behaviours the module's views need travel on that view
// (PagedView::setBehaviours), so that the module's code leaves with it; the host lets go of what
// `prepare` returned before it closes the file.
//
// Every node a module shows must be created through the views library (its specs' instantiate,
// the kinds declared in views/): no class of the module's own may derive from Node. The nodes then
// carry no code of the module file, so nothing of it runs once the file has been closed, even for
// a node that outlives its view for a moment in the stage's graveyard.
#pragma once

#include <memory>
#include <string>

namespace bodyguide {

class PagedView;
class Stage;

constexpr int moduleApiVersion = 2;
constexpr const char* moduleEntryPoint = "bodyguide_module_v2";

using PreparedModule = std::shared_ptr<const void>;

struct ModuleEntry {
    int version;
    PreparedModule (*prepare)(const std::string& packageFolder);
    std::shared_ptr<PagedView> (*create)(Stage& stage, const PreparedModule& prepared);
};

using ModuleEntryFunction = const ModuleEntry* (*)();

}  // namespace bodyguide
