/*
 * Answers ray, sphere-sweep, overlap and penetration questions through Bullet, and forwards world
 * settings to PhysicsWorld. A query obtains the world through QueryWorld, which syncs its
 * structure first, then passes Bullet a collector whose callbacks gather results while the test
 * runs. Casts filter twice: whole Bullet objects before their shapes are tested, then the collider
 * behind each reported hit. Hits are ordered by distance and overlaps by instance id, so results
 * do not depend on the order in which Bullet visits objects.
 */
#include "engine/physics/Physics.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace vb {

namespace {

// Bullet works in floats; "infinite" casts stop well inside their precision.
constexpr float kLongestCast = 1e5f;

bool SeesTriggers(QueryTriggerInteraction q) {
    if (q == QueryTriggerInteraction::Ignore) return false;
    if (q == QueryTriggerInteraction::Collide) return true;
    // Any other mode defers to the world-wide setting, read afresh for each query, so a change
    // applies from the next query on.
    return Physics::queriesHitTriggers();
}

// Filled by position as {mask, triggers}, so the order of the two fields matters.
struct Filter {
    int32_t mask;
    bool triggers;
    // The collider must not be null, and it must be queryable before its object's layer is looked
    // at.
    bool Accept(const Collider* c) const {
        return PhysicsWorld::Queryable(c) && Layers::MaskContains(mask, c->gameObject()->layer()) &&
               (triggers || !c->isTrigger());
    }
};

// Turns away objects whose user index is 0. Layers are not considered here; the overlap collector
// leaves them to Accept.
bool OursProxy(btBroadphaseProxy* proxy) {
    return static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserIndex() != 0;
}

// Whether an object can give a hit the filter accepts, asked before its shape is tested: none of its
// colliders on a layer in the mask, it gives none. What it lets through is judged again hit by hit.
bool MayPass(btBroadphaseProxy* proxy, const Filter& filter) {
    return PhysicsWorld::MayMeetLayers(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter.mask);
}

RaycastHit MakeHit(Collider* c, const Vector3& point, const Vector3& normal, float distance) {
    RaycastHit h;
    h.point = point;
    h.normal = normal.normalized();
    h.distance = distance;
    h.collider = c;
    h.rigidbody = c->attachedRigidbody();
    // A collider attached to a body reports the body's transform, so a hit on a child collider
    // leads to the object that moves, while `collider` still names the part that was struck.
    h.transform = h.rigidbody ? h.rigidbody->transform() : c->transform();
    return h;
}

// Whether `a` comes before `b` among the hits (nearer, then the older collider).
bool Before(const RaycastHit& a, const RaycastHit& b) {
    // Compared exactly: a tolerance would not be transitive, and the sort needs a consistent
    // order.
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->GetInstanceID() < b.collider->GetInstanceID();
}

// Keeps a hit: every one, or with `closestOnly` the first of them; then what is still worth testing.
// Only the first wanted, nothing beyond it is (a hair further still is, so that a hit as near as the
// kept one, on an older collider, is not lost).
btScalar Keep(std::vector<RaycastHit>& hits, bool closestOnly, RaycastHit hit, btScalar fraction, btScalar& closest) {
    // Leaving `closest` alone keeps Bullet testing the full length, so hits behind this one are
    // reported too.
    if (!closestOnly) {
        hits.push_back(std::move(hit));
        return closest;
    }
    if (hits.empty()) hits.push_back(std::move(hit));
    else if (Before(hit, hits.front())) hits.front() = std::move(hit);
    // `closest` is the callback's own m_closestHitFraction, which Bullet uses to skip farther
    // shapes. A hit at 0.5 lowers it to 0.50005: another at 0.5 still arrives and can win on age,
    // one at 0.6 does not. The minimum stops a later hit inside that sliver from widening the
    // range again.
    closest = std::min(closest, fraction * btScalar(1.0001));
    return closest;
}

struct RayCollector : btCollisionWorld::RayResultCallback {
    Filter filter;
    btVector3 from, to;
    float length;
    bool closestOnly = false;
    std::vector<RaycastHit> hits;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return MayPass(proxy, filter); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a simple child of a compound shape Bullet stores the child's index in
        // m_triangleIndex, which tells ColliderOf which collider was struck. Without shape info
        // there is no part to choose, hence -1.
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = PhysicsWorld::ColliderOf(r.m_collisionObject, index);
        // Returning the unchanged fraction makes a refused hit transparent: the ray is not
        // shortened, so a collider behind an unwanted trigger can still be found. Hits at fraction
        // 0, right at the origin, are refused as well.
        if (!c || !filter.Accept(c) || r.m_hitFraction <= 0) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A ray result carries only a fraction, so the point is interpolated and the distance
        // scaled from it: 0.25 of a 20 m ray is 5 m.
        return Keep(hits, closestOnly, MakeHit(c, FromBt(from.lerp(to, r.m_hitFraction)), FromBt(n), r.m_hitFraction * length),
                    r.m_hitFraction, m_closestHitFraction);
    }
};

// Same scheme as the ray collector, except that the distance is how far the sphere's centre
// travels before contact. A sphere of radius 1 heading straight for a wall 5 m away reports
// distance 4, with the point on the wall.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    Filter filter;
    float length;
    bool closestOnly = false;
    std::vector<RaycastHit> hits;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return MayPass(proxy, filter); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = PhysicsWorld::ColliderOf(r.m_hitCollisionObject, index);
        // A sweep that is already in contact at its start has fraction 0 and gives no hit for that
        // collider; the overlap queries cover that case.
        if (!c || !filter.Accept(c) || r.m_hitFraction <= 0) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Despite its name, Bullet gives m_hitPointLocal in world space, so it is not transformed,
        // unlike the normal.
        return Keep(hits, closestOnly, MakeHit(c, FromBt(r.m_hitPointLocal), FromBt(n), r.m_hitFraction * length),
                    r.m_hitFraction, m_closestHitFraction);
    }
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    Filter filter;
    const btCollisionObject* probe = nullptr;
    std::vector<Collider*> found;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return OursProxy(proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet can report points that are close but still apart. A positive distance is such a
        // gap; exactly 0 counts as touching.
        if (cp.getDistance() > 0) return 0;
        // Bullet may hand over the pair in either order, so the probe has to be recognised by
        // address.
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
        // The touched shape is asked first because, within a compound, it singles out one
        // collider; the whole object is the fallback when the shape maps to none.
        Collider* c = PhysicsWorld::ColliderOfShape(other->getCollisionShape());
        if (!c) c = PhysicsWorld::ColliderOf(other->getCollisionObject(), -1);
        // One collider can produce several contact points, so it is added only once.
        if (c && filter.Accept(c) && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
};

// Stable, so that equal hits, such as two triangles of one mesh at the same distance, stay in the
// order they were reported.
void SortHits(std::vector<RaycastHit>& hits) { std::stable_sort(hits.begin(), hits.end(), Before); }

btDiscreteDynamicsWorld* QueryWorld() {
    PhysicsWorld& w = PhysicsWorld::Get();
    w.SyncStructure();
    return w.bulletWorld();
}

// The probe is a temporary object that is never added to the world, so the query leaves the
// simulation's objects as they were.
std::vector<Collider*> Overlap(btCollisionShape& shape, const btTransform& pose, int32_t mask,
                               QueryTriggerInteraction triggers) {
    btDiscreteDynamicsWorld* world = QueryWorld();
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    OverlapCollector cb;
    cb.filter = {mask, SeesTriggers(triggers)};
    cb.probe = &probe;
    world->contactTest(&probe, cb);
    std::sort(cb.found.begin(), cb.found.end(),
              [](Collider* a, Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return cb.found;
}

}  // namespace

Vector3 Physics::gravity() { return PhysicsWorld::Get().gravity(); }
void Physics::SetGravity(const Vector3& g) { PhysicsWorld::Get().SetGravity(g); }
bool Physics::queriesHitTriggers() { return PhysicsWorld::Get().queriesHitTriggers(); }
void Physics::SetQueriesHitTriggers(bool hit) { PhysicsWorld::Get().SetQueriesHitTriggers(hit); }

namespace {
std::vector<RaycastHit> CastRay(const Vector3& origin, const Vector3& direction, float maxDistance, int32_t layerMask,
                                QueryTriggerInteraction triggers, bool closestOnly) {
    Vector3 dir = direction.normalized();
    // The negated comparison also turns away a NaN distance. A zero direction has nowhere to go
    // and yields no hits.
    if (dir.sqrMagnitude() == 0 || !(maxDistance > 0)) return {};
    // Infinity becomes 100000 here, keeping the end point finite; hits beyond that length are not
    // found.
    float length = std::fmin(maxDistance, kLongestCast);
    btDiscreteDynamicsWorld* world = QueryWorld();
    RayCollector cb;
    cb.filter = {layerMask, SeesTriggers(triggers)};
    cb.from = ToBt(origin);
    cb.to = ToBt(origin + dir * length);
    cb.length = length;
    cb.closestOnly = closestOnly;
    world->rayTest(cb.from, cb.to, cb);
    SortHits(cb.hits);
    return cb.hits;
}

std::vector<RaycastHit> CastSphere(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                                   int32_t layerMask, QueryTriggerInteraction triggers, bool closestOnly) {
    Vector3 dir = direction.normalized();
    // A radius of zero or less gives no hits rather than falling back to a ray.
    if (dir.sqrMagnitude() == 0 || !(maxDistance > 0) || !(radius > 0)) return {};
    float length = std::fmin(maxDistance, kLongestCast);
    btDiscreteDynamicsWorld* world = QueryWorld();
    btSphereShape sphere(radius);
    SweepCollector cb;
    cb.filter = {layerMask, SeesTriggers(triggers)};
    cb.length = length;
    cb.closestOnly = closestOnly;
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
    world->convexSweepTest(&sphere, from, to, cb, 0.0f);
    SortHits(cb.hits);
    return cb.hits;
}
}  // namespace

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int32_t layerMask, QueryTriggerInteraction triggers) {
    return CastRay(origin, direction, maxDistance, layerMask, triggers, false);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                      int32_t layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits = CastRay(origin, direction, maxDistance, layerMask, triggers, true);
    if (hits.empty()) return false;
    // `hit` may be null when only the yes or no matters, and it is left untouched on a miss.
    if (hit) *hit = hits.front();
    return true;
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance, int32_t layerMask, QueryTriggerInteraction triggers) {
    return CastSphere(origin, radius, direction, maxDistance, layerMask, triggers, false);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                         float maxDistance, int32_t layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits = CastSphere(origin, radius, direction, maxDistance, layerMask, triggers, true);
    if (hits.empty()) return false;
    if (hit) *hit = hits.front();
    return true;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    // A negative or NaN radius becomes 0, which leaves a point at the centre.
    btSphereShape sphere(std::fmax(radius, 0.0f));
    return Overlap(sphere, btTransform(btQuaternion::getIdentity(), ToBt(center)), layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, int32_t layerMask,
                                           QueryTriggerInteraction triggers) {
    // Signs are dropped so that extents taken from a mirrored scale still describe a proper box.
    btBoxShape box(ToBt(Vector3(std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z))));
    return Overlap(box, ToBt(center, orientation), layerMask, triggers);
}

bool Physics::CheckSphere(const Vector3& center, float radius, int32_t layerMask, QueryTriggerInteraction triggers) {
    return !OverlapSphere(center, radius, layerMask, triggers).empty();
}

bool Physics::ComputePenetration(Collider* a, const Vector3& posA, const Quaternion& rotA, Collider* b,
                                 const Vector3& posB, const Quaternion& rotB, Vector3* direction, float* distance) {
    if (!a || !b) return false;
    btDiscreteDynamicsWorld* world = QueryWorld();
    // Fresh shapes are built so the pair can be tested at the given poses instead of where the
    // colliders stand. The collision objects below keep raw pointers to them, so these owners must
    // outlive the test.
    std::unique_ptr<btCollisionShape> sa = a->CreateShape(a->transform()->lossyScale());
    std::unique_ptr<btCollisionShape> sb = b->CreateShape(b->transform()->lossyScale());
    if (!sa || !sb) return false;
    btCollisionObject oa, ob;
    oa.setCollisionShape(sa.get());
    ob.setCollisionShape(sb.get());
    oa.setWorldTransform(ToBt(posA + rotA * a->ShapeCenter(), rotA * a->ShapeRotation()));
    ob.setWorldTransform(ToBt(posB + rotB * b->ShapeCenter(), rotB * b->ShapeRotation()));
    struct Deepest : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* first;
        float depth = 0;
        btVector3 normal{0, 0, 0};
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            // Depth starts at 0 and penetration is negative, so only real overlap registers and
            // the deepest point wins: after -0.02 and -0.05 it holds -0.05, returned as distance
            // 0.05.
            if (cp.getDistance() < depth) {
                depth = cp.getDistance();
                // The normal on B points from B to A: moving A along it separates them.
                normal = w0->getCollisionObject() == first ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
            }
            return 0;
        }
    } cb;
    cb.first = &oa;
    world->contactPairTest(&oa, &ob, cb);
    // Merely touching is not penetration; both outputs then keep their old values.
    if (cb.depth >= 0) return false;
    if (direction) *direction = FromBt(cb.normal);
    if (distance) *distance = -cb.depth;
    return true;
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) { PhysicsWorld::Get().IgnoreCollision(a, b, ignore); }

bool Physics::GetIgnoreCollision(Collider* a, Collider* b) {
    // A missing collider cannot be part of an ignored pair, so the world is not asked.
    if (!a || !b) return false;
    return PhysicsWorld::Get().IsIgnored(a, b);
}

// A different call from the SyncStructure in QueryWorld; no query here makes it directly.
void Physics::SyncTransforms() { PhysicsWorld::Get().Sync(); }

}  // namespace vb
