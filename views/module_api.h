// The one entry point a loadable module exports, and its version.
//
// A module file exports `bodyguide_module_v1`, a function returning its ModuleEntry. The host
// checks `version` before it uses anything else. `create` builds the module's top-level view,
// not yet started (the host adds it to a container and starts it); behaviours the module's views
// need travel on that view (PagedView::setBehaviours), so that the module's code leaves with it.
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

constexpr int moduleApiVersion = 1;
constexpr const char* moduleEntryPoint = "bodyguide_module_v1";

struct ModuleEntry {
    int version;
    std::shared_ptr<PagedView> (*create)(Stage& stage, const std::string& contentDir);
};

using ModuleEntryFunction = const ModuleEntry* (*)();

}  // namespace bodyguide
