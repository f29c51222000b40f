// The physics world's private state and the helpers its sources share; included only by them.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace vb {

namespace physics_detail {

inline constexpr int kBodyObject = 1;  // user pointer is a Rigidbody
inline constexpr int kOwnObject = 2;   // user pointer is a Collider (static collider or trigger)

inline btTransform WorldShapePose(const Collider* c) {
    Transform* t = c->transform();
    return ToBt(t->TransformPoint(c->ShapeCenter()), t->rotation() * c->ShapeRotation());
}

inline btTransform BodyPose(const Rigidbody* b) { return ToBt(b->transform()->position(), b->transform()->rotation()); }

// A collider's shape relative to its body's pose. For a collider on the body's object or below it the
// local placements are composed on the way up, so that the result depends on the hierarchy alone and
// not on where the body stands (going through world poses rounds differently from place to place,
// and a body rebuilt elsewhere would get its shapes, centre of mass and inertia a little different).
inline btTransform ShapePoseInBody(const Collider* c, const Rigidbody* b) {
    Transform* top = b->transform();
    Vector3 p = c->ShapeCenter();
    Quaternion r = c->ShapeRotation();
    Transform* t = c->transform();
    for (; t && t != top; t = t->parent()) {
        p = t->localPosition() + t->localRotation() * Vector3::Scale(t->localScale(), p);
        r = t->localRotation() * r;
    }
    if (!t) return BodyPose(b).inverse() * WorldShapePose(c);
    return ToBt(Vector3::Scale(top->lossyScale(), p), r);
}

inline bool SameVector(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

template <class T> void EraseFrom(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

}  // namespace physics_detail

// Friend-free access to the component internals the Bullet callbacks need.
struct PhysicsWorld::Impl {
    // Bullet's default pools of 4096 contact manifolds and 4096 collision algorithms are written
    // through in full when made, which keeps about 4.4 MB resident that a level never uses. When a
    // pool runs out the dispatcher allocates each further one on its own (its
    // CD_DISABLE_CONTACTPOOL_DYNAMIC_ALLOCATION flag is off), so a smaller pool only caps the memory.
    static btDefaultCollisionConstructionInfo PoolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 1024;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
        return info;
    }
    btDefaultCollisionConfiguration config{PoolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;

    struct Filter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            return PhysicsWorld::PairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                             static_cast<const btCollisionObject*>(p1->m_clientObject));
        }
    } filter;

    struct TouchPoint {
        Vector3 point, normal;  // normal towards the lower-id collider
        float separation;
    };
    using Key = std::pair<int64_t, int64_t>;
    struct Touch {
        Key key;
        Ref<Collider> low, high;
        bool trigger = false;
        bool dropped = false;  // a collider left the world since: no exit, and an enter if it comes back
        std::vector<TouchPoint> points;
        Vector3 impulseOnLow;
        // Per side (low, high): the components version at which no component there answered
        // contacts, and the body the collider was attached to then; kUnknown until a delivery found it.
        mutable uint64_t quietAt[2] = {kUnknown, kUnknown};
        mutable const Rigidbody* quietBody[2] = {nullptr, nullptr};
        static constexpr uint64_t kUnknown = ~0ull;
    };
    // The pairs touching after the last step, by key; `found` is the next step's list being made (its
    // entries are reused, so that their point lists keep their room).
    std::vector<Touch> touching, found;
    // One touching manifold point: its pair, and where it was met (the order points are taken in).
    struct Hit {
        Key key;
        Collider* low;
        Collider* high;
        int manifold, point;
        bool zeroLow;
    };
    std::vector<Hit> hits;
    enum class Phase { Enter, Stay, Exit };
    std::vector<std::pair<Phase, const Touch*>> events;
    std::vector<std::unique_ptr<btCollisionShape>> graveyard;  // shapes the world may still reference
    std::vector<btRigidBody*> wakeList;
};

}  // namespace vb
