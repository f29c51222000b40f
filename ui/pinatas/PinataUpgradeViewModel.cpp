/*
 * Plays the scene in which one pinata turns into another, then unlocks the upgraded one. Show
 * stores both pinatas and starts UpgradeRoutine, which draws the pinata environment through its
 * own camera into a texture shown by this screen, with the main camera off meanwhile. EndScene
 * undoes that setup. It runs at the end of the routine, or from OnDisable if the screen goes away
 * first, and _texture tells whether a scene is still up.
 */
#include "ui/pinatas/PinataUpgradeViewModel.h"

#include "economy/EconomyService.h"
#include "economy/pinatas/PinataEnvironment.h"
#include "economy/pinatas/PinataObject.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/RawImage.h"
#include "foundation/config/CatalogContainerConfig.h"
#include "foundation/services/Service.h"
#include "gameflow/GameController.h"
#include "rendering/cameras/BasicCamera.h"
#include "rendering/cameras/MainCameraController.h"
#include "ui/UISounds.h"

namespace Pellow {

VB_COMPONENT(PinataUpgradeViewModel);

using ServiceLocator::Service;

void PinataUpgradeViewModel::Serialize(vb::FieldIO& io) { io("_renderImage", _renderImage); }

void PinataUpgradeViewModel::CheckData(std::vector<std::string>& problems) const {
    if (!_renderImage) problems.push_back("field '_renderImage': no render image set");
}

void PinataUpgradeViewModel::Show(PinataConfig* originalPinata, const InventoryItem& upgradedPinata) {
    ViewModel::Show();
    _originalPinata = originalPinata;
    _upgradedPinata = upgradedPinata;
    // Null for an item that is not a container; the routine then takes its error path and goes
    // straight to the unlock.
    _containerConfig = dynamic_cast<CatalogContainerConfig*>(upgradedPinata.CatalogBaseConfig());
    if (GameController* game = Service<GameController>::Get())
        _pinataEnvironment = game->RTEnviroments().PinataEnvironment();
    // The pitch rises with each ray step and is kept in a field, so without this a second upgrade
    // would start at the height where the last one stopped.
    _pitch = 1.0f;
    UISounds::Play("GenericWhoosh");
    UISounds::Play("PinataUpgradeBuildup");
    vb::StartRoutine(this, UpgradeRoutine());
}

// A texture still set means the routine was cut short, so the main camera has to be given back
// here. After a normal end EndScene has already emptied it, and this does nothing.
void PinataUpgradeViewModel::OnDisable() {
    if (_texture) EndScene();
}

// The camera and the image let go of the texture before this screen drops its own reference. The
// pieces are tested for null, so this can also run when the scene was never set up.
void PinataUpgradeViewModel::EndScene() {
    if (PinataEnvironment* environment = _pinataEnvironment.get()) {
        if (BasicCamera* camera = environment->PinataUpgradeCamera())
            if (vb::Camera* c = camera->Camera()) {
                c->SetTargetTexture(nullptr);
                c->SetEnabled(false);
            }
        environment->Hide();
    }
    SetMainCameraOn(true);
    if (_renderImage) _renderImage->SetTexture(nullptr);
    _texture.reset();
}

void PinataUpgradeViewModel::SetMainCameraOn(bool on) {
    GameController* game = Service<GameController>::Get();
    MainCameraController* controller = game ? game->CameraController() : nullptr;
    if (vb::Camera* main = controller ? controller->Camera() : nullptr) main->SetEnabled(on);
}

// Goes through drop, glow, shake with rays, swap and hold, with a timed wait between the stages.
// Without an environment or either pinata config it logs an error and skips to the unlock.
vb::Routine PinataUpgradeViewModel::UpgradeRoutine() {
    PinataEnvironment* environment = _pinataEnvironment.get();
    PinataConfig* upgradedConfig = _containerConfig ? _containerConfig->PinataConfig : nullptr;
    if (environment && _originalPinata && upgradedConfig) {
        SetMainCameraOn(false);
        // A screen that reports a width or height of 0 still gets a texture at least 1 pixel on
        // that side.
        _texture = std::make_shared<vb::RenderTexture>(std::max(1, vb::Screen::width()), std::max(1, vb::Screen::height()), 1);
        if (_renderImage) _renderImage->SetTexture(_texture);
        environment->Activate();
        BasicCamera* camera = environment->PinataUpgradeCamera();
        if (camera) {
            camera->gameObject()->SetActive(true);
            // Aims the camera at the environment and gives it the texture before switching it on,
            // so its first frame already goes to this screen's image.
            camera->SetTarget(environment->transform()->position());
            if (vb::Camera* c = camera->Camera()) {
                c->SetTargetTexture(_texture);
                c->SetEnabled(true);
            }
        }

        environment->CreatePinata(_originalPinata, upgradedConfig, 0.0f);
        environment->NormalPinataActive();
        environment->DropPinataToPosition();
        co_await vb::WaitForSeconds(cDropSeconds);

        // Waits follow, and the pinata objects may be destroyed during them. References are held
        // instead of raw pointers, and they are tested again after the waits.
        vb::Ref<PinataObject> normal(environment->PinataNormalObject());
        vb::Ref<PinataObject> upgraded(environment->PinataUpgradedObject());
        if (normal && normal->UpgradeVFX()) normal->UpgradeVFX()->Play();
        co_await vb::WaitForSeconds(cGlowSeconds);

        if (normal && normal->PinataModel()) {
            PinataObject::ShakeScale(normal->PinataModel(), cShakeSeconds, 0.2f, 10, 90.0f);
            vb::DOShakePosition(normal->PinataModel(), cShakeSeconds, 0.2f, 5, 90.0f, true);
        }
        for (int i = 0; i < cRaySteps; ++i) {
            // Whole-number division makes the burst grow by one every five steps: step 4 asks for
            // 0 particles, step 7 for 1 and step 12 for 2.
            if (normal && normal->UpgradeRaysVFX()) normal->UpgradeRaysVFX()->Emit(i / 5);
            UISounds::Play("RayVFX", _pitch);
            _pitch += cPitchIncrease;
            co_await vb::WaitForSeconds(cRayStepSeconds);
        }

        if (normal && upgraded) {
            vb::Rigidbody* from = normal->PinataRigidBody();
            vb::Rigidbody* to = upgraded->PinataRigidBody();
            // The motion is read before the old pinata is switched off, so the new one can carry
            // on from it. Without a rigidbody on the old one, both values are zero.
            vb::Vector3 velocity = from ? from->velocity() : vb::Vector3::zero();
            vb::Vector3 spin = from ? from->angularVelocity() : vb::Vector3::zero();
            if (from && normal->PinataBody() && upgraded->PinataBody())
                upgraded->PinataBody()->SetPositionAndRotation(normal->PinataBody()->position(),
                                                               normal->PinataBody()->rotation());
            if (normal->UpgradeRaysVFX()) normal->UpgradeRaysVFX()->Stop();
            if (normal->UpgradeVFX()) normal->UpgradeVFX()->Stop();
            // The swap happens after the new body has taken the old one's position and rotation,
            // so the pinata does not appear to jump.
            normal->gameObject()->SetActive(false);
            upgraded->gameObject()->SetActive(true);
            if (to) {
                // Adds a small push to the motion taken over: a velocity of (0, -2, 0) becomes
                // (1.1, -0.9, 0). The spin gets the same addition.
                to->SetVelocity(velocity + vb::Vector3(1.1f, 1.1f, 0.0f));
                to->SetAngularVelocity(spin + vb::Vector3(1.1f, 1.1f, 0.0f));
            }
            environment->UpgradedPinataActive();
            if (upgraded->UpgradeExplodeVFX()) upgraded->UpgradeExplodeVFX()->Play();
            if (upgraded->UpgradeRaysVFX()) upgraded->UpgradeRaysVFX()->Stop();
            if (upgraded->UpgradeVFX()) upgraded->UpgradeVFX()->Stop();
        }
        co_await vb::WaitForSeconds(cHoldSeconds);
    } else {
        vb::Log::Error("The pinata upgrade has no pinata scene or no pinata configuration; opening the upgraded pinata");
    }

    // Both paths meet here, so a scene that could not play costs only the animation and the
    // upgraded pinata is still unlocked. EndScene comes before Hide, which leaves OnDisable
    // nothing to end.
    EndScene();
    EconomyService* economy = Service<EconomyService>::Get();
    if (economy && _upgradedPinata) economy->PinataManager().UnlockPinata(*_upgradedPinata);
    // Last: hiding this screen ends the routine.
    Hide();
}

}  // namespace Pellow
