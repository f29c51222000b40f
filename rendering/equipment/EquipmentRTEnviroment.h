#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace vb {
class Camera;
class GameObject;
class RenderTexture;
}  // namespace vb

namespace Pellow {

class BasicCamera;
class CameraConfig;
class CatalogCharacterConfig;
class EquipmentPreviewViewModel;
class GameController;
class RenderTextureService;
class RenderTexturesConfig;

// The small scene that films the chosen character for the equipment screen: a camera draws the model
// on the holder into a pooled texture, which the screen shows. The texture is held only while the
// environment is enabled, and given up whenever the pool is about to destroy its textures.
class EquipmentRTEnviroment : public vb::Component {
public:
    static constexpr const char* cLayer = "EquipmentRT";
    static constexpr float cScaleInSeconds = 0.4f;

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void UpdateRenderTexture();
    void ClearCameraTargetTexture();
    void ShowCharacter(CatalogCharacterConfig* character);

    vb::Camera* EquipmentCamera() const { return _equipmentCamera.get(); }
    vb::GameObject* Holder() const { return _holder.get(); }
    BasicCamera* Camera() const { return _camera.get(); }
    CameraConfig* CurrentFraming() const { return _currentFraming; }
    CameraConfig* DefaultCameraConfig() const { return _defaultCameraConfig; }

private:
    vb::Routine ShowEquipmentScreen();
    vb::Routine CreateAndShowCharacter(CatalogCharacterConfig* character);
    void Subscribe();
    void Unsubscribe();

    vb::Ref<BasicCamera> _camera;
    CameraConfig* _defaultCameraConfig = nullptr;
    CameraConfig* _currentFraming = nullptr;
    vb::Ref<vb::GameObject> _holder;
    vb::Ref<vb::Camera> _equipmentCamera;
    vb::Ref<EquipmentPreviewViewModel> _equipmentViewModel;
    vb::Ref<GameController> _gameController;
    vb::Ref<RenderTextureService> _renderTextureService;
    RenderTexturesConfig* _renderTexturesConfig = nullptr;
    int _preDestroySubscription = 0;
    int _updatedSubscription = 0;
};

}  // namespace Pellow
