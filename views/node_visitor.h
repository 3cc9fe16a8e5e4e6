// NodeVisitor: the one dispatch point per kind of node.
//
// Every place that treats nodes by their kind (drawing, the state line, hit-testing, focus) is a
// visitor with one method per kind, all of them pure: a new kind of node fails to compile until
// every such place says what it does with it. Kinds built on PagedView without behaviour of their
// own (ToggleView, DetailOverlay) are visited as PagedView; a module container has its own method.
#pragma once

namespace bodyguide {

class PagedView;
class ModuleContainer;
class TextNode;
class PictureNode;
class PanelNode;
class PictureButton;
class LabelButton;
class NumberField;
class ScrollTextView;
class DragPanel;

class NodeVisitor {
public:
    virtual ~NodeVisitor() = default;
    virtual void visit(PagedView& view) = 0;
    virtual void visit(ModuleContainer& container) = 0;
    virtual void visit(TextNode& text) = 0;
    virtual void visit(PictureNode& picture) = 0;
    virtual void visit(PanelNode& panel) = 0;
    virtual void visit(PictureButton& button) = 0;
    virtual void visit(LabelButton& button) = 0;
    virtual void visit(NumberField& field) = 0;
    virtual void visit(ScrollTextView& scroll) = 0;
    virtual void visit(DragPanel& panel) = 0;
};

}  // namespace bodyguide
