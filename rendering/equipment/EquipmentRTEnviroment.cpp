/*
 * Renders a character preview into a texture for the equipment screen. Enabling starts a routine
 * that waits for the services it needs, subscribes to texture events and fetches a texture for the
 * camera and the view model; disabling gives the texture back. ShowCharacter runs independently of
 * this and replaces the model under the holder. Whether the camera has a target texture is the
 * shared sign that one is in use, so the camera is switched on and off together with it.
 */
#include "rendering/equipment/EquipmentRTEnviroment.h"

#include "character/HumanoidOutfit.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweener.h"
#include "foundation/config/CatalogCharacterConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/RenderTexturesConfig.h"
#include "foundation/loading/LoadingController.h"
#include "foundation/services/Service.h"
#include "gameflow/GameController.h"
#include "rendering/RenderTextureService.h"
#include "rendering/cameras/BasicCamera.h"
#include "ui/UIService.h"
#include "ui/menu/EquipmentPreviewViewModel.h"

namespace Pellow {

VB_COMPONENT(EquipmentRTEnviroment);

using ServiceLocator::Service;

void EquipmentRTEnviroment::Serialize(vb::FieldIO& io) {
    io("_camera", _camera);
    io("_defaultCameraConfig", _defaultCameraConfig);
    io("_holder", _holder);
    io("_equipmentCamera", _equipmentCamera);
}

void EquipmentRTEnviroment::Awake() {
    _gameController = Service<GameController>::Get();
    if (_gameController) _gameController->RTEnviroments().SetEquipmentRTEnviroment(this);
    // Without a texture the camera would draw onto the screen.
    if (_equipmentCamera && !_equipmentCamera->targetTexture()) _equipmentCamera->SetEnabled(false);
    if (_camera && _holder) _camera->SetTarget(_holder->transform()->position());
    _currentFraming = _defaultCameraConfig;
}

// A routine is needed because the services may not exist yet when the object is enabled.
void EquipmentRTEnviroment::OnEnable() { vb::StartRoutine(this, ShowEquipmentScreen()); }

void EquipmentRTEnviroment::OnDisable() {
    Unsubscribe();
    if (_equipmentCamera && _equipmentCamera->targetTexture()) {
        // The service must be told before the camera is cleared, since the camera's target is the
        // only record here of which texture is in use.
        if (_renderTextureService) _renderTextureService->RemoveTextureFromUse(_equipmentCamera->targetTexture().get());
        ClearCameraTargetTexture();
    }
}

// Harmless after OnDisable, because Unsubscribe sets the ids to zero and skips ids that are zero.
// It matters because the handlers capture this object.
void EquipmentRTEnviroment::OnDestroy() { Unsubscribe(); }

// A texture that scales with the quality is destroyed with every quality change and map completion:
// the camera lets go of it first (safe to run twice), and takes a new one once the sizes are renewed.
void EquipmentRTEnviroment::Subscribe() {
    if (!_renderTextureService || !_renderTexturesConfig) return;
    if (!_renderTexturesConfig->EquipmentScreenTextureSettings.ScaleToQualitySetting) return;
    // A zero id means not subscribed, so enabling the object again cannot add a second handler.
    if (!_preDestroySubscription)
        _preDestroySubscription = _renderTextureService->OnPreRenderTextureDestroy.Subscribe(this, [this] {
            if (_equipmentCamera && _equipmentCamera->targetTexture()) {
                _renderTextureService->RemoveTextureFromUse(_equipmentCamera->targetTexture().get());
                ClearCameraTargetTexture();
            }
        });
    if (!_updatedSubscription)
        _updatedSubscription = _renderTextureService->OnTextureResolutionsUpdated.Subscribe(this, [this] {
            // A camera that still has a texture keeps it, and a disabled object takes none; it
            // fetches one when it is next enabled.
            if (isActiveAndEnabled() && _equipmentCamera && !_equipmentCamera->targetTexture()) UpdateRenderTexture();
        });
}

void EquipmentRTEnviroment::Unsubscribe() {
    if (_renderTextureService) {
        if (_preDestroySubscription) _renderTextureService->OnPreRenderTextureDestroy.Unsubscribe(_preDestroySubscription);
        if (_updatedSubscription) _renderTextureService->OnTextureResolutionsUpdated.Unsubscribe(_updatedSubscription);
    }
    // Cleared even when there is no service, so a later Subscribe starts afresh.
    _preDestroySubscription = _updatedSubscription = 0;
}

// Polls once a frame for each dependency in turn. The configuration and the view model are kept,
// so later runs pass those two loops without waiting.
vb::Routine EquipmentRTEnviroment::ShowEquipmentScreen() {
    while (!(_renderTextureService = Service<RenderTextureService>::Get())) co_await vb::WaitForNextFrame();
    while (!_renderTexturesConfig) {
        if (ConfigFinder* finder = ConfigFinder::Instance()) _renderTexturesConfig = finder->RenderTexturesConfig();
        if (!_renderTexturesConfig) co_await vb::WaitForNextFrame();
    }
    while (!_equipmentViewModel) {
        auto* ui = Service<UIService>::Get();
        if (ui && ui->ViewStack()) _equipmentViewModel = ui->ViewStack()->GetViewModel<EquipmentPreviewViewModel>();
        if (!_equipmentViewModel) co_await vb::WaitForNextFrame();
    }
    // Subscribing comes before the fetch, so a scaling texture taken here is already covered by
    // the destroy event.
    Subscribe();
    if (_equipmentCamera && !_equipmentCamera->targetTexture()) UpdateRenderTexture();
}

void EquipmentRTEnviroment::UpdateRenderTexture() {
    if (!_renderTextureService || !_renderTexturesConfig || !_equipmentCamera) return;
    const RTWidthHeight& size = _renderTexturesConfig->EquipmentScreenTextureSettings;
    std::shared_ptr<vb::RenderTexture> texture =
        _renderTextureService->FetchCustomResolutionTexture(size.Width, size.Height, size.ScaleToQualitySetting);
    _equipmentCamera->SetTargetTexture(texture);
    // If the fetch yields nothing the camera stays off, and the view model is handed the same
    // null.
    _equipmentCamera->SetEnabled(texture != nullptr);
    if (_equipmentViewModel) _equipmentViewModel->SwitchRenderTexture(texture);
}

// Callers report the texture to the service first, because its link to the camera is lost here.
// The view model also gets null, so it stops showing a texture that is about to go.
void EquipmentRTEnviroment::ClearCameraTargetTexture() {
    if (!_equipmentCamera) return;
    _equipmentCamera->SetTargetTexture(nullptr);
    _equipmentCamera->SetEnabled(false);
    if (_equipmentViewModel) _equipmentViewModel->SwitchRenderTexture(nullptr);
}

void EquipmentRTEnviroment::ShowCharacter(CatalogCharacterConfig* character) {
    if (!character || !_holder) return;
    // A character without its own preview framing uses the default, so the framing of the
    // character shown before does not linger.
    _currentFraming = character->PreviewCameraConfig ? character->PreviewCameraConfig : _defaultCameraConfig;
    if (_camera) {
        _camera->SetTarget(_holder->transform()->position());
        _camera->SetConfig(_currentFraming);
    }
    vb::Transform* holder = _holder->transform();
    // Counting down keeps the remaining indices valid even if a child leaves the list at once. The
    // old models go before the routine starts, so the new one is not caught by this loop.
    for (int i = holder->childCount() - 1; i >= 0; --i) vb::Destroy(holder->GetChild(i)->gameObject());
    // A failure inside the routine is logged by the routine runner with its error.
    vb::StartRoutine(this, CreateAndShowCharacter(character));
}

vb::Routine EquipmentRTEnviroment::CreateAndShowCharacter(CatalogCharacterConfig* character) {
    vb::GameObject* model = vb::SceneFile::InstantiatePrefab(character->Prefab, _holder->transform());
    if (!model) {
        vb::Log::Error("Failed to init characteroutfit");
        co_return;
    }
    model->transform()->SetLocalPosition(vb::Vector3::zero());
    // The wait below gives up on an outfit that is inactive in the hierarchy, so the model has to
    // be active before it.
    model->SetActive(true);
    HumanoidOutfit* outfit = model->GetComponentInChildren<HumanoidOutfit>(true);
    if (!outfit) {
        vb::Log::Error("Failed to init characteroutfit");
        co_return;
    }
    // Another ShowCharacter call can destroy this model while the routine waits. The reference
    // notices that, where the plain pointers would dangle.
    vb::Ref<HumanoidOutfit> ref(outfit);
    vb::StartRoutine(outfit, outfit->Init(nullptr, character));
    while (ref && !ref->Initiated() && ref->gameObject()->activeInHierarchy()) co_await vb::WaitForNextFrame();
    // The wait ends when the outfit is ready, destroyed or inactive. Only a ready one continues,
    // and this check is what makes using the model pointer below valid.
    if (!ref || !ref->Initiated()) {
        vb::Log::Info("Failed to init characteroutfit");
        co_return;
    }
    const int layer = vb::Layers::NameToLayer(cLayer);
    vb::Transform* root = ref->AnimatorContainer() ? ref->AnimatorContainer() : model->transform();
    // An explicit stack walks the whole hierarchy below the root. Only objects present at this
    // moment get the layer, so it runs after the outfit has finished initialising.
    std::vector<vb::Transform*> open{root};
    while (!open.empty()) {
        vb::Transform* t = open.back();
        open.pop_back();
        t->gameObject()->SetLayer(layer);
        for (int i = 0; i < t->childCount(); ++i) open.push_back(t->GetChild(i));
    }
    // Starts at 0.9 so the tween has a visible distance to cover; the OutBack ease swings slightly
    // past 1 before settling there.
    model->transform()->SetLocalScale(vb::Vector3::one() * 0.9f);
    vb::DOScale(model->transform(), 1.0f, cScaleInSeconds)->SetEase(vb::Ease::OutBack);
    ref->JustEquiped();
    ref->PreviewMode();
}

}  // namespace Pellow
