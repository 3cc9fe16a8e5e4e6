#include "views/view_kinds.h"

#include "views/stage.h"

namespace bodyguide {

TextNode::TextNode(Stage& stage, const TextSpec& spec)
    : Node(stage, spec.name, spec.position, spec.block.width, spec.block.height), stored_(spec.block), block_(spec.block) {}

void TextNode::replaceText(std::string text) {
    block_ = stored_;  // the stored look, whatever an earlier text did to it
    block_.replaceText(std::move(text));
    ++revision_;
    stage().markChanged(*this);
}

PictureNode::PictureNode(Stage& stage, const PictureSpec& spec)
    : Node(stage, spec.name, spec.position, spec.width, spec.height), face_(spec.face) {}

PanelNode::PanelNode(Stage& stage, const PanelSpec& spec)
    : Node(stage, spec.name, spec.position, spec.width, spec.height), colour_(spec.colour), edge_(spec.edge), radius_(spec.radius) {}

NodePtr PanelSpec::instantiate(Stage& stage) const { return std::make_shared<PanelNode>(stage, *this); }

Control::Control(Stage& stage, std::shared_ptr<const ButtonSpec> spec)
    : Node(stage, spec->name, spec->position, spec->width, spec->height), spec_(std::move(spec)) {}

void Control::setPressed(bool pressed) {
    if (pressed == pressed_) return;
    pressed_ = pressed;
    stage().markChanged(*this);
}

LabelButton::LabelButton(Stage& stage, std::shared_ptr<const ButtonSpec> spec) : Control(stage, std::move(spec)) {
    fonts_.begin(stage.fonts(), this->spec().labelFonts);
    fonts_.afterConstruction();
}

Rect LabelButton::labelBox() const {
    const Rect box = bounds();
    const TextBlock& block = label();
    if (spec().labelPlaced) return {box.x + spec().labelX, box.y + spec().labelY, block.width, block.height};
    return {box.x + (box.width - block.width) / 2, box.y + (box.height - block.height) / 2, block.width, block.height};
}

void onTap(PagedView& scope, const std::string& control, const std::string& handlerName, std::function<void()> handler) {
    if (Node* target = scope.find(control))
        target->attach(EventKind::Tap, handlerName, [handler = std::move(handler)](const Event&) { handler(); });
}

void onTouchBegin(PagedView& scope, const std::string& control, const std::string& handlerName, std::function<void()> handler) {
    if (Node* target = scope.find(control))
        target->attach(EventKind::TouchBegin, handlerName, [handler = std::move(handler)](const Event&) { handler(); });
}

void ToggleView::flip() {
    if (currentPage() == 1)
        nextPage();
    else if (currentPage() == 2)
        previousPage();
}

const ObjectSpec& WhenShownSpec::built() const {
    if (!built_) {
        std::shared_ptr<ObjectSpec> built = build_();  // a fault in the file is a ContentError here
        built->name = name;
        built->position = position;
        built->pages = pages;
        built_ = std::move(built);
    }
    return *built_;
}

NodePtr WhenShownSpec::instantiate(Stage& stage) const { return built().instantiate(stage); }

NodePtr TextSpec::instantiate(Stage& stage) const { return std::make_shared<TextNode>(stage, *this); }

NodePtr PictureSpec::instantiate(Stage& stage) const { return std::make_shared<PictureNode>(stage, *this); }

NodePtr ButtonSpec::instantiate(Stage& stage) const {
    auto self = std::static_pointer_cast<const ButtonSpec>(shared_from_this());
    if (!label.empty()) return std::make_shared<LabelButton>(stage, self);
    return std::make_shared<PictureButton>(stage, self);
}

NodePtr ViewSpec::instantiate(Stage& stage) const {
    ViewSpecPtr self(std::static_pointer_cast<const ViewSpec>(shared_from_this()));
    switch (type) {
        case ViewType::Toggle: return std::make_shared<ToggleView>(stage, self);
        case ViewType::DetailOverlay: return std::make_shared<DetailOverlay>(stage, self);
        case ViewType::Paged: break;
    }
    return std::make_shared<PagedView>(stage, self);
}

}  // namespace bodyguide
