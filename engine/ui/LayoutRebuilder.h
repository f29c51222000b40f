#pragma once

namespace vb {

class RectTransform;

// Lays out a branch of the interface at once: sizes are gathered children first and rectangles set
// parents first, widths before heights (so wrapped text knows its width before its height is asked).
class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform* root) { Rebuild(root); }
    static void Rebuild(RectTransform* root);

    // The sizes an object's layout components give on an axis (0 horizontal, 1 vertical).
    static float GetMinSize(RectTransform* rt, int axis);
    static float GetPreferredSize(RectTransform* rt, int axis);
    static float GetFlexibleSize(RectTransform* rt, int axis);
};

}  // namespace vb
