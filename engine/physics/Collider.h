#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Bounds.h"

class btCollisionShape;
class btCollisionObject;

namespace vb {

class PhysicMaterial;
class Rigidbody;

// A shape on a game object. With a Rigidbody on the object or an ancestor (the nearest one, as long as
// no closer object has its own) the collider is part of that body; otherwise it is static, and moving
// its transform (by code or tweens) moves it in the world before the next step.
// Its layer is the object's layer; scale comes from the transform's lossyScale.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    // A trigger reports OnTriggerEnter/Stay/Exit and pushes nothing.
    bool isTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    // The surface (nothing: PhysicMaterial::Default()). Not owned; must outlive the collider.
    PhysicMaterial* sharedMaterial() const { return _material; }
    void SetSharedMaterial(PhysicMaterial* material);
    // The material used for contacts: the shared one or the default.
    const PhysicMaterial& material() const;

    // The body this collider belongs to, or nothing for a static collider.
    Rigidbody* attachedRigidbody() const;
    // World axis-aligned bounds of the shape where it is now (its transform's placement).
    Bounds bounds() const;
    // The point on (or in) the collider nearest to `position`; the position itself when inside.
    Vector3 ClosestPoint(const Vector3& position) const;

    void Serialize(FieldIO& io) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Internal: the physics world builds shapes through these.
    // A new shape in the collider's own frame, scaled by `scale` (the caller owns it).
    virtual std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const = 0;
    // Offset of the shape inside the collider's object (center), before scale.
    virtual Vector3 ShapeCenter() const { return Vector3::zero(); }
    // Local rotation of the shape in its object (capsules along X or Z).
    virtual Quaternion ShapeRotation() const { return Quaternion::identity(); }
    // Volume at the given scale, for the body's mass distribution.
    virtual float Volume(const Vector3& scale) const = 0;

protected:
    // A shape parameter changed: rebuild before the next step or query.
    void MarkShapeDirty();
    // True while the collider is being built as part of a body (concave meshes then use their hull).
    bool partOfBody() const { return _body != nullptr; }

private:
    friend class PhysicsWorld;
    friend class Physics;
    bool _isTrigger = false;
    PhysicMaterial* _material = nullptr;

    // Physics world state.
    bool _registered = false;
    Rigidbody* _body = nullptr;                   // attached body while registered
    std::unique_ptr<btCollisionShape> _shape;     // built shape (child of the body's compound, or own)
    std::unique_ptr<btCollisionObject> _object;   // own object when static or a trigger
    int _childIndex = -1;                         // index in the body's compound
    int _layer = 0;
    uint64_t _transformVersion = ~0ull;
    Vector3 _builtScale;
    int64_t _order = 0;                           // registration order, for stable iteration
    Vector3 _poseInBodyPos;                       // shape pose in the body's Bullet frame
    Quaternion _poseInBodyRot;
    bool _shapeDirty = true;
    bool _inWorld = false;
};

}  // namespace vb
