/*
 * Ties a component to the physics world and answers geometric queries about its shape. Derived
 * classes supply the shape through CreateShape(), with scale built in; position and rotation are
 * added by WorldShapePose(). Enabling registers the collider and disabling or destroying it
 * unregisters it, while shape changes set a dirty flag and notify the world if the collider is
 * registered. The queries can build a temporary shape, so they do not depend on registration.
 */
#include "engine/physics/Collider.h"

#include <btBulletCollisionCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include "engine/core/FieldIO.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace vb {

Collider::Collider() = default;

Collider::~Collider() {
    // The instance may be null, so it is tested before the call.
    if (_registered)
        if (PhysicsWorld* w = PhysicsWorld::Instance()) w->Unregister(this);
}

void Collider::SetIsTrigger(bool trigger) {
    // An unchanged value returns early and avoids marking the shape for nothing.
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    MarkShapeDirty();
}

void Collider::SetSharedMaterial(PhysicMaterial* material) { _material = material; }

// Falls back to the default material, so callers have no null case to handle.
const PhysicMaterial& Collider::material() const { return _material ? *_material : PhysicMaterial::Default(); }

Rigidbody* Collider::attachedRigidbody() const {
    // While registered, the stored body answers without a walk up the parents.
    if (_registered) return _body;
    return gameObject() ? GetComponentInParent<Rigidbody>() : nullptr;
}

void Collider::MarkShapeDirty() {
    _shapeDirty = true;
    if (_registered)
        if (PhysicsWorld* w = PhysicsWorld::Instance()) w->MarkColliderDirty(this);
}

namespace {
btTransform WorldShapePose(const Collider& c) {
    Transform* t = c.transform();
    // The centre goes through the full transform, scale included, but the pose itself carries no
    // scale because the shape already has it.
    return ToBt(t->TransformPoint(c.ShapeCenter()), t->rotation() * c.ShapeRotation());
}
}  // namespace

Bounds Collider::bounds() const {
    Vector3 scale = transform()->lossyScale();
    std::unique_ptr<btCollisionShape> temp;
    const btCollisionShape* shape = _shape.get();
    // The built shape is reused just when its scale matches the current one; otherwise temp owns a
    // new shape until the function returns.
    if (!shape || !(_builtScale == scale)) {
        temp = CreateShape(scale);
        shape = temp.get();
    }
    // With no shape, the result is an empty box at the object's position.
    if (!shape) return Bounds(transform()->position(), Vector3::zero());
    btVector3 lo, hi;
    shape->getAabb(WorldShapePose(*this), lo, hi);
    return Bounds((FromBt(lo) + FromBt(hi)) * 0.5f, FromBt(hi) - FromBt(lo));
}

Vector3 Collider::ClosestPoint(const Vector3& position) const {
    std::unique_ptr<btCollisionShape> shape = CreateShape(transform()->lossyScale());
    if (!shape || !shape->isConvex()) {
        // Concave meshes: the nearest point of the bounds is as good as this gets without a mesh walk.
        Bounds b = bounds();
        // Clamps each component into the box: within 0..1, the position (2, 0.5, -1) becomes (1,
        // 0.5, 0).
        return Vector3::Max(b.min(), Vector3::Min(b.max(), position));
    }
    // The query point is a sphere of zero radius, so the distance between the two shapes is the
    // distance from the point.
    btSphereShape point(0.0f);
    point.setMargin(0.0f);
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    btGjkPairDetector gjk(&point, static_cast<btConvexShape*>(shape.get()), &simplex, &epa);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = btTransform(btQuaternion::getIdentity(), ToBt(position));
    input.m_transformB = WorldShapePose(*this);
    btPointCollector out;
    gjk.getClosestPoints(input, out, nullptr);
    // A distance of zero or less means the point touches or lies inside the shape, so it is its
    // own closest point.
    if (!out.m_hasResult || out.m_distance <= 0.0f) return position;
    // Bullet reports the contact point on the second shape, which is the collider.
    return FromBt(out.m_pointInWorld);
}

void Collider::Serialize(FieldIO& io) {
    io("isTrigger", _isTrigger);
    io("material", _material);
    // Reading writes the fields directly, without the setters, so the shape has to be marked here.
    if (io.reading()) MarkShapeDirty();
}

void Collider::OnEnable() { PhysicsWorld::Get().Register(this); }

void Collider::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Instance()) w->Unregister(this);
}

void Collider::OnDestroy() {
    if (PhysicsWorld* w = PhysicsWorld::Instance()) w->Unregister(this);
}

}  // namespace vb
