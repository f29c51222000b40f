#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Rect.h"
#include "engine/render/SpriteBatch.h"

namespace vb {

// Where and how a graphic draws: interface world space (y up) becomes the target's pixels (top-left
// origin, y down) of the sprite batch.
struct UIDrawContext {
    SpriteBatch* batch = nullptr;
    float targetHeight = 0;
    int order = 0;
    float alpha = 1.0f;       // canvas groups above the graphic
    float scaleFactor = 1.0f;  // interface units to pixels (text is rasterised at this size)

    Vector2 ToTarget(const Vector3& world) const { return {world.x, targetHeight - world.y}; }
    // A world rectangle (y up) as a target rectangle (y down).
    Rect ToTarget(const Rect& world) const { return {world.x, targetHeight - world.yMax(), world.width, world.height}; }
};

}  // namespace vb
