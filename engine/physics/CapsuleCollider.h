#pragma once
#include "engine/physics/Collider.h"

namespace vb {

// A capsule around `center` along a local axis (direction 0 = X, 1 = Y, 2 = Z); `height` is the whole
// length, caps included (never less than two radii). The radius scales with the larger of the other two
// axes' scale, the height with the capsule axis's.
class CapsuleCollider : public Collider {
public:
    Vector3 center() const { return _center; }
    void SetCenter(const Vector3& c);
    float radius() const { return _radius; }
    void SetRadius(float r);
    float height() const { return _height; }
    void SetHeight(float h);
    int direction() const { return _direction; }
    void SetDirection(int axis);

    void Serialize(FieldIO& io) override;
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
    Vector3 ShapeCenter() const override { return _center; }
    float Volume(const Vector3& scale) const override;

private:
    Vector3 _center;
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

}  // namespace vb
