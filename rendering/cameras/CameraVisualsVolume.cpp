/*
 * Checks each frame whether the game camera's position lies in this object's box and sets the
 * camera's look to match. Outside, the graphics config is reset with null and the volume is
 * switched off; inside, the volume's config is passed on if one is set. OnDisable switches the
 * volume off as well, since Update no longer runs to do so.
 */
#include "rendering/cameras/CameraVisualsVolume.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "foundation/config/GraphicsConfig.h"
#include "foundation/services/Service.h"
#include "gameflow/GameController.h"
#include "rendering/GraphicsController.h"
#include "rendering/cameras/MainCameraController.h"

namespace Pellow {

VB_COMPONENT(CameraVisualsVolume);

using ServiceLocator::Service;

namespace {
MainCameraController* GameCamera() {
    GameController* game = Service<GameController>::Get();
    return game ? game->CameraController() : nullptr;
}
}  // namespace

void CameraVisualsVolume::Start() {
    // Update tests the position itself, so the box need not be solid.
    if (auto* box = GetComponent<vb::BoxCollider>()) box->SetIsTrigger(true);
}

void CameraVisualsVolume::Update() {
    MainCameraController* camera = GameCamera();
    auto* box = GetComponent<vb::BoxCollider>();
    if (!camera || !box) return;
    if (!box->bounds().Contains(camera->transform()->position())) {
        if (GraphicsController* graphics = Service<GraphicsController>::Get()) graphics->SetCorrectGraphicsConfig(nullptr);
        camera->UseCameraVisualsVolume(false, nullptr);
    } else if (_volumeConfig) {
        camera->UseCameraVisualsVolume(true, _volumeConfig);
    }
}

// Either controller can be missing, so each is checked separately.
void CameraVisualsVolume::OnDisable() {
    MainCameraController* camera = GameCamera();
    if (GraphicsController* graphics = Service<GraphicsController>::Get())
        graphics->SetCorrectGraphicsConfig(camera ? camera->Camera() : nullptr);
    if (camera) camera->UseCameraVisualsVolume(false, nullptr);
}

void CameraVisualsVolume::Serialize(vb::FieldIO& io) { io("_volumeConfig", _volumeConfig); }

}  // namespace Pellow
