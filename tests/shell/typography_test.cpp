// Every text block the application can show, laid out in the font and scale the font map gives
// its family: consecutive lines never share ink, and fixed boxes hold their text whole.
#include <gtest/gtest.h>

#include <cairo.h>

#include <functional>
#include <sstream>

#include "exercises/exercise_set.h"
#include "tests/shell/shell_fixture.h"
#include "views/fields.h"

namespace bodyguide::testing {
namespace {

struct PlacedBlock {
    std::string where;  // file and instance name or index, for messages
    const TextBlock* block;
    bool scrolls;       // a scrolling field's box is a window on its text, not a bound
};

void collect(const ViewSpec& view, const std::string& file, std::vector<PlacedBlock>& out) {
    for (std::size_t i = 0; i < view.objects.size(); ++i) {
        const ObjectSpec& object = *view.objects[i];
        const std::string where = file + " #" + std::to_string(i) + (object.name.empty() ? "" : " " + object.name);
        if (auto* nested = dynamic_cast<const ViewSpec*>(&object)) {
            collect(*nested, nested->sourceFile.empty() ? file : nested->sourceFile, out);
        } else if (auto* text = dynamic_cast<const TextSpec*>(&object)) {
            out.push_back({where, &text->block, false});
        } else if (auto* button = dynamic_cast<const ButtonSpec*>(&object)) {
            for (const TextBlock& label : button->label) out.push_back({where, &label, false});
        } else if (auto* scroll = dynamic_cast<const ScrollTextSpec*>(&object)) {
            out.push_back({where, &scroll->block, true});
        }
    }
}

// An alpha-only picture of some lines of a block, padded so that ink outside the box shows.
class Ink {
public:
    static constexpr int pad = 60;
    Ink(const TextBlock& block) : width_(static_cast<int>(block.width) + 2 * pad), height_(static_cast<int>(block.height) + 2 * pad) {
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_A8, width_, height_);
    }
    ~Ink() { cairo_surface_destroy(surface_); }
    void draw(const TextLayout& layout, int line) {
        cairo_t* cr = cairo_create(surface_);
        cairo_translate(cr, pad, pad);
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        layout.drawLine(cr, line);
        cairo_destroy(cr);
        cairo_surface_flush(surface_);
    }
    bool inked(int x, int y) const {
        return cairo_image_surface_get_data(surface_)[y * cairo_image_surface_get_stride(surface_) + x] > 96;
    }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_, height_;
    cairo_surface_t* surface_;
};

class TypographyTest : public ShellFixture {
protected:
    std::vector<PlacedBlock> everyBlock() {
        std::vector<PlacedBlock> blocks;
        collect(*app.engine().loader.load(mainSceneFile), mainSceneFile, blocks);
        // The home-exercise module's scene, read from its package as the module reads it.
        SceneLoader moduleLoader(BODYGUIDE_BUILT_MODULE_PACKAGE, moduleFonts);
        addExerciseSetKind(moduleLoader, PageForm::Home);
        moduleSpec = moduleLoader.load("module.json");
        collect(*moduleSpec, "module.json of the module's package", blocks);
        return blocks;
    }
    FontCatalog moduleFonts = FontCatalog::load(BODYGUIDE_BUILT_MODULE_PACKAGE "/fonts.json");
    ViewSpecPtr moduleSpec;
};

TEST_F(TypographyTest, NoLineSharesInkWithTheNextOne) {
    std::ostringstream collisions;
    int pairs = 0, colliding = 0;
    for (const PlacedBlock& placed : everyBlock()) {
        auto layout = app.engine().text.layout(*placed.block);
        for (int line = 0; line + 1 < layout->lineCount(); ++line) {
            Ink upper(*placed.block), lower(*placed.block);
            upper.draw(*layout, line);
            lower.draw(*layout, line + 1);
            int shared = 0;
            for (int y = 0; y < upper.height(); ++y)
                for (int x = 0; x < upper.width(); ++x) shared += upper.inked(x, y) && lower.inked(x, y);
            ++pairs;
            if (shared > 0) {
                ++colliding;
                if (colliding <= 20) collisions << "\n  " << placed.where << " lines " << line + 1 << "-" << line + 2 << ": " << shared << " px";
            }
        }
    }
    EXPECT_EQ(colliding, 0) << colliding << " of " << pairs << " line pairs share ink:" << collisions.str();
}

TEST_F(TypographyTest, FixedBoxesHoldTheirTextWhole) {
    std::ostringstream overflows;
    int count = 0;
    for (const PlacedBlock& placed : everyBlock()) {
        if (placed.scrolls) continue;
        auto layout = app.engine().text.layout(*placed.block);
        Ink ink(*placed.block);
        for (int line = 0; line < layout->lineCount(); ++line) ink.draw(*layout, line);
        const int left = Ink::pad - 1, top = Ink::pad - 1;
        const int right = Ink::pad + static_cast<int>(placed.block->width) + 1;
        const int bottom = Ink::pad + static_cast<int>(placed.block->height) + 1;
        int outside = 0;
        for (int y = 0; y < ink.height(); ++y)
            for (int x = 0; x < ink.width(); ++x)
                if (ink.inked(x, y) && (x < left || x >= right || y < top || y >= bottom)) ++outside;
        if (outside > 0) {
            ++count;
            if (count <= 30) overflows << "\n  " << placed.where << " \"" << placed.block->plainText() << "\": " << outside << " px outside";
        }
    }
    EXPECT_EQ(count, 0) << count << " blocks overflow their boxes:" << overflows.str();
}

}  // namespace
}  // namespace bodyguide::testing
