// The 24 articles as content: each in the form its table row gives (title verbatim, paragraph
// count, size, empty second paragraph, title alignment, numbered markers in order, list items,
// empty paragraphs, spacers, paragraphs beginning or ending with a space), only the characters an
// article may hold, and the totals.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace bodyguide {
namespace {

// The paragraphs that shape an article without holding text of their own, and the white space
// at the edges of those that do.
struct Form {
    int empty;     // empty paragraphs, the second one included
    int spacers;   // paragraphs holding a single full stop, with or without a trailing space
    int leading;   // paragraphs beginning with one space (not the four of a list item)
    int trailing;  // paragraphs after the title, other than spacers, ending with a space
};

struct ArticleRow {
    int page;
    const char* title;
    int characters;
    int paragraphs;
    int listItems;                      // paragraphs that begin with four spaces
    std::vector<std::string> markers;   // the numbered paragraphs' markers, in order
    Form form;
};

const ArticleRow rows[] = {
    {1, "سبعة أسباب تقوم بها تتسبب في توقف عضلاتك عن النمو تعرف عليها وكيف تتخلص منها ", 1637, 11, 0, {"1 - ", "2 - ", "3 - ", "4 - ", "5 - ", "6 - ", "7 - "}, {2, 0, 0, 0}},
    {2, "سبعة قواعد قبل البدء في تناول المكملات الغذائية", 1790, 19, 0, {}, {1, 0, 0, 0}},
    {3, "ثمانية نصائح للتخلص من ألم العضلات", 2802, 41, 11, {"1. ", "2. ", "3. ", "4. ", "5. ", "6. ", "7. ", "8. "}, {2, 0, 0, 0}},
    {4, "إثنى عشرة نصيحة لاختيار جدول كمال الأجسام", 1452, 26, 0, {"1. ", "2. ", "3. ", "4. ", "5. ", "6. ", "7. ", "8. ", "9. ", "10. ", "11. ", "12. "}, {3, 0, 0, 0}},
    {5, "خمسة عشرة نصيحة للحصول على أفضل النتائج في رياضة كمال الأجسام", 1394, 18, 0, {"1- ", "2- ", "4- ", "5- ", "6- ", "7- ", "8- ", "9- ", "10- ", "11- ", "12- ", "13- ", "14- ", "15- "}, {2, 0, 0, 0}},
    {6, "اختيار الوقت المناسب للتمرين وفترات الراحة", 1028, 5, 0, {}, {1, 0, 1, 0}},
    {7, "أفضل 20 نصيحة للحصول على جسم خال من الدهون", 10168, 65, 0, {"1. ", "2. ", "3. ", "4. ", "5. ", "6. ", "7. ", "8. ", "9. ", "10. ", "11. ", "12. ", "13. ", "14. ", "15. ", "16. ", "17. ", "18. ", "19. ", "20. "}, {21, 1, 0, 20}},
    {8, "الٍاصابات وطرق الوقاية منها", 1826, 53, 0, {}, {2, 7, 1, 0}},
    {9, "أهم العوامل لتسريع معدلات الحرق في الجسم", 1706, 23, 0, {}, {1, 6, 0, 0}},
    {10, "أهم مصطلحات كمال الأجسام", 1175, 21, 0, {"1.", "2.", "3.", "4.", "5.", "6."}, {1, 6, 0, 0}},
    {11, "أهمية التمدد و التسخين قبل التمرين", 640, 5, 0, {}, {1, 0, 0, 0}},
    {12, "ستة طرق فعالة لاخفاء تشقق الجلد وعلامات تمدده", 6782, 79, 22, {"1. ", "2. ", "3. ", "4. ", "5. ", "6. ", "7. ", "1. ", "1. "}, {1, 14, 1, 10}},
    {13, "تعرف على التكرار المناسب للحصول على عضلات أكبر", 2593, 20, 6, {}, {1, 3, 0, 0}},
    {14, "تعريف المكملات الغذائية", 2048, 15, 4, {}, {2, 2, 1, 0}},
    {15, "ثلاثة طرق لزيادة هرمون التستستيرون بطريقة طبيعية", 1701, 16, 0, {"1- ", "2- ", "3- ", "4- ", "1- ", "2- ", "3- "}, {1, 2, 0, 0}},
    {16, "ستة نصائح لزيادة الضخامة العضلية بوقت قصير", 2195, 24, 0, {"1- ", " 2- ", " 3- ", " 4- ", " 5- ", " 6- "}, {2, 5, 5, 0}},
    {17, "سؤال شائع  متى يمكنني ان ابدأ بتناول المكملات الغذائية", 2117, 22, 0, {"1- ", "2- ", "3- ", "4- "}, {2, 3, 0, 0}},
    {18, "فوائد تمارين الكارديو للاعبي كمال اجسام", 1043, 28, 18, {}, {1, 2, 2, 0}},
    {19, "فوائد و أضرار المكملات الغذائية", 2962, 25, 0, {}, {1, 7, 0, 0}},
    {20, "كيف تبدأ كمال الأجسام", 6604, 57, 3, {"1. ", "2. ", "3. ", "4. ", "5. ", "6. "}, {2, 11, 0, 0}},  // three of its spacers were picture names
    {21, "كيف تعرف اذا كان هناك تحسن في جسمك أم لا", 1189, 13, 0, {"1- ", " 2- ", "1- ", "2- ", "3- ", "4- "}, {1, 2, 1, 0}},
    {22, "كيفية احتراف رياضة كمال الاجسام", 2080, 34, 5, {"1. ", "2. ", "3. ", "4. ", "5. ", "6. ", "7. ", "8. "}, {1, 8, 0, 0}},
    {23, "كيفية تحويل الدهون إلى عضلات صلبة", 2002, 14, 0, {}, {1, 3, 0, 0}},
    {24, "نصائح بريطانية لاصحاب كرش ,خسارة 3 كيلوجرامات في أسبوع واحد", 1344, 23, 0, {"1- ", "2- ", "3- ", " 4- ", " 5- ", " 6- ", " 7- ", " 8- "}, {3, 3, 5, 0}},
};

nlohmann::json readArticle(int page) {
    char name[64];
    std::snprintf(name, sizeof name, BODYGUIDE_CONTENT "/articles/article-%02d.json", page);
    std::ifstream in(name);
    return nlohmann::json::parse(in);
}

// Characters counted as the text's code points, as a reader would count them.
std::u32string codePoints(const std::string& text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = length == 1 ? c : c & (0x7F >> length);
        for (int k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

Form formOf(const nlohmann::json& paragraphs) {
    Form form{0, 0, 0, 0};
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        const std::string text = paragraphs[i]["text"];
        const bool spacer = text == "." || text == ". ";
        if (text.empty()) ++form.empty;
        if (spacer) ++form.spacers;
        if (text.size() > 1 && text[0] == ' ' && text[1] != ' ') ++form.leading;
        if (i > 0 && !spacer && !text.empty() && text.back() == ' ') ++form.trailing;
    }
    return form;
}

bool allowed(char32_t c, int page) {
    if (c >= 0x0621 && c <= 0x064A) return true;                  // Arabic letters
    if (c == 0x0640 || (c >= 0x064B && c <= 0x0651)) return true;  // tatweel, the few vowel marks
    if (c >= '0' && c <= '9') return true;                        // ASCII digits only
    if (c == 0x060C || c == 0x061F || c == 0x061B) return true;    // Arabic comma, question mark, semicolon
    if (std::u32string(U" .,:()-!%").find(c) != std::u32string::npos) return true;
    if (c == 0x2013 || c == 0x2026 || c == 0x201C || c == 0x201D) return true;  // en dash, ellipsis, curly quotes
    const bool latin = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return latin && (page == 3 || page == 12);
}

// The number a paragraph opens with, as written: an optional space, digits, an optional space,
// a hyphen or a full stop, an optional space; empty when it opens with none.
std::string numberMarker(const std::string& text) {
    std::size_t at = 0;
    auto space = [&] { at += at < text.size() && text[at] == ' '; };
    space();
    const std::size_t digits = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    if (at == digits) return "";
    space();
    if (at == text.size() || (text[at] != '-' && text[at] != '.')) return "";
    ++at;
    space();
    return text.substr(0, at);
}

TEST(ArticlesContent, EachArticleHasTheFormOfItsRow) {
    for (const ArticleRow& row : rows) {
        SCOPED_TRACE("article " + std::to_string(row.page));
        const nlohmann::json paragraphs = readArticle(row.page)["paragraphs"];
        ASSERT_EQ(static_cast<int>(paragraphs.size()), row.paragraphs);
        EXPECT_EQ(paragraphs[0]["text"], row.title);
        const bool endTitle = row.page == 5 || row.page == 24;
        EXPECT_EQ(paragraphs[0]["last"], endTitle ? "end" : "center");
        EXPECT_EQ(paragraphs[1]["text"], "");
        int characters = 0, listItems = 0;
        std::vector<std::string> markers;
        for (std::size_t i = 0; i < paragraphs.size(); ++i) {
            const std::string text = paragraphs[i]["text"];
            if (i > 0) {
                EXPECT_EQ(paragraphs[i]["last"], "end") << "paragraph " << i + 1;
            }
            const std::u32string points = codePoints(text);
            characters += static_cast<int>(points.size());
            for (char32_t c : points) EXPECT_TRUE(allowed(c, row.page)) << "paragraph " << i + 1 << ": U+" << std::hex << static_cast<unsigned>(c);
            if (text.rfind("    ", 0) == 0) ++listItems;
            if (const std::string marker = numberMarker(text); row.page != 8 && !marker.empty()) markers.push_back(marker);
        }
        EXPECT_NEAR(characters, row.characters, row.characters / 10);
        EXPECT_EQ(listItems, row.listItems);
        const Form form = formOf(paragraphs);
        EXPECT_EQ(form.empty, row.form.empty) << "empty paragraphs";
        EXPECT_EQ(form.spacers, row.form.spacers) << "\".\" spacers";
        EXPECT_EQ(form.leading, row.form.leading) << "paragraphs beginning with one space";
        EXPECT_EQ(form.trailing, row.form.trailing) << "paragraphs ending with a space";
        if (row.page != 8) {
            EXPECT_EQ(markers, row.markers);
        }
    }
}

TEST(ArticlesContent, TheTotalsAreThoseOfTheWholeSet) {
    int paragraphs = 0, characters = 0, spacedStops = 0;
    Form all{0, 0, 0, 0};
    for (const ArticleRow& row : rows) {
        const nlohmann::json article = readArticle(row.page);
        for (const auto& p : article["paragraphs"]) {
            ++paragraphs;
            characters += static_cast<int>(codePoints(p["text"].get<std::string>()).size());
            if (p["text"] == ". ") ++spacedStops;
        }
        const Form form = formOf(article["paragraphs"]);
        all = {all.empty + form.empty, all.spacers + form.spacers, all.leading + form.leading, all.trailing + form.trailing};
    }
    EXPECT_EQ(paragraphs, 657);
    EXPECT_NEAR(characters, 60278, 1800);
    EXPECT_EQ(all.empty, 56);
    EXPECT_EQ(all.spacers, 82 + 3);  // article 20's three picture names became spacers
    EXPECT_EQ(spacedStops, 1);
    EXPECT_EQ(all.leading, 17);
    EXPECT_EQ(all.trailing, 30);
}

}  // namespace
}  // namespace bodyguide
