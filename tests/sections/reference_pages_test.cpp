// The diet-page and product-page kinds on small files written by the tests: the table reads right
// to left and top to bottom, and every fault of a page file or the labels file is a content error
// naming the file and the path.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "sections/reference_pages.h"
#include "views/content_error.h"

namespace bodyguide::testing {
namespace {

const nlohmann::json goodDiet = nlohmann::json::parse(R"({
  "title": "نظام للتجربة",
  "for": "للمتدرب المبتدئ",
  "energy": "نحو 33 سعرة حرارية لكل كغ من وزنك",
  "meals": [{"meal": "الفطور", "foods": "3 بيضات وشريحتا خبز"}, {"meal": "الغداء", "foods": "150 غ دجاج وكوب أرز"}],
  "tips": ["اشرب الماء", "نم جيدا"]
})");

const nlohmann::json goodProduct = nlohmann::json::parse(R"({
  "name": "الكرياتين",
  "sections": [{"heading": "ما هو؟", "text": "مكمل شائع"}, {"heading": "طريقة الاستخدام الشائعة", "text": "حصة يوميا"}],
  "note": "المكملات الغذائية لا تغني عن الطعام المتوازن"
})");

const nlohmann::json goodLabels = nlohmann::json::parse(R"({"for": "لمن: ", "energy": "الطاقة: ", "tips": "نصائح"})");

// A content folder of its own, holding the files a case writes, and a loader with the real font map.
class ReferencePagesTest : public ::testing::Test {
protected:
    ReferencePagesTest()
        : folder(std::filesystem::path(::testing::TempDir()) / ("pages-" + std::to_string(::getpid()))),
          catalog(FontCatalog::load(BODYGUIDE_CONTENT "/fonts.json")) {
        std::filesystem::create_directories(folder);
        write("labels.json", goodLabels);
    }
    ~ReferencePagesTest() override { std::filesystem::remove_all(folder); }

    void write(const std::string& name, const nlohmann::json& json) { std::ofstream(folder / name) << json.dump(); }

    // Loads a one-page scene placing one page of `kind` from the files written.
    ViewSpecPtr place(const std::string& kind, const FontCatalog& fonts) {
        SceneLoader loader(folder.string(), fonts);
        addReferencePageKinds(loader);
        const std::string labels = kind == "diet-page" ? R"(, "labels": "labels.json")" : "";
        return loader.loadText(R"({"pageCount": 1, "objects": [{"kind": ")" + kind +
                                   R"(", "pages": 1, "x": 0, "y": 0, "file": "page.json")" + labels + "}]}",
                               "scene.json");
    }
    ViewSpecPtr place(const std::string& kind) { return place(kind, catalog); }

    static const ViewSpec& page(const ViewSpecPtr& scene) { return dynamic_cast<const ViewSpec&>(*scene->objects.front()); }

    std::filesystem::path folder;
    FontCatalog catalog;
};

// The text blocks of a page by their text, with their boxes on the stage.
struct PlacedText {
    std::string text;
    Rect box;
};

std::vector<PlacedText> texts(const ViewSpec& page) {
    std::vector<PlacedText> out;
    for (const auto& object : page.objects)
        if (auto* text = dynamic_cast<const TextSpec*>(object.get()))
            out.push_back({text->block.plainText(), {object->position.x, object->position.y, text->block.width, text->block.height}});
    return out;
}

const PlacedText& find(const std::vector<PlacedText>& all, const std::string& text) {
    for (const PlacedText& t : all)
        if (t.text == text) return t;
    throw std::runtime_error("no block reads " + text);
}

TEST_F(ReferencePagesTest, ADietPageReadsRightToLeftAndTopToBottom) {
    write("page.json", goodDiet);
    const auto all = texts(page(place("diet-page")));
    const PlacedText &title = find(all, "نظام للتجربة"), &lead = find(all, "لمن: للمتدرب المبتدئ\nالطاقة: نحو 33 سعرة حرارية لكل كغ من وزنك");
    const PlacedText &breakfast = find(all, "الفطور"), &breakfastFoods = find(all, "3 بيضات وشريحتا خبز");
    const PlacedText &lunch = find(all, "الغداء"), &lunchFoods = find(all, "150 غ دجاج وكوب أرز");
    const PlacedText &tips = find(all, "نصائح"), &tipTexts = find(all, "- اشرب الماء\n- نم جيدا");
    EXPECT_LT(title.box.y, lead.box.y);
    EXPECT_LT(lead.box.y + lead.box.height, breakfast.box.y);
    for (auto [meal, foods] : {std::pair{&breakfast, &breakfastFoods}, {&lunch, &lunchFoods}, {&tips, &tipTexts}}) {
        SCOPED_TRACE(meal->text);
        EXPECT_GT(meal->box.x, foods->box.x + foods->box.width);  // the name stands right of its foods
        EXPECT_EQ(meal->box.y, foods->box.y);
        EXPECT_EQ(meal->box.height, foods->box.height);
    }
    EXPECT_EQ(breakfast.box.x, lunch.box.x);
    EXPECT_LT(breakfast.box.y + breakfast.box.height, lunch.box.y);
    EXPECT_LT(lunch.box.y + lunch.box.height, tips.box.y);
}

TEST_F(ReferencePagesTest, AProductPageHasItsNameTheHeadedSectionsAndTheNoteLast) {
    write("page.json", goodProduct);
    const auto all = texts(page(place("product-page")));
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all.front().text, "الكرياتين");
    EXPECT_EQ(all.back().text, "المكملات الغذائية لا تغني عن الطعام المتوازن");
    const PlacedText &heading = find(all, "طريقة الاستخدام الشائعة"), &text = find(all, "حصة يوميا");
    EXPECT_GT(heading.box.x, text.box.x + text.box.width);
    EXPECT_LT(find(all, "ما هو؟").box.y, heading.box.y);
    EXPECT_LT(heading.box.y + heading.box.height, all.back().box.y);
}

struct FaultCase {
    const char* name;
    const char* kind;
    const char* file;   // the file the patch applies to
    const char* patch;  // a JSON Patch
    const char* where;  // file and path named by the message
    const char* what;
};

const FaultCase faults[] = {
    {"MisspeltKey", "diet-page", "page.json", R"([{"op": "add", "path": "/tip", "value": []}])", "page.json: /:", "unknown key \"tip\" (did you mean tips?)"},
    {"MissingEnergy", "diet-page", "page.json", R"([{"op": "remove", "path": "/energy"}])", "page.json: /:", "missing field \"energy\""},
    {"NoMeals", "diet-page", "page.json", R"([{"op": "replace", "path": "/meals", "value": []}])", "page.json: /meals:", "needs at least one item"},
    {"MealWithoutFoods", "diet-page", "page.json", R"([{"op": "remove", "path": "/meals/1/foods"}])", "page.json: /meals/1:", "missing field \"foods\""},
    {"LineBreakInFoods", "diet-page", "page.json", R"([{"op": "replace", "path": "/meals/0/foods", "value": "بيض\nخبز"}])", "page.json: /meals/0/foods:", "holds the control character U+000A"},
    {"BlankTitle", "diet-page", "page.json", R"([{"op": "replace", "path": "/title", "value": "  "}])", "page.json: /title:", "must not be empty"},
    {"TipsNotAList", "diet-page", "page.json", R"([{"op": "replace", "path": "/tips", "value": "اشرب الماء"}])", "page.json: /tips:", "must be an array"},
    {"LabelsMisspelt", "diet-page", "labels.json", R"([{"op": "move", "from": "/tips", "path": "/tip"}])", "labels.json: /:", "missing field \"tips\""},
    {"SectionMisspelt", "product-page", "page.json", R"([{"op": "add", "path": "/sections/0/headline", "value": "x"}])", "page.json: /sections/0:", "unknown key \"headline\""},
    {"NoNote", "product-page", "page.json", R"([{"op": "remove", "path": "/note"}])", "page.json: /:", "missing field \"note\""},
};

class ReferencePageFaultTest : public ReferencePagesTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(ReferencePageFaultTest, IsAContentErrorNamingTheFileThePathAndWhereItWasNamed) {
    const FaultCase& c = GetParam();
    const nlohmann::json& good = std::string(c.kind) == "diet-page" ? goodDiet : goodProduct;
    write("page.json", good);
    write(c.file, (std::string(c.file) == "labels.json" ? goodLabels : good).patch(nlohmann::json::parse(c.patch)));
    const std::string namedAt = std::string("(named at scene.json: /objects/0/") + (std::string(c.file) == "labels.json" ? "labels)" : "file)");
    try {
        place(c.kind);
        FAIL() << "loaded";
    } catch (const ContentError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr(std::string(c.where) + " " + c.what));
        EXPECT_THAT(e.what(), ::testing::HasSubstr(namedAt));
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, ReferencePageFaultTest, ::testing::ValuesIn(faults),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST_F(ReferencePagesTest, APageTallerThanTheScreenIsAContentError) {
    nlohmann::json diet = goodDiet;
    for (int i = 0; i < 12; ++i) diet["meals"].push_back({{"meal", "وجبة خفيفة"}, {"foods", "حبة موز"}});
    write("page.json", diet);
    EXPECT_THAT([&] { place("diet-page"); },
                ::testing::ThrowsMessage<ContentError>(::testing::HasSubstr("page.json: /: the page needs")));
    write("page.json", goodDiet);
    EXPECT_NO_THROW(place("diet-page"));
}

TEST_F(ReferencePagesTest, AFontMapWithoutThePagesFontsIsAContentError) {
    write("page.json", goodProduct);
    const FontCatalog other = FontCatalog::load(BODYGUIDE_FIXTURES "/fonts.json");
    EXPECT_THAT([&] { place("product-page", other); },
                ::testing::ThrowsMessage<ContentError>(::testing::HasSubstr("scene.json: /objects/0: the font map has no embedded font")));
}

}  // namespace
}  // namespace bodyguide::testing
