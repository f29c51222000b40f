#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationLayer.h"
#include "engine/anim/AnimatorLayerSettings.h"
#include "engine/anim/AnimatorState.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace vb {

class Transform;

// Plays keyframed clips on the bones below its object, in layers (layer 0 the whole body, later
// layers masked overrides with a weight), with cross-fades, named states from data, float and bool
// parameters, events and root motion. Bones a clip names are found by name (or path) below this
// object. Driven by the AnimationModule each frame; a bone no clip has ever named is never written.
class Animator : public Component {
public:
    Animator();
    ~Animator() override;

    void Serialize(FieldIO& io) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // States (data: name -> clip, speed, wrap).
    const std::vector<AnimatorState>& states() const { return _states; }
    void AddState(AnimatorState state);
    const AnimatorState* FindState(const std::string& name) const;
    bool HasState(const std::string& name) const { return FindState(name) != nullptr; }

    // Shows a state at once. Without a time, a state already playing on the layer goes on from where it
    // is and any other starts at its beginning. False (and an error) for an unknown state or clip.
    bool Play(const std::string& state, int layer = 0, float normalizedTime = -1);
    // Cross-fades to a state over a share of its length / over seconds; the fade lasts that long
    // whatever the weights are. A state not playing starts at its beginning.
    bool CrossFade(const std::string& state, float normalizedDuration, int layer = 0);
    bool CrossFadeInFixedTime(const std::string& state, float seconds, int layer = 0);
    // Plays a clip by itself (not as a state) with the given fade; the engine side of ClipPlayer.
    ClipPlayback* PlayClip(const std::shared_ptr<AnimationClip>& clip, float fadeTime, int layer = 0,
                           FadeMode mode = FadeMode::FixedSpeed, std::function<float(float)> curve = nullptr);

    // Layers (two by default: "Base" and "Override").
    int layerCount() const { return static_cast<int>(_layers.size()); }
    AnimationLayer* layer(int index) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);
    void SetLayerMask(int layer, std::vector<std::string> bones);

    // The state or clip the layer was last asked to show, and its playback.
    ClipPlayback* current(int layer = 0) const;
    std::string currentStateName(int layer = 0) const;
    bool IsPlaying(const std::string& state, int layer = 0) const;
    float GetWeight(const std::string& state, int layer = 0) const;

    // Parameters (unknown names read as 0 / false).
    void SetFloat(const std::string& name, float value) { _floats[name] = value; }
    float GetFloat(const std::string& name) const;
    void SetBool(const std::string& name, bool value) { _bools[name] = value; }
    bool GetBool(const std::string& name) const;

    // Playback speed of the whole animator (fades included); 0 freezes it.
    float speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }

    // Listeners of a clip event by name; returns an id for RemoveEventListener.
    int AddEventListener(const std::string& eventName, std::function<void(const AnimationEvent&)> listener);
    void RemoveEventListener(int id);

    // Root motion of the last update: the base layer clips' root track moves, weighted, in world space.
    Vector3 deltaPosition() const { return _deltaPosition; }
    Quaternion deltaRotation() const { return _deltaRotation; }
    // Whether the root motion moves this object (or goes to the handler).
    bool applyRootMotion() const { return _applyRootMotion; }
    void SetApplyRootMotion(bool apply) { _applyRootMotion = apply; }
    // Takes the root motion over: called after each update in which root motion is applied, instead of
    // moving this object. Nothing restores the built-in behaviour.
    void SetRootMotionHandler(std::function<void(Animator&)> handler) { _rootMotionHandler = std::move(handler); }
    // Moves this object by the last update's root motion (what happens without a handler).
    void ApplyBuiltinRootMotion();

    // A bone by name or path below (or at) this object; nothing when missing.
    Transform* FindBone(const std::string& nameOrPath) const;
    // Forgets bone bindings and rest poses (after the skeleton changed); they are found again.
    void Rebind();
    // Takes the skeleton's current local placements as its rest pose: what a bone no playing clip
    // keys returns to. Taken by itself the first time a clip is bound, before anything has posed
    // the skeleton; call it again after rebuilding the skeleton.
    void CaptureRestPose();

    // Back to how it stood before any clip played: every layer's playbacks (clip times, speeds, fades)
    // are forgotten and its weight is the configured one, the whole skeleton goes back to its rest pose
    // (also what others moved) and bones are no longer written until a clip keys them again, and no
    // root motion is left.
    // The rest pose, masks, states, parameters and listeners stay.
    void Rewind();

    // Advances by dt seconds and writes the pose; the module calls it each frame.
    void Evaluate(float dt);

private:
    struct Bone {
        std::string name;
        Ref<Transform> transform;
        Vector3 restPosition;
        Quaternion restRotation;
        bool writesPosition = false;
        bool writesRotation = false;
    };
    struct Listener {
        int id;
        std::string name;
        std::function<void(const AnimationEvent&)> call;
    };
    void EnsureLayers();
    int BoneIndex(const std::string& name);
    void Bind(ClipPlayback& playback);
    ClipPlayback* StatePlayback(const std::string& state, int layer);
    void Sample();
    void UpdateMasks();

    // Saved fields.
    std::vector<AnimatorState> _states;
    std::vector<AnimatorLayerSettings> _layerSettings;
    std::string _defaultState;
    bool _applyRootMotion = false;
    float _speed = 1;
    std::map<std::string, float> _floats;
    std::map<std::string, bool> _bools;

    // Runtime.
    std::vector<std::unique_ptr<AnimationLayer>> _layers;
    std::vector<Bone> _bones;
    std::map<std::string, int> _boneByName;
    struct Rest {
        Vector3 position;
        Quaternion rotation;
    };
    std::map<const Transform*, Rest> _restPose;
    bool _restPoseCaptured = false;
    std::vector<std::vector<char>> _layerAffects;
    std::vector<int> _layerMaskVersions;
    size_t _maskedBoneCount = 0;
    std::vector<Listener> _listeners;
    int _nextListener = 1;
    std::function<void(Animator&)> _rootMotionHandler;
    Vector3 _deltaPosition;
    Quaternion _deltaRotation;
    bool _registered = false;
    // Scratch buffers of Sample.
    std::vector<Vector3> _pose, _layerPos, _samplePos;
    std::vector<Quaternion> _poseRot, _layerRot, _sampleRot;
    std::vector<float> _layerW;
};

}  // namespace vb
