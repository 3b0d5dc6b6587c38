// The roles a component can take in automatic layout: element (reports sizes), controller, ignorer.
#pragma once

namespace engine {

// Reports its sizes along an axis (0 horizontal, 1 vertical). A negative value means "no opinion".
// The Calculate calls run children first, so a group can sum its children's sizes.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float GetMinSize(int axis) const = 0;
    virtual float GetPreferredSize(int axis) const = 0;
    virtual float GetFlexibleSize(int axis) const = 0;
    // Among several elements on one object the highest priority with an opinion wins.
    virtual int LayoutPriority() const { return 0; }
};

// Places children (groups) or sizes its own object (self controllers: fitters). Parents run first;
// horizontal runs for the whole tree before vertical, so heights can follow from widths.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    // Self controllers run before the other controllers of the same object.
    virtual bool ControlsSelf() const { return false; }
};

class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool IgnoresLayout() const = 0;
};

} // namespace engine
