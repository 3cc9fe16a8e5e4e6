// The twelve diet pages and the 21 product pages on the real main view: page K holds the whole
// text of its file and nothing in place of it, every block holds its text within its box as the
// text engine lays it out, and every diet entry shows the diet its label names.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "tests/shell/shell_fixture.h"
#include "views/paged_view.h"
#include "views/view_kinds.h"

namespace bodyguide::testing {
namespace {

nlohmann::json readContent(const char* pattern, int k = 0) {
    char name[128];
    std::snprintf(name, sizeof name, pattern, k);
    std::ifstream in(std::string(BODYGUIDE_CONTENT "/") + name);
    return nlohmann::json::parse(in);
}

// Everything a view shows now, at any depth.
void forEachShown(PagedView& view, const std::function<void(Node&)>& visit) {
    view.forEachChild([&](Node& child) {
        visit(child);
        if (auto* nested = dynamic_cast<PagedView*>(&child)) forEachShown(*nested, visit);
    });
}

class ReferenceContentTest : public ShellFixture {
protected:
    void enter(const char* entry) {
        main().goToPage(screen::mainMenu);
        tap(entry);
        stage.tick();
    }

    // The texts the view shows, and whether it shows a picture (a placeholder card) anywhere.
    std::vector<std::string> shownTexts(PagedView& view) {
        std::vector<std::string> out;
        forEachShown(view, [&](Node& node) {
            if (auto* text = dynamic_cast<TextNode*>(&node)) out.push_back(text->block().plainText());
            if (dynamic_cast<PictureNode*>(&node)) out.push_back("<picture>");
        });
        return out;
    }

    // Every block of the view fits its box as laid out, and every node lies on the stage.
    void expectEverythingFits(PagedView& view) {
        forEachShown(view, [&](Node& node) {
            const Rect box = node.bounds();
            EXPECT_TRUE(box.x >= 0 && box.y >= 0 && box.x + box.width <= Stage::width && box.y + box.height <= Stage::height)
                << node.path() << " at " << box.x << ", " << box.y;
            if (auto* text = dynamic_cast<TextNode*>(&node)) {
                auto layout = app.engine().text.layout(text->block());
                EXPECT_LE(layout->contentBottom(), text->block().height - TextBlock::innerMargin + 0.01) << text->block().plainText();
            }
        });
    }
};

TEST_F(ReferenceContentTest, EachDietEntryShowsTheDietItsLabelNamesWithItsWholeText) {
    const nlohmann::json labels = readContent("sections/diet_labels.json");
    const std::string forLabel = labels["for"], energyLabel = labels["energy"];
    for (int k = 1; k <= 12; ++k) {
        SCOPED_TRACE("diet " + std::to_string(k));
        const nlohmann::json diet = readContent("sections/diets/diet-%02d.json", k);
        enter("mailn5");
        if (k >= 8) tap("ehm10");
        const std::string label = get<LabelButton>("ghezaa" + std::to_string(k)).label().plainText();
        tap("ghezaa" + std::to_string(k));
        ASSERT_EQ(get("vie2").currentPage(), k);
        EXPECT_EQ(diet["title"], label);

        const std::vector<std::string> shown = shownTexts(get("vie2"));
        std::vector<std::string> expected{diet["title"], forLabel + diet["for"].get<std::string>() + "\n" + energyLabel +
                                                             diet["energy"].get<std::string>()};
        for (const auto& meal : diet["meals"]) {
            expected.push_back(meal["foods"]);
            expected.push_back(meal["meal"]);
        }
        std::string tips;
        for (const auto& tip : diet["tips"]) tips += (tips.empty() ? "- " : "\n- ") + tip.get<std::string>();
        expected.push_back(tips);
        expected.push_back(labels["tips"]);
        EXPECT_EQ(shown, expected);
        expectEverythingFits(get("vie2"));
    }
}

TEST_F(ReferenceContentTest, EachProductEntryShowsItsProductWithItsWholeText) {
    for (int k = 1; k <= 21; ++k) {
        SCOPED_TRACE("product " + std::to_string(k));
        const nlohmann::json product = readContent("sections/products/product-%02d.json", k);
        enter("mailn4");
        const int group = k <= 5 ? 1 : k <= 11 ? 2 : k <= 17 ? 3 : 4;
        for (int g = 1; g < group; ++g) tap("ehm3");
        tap("bro" + std::to_string(k));

        std::vector<std::string> expected{product["name"]};
        for (const auto& section : product["sections"]) {
            expected.push_back(section["text"]);
            expected.push_back(section["heading"]);
        }
        expected.push_back(product["note"]);
        PagedView& products = get("lero1");
        ASSERT_EQ(products.currentPage(), k);
        EXPECT_EQ(shownTexts(products), expected);
        expectEverythingFits(products);
    }
}

}  // namespace
}  // namespace bodyguide::testing
