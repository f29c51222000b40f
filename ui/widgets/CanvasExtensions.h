#pragma once
#include "engine/math/Vector2.h"

namespace vb {
class Graphic;
}

namespace Pellow {

// Fitting an image to the nearest rectangle above it (its parent's or further up); without one the
// image keeps its size. Both return the image's resulting size.
class CanvasExtensions {
public:
    // Full width of the parent, the height that keeps the texture's aspect.
    static vb::Vector2 StretchToParent(vb::Graphic* image, vb::Vector2 textureSize);
    // As large as fits inside the parent less the margin fraction, keeping the texture's aspect (the
    // parent's sides swap for an image turned a quarter).
    static vb::Vector2 SizeToParent(vb::Graphic* image, vb::Vector2 textureSize, float margin);
};

}  // namespace Pellow
