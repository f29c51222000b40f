#include "engine/ui/RawImage.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawContext.h"

namespace vb {

VB_COMPONENT(RawImage);

void RawImage::Serialize(FieldIO& io) {
    Graphic::Serialize(io);
}

void RawImage::Draw(UIDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt || !_texture) return;
    Color color = DrawColor(ctx);
    if (color.a <= 0) return;
    Rect r = rt->rect();
    if (r.width <= 0 || r.height <= 0) return;
    Transform* t = transform();
    SpriteQuad q;
    q.corners[0] = ctx.ToTarget(t->TransformPoint({r.xMin(), r.yMax(), 0}));
    q.corners[1] = ctx.ToTarget(t->TransformPoint({r.xMax(), r.yMax(), 0}));
    q.corners[2] = ctx.ToTarget(t->TransformPoint({r.xMax(), r.yMin(), 0}));
    q.corners[3] = ctx.ToTarget(t->TransformPoint({r.xMin(), r.yMin(), 0}));
    const Rect& uv = _uvRect;
    q.uvs[0] = {uv.xMin(), uv.yMax()};
    q.uvs[1] = {uv.xMax(), uv.yMax()};
    q.uvs[2] = {uv.xMax(), uv.yMin()};
    q.uvs[3] = {uv.xMin(), uv.yMin()};
    for (auto& c : q.colors) c = color;
    ctx.batch->DrawQuad(_texture.get(), q, ctx.order);
}

}  // namespace vb
