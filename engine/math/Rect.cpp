/*
 * Tests points and other rects against a rect. With allowInverse, rects of negative size are first
 * rewritten to an equivalent positive one, so the comparisons can rely on min <= max.
 */
#include "engine/math/Rect.h"

namespace vb {

Rect Rect::Normalized() const {
    Rect r = *this;
    if (r.width < 0) {
        // The corner moves before the sign flips: x = 5 with width -3 becomes x = 2 with width 3.
        r.x += r.width;
        r.width = -r.width;
    }
    if (r.height < 0) {
        r.y += r.height;
        r.height = -r.height;
    }
    return r;
}

bool Rect::Contains(Vector2 p, bool allowInverse) const {
    // Without allowInverse a negative size leaves xMax below xMin, so no point is inside.
    Rect r = allowInverse ? Normalized() : *this;
    return p.x >= r.xMin() && p.x < r.xMax() && p.y >= r.yMin() && p.y < r.yMax();
}

bool Rect::Overlaps(const Rect& other, bool allowInverse) const {
    Rect a = allowInverse ? Normalized() : *this;
    Rect b = allowInverse ? other.Normalized() : other;
    return b.xMax() > a.xMin() && b.xMin() < a.xMax() && b.yMax() > a.yMin() && b.yMin() < a.yMax();
}

}  // namespace vb
