#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/PoseProcessor.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/puppet/Muscle.h"
#include "engine/puppet/MuscleSettings.h"
#include "engine/puppet/PuppetMode.h"

namespace vb {

class ConfigurableJoint;
class Rigidbody;
class Transform;

// A ragdoll that follows an animated skeleton with physical muscles. At Start it builds one body per
// muscle (named after the muscle, below this object, in muscle order, each under its parent muscle's
// body), with colliders from the BoneShape of the bone (and of the bones without a muscle below it,
// welded to it) and a ConfigurableJoint to the parent muscle's body; then `initiated` is true.
//
// Each physics step (before the simulation): kinematic bodies move to the animated pose; active ones
// get their joints' slerp drives (muscleSpring and muscleDamper times the global and the muscle's
// muscle weight) towards the animated local rotations, and a pull towards the animated world positions
// (pinWeight times the muscle's pin weight; 1 closes the gap within a step). After animation and IK, the
// animated pose is read as the target and the shown bones are moved towards the bodies by mappingWeight
// times the muscle's mapping weight; before the next animation update the bones get their animated
// pose back.
class Puppet : public Component, public PoseProcessor {
public:
    Puppet();
    ~Puppet() override;

    void Serialize(FieldIO& io) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    PuppetMode mode() const { return _mode; }
    // Turning active, the bodies start at rest: from kinematic on the pose they hold, from disabled on
    // the animated pose.
    void SetMode(PuppetMode mode);
    float mappingWeight() const { return _mappingWeight; }
    void SetMappingWeight(float w) { _mappingWeight = w; }
    float pinWeight() const { return _pinWeight; }
    void SetPinWeight(float w) { _pinWeight = w; }
    float muscleWeight() const { return _muscleWeight; }
    void SetMuscleWeight(float w) { _muscleWeight = w; }
    float muscleSpring() const { return _muscleSpring; }
    void SetMuscleSpring(float spring) { _muscleSpring = spring; }
    float muscleDamper() const { return _muscleDamper; }
    void SetMuscleDamper(float damper) { _muscleDamper = damper; }

    // True once the ragdoll is built.
    bool initiated() const { return _initiated; }
    // The animated skeleton's root; bones are found by name below it.
    Transform* targetRoot() const { return _targetRoot.get(); }
    void SetTargetRoot(Transform* root) { _targetRoot = root; }

    const std::vector<MuscleSettings>& muscleSettings() const { return _settings; }
    void SetMuscleSettings(std::vector<MuscleSettings> settings) { _settings = std::move(settings); }
    int muscleCount() const { return static_cast<int>(_muscles.size()); }
    Muscle* muscle(int index) const;
    // The muscle that follows the animated bone (or whose body is on that transform); nothing if none.
    Muscle* GetMuscle(const Transform* boneOrBody) const;
    Muscle* GetMuscle(const std::string& name) const;
    Muscle* rootMuscle() const { return muscle(0); }

    // Moves the figure (the `root` object, by default this object's parent) to a new place and turns it,
    // then puts every body on the animated pose there at rest (moveToTarget), or carries the ragdoll
    // over rigidly with its velocities turned along.
    void Teleport(const Vector3& position, const Quaternion& rotation, bool moveToTarget = true);

    // Drives the root body's spin towards a world angular velocity (radians/s) through the root joint,
    // with at most `maxTorque` N·m and the given damper; active mode only. StopRootSpin lets it go.
    void SetRootSpin(const Vector3& worldAngularVelocity, float maxTorque, float damper);
    void StopRootSpin();
    bool rootSpinActive() const { return _spinActive; }

    // Builds the ragdoll now (Start does it); false with errors logged when the settings do not fit the
    // skeleton.
    bool Build();

    // Engine side.
    void BeforeAnimation() override;
    void AfterAnimation() override;
    int poseStage() const override { return 20; }
    void FixedStepUpdate(float dt);
    // Reads the animated pose as the target now.
    void ReadTargets();
    // Every muscle's weights as its settings give them, the drives' spring, damper and pin strength as
    // they were when the ragdoll was built, and no root spin.
    void RestoreMuscleProps();

private:
    void ApplyMode();
    void RestoreAnimatedPose();
    void MoveBodiesToTargets();
    Transform* FindBone(const std::string& name) const;

    // Saved fields.
    Ref<Transform> _targetRoot;
    Ref<Transform> _root;
    PuppetMode _mode = PuppetMode::Kinematic;
    float _mappingWeight = 1;
    float _pinWeight = 1;
    float _muscleWeight = 1;
    float _muscleSpring = 100;
    float _muscleDamper = 0;
    float _pinStrength = 1;
    float _maxAngularVelocity = 50;
    std::string _ragdollLayer = "CharacterRagdoll";
    bool _internalCollisions = false;
    std::vector<MuscleSettings> _settings;

    // Runtime.
    std::vector<std::unique_ptr<Muscle>> _muscles;
    bool _initiated = false;
    // The drives as built, for RestoreMuscleProps.
    float _builtMuscleSpring = 100;
    float _builtMuscleDamper = 0;
    float _builtPinStrength = 1;
    bool _targetsRead = false;
    bool _spinActive = false;
    Vector3 _spinVelocity;
    float _spinMaxTorque = 0;
    float _spinDamper = 0;
    bool _registered = false;
};

}  // namespace vb
