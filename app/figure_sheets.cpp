// figure_sheets: writes contact sheets of the exercise figures for review.
//
// `figure_sheets CONTENT OUT SET...`: for each set file (relative to CONTENT, or a path to the
// module's package; its rtt sets are read as home sets), one PNG per four pages in OUT, each page's figure or
// placeholder card beside its number, caption and the page's texts (the start and movement
// blocks). The warm-up's picture scene is drawn six pictures to a sheet with their captions.
#include <cairo.h>

#include <any>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>

#include "exercises/exercise_set.h"
#include "figures/figure_record.h"
#include "platform/engine.h"
#include "platform/figure_painter.h"
#include "views/content_error.h"

using namespace bodyguide;

namespace {

constexpr double cellWidth = 820, cellHeight = 370, perSheet = 4;

void drawCard(cairo_t* cr, const PictureSpec& picture, Engine& engine, double x, double y, int page) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rectangle(cr, 0, 0, picture.width, picture.height);
    cairo_set_source_rgb(cr, FigurePainter::cardRed, FigurePainter::cardGreen, FigurePainter::cardBlue);
    cairo_fill(cr);
    if (picture.face.figure) FigurePainter::paint(cr, *picture.face.figure, picture.width, picture.height);
    cairo_set_source_rgb(cr, 0.2, 0.1, 0.3);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 16);
    cairo_move_to(cr, 6, 18);
    const std::string label = (page > 0 ? "page " + std::to_string(page) : std::string()) + (picture.face.figure ? "" : "  NO FIGURE");
    cairo_show_text(cr, label.c_str());
    TextBlock caption;
    caption.width = picture.width;
    caption.height = 40;
    caption.paragraphs.push_back({Align::Center, LastLineAlign::Center,
                                  {TextRun{picture.face.caption, "ae_AlMohanad", 16, Weight::Normal, Colour{0x2b, 0x1b, 0x4b}, 110}}});
    std::any cache;
    engine.text.draw(cr, caption, 0, picture.height - 44, cache, 1);
    cairo_restore(cr);
}

bool writeSheet(cairo_surface_t* s, const std::string& file) {
    const bool ok = cairo_surface_write_to_png(s, file.c_str()) == CAIRO_STATUS_SUCCESS;
    std::cout << (ok ? "wrote " : "cannot write ") << file << "\n";
    return ok;
}

cairo_surface_t* newSheet(int width, int height) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    return s;
}

bool sheetsOfSet(Engine& engine, const std::string& set, const std::string& out) {
    const std::filesystem::path path(set);
    const bool home = path.filename().string().rfind("rtt", 0) == 0;
    nlohmann::json json = JsonReader::parseFile(path.is_absolute() ? set : engine.content + "/" + set);
    JsonReader reader(json, set);
    ViewSpecPtr view = loadExerciseSet(reader, engine.loader, home ? PageForm::Home : PageForm::Gym);
    reader.rejectUnknownKeys();
    for (const std::string& font : view->fonts) engine.fonts.registerFont(font);
    const std::string stem = std::filesystem::path(set).stem().string();
    bool ok = true;
    for (int first = 1; first <= view->pageCount; first += static_cast<int>(perSheet)) {
        const int count = std::min(static_cast<int>(perSheet), view->pageCount - first + 1);
        cairo_surface_t* sheet = newSheet(static_cast<int>(cellWidth), static_cast<int>(cellHeight * count));
        cairo_t* cr = cairo_create(sheet);
        for (int page = first; page < first + count; ++page) {
            const double top = (page - first) * cellHeight + 10;
            double textTop = top + 30;
            for (const auto& object : view->objects) {
                if (!object->pages.contains(page)) continue;
                if (auto* picture = dynamic_cast<const PictureSpec*>(object.get())) drawCard(cr, *picture, engine, 10, top, page);
                if (auto* text = dynamic_cast<const TextSpec*>(object.get())) {
                    std::any cache;
                    engine.text.draw(cr, text->block, cellWidth - 10 - text->block.width, textTop, cache, 1);
                    textTop += text->block.height + 8;
                }
            }
        }
        cairo_destroy(cr);
        char name[256];
        std::snprintf(name, sizeof name, "%s/%s-%02d.png", out.c_str(), stem.c_str(), first);
        ok = writeSheet(sheet, name) && ok;
        cairo_surface_destroy(sheet);
    }
    return ok;
}

bool sheetsOfScene(Engine& engine, const std::string& scene, const std::string& out) {
    ViewSpecPtr view = engine.loader.load(scene);
    std::vector<std::pair<int, const PictureSpec*>> pictures;
    for (const auto& object : view->objects)
        if (auto* picture = dynamic_cast<const PictureSpec*>(object.get())) pictures.emplace_back(object->pages.first, picture);
    bool ok = true;
    for (std::size_t first = 0; first < pictures.size(); first += 6) {
        cairo_surface_t* sheet = newSheet(3 * 260, 2 * 300);
        cairo_t* cr = cairo_create(sheet);
        for (std::size_t i = first; i < std::min(first + 6, pictures.size()); ++i)
            drawCard(cr, *pictures[i].second, engine, 10 + (i - first) % 3 * 260, 10 + (i - first) / 3 * 300, pictures[i].first);
        cairo_destroy(cr);
        const std::string name = out + "/" + std::filesystem::path(scene).stem().string() + "-" + std::to_string(first / 6 + 1) + ".png";
        ok = writeSheet(sheet, name) && ok;
        cairo_surface_destroy(sheet);
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: figure_sheets CONTENT OUT SET-OR-SCENE...\n";
        return 2;
    }
    try {
        Engine engine(argv[1], 30);
        // The module's sets are read against the module's own package: its fonts and font map.
        std::map<std::string, std::unique_ptr<Engine>> packages;
        auto engineFor = [&](const std::string& file) -> Engine& {
            if (!std::filesystem::path(file).is_absolute()) return engine;
            const std::string folder = std::filesystem::path(file).parent_path().string();
            auto& package = packages[folder];
            if (!package) package = std::make_unique<Engine>(folder, 30);
            return *package;
        };
        bool ok = true;
        for (int i = 3; i < argc; ++i) {
            const std::string file = argv[i];
            ok = (file.find("exercises/") != std::string::npos || file.find("/rtt") != std::string::npos
                      ? sheetsOfSet(engineFor(file), file, argv[2])
                      : sheetsOfScene(engine, file, argv[2])) && ok;
        }
        return ok ? 0 : 1;
    } catch (const ContentError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
