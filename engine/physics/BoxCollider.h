#pragma once
#include "engine/physics/Collider.h"

namespace vb {

// A box of `size` around `center`, in the object's frame.
class BoxCollider : public Collider {
public:
    Vector3 center() const { return _center; }
    void SetCenter(const Vector3& c);
    Vector3 size() const { return _size; }
    void SetSize(const Vector3& s);

    void Serialize(FieldIO& io) override;
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
    Vector3 ShapeCenter() const override { return _center; }
    float Volume(const Vector3& scale) const override;

private:
    Vector3 _center;
    Vector3 _size = Vector3::one();
};

}  // namespace vb
