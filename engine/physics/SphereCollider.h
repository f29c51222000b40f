#pragma once
#include "engine/physics/Collider.h"

namespace vb {

// A sphere around `center`; the radius is scaled by the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    Vector3 center() const { return _center; }
    void SetCenter(const Vector3& c);
    float radius() const { return _radius; }
    void SetRadius(float r);
    // World centre and radius where the collider is now.
    Vector3 worldCenter() const;
    float worldRadius() const;

    void Serialize(FieldIO& io) override;
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
    Vector3 ShapeCenter() const override { return _center; }
    float Volume(const Vector3& scale) const override;

private:
    Vector3 _center;
    float _radius = 0.5f;
};

}  // namespace vb
