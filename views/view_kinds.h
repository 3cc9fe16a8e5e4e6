// The leaf objects placed on views, and the small view kinds built on PagedView.
//
// TextNode shows one TextBlock; PictureNode a picture or vector icon; PictureButton and
// LabelButton are tap targets with a picture face or a one-block text face and no behaviour of
// their own: the view that holds them attaches their handlers. ToggleView flips between its pages
// 1 and 2, DetailOverlay rests on page 1 and returns there from its detail pages, and PagedPair
// pages two views of equal page count with one pair of arrows.
#pragma once

#include <any>
#include <cstdint>

#include "views/font_readiness.h"
#include "views/paged_view.h"
#include "views/scene_spec.h"
#include "views/text_block.h"

namespace bodyguide {

class TextNode : public Node {
public:
    TextNode(Stage& stage, const TextSpec& spec);
    void accept(NodeVisitor& visitor) override { visitor.visit(*this); }

    const TextBlock& block() const { return block_; }
    void replaceText(std::string text);
    // Bumped on every change of the text, so a renderer can keep its layout until then.
    std::uint64_t revision() const { return revision_; }
    // The renderer's laid-out text for this block instance; it lives and dies with the node.
    std::any& layoutCache() { return layoutCache_; }

private:
    TextBlock stored_;
    TextBlock block_;
    std::uint64_t revision_ = 0;
    std::any layoutCache_;
};

class PictureNode : public Node {
public:
    PictureNode(Stage& stage, const PictureSpec& spec);
    void accept(NodeVisitor& visitor) override { visitor.visit(*this); }
    const PictureFace& face() const { return face_; }

private:
    PictureFace face_;
};

class PanelNode : public Node {
public:
    PanelNode(Stage& stage, const PanelSpec& spec);
    void accept(NodeVisitor& visitor) override { visitor.visit(*this); }
    Colour colour() const { return colour_; }
    const std::optional<Colour>& edge() const { return edge_; }
    double radius() const { return radius_; }

private:
    Colour colour_;
    std::optional<Colour> edge_;
    double radius_;
};

class Control : public Node {
public:
    Control(Stage& stage, std::shared_ptr<const ButtonSpec> spec);
    const ButtonSpec& spec() const { return *spec_; }
    bool pressed() const { return pressed_; }
    void setPressed(bool pressed);

private:
    std::shared_ptr<const ButtonSpec> spec_;
    bool pressed_ = false;
};

class PictureButton : public Control {
public:
    using Control::Control;
    void accept(NodeVisitor& visitor) override { visitor.visit(*this); }
};

// A button whose face is one text block, the same in its normal, hover and pressed states. The
// block stands centred in the button's box, which may be larger: the tile drawn behind a label
// takes taps as the label does.
class LabelButton : public Control {
public:
    LabelButton(Stage& stage, std::shared_ptr<const ButtonSpec> spec);
    void accept(NodeVisitor& visitor) override { visitor.visit(*this); }
    const TextBlock& label() const { return spec().label.front(); }
    // The label's box in stage coordinates.
    Rect labelBox() const;
    bool fontsReady() const { return fonts_.ready(); }
    std::any& layoutCache() { return layoutCache_; }

private:
    FontReadiness fonts_;
    std::any layoutCache_;
};

// Attaches `handler` to the tap of the control of that instance name among what `scope` shows
// (any depth); a control that is not shown gets nothing.
void onTap(PagedView& scope, const std::string& control, const std::string& handlerName, std::function<void()> handler);
// The same for the moment a finger goes down on the control.
void onTouchBegin(PagedView& scope, const std::string& control, const std::string& handlerName, std::function<void()> handler);

// Page 1 closed or hidden, page 2 open or shown.
class ToggleView : public PagedView {
public:
    using PagedView::PagedView;
    // On page 1 goes to the next page, on page 2 to the previous one, elsewhere does nothing.
    void flip();
};

class DetailOverlay : public PagedView {
public:
    using PagedView::PagedView;
    void showDetail(int page) { goToPage(page); }
    void returnToRest() { goToPage(1); }
};

// Two views paged together; nothing but their equal page counts keeps them in step.
struct PagedPair {
    PagedView& first;
    PagedView& second;
    void next() {
        first.nextPage();
        second.nextPage();
    }
    void previous() {
        first.previousPage();
        second.previousPage();
    }
};

}  // namespace bodyguide
