#pragma once
#include <functional>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "rendering/GraphicsQuality.h"
#include "rendering/cameras/CameraController.h"
#include "rendering/cameras/DepthTextureMode.h"

namespace Pellow {

class GameController;
class GraphicsController;
class IPortalPassage;
class NewPortalCameraHandler;
class OriginalPortalCameraHandler;
class PortalCameraHandler;
class SplinePortalCameraHandler;

// The game camera. Every physics step it picks its preset afresh from the state of the attempt (test
// level, menu, failed, dunked, complete, cannon, pipe, volumes, airborne, shop, leaning), copies it into
// its live record, adds the state's adjustments (cannon heading, start elevation, targets to frame) and
// moves the rig; during an attempt the portal camera handler chosen for the portal the figure travels
// through then reworks the pose. It also owns the main camera's depth-texture mode and the shop flag.
class MainCameraController : public CameraController {
public:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void Serialize(vb::FieldIO& io) override;

    // Snaps to the current preset around the figure's pelvis and ends any portal passage of the New and
    // Spline handlers (restart, next level, level change).
    void Reset();
    // The same snap, for the store.
    void ResetStore();
    // The store opened over the level (true) or closed.
    void Set_Shop_Camera(bool shop) { _isShop = shop; }
    bool IsShop() const { return _isShop; }
    // Depth when asked for and the quality is High or Ultra, else None; announced either way.
    void UpdateDepthTextureMode(bool use);
    DepthTextureMode depthTextureMode() const { return _depthTextureMode; }
    vb::Event<DepthTextureMode> OnCameraDepthModeChangedOrSet;

    const CameraConfigData& ConfigData() const { return _configData; }

    // The portal handlers: the one for a portal is its override when set, else the settings' default
    // ("Spline": the Spline handler, "Old": the New handler, "None": none); the Original is never chosen.
    void SetActivePortalCamera(IPortalPassage* portal);
    PortalCameraHandler* ActivePortalCameraHandler() const { return _activePortalCameraHandler.get(); }
    ::Pellow::SplinePortalCameraHandler* SplinePortalCameraHandler() const { return _splinePortalCameraHandler.get(); }
    ::Pellow::NewPortalCameraHandler* NewPortalCameraHandler() const { return _newPortalCameraHandler.get(); }
    ::Pellow::OriginalPortalCameraHandler* OriginalPortalCameraHandler() const { return _originalPortalCameraHandler.get(); }
    void SetSplinePortalCameraHandler(::Pellow::SplinePortalCameraHandler* handler);

    // Whether a screen transition covers the view (the interface root answers; none: never).
    static void SetTransitionQuery(std::function<bool()> query);

private:
    void ChooseAndMove();
    void Move();
    void OnGraphicsQualityChangedOrSet(GraphicsQuality quality);
    GameController* Game() const;

    // The presets, by state.
    ::Pellow::CameraConfig* _inGameCameraConfig = nullptr;
    ::Pellow::CameraConfig* _inGameShopCameraConfig = nullptr;
    ::Pellow::CameraConfig* _jumpedGameCameraConfig = nullptr;
    ::Pellow::CameraConfig* _leaningCameraConfig = nullptr;
    ::Pellow::CameraConfig* _cameraMainMenuConfig = nullptr;
    ::Pellow::CameraConfig* _levelCompleteConfig = nullptr;
    ::Pellow::CameraConfig* _levelCompleteDanceConfig = nullptr;
    ::Pellow::CameraConfig* _canonCameraConfig = nullptr;
    ::Pellow::CameraConfig* _portalDynamicConfig = nullptr;
    ::Pellow::CameraConfig* _dunkedConfig = nullptr;
    ::Pellow::CameraConfig* _levelFailedConfig = nullptr;
    ::Pellow::CameraConfig* _wormholeCameraConfig = nullptr;
    ::Pellow::CameraConfig* _testSceneConfig = nullptr;
    ::Pellow::CameraConfig* _inPipeCameraConfig = nullptr;

    vb::Ref<::Pellow::OriginalPortalCameraHandler> _originalPortalCameraHandler;
    vb::Ref<::Pellow::NewPortalCameraHandler> _newPortalCameraHandler;
    vb::Ref<::Pellow::SplinePortalCameraHandler> _splinePortalCameraHandler;
    vb::Ref<PortalCameraHandler> _activePortalCameraHandler;

    bool _isShop = false;
    CameraConfigData _configData;
    DepthTextureMode _depthTextureMode = DepthTextureMode::None;
    vb::Ref<GraphicsController> _graphicsController;
    int _qualitySubscription = 0;
};

}  // namespace Pellow
