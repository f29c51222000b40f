/*
 * Keeps the lists of colliders, bodies, joints and cloths, makes and clears the Bullet world, and
 * holds the filters and lookups that turn Bullet objects back into components. Registering or
 * changing a component mostly sets dirty flags; the Bullet side is built later, in SyncStructure.
 * The pair filters are static and reach the ignored pairs through g_world. A Bullet object of ours
 * carries its component in the user pointer and the kind of component in the user index, and a
 * leaf shape carries its collider, so the index must match the pointer's type or the casts below
 * go wrong.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/Cloth.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace vb {

using namespace physics_detail;

namespace {

// Set by the constructor and cleared by the destructor; a null value makes the filters skip the
// ignored pairs.
PhysicsWorld* g_world = nullptr;

// The layers that collide with any of `layers`.
bool LayersMeet(uint32_t a, uint32_t b) {
    // Shifting the masks ends each loop once no higher bit is left. With a = 0b101 and b = 0b10
    // the pairs asked are (0, 1) and (2, 1).
    for (int i = 0; i < 32 && a; ++i, a >>= 1) {
        if (!(a & 1u)) continue;
        uint32_t bb = b;
        for (int j = 0; j < 32 && bb; ++j, bb >>= 1)
            if ((bb & 1u) && Layers::CanCollide(i, j)) return true;
    }
    return false;
}

// What the pair filter needs to know about one side.
struct Side {
    // Stays false for objects whose user index is neither kind, and PairAllowed then lets the pair
    // through.
    bool ours = false;
    Rigidbody* body = nullptr;
    Collider* own = nullptr;
    uint32_t layers = 0;
    bool trigger = false;
    bool dynamic = false;
    bool detect = true;
};

}  // namespace

namespace {
Side SideOf(const btCollisionObject* o);
}

// Decides for whole Bullet objects. A body's solid colliders share one object, so a pair passes
// here when any of their layers could meet; ChildPairAllowed then decides per collider.
bool PhysicsWorld::PairAllowed(const btCollisionObject* a, const btCollisionObject* b) {
    Side sa = SideOf(a), sb = SideOf(b);
    if (!sa.ours || !sb.ours) return true;
    if (!sa.detect || !sb.detect) return false;
    Rigidbody* ba = sa.body;
    Rigidbody* bb = sb.body;
    if (ba && ba == bb) return false;  // a body's own colliders never meet each other
    bool anyTrigger = sa.trigger || sb.trigger;
    // One side must be dynamic, or a trigger must be involved with a body on either side. Two
    // kinematic bodies with solid shapes are refused, a kinematic body against a static trigger
    // passes, and a static trigger against a static collider is refused.
    if (!(sa.dynamic || sb.dynamic || (anyTrigger && (ba || bb)))) return false;
    if (!LayersMeet(sa.layers, sb.layers)) return false;
    // `own` is null for a body object, which may stand for several colliders, so the ignored pairs
    // are asked here just for two single-collider objects.
    if (sa.own && sb.own && g_world && g_world->IsIgnored(sa.own, sb.own)) return false;
    return true;
}

// Compares single leaf shapes by the layer stored when the collider was last built, not by its
// object's layer now. Shapes no collider owns, such as a compound, pass.
bool PhysicsWorld::ChildPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
    Collider* ca = ColliderOfShape(a);
    Collider* cb = ColliderOfShape(b);
    if (!ca || !cb) return true;
    if (!Layers::CanCollide(ca->_layer, cb->_layer)) return false;
    return !(g_world && g_world->IsIgnored(ca, cb));
}

namespace {
Side SideOf(const btCollisionObject* o) {
    Side s;
    int kind = o->getUserIndex();
    if (kind == kBodyObject) {
        auto* b = static_cast<Rigidbody*>(o->getUserPointer());
        s.ours = true;
        s.body = b;
        // The union of the layers of the body's solid colliders, gathered by BuildBody. Its
        // triggers are absent because they are objects of their own.
        s.layers = PhysicsWorld::LayerBits(b);
        s.dynamic = !b->isKinematic();
        s.detect = b->detectCollisions();
    } else if (kind == kOwnObject) {
        auto* c = static_cast<Collider*>(o->getUserPointer());
        s.ours = true;
        s.own = c;
        s.body = c->attachedRigidbody();
        // Masking with 31 keeps the shift inside the 32 bits.
        s.layers = 1u << (c->gameObject()->layer() & 31);
        s.trigger = c->isTrigger();
        s.detect = s.body ? s.body->detectCollisions() : true;
    }
    return s;
}

// The collider a contact side belongs to. Against a triangle mesh Bullet reports the single triangle
// (and inside a compound, the child shape), so the wrappers are walked up to a shape a collider owns.
Collider* ColliderOfWrapper(const btCollisionObjectWrapper* w) {
    for (; w; w = w->m_parent)
        if (Collider* c = PhysicsWorld::ColliderOfShape(w->getCollisionShape())) return c;
    return nullptr;
}

// Replaces the friction and restitution Bullet combined from the two objects: a compound body can
// hold colliders of different materials, so the values must come from the colliders that touch.
// Bullet calls this just when one of the objects has CF_CUSTOM_MATERIAL_CALLBACK set.
bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int, const btCollisionObjectWrapper* w1,
                  int, int) {
    Collider* c0 = ColliderOfWrapper(w0);
    Collider* c1 = ColliderOfWrapper(w1);
    // Without a collider on both sides the point keeps Bullet's own values.
    if (!c0 || !c1) return false;
    const PhysicMaterial& m0 = c0->material();
    const PhysicMaterial& m1 = c1->material();
    cp.m_combinedFriction =
        PhysicMaterial::Combine(m0.dynamicFriction, m0.frictionCombine, m1.dynamicFriction, m1.frictionCombine);
    cp.m_combinedRestitution =
        PhysicMaterial::Combine(m0.bounciness, m0.bounceCombine, m1.bounciness, m1.bounceCombine);
    return true;
}

bool CompoundChildFilter(const btCollisionShape* a, const btCollisionShape* b) {
    return PhysicsWorld::ChildPairAllowed(a, b);
}

}  // namespace

uint32_t PhysicsWorld::LayerBits(const Rigidbody* b) { return b->_layerBits; }

Collider* PhysicsWorld::ColliderOfShape(const btCollisionShape* shape) {
    return shape ? static_cast<Collider*>(shape->getUserPointer()) : nullptr;
}

// The child index counts just for a body with a compound shape, where it must lie within the
// children or nothing is returned. Own objects and bodies with a single shape ignore it, and a
// body without solid colliders gives null because its empty shape has no owner.
Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    int kind = object->getUserIndex();
    if (kind == kOwnObject) return static_cast<Collider*>(object->getUserPointer());
    if (kind != kBodyObject) return nullptr;
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape->isCompound()) {
        auto* compound = static_cast<const btCompoundShape*>(shape);
        if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
        return ColliderOfShape(compound->getChildShape(childIndex));
    }
    return ColliderOfShape(shape);
}

bool PhysicsWorld::MayMeetLayers(const btCollisionObject* object, int32_t mask) {
    if (!object) return false;
    int kind = object->getUserIndex();
    if (kind == kOwnObject)
        return Layers::MaskContains(mask, static_cast<const Collider*>(object->getUserPointer())->gameObject()->layer());
    if (kind != kBodyObject) return false;
    // Triggers are skipped since they are reached through their own objects, not through the
    // body's.
    for (const Collider* c : static_cast<const Rigidbody*>(object->getUserPointer())->_colliders)
        if (!c->_isTrigger && Layers::MaskContains(mask, c->gameObject()->layer())) return true;
    return false;
}

bool PhysicsWorld::Queryable(const Collider* c) {
    if (!c || !c->_registered) return false;
    return !c->_body || c->_body->_detectCollisions;
}

PhysicsWorld::PhysicsWorld() { g_world = this; }

PhysicsWorld::~PhysicsWorld() {
    ClearAll();
    // A newer world may have taken the pointer over; it must then stay.
    if (g_world == this) g_world = nullptr;
}

PhysicsWorld* PhysicsWorld::Instance() { return g_world; }

PhysicsWorld& PhysicsWorld::Get() {
    if (g_world) return *g_world;
    return Engine::Module<PhysicsWorld>();
}

// Made on first use, so a scene without physics components costs no Bullet world. _impl comes
// first because the world keeps pointers to its dispatcher, broadphase, solver and configuration.
void PhysicsWorld::EnsureWorld() {
    if (_world) return;
    _impl = std::make_unique<Impl>();
    _world = std::make_unique<btDiscreteDynamicsWorld>(&_impl->dispatcher, &_impl->broadphase, &_impl->solver,
                                                       &_impl->config);
    _world->setGravity(ToBt(_gravity));
    _world->getPairCache()->setOverlapFilterCallback(&_impl->filter);
    _layersVersion = Layers::version();
    // Bullet leaves a body's previous pairs when it is re-added; a fresh pair cache lookup keeps the
    // results independent of how often bodies were refreshed.
    _world->getDispatchInfo().m_useContinuous = true;
    // Pairs are met in the order of their objects' numbers, not of the pair cache's hashing: the same
    // bodies then meet in the same order (and are solved so, to the bit) whatever other objects the
    // loaded scenes add to the world.
    _world->getDispatchInfo().m_deterministicOverlappingPairs = true;
    gContactAddedCallback = &ContactAdded;
    gCompoundChildShapePairCallback = &CompoundChildFilter;
}

// Without a world the value is just kept, and EnsureWorld applies it.
void PhysicsWorld::SetGravity(const Vector3& g) {
    _gravity = g;
    if (!_world) return;
    _world->setGravity(ToBt(g));
    // Bullet only updates awake bodies; sleeping ones must wake with the new gravity too.
    for (Rigidbody* b : _bodies)
        if (b->_bt && b->_useGravity) b->_bt->setGravity(ToBt(g));
}

// ---- registration ----

Rigidbody* PhysicsWorld::NearestBody(Collider* c) {
    // The first Rigidbody found going up ends the search even when it is not registered: the
    // collider then counts as having no body, and bodies further up are not considered.
    for (GameObject* go = c->gameObject(); go; go = go->parentObject()) {
        if (Rigidbody* b = go->GetComponent<Rigidbody>()) return b->_registered ? b : nullptr;
    }
    return nullptr;
}

void PhysicsWorld::Register(Collider* c) {
    if (c->_registered) return;
    EnsureWorld();
    c->_registered = true;
    // Numbers only grow, so appending here and to the body's list below keeps both in creation
    // order, which the sorted insert in RebuildAttachments depends on.
    c->_order = _nextOrder++;
    c->_layer = c->gameObject()->layer();
    c->_shapeDirty = true;
    _colliders.push_back(c);
    c->_body = nullptr;
    if (Rigidbody* b = NearestBody(c)) {
        c->_body = b;
        b->_colliders.push_back(c);
        b->_dirty = true;
    }
    _anyDirty = true;
}

void PhysicsWorld::Unregister(Collider* c) {
    if (!c->_registered) return;
    if (c->_body) {
        EraseFrom(c->_body->_colliders, c);
        c->_body->_dirty = true;
    }
    // The collider's own object points at its shape, so it leaves the world before the shape is
    // moved away.
    DestroyStatic(c);
    // The body's Bullet object or compound may still use this shape until it is rebuilt. The
    // graveyard keeps it alive until SyncStructure has done that.
    if (c->_shape && _impl) _impl->graveyard.push_back(std::move(c->_shape));
    c->_shape.reset();
    c->_body = nullptr;
    c->_registered = false;
    EraseFrom(_colliders, c);
    if (_impl) {
        int64_t id = c->GetInstanceID();
        for (Impl::Touch& t : _impl->touching)
            if (t.key.first == id || t.key.second == id) t.dropped = true;
    }
    _anyDirty = true;
}

void PhysicsWorld::Register(Rigidbody* b) {
    if (b->_registered) return;
    EnsureWorld();
    b->_registered = true;
    b->_order = _nextOrder++;
    b->_dirty = true;
    _bodies.push_back(b);
    _sortBodies = true;
    // Colliders on this object or below it may now belong to this body instead of a body further
    // up, or instead of none.
    _attachmentsDirty = true;
    _anyDirty = true;
}

void PhysicsWorld::Unregister(Rigidbody* b) {
    if (!b->_registered) return;
    // Constraints refer to the Bullet body directly, so joints on either end go before it is
    // destroyed. They keep _needsBuild set and are tried again later.
    for (Joint* j : _joints)
        if (j->_body == b || (b->_bt && j->_builtConnected == b->_bt.get())) DestroyJoint(j);
    // The colliders fall back to having no body, and their trigger objects go now. The next
    // RebuildAttachments may hand them to a registered body further up; otherwise the dirty shape
    // gets them built as static.
    for (Collider* c : b->_colliders) {
        c->_body = nullptr;
        c->_shapeDirty = true;
        DestroyStatic(c);
    }
    b->_colliders.clear();
    DestroyBody(b);
    b->_registered = false;
    EraseFrom(_bodies, b);
    _attachmentsDirty = true;
    _anyDirty = true;
}

void PhysicsWorld::Register(Joint* j) {
    if (j->_registered) return;
    EnsureWorld();
    j->_registered = true;
    j->_order = _nextOrder++;
    j->_needsBuild = true;
    j->_framesRead = false;  // a joint enabled again starts from the poses then
    _joints.push_back(j);
    _anyDirty = true;
}

void PhysicsWorld::Unregister(Joint* j) {
    if (!j->_registered) return;
    DestroyJoint(j);
    j->_registered = false;
    EraseFrom(_joints, j);
}

void PhysicsWorld::Register(Cloth* c) {
    // Registering the same cloth twice leaves one entry.
    if (std::find(_cloths.begin(), _cloths.end(), c) == _cloths.end()) _cloths.push_back(c);
}

void PhysicsWorld::Unregister(Cloth* c) { EraseFrom(_cloths, c); }

void PhysicsWorld::MarkBodyDirty(Rigidbody* b) {
    b->_dirty = true;
    _anyDirty = true;
}

void PhysicsWorld::MarkColliderDirty(Collider* c) {
    c->_shapeDirty = true;
    // A body's collider is rebuilt through its body, as a new shape changes the compound and the
    // mass distribution; one without a body is rebuilt by itself.
    if (c->_body) c->_body->_dirty = true;
    _anyDirty = true;
}

void PhysicsWorld::RefreshBodyFilter(Rigidbody* b) {
    // Kinematic and detection switches change the body's flags, mass and pairs: rebuild it.
    b->_dirty = true;
    _anyDirty = true;
}

void PhysicsWorld::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    if (!a || !b) return;
    // A plain pair: minmax of temporaries returns references that die with the statement.
    std::pair<int64_t, int64_t> key = std::minmax(a->GetInstanceID(), b->GetInstanceID());
    if (ignore) _ignoredPairs.insert(key);
    else _ignoredPairs.erase(key);
    // Pairs that exist already are dropped by re-adding the objects.
    for (Collider* c : {a, b}) {
        if (c->_body) c->_body->_dirty = true;
        else c->_shapeDirty = true;
    }
    _anyDirty = true;
}

bool PhysicsWorld::IsIgnored(const Collider* a, const Collider* b) const {
    if (_ignoredPairs.empty()) return false;
    return _ignoredPairs.count(std::minmax(a->GetInstanceID(), b->GetInstanceID())) > 0;
}

// ---- reset ----

void PhysicsWorld::ClearAll() {
    // The order matters: joints refer to bodies, and objects refer to shapes, so users go before
    // what they use. With _registered false, a later Unregister of the component returns at once.
    for (Joint* j : _joints) {
        DestroyJoint(j);
        j->_registered = false;
    }
    for (Collider* c : _colliders) {
        DestroyStatic(c);
        c->_registered = false;
        c->_body = nullptr;
    }
    for (Rigidbody* b : _bodies) {
        DestroyBody(b);
        b->_colliders.clear();
        b->_registered = false;
    }
    // Shapes go after the bodies that use them.
    for (Collider* c : _colliders) c->_shape.reset();
    _joints.clear();
    _colliders.clear();
    _bodies.clear();
    _cloths.clear();
    _ignoredPairs.clear();
    // The world goes before _impl, whose dispatcher, broadphase and solver it still uses while
    // being destroyed.
    _world.reset();
    _impl.reset();
    ++_resets;
    _stepCount = 0;
    // Cleared last because DestroyJoint raises _anyDirty.
    _anyDirty = _attachmentsDirty = false;
}

void PhysicsWorld::OnEngineReset() {
    ClearAll();
    _gravity = Vector3(0, -9.81f, 0);
    _queriesHitTriggers = true;
}

}  // namespace vb
