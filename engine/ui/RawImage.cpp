/*
 * Draws a texture over the object's rectangle as one quad, or nothing when the rectangle, the
 * texture or a visible colour is lacking.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawContext.h"

namespace vb {

VB_COMPONENT(RawImage);

// The texture and uv rectangle are not stored; code has to set them.
void RawImage::Serialize(FieldIO& io) {
    Graphic::Serialize(io);
}

void RawImage::Draw(UIDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt || !_texture) return;
    Color color = DrawColor(ctx);
    if (color.a <= 0) return;
    DrawQuad(ctx, _texture.get(), rt->rect(), _uvRect, color);
}

}  // namespace vb
