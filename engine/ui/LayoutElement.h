/*
 * Answers the layout system's size questions from plain stored values, so nothing has to be
 * calculated before they are read. LayoutRebuilder weighs them against the object's other layout
 * elements.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/ui/LayoutInterfaces.h"

namespace vb {

// Sizes set by hand for layout groups (-1: no opinion); ignoreLayout takes the object out of its
// parent group's layout.
class LayoutElement : public Component, public ILayoutElement {
public:
    void Serialize(FieldIO& io) override;

    // LayoutGroup heeds this only while the component is enabled.
    bool ignoreLayout() const { return _ignoreLayout; }
    void SetIgnoreLayout(bool i) { _ignoreLayout = i; }
    float minWidth() const override { return _minWidth; }
    float minHeight() const override { return _minHeight; }
    float preferredWidth() const override { return _preferredWidth; }
    float preferredHeight() const override { return _preferredHeight; }
    float flexibleWidth() const override { return _flexibleWidth; }
    float flexibleHeight() const override { return _flexibleHeight; }
    int layoutPriority() const override { return _layoutPriority; }
    // The setters only store; rectangles follow at the next LayoutRebuilder::Rebuild that covers
    // the parent group.
    void SetMinWidth(float v) { _minWidth = v; }
    void SetMinHeight(float v) { _minHeight = v; }
    void SetPreferredWidth(float v) { _preferredWidth = v; }
    void SetPreferredHeight(float v) { _preferredHeight = v; }
    void SetFlexibleWidth(float v) { _flexibleWidth = v; }
    void SetFlexibleHeight(float v) { _flexibleHeight = v; }
    void SetLayoutPriority(int p) { _layoutPriority = p; }

private:
    bool _ignoreLayout = false;
    float _minWidth = -1, _minHeight = -1, _preferredWidth = -1, _preferredHeight = -1;
    float _flexibleWidth = -1, _flexibleHeight = -1;
    // One above the interface's default of 0, so a size given here beats that of a
    // default-priority component even when smaller: 50 here wins over 80 there.
    int _layoutPriority = 1;
};

}  // namespace vb
