/*
 * Sizes an image from its texture's proportions and the nearest rectangle above it in the
 * hierarchy. Both entry points look that rectangle up first, and leave the image's size alone when
 * the rectangle or the texture side they divide by is missing.
 */
#include "ui/widgets/CanvasExtensions.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Pellow {

namespace {
vb::RectTransform* ParentRect(vb::Graphic* image) {
    for (vb::Transform* t = image->transform()->parent(); t; t = t->parent())
        if (auto* r = t->gameObject()->GetComponent<vb::RectTransform>()) return r;
    return nullptr;
}
}  // namespace

vb::Vector2 CanvasExtensions::StretchToParent(vb::Graphic* image, vb::Vector2 textureSize) {
    auto* own = image->GetComponent<vb::RectTransform>();
    vb::RectTransform* parent = ParentRect(image);
    if (!own || !parent || textureSize.x == 0) return own ? own->sizeDelta() : vb::Vector2();
    own->SetSizeDelta({parent->sizeDelta().x, own->sizeDelta().x * textureSize.y / textureSize.x});
    return own->sizeDelta();
}

vb::Vector2 CanvasExtensions::SizeToParent(vb::Graphic* image, vb::Vector2 textureSize, float margin) {
    auto* own = image->GetComponent<vb::RectTransform>();
    vb::RectTransform* parent = ParentRect(image);
    if (!own || !parent || textureSize.y == 0) return own ? own->sizeDelta() : vb::Vector2();
    float w = parent->rect().width, h = parent->rect().height;
    // The turn to the nearest whole degree, halves to even.
    float z = image->transform()->localEulerAngles().z;
    long degrees = std::lrint(z);
    // The remainder is made non-negative first: -90 gives -90 + 180 = 90 and 270 gives 90, so both
    // quarter turns swap the sides, while 180 gives 0 and does not.
    if (((degrees % 180) + 180) % 180 == 90) std::swap(w, h);
    w *= 1 - margin;
    h *= 1 - margin;
    const float ratio = textureSize.x / textureSize.y;
    // The width limits when the full-height image would be too wide: ratio 2 in 100 by 100 would
    // need a width of 200, so the image becomes 100 by 50.
    vb::Vector2 size = ratio * h > w ? vb::Vector2(w, w / ratio) : vb::Vector2(ratio * h, h);
    own->SetSizeDelta(size);
    return size;
}

}  // namespace Pellow
