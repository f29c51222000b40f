#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>
#include <type_traits>

#include "engine/core/ChangeCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Cloth.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/DriveConstraint.h"
#include "engine/physics/Joint.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/SpringJoint.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"

namespace vb {

namespace {

constexpr int kBodyObject = 1;  // user pointer is a Rigidbody
constexpr int kOwnObject = 2;   // user pointer is a Collider (static collider or trigger)
// Shapes this close count as touching for contact events (points further apart are only speculative).
constexpr float kContactOffset = 0.01f;
constexpr float kNeverBreaks = std::numeric_limits<float>::infinity();

PhysicsWorld* g_world = nullptr;

btTransform WorldShapePose(const Collider* c) {
    Transform* t = c->transform();
    return ToBt(t->TransformPoint(c->ShapeCenter()), t->rotation() * c->ShapeRotation());
}

btTransform BodyPose(const Rigidbody* b) { return ToBt(b->transform()->position(), b->transform()->rotation()); }

// A collider's shape relative to its body's pose. For a collider on the body's object or below it the
// local placements are composed on the way up, so that the result depends on the hierarchy alone and
// not on where the body stands (going through world poses rounds differently from place to place,
// and a body rebuilt elsewhere would get its shapes, centre of mass and inertia a little different).
btTransform ShapePoseInBody(const Collider* c, const Rigidbody* b) {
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

bool SameVector(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

bool NearIdentity(const btTransform& t) {
    btQuaternion q = t.getRotation();
    return t.getOrigin().length2() < 1e-12f && std::fabs(std::fabs(q.w()) - 1.0f) < 1e-7f;
}

// The layers that collide with any of `layers`.
bool LayersMeet(uint32_t a, uint32_t b) {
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
    bool ours = false;
    Rigidbody* body = nullptr;
    Collider* own = nullptr;
    uint32_t layers = 0;
    bool trigger = false;
    bool dynamic = false;
    bool detect = true;
};

}  // namespace

// Friend-free access to the component internals the Bullet callbacks need.
struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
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

namespace {
Side SideOf(const btCollisionObject* o);
}

bool PhysicsWorld::PairAllowed(const btCollisionObject* a, const btCollisionObject* b) {
    Side sa = SideOf(a), sb = SideOf(b);
    if (!sa.ours || !sb.ours) return true;
    if (!sa.detect || !sb.detect) return false;
    Rigidbody* ba = sa.body;
    Rigidbody* bb = sb.body;
    if (ba && ba == bb) return false;  // a body's own colliders never meet each other
    bool anyTrigger = sa.trigger || sb.trigger;
    if (!(sa.dynamic || sb.dynamic || (anyTrigger && (ba || bb)))) return false;
    if (!LayersMeet(sa.layers, sb.layers)) return false;
    if (sa.own && sb.own && g_world && g_world->IsIgnored(sa.own, sb.own)) return false;
    return true;
}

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
        s.layers = PhysicsWorld::LayerBits(b);
        s.dynamic = !b->isKinematic();
        s.detect = b->detectCollisions();
    } else if (kind == kOwnObject) {
        auto* c = static_cast<Collider*>(o->getUserPointer());
        s.ours = true;
        s.own = c;
        s.body = c->attachedRigidbody();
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

bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int, const btCollisionObjectWrapper* w1,
                  int, int) {
    Collider* c0 = ColliderOfWrapper(w0);
    Collider* c1 = ColliderOfWrapper(w1);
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

// Runs a contact callback as Engine::Guarded does (an exception is logged, the next component still
// gets its call), without wrapping every call in a std::function: only a throw reaches Guarded, which
// logs the exception being handled.
template <class F> void GuardedCall(Component* c, const char* name, const F& call) {
    try {
        call();
    } catch (...) {
        Engine::Guarded(c, name, [] { throw; });
    }
}

// The components a report goes to, listed for the length of one delivery; deliveries started from a
// callback stack theirs above.
std::vector<Component*>& DeliveryScratch() {
    static std::vector<Component*> scratch;
    return scratch;
}

// Whether the component is still one of the object's (a callback may have destroyed it at once).
bool StillOn(const GameObject* go, const Component* c) {
    for (const auto& own : go->components())
        if (own.get() == c) return true;
    return false;
}

// Whether T, exactly, keeps the component's empty contact and trigger callbacks (declares none of its
// own: the member pointers are then still the base's).
template <class T> constexpr bool kIgnoresContacts =
    std::is_same_v<decltype(&T::OnCollisionEnter), void (Component::*)(const Collision&)> &&
    std::is_same_v<decltype(&T::OnCollisionStay), void (Component::*)(const Collision&)> &&
    std::is_same_v<decltype(&T::OnCollisionExit), void (Component::*)(const Collision&)> &&
    std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider*)> &&
    std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider*)> &&
    std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(Collider*)>;

template <class... T> struct QuietTypes {
    static_assert((kIgnoresContacts<T> && ...), "an engine component that answers contacts must not be skipped");
    const std::type_info* types[sizeof...(T)] = {&typeid(T)...};
};

// The engine's own components on a physics object do nothing with contact reports: calling them is
// only memory traffic. A class derived from one of them is another type and is called as any other.
bool IgnoresContacts(const Component* c) {
    static const QuietTypes<Transform, Rigidbody, BoxCollider, SphereCollider, CapsuleCollider, MeshCollider,
                            ConfigurableJoint, HingeJoint, FixedJoint, SpringJoint>
        quiet;
    const std::type_info* type = &typeid(*c);
    for (const std::type_info* t : quiet.types)
        if (t == type) return true;  // the same type seen through another library's copy is only called
    return false;
}

// To the components the collider's object (and its body's object) have when the report starts, while
// they and their objects live. The objects are held, not each component: a component a callback
// destroys is no longer among its object's components and is skipped. `prepare` runs once, before the
// first call, and not at all when no component there listens.
template <class P, class F> bool DeliverTo(Collider* self, const P& prepare, const F& call) {
    GameObject* objects[2] = {self->gameObject(), nullptr};
    if (Rigidbody* b = self->attachedRigidbody())
        if (b->gameObject() != objects[0]) objects[1] = b->gameObject();
    std::vector<Component*>& comps = DeliveryScratch();
    const size_t base = comps.size();
    size_t ends[2] = {base, base};
    for (int k = 0; k < 2; ++k) {
        if (objects[k])
            for (auto& c : objects[k]->components())
                if (c.get() != objects[k]->transform() && !IgnoresContacts(c.get())) comps.push_back(c.get());
        ends[k] = comps.size();
    }
    if (ends[1] == base) return false;  // nothing there to call: no object need be held
    Ref<GameObject> held[2] = {ends[0] > base ? objects[0] : nullptr, ends[1] > ends[0] ? objects[1] : nullptr};
    prepare();
    for (int k = 0; k < 2; ++k) {
        GameObject* go = held[k].get();
        for (size_t i = k == 0 ? base : ends[0]; go && i < ends[k] && held[k]; ++i) {
            Component* c = comps[i];
            if (StillOn(go, c) && c->isActiveAndEnabled()) call(c);
        }
    }
    comps.resize(base);
    return true;
}

}  // namespace

uint32_t PhysicsWorld::LayerBits(const Rigidbody* b) { return b->_layerBits; }

Collider* PhysicsWorld::ColliderOfShape(const btCollisionShape* shape) {
    return shape ? static_cast<Collider*>(shape->getUserPointer()) : nullptr;
}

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
    if (g_world == this) g_world = nullptr;
}

PhysicsWorld* PhysicsWorld::Instance() { return g_world; }

PhysicsWorld& PhysicsWorld::Get() {
    if (g_world) return *g_world;
    return Engine::Module<PhysicsWorld>();
}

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

void PhysicsWorld::SetGravity(const Vector3& g) {
    _gravity = g;
    if (!_world) return;
    _world->setGravity(ToBt(g));
    // Bullet only updates awake bodies; sleeping ones must wake with the new gravity too.
    for (Rigidbody* b : _bodies)
        if (b->_bt && b->_useGravity) b->_bt->setGravity(ToBt(g));
}

// ---- registration ----

namespace {
template <class T> void EraseFrom(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}
}  // namespace

Rigidbody* PhysicsWorld::NearestBody(Collider* c) {
    for (GameObject* go = c->gameObject(); go; go = go->parentObject()) {
        if (Rigidbody* b = go->GetComponent<Rigidbody>()) return b->_registered ? b : nullptr;
    }
    return nullptr;
}

void PhysicsWorld::Register(Collider* c) {
    if (c->_registered) return;
    EnsureWorld();
    c->_registered = true;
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
    DestroyStatic(c);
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
    _attachmentsDirty = true;
    _anyDirty = true;
}

void PhysicsWorld::Unregister(Rigidbody* b) {
    if (!b->_registered) return;
    for (Joint* j : _joints)
        if (j->_body == b || (b->_bt && j->_builtConnected == b->_bt.get())) DestroyJoint(j);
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
    if (std::find(_cloths.begin(), _cloths.end(), c) == _cloths.end()) _cloths.push_back(c);
}

void PhysicsWorld::Unregister(Cloth* c) { EraseFrom(_cloths, c); }

void PhysicsWorld::MarkBodyDirty(Rigidbody* b) {
    b->_dirty = true;
    _anyDirty = true;
}

void PhysicsWorld::MarkColliderDirty(Collider* c) {
    c->_shapeDirty = true;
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

// ---- building ----

void PhysicsWorld::RebuildAttachments() {
    _attachmentsDirty = false;
    for (Collider* c : _colliders) {
        Rigidbody* want = NearestBody(c);
        if (want == c->_body) continue;
        if (c->_body) {
            EraseFrom(c->_body->_colliders, c);
            c->_body->_dirty = true;
        }
        DestroyStatic(c);
        c->_body = want;
        c->_shapeDirty = true;
        if (want) {
            auto& list = want->_colliders;
            list.insert(std::upper_bound(list.begin(), list.end(), c,
                                         [](Collider* x, Collider* y) { return x->_order < y->_order; }),
                        c);
            want->_dirty = true;
        }
    }
}

void PhysicsWorld::RemoveBodyFromWorld(Rigidbody* b) {
    if (b->_inWorld && b->_bt) _world->removeRigidBody(b->_bt.get());
    b->_inWorld = false;
    for (Collider* c : b->_colliders)
        if (c->_object && c->_inWorld) {
            _world->removeCollisionObject(c->_object.get());
            c->_inWorld = false;
        }
}

void PhysicsWorld::AddBodyToWorld(Rigidbody* b) {
    _world->addRigidBody(b->_bt.get(), 1, -1);
    b->_inWorld = true;
    for (Collider* c : b->_colliders)
        if (c->_object && !c->_inWorld) {
            _world->addCollisionObject(c->_object.get(), 2, -1);
            c->_inWorld = true;
        }
}

void PhysicsWorld::DestroyBody(Rigidbody* b) {
    if (!b->_bt) return;
    RemoveBodyFromWorld(b);
    b->_velocity = FromBt(b->_bt->getLinearVelocity());
    b->_angularVelocity = FromBt(b->_bt->getAngularVelocity());
    b->_bt.reset();
    b->_compound.reset();
}

void PhysicsWorld::BuildBody(Rigidbody* b) {
    if (b->_bt) RemoveBodyFromWorld(b);
    btTransform bodyPose = BodyPose(b);

    struct Part {
        Collider* c;
        btTransform local;
    };
    std::vector<Part> solid, triggers;
    std::vector<float> volumes;
    uint32_t layers = 0;
    for (Collider* c : b->_colliders) {
        Vector3 scale = c->transform()->lossyScale();
        if (c->_shapeDirty || !c->_shape || !SameVector(c->_builtScale, scale)) {
            if (c->_shape) _impl->graveyard.push_back(std::move(c->_shape));
            c->_shape = c->CreateShape(scale);
            c->_builtScale = scale;
            c->_shapeDirty = false;
        }
        c->_layer = c->gameObject()->layer();
        c->_transformVersion = c->transform()->version();
        if (!c->_shape) continue;
        c->_shape->setUserPointer(c);
        Part part{c, ShapePoseInBody(c, b)};
        if (c->_isTrigger) {
            triggers.push_back(part);
        } else {
            solid.push_back(part);
            volumes.push_back(c->Volume(scale));
            layers |= 1u << (c->_layer & 31);
        }
    }

    float mass = b->_mass;
    btTransform principal = btTransform::getIdentity();
    btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);
    if (!solid.empty()) {
        float total = 0;
        for (float v : volumes) total += v;
        std::vector<btScalar> masses;
        for (float v : volumes) masses.push_back(total > 0 ? mass * v / total : mass / volumes.size());
        btCompoundShape temp(false, static_cast<int>(solid.size()));
        for (auto& p : solid) temp.addChildShape(p.local, p.c->_shape.get());
        temp.calculatePrincipalAxisTransform(masses.data(), principal, inertia);
    }
    if (b->_customCenterOfMass) principal.setOrigin(ToBt(b->_centerOfMass));
    if (b->_customInertia) {
        inertia = ToBt(b->_inertia);
        principal.setRotation(ToBt(b->_inertiaRotation));
    }
    b->_comOffset = FromBt(principal.getOrigin());
    b->_comRotation = FromBt(principal.getRotation());
    btTransform fromPrincipal = principal.inverse();

    btCollisionShape* shape = nullptr;
    b->_compound.reset();
    if (solid.size() == 1 && NearIdentity(fromPrincipal * solid[0].local)) {
        shape = solid[0].c->_shape.get();
        solid[0].c->_childIndex = -1;
    } else if (!solid.empty()) {
        b->_compound = std::make_unique<btCompoundShape>(solid.size() > 8, static_cast<int>(solid.size()));
        for (size_t i = 0; i < solid.size(); ++i) {
            b->_compound->addChildShape(fromPrincipal * solid[i].local, solid[i].c->_shape.get());
            solid[i].c->_childIndex = static_cast<int>(i);
        }
        shape = b->_compound.get();
    } else {
        static btEmptyShape empty;
        shape = &empty;
    }
    for (auto& p : solid) {
        btTransform inBody = fromPrincipal * p.local;
        p.c->_poseInBodyPos = FromBt(inBody.getOrigin());
        p.c->_poseInBodyRot = FromBt(inBody.getRotation());
        if (p.c->_object) DestroyStatic(p.c);
    }

    bool kinematic = b->_isKinematic;
    btScalar btMass = kinematic ? 0 : mass;
    btVector3 btInertia = kinematic ? btVector3(0, 0, 0) : inertia;
    btTransform world = bodyPose * principal;
    if (!b->_bt) {
        btRigidBody::btRigidBodyConstructionInfo info(btMass, nullptr, shape, btInertia);
        info.m_startWorldTransform = world;
        info.m_friction = PhysicMaterial::Default().dynamicFriction;
        b->_bt = std::make_unique<btRigidBody>(info);
        b->_bt->setLinearVelocity(ToBt(b->_velocity));
        b->_bt->setAngularVelocity(ToBt(b->_angularVelocity));
    } else {
        b->_bt->setCollisionShape(shape);
        b->_bt->setMassProps(btMass, btInertia);
        b->_bt->setWorldTransform(world);
        b->_bt->setInterpolationWorldTransform(world);
    }
    b->_bt->updateInertiaTensor();
    b->_bt->setDamping(0, 0);
    b->_bt->setUserPointer(b);
    b->_bt->setUserIndex(kBodyObject);
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b->_bt->setCollisionFlags(flags);
    if (kinematic) {
        b->_bt->setLinearVelocity(btVector3(0, 0, 0));
        b->_bt->setAngularVelocity(btVector3(0, 0, 0));
        b->_bt->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        b->_bt->forceActivationState(ACTIVE_TAG);
        b->_bt->activate(true);
    }
    b->_layerBits = layers;
    b->_builtKinematic = kinematic;
    b->_builtDetect = b->_detectCollisions;
    b->PushSettings();

    // Triggers on a body are objects of their own that ride with it.
    for (auto& p : triggers) {
        Collider* c = p.c;
        btTransform inBody = fromPrincipal * p.local;
        c->_poseInBodyPos = FromBt(inBody.getOrigin());
        c->_poseInBodyRot = FromBt(inBody.getRotation());
        if (!c->_object) c->_object = std::make_unique<btCollisionObject>();
        c->_object->setCollisionShape(c->_shape.get());
        c->_object->setWorldTransform(world * inBody);
        c->_object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        c->_object->forceActivationState(DISABLE_DEACTIVATION);
        c->_object->setUserPointer(c);
        c->_object->setUserIndex(kOwnObject);
    }

    AddBodyToWorld(b);
    b->_transformVersion = b->transform()->version();
    b->_dirty = false;
    int depth = 0;
    for (GameObject* go = b->gameObject()->parentObject(); go; go = go->parentObject()) ++depth;
    if (depth != b->_depth) _sortBodies = true;
    b->_depth = depth;
    // The joints hold the old Bullet frames (relative to the centre of mass): build them again, from the
    // frames they keep.
    for (Joint* j : _joints)
        if (j->_body == b || j->_builtConnected == b->_bt.get()) {
            DestroyJoint(j);
            j->_needsBuild = true;
        }
}

void PhysicsWorld::DestroyStatic(Collider* c) {
    if (!c->_object) return;
    if (c->_inWorld && _world) _world->removeCollisionObject(c->_object.get());
    c->_inWorld = false;
    c->_object.reset();
}

void PhysicsWorld::BuildStatic(Collider* c) {
    DestroyStatic(c);
    Vector3 scale = c->transform()->lossyScale();
    if (c->_shape) _impl->graveyard.push_back(std::move(c->_shape));
    c->_shape = c->CreateShape(scale);
    c->_builtScale = scale;
    c->_shapeDirty = false;
    c->_layer = c->gameObject()->layer();
    c->_transformVersion = c->transform()->version();
    c->_childIndex = -1;
    if (!c->_shape) return;
    c->_shape->setUserPointer(c);
    if (c->_isTrigger) {
        c->_object = std::make_unique<btCollisionObject>();
        c->_object->setCollisionShape(c->_shape.get());
    } else {
        // A massless body, so that when code moves it, it can turn kinematic and push with a velocity.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, c->_shape.get());
        c->_object = std::make_unique<btRigidBody>(info);
    }
    c->_object->setWorldTransform(WorldShapePose(c));
    int flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (c->_isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c->_object->setCollisionFlags(flags);
    c->_object->setFriction(c->material().dynamicFriction);
    c->_object->setUserPointer(c);
    c->_object->setUserIndex(kOwnObject);
    _world->addCollisionObject(c->_object.get(), 2, -1);
    c->_inWorld = true;
}

void PhysicsWorld::DestroyJoint(Joint* j) {
    if (j->_feedback) {
        // What it last applied stays readable.
        j->_currentForce = FromBt(j->_feedback->m_appliedForceBodyA);
        j->_currentTorque = FromBt(j->_feedback->m_appliedTorqueBodyA);
    }
    if (j->_drive) {
        if (_world) _world->removeConstraint(j->_drive.get());
        j->_drive.reset();
    }
    if (j->_constraint) {
        if (_world) _world->removeConstraint(j->_constraint.get());
        j->_constraint.reset();
    }
    j->_feedback.reset();
    j->_builtConnected = nullptr;
    j->_needsBuild = true;
    _anyDirty = true;
}

void PhysicsWorld::BuildJoint(Joint* j) {
    DestroyJoint(j);
    Rigidbody* body = j->GetComponent<Rigidbody>();
    if (!body) {
        if (!j->_warned) Log::Error(j->TypeName() + " on '" + j->name() + "' needs a Rigidbody on the same object");
        j->_warned = true;
        return;
    }
    Rigidbody* conn = j->_connectedBody.get();
    if (!body->_registered || !body->_bt) return;
    if (conn && (!conn->_registered || !conn->_bt)) return;
    if (conn == body) conn = nullptr;
    int64_t connId = conn ? conn->GetInstanceID() : 0;
    if (!j->_framesRead || j->_framesConnectedId != connId) {
        // Read the frames from the poses now; later rebuilds of either body reuse them.
        Transform* t = j->transform();
        Vector3 anchor = t->TransformPoint(j->_anchor);
        Quaternion frame = Joint::FrameFromAxes(j->_axis, j->secondaryAxisForFrame());
        Quaternion frameWorld = j->axesInWorldSpace() ? frame : t->rotation() * frame;
        if (j->_autoConfigureConnectedAnchor)
            j->_connectedAnchor = conn ? conn->transform()->InverseTransformPoint(anchor) : anchor;
        Vector3 connectedAnchor = conn ? conn->transform()->TransformPoint(j->_connectedAnchor) : j->_connectedAnchor;
        btTransform inBody = BodyPose(body).inverse() * ToBt(anchor, frameWorld);
        btTransform inConnected = ToBt(connectedAnchor, frameWorld);
        if (conn) inConnected = BodyPose(conn).inverse() * inConnected;
        j->_framePositionInBody = FromBt(inBody.getOrigin());
        j->_frameRotationInBody = FromBt(inBody.getRotation());
        j->_framePositionInConnected = FromBt(inConnected.getOrigin());
        j->_frameRotationInConnected = FromBt(inConnected.getRotation());
        j->_startLocalRotation =
            conn ? (Quaternion::Inverse(conn->transform()->rotation()) * t->rotation()).normalized() : t->rotation();
        j->_framesRead = true;
        j->_framesConnectedId = connId;
    }
    btRigidBody& a = *body->_bt;
    btRigidBody& b = conn ? *conn->_bt : btTypedConstraint::getFixedBody();
    // Bullet's frames are relative to the bodies' centres of mass, which a collider change may move.
    btTransform frameA = ToBt(body->_comOffset, body->_comRotation).inverse() *
                         ToBt(j->_framePositionInBody, j->_frameRotationInBody);
    btTransform frameB = ToBt(j->_framePositionInConnected, j->_frameRotationInConnected);
    if (conn) frameB = ToBt(conn->_comOffset, conn->_comRotation).inverse() * frameB;
    j->_body = body;
    j->_constraint = j->Build(a, b, frameA, frameB);
    if (!j->_constraint) return;
    j->_feedback = std::make_unique<btJointFeedback>();
    j->_constraint->setJointFeedback(j->_feedback.get());
    j->_constraint->enableFeedback(true);
    _world->addConstraint(j->_constraint.get(), !j->_enableCollision);
    j->_drive = std::make_unique<DriveConstraint>(a, b);
    _world->addConstraint(j->_drive.get(), false);
    j->_builtConnected = &b;
    j->_needsBuild = false;
    j->_settingsDirty = true;
}

void PhysicsWorld::SyncStructure() {
    EnsureWorld();
    if (!_anyDirty && !_attachmentsDirty) return;
    if (_attachmentsDirty) RebuildAttachments();
    for (Rigidbody* b : _bodies)
        if (b->_dirty) BuildBody(b);
    for (Collider* c : _colliders)
        if (!c->_body && (c->_shapeDirty || !c->_object)) {
            if (c->_shapeDirty || !c->_shape) BuildStatic(c);
        }
    for (Joint* j : _joints) {
        if (j->_needsBuild && !j->_broken) BuildJoint(j);
        if (j->_constraint && j->_settingsDirty) {
            j->ApplySettings();
            j->_settingsDirty = false;
        }
    }
    _impl->graveyard.clear();
    _anyDirty = false;
    for (Rigidbody* b : _bodies)
        if (b->_dirty) _anyDirty = true;
    for (Joint* j : _joints)
        if (j->_needsBuild && !j->_broken) _anyDirty = true;  // waiting for a body; try again next time
    if (_sortBodies) {
        std::stable_sort(_bodies.begin(), _bodies.end(), [](Rigidbody* x, Rigidbody* y) {
            return x->_depth != y->_depth ? x->_depth < y->_depth : x->_order < y->_order;
        });
        _sortBodies = false;
    }
}

void PhysicsWorld::RefilterPairs() {
    _layersVersion = Layers::version();
    if (!_world) return;
    // Bullet filters a pair only when it is made: taking every object out and back in drops the pairs
    // the layer matrix now forbids and makes those it now allows. What changed must settle again, so the
    // bodies wake.
    for (Rigidbody* b : _bodies)
        if (b->_bt && b->_inWorld) {
            RemoveBodyFromWorld(b);
            AddBodyToWorld(b);
            if (!b->_isKinematic) b->_bt->activate(true);
        }
    for (Collider* c : _colliders)
        if (!c->_body && c->_object && c->_inWorld) {
            _world->removeCollisionObject(c->_object.get());
            _world->addCollisionObject(c->_object.get(), 2, -1);
        }
}

void PhysicsWorld::RestoreCanonicalOrder() {
    _canonicalOrderPending = false;
    EnsureWorld();
    SyncStructure();
    struct Entry {
        int64_t order;
        btCollisionObject* object;
        bool body;
        int group, mask;
    };
    std::vector<Entry> objects;
    auto note = [&](int64_t order, btCollisionObject* o, bool body) {
        btBroadphaseProxy* proxy = o->getBroadphaseHandle();
        objects.push_back({order, o, body, proxy ? proxy->m_collisionFilterGroup : (body ? 1 : 2),
                           proxy ? proxy->m_collisionFilterMask : -1});
    };
    for (Rigidbody* b : _bodies) {
        if (!b->_bt || !b->_inWorld) continue;
        note(b->_order, b->_bt.get(), true);
        // A body's triggers ride with it: they follow it.
        for (Collider* c : b->_colliders)
            if (c->_object && c->_inWorld) note(b->_order, c->_object.get(), false);
    }
    for (Collider* c : _colliders)
        if (!c->_body && c->_object && c->_inWorld) note(c->_order, c->_object.get(), false);
    std::stable_sort(objects.begin(), objects.end(), [](const Entry& x, const Entry& y) { return x.order < y.order; });

    // Each constraint with whether it keeps its bodies from colliding (held in the bodies' references).
    struct Link {
        btTypedConstraint* constraint;
        bool noCollision;
    };
    std::vector<Link> links;
    auto linked = [&](btTypedConstraint* c) {
        if (!c) return;
        btRigidBody& a = c->getRigidBodyA();
        bool refs = false;
        for (int i = 0; i < a.getNumConstraintRefs() && !refs; ++i) refs = a.getConstraintRef(i) == c;
        links.push_back({c, refs});
    };
    for (Joint* j : _joints) {
        if (!j->_constraint) continue;
        linked(j->_constraint.get());
        linked(j->_drive.get());
    }

    for (int i = _world->getNumConstraints() - 1; i >= 0; --i) _world->removeConstraint(_world->getConstraint(i));
    for (const Entry& e : objects) {
        if (e.body) _world->removeRigidBody(static_cast<btRigidBody*>(e.object));
        else _world->removeCollisionObject(e.object);
    }
    // Nothing of ours is left in the world: the broadphase starts its trees and numbering over.
    if (_world->getNumCollisionObjects() == 0) _impl->broadphase.resetPool(&_impl->dispatcher);
    _impl->solver.reset();
    for (const Entry& e : objects) {
        if (e.body) _world->addRigidBody(static_cast<btRigidBody*>(e.object), e.group, e.mask);
        else _world->addCollisionObject(e.object, e.group, e.mask);
    }
    for (const Link& l : links) _world->addConstraint(l.constraint, l.noCollision);
    // A kinematic body starts at rest where it stands: its speed over the first step comes from that
    // step's own moves, not from wherever it was last stepped (or built) before.
    for (Rigidbody* b : _bodies) {
        if (!b->_bt || !b->_inWorld || !b->_isKinematic) continue;
        b->_bt->setInterpolationWorldTransform(b->_bt->getWorldTransform());
        b->_bt->setLinearVelocity(btVector3(0, 0, 0));
        b->_bt->setAngularVelocity(btVector3(0, 0, 0));
        b->_bt->setInterpolationLinearVelocity(btVector3(0, 0, 0));
        b->_bt->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    }
}

// ---- stepping ----

void PhysicsWorld::SyncTransforms() {
    if (Layers::version() != _layersVersion) RefilterPairs();
    for (Collider* c : _colliders) {
        int layer = c->gameObject()->layer();
        if (layer != c->_layer) {
            c->_layer = layer;
            if (c->_body) c->_body->_dirty = true;
            else c->_shapeDirty = true;
            _anyDirty = true;
        }
    }
    if (_anyDirty || _attachmentsDirty) SyncStructure();

    for (Rigidbody* b : _bodies) {
        btRigidBody* bt = b->_bt.get();
        if (!bt) continue;
        Transform* t = b->transform();
        uint64_t version = t->version();
        auto com = [b] { return ToBt(b->_comOffset, b->_comRotation); };
        if (b->_isKinematic) {
            if (b->_hasMoveTarget) {
                bt->setWorldTransform(ToBt(b->_movePosition, b->_moveRotation) * com());
            } else if (version != b->_transformVersion) {
                bt->setWorldTransform(BodyPose(b) * com());
                b->_transformVersion = version;
            }
        } else if (version != b->_transformVersion) {
            for (Collider* c : b->_colliders)
                if (c->gameObject() == b->gameObject() && !SameVector(t->lossyScale(), c->_builtScale)) {
                    b->_dirty = true;
                    _anyDirty = true;
                }
            btTransform w = BodyPose(b) * com();
            bt->setWorldTransform(w);
            bt->setInterpolationWorldTransform(w);
            // The world inertia follows the new orientation now, not after the next step.
            bt->updateInertiaTensor();
            bt->activate(true);
            b->_transformVersion = version;
        }
        b->_preStepVelocity = FromBt(bt->getLinearVelocity());
        b->_preStepAngular = FromBt(bt->getAngularVelocity());
    }
    if (_anyDirty) SyncStructure();

    for (Collider* c : _colliders) {
        Rigidbody* b = c->_body;
        // A solid collider on its body's own object moves with the body and has nothing of its own.
        if (b && !c->_object && c->gameObject() == b->gameObject()) continue;
        Transform* t = c->transform();
        uint64_t version = t->version();
        if (!b) {
            if (!c->_object || version == c->_transformVersion) continue;
            c->_transformVersion = version;
            if (!SameVector(t->lossyScale(), c->_builtScale)) {
                BuildStatic(c);
            } else {
                if (btRigidBody* moved = btRigidBody::upcast(c->_object.get())) {
                    // From now on it moves: Bullet derives its velocity from the last pose, so contacts
                    // are pushed rather than only pried apart.
                    if (!moved->isKinematicObject()) {
                        moved->setCollisionFlags((moved->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                                 btCollisionObject::CF_KINEMATIC_OBJECT);
                        moved->forceActivationState(DISABLE_DEACTIVATION);
                    }
                    moved->setWorldTransform(WorldShapePose(c));
                } else {
                    c->_object->setWorldTransform(WorldShapePose(c));
                }
                _world->updateSingleAabb(c->_object.get());
            }
            // Whatever rests against a moved static collider must wake up to be pushed.
            if (c->_object) {
                btVector3 lo, hi;
                c->_object->getCollisionShape()->getAabb(c->_object->getWorldTransform(), lo, hi);
                btVector3 pad(0.1f, 0.1f, 0.1f);
                for (Rigidbody* other : _bodies) {
                    if (!other->_bt || other->_isKinematic || !other->_bt->getBroadphaseHandle()) continue;
                    btBroadphaseProxy* p = other->_bt->getBroadphaseHandle();
                    if (TestAabbAgainstAabb2(lo - pad, hi + pad, p->m_aabbMin, p->m_aabbMax)) other->_bt->activate(true);
                }
            }
            continue;
        }
        if (!b->_bt) continue;
        // Colliders on child objects may move inside their body (animation, code).
        if (version != c->_transformVersion && c->gameObject() != b->gameObject()) {
            c->_transformVersion = version;
            if (!SameVector(t->lossyScale(), c->_builtScale)) {
                MarkColliderDirty(c);
                continue;
            }
            btTransform inBody = ToBt(b->_comOffset, b->_comRotation).inverse() * ShapePoseInBody(c, b);
            Vector3 p = FromBt(inBody.getOrigin());
            Quaternion r = FromBt(inBody.getRotation());
            float same = std::fabs(Quaternion::Dot(r, c->_poseInBodyRot));
            if ((p - c->_poseInBodyPos).sqrMagnitude() > 1e-10f || same < 0.9999999f) {
                c->_poseInBodyPos = p;
                c->_poseInBodyRot = r;
                if (!c->_isTrigger) {
                    if (b->_compound && c->_childIndex >= 0) b->_compound->updateChildTransform(c->_childIndex, inBody, true);
                    else MarkColliderDirty(c);
                }
            }
        }
        if (c->_object) {
            c->_object->setWorldTransform(b->_bt->getWorldTransform() * ToBt(c->_poseInBodyPos, c->_poseInBodyRot));
        }
    }
    if (_anyDirty) SyncStructure();
}

void PhysicsWorld::Sync() {
    SyncStructure();
    SyncTransforms();
}

void PhysicsWorld::FixedStep() { Simulate(Time::fixedDeltaTime()); }

void PhysicsWorld::Simulate(float dt) {
    EnsureWorld();
    if (dt <= 0) return;
    SyncStructure();
    SyncTransforms();
    if (_canonicalOrderPending) RestoreCanonicalOrder();
    for (Joint* j : _joints) {
        if (!j->_constraint) continue;
        if (j->_settingsDirty) {
            j->ApplySettings();
            j->_settingsDirty = false;
        }
        if (j->_drive) j->_drive->Clear();
        if (j->_body && j->_body->_bt && !j->_body->_isKinematic) j->ApplyDrives(dt);
    }

    _world->stepSimulation(dt, 0, dt);
    ++_stepCount;

    for (Rigidbody* b : _bodies) {
        btRigidBody* bt = b->_bt.get();
        if (!bt || b->_isKinematic || !bt->isActive()) continue;
        // The engine's drag: v *= 1 / (1 + drag * dt) each step.
        if (b->_drag > 0) bt->setLinearVelocity(bt->getLinearVelocity() * (1.0f / (1.0f + b->_drag * dt)));
        btVector3 w = bt->getAngularVelocity();
        bool slowed = b->_angularDrag > 0;
        if (slowed) w *= 1.0f / (1.0f + b->_angularDrag * dt);
        float max = std::max(b->_maxAngularVelocity, 0.0f);
        if (w.length2() > max * max) {
            float len = w.length();
            if (len > max && len > 0) {
                w *= max / len;
                slowed = true;
            }
        }
        if (slowed) bt->setAngularVelocity(w);
    }
    WriteBack();
    for (Cloth* c : _cloths)
        if (c->isActiveAndEnabled()) c->Simulate(dt, _gravity);
    CheckJointBreaks();
    ReportContacts();
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody* b : _bodies) {
        btRigidBody* bt = b->_bt.get();
        if (!bt) continue;
        if (b->_isKinematic) {
            if (!b->_hasMoveTarget) continue;
            b->_hasMoveTarget = false;
            b->transform()->SetPositionAndRotation(b->_movePosition, b->_moveRotation);
            b->_transformVersion = b->transform()->version();
            continue;
        }
        // A sleeping body keeps its pose, unless a parent body written before it (parents come first)
        // has just dragged its transform along: then the transform gets the body's pose back.
        if (!bt->isActive() && b->transform()->version() == b->_transformVersion) continue;
        btTransform t = bt->getWorldTransform() * ToBt(b->_comOffset, b->_comRotation).inverse();
        b->transform()->SetPositionAndRotation(FromBt(t.getOrigin()), FromBt(t.getRotation()));
        b->_transformVersion = b->transform()->version();
    }
}

void PhysicsWorld::CheckJointBreaks() {
    std::vector<Joint*> broken;
    for (Joint* j : _joints) {
        // A joint that cannot break is only read when asked (currentForce, currentTorque).
        if (!j->_constraint || !j->_feedback || (j->_breakForce == kNeverBreaks && j->_breakTorque == kNeverBreaks)) continue;
        j->_currentForce = FromBt(j->_feedback->m_appliedForceBodyA);
        j->_currentTorque = FromBt(j->_feedback->m_appliedTorqueBodyA);
        if (j->_currentForce.magnitude() > j->_breakForce || j->_currentTorque.magnitude() > j->_breakTorque)
            broken.push_back(j);
    }
    for (Joint* j : broken) {
        float force = j->_currentForce.magnitude();
        Ref<Joint> alive(j);
        DestroyJoint(j);
        j->_broken = true;
        if (j->onJointBreak) Engine::Guarded(j, "OnJointBreak", [j, force] { j->onJointBreak(j, force); });
        if (!alive) continue;
        std::vector<Ref<Component>> comps;
        for (auto& c : j->gameObject()->components()) comps.emplace_back(c.get());
        for (auto& rc : comps)
            if (Component* c = rc.get(); c && c->isActiveAndEnabled())
                Engine::Guarded(c, "OnJointBreak", [c, force] { c->OnJointBreak(force); });
        if (alive) Destroy(j);  // unless a callback destroyed it already
    }
}

void PhysicsWorld::ReportContacts() {
    Impl& impl = *_impl;
    // Every touching point, with the pair of colliders it belongs to.
    impl.hits.clear();
    int manifolds = impl.dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = impl.dispatcher.getManifoldByIndexInternal(i);
        int n = m->getNumContacts();
        if (n == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (!o0->getUserIndex() || !o1->getUserIndex()) continue;
        // Without a compound on either side every point of the manifold is between the same two colliders.
        auto compound = [](const btCollisionObject* o) {
            return o->getUserIndex() == kBodyObject && o->getCollisionShape()->isCompound();
        };
        const bool perPoint = compound(o0) || compound(o1);
        Collider* c0 = nullptr;
        Collider* c1 = nullptr;
        bool pair = false, trigger = false, zeroLow = false;
        Impl::Key key;
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            if (k == 0 || perPoint) {
                c0 = ColliderOf(o0, p.m_index0);
                c1 = ColliderOf(o1, p.m_index1);
                pair = c0 && c1 && c0 != c1 && c0->_registered && c1->_registered;
                if (pair) {
                    trigger = c0->_isTrigger || c1->_isTrigger;
                    zeroLow = c0->GetInstanceID() < c1->GetInstanceID();
                    key = zeroLow ? Impl::Key{c0->GetInstanceID(), c1->GetInstanceID()}
                                  : Impl::Key{c1->GetInstanceID(), c0->GetInstanceID()};
                }
            }
            if (!pair) continue;
            float d = p.getDistance();
            bool touching = trigger ? d < 0 : (d < kContactOffset || p.getAppliedImpulse() > 0);
            if (!touching) continue;
            impl.hits.push_back({key, zeroLow ? c0 : c1, zeroLow ? c1 : c0, i, k, zeroLow});
        }
    }
    // By pair, each pair's points in the order they were met.
    std::sort(impl.hits.begin(), impl.hits.end(), [](const Impl::Hit& a, const Impl::Hit& b) {
        if (a.key != b.key) return a.key < b.key;
        return a.manifold != b.manifold ? a.manifold < b.manifold : a.point < b.point;
    });
    std::vector<Impl::Touch>& now = impl.found;
    size_t used = 0;
    for (size_t h = 0; h < impl.hits.size();) {
        const Impl::Key key = impl.hits[h].key;
        if (used == now.size()) now.emplace_back();
        Impl::Touch& t = now[used++];
        t.key = key;
        t.dropped = false;
        t.quietAt[0] = t.quietAt[1] = Impl::Touch::kUnknown;
        t.points.clear();
        t.impulseOnLow = Vector3::zero();
        bool first = true;
        for (; h < impl.hits.size() && impl.hits[h].key == key; ++h) {
            const Impl::Hit& hit = impl.hits[h];
            btPersistentManifold* m = impl.dispatcher.getManifoldByIndexInternal(hit.manifold);
            const btManifoldPoint& p = m->getContactPoint(hit.point);
            if (first) {
                first = false;
                if (t.low.get() != hit.low) t.low = hit.low;
                if (t.high.get() != hit.high) t.high = hit.high;
                t.trigger = hit.low->_isTrigger || hit.high->_isTrigger;
            }
            if (t.trigger) continue;
            // The normal on B points from B to A; impulses act on A along it.
            btVector3 j = p.m_normalWorldOnB * p.getAppliedImpulse() + p.m_lateralFrictionDir1 * p.m_appliedImpulseLateral1 +
                          p.m_lateralFrictionDir2 * p.m_appliedImpulseLateral2;
            float sign = hit.zeroLow ? 1.0f : -1.0f;
            t.impulseOnLow += FromBt(j) * sign;
            Vector3 point = (FromBt(p.getPositionWorldOnA()) + FromBt(p.getPositionWorldOnB())) * 0.5f;
            t.points.push_back({point, FromBt(p.m_normalWorldOnB) * sign, p.getDistance()});
        }
    }

    // Enter and stay in the order of the pairs touching now, then exit in the order of those that were.
    using Phase = Impl::Phase;
    const std::vector<Impl::Touch>& before = impl.touching;
    auto& events = impl.events;
    events.clear();
    size_t b = 0;
    for (size_t i = 0; i < used; ++i) {
        while (b < before.size() && before[b].key < now[i].key) ++b;
        bool was = b < before.size() && before[b].key == now[i].key && !before[b].dropped;
        if (was)
            for (int side = 0; side < 2; ++side) {
                now[i].quietAt[side] = before[b].quietAt[side];
                now[i].quietBody[side] = before[b].quietBody[side];
            }
        events.push_back({was ? Phase::Stay : Phase::Enter, &now[i]});
    }
    b = 0;
    for (const Impl::Touch& t : before) {
        if (t.dropped) continue;
        while (b < used && now[b].key < t.key) ++b;
        if (b < used && now[b].key == t.key) continue;
        Collider* x = t.low.get();
        Collider* y = t.high.get();
        if (x && y && x->_registered && y->_registered) events.push_back({Phase::Exit, &t});
    }
    // The pairs touching now become the ones that were; the old list (which the exits still read) is
    // reused for the next step. Neither moves while the callbacks run: a collider leaving the world
    // only marks its pairs dropped.
    for (size_t i = used; i < now.size(); ++i) {
        now[i].low = nullptr;
        now[i].high = nullptr;
    }
    std::vector<Impl::Touch> next = std::move(impl.touching);
    impl.touching = std::move(now);
    impl.touching.resize(used);
    impl.found = std::move(next);
    // The events point into both lists: the one now in `found` is left alone until the next step. A
    // callback that resets the engine takes the lists with it: then nothing more is delivered.
    std::vector<std::pair<Phase, const Impl::Touch*>> delivering = std::move(events);
    const uint64_t resets = _resets;
    Collision col;
    for (size_t e = 0; e < delivering.size() && _resets == resets; ++e) {
        const Phase phase = delivering[e].first;
        const Impl::Touch& touch = *delivering[e].second;
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? touch.low.get() : touch.high.get();
            Collider* other = side == 0 ? touch.high.get() : touch.low.get();
            if (!self || !other || !self->_registered || !other->_registered || _resets != resets) break;
            // Most objects in contact have no component that answers contacts (the figure's limbs,
            // the ground): known from an earlier step while no component anywhere was added or
            // removed and the collider is on the same body, their components are not walked again.
            const uint64_t components = ComponentChanges.current();
            if (touch.quietAt[side] == components && touch.quietBody[side] == self->attachedRigidbody()) continue;
            auto quiet = [&] {
                touch.quietAt[side] = components;
                touch.quietBody[side] = self->attachedRigidbody();
            };
            if (touch.trigger) {
                Ref<Collider> otherRef(other);
                const char* name = phase == Phase::Enter ? "OnTriggerEnter"
                                   : phase == Phase::Stay ? "OnTriggerStay"
                                                          : "OnTriggerExit";
                if (!DeliverTo(self, [] {}, [&](Component* c) {
                    GuardedCall(c, name, [&] {
                        Collider* o = otherRef.get();
                        if (!o) return;
                        if (phase == Phase::Enter) c->OnTriggerEnter(o);
                        else if (phase == Phase::Stay) c->OnTriggerStay(o);
                        else c->OnTriggerExit(o);
                    });
                }))
                    quiet();
                continue;
            }
            // Filled only when a component there listens.
            auto prepare = [&] {
                col._collider = other;
                col._thisCollider = self;
                col._rigidbody = other->_body;
                float sign = side == 0 ? 1.0f : -1.0f;
                col._impulse = touch.impulseOnLow * sign;
                col._relativeVelocity = Vector3::zero();
                col._contacts.clear();
                for (auto& p : touch.points) col._contacts.push_back({p.point, p.normal * sign, p.separation, self, other});
                if (!col._contacts.empty()) {
                    Vector3 at = col._contacts.front().point;
                    auto pointVelocity = [&](Rigidbody* body) {
                        if (!body || !body->_bt) return Vector3::zero();
                        bool enter = phase == Phase::Enter;
                        Vector3 v = enter ? body->_preStepVelocity : FromBt(body->_bt->getLinearVelocity());
                        Vector3 w = enter ? body->_preStepAngular : FromBt(body->_bt->getAngularVelocity());
                        return v + Vector3::Cross(w, at - FromBt(body->_bt->getCenterOfMassPosition()));
                    };
                    col._relativeVelocity = pointVelocity(other->_body) - pointVelocity(self->_body);
                }
            };
            const char* name = phase == Phase::Enter ? "OnCollisionEnter"
                               : phase == Phase::Stay ? "OnCollisionStay"
                                                      : "OnCollisionExit";
            if (!DeliverTo(self, prepare, [&](Component* c) {
                GuardedCall(c, name, [&] {
                    if (phase == Phase::Enter) c->OnCollisionEnter(col);
                    else if (phase == Phase::Stay) c->OnCollisionStay(col);
                    else c->OnCollisionExit(col);
                });
            }))
                quiet();
        }
    }
    if (_resets == resets) {
        delivering.clear();
        _impl->events = std::move(delivering);
    }
}

// ---- reset ----

void PhysicsWorld::ClearAll() {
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
    _world.reset();
    _impl.reset();
    ++_resets;
    _stepCount = 0;
    _anyDirty = _attachmentsDirty = false;
}

void PhysicsWorld::OnEngineReset() {
    ClearAll();
    _gravity = Vector3(0, -9.81f, 0);
    _queriesHitTriggers = true;
}

}  // namespace vb
