/*
 * Keeps a queue of timed points, newest at the front, and hands their positions to the line
 * renderer every LateUpdate().
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/FieldIO.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace vb {

VB_COMPONENT(TrailRenderer);

void TrailRenderer::Serialize(FieldIO& io) {
    LineRenderer::Serialize(io);
    io("time", time);
    io("minVertexDistance", minVertexDistance);
    io("emitting", emitting);
    // Points are stored as world positions, so a loaded value for this is overridden.
    if (io.reading()) useWorldSpace = true;
}

void TrailRenderer::Clear() {
    _points.clear();
    SetPositions({});
}

void TrailRenderer::LateUpdate() {
    // Old points go first; if none are left, an emitting trail starts again from here.
    const float now = Time::time();
    while (!_points.empty() && now - _points.back().born > time) _points.pop_back();
    const Vector3 here = transform()->position();
    if (emitting && (_points.empty() || Vector3::Distance(_points.front().position, here) >= minVertexDistance))
        _points.push_front({here, now});
    std::vector<Vector3> positions;
    positions.reserve(_points.size());
    for (const Point& p : _points) positions.push_back(p.position);
    SetPositions(std::move(positions));
}

}  // namespace vb
