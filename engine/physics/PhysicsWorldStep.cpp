#include "engine/physics/PhysicsWorld.h"

#include <cmath>
#include <limits>
#include <typeinfo>
#include <type_traits>

#include "engine/core/ChangeCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/physics/Cloth.h"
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
#include "engine/physics/PhysicsWorldImpl.h"

namespace vb {

using namespace physics_detail;

namespace {

// Shapes this close count as touching for contact events (points further apart are only speculative).
constexpr float kContactOffset = 0.01f;
constexpr float kNeverBreaks = std::numeric_limits<float>::infinity();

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

}  // namespace vb
