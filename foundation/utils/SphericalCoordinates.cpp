/*
 * Converts points between Cartesian and spherical form, with y up and elevation measured from the
 * x-z plane.
 */
#include "foundation/utils/SphericalCoordinates.h"

#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"

namespace Pellow {

vb::Vector3 SphericalCoordinates::ToCartesian() const {
    vb::Vector3 v;
    SphericalToCartesian(radius, polar, elevation, v);
    return v;
}

void SphericalCoordinates::SphericalToCartesian(float radius, float polar, float elevation, vb::Vector3& outCart) {
    // The radius projected onto the x-z plane, which polar then splits into x and z.
    float a = radius * std::cos(elevation);
    outCart.x = a * std::cos(polar);
    outCart.y = radius * std::sin(elevation);
    outCart.z = a * std::sin(polar);
}

SphericalCoordinates SphericalCoordinates::CartesianToSpherical(const vb::Vector3& cartCoords) {
    SphericalCoordinates s;
    CartesianToSpherical(cartCoords, s.radius, s.polar, s.elevation);
    return s;
}

void SphericalCoordinates::CartesianToSpherical(vb::Vector3 cartCoords, float& outRadius, float& outPolar,
                                                float& outElevation) {
    // Avoids dividing by zero: with z = 2 the quotient overflows to infinity and atan gives pi /
    // 2. The caller's vector is a copy and stays unchanged.
    if (cartCoords.x == 0) cartCoords.x = std::numeric_limits<float>::denorm_min();
    outRadius = cartCoords.magnitude();
    outPolar = std::atan(cartCoords.z / cartCoords.x);
    if (outPolar <= 0) outPolar += 2 * vb::Mathf::PI;
    // atan cannot tell opposite quadrants apart. For x = -1, z = 1 it gives -pi/4, raised to 7pi/4
    // and then 11pi/4, the same direction as 3pi/4.
    if (cartCoords.x < 0) outPolar += vb::Mathf::PI;
    outElevation = std::asin(cartCoords.y / outRadius);
}

}  // namespace Pellow
