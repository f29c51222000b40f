#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace vb {

class Object;
class Sequence;
class TweenManager;
template <class T> class Tweener;

// How a tween with several loops goes on: from the start again, back and forth, or onwards from
// where the last loop ended.
enum class LoopType { Restart, Yoyo, Incremental };
VB_ENUM_NAMES(LoopType, {LoopType::Restart, "Restart"}, {LoopType::Yoyo, "Yoyo"},
              {LoopType::Incremental, "Incremental"})

// When a tween advances: with the frame (after the components' Update), after the frame (after
// LateUpdate), on every physics step (by the fixed step), or only through Tween::ManualUpdate.
enum class UpdateType { Normal, Late, Fixed, Manual };
VB_ENUM_NAMES(UpdateType, {UpdateType::Normal, "Normal"}, {UpdateType::Late, "Late"}, {UpdateType::Fixed, "Fixed"},
              {UpdateType::Manual, "Manual"})

class Tween;
using TweenPtr = std::shared_ptr<Tween>;

// A value animated over time, or a Sequence of them, driven by the TweenManager each frame.
//   Tween::To([&] { return _alpha; }, [&](float a) { _alpha = a; }, 0.0f, 0.3f)->SetEase(Ease::InQuad);
// A tween plays at once, after its delay, and is killed when it completes (unless SetAutoKill(false)).
// Handles stay safe after the kill: a killed tween ignores every control. A tween whose target Object
// is destroyed is killed silently. Callbacks may kill or create tweens.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;
    virtual ~Tween() = default;

    // Creation (defined in Tweener.h and Sequence.h).
    template <class T>
    static std::shared_ptr<Tweener<T>> To(std::type_identity_t<std::function<T()>> getter,
                                          std::type_identity_t<std::function<void(const T&)>> setter,
                                          const T& endValue, float duration);
    // Tweens a field in place; give it a target (the field's owner) when the owner may die first.
    template <class T> static std::shared_ptr<Tweener<T>> ToField(T& field, const T& endValue, float duration);
    static std::shared_ptr<Sequence> NewSequence();
    // Hands a tween made by a factory (a custom Tween class) to the manager, which plays it.
    static void Register(const TweenPtr& tween);

    // All tweens with the id or the target; with `complete` they jump to their end first.
    // Returns how many were killed.
    static int Kill(const std::string& id, bool complete = false);
    static int Kill(const char* id, bool complete = false) { return Kill(std::string(id), complete); }
    static int Kill(const void* target, bool complete = false);
    static int KillAll(bool complete = false);
    // Whether a live tween with the id or target has not completed yet (paused ones count).
    static bool IsTweening(const std::string& id);
    static bool IsTweening(const char* id) { return IsTweening(std::string(id)); }
    static bool IsTweening(const void* target);
    // Advances every playing tween whose timing is UpdateType::Manual by the given seconds.
    static void ManualUpdate(float deltaTime, float unscaledDeltaTime);

    // The ease used when a tween leaves its ease Unset.
    static constexpr Ease kDefaultEase = Ease::OutQuad;

    // Settings; change them before the tween starts.
    Tween& SetId(std::string id);
    // An Object target: the tween dies silently with it. Any other pointer is only a key for Kill.
    Tween& SetTarget(Object* target);
    Tween& SetTarget(const void* key);
    Tween& SetEase(Ease ease, float overshootOrAmplitude = 1.70158f, float period = 0.0f);
    // A custom curve (0..1 in, eased fraction out), e.g. sampled from an animation curve.
    Tween& SetEase(std::function<float(float)> curve);
    Tween& SetDelay(float seconds);
    // -1 loops forever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Unscaled time ignores Time::timeScale (menus during a pause).
    Tween& SetUpdate(bool unscaledTime);
    // The timing as well; a physics-step tween moves by the fixed step (unscaled: the step over the time scale).
    Tween& SetUpdate(UpdateType type, bool unscaledTime = false);
    Tween& SetAutoKill(bool autoKill);

    // Callbacks: the first time it plays after the delay; each update; at the end of each loop; at the
    // end of the last loop; when it is killed (also after completing).
    Tween& OnStart(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnStepComplete(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);

    // Control. These act on tweens the manager runs, not on tweens inside a sequence.
    void Pause();
    void Play();
    void TogglePause();
    // Back to the start and playing; the delay runs again when includeDelay.
    void Restart(bool includeDelay = true);
    // Jumps to the end (an endless tween: the end of its current loop) and calls OnComplete.
    void Complete();
    // With complete: Complete first. OnKill runs either way.
    void Kill(bool complete = false);
    // Places the tween at `seconds` of its loops (delay excluded) without callbacks; paused unless andPlay.
    void Goto(float seconds, bool andPlay = false);

    bool IsActive() const { return !_killed; }
    bool IsPlaying() const { return !_killed && _playing && !_complete; }
    bool IsComplete() const { return _complete; }
    // Seconds played, delay excluded; of all loops or of the current one.
    float Elapsed(bool includeLoops = true) const;
    float Duration(bool includeLoops = true) const;
    float delay() const { return _delay; }
    UpdateType updateType() const { return _updateType; }
    int loops() const { return _loops; }
    int CompletedLoops() const { return _completedLoops; }
    const std::string& id() const { return _id; }
    const void* target() const { return _targetKey; }

protected:
    explicit Tween(float duration);
    // Summed frame times miss exact ends by a few ulps: times this close to a boundary count as on it.
    static constexpr float kTimeSlack = 1e-5f;

    // First render: capture start values.
    virtual void Startup() {}
    // Shows loop `loop` at `position` seconds into it.
    virtual void ApplyLoop(int loop, float position) = 0;
    virtual Ease DefaultEase() const { return kDefaultEase; }
    // The eased fraction of the loop at `position`, run backwards on the return legs of a yoyo.
    float EasedFraction(int loop, float position) const;
    bool TargetDead() const { return _hasObjectTarget && !_targetObject; }
    bool started() const { return _started; }
    bool inSequence() const { return _inSequence; }
    bool renderCallbacks() const { return _renderCallbacks; }
    LoopType loopType() const { return _loopType; }

    float _duration = 0;

private:
    friend class TweenManager;
    friend class Sequence;

    // One frame of the manager: delay, then render.
    void Advance(float unscaledDelta, float scaledDelta);
    // Shows the tween at `elapsed` seconds of its loops; false when it was killed meanwhile.
    bool Render(float elapsed, bool callbacks);
    void KillSilently() {
        _killed = true;
        _playing = false;
    }

    std::string _id;
    const void* _targetKey = nullptr;
    Ref<Object> _targetObject;
    bool _hasObjectTarget = false;
    Ease _ease = Ease::Unset;
    float _overshoot = 1.70158f, _period = 0;
    std::function<float(float)> _curve;
    float _delay = 0, _delayLeft = 0;
    int _loops = 1;
    LoopType _loopType = LoopType::Restart;
    bool _unscaled = false, _autoKill = true;
    UpdateType _updateType = UpdateType::Normal;
    std::function<void()> _onStart, _onUpdate, _onStepComplete, _onComplete, _onKill;

    float _elapsed = 0;
    int _completedLoops = 0;
    bool _started = false, _startCalled = false, _playing = true, _complete = false, _killed = false;
    bool _inSequence = false, _renderCallbacks = true;
};

}  // namespace vb
