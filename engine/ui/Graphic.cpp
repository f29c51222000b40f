/*
 * Gives drawable interface elements their common ground: a RectTransform added on Awake if
 * missing, a hit test against that rectangle, and a helper that sends a textured quad to the
 * batch.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace vb {

void Graphic::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void Graphic::Serialize(FieldIO& io) {
    io("color", _color);
    io("raycastTarget", _raycastTarget);
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

// The walk goes on past the first canvas found, so nested canvases yield the outermost one; null
// when there is none.
Canvas* Graphic::canvas() const {
    Canvas* root = nullptr;
    for (GameObject* go = gameObject(); go; go = go->parentObject())
        if (auto* c = go->GetComponent<Canvas>()) root = c;
    return root;
}

bool Graphic::Raycast(Vector2 screenPoint) const {
    RectTransform* rt = rectTransform();
    return rt && rt->ContainsWorldPoint(screenPoint);
}

// Takes the rectangle in local space and transforms each corner, so rotation and scale carry
// through. Corners and uvs must keep the same order, clockwise from the top left, or the image
// would twist; an empty rectangle draws nothing.
void Graphic::DrawQuad(UIDrawContext& ctx, const Texture* tex, Rect r, Rect uv, const Color& color) {
    if (r.width <= 0 || r.height <= 0) return;
    Transform* t = transform();
    SpriteQuad q;
    q.corners[0] = ctx.ToTarget(t->TransformPoint({r.xMin(), r.yMax(), 0}));
    q.corners[1] = ctx.ToTarget(t->TransformPoint({r.xMax(), r.yMax(), 0}));
    q.corners[2] = ctx.ToTarget(t->TransformPoint({r.xMax(), r.yMin(), 0}));
    q.corners[3] = ctx.ToTarget(t->TransformPoint({r.xMin(), r.yMin(), 0}));
    q.uvs[0] = {uv.xMin(), uv.yMax()};
    q.uvs[1] = {uv.xMax(), uv.yMax()};
    q.uvs[2] = {uv.xMax(), uv.yMin()};
    q.uvs[3] = {uv.xMin(), uv.yMin()};
    for (auto& c : q.colors) c = color;
    ctx.batch->DrawQuad(tex, q, ctx.order);
}

}  // namespace vb
