// Every control shown on every screen, as a finger meets it: what is drawn as the control (its
// face) lies within the area that takes its taps, a tap at each corner of the face (inset by 2
// units) reaches the control, and a tile, pill, card or ring stands out from the screen behind it
// (non-text contrast of at least 3:1, of its edge or of its fill).
#include <gmock/gmock.h>

#include <cairo.h>

#include <cmath>
#include <sstream>

#include "platform/input_router.h"
#include "tests/shell/shell_fixture.h"
#include "views/fields.h"
#include "views/module_container.h"
#include "views/view_kinds.h"

namespace bodyguide::testing {
namespace {

// A state of the application reached from the main menu by driver lines, with the controls an
// open overlay covers there, in whole or in part.
struct State {
    std::string name;
    std::string script;
    std::vector<std::string> covered = {};
};

Rect unite(const Rect& a, const Rect& b) {
    if (a.width <= 0 || a.height <= 0) return b;
    const double left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    return {left, top, std::max(a.x + a.width, b.x + b.width) - left, std::max(a.y + a.height, b.y + b.height) - top};
}

Rect intersect(const Rect& a, const Rect& b) {
    const double left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    return {left, top, std::min(a.x + a.width, b.x + b.width) - left, std::min(a.y + a.height, b.y + b.height) - top};
}

bool within(const Rect& inner, const Rect& outer) {
    constexpr double slack = 0.01;
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

Point centre(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

std::string text(const Rect& r) {
    std::ostringstream out;
    out << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
    return out.str();
}

// Everything drawn, in drawing order, as the renderer and the hit-testing walk it.
class DrawnLeaves final : public NodeVisitor {
public:
    std::vector<Node*> found;
    void visit(PagedView& view) override {
        view.forEachChild([&](Node& child) { child.accept(*this); });
    }
    void visit(ModuleContainer& container) override { visit(static_cast<PagedView&>(container)); }
    void visit(TextNode& node) override { found.push_back(&node); }
    void visit(PictureNode& node) override { found.push_back(&node); }
    void visit(PanelNode& node) override { found.push_back(&node); }
    void visit(PictureButton& node) override { found.push_back(&node); }
    void visit(LabelButton& node) override { found.push_back(&node); }
    void visit(NumberField& node) override { found.push_back(&node); }
    void visit(ScrollTextView& node) override { found.push_back(&node); }
    void visit(DragPanel& node) override { found.push_back(&node); }
};

bool takesTouches(const Node& node) { return node.hasHandler(EventKind::Tap) || node.hasHandler(EventKind::TouchBegin); }

// The control a drawn leaf belongs to: itself or the nearest view holding it that takes touches.
Node* controlOf(Node* leaf) {
    for (Node* n = leaf; n; n = n->parent())
        if (takesTouches(*n)) return n;
    return nullptr;
}

const Rect stageBox{0, 0, Stage::width, Stage::height};

// What a leaf draws: a label its centred block, a drag panel the part of it in view.
Rect drawnBox(Node& leaf) {
    if (auto* label = dynamic_cast<LabelButton*>(&leaf)) return label->labelBox();
    if (auto* panel = dynamic_cast<DragPanel*>(&leaf)) return intersect(intersect(panel->bounds(), panel->visibleArea()), stageBox);
    return leaf.bounds();
}

struct Face {
    Node* control;
    Rect box;           // everything drawn as the control
    bool tiled = false;  // drawn as a filled shape: a tile, pill, card or ring
    std::vector<Node*> tiles = {};
};

class ControlFacesTest : public ShellFixture {
protected:
    ControlFacesTest() : ShellFixture(false, true, BODYGUIDE_MODULE_FILE, BODYGUIDE_BUILT_MODULES) {}

    // Each control's face: what its leaves draw, and every panel drawn beneath it that holds
    // nothing but that control (the tile a label stands on is part of what a finger aims at).
    std::vector<Face> faces(const std::vector<Node*>& leaves) {
        std::vector<Face> out;
        auto faceOf = [&out](Node* control) -> Face& {
            for (Face& f : out)
                if (f.control == control) return f;
            return out.emplace_back(Face{control, {}});
        };
        for (Node* leaf : leaves)
            if (Node* control = controlOf(leaf)) {
                Face& face = faceOf(control);
                face.box = unite(face.box, drawnBox(*leaf));
                face.tiled |= dynamic_cast<PictureButton*>(leaf) || dynamic_cast<PanelNode*>(leaf);
            }
        for (std::size_t i = 0; i < leaves.size(); ++i) {
            if (!dynamic_cast<PanelNode*>(leaves[i]) || controlOf(leaves[i])) continue;
            const Rect panel = leaves[i]->bounds();
            Node* only = nullptr;
            bool alone = true;
            for (std::size_t k = i + 1; k < leaves.size() && alone; ++k) {
                if (!panel.contains(centre(drawnBox(*leaves[k])))) continue;
                Node* control = controlOf(leaves[k]);
                alone = control && (!only || only == control);
                only = control;
            }
            if (!only || !alone) continue;
            Face& face = faceOf(only);
            face.box = unite(face.box, panel);
            face.tiled = true;
            face.tiles.push_back(leaves[i]);
        }
        return out;
    }

    // The topmost drawn leaf at a point belongs to the face: the control is shown there.
    static bool showsAt(const Face& face, const std::vector<Node*>& leaves, Point at) {
        for (auto it = leaves.rbegin(); it != leaves.rend(); ++it) {
            if (!drawnBox(**it).contains(at)) continue;
            return controlOf(*it) == face.control || std::count(face.tiles.begin(), face.tiles.end(), *it);
        }
        return false;
    }

    struct Pixels {
        cairo_surface_t* surface;
        Colour at(Point p) const {
            const unsigned char* data = cairo_image_surface_get_data(surface);
            const int stride = cairo_image_surface_get_stride(surface);
            const unsigned char* px = data + static_cast<int>(p.y) * stride + static_cast<int>(p.x) * 4;
            return Colour{px[2], px[1], px[0]};
        }
    };

    static double luminance(Colour c) {
        auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
    }
    static double contrast(Colour a, Colour b) {
        const double la = luminance(a), lb = luminance(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    }

    // The contrast of the face's edge or fill against the screen just outside it, on the first
    // side where the outside is open screen (on the stage, in no other control's face); 0 when
    // no side is.
    static double tileContrast(const Face& face, const std::vector<Face>& all, const Pixels& pixels) {
        const Rect& b = face.box;
        const Point mid = centre(b);
        const struct {
            Point outside, edge, fill;
        } sides[] = {
            {{mid.x, b.y - 3}, {mid.x, b.y + 1.5}, {mid.x, b.y + 6}},
            {{mid.x, b.y + b.height + 3}, {mid.x, b.y + b.height - 1.5}, {mid.x, b.y + b.height - 6}},
            {{b.x - 3, mid.y}, {b.x + 1.5, mid.y}, {b.x + 6, mid.y}},
            {{b.x + b.width + 3, mid.y}, {b.x + b.width - 1.5, mid.y}, {b.x + b.width - 6, mid.y}},
        };
        for (const auto& side : sides) {
            if (!stageBox.contains(side.outside)) continue;
            const bool open = std::none_of(all.begin(), all.end(), [&](const Face& other) { return other.box.contains(side.outside); });
            if (!open) continue;
            const Colour out = pixels.at(side.outside);
            return std::max(contrast(pixels.at(side.edge), out), contrast(pixels.at(side.fill), out));
        }
        return 0;
    }

    // Every fault of the controls shown now, one line each; the controls found covered.
    std::string faults(std::vector<std::string>& covered) {
        DrawnLeaves drawn;
        main().accept(drawn);
        const std::vector<Face> all = faces(drawn.found);
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 480);
        cairo_t* cr = cairo_create(surface);
        app.renderer().draw(cr, stage);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        const Pixels pixels{surface};

        std::ostringstream out;
        for (const Face& face : all) {
            Node& control = *face.control;
            if (!within(face.box, stageBox) || !showsAt(face, drawn.found, centre(face.box))) {
                covered.push_back(control.name());
                continue;
            }
            std::ostringstream wrong;
            if (!dynamic_cast<PagedView*>(&control) && !within(face.box, control.bounds()))
                wrong << " drawn at " << text(face.box) << ", takes taps at " << text(control.bounds()) << ";";
            const EventKind kind = control.hasHandler(EventKind::Tap) ? EventKind::Tap : EventKind::TouchBegin;
            const Rect corners{face.box.x + 2, face.box.y + 2, face.box.width - 4, face.box.height - 4};
            bool coveredInPart = false;
            for (Point p : {Point{corners.x, corners.y}, Point{corners.x + corners.width, corners.y},
                            Point{corners.x, corners.y + corners.height}, Point{corners.x + corners.width, corners.y + corners.height}}) {
                if (!showsAt(face, drawn.found, p)) {
                    coveredInPart = true;  // what is drawn over it there takes the tap, as it should
                    continue;
                }
                Node* taker = app.input().hitTest(p, kind);
                if (taker != &control) wrong << " a tap at (" << p.x << ", " << p.y << ") reaches " << (taker ? taker->path() : "nothing") << ";";
            }
            if (coveredInPart) covered.push_back(control.name());
            if (face.tiled) {
                const double ratio = tileContrast(face, all, pixels);
                if (ratio > 0 && ratio < 3) wrong << " stands out from the screen at " << ratio << ":1;";
            }
            if (!wrong.str().empty()) out << (control.path().empty() ? "an unnamed control" : control.path()) << ":" << wrong.str() << "\n";
        }
        cairo_surface_destroy(surface);
        return out.str();
    }

    void reach(const State& state) {
        if (screen() == screen::homeExercises) tap("rttr1");  // the module goes only by its exit
        main().goToPage(screen::mainMenu);
        std::istringstream script(state.script + "\ntick\ntick\n");
        std::ostringstream printed, errors;
        ASSERT_EQ(app.driver().run(script, printed, errors), 0) << errors.str();
    }
};

std::vector<State> everyState() {
    std::vector<State> states = {
        {"main menu", ""},
        {"muscle list", "tap mailn2"},
        {"articles, menu open", "tap mailn6", {"tagz1", "tagz2"}},
        {"articles, menu's next page", "tap mailn6\ntick\ntap ehm8", {"tagz1", "tagz2"}},
        {"articles, links panel open", "tap mailn6\ntick\ntap asda", {"tagz1", "tagz2", "maalomat20", "maalomat22"}},
        {"articles, menu closed", "tap mailn6\ntick\ntap tagz3"},
        {"diets, menu open", "tap mailn5"},
        {"diets, menu's next page", "tap mailn5\ntick\ntap ehm10"},
        {"diets, menu closed", "tap mailn5\ntick\ntap tagz4"},
        {"warm-up", "tap mailn1"},
        {"workout tables", "tap mailn3"},
        {"daily-needs calculators", "tap mailn7"},
        {"calorie tables", "tap mailn8"},
        {"home exercises", "tap mailn9"},
    };
    for (int k = 1; k <= 17; ++k)
        states.push_back({"exercises " + std::to_string(k), "tap mailn2\ntap b" + std::to_string(k) + "\ntap next" + std::to_string(k)});
    for (int g = 1; g <= 4; ++g) {
        std::string paging;
        for (int i = 1; i < g; ++i) paging += "\ntap ehm3";
        states.push_back({"supplements, group " + std::to_string(g), "tap mailn4" + paging});
    }
    states.push_back({"supplements, product open", "tap mailn4\ntap bro1",
                      {"bro1", "bro2", "bro3", "bro4", "bro5", "ehm3", "ehm4", "back22"}});
    for (int k = 1; k <= 3; ++k)
        states.push_back({"programme " + std::to_string(k), "tap mailn3\ntap gad" + std::to_string(k), {"gad1", "gad2", "gad3", "back41"}});
    for (int k = 1; k <= 6; ++k) states.push_back({"calculator " + std::to_string(k), "tap mailn7\ntap adwat" + std::to_string(k)});
    for (int k = 1; k <= 17; ++k) states.push_back({"calorie table " + std::to_string(k), "tap mailn8\ntap sarat" + std::to_string(k)});
    for (int k = 1; k <= 7; ++k)
        states.push_back({"home exercises, group " + std::to_string(k), "tap mailn9\ntick\ntap wwe" + std::to_string(k)});
    return states;
}

TEST_F(ControlFacesTest, EveryFaceLiesInItsHitAreaAndEveryCornerTapReachesIt) {
    toMainMenu();
    for (const State& state : everyState()) {
        SCOPED_TRACE(state.name);
        reach(state);
        std::vector<std::string> covered;
        EXPECT_EQ(faults(covered), "");
        EXPECT_THAT(covered, ::testing::UnorderedElementsAreArray(state.covered));
    }
}

}  // namespace
}  // namespace bodyguide::testing
