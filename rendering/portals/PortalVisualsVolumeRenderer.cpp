/*
 * Prepares a portal's camera before each of its draws. OnPreRender chooses a graphics config, has
 * the graphics controller apply it to this camera, then passes a fog distance to
 * SetProjectionMatrix, which borrows the main camera to compute the projection. Start searches for
 * the main camera frame by frame, and without one the projection stays as it is. The volume choice
 * and the clip plane hold until they are set again.
 */
#include "rendering/portals/PortalVisualsVolumeRenderer.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "foundation/config/GraphicsConfig.h"
#include "foundation/services/Service.h"
#include "gameflow/GameController.h"
#include "rendering/GraphicsController.h"
#include "rendering/cameras/MainCameraController.h"

namespace Pellow {

VB_COMPONENT(PortalVisualsVolumeRenderer);

using ServiceLocator::Service;

namespace {
vb::Camera* GameCamera() {
    if (GameController* game = Service<GameController>::Get())
        if (MainCameraController* controller = game->CameraController()) return controller->Camera();
    return nullptr;
}
}  // namespace

void PortalVisualsVolumeRenderer::Serialize(vb::FieldIO& io) { io("_useCameraVisualsVolume", _useCameraVisualsVolume); }

void PortalVisualsVolumeRenderer::Awake() {
    _graphicsController = Service<GraphicsController>::Get();
    _camera = gameObject()->GetComponent<vb::Camera>();
}

void PortalVisualsVolumeRenderer::Start() {
    if (!_mainCamera) vb::StartRoutine(this, FindMainCamera());
}

// The game's own camera is preferred to the engine's main one. A camera given through
// SetMainCamera during the wait also ends the search.
vb::Routine PortalVisualsVolumeRenderer::FindMainCamera() {
    while (!_mainCamera) {
        _mainCamera = GameCamera();
        if (!_mainCamera) _mainCamera = vb::Camera::main();
        if (_mainCamera) co_return;
        co_await vb::WaitForNextFrame();
    }
}

void PortalVisualsVolumeRenderer::SetMainCamera(vb::Camera* camera) { _mainCamera = camera; }

void PortalVisualsVolumeRenderer::UseCameraVisualsVolume(bool useVolume, const GraphicsConfig* graphicsConfig) {
    _useCameraVisualsVolume = useVolume;
    // A null config keeps the earlier one, so the volume can be switched off and on again without
    // naming it twice.
    if (graphicsConfig) _cameraVisualsVolumeGraphicsConfig = graphicsConfig;
}

void PortalVisualsVolumeRenderer::SetClipPlane(bool on, const vb::Vector4& plane) {
    _clip = on;
    _clipPlane = plane;
}

void PortalVisualsVolumeRenderer::OnPreRender() {
    if (!_graphicsController) _graphicsController = Service<GraphicsController>::Get();
    const GraphicsConfig* config = nullptr;
    if (_useCameraVisualsVolume && _cameraVisualsVolumeGraphicsConfig)
        config = _cameraVisualsVolumeGraphicsConfig;
    else if (GraphicsController* graphics = _graphicsController.get())
        config = graphics->GetVisualsConfigForMap();
    if (GraphicsController* graphics = _graphicsController.get(); graphics && config)
        graphics->UpdateGraphicsSettings(config, true, _camera.get());
    // A FogEnd of 300 gives a far plane of 310. With no config, the 10 taken off here is added
    // back later, so a main far plane of 1000 stays 1000.
    SetProjectionMatrix(config ? config->FogEnd : (_mainCamera ? _mainCamera->farClipPlane() - 10.0f : 990.0f));
}

void PortalVisualsVolumeRenderer::SetProjectionMatrix(float fogEnd) {
    vb::Camera* camera = _camera.get();
    vb::Camera* main = _mainCamera.get();
    if (!camera || !main) return;
    const float far = main->farClipPlane();
    // The main camera's far plane is changed just long enough to read its projection; if it were
    // not put back below, the main view would be cut at the fog.
    main->SetFarClipPlane(fogEnd + 10.0f);
    camera->ResetProjectionMatrix();
    camera->SetProjectionMatrix(main->projectionMatrix());
    main->SetFarClipPlane(far);
    // Comes last because it builds on the matrix just set, which would otherwise overwrite it.
    if (_clip) camera->SetProjectionMatrix(camera->CalculateObliqueMatrix(_clipPlane));
}

}  // namespace Pellow
