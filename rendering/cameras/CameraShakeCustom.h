#pragma once
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "rendering/ShakeType.h"
#include "rendering/cameras/CameraShakeBase.h"
#include "rendering/cameras/CameraShakeStrength.h"

namespace vb {
class Camera;
}

namespace Pellow {

class CameraShakeConfig;

// Shakes cameras on impacts. Each shake is a decaying sinusoid in position and rotation that lasts a
// number of cycles of 2 pi / speed seconds, shrinking by the decay after each; concurrent shakes of a
// camera are averaged, and the camera returns to its unshaken view when the last one ends. Applied to
// the camera's view matrix (CameraMatrix) or its local transform (LocalPosition).
class CameraShakeCustom : public CameraShakeBase {
public:
    // The component created first.
    static CameraShakeCustom* Instance();
    // One of the four presets (a preset made with a new asset's values when unset) on every enabled
    // component.
    static void ShakeAll(CameraShakeStrength strength);
    static bool isShaking();
    static bool isCancelling();
    static std::vector<CameraShakeCustom*> GetComponents();
    static void CancelAllShakes();
    static void CancelAllShakes(float time);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Serialize(vb::FieldIO& io) override;

    void Shake(std::function<void()> callback = nullptr);
    void Shake(ShakeType shakeType, int numberOfShakes, const vb::Vector3& shakeAmount,
               const vb::Vector3& rotationAmount, float distance, float speed, float decay, float uiShakeModifier,
               bool multiplyByTimeScale, std::function<void()> callback = nullptr);
    void CancelShake();
    // Eases every camera back to its unshaken view over `time` seconds; only while shaking.
    void CancelShake(float time);
    bool IsShaking() const { return _shaking; }
    bool IsCancelling() const { return _cancelling; }

    // The preset used for a strength (nothing: unset).
    const CameraShakeConfig* Preset(CameraShakeStrength strength) const;
    void SetPreset(CameraShakeStrength strength, CameraShakeConfig* preset);
    std::vector<vb::Ref<vb::Camera>>& cameras() { return _cameras; }
    const vb::Rect& uiShakeRect() const { return _shakeRect; }

    vb::Event<> onStartShaking;
    vb::Event<> onEndShaking;
    vb::Event<> onPreShake;
    vb::Event<> onPostShake;
    vb::Event<vb::Vector3, vb::Quaternion> onShakeOffset;

    // Defaults of Shake() without parameters.
    ShakeType shakeType = ShakeType::CameraMatrix;
    int numberOfShakes = 2;
    vb::Vector3 shakeAmount = vb::Vector3::one();
    vb::Vector3 rotationAmount = vb::Vector3::one();
    float distance = 0.1f;
    float speed = 50.0f;
    float decay = 0.2f;
    float uiShakeModifier = 1.0f;
    bool multiplyByTimeScale = true;

    static constexpr float minShakeValue = 0.001f;
    static constexpr float minRotationValue = 0.001f;

private:
    struct ShakeState {
        ShakeType shakeType;
        vb::Vector3 startPosition;
        vb::Quaternion startRotation;
        vb::Vector3 shakePosition;
        vb::Quaternion shakeRotation = vb::Quaternion::identity();
        vb::Vector2 uiShakePosition;
    };
    struct Params {
        ShakeType type;
        int count;
        vb::Vector3 amount, rotation;
        float distance, speed, decay, uiModifier;
        bool byTimeScale;
    };
    using States = std::vector<std::shared_ptr<ShakeState>>;

    vb::Routine ShakeRoutine(vb::Ref<vb::Camera> camera, vb::Vector3 seed, Params p, std::function<void()> callback);
    vb::Routine CancelRoutine(float time);
    void ApplyShake(vb::Camera& camera, const States& states, ShakeType type);
    void ResetState(vb::Camera& camera);
    static float PixelWidth(vb::Camera& camera);

    std::vector<vb::Ref<vb::Camera>> _cameras;
    CameraShakeConfig* _lowCameraShake = nullptr;
    CameraShakeConfig* _mediumCameraShake = nullptr;
    CameraShakeConfig* _highCameraShake = nullptr;
    CameraShakeConfig* _speeedWobbleShake = nullptr;
    vb::Rect _shakeRect;
    bool _shaking = false;
    bool _cancelling = false;
    std::map<int64_t, States> _states;
    std::map<int64_t, int> _shakeCount;
    std::vector<vb::RoutineHandle> _routines;
};

}  // namespace Pellow
