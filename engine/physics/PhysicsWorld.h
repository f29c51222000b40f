#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;
class btCollisionShape;
class btRigidBody;

namespace vb {

class Cloth;
class Collider;
class Joint;
class Rigidbody;

// The Bullet world behind the physics components, stepped once per engine physics step (no substeps).
// A step: rebuild what changed; push kinematic bodies and moved static colliders from their transforms;
// apply joint drives; simulate Time::fixedDeltaTime(); apply drag and angular speed caps; write dynamic
// bodies to their transforms; step cloth; break joints; report contacts and triggers.
//
// Contacts and triggers are reported per pair of colliders, in the order of the pair's (lower, higher)
// creation order, to the components of both colliders' objects (and of the body's object when the
// collider sits on a child), enter and stay before exit. A pair whose collider is disabled, deactivated
// or destroyed is dropped without an exit. When the layer collision matrix changes (Layers::version()),
// the next step filters every existing pair again and wakes the bodies; pairs the matrix now forbids end
// with an exit. A broken joint's onJointBreak runs, then OnJointBreak on its object's components.
class PhysicsWorld : public EngineModule {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The world when one exists (components use it while they are alive; nothing after shutdown).
    static PhysicsWorld* Instance();
    // The world, made (and added to the engine) when missing.
    static PhysicsWorld& Get();

    int Order() const override { return 50; }
    void FixedStep() override;
    void OnEngineReset() override;

    // One simulation step of dt seconds, as FixedStep does (benchmarks and tools).
    void Simulate(float dt);
    // Brings the Bullet world up to date with the components (structure and moved transforms).
    void Sync();
    // Only what was added, removed or reshaped (queries use this).
    void SyncStructure();
    // Takes every object and constraint out of the Bullet world and puts them back in the order they
    // were registered in, with the broadphase's numbering and the solver started afresh. Bullet orders
    // its work (pairs, islands, the solve order of constraints) by where objects sit in its arrays, and
    // removals move objects about: after this, what the world does depends only on what is in it now,
    // not on what came and went before. Bodies keep their poses, velocities and sleep; contacts are
    // found again in the next step (their warm start is dropped).
    void RestoreCanonicalOrder();
    // The same, done just before the next step simulates (once whatever the frame adds or removes is in).
    void RestoreCanonicalOrderBeforeNextStep() { _canonicalOrderPending = true; }

    Vector3 gravity() const { return _gravity; }
    void SetGravity(const Vector3& g);
    bool queriesHitTriggers() const { return _queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { _queriesHitTriggers = hit; }
    int64_t stepCount() const { return _stepCount; }
    btDiscreteDynamicsWorld* bulletWorld() const { return _world.get(); }

    // Component hooks.
    void Register(Collider* c);
    void Unregister(Collider* c);
    void Register(Rigidbody* b);
    void Unregister(Rigidbody* b);
    void Register(Joint* j);
    void Unregister(Joint* j);
    void Register(Cloth* c);
    void Unregister(Cloth* c);
    void MarkBodyDirty(Rigidbody* b);
    void MarkColliderDirty(Collider* c);
    void MarkAttachmentsDirty() { _attachmentsDirty = true; }
    void RefreshBodyFilter(Rigidbody* b);
    void IgnoreCollision(Collider* a, Collider* b, bool ignore);
    bool IsIgnored(const Collider* a, const Collider* b) const;

    // Internal (queries and filters).
    struct Impl;
    // The collider behind a Bullet object and a compound child (or triangle) index; nothing for objects
    // that are not ours.
    static Collider* ColliderOf(const btCollisionObject* object, int childIndex);
    // The collider a leaf shape was built for.
    static Collider* ColliderOfShape(const btCollisionShape* shape);
    // Whether the collider takes part in queries now (registered, its body detecting collisions).
    static bool Queryable(const Collider* c);
    // Whether any collider behind a Bullet object of ours is on a layer in `mask` now (for a body, any
    // of its solid colliders); false for objects that are not ours.
    static bool MayMeetLayers(const btCollisionObject* object, int32_t mask);
    // The pair filter: detection switches, same body, static pairs, the layer matrix, ignored pairs.
    static bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b);
    static bool ChildPairAllowed(const btCollisionShape* a, const btCollisionShape* b);
    static uint32_t LayerBits(const Rigidbody* b);
    const std::vector<Collider*>& colliders() const { return _colliders; }
    const std::vector<Rigidbody*>& bodies() const { return _bodies; }

private:
    void EnsureWorld();
    void RebuildAttachments();
    static Rigidbody* NearestBody(Collider* c);
    void BuildBody(Rigidbody* b);
    void DestroyBody(Rigidbody* b);
    void BuildStatic(Collider* c);
    // Gives the collider a new shape at that scale; the old one waits in the graveyard for the step.
    void ReplaceShape(Collider* c, const Vector3& scale);
    void DestroyStatic(Collider* c);
    void AddBodyToWorld(Rigidbody* b);
    void RemoveBodyFromWorld(Rigidbody* b);
    void BuildJoint(Joint* j);
    void DestroyJoint(Joint* j);
    void SyncTransforms();
    // Filters the existing pairs again after the layer collision matrix changed.
    void RefilterPairs();
    void WriteBack();
    void ReportContacts();
    void CheckJointBreaks();
    void ClearAll();

    std::unique_ptr<Impl> _impl;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    Vector3 _gravity{0, -9.81f, 0};
    bool _queriesHitTriggers = true;
    int64_t _stepCount = 0;
    uint64_t _resets = 0;  // times the world was cleared (a callback may clear it mid-report)
    int64_t _nextOrder = 1;
    uint64_t _layersVersion = 0;  // Layers::version() the pairs were filtered with
    bool _attachmentsDirty = false;
    bool _sortBodies = false;
    bool _anyDirty = false;
    bool _canonicalOrderPending = false;
    std::vector<Collider*> _colliders;     // creation order
    std::vector<Rigidbody*> _bodies;
    std::vector<Joint*> _joints;
    std::vector<Cloth*> _cloths;
    std::set<std::pair<int64_t, int64_t>> _ignoredPairs;  // collider instance ids, lower first
};

}  // namespace vb
