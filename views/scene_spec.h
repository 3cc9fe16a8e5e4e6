// Scene specs: what a scene file says a view holds, before anything is created from it.
//
// A ViewSpec is a view's page count, its embedded fonts and its placed objects, each on one
// contiguous page range at a position relative to the view. Specs are immutable and shared: every
// creation of a view (each entry of its screen) instantiates fresh nodes from the same spec.
// New kinds of placed object add an ObjectSpec subclass and a parser (scene_loader.h).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "views/node.h"
#include "views/text_block.h"

namespace bodyguide {

namespace figures {
struct FigureRecord;  // figures/figure_record.h: a picture drawn from data
}

struct PageRange {
    int first = 1, last = 1;
    bool contains(int page) const { return page >= first && page <= last; }
};

class ObjectSpec : public std::enable_shared_from_this<ObjectSpec> {
public:
    virtual ~ObjectSpec() = default;
    virtual NodePtr instantiate(Stage& stage) const = 0;

    std::string name;  // instance name; empty for unnamed objects
    Point position;
    PageRange pages;
};

// An object built from a data file the first time it is shown: `build` reads the file then, once,
// and the object takes this one's name, pages and position. One that `readsAhead` may be built
// earlier, in spare time, so that showing it costs no reading (an article behind its menu).
class WhenShownSpec final : public ObjectSpec {
public:
    explicit WhenShownSpec(std::function<std::shared_ptr<ObjectSpec>()> build, bool readsAhead = false)
        : build_(std::move(build)), readsAhead_(readsAhead) {}
    NodePtr instantiate(Stage& stage) const override;
    bool readsAhead() const { return readsAhead_; }
    // The object the file makes, read now if it has not been.
    const ObjectSpec& built() const;

private:
    std::function<std::shared_ptr<ObjectSpec>()> build_;
    bool readsAhead_;
    mutable std::shared_ptr<ObjectSpec> built_;
};

struct TextSpec final : ObjectSpec {
    TextBlock block;
    NodePtr instantiate(Stage& stage) const override;
};

// A picture from content/ (file), or a vector icon drawn by the renderer (icon); `caption` is the
// short Arabic text under a figure, or of the placeholder card drawn while the file is absent;
// `figure`, when the content gives one, is the record the picture is drawn from.
struct PictureFace {
    std::string file;
    std::string icon;
    std::string caption;
    std::shared_ptr<const figures::FigureRecord> figure;
};

struct PictureSpec final : ObjectSpec {
    double width = 0, height = 0;
    PictureFace face;
    NodePtr instantiate(Stage& stage) const override;
};

// A picture button (face is a picture or icon, optionally a pressed picture) or a label button
// (face is one text block, with the fonts the face registers).
struct ButtonSpec final : ObjectSpec {
    double width = 0, height = 0;
    PictureFace face;
    PictureFace pressedFace;              // empty: the renderer darkens the face while pressed
    std::vector<TextBlock> label;         // one block for a label button, none for a picture button
    bool labelPlaced = false;             // the label's box stands at (labelX, labelY), not centred
    double labelX = 0, labelY = 0;
    std::vector<std::string> labelFonts;  // the face's embedded fonts, first one checked
    bool plain = false;                   // a plain one-face view taking taps: no pressed face
    NodePtr instantiate(Stage& stage) const override;
};

// A filled, optionally rounded rectangle: screen backgrounds and the artwork behind labels, with
// an optional edge drawn inside its box (what sets a light tile off from a light screen).
struct PanelSpec final : ObjectSpec {
    double width = 0, height = 0;
    Colour colour;
    std::optional<Colour> edge;
    double radius = 0;
    NodePtr instantiate(Stage& stage) const override;
};

enum class ViewType { Paged, Toggle, DetailOverlay };

struct ViewSpec final : ObjectSpec {
    ViewType type = ViewType::Paged;
    int pageCount = 1;
    double width = 0, height = 0;        // 0: the box of what it shows
    std::vector<std::string> fonts;      // embedded fonts, in registration order
    std::vector<std::shared_ptr<const ObjectSpec>> objects;  // placement (and drawing) order
    std::string behaviour;               // key of the code that wires the view; defaults to its name
    std::string behaviourAt;             // "file: path" where the content named it, if it did
    std::string sourceFile;              // the scene file it came from, for messages
    NodePtr instantiate(Stage& stage) const override;
};

using ViewSpecPtr = std::shared_ptr<const ViewSpec>;

}  // namespace bodyguide
