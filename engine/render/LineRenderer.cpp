/*
 * Turns a list of points into a camera-facing ribbon mesh. Bounds and drawing both start from
 * WorldPoints, which applies the transform and closes a loop. Collect then rebuilds the one mesh
 * for the given camera, with two vertices per point, and appends a draw command for it. The
 * Gradient serializers here are independent of that.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/FieldIO.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Gradient.h"

namespace vb {

VB_COMPONENT(LineRenderer);

void Gradient::Key::Serialize(FieldIO& io) {
    io("time", time);
    io("color", color);
}
void Gradient::Serialize(FieldIO& io) { io("keys", keys); }

LineRenderer::LineRenderer()
    : _material(std::make_shared<Material>("Particles")), _mesh(std::make_shared<Mesh>()) {
    _mesh->SetName("line");
}

std::vector<Vector3> LineRenderer::WorldPoints() const {
    std::vector<Vector3> pts = _positions;
    if (!useWorldSpace)
        for (auto& p : pts) p = transform()->TransformPoint(p);
    // Repeating the first point closes the shape: 3 points become 4. Two points are left open,
    // since closing them would only retrace the segment.
    if (loop && pts.size() > 2) pts.push_back(pts.front());
    return pts;
}

Bounds LineRenderer::worldBounds() const {
    auto pts = WorldPoints();
    if (pts.empty()) return Bounds(transform()->position(), Vector3::zero());
    Bounds b(pts[0], Vector3::zero());
    for (auto& p : pts) b.Encapsulate(p);
    b.Expand(std::max(startWidth, endWidth));
    return b;
}

void LineRenderer::Collect(const Camera& camera, std::vector<DrawCommand>& out) {
    auto pts = WorldPoints();
    if (pts.size() < 2 || !_material) return;
    Vector3 eye = camera.transform()->position();
    float total = 0;
    std::vector<float> along(pts.size(), 0.0f);
    for (size_t i = 1; i < pts.size(); ++i) along[i] = total += Vector3::Distance(pts[i], pts[i - 1]);
    std::vector<Vector3> v;
    std::vector<Color> c;
    std::vector<Vector2> uv;
    std::vector<int> tris;
    for (size_t i = 0; i < pts.size(); ++i) {
        Vector3 prev = pts[i > 0 ? i - 1 : i], next = pts[i + 1 < pts.size() ? i + 1 : i];
        Vector3 tangent = (next - prev).normalized();
        // Across the line and across the view, so the ribbon shows its face to the camera.
        Vector3 side = Vector3::Cross(tangent, pts[i] - eye).normalized();
        // Share of the length covered so far; 0 when all points coincide, which avoids dividing by
        // zero.
        float t = total > 0 ? along[i] / total : 0.0f;
        float half = (startWidth + (endWidth - startWidth) * t) * 0.5f;
        Color col = Color::Lerp(startColor, endColor, t);
        v.push_back(pts[i] - side * half);
        v.push_back(pts[i] + side * half);
        c.push_back(col);
        c.push_back(col);
        uv.push_back({t, 0});
        uv.push_back({t, 1});
        if (i > 0) {
            // Each point owns vertices 2i and 2i + 1. For i = 1, b is 2 and the two triangles are
            // 0, 1, 3 and 0, 3, 2.
            int b = static_cast<int>(2 * i);
            tris.insert(tris.end(), {b - 2, b - 1, b + 1, b - 2, b + 1, b});
        }
    }
    _mesh->Clear();
    // Vertices go in before triangles, because SetTriangles checks indices against them and
    // computes the bounds.
    _mesh->SetVertices(std::move(v));
    _mesh->SetColors(std::move(c));
    _mesh->SetUVs(std::move(uv));
    _mesh->SetTriangles(std::move(tris));
    // The points are already in world space, hence the identity matrix.
    out.push_back({_mesh.get(), 0, _material.get(), Matrix4x4::identity()});
}

void LineRenderer::Serialize(FieldIO& io) {
    io("positions", _positions);
    io("startWidth", startWidth);
    io("endWidth", endWidth);
    io("startColor", startColor);
    io("endColor", endColor);
    io("useWorldSpace", useWorldSpace);
    io("loop", loop);
}

}  // namespace vb
