// The one entry point a loadable module exports, and its version.
//
// A module file exports `bodyguide_module_v1`, a function returning its ModuleEntry. The host
// checks `version` before it uses anything else. `create` builds the module's top-level view,
// not yet started (the host adds it to a container and starts it); behaviours the module's views
// need travel on that view (PagedView::setBehaviours), so that the module's code leaves with it.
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
