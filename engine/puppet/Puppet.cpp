/*
 * Couples an animated skeleton to a ragdoll in both directions. Build turns the muscle settings
 * into bodies, colliders and joints, parents first, and later loops lean on that order. Around
 * each animation update, BeforeAnimation takes the physics blend off the bones and AfterAnimation
 * reads them as targets before blending the bodies' poses back in; each physics step
 * FixedStepUpdate steers the bodies to those targets. A muscle's _mapped flag tells whether its
 * bone currently shows a blend, and keeps that blend from being saved as animation.
 */
#include "engine/puppet/Puppet.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>

#include "engine/anim/AnimationModule.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/puppet/BoneShape.h"
#include "engine/puppet/PuppetModule.h"

namespace vb {

VB_COMPONENT(Puppet);

namespace {
// The shape's values are copied unchanged, so `go` has to share the bone's frame. A type outside
// the enum gives null, which the callers skip.
Collider* AddShape(GameObject* go, const BoneShape& s) {
    switch (s.shape) {
        case BoneShapeType::Capsule: {
            auto* c = go->AddComponent<CapsuleCollider>();
            c->SetCenter(s.center);
            c->SetRadius(s.radius);
            c->SetHeight(s.height);
            c->SetDirection(s.direction);
            return c;
        }
        case BoneShapeType::Box: {
            auto* c = go->AddComponent<BoxCollider>();
            c->SetCenter(s.center);
            c->SetSize(s.size);
            return c;
        }
        case BoneShapeType::Sphere: {
            auto* c = go->AddComponent<SphereCollider>();
            c->SetCenter(s.center);
            c->SetRadius(s.radius);
            return c;
        }
    }
    return nullptr;
}

// A range of exactly (0, 0) locks the axis instead of limiting it to nothing. Swings come in as
// (0, swing), so a swing of 0 locks and 30 limits.
ConfigurableJointMotion MotionFor(float low, float high) {
    return low == 0.0f && high == 0.0f ? ConfigurableJointMotion::Locked : ConfigurableJointMotion::Limited;
}
}  // namespace

Puppet::Puppet() = default;
Puppet::~Puppet() = default;

// The muscle settings are saved, not the built muscles; their order is part of the data, because
// the first entry is the root and parents must precede children.
void Puppet::Serialize(FieldIO& io) {
    io("targetRoot", _targetRoot);
    io("root", _root);
    io("mode", _mode);
    io("mappingWeight", _mappingWeight);
    io("pinWeight", _pinWeight);
    io("muscleWeight", _muscleWeight);
    io("muscleSpring", _muscleSpring);
    io("muscleDamper", _muscleDamper);
    io("pinStrength", _pinStrength);
    io("maxAngularVelocity", _maxAngularVelocity);
    io("ragdollLayer", _ragdollLayer);
    io("internalCollisions", _internalCollisions);
    io("muscles", _settings);
}

void Puppet::OnEnable() {
    Engine::Module<AnimationModule>().Register(this, this);
    Engine::Module<PuppetModule>().Register(this);
    _registered = true;
}

// Puts the animated pose back first, since no later BeforeAnimation call will do it once
// unregistered. The bodies and joints stay built. The _registered check makes a second call, such
// as the one from OnDestroy, do nothing.
void Puppet::OnDisable() {
    if (!_registered) return;
    RestoreAnimatedPose();
    // GetModule is tested for null here, unlike Module in OnEnable, so disabling also works when a
    // module is no longer there.
    if (auto* m = Engine::GetModule<AnimationModule>()) m->Unregister(static_cast<PoseProcessor*>(this));
    if (auto* m = Engine::GetModule<PuppetModule>()) m->Unregister(this);
    _registered = false;
}

void Puppet::OnDestroy() { OnDisable(); }

void Puppet::Start() { Build(); }

// A name with a slash is looked up as a path from the target root; a plain name takes the first
// match of the visit, which stops there. Bones that share a name therefore need a path to be told
// apart.
Transform* Puppet::FindBone(const std::string& n) const {
    Transform* root = _targetRoot.get();
    if (!root) return nullptr;
    if (n.find('/') != std::string::npos) return root->Find(n);
    Transform* found = nullptr;
    root->gameObject()->Visit([&](GameObject* go) {
        if (go->name() == n) found = go->transform();
        return found == nullptr;
    });
    return found;
}

// Works in two passes: the first resolves and checks every setting, the second creates objects. A
// failure in the first returns before anything exists, so Build can be called again after the
// settings change; once built, further calls just return true.
bool Puppet::Build() {
    if (_initiated) return true;
    std::string who = "Puppet '" + name() + "'";
    if (!_targetRoot) {
        Log::Error(who + ": no target root to follow");
        return false;
    }
    if (_settings.empty()) {
        Log::Error(who + ": no muscles");
        return false;
    }
    // Check everything before building anything.
    std::map<std::string, int> byName;
    std::vector<Transform*> bones;
    std::vector<int> parents;
    for (size_t i = 0; i < _settings.size(); ++i) {
        const MuscleSettings& s = _settings[i];
        std::string n = s.name.empty() ? s.bone : s.name;
        Transform* bone = FindBone(s.bone);
        if (!bone) {
            Log::Error(who + ": field 'muscles[" + std::to_string(i) + "]': no bone named '" + s.bone + "'");
            return false;
        }
        // Parents are kept as indices into the settings, which are also the indices into _muscles.
        // A pelvis, a spine under it and a head under the spine give -1, 0 and 1.
        int parent = -1;
        if (i == 0 && !s.parent.empty()) {
            Log::Error(who + ": field 'muscles[0]': the first muscle is the root and has no parent");
            return false;
        }
        if (i > 0) {
            // Only names of earlier entries are in the map, so this lookup rules out cycles and
            // self-parenting, and guarantees that the parent's body exists when the second pass
            // needs it.
            auto it = byName.find(s.parent);
            if (it == byName.end()) {
                Log::Error(who + ": field 'muscles[" + std::to_string(i) + "]': parent '" + s.parent +
                           "' is not a muscle listed before it");
                return false;
            }
            parent = it->second;
        }
        if (byName.count(n)) {
            Log::Error(who + ": field 'muscles[" + std::to_string(i) + "]': muscle '" + n + "' is listed twice");
            return false;
        }
        byName[n] = static_cast<int>(i);
        bones.push_back(bone);
        parents.push_back(parent);
    }
    std::set<Transform*> muscleBones(bones.begin(), bones.end());
    int layer = Layers::NameToLayer(_ragdollLayer);
    // An unknown layer name falls back to the puppet's own layer.
    if (layer < 0) layer = gameObject()->layer();
    Scene* scene = gameObject()->scene();
    std::vector<Collider*> all;

    for (size_t i = 0; i < _settings.size(); ++i) {
        const MuscleSettings& s = _settings[i];
        auto m = std::make_unique<Muscle>();
        m->_name = s.name.empty() ? s.bone : s.name;
        m->_index = static_cast<int>(i);
        m->_parent = parents[i];
        m->_target = bones[i];
        m->props = s.props;
        Transform* bone = bones[i];

        GameObject* go = GameObject::Create(m->_name, scene);
        // The bodies' hierarchy follows the muscles, not the bones between them. The world pose is
        // set after parenting, so it lands on the bone wherever the parent stands.
        Transform* parentT = m->_parent < 0 ? transform() : _muscles[m->_parent]->transform();
        go->transform()->SetParent(parentT, false);
        go->transform()->SetPositionAndRotation(bone->position(), bone->rotation());
        go->SetLayer(layer);

        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetMass(s.mass);
        rb->SetMaxAngularVelocity(_maxAngularVelocity);
        // Never asleep: the muscles and pins push every step, and a ragdoll at rest must answer at once.
        rb->SetSleepThreshold(0);
        rb->SetIsKinematic(_mode != PuppetMode::Active);
        rb->SetDetectCollisions(_mode != PuppetMode::Disabled);
        m->_body = rb;

        if (auto* shape = bone->gameObject()->GetComponent<BoneShape>())
            if (Collider* c = AddShape(go, *shape)) m->_colliders.push_back(c);
        // Shaped bones without a muscle of their own (feet) ride on the nearest muscle above them.
        std::vector<Transform*> stack;
        // Children are pushed last to first so that the stack pops them in their own order.
        for (int k = bone->childCount() - 1; k >= 0; --k) stack.push_back(bone->GetChild(k));
        while (!stack.empty()) {
            Transform* d = stack.back();
            stack.pop_back();
            // Skips the whole branch, not just this bone: whatever hangs below another muscle's
            // bone belongs to that muscle. Bones without a shape are still searched further down.
            if (muscleBones.count(d)) continue;
            if (auto* shape = d->gameObject()->GetComponent<BoneShape>()) {
                GameObject* welded = GameObject::Create(d->name(), scene);
                welded->transform()->SetParent(go->transform(), false);
                welded->transform()->SetPositionAndRotation(d->position(), d->rotation());
                welded->SetLayer(layer);
                if (Collider* c = AddShape(welded, *shape)) m->_colliders.push_back(c);
            }
            for (int k = d->childCount() - 1; k >= 0; --k) stack.push_back(d->GetChild(k));
        }
        for (Collider* c : m->_colliders) all.push_back(c);

        auto* j = go->AddComponent<ConfigurableJoint>();
        j->rotationDriveMode = RotationDriveMode::Slerp;
        j->projectionMode = JointProjectionMode::None;
        if (m->_parent >= 0) {
            j->SetConnectedBody(_muscles[m->_parent]->rigidbody());
            j->SetAxis(s.axis);
            j->SetSecondaryAxis(s.secondaryAxis);
            j->xMotion = j->yMotion = j->zMotion = ConfigurableJointMotion::Locked;
            // The joint's twist angle reads as the bone's turn relative to its parent about the axis.
            j->angularXMotion = MotionFor(s.lowTwist, s.highTwist);
            j->lowAngularXLimit.limit = s.lowTwist;
            j->highAngularXLimit.limit = s.highTwist;
            j->angularYMotion = MotionFor(0, s.swing1);
            j->angularYLimit.limit = s.swing1;
            j->angularZMotion = MotionFor(0, s.swing2);
            j->angularZLimit.limit = s.swing2;
        }
        // The root's joint holds to the world with every motion free: it only spins the root body.
        j->ApplyLimits();
        m->_joint = j;
        _muscles.push_back(std::move(m));
    }
    // Every pair is visited once, so 15 colliders make 105 calls. This includes pairs on different
    // muscles, not just neighbours joined by a joint.
    if (!_internalCollisions)
        for (size_t a = 0; a < all.size(); ++a)
            for (size_t b = a + 1; b < all.size(); ++b) Physics::IgnoreCollision(all[a], all[b], true);
    // Build the bodies and joints now, on the rest pose: the joints keep these frames (and so their
    // limits and drive targets) through every later kinematic or collision switch.
    PhysicsWorld::Get().Sync();
    // Remembered so that RestoreMuscleProps can undo later changes to these values.
    _builtMuscleSpring = _muscleSpring;
    _builtMuscleDamper = _muscleDamper;
    _builtPinStrength = _pinStrength;
    _initiated = true;
    ReadTargets();
    ApplyMode();
    return true;
}

// Out-of-range indices give null, and ReadTargets relies on it: the root's parent index of -1
// comes back as no parent.
Muscle* Puppet::muscle(int index) const {
    if (index < 0 || index >= static_cast<int>(_muscles.size())) return nullptr;
    return _muscles[index].get();
}

Muscle* Puppet::GetMuscle(const Transform* t) const {
    if (!t) return nullptr;
    for (auto& m : _muscles)
        if (m->target() == t || m->transform() == t) return m.get();
    return nullptr;
}

Muscle* Puppet::GetMuscle(const std::string& n) const {
    for (auto& m : _muscles)
        if (m->name() == n) return m.get();
    return nullptr;
}

// Before Build only the mode is stored, and Build applies it. Afterwards the order matters: bodies
// leaving the disabled mode are placed while still kinematic, and only then does ApplyMode let the
// simulation have them.
void Puppet::SetMode(PuppetMode mode) {
    if (_mode == mode) return;
    PuppetMode old = _mode;
    _mode = mode;
    if (!_initiated) return;
    // Coming back from off, the bodies start on the animated pose at rest.
    if (old == PuppetMode::Disabled) MoveBodiesToTargets();
    ApplyMode();
    // Kinematic bodies carry the velocity of their last move, and a cut between two clips makes that the
    // whole pose change within one step (a thigh at 100 rad/s): the ragdoll starts at rest on the pose
    // instead, and the figure's code gives it its velocity.
    if (old == PuppetMode::Kinematic && mode == PuppetMode::Active)
        for (auto& m : _muscles)
            if (Rigidbody* rb = m->rigidbody()) {
                rb->SetVelocity(Vector3::zero());
                rb->SetAngularVelocity(Vector3::zero());
            }
}

// Only active bodies are dynamic, and only disabled ones stop colliding. Disabling also takes the
// last blend off the bones, because AfterAnimation no longer maps in that mode.
void Puppet::ApplyMode() {
    for (auto& m : _muscles) {
        Rigidbody* rb = m->rigidbody();
        if (!rb) continue;
        rb->SetIsKinematic(_mode != PuppetMode::Active);
        rb->SetDetectCollisions(_mode != PuppetMode::Disabled);
        if (_mode == PuppetMode::Active) rb->WakeUp();
    }
    if (_mode == PuppetMode::Disabled) RestoreAnimatedPose();
}

void Puppet::ReadTargets() {
    for (auto& m : _muscles) {
        Transform* t = m->target();
        if (!t) continue;
        m->_targetPosition = t->position();
        m->_targetRotation = t->rotation();
        // A mapped bone holds the blend with its body, so saving its local pose now would
        // overwrite the animated one that RestoreAnimatedPose needs.
        if (!m->_mapped) {
            m->_animatedLocalPosition = t->localPosition();
            m->_animatedLocalRotation = t->localRotation();
        }
    }
    for (auto& m : _muscles) {
        Muscle* parent = muscle(m->_parent);
        // Uses the world rotations gathered in the first loop. With a parent at 30 degrees and a
        // child at 50 about the same axis, the local target is 20 degrees. The root has no parent
        // and keeps its world rotation.
        m->_targetLocalRotation = parent ? (Quaternion::Inverse(parent->_targetRotation) * m->_targetRotation).normalized()
                                         : m->_targetRotation;
    }
    _targetsRead = true;
}

// Clearing _mapped makes repeated calls harmless: until AfterAnimation maps the bone again, there
// is nothing to undo.
void Puppet::RestoreAnimatedPose() {
    for (auto& m : _muscles) {
        if (!m->_mapped) continue;
        if (Transform* t = m->target()) t->SetLocalPositionAndRotation(m->_animatedLocalPosition, m->_animatedLocalRotation);
        m->_mapped = false;
    }
}

void Puppet::MoveBodiesToTargets() {
    // Parents first: placing a body carries its children's transforms along until they are placed.
    for (auto& m : _muscles) {
        Rigidbody* rb = m->rigidbody();
        if (!rb) continue;
        rb->SetPosition(m->_targetPosition);
        rb->SetRotation(m->_targetRotation);
        // A kinematic body also gets the pose as its move target, so both agree; a dynamic one
        // loses its old velocity, which would carry it off the pose.
        if (rb->isKinematic()) {
            rb->MovePosition(m->_targetPosition);
            rb->MoveRotation(m->_targetRotation);
        } else {
            rb->SetVelocity(Vector3::zero());
            rb->SetAngularVelocity(Vector3::zero());
        }
    }
}

void Puppet::BeforeAnimation() { RestoreAnimatedPose(); }

void Puppet::AfterAnimation() {
    if (!_initiated) return;
    ReadTargets();
    if (_mode == PuppetMode::Disabled) return;
    for (auto& m : _muscles) {
        // The weights multiply, so 0.5 and 0.5 move the bone a quarter of the way to its body. At
        // 0 the bone is left alone and simply rides along with a mapped bone above it.
        float w = Mathf::Clamp01(_mappingWeight * m->props.mappingWeight);
        Rigidbody* rb = m->rigidbody();
        Transform* t = m->target();
        if (w <= 0 || !rb || !t) continue;
        Vector3 p = Vector3::LerpUnclamped(m->_targetPosition, rb->position(), w);
        Quaternion r = Quaternion::Slerp(m->_targetRotation, rb->rotation(), w);
        t->SetPositionAndRotation(p, r);
        m->_mapped = true;
    }
}

void Puppet::Teleport(const Vector3& position, const Quaternion& rotation, bool moveToTarget) {
    Transform* root = _root ? _root.get() : (transform()->parent() ? transform()->parent() : transform());
    // Must come before ReadTargets below, which would otherwise take blended bones for the
    // animated pose.
    RestoreAnimatedPose();
    Vector3 oldPosition = root->position();
    Quaternion oldRotation = root->rotation();
    // Where the bodies were, before moving the root drags their transforms along.
    std::vector<Vector3> positions, velocities, spins;
    std::vector<Quaternion> rotations;
    for (auto& m : _muscles) {
        Rigidbody* rb = m->rigidbody();
        positions.push_back(rb ? rb->position() : Vector3::zero());
        rotations.push_back(rb ? rb->rotation() : Quaternion::identity());
        velocities.push_back(rb ? rb->velocity() : Vector3::zero());
        spins.push_back(rb ? rb->angularVelocity() : Vector3::zero());
    }
    root->SetPositionAndRotation(position, rotation);
    ReadTargets();
    if (!_initiated) return;
    if (moveToTarget) {
        MoveBodiesToTargets();
        return;
    }
    // The world-space turn from the old to the new rotation, applied about the root. If the root
    // goes from (1, 0, 0) to (5, 0, 0) with a half turn about Y, a body at (2, 1, 0) has the
    // offset (1, 1, 0), turned to (-1, 1, 0), and lands on (4, 1, 0).
    Quaternion turn = (rotation * Quaternion::Inverse(oldRotation)).normalized();
    for (size_t i = 0; i < _muscles.size(); ++i) {
        Rigidbody* rb = _muscles[i]->rigidbody();
        if (!rb) continue;
        Vector3 p = position + turn * (positions[i] - oldPosition);
        Quaternion r = (turn * rotations[i]).normalized();
        rb->SetPosition(p);
        rb->SetRotation(r);
        if (rb->isKinematic()) {
            rb->MovePosition(p);
            rb->MoveRotation(r);
        } else {
            rb->SetVelocity(turn * velocities[i]);
            rb->SetAngularVelocity(turn * spins[i]);
        }
    }
}

// Resets what may be changed during play, but leaves the mode and the three global weights as last
// set.
void Puppet::RestoreMuscleProps() {
    for (auto& m : _muscles) {
        // The settings can be replaced after the build, so an index past their end keeps the
        // muscle's present weights.
        if (m->_index >= 0 && m->_index < static_cast<int>(_settings.size())) m->props = _settings[m->_index].props;
        // The drives hold what the last flight left until the puppet next drives them.
        if (ConfigurableJoint* j = m->joint(); j && m->_parent >= 0) {
            j->slerpDrive = JointDrive{};
            j->targetRotation = Quaternion::identity();
        }
    }
    _muscleSpring = _builtMuscleSpring;
    _muscleDamper = _builtMuscleDamper;
    _pinStrength = _builtPinStrength;
    StopRootSpin();
}

// Only stores the request; FixedStepUpdate turns it into a joint drive on each active step until
// StopRootSpin clears it.
void Puppet::SetRootSpin(const Vector3& worldAngularVelocity, float maxTorque, float damper) {
    _spinActive = true;
    _spinVelocity = worldAngularVelocity;
    _spinMaxTorque = maxTorque;
    _spinDamper = damper;
}

// The joint has to be cleared here as well as the flag, because FixedStepUpdate leaves the root's
// drive untouched while no spin is wanted and the old torque would go on.
void Puppet::StopRootSpin() {
    _spinActive = false;
    if (Muscle* root = rootMuscle(); root && root->joint()) {
        root->joint()->slerpDrive = JointDrive{};
        root->joint()->targetAngularVelocity = Vector3::zero();
    }
}

// Has to run before the simulation step, since it only sets move targets, drives and velocity
// changes for that step to use. Disabled bodies follow the animation too, just without collisions.
void Puppet::FixedStepUpdate(float dt) {
    if (!_targetsRead) ReadTargets();
    if (_mode != PuppetMode::Active) {
        for (auto& m : _muscles) {
            if (Rigidbody* rb = m->rigidbody()) {
                rb->MovePosition(m->_targetPosition);
                rb->MoveRotation(m->_targetRotation);
            }
        }
        return;
    }
    const float noLimit = std::numeric_limits<float>::max();
    for (auto& m : _muscles) {
        ConfigurableJoint* j = m->joint();
        Rigidbody* rb = m->rigidbody();
        if (!j || !rb) continue;
        if (m->_parent >= 0) {
            // Held at 0 from below but not capped at 1, so a weight of 2 doubles both the spring
            // and the damper.
            float w = std::max(0.0f, _muscleWeight * m->props.muscleWeight);
            j->rotationDriveMode = RotationDriveMode::Slerp;
            j->slerpDrive.positionSpring = _muscleSpring * w;
            j->slerpDrive.positionDamper = _muscleDamper * w;
            j->slerpDrive.maximumForce = noLimit;
            j->targetRotation = j->TargetRotationFor(m->_targetLocalRotation);
        } else if (_spinActive) {
            j->rotationDriveMode = RotationDriveMode::Slerp;
            // With no spring the drive holds no angle; the damper alone works on the difference in
            // spin, up to the torque limit.
            j->slerpDrive = JointDrive{0, _spinDamper, _spinMaxTorque};
            // The joint reads the world's spin relative to the body, in the joint's axes.
            Quaternion frame = rb->rotation() * j->JointFrame();
            // Recomputed each step, because the wanted spin is fixed in the world while the
            // joint's frame turns with the body.
            j->targetAngularVelocity = -(Quaternion::Inverse(frame) * _spinVelocity);
        }
        // Unlike the muscle weight this is capped at 1, since a larger share would throw the body
        // past its target.
        float pin = Mathf::Clamp01(_pinWeight * m->props.pinWeight * _pinStrength);
        if (pin > 0 && dt > 0) {
            Vector3 offset = m->_targetPosition - rb->position();
            // The velocity that closes the gap in one step, less the present one, regardless of
            // mass. With a gap of 0.1, dt 0.02 and speed 1 towards the target, the full change is
            // 4, giving speed 5; a pin of 0.5 adds 2 and covers 0.06 of the gap.
            rb->AddForce((offset / dt - rb->velocity()) * pin, ForceMode::VelocityChange);
        }
    }
}

}  // namespace vb
