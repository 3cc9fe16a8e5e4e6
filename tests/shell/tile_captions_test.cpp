// The captions of the faces the program draws: on every page of every screen, the tiles that stand
// together (one size, one view, shown at once) share one caption size, and every caption keeps
// whole words inside side margins of 8 % of its tile's width.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <tuple>

#include "tests/shell/shell_fixture.h"
#include "views/view_kinds.h"

namespace bodyguide::testing {
namespace {

constexpr double margin = 0.08;

struct Caption {
    std::string name;
    const TextLayout* layout;
    std::shared_ptr<const TextLayout> keep;
    double left;  // where the caption's box stands on the stage
    Rect face;    // the drawn tile (the button's box for a label button)
    int size;
};

// Label buttons drawn on the program's own tiles: screen 28's entries stand together; the main
// menu's four labels keep the sizes their content gives, each on a tile of its own.
bool groupedLabel(const std::string& name) { return name.rfind("sarat", 0) == 0; }
bool labelAlone(const std::string& name) {
    return name == "mailn1" || name == "mailn2" || name == "mailn3" || name == "mailn9";
}

class TileCaptions : public ShellFixture {
protected:
    // Every view shown now, below `view`, each page of each one in turn.
    void visitPages(PagedView& view, int screen, const std::string& where) {
        for (int page = 1; page <= view.pageCount(); ++page) {
            if (&view != &main()) {
                view.goToPage(page);
                stage.tick();
            }
            if (main().currentPage() != screen) return;
            const std::string here = where + " page " + std::to_string(page);
            check(view, here);
            std::vector<std::weak_ptr<Node>> nested;
            view.forEachChild([&](Node& child) {
                if (auto* inner = dynamic_cast<PagedView*>(&child); inner && inner->pageCount() > 1)
                    nested.push_back(child.weak_from_this());
            });
            for (auto& weak : nested)
                if (auto inner = std::dynamic_pointer_cast<PagedView>(weak.lock()))
                    visitPages(*inner, screen, here + " / " + (inner->name().empty() ? "view" : inner->name()));
            if (&view == &main()) return;
        }
    }

    // Groups the captions `view` shows by tile size and checks each group.
    void check(PagedView& view, const std::string& where) {
        Groups groups;
        collect(view, groups);
        for (auto& [key, captions] : groups) {
            for (const Caption& caption : captions) {
                seen.insert(caption.name);
                EXPECT_EQ(caption.size, captions.front().size)
                    << where << ": " << caption.name << " and " << captions.front().name << " stand together in two sizes";
                expectInsideMargins(caption, where);
            }
        }
    }

    using Groups = std::map<std::tuple<const PagedView*, double, double, std::string>, std::vector<Caption>>;

    void collect(PagedView& view, Groups& groups) {
        view.forEachChild([&](Node& child) {
            if (auto* inner = dynamic_cast<PagedView*>(&child); inner && inner->pageCount() == 1) collect(*inner, groups);
            const Rect box = child.bounds();
            const auto key = std::make_tuple(&view, box.width, box.height, std::string());
            if (auto* tile = dynamic_cast<PictureButton*>(&child); tile && app.renderer().drawnAsTile(*tile)) {
                Renderer::TileCaption caption = app.renderer().tileCaption(*tile);
                if (caption.block.paragraphs.empty()) return;
                auto layout = app.engine().text.layout(caption.block);
                const Rect face{box.x + 1, box.y + 1, box.width - 2, box.height - 2};
                groups[key].push_back({tile->name(), layout.get(), layout, caption.box.x, face,
                                       caption.block.paragraphs.front().runs.front().size});
            } else if (auto* label = dynamic_cast<LabelButton*>(&child);
                       label && (groupedLabel(label->name()) || labelAlone(label->name()))) {
                auto layout = app.engine().text.layout(label->label());
                auto& group = groups[labelAlone(label->name()) ? std::make_tuple(&view, 0.0, 0.0, label->name()) : key];
                group.push_back({label->name(), layout.get(), layout, label->labelBox().x, box,
                                       label->label().paragraphs.front().runs.front().size});
            }
        });
    }

    void expectInsideMargins(const Caption& caption, const std::string& where) {
        const double least = caption.face.x + margin * caption.face.width - 0.5;
        const double most = caption.face.x + (1 - margin) * caption.face.width + 0.5;
        EXPECT_TRUE(caption.layout->keepsWordsWhole()) << where << ": " << caption.name << " breaks a word";
        for (int line = 0; line < caption.layout->lineCount(); ++line) {
            const double left = caption.left + caption.layout->inkLeft(line);
            const double right = caption.left + caption.layout->inkRight(line);
            EXPECT_TRUE(left >= least && right <= most)
                << where << ": " << caption.name << " line " << line + 1 << " inks " << left << " to " << right
                << ", outside its margins " << least << " to " << most;
        }
    }

    std::set<std::string> seen;
};

TEST_F(TileCaptions, TilesThatStandTogetherShareOneSizeInsideTheirMargins) {
    toMainMenu();
    for (int screen = 1; screen <= main().pageCount(); ++screen) {
        main().goToPage(screen);
        stage.tick();
        stage.tick();
        modules.finishLoads();
        if (main().currentPage() != screen) continue;
        visitPages(main(), screen, "screen " + std::to_string(screen));
    }
    // The walk reaches every group: the links panel's open page, the menu, the calculators, screen 28.
    for (const char* name : {"u1", "u4", "mailn1", "mailn5", "tti2", "sarat1", "sarat17"})
        EXPECT_TRUE(seen.count(name)) << name << " was never shown";
}

}  // namespace
}  // namespace bodyguide::testing
