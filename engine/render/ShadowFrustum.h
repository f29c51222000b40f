#pragma once
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace vb {

class Camera;

// The box the sun's shadow map covers: an orthographic view along the light around the part of a
// camera's view nearer than a distance. The box's side is the diameter of the smallest sphere around
// that part of the view, so it never changes size as the camera turns, and its centre moves in whole
// map texels, so the shadow edges do not crawl as the camera moves.
struct ShadowFrustum {
    Vector3 right, up, forward;  // light space axes in world space; forward is the way light travels
    float centreX = 0, centreY = 0;  // the box's centre across the light (light space)
    float halfSize = 1;              // half the box's side (world units)
    float nearZ = -1, farZ = 1;      // light space depth range, along `forward`
    int resolution = 1;              // map texels a side

    float texelSize() const { return 2.0f * halfSize / static_cast<float>(resolution); }
    // World to the box's clip space: x, y, z in -1..1 inside it (depth grows along the light).
    Matrix4x4 viewProjection() const;
    Vector3 ToLightSpace(const Vector3& world) const;

    // Counts a shadow caster's world box: false when it cannot shadow anything in the box (beside
    // it, or wholly beyond its far end); otherwise the box reaches back toward the light to hold it.
    bool AddCaster(const Bounds& worldBounds);

    // The box for `camera`'s view up to `distance` (or its far plane, if nearer), with light travelling
    // along `lightDirection`, drawn into a `resolution`-texel map.
    static ShadowFrustum Fit(const Camera& camera, const Vector3& lightDirection, float distance, int resolution);
};

}  // namespace vb
