/*
 * Shakes a component's cameras with one coroutine per camera and shake. Shake starts a
 * ShakeRoutine for each camera; every frame the routine writes its offset and rotation into its
 * own ShakeState, and ApplyShake averages that camera's states and writes the result to the view
 * matrix or the local transform. _states and _shakeCount are keyed by camera instance id, while
 * _shaking, _cancelling and the interface offset are shared by the whole component. The static
 * calls work on the list that OnEnable and OnDisable keep, and ShakeAll reads its presets from the
 * instance set in Awake.
 */
#include "rendering/cameras/CameraShakeCustom.h"

#include <algorithm>
#include <cmath>

#include "engine/core/AssetDatabase.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "foundation/config/CameraShakeConfig.h"

namespace Pellow {

VB_COMPONENT(CameraShakeCustom);

namespace {

// A static inside a function is built on first use, so the order in which source files are
// initialised does not matter.
vb::Ref<CameraShakeCustom>& TheInstance() {
    static vb::Ref<CameraShakeCustom> instance;
    return instance;
}

// Holds the enabled components. An entry can turn null when its component is destroyed, hence the
// null checks in GetComponents and OnDisable.
std::vector<vb::Ref<CameraShakeCustom>>& Components() {
    static std::vector<vb::Ref<CameraShakeCustom>> components;
    return components;
}

constexpr float kTwoPi = 2.0f * vb::Mathf::PI;

// Scaled and Added work per component and leave quaternions that need not have unit length;
// ApplyShake normalises the sum before using it.
vb::Quaternion Scaled(const vb::Quaternion& q, float s) { return {q.x * s, q.y * s, q.z * s, q.w * s}; }

vb::Quaternion Added(const vb::Quaternion& a, const vb::Quaternion& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}

float Length(const vb::Quaternion& q) { return std::sqrt(vb::Quaternion::Dot(q, q)); }

}  // namespace

CameraShakeCustom* CameraShakeCustom::Instance() { return TheInstance().get(); }

// Returns a copy, so a component that is enabled or disabled while a caller loops does not
// invalidate the loop's iterators.
std::vector<CameraShakeCustom*> CameraShakeCustom::GetComponents() {
    std::vector<CameraShakeCustom*> out;
    for (auto& c : Components())
        if (c) out.push_back(c.get());
    return out;
}

// Asks all enabled components, whereas IsShaking, which differs only in its capital, asks a single
// one. isCancelling and IsCancelling are paired the same way.
bool CameraShakeCustom::isShaking() {
    for (CameraShakeCustom* c : GetComponents())
        if (c->IsShaking()) return true;
    return false;
}

bool CameraShakeCustom::isCancelling() {
    for (CameraShakeCustom* c : GetComponents())
        if (c->IsCancelling()) return true;
    return false;
}

void CameraShakeCustom::CancelAllShakes() {
    for (CameraShakeCustom* c : GetComponents()) c->CancelShake();
}

void CameraShakeCustom::CancelAllShakes(float time) {
    for (CameraShakeCustom* c : GetComponents()) c->CancelShake(time);
}

// A value outside the four cases ends in null, which ShakeAll treats like an unset preset.
const CameraShakeConfig* CameraShakeCustom::Preset(CameraShakeStrength strength) const {
    switch (strength) {
        case CameraShakeStrength::Low: return _lowCameraShake;
        case CameraShakeStrength::Medium: return _mediumCameraShake;
        case CameraShakeStrength::High: return _highCameraShake;
        case CameraShakeStrength::Wobble: return _speeedWobbleShake;
    }
    return nullptr;
}

void CameraShakeCustom::SetPreset(CameraShakeStrength strength, CameraShakeConfig* preset) {
    switch (strength) {
        case CameraShakeStrength::Low: _lowCameraShake = preset; break;
        case CameraShakeStrength::Medium: _mediumCameraShake = preset; break;
        case CameraShakeStrength::High: _highCameraShake = preset; break;
        case CameraShakeStrength::Wobble: _speeedWobbleShake = preset; break;
    }
}

// The instance's preset drives every component; presets held by the others are not read here.
// Without an instance or a preset the default-constructed config steps in, so the loop always has
// values. The single amounts are spread over three axes: a ShakeAmount of 0.5 becomes (0.5, 0.5,
// 0.5).
void CameraShakeCustom::ShakeAll(CameraShakeStrength strength) {
    CameraShakeCustom* instance = Instance();
    const CameraShakeConfig* preset = instance ? instance->Preset(strength) : nullptr;
    static const CameraShakeConfig fallback;
    if (!preset) preset = &fallback;
    for (CameraShakeCustom* c : GetComponents())
        c->Shake(preset->ShakeType, preset->NumberOfShakes, vb::Vector3::one() * preset->ShakeAmount,
                 vb::Vector3::one() * preset->RotationAmount, preset->Distance, preset->Speed, preset->Decay,
                 preset->UiShakeModifier, preset->MultiplyByTimeScale);
}

// A second component destroys itself and returns before it touches the instance or loads presets,
// so the first one stays in charge.
void CameraShakeCustom::Awake() {
    if (Instance() && Instance() != this) {
        vb::Log::Error("More than one instance of CameraShake found. Delete one from this game object " +
                       gameObject()->name());
        vb::Destroy(this);
        return;
    }
    TheInstance() = this;
    // Presets left unset in the scene take the shipped ones.
    auto fill = [](CameraShakeConfig*& preset, const char* name) {
        // A preset that is already set, by the scene or by SetPreset, is kept.
        if (!preset) preset = vb::AssetDatabase::Load<CameraShakeConfig>(name);
    };
    fill(_lowCameraShake, "CameraShakeLow");
    fill(_mediumCameraShake, "CameraShakeMedium");
    fill(_highCameraShake, "CameraShakeHigh");
    fill(_speeedWobbleShake, "CameraShakeWobble");
}

// Dead cameras go first, so that a list of nothing but dead ones counts as empty and takes the
// fallback: the camera on this object, then the main one. The component is listed even when no
// camera is found; Shake then starts no routine and its callback does not run.
void CameraShakeCustom::OnEnable() {
    std::erase_if(_cameras, [](const vb::Ref<vb::Camera>& c) { return !c; });
    if (_cameras.empty()) {
        vb::Camera* own = GetComponent<vb::Camera>();
        if (!own) own = vb::Camera::main();
        if (own) _cameras.emplace_back(own);
    }
    if (_cameras.empty()) LogError("No cameras assigned in the inspector!", "Camera Shake", "CameraShake");
    Components().emplace_back(this);
}

void CameraShakeCustom::OnDisable() {
    // A second run finds nothing left to erase, which lets OnDestroy call this whether or not the
    // component was disabled before.
    std::erase_if(Components(), [this](const vb::Ref<CameraShakeCustom>& c) { return !c || c.get() == this; });
}

void CameraShakeCustom::OnDestroy() {
    OnDisable();
    // Without this check a duplicate destroyed by Awake would clear the instance that belongs to
    // the first component.
    if (Instance() == this) TheInstance() = nullptr;
}

void CameraShakeCustom::Serialize(vb::FieldIO& io) {
    io("m_Cameras", _cameras);
    io("m_ShakeType", shakeType);
    io("m_NumberOfShakes", numberOfShakes);
    io("m_ShakeAmount", shakeAmount);
    io("m_RotationAmount", rotationAmount);
    io("m_Distance", distance);
    io("m_Speed", speed);
    io("m_Decay", decay);
    io("m_UiShakeModifier", uiShakeModifier);
    io("m_MultiplyByTimeScale", multiplyByTimeScale);
    io("_lowCameraShake", _lowCameraShake);
    io("_mediumCameraShake", _mediumCameraShake);
    io("_highCameraShake", _highCameraShake);
    io("_speeedWobbleShake", _speeedWobbleShake);
}

void CameraShakeCustom::Shake(std::function<void()> callback) {
    Shake(shakeType, numberOfShakes, shakeAmount, rotationAmount, distance, speed, decay, uiShakeModifier,
          multiplyByTimeScale, std::move(callback));
}

// Each camera's routine gets its own copy of the callback, so a shake over three cameras can call
// it three times.
void CameraShakeCustom::Shake(ShakeType type, int count, const vb::Vector3& amount, const vb::Vector3& rotation,
                              float dist, float spd, float dec, float uiModifier, bool byTimeScale,
                              std::function<void()> callback) {
    // One seed for all cameras, so that every view shakes alike.
    vb::Vector3 seed = vb::Random::insideUnitSphere();
    Params p{type, count, amount, rotation, dist, spd, dec, uiModifier, byTimeScale};
    // Finished routines are dropped here, or the list would grow with each shake until the next
    // cancel.
    std::erase_if(_routines, [](vb::RoutineHandle h) { return !vb::IsRunning(h); });
    for (auto& camera : _cameras)
        if (camera) _routines.push_back(vb::StartRoutine(this, ShakeRoutine(camera, seed, p, callback)));
}

// The view's height at distance 0.01 is 0.02 * tan(half the field of view). With 90 degrees and
// 1000 pixels that is 0.02 / 1000 = 0.00002 units per pixel, so the result is 50000. A pixel
// height of 0 counts as 1 to keep the division valid, and a field of view of 0 gives 1.
float CameraShakeCustom::PixelWidth(vb::Camera& camera) {
    // Pixels per world unit a little in front of the camera: the interface offset follows the view.
    float height = static_cast<float>(std::max(1, camera.pixelHeight()));
    float unitsPerPixel = 2.0f * 0.01f * std::tan(camera.fieldOfView() * vb::Mathf::Deg2Rad * 0.5f) / height;
    return unitsPerPixel > 0 ? 1.0f / unitsPerPixel : 1.0f;
}

vb::Routine CameraShakeCustom::ShakeRoutine(vb::Ref<vb::Camera> camera, vb::Vector3 seed, Params p,
                                            std::function<void()> callback) {
    if (_cancelling) co_await vb::WaitForNextFrame();
    if (!camera) co_return;
    // The seed gives one sign per axis: 0.7 becomes 1, while 0.2 and -0.9 both become -1.
    const float m1 = seed.x > 0.5f ? 1.0f : -1.0f;
    const float m2 = seed.y > 0.5f ? 1.0f : -1.0f;
    const float m3 = seed.z > 0.5f ? 1.0f : -1.0f;

    // Overlapping shakes share one onStartShaking, while onPreShake fires for each camera and
    // shake.
    if (!_shaking) {
        _shaking = true;
        onStartShaking.Invoke();
    }
    const int64_t id = camera->GetInstanceID();
    ++_shakeCount[id];
    onPreShake.Invoke();

    int remaining = p.count;
    float shakeDistance = p.distance;
    float rotationStrength = 1.0f;
    float startTime = vb::Time::time();
    // Read once, so a later change of time scale leaves this shake's strength alone. At a time
    // scale of 0.5 the offset, the angles and the interface shift are halved.
    const float k = p.byTimeScale ? vb::Time::timeScale() : 1.0f;
    const float pixelScale = k * PixelWidth(*camera) * p.uiModifier;

    // Shared between this routine, which rewrites it each frame, and _states, where the ApplyShake
    // calls of other shakes read it. The routine's own pointer stays valid when the list is
    // cleared.
    auto state = std::make_shared<ShakeState>();
    state->shakeType = p.type;
    state->startPosition = camera->transform()->position();
    state->startRotation = camera->transform()->rotation();
    _states[id].push_back(state);

    // A part that is switched off must not end the shake: with distance 0, the test against
    // minShakeValue would otherwise hold on the first frame and stop a shake that only rotates.
    const bool rotates = p.rotation.sqrMagnitude() > 0.00001f;
    const bool moves = p.amount.sqrMagnitude() > 0.00001f && std::fabs(p.distance) > 0.00001f;
    while (camera && _shaking) {
        if (remaining < 1 || (rotates && rotationStrength <= minRotationValue) ||
            (moves && shakeDistance <= minShakeValue))
            break;
        // The phase in radians within the current cycle. Position takes sine on x and z and cosine
        // on y, so at phase 0 the y offset is already at full swing while x and z are 0; rotation
        // swaps the two functions.
        float a = (vb::Time::time() - startTime) * p.speed;
        float s = std::sin(a), c = std::cos(a);
        state->shakePosition =
            vb::Vector3(s * m1 * p.amount.x, c * m2 * p.amount.y, s * m3 * p.amount.z) * shakeDistance * k;
        state->shakeRotation = vb::Quaternion::Euler(vb::Vector3(c * m1 * p.rotation.x, s * m2 * p.rotation.y,
                                                                 c * m3 * p.rotation.z) *
                                                     rotationStrength * k);
        state->uiShakePosition = vb::Vector2(s * m1 * p.amount.x, c * m2 * p.amount.y) * (-shakeDistance * pixelScale);
        ApplyShake(*camera, _states[id], p.type);

        // A phase beyond 2 pi closes a cycle, about 0.126 seconds at speed 50. With distance 0.1,
        // decay 0.2 and two shakes, the distance falls to 0.08 after the first cycle and the shake
        // ends after the second. A negative decay means none; 1 or more brings the strength to 0
        // after one cycle.
        if (a > kTwoPi) {
            startTime = vb::Time::time();
            float factor = p.decay < 0 ? 1.0f : 1.0f - vb::Mathf::Clamp01(p.decay);
            shakeDistance *= factor;
            rotationStrength *= factor;
            --remaining;
        }
        co_await vb::WaitForNextFrame();
    }

    if (camera) {
        // The reference stays valid while onPostShake listeners run, because inserting into a
        // std::map does not move its elements.
        int& count = _shakeCount[id];
        --count;
        onPostShake.Invoke();
        // The camera's last shake restores the view. An earlier one removes just its own state, so
        // that the average covers the shakes still running.
        if (count <= 0) {
            count = 0;
            _shaking = false;
            ResetState(*camera);
            onEndShaking.Invoke();
        } else {
            std::erase(_states[id], state);
        }
    }
    // Also reached when the camera vanished during the shake; one that was gone before the start
    // returned above without the callback.
    if (callback) callback();
}

// Each running shake calls this every frame, so with two shakes on a camera the later call
// overwrites the earlier one, having read fresher states. The type is the calling shake's and
// decides where the average of all of them goes.
void CameraShakeCustom::ApplyShake(vb::Camera& camera, const States& states, ShakeType type) {
    if (states.empty()) return;
    vb::Vector3 sum;
    // Starts at zero, not identity, so that no extra rotation enters the average. The dot product
    // with zero is 0, so the first rotation is added negated, which is the same turn, since q and
    // -q rotate alike.
    vb::Quaternion rotationSum{0, 0, 0, 0};
    vb::Vector2 uiSum;
    for (const auto& s : states) {
        sum += s->shakePosition;
        uiSum += s->uiShakePosition;
        // Keep every rotation on the same hemisphere so that opposite signs of one turn do not cancel.
        rotationSum = vb::Quaternion::Dot(rotationSum, s->shakeRotation) > 0 ? Added(rotationSum, s->shakeRotation)
                                                                             : Added(rotationSum, Scaled(s->shakeRotation, -1));
    }
    const float n = static_cast<float>(states.size());
    // The mean with its sign turned: x offsets of 0.1 and 0.3 give -0.2.
    vb::Vector3 offset = sum * (-1.0f / n);
    // A sum near zero has no direction to normalise, so the oldest state's rotation stands in.
    vb::Quaternion rotation = Length(rotationSum) <= 0.0001f ? states.front()->shakeRotation
                                                             : vb::Quaternion::Normalize(rotationSum);
    rotation = vb::Quaternion::Normalize(rotation);
    onShakeOffset.Invoke(offset, rotation);

    if (type == ShakeType::LocalPosition) {
        // This replaces the local pose instead of adding to it, so the camera's rest pose is taken
        // to be local zero and identity, as in CancelRoutine.
        camera.transform()->SetLocalPositionAndRotation(offset, rotation);
    } else {
        camera.SetWorldToCameraMatrix(vb::Matrix4x4::TRS(offset, rotation, vb::Vector3(1, 1, -1)) *
                                      camera.transform()->worldToLocalMatrix());
    }
    // No sign change here: ShakeRoutine has already put the minus into uiShakePosition.
    vb::Vector2 ui = uiSum * (1.0f / n);
    _shakeRect.x = ui.x;
    _shakeRect.y = ui.y;
}

void CameraShakeCustom::ResetState(vb::Camera& camera) {
    camera.ResetWorldToCameraMatrix();
    _shakeRect.x = _shakeRect.y = 0;
    _states[camera.GetInstanceID()].clear();
}

// Ends shakes at once, without easing. Routines are stopped before counts and states are reset, so
// that none of them goes on to change either. onEndShaking is not raised here.
void CameraShakeCustom::CancelShake() {
    _shaking = false;
    for (vb::RoutineHandle h : _routines) vb::StopRoutine(h);
    _routines.clear();
    for (auto& camera : _cameras) {
        if (!camera) continue;
        _shakeCount[camera->GetInstanceID()] = 0;
        ResetState(*camera);
    }
}

// Ignored when nothing shakes or an easing is under way, so a second call does not restart or
// shorten the first. The shake routines must stop before the easing starts, or they would write
// shaken views over it.
void CameraShakeCustom::CancelShake(float time) {
    if (!_shaking || _cancelling) return;
    _cancelling = true;
    for (vb::RoutineHandle h : _routines) vb::StopRoutine(h);
    _routines.clear();
    _routines.push_back(vb::StartRoutine(this, CancelRoutine(time)));
}

// _shaking stays true during the easing, so IsShaking and IsCancelling both hold until the two
// flags fall together at the end.
vb::Routine CameraShakeCustom::CancelRoutine(float time) {
    struct Record {
        vb::Ref<vb::Camera> camera;
        vb::Vector3 matrixOffset, localOffset;
        vb::Quaternion matrixRotation, localRotation;
        bool leaveMatrix, leaveTransform;
    };
    std::vector<Record> records;
    for (auto& camera : _cameras) {
        if (!camera) continue;
        const int64_t id = camera->GetInstanceID();
        bool anyMatrix = false, anyLocal = false;
        // Notes which outputs the running shakes wrote, so that the easing leaves the other one
        // alone. This has to come before the states are cleared below.
        for (const auto& s : _states[id]) (s->shakeType == ShakeType::CameraMatrix ? anyMatrix : anyLocal) = true;
        // The shaken view against the unshaken one gives the matrix offset and rotation in force.
        vb::Matrix4x4 shake = camera->worldToCameraMatrix() * camera->transform()->localToWorldMatrix();
        // The world-to-local and local-to-world matrices cancel out, leaving the TRS that
        // ApplyShake built; its fourth column is the offset.
        vb::Vector3 matrixOffset(shake(0, 3), shake(1, 3), shake(2, 3));
        // The third column carries the view's Z flip: forward is its negation.
        vb::Quaternion matrixRotation = vb::Quaternion::LookRotation(
            vb::Vector3(-shake(0, 2), -shake(1, 2), -shake(2, 2)), vb::Vector3(shake(0, 1), shake(1, 1), shake(2, 1)));
        records.push_back({camera, matrixOffset, camera->transform()->localPosition(), matrixRotation,
                           camera->transform()->localRotation(), !anyMatrix, !anyLocal});
        _shakeCount[id] = 0;
        _states[id].clear();
    }
    vb::Vector2 rect(_shakeRect.x, _shakeRect.y);
    float t = 0;
    // A time of 0 or less skips the loop, and with it the division by time, and goes straight to
    // the final reset. With time 0.5 and frames of 0.2 seconds, k runs 0.4, 0.8, 1, and the third
    // pass leaves without waiting another frame.
    while (t < time) {
        t += vb::Time::deltaTime();
        float k = vb::Mathf::Clamp01(t / time);
        for (auto& r : records) {
            if (!r.camera) continue;
            vb::Transform* tr = r.camera->transform();
            if (!r.leaveMatrix) {
                vb::Vector3 offset = vb::Vector3::Lerp(r.matrixOffset, vb::Vector3::zero(), k);
                vb::Quaternion rotation = vb::Quaternion::Slerp(r.matrixRotation, vb::Quaternion::identity(), k);
                r.camera->SetWorldToCameraMatrix(vb::Matrix4x4::TRS(offset, rotation, vb::Vector3(1, 1, -1)) *
                                                 tr->worldToLocalMatrix());
            }
            if (!r.leaveTransform)
                tr->SetLocalPositionAndRotation(vb::Vector3::Lerp(r.localOffset, vb::Vector3::zero(), k),
                                                vb::Quaternion::Slerp(r.localRotation, vb::Quaternion::identity(), k));
        }
        vb::Vector2 ui = vb::Vector2::Lerp(rect, vb::Vector2::zero(), k);
        _shakeRect.x = ui.x;
        _shakeRect.y = ui.y;
        if (t >= time) break;
        co_await vb::WaitForNextFrame();
    }
    // Puts each camera exactly at rest even if the loop never ran, and drops the matrix set during
    // the easing.
    for (auto& r : records) {
        if (!r.camera) continue;
        if (!r.leaveMatrix) r.camera->ResetWorldToCameraMatrix();
        if (!r.leaveTransform) r.camera->transform()->SetLocalPositionAndRotation(vb::Vector3::zero(),
                                                                                  vb::Quaternion::identity());
    }
    _shakeRect.x = _shakeRect.y = 0;
    _shaking = false;
    _cancelling = false;
}

}  // namespace Pellow
