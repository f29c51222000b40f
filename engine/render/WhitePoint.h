#pragma once
#include "engine/math/Vector2.h"

namespace vb {

class Texture;

// Textures holding a block of opaque white: a point (0..1, y up) whose bilinear samples are all
// white. A plain white quad drawn from there instead of from the white texture looks the same, and
// so can share the draw of the texture's own quads (the text atlases hold one).
void SetWhitePoint(const Texture* texture, Vector2 uv);
void ForgetWhitePoint(const Texture* texture);
// Nothing when the texture has none.
const Vector2* WhitePointOf(const Texture* texture);

}  // namespace vb
