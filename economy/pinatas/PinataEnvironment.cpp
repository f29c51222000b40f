/*
 * Stages the pinata minigame: it creates a normal and an upgraded pinata, films them into a pooled
 * render texture for the pinata screen, and turns taps into physics hits. Start registers the
 * environment with the game controller and puts it to sleep. To play, it is activated,
 * CreatePinata builds both objects, and NormalPinataActive or UpgradedPinataActive chooses the one
 * that drops and takes hits. Hide destroys the pinatas, returns the texture and puts the
 * environment back to sleep. The smash camera may draw just while it has a texture, a rule shared
 * by the methods that switch cameras or textures.
 */
#include "economy/pinatas/PinataEnvironment.h"

#include "economy/pinatas/PinataObject.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/tween/Tweener.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/PinataConfig.h"
#include "foundation/config/RenderTexturesConfig.h"
#include "foundation/services/Service.h"
#include "gameflow/GameController.h"
#include "rendering/RenderTextureService.h"
#include "rendering/cameras/BasicCamera.h"
#include "ui/UISounds.h"
#include "ui/UIService.h"
#include "ui/pinatas/PinataViewModel.h"

namespace Pellow {

VB_COMPONENT(PinataEnvironment);

using ServiceLocator::Service;

namespace {

// Covers the root and all its descendants, using a list of open nodes instead of recursion.
void SetLayerRecursively(vb::Transform* root, int layer) {
    std::vector<vb::Transform*> open{root};
    while (!open.empty()) {
        vb::Transform* t = open.back();
        open.pop_back();
        t->gameObject()->SetLayer(layer);
        for (int i = 0; i < t->childCount(); ++i) open.push_back(t->GetChild(i));
    }
}

PinataViewModel* PinataScreen() {
    UIService* ui = Service<UIService>::Get();
    return ui && ui->ViewStack() ? ui->ViewStack()->GetViewModel<PinataViewModel>() : nullptr;
}

}  // namespace

void PinataEnvironment::Serialize(vb::FieldIO& io) {
    io("_pinataSmashCamera", _pinataSmashCamera);
    io("_pinataUpgradeCamera", _pinataUpgradeCamera);
    io("_pinataHitForce", _pinataHitForce);
    io("_groundPlane", _groundPlane);
}

void PinataEnvironment::CheckData(std::vector<std::string>& problems) const {
    if (!_pinataSmashCamera) problems.push_back("field '_pinataSmashCamera': no camera set");
    if (!_pinataUpgradeCamera) problems.push_back("field '_pinataUpgradeCamera': no camera set");
    // Written as a negated comparison so that a NaN is reported as well.
    if (!(_pinataHitForce > 0.0f)) problems.push_back("field '_pinataHitForce': must be above 0");
    if (vb::Layers::NameToLayer(cLayer) < 0) problems.push_back("layer 'Pinata' is missing from the layer settings");
}

void PinataEnvironment::Start() {
    _gameController = Service<GameController>::Get();
    _renderTextureService = Service<RenderTextureService>::Get();
    if (ConfigFinder* finder = ConfigFinder::Instance()) _renderTexturesConfig = finder->RenderTexturesConfig();
    // A texture of fixed size does not depend on the quality setting, so just a scaling one
    // follows resolution changes. The service must be fetched before this, as Subscribe does
    // nothing without it.
    if (_renderTexturesConfig && _renderTexturesConfig->PinataSmashTextureSettings.ScaleToQualitySetting) Subscribe();
    Init();
}

void PinataEnvironment::OnDestroy() {
    Unsubscribe();
    // Another environment may have registered itself since; its entry must not be cleared.
    if (_gameController && _gameController->RTEnviroments().PinataEnvironment() == this)
        _gameController->RTEnviroments().SetPinataEnvironment(nullptr);
}

void PinataEnvironment::Subscribe() {
    if (!_renderTextureService) return;
    // The texture is handed back before the service destroys its textures, and a new one is
    // fetched once the new resolutions are known.
    _preDestroySubscription =
        _renderTextureService->OnPreRenderTextureDestroy.Subscribe(this, [this] { ClearCameraTargetTexture(); });
    _updatedSubscription = _renderTextureService->OnTextureResolutionsUpdated.Subscribe(this, [this] {
        // Only an environment in use holds a texture.
        if (gameObject()->activeSelf()) UpdateRenderTexture();
    });
}

void PinataEnvironment::Unsubscribe() {
    if (_renderTextureService) {
        if (_preDestroySubscription) _renderTextureService->OnPreRenderTextureDestroy.Unsubscribe(_preDestroySubscription);
        if (_updatedSubscription) _renderTextureService->OnTextureResolutionsUpdated.Unsubscribe(_updatedSubscription);
    }
    // 0 means not subscribed, so a repeated call does nothing.
    _preDestroySubscription = _updatedSubscription = 0;
}

void PinataEnvironment::Init() {
    if (_gameController) _gameController->RTEnviroments().SetPinataEnvironment(this);
    _layerMask = vb::Layers::NameToLayer(cLayer);
    if (_layerMask < 0) vb::Log::Error(std::string("LayerMask '") + cLayer + "' does not exist");
    if (_pinataSmashCamera) _pinataSmashCamera->SetTarget(transform()->position());
    SetCameraOn(_pinataSmashCamera.get(), false);
    SetCameraOn(_pinataUpgradeCamera.get(), false);
    // Comes last: the environment sleeps until Activate is called.
    gameObject()->SetActive(false);
}

void PinataEnvironment::Activate() { gameObject()->SetActive(true); }

void PinataEnvironment::ActivateSmashCamera() { SetCameraOn(_pinataSmashCamera.get(), true); }

void PinataEnvironment::SetCameraOn(BasicCamera* camera, bool on) {
    if (!camera) return;
    camera->gameObject()->SetActive(on);
    // The camera object and its drawing are switched separately. If the smash camera is turned on
    // before CreatePinata, it stays disabled until UpdateRenderTexture gives it a texture; in the
    // other order it is enabled here.
    if (vb::Camera* c = camera->Camera()) c->SetEnabled(on && c->targetTexture() != nullptr);
}

// The config must not be null, which CreatePinata checks. Returns null when the prefab is missing
// or has no PinataObject.
PinataObject* PinataEnvironment::Create(PinataConfig* config, float yPosition) {
    vb::GameObject* go = vb::SceneFile::InstantiatePrefab(config->PinataPrefab, transform());
    PinataObject* pinata = go ? go->GetComponent<PinataObject>() : nullptr;
    if (!pinata) {
        vb::Log::Error("The pinata '" + config->PinataID + "' has no pinata template '" + config->PinataPrefab + "'");
        // The prefab was created but is no pinata, so it must not stay behind in the scene.
        if (go) vb::Destroy(go);
        return nullptr;
    }
    pinata->Init(config->Health);
    go->transform()->SetLocalPosition({0, yPosition, 0});
    go->transform()->SetLocalRotation(vb::Quaternion::identity());
    // The cameras see the layer alone, and the taps are cast against it alone.
    if (_layerMask >= 0) SetLayerRecursively(go->transform(), _layerMask);
    return pinata;
}

void PinataEnvironment::CreatePinata(PinataConfig* normal, PinataConfig* upgraded, float yPosition) {
    // The old pair goes at once, so its colliders are not left beside the new pair when the
    // transforms are synced below.
    for (PinataObject* old : {_pinataNormalObject.get(), _pinataUpgradedObject.get()})
        if (old) vb::DestroyImmediate(old->gameObject());
    _pinataNormalObject.Reset();
    _pinataUpgradedObject.Reset();
    // Until one of the pinatas is made active again, drops and hits do nothing.
    _activePinataObject.Reset();
    if (!normal || !upgraded) {
        vb::Log::Error("Trying to create a pinata without a pinata configuration");
        return;
    }
    _pinataNormalObject = Create(normal, yPosition);
    _pinataUpgradedObject = Create(upgraded, yPosition);
    // The upgraded pinata is built now but stays hidden, so both do not hang in the same place.
    if (_pinataUpgradedObject) _pinataUpgradedObject->gameObject()->SetActive(false);
    if (_pinataSmashCamera) _pinataSmashCamera->SetTarget(transform()->position());
    // Passes the new positions to physics now, so a tap can hit the pinata without waiting for a
    // physics step.
    vb::Physics::SyncTransforms();
    UpdateRenderTexture();
}

void PinataEnvironment::DropPinataToPosition() {
    PinataObject* pinata = _activePinataObject.get();
    if (!pinata || !pinata->RopeAnchor()) return;
    vb::Rigidbody* anchor = pinata->RopeAnchor();
    vb::Transform* anchorTransform = anchor->transform();
    vb::Transform* parent = anchorTransform->parent();
    vb::Vector3 local = anchorTransform->localPosition();
    // The target cancels the pinata's own height. Created at a yPosition of 3, the anchor goes to
    // local y -3, which for an anchor directly under an unscaled pinata is height 0 in the
    // environment.
    const float to = -pinata->transform()->localPosition().y;
    vb::Ref<vb::Rigidbody> ref(anchor);
    // The tween writes to this value after the method has returned. The update callback's share of
    // the pointer keeps it alive.
    auto height = std::make_shared<float>(local.y);
    // Runs on the fixed update because it moves a rigidbody.
    vb::Tween::ToField(*height, to, cDropSeconds)
        ->SetUpdate(vb::UpdateType::Fixed)
        .SetTarget(anchorTransform)
        .OnUpdate([ref, parent, local, height] {
            // The pinata may be destroyed during the drop.
            if (!ref) return;
            vb::Vector3 at{local.x, *height, local.z};
            // MovePosition takes a world position, while the tween works in the parent's space.
            ref->MovePosition(parent ? parent->TransformPoint(at) : at);
        });
    if (vb::Rigidbody* body = pinata->PinataRigidBody()) {
        body->AddForce(vb::Vector3::up() * cDropUpImpulse, vb::ForceMode::Impulse);
        body->AddForce(vb::Random::onUnitSphere() * cDropSideImpulse, vb::ForceMode::Impulse);
        vb::Vector3 spin = vb::Random::onUnitSphere();
        // Keeps a tenth of the spin around the vertical axis, so 0.8 becomes 0.08 and the pinata
        // tumbles more than it twirls.
        spin.y *= 0.1f;
        body->SetAngularVelocity(spin * cDropSpin);
    }
}

// Casts a sphere from the camera through the tapped point and returns whether it met something on
// the pinata layer. The push, shake and damage go to the active pinata.
bool PinataEnvironment::HitPinata(const vb::Vector2& viewportPoint) {
    vb::Camera* camera = _pinataSmashCamera ? _pinataSmashCamera->Camera() : nullptr;
    PinataObject* pinata = _activePinataObject.get();
    if (!camera || !pinata) return false;
    vb::Vector3 origin = camera->transform()->position();
    // A point on the near plane gives the direction of the tap as seen from the camera's position.
    vb::Vector3 onNear = camera->ViewportToWorldPoint({viewportPoint.x, viewportPoint.y, camera->nearClipPlane()});
    vb::Vector3 toward = onNear - origin;
    vb::Vector3 direction = toward.magnitude() < 0.00001f ? vb::Vector3::zero() : toward.normalized();
    // Only the pinatas' layer: anything else in the scene (or of a level in the same world) neither
    // takes the hit nor stands in its way.
    const int32_t mask = _layerMask >= 0 ? static_cast<int32_t>(1u << _layerMask) : 0;
    vb::RaycastHit hit;
    if (!vb::Physics::SphereCast(origin, cCastRadius, direction, &hit, cCastRange, mask,
                                 vb::QueryTriggerInteraction::Ignore))
        return false;
    if (!hit.collider) return true;
    if (vb::Rigidbody* body = pinata->PinataRigidBody())
        body->AddForceAtPosition(direction * _pinataHitForce, hit.point, vb::ForceMode::Impulse);
    UISounds::MediumVibration();
    pinata->Shake();
    pinata->Hit(hit.point);
    return true;
}

// If this pinata could not be created the reference is empty, and drops and hits are ignored.
void PinataEnvironment::NormalPinataActive() { _activePinataObject = _pinataNormalObject; }

void PinataEnvironment::UpgradedPinataActive() { _activePinataObject = _pinataUpgradedObject; }

void PinataEnvironment::UpdateRenderTexture() {
    // Looked up again here in case the service or config was not available when Start ran.
    if (!_renderTextureService) _renderTextureService = Service<RenderTextureService>::Get();
    if (!_renderTexturesConfig)
        if (ConfigFinder* finder = ConfigFinder::Instance()) _renderTexturesConfig = finder->RenderTexturesConfig();
    vb::Camera* camera = _pinataSmashCamera ? _pinataSmashCamera->Camera() : nullptr;
    if (!_renderTextureService || !_renderTexturesConfig || !camera) return;
    // One texture at a time: the one before goes back to the pool.
    if (_texture) _renderTextureService->RemoveTextureFromUse(_texture);
    const auto& size = _renderTexturesConfig->PinataSmashTextureSettings;
    _texture = _renderTextureService->FetchCustomResolutionTexture(size.Width, size.Height, size.ScaleToQualitySetting);
    camera->SetTargetTexture(_texture);
    // While the camera object is inactive the texture is just assigned, and SetCameraOn enables
    // the camera later.
    camera->SetEnabled(_texture && camera->gameObject()->activeInHierarchy());
    // The screen must switch too, because the texture it showed has gone back to the pool.
    if (PinataViewModel* screen = PinataScreen()) screen->SwitchRenderTexture(_texture);
}

void PinataEnvironment::ClearCameraTargetTexture() {
    if (_texture && _renderTextureService) _renderTextureService->RemoveTextureFromUse(_texture);
    // Forgotten once returned, so a later update or Hide does not return the same texture twice.
    _texture.reset();
    vb::Camera* camera = _pinataSmashCamera ? _pinataSmashCamera->Camera() : nullptr;
    if (!camera) return;
    // Without a texture it would draw onto the screen.
    camera->SetTargetTexture(nullptr);
    camera->SetEnabled(false);
    if (PinataViewModel* screen = PinataScreen()) screen->SwitchRenderTexture(nullptr);
}

void PinataEnvironment::Hide() {
    for (PinataObject* old : {_pinataNormalObject.get(), _pinataUpgradedObject.get()})
        if (old) vb::Destroy(old->gameObject());
    // Cleared right away, so a tap that arrives during the teardown finds no active pinata.
    _pinataNormalObject.Reset();
    _pinataUpgradedObject.Reset();
    _activePinataObject.Reset();
    ClearCameraTargetTexture();
    SetCameraOn(_pinataSmashCamera.get(), false);
    SetCameraOn(_pinataUpgradeCamera.get(), false);
    // An inactive environment also ignores resolution updates, so it does not fetch a new texture
    // while hidden.
    gameObject()->SetActive(false);
}

}  // namespace Pellow
