#pragma once
#include "engine/core/Component.h"

namespace vb {

// Clips the object's children to its rectangle (scroll views' viewports).
class RectMask2D : public Component {};

}  // namespace vb
