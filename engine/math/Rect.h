#pragma once
#include "engine/math/Vector2.h"

namespace vb {

// A 2D rectangle from a corner (x, y: the minimum) and a size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    constexpr Rect(Vector2 position, Vector2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // The minimum edges are inside, the maximum ones outside, so that tiled rects share no point.
    // With allowInverse a negative width or height counts as the same rect flipped.
    bool Contains(Vector2 point, bool allowInverse = false) const;
    // Open overlap: rects that only share an edge do not overlap.
    bool Overlaps(const Rect& other, bool allowInverse = false) const;

    bool operator==(const Rect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }

private:
    Rect Normalized() const;
};

}  // namespace vb
