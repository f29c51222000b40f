#include "engine/render/ShadowFrustum.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Vector4.h"
#include "engine/render/Camera.h"

namespace vb {

namespace {
// How far toward the light, beyond the covered view, a caster may stand and still be drawn.
constexpr float kMaxCasterReach = 100.0f;

float FarthestCorner(const Vector3 (&corners)[8], const Vector3& centre) {
    float r = 0;
    for (const Vector3& c : corners) r = std::max(r, (c - centre).sqrMagnitude());
    return std::sqrt(r);
}
}  // namespace

Vector3 ShadowFrustum::ToLightSpace(const Vector3& p) const {
    return {Vector3::Dot(right, p), Vector3::Dot(up, p), Vector3::Dot(forward, p)};
}

Matrix4x4 ShadowFrustum::viewProjection() const {
    Matrix4x4 m;
    float s = 1.0f / halfSize;
    float depth = 2.0f / std::max(farZ - nearZ, 1e-4f);
    const Vector3* axes[3] = {&right, &up, &forward};
    float scale[3] = {s, s, depth};
    float offset[3] = {-centreX * s, -centreY * s, -nearZ * depth - 1.0f};
    for (int r = 0; r < 3; ++r) {
        m(r, 0) = axes[r]->x * scale[r];
        m(r, 1) = axes[r]->y * scale[r];
        m(r, 2) = axes[r]->z * scale[r];
        m(r, 3) = offset[r];
    }
    return m;
}

bool ShadowFrustum::AddCaster(const Bounds& b) {
    Vector3 c = ToLightSpace(b.center());
    const Vector3& e = b.extents();
    auto reach = [&](const Vector3& axis) {
        return std::fabs(axis.x) * e.x + std::fabs(axis.y) * e.y + std::fabs(axis.z) * e.z;
    };
    float ex = reach(right), ey = reach(up), ez = reach(forward);
    if (std::fabs(c.x - centreX) > halfSize + ex || std::fabs(c.y - centreY) > halfSize + ey) return false;
    if (c.z - ez > farZ) return false;
    float limit = farZ - 2.0f * halfSize - kMaxCasterReach;
    if (c.z + ez < limit) return false;  // far up the light's way: its shadow is not worth the depth range
    nearZ = std::max(std::min(nearZ, c.z - ez - texelSize()), limit);
    return true;
}

ShadowFrustum ShadowFrustum::Fit(const Camera& camera, const Vector3& lightDirection, float distance, int resolution) {
    ShadowFrustum f;
    f.resolution = std::max(resolution, 1);
    f.forward = lightDirection.sqrMagnitude() > 0 ? lightDirection.normalized() : Vector3::down();
    Vector3 hint = std::fabs(f.forward.y) > 0.99f ? Vector3::forward() : Vector3::up();
    f.right = Vector3::Cross(hint, f.forward).normalized();
    f.up = Vector3::Cross(f.forward, f.right);

    // The view's corners, its far ones pulled in to `distance` in front of the camera.
    Matrix4x4 view = camera.worldToCameraMatrix();
    Matrix4x4 toWorld = (camera.projectionMatrix() * view).inverse();
    Vector3 corners[8];
    for (int i = 0; i < 4; ++i) {
        float x = (i & 1) ? 1.0f : -1.0f, y = (i & 2) ? 1.0f : -1.0f;
        Vector3 n = toWorld.MultiplyPoint({x, y, -1});
        Vector3 fa = toWorld.MultiplyPoint({x, y, 1});
        float dn = -view.MultiplyPoint3x4(n).z, df = -view.MultiplyPoint3x4(fa).z;
        float t = df - dn > 1e-6f ? std::clamp((distance - dn) / (df - dn), 0.0f, 1.0f) : 1.0f;
        corners[i] = n;
        corners[i + 4] = Vector3::LerpUnclamped(n, fa, t);
    }
    // The smallest sphere centred on the view's axis: the farthest corner distance is convex along
    // the axis, so a ternary search finds its minimum.
    Vector3 nearMid = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
    Vector3 farMid = (corners[4] + corners[5] + corners[6] + corners[7]) * 0.25f;
    float lo = 0, hi = 1;
    for (int i = 0; i < 40; ++i) {
        float a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
        if (FarthestCorner(corners, Vector3::LerpUnclamped(nearMid, farMid, a)) <
            FarthestCorner(corners, Vector3::LerpUnclamped(nearMid, farMid, b)))
            hi = b;
        else
            lo = a;
    }
    Vector3 centre = Vector3::LerpUnclamped(nearMid, farMid, (lo + hi) * 0.5f);
    float radius = FarthestCorner(corners, centre);
    // Rounded up so float noise in the corners cannot change the box's size from frame to frame.
    f.halfSize = std::max(std::ceil(radius * 8.0f) / 8.0f, 0.125f);

    Vector3 c = f.ToLightSpace(centre);
    float texel = f.texelSize();
    f.centreX = std::floor(c.x / texel) * texel;
    f.centreY = std::floor(c.y / texel) * texel;
    f.nearZ = c.z - f.halfSize;
    f.farZ = c.z + f.halfSize;
    return f;
}

}  // namespace vb
