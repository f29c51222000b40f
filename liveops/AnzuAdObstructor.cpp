/*
 * Turns the corners of the object's own RectTransform into a screen-space outline and keeps the
 * hosted obstruction registry in step with it. Enabling computes and registers the outline, and
 * disabling withdraws it by game object. LateUpdate computes and sends it again when the screen
 * size differs from the stored one or continuous updating is on.
 */
#include "liveops/AnzuAdObstructor.h"

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

namespace Pellow {

VB_COMPONENT(AnzuAdObstructor);

using vb::hosted::AnzuObstructions;

void AnzuAdObstructor::Serialize(vb::FieldIO& io) { io("_updateElement", _updateElement); }

void AnzuAdObstructor::ComputeShape() {
    // The owner is set before the early return, so an obstruction without a RectTransform still
    // names its object and has an empty point list.
    _obstructor.owner = gameObject();
    _obstructor.points.clear();
    auto* rect = GetComponent<vb::RectTransform>();
    if (!rect) {
        vb::Log::Warning("No RectTransform found. Cannot calculate screen shape.");
        return;
    }
    // Bottom-left, top-left, top-right, bottom-right; screen pixels on an overlay canvas.
    for (const vb::Vector3& c : rect->GetWorldCorners()) _obstructor.points.emplace_back(c.x, c.y);
}

void AnzuAdObstructor::OnEnable() {
    ComputeShape();
    AnzuObstructions::Register(_obstructor);
}

void AnzuAdObstructor::OnDisable() { AnzuObstructions::Unregister(gameObject()); }

void AnzuAdObstructor::LateUpdate() {
    // The first frame always counts as a change (the stored size starts at 0).
    const int w = vb::Screen::width(), h = vb::Screen::height();
    if (!_updateElement && w == _prevScreenWidth && h == _prevScreenHeight) return;
    _prevScreenWidth = w;
    _prevScreenHeight = h;
    ComputeShape();
    AnzuObstructions::Update(_obstructor);
}

}  // namespace Pellow
