#include "platform/screen_shots.h"

#include <cstdio>
#include <filesystem>

#include "views/paged_view.h"

namespace bodyguide {

bool writeScreenShots(Stage& stage, Renderer& renderer, const std::string& folder, std::ostream& errors,
                      const std::function<void()>& settle) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    PagedView& root = *stage.root();
    for (int screen = 1; screen <= root.pageCount(); ++screen) {
        root.goToPage(screen);
        stage.tick();
        stage.tick();
        if (settle) settle();
        if (root.currentPage() != screen) continue;
        char name[32];
        std::snprintf(name, sizeof name, "/screen-%02d.png", screen);
        if (!renderer.writePng(stage, folder + name)) {
            errors << "cannot write " << folder << name << '\n';
            return false;
        }
    }
    return true;
}

}  // namespace bodyguide
