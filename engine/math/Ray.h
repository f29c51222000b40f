#pragma once
#include "engine/math/Vector3.h"

namespace vb {

// A half-line from an origin along a direction, which is kept normalized.
class Ray {
public:
    Ray() = default;
    Ray(const Vector3& origin, const Vector3& direction) : _origin(origin), _direction(direction.normalized()) {}

    const Vector3& origin() const { return _origin; }
    const Vector3& direction() const { return _direction; }
    void SetOrigin(const Vector3& origin) { _origin = origin; }
    void SetDirection(const Vector3& direction) { _direction = direction.normalized(); }
    // The point `distance` along the ray.
    Vector3 GetPoint(float distance) const { return _origin + _direction * distance; }

private:
    Vector3 _origin;
    Vector3 _direction = Vector3::forward();
};

}  // namespace vb
