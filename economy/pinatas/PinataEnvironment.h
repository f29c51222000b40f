#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace vb {
class RenderTexture;
class Transform;
}  // namespace vb

namespace Pellow {

class BasicCamera;
class GameController;
class PinataConfig;
class PinataObject;
class RenderTextureService;
class RenderTexturesConfig;

// The off-screen pinata scene: the pinatas of one opening (or one upgrade) hang here, filmed by the
// smash camera into a pooled texture that the pinata screen shows, or by the upgrade camera. Switched
// off until a pinata screen or the upgrade screen uses it. Taps reach it as viewport points and are
// cast, as a sphere, against the layer "Pinata" alone.
class PinataEnvironment : public vb::Component {
public:
    static constexpr const char* cLayer = "Pinata";
    static constexpr float cCastRadius = 5.0f;
    static constexpr float cCastRange = 100.0f;
    static constexpr float cDropSeconds = 0.35f;
    static constexpr float cDropUpImpulse = 40.0f;
    static constexpr float cDropSideImpulse = 10.0f;
    static constexpr float cDropSpin = 5.0f;

    void Serialize(vb::FieldIO& io) override;
    void CheckData(std::vector<std::string>& problems) const override;
    void Start() override;
    void OnDestroy() override;

    void Init();
    // Replaces the pinatas: the normal one at local height y, the upgraded one beside it, hidden. The
    // normal one is not yet active (NormalPinataActive).
    void CreatePinata(PinataConfig* normal, PinataConfig* upgraded, float yPosition);
    // The active pinata's rope anchor comes down to the environment's height, and the pinata swings.
    void DropPinataToPosition();
    // A tap at a point of the smash camera's view (0..1 both ways): true when the cast hit, and then the
    // active pinata is pushed along the tap's ray at the point hit, shaken and hit.
    bool HitPinata(const vb::Vector2& viewportPoint);
    void NormalPinataActive();
    void UpgradedPinataActive();
    void UpdateRenderTexture();
    void ClearCameraTargetTexture();
    // Both pinatas gone, the cameras and the environment switched off, the texture handed back.
    void Hide();
    // Switches the environment on (the pinata screen and the upgrade screen).
    void Activate();
    // The smash camera on (it draws only while it has a texture).
    void ActivateSmashCamera();

    BasicCamera* PinataSmashCamera() const { return _pinataSmashCamera.get(); }
    BasicCamera* PinataUpgradeCamera() const { return _pinataUpgradeCamera.get(); }
    PinataObject* PinataNormalObject() const { return _pinataNormalObject.get(); }
    PinataObject* PinataUpgradedObject() const { return _pinataUpgradedObject.get(); }
    PinataObject* ActivePinataObject() const { return _activePinataObject.get(); }
    float PinataHitForce() const { return _pinataHitForce; }
    // The layer "Pinata"'s index; -1 when the layer settings have none.
    int PinataLayer() const { return _layerMask; }

private:
    PinataObject* Create(PinataConfig* config, float yPosition);
    void SetCameraOn(BasicCamera* camera, bool on);
    void Subscribe();
    void Unsubscribe();

    vb::Ref<BasicCamera> _pinataSmashCamera;
    vb::Ref<BasicCamera> _pinataUpgradeCamera;
    float _pinataHitForce = 40.0f;
    vb::Ref<vb::Transform> _groundPlane;
    vb::Ref<PinataObject> _pinataNormalObject;
    vb::Ref<PinataObject> _pinataUpgradedObject;
    vb::Ref<PinataObject> _activePinataObject;
    int _layerMask = -1;

    vb::Ref<GameController> _gameController;
    vb::Ref<RenderTextureService> _renderTextureService;
    RenderTexturesConfig* _renderTexturesConfig = nullptr;
    std::shared_ptr<vb::RenderTexture> _texture;
    int _preDestroySubscription = 0;
    int _updatedSubscription = 0;
};

}  // namespace Pellow
