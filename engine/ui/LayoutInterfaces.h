#pragma once

namespace vb {

// Something with sizes that layout groups and fitters read (texts, images, layout elements, groups).
// Negative values mean "no opinion"; among components of one object, the highest layoutPriority with
// an opinion wins (the largest value among equal priorities).
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    // Called children first, before sizes are read: horizontal, then (after widths are set) vertical.
    // Only on objects that also have a layout controller (groups, fitters): the sizes of texts, images
    // and layout elements are answered when asked.
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return -1; }
    virtual float preferredWidth() const { return -1; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return -1; }
    virtual float preferredHeight() const { return -1; }
    virtual float flexibleHeight() const { return -1; }
    virtual int layoutPriority() const { return 0; }
};

// Something that sets rectangles (layout groups: their children; fitters: their own), parents first.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

}  // namespace vb
