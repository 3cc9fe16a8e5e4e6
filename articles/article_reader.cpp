#include "articles/article_reader.h"

#include "views/content_error.h"
#include "views/fields.h"
#include "views/paged_view.h"
#include "views/view_kinds.h"

namespace bodyguide {

namespace {

constexpr const char* readerName = "vie1";
constexpr const char* fieldName = "tg1";

constexpr std::array<std::pair<const char*, LastLineAlign>, 2> lastNames{
    {{"center", LastLineAlign::Center}, {"end", LastLineAlign::End}}};

// One step of the scroll controls on the field of the page shown now.
void scroll(PagedView& reader, int lines) {
    if (auto* field = reader.findAs<ScrollTextView>(fieldName))
        field->setFirstVisibleLine(field->firstVisibleLine() + lines);
}

}  // namespace

TextBlock loadArticle(const JsonReader& article, const TextBlock& look) {
    article.expectObject();
    const TextRun& style = look.paragraphs.front().runs.front();
    const Align align = look.paragraphs.front().align;
    TextBlock block = look;
    block.paragraphs.clear();
    JsonReader paragraphs = article.field("paragraphs");
    if (paragraphs.size() == 0) paragraphs.fail("an article needs at least its title");
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        JsonReader p = paragraphs.at(i);
        JsonReader textField = p.field("text");
        std::string text = readText(textField);  // a line break or tab is refused there
        TextRun run = style;
        run.text = std::move(text);
        block.paragraphs.push_back(Paragraph{align, readChoice(p.field("last"), lastNames), {std::move(run)}});
    }
    return block;
}

void addArticleKind(SceneLoader& loader) {
    loader.addKind("article", [](const JsonReader& o, const ViewSpec& view, SceneLoader& l) {
        const TextBlock look = l.parseTextBlock(o.field("look"), view.fonts);
        if (look.paragraphs.size() != 1 || look.paragraphs.front().runs.size() != 1)
            o.field("look").fail("the look of an article is one paragraph of one run");
        // Read ahead: the reader lays out the articles behind its menu in spare time.
        return l.whenShownFromFile(
            o.field("file"), "article",
            [look](const JsonReader& article) {
                auto spec = std::make_shared<ScrollTextSpec>();
                spec->block = loadArticle(article, look);
                return spec;
            },
            true);
    });
}

void installArticleReader(Stage& stage) {
    stage.setBehaviour(readerName, [](PagedView& reader) {
        reader.setEntryAction(1, [](PagedView& v) {
            v.hold();
            onTouchBegin(v, "tagz1", "tagzz1", [&v] { scroll(v, -articleScrollStep); });
            onTouchBegin(v, "tagz2", "tagzz2", [&v] { scroll(v, articleScrollStep); });
        });
    });
}

}  // namespace bodyguide
