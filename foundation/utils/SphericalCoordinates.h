#pragma once
#include "engine/math/Vector3.h"

namespace Pellow {

// A point as radius and two angles in radians, for placing cameras around a target.
struct SphericalCoordinates {
    float radius = 0;
    float polar = 0;
    float elevation = 0;

    vb::Vector3 ToCartesian() const;
    static void SphericalToCartesian(float radius, float polar, float elevation, vb::Vector3& outCart);
    // polar = atan(z / x), raised by 2 pi when 0 or less and by a further pi when x < 0, so it may
    // exceed 2 pi; x = 0 counts as the smallest positive float.
    static SphericalCoordinates CartesianToSpherical(const vb::Vector3& cartCoords);
    static void CartesianToSpherical(vb::Vector3 cartCoords, float& outRadius, float& outPolar, float& outElevation);
};

}  // namespace Pellow
