#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "character/MechanicHandoffs.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Plane.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "foundation/config/PortalsConfig.h"
#include "gameflow/aids/IPortalTeleport.h"
#include "rendering/RenderTextureService.h"
#include "rendering/portals/PortalTexturePool.h"

namespace vb {
class Camera;
class Collider;
class GameObject;
class MeshFilter;
class MeshRenderer;
class ParticleSystem;
class RenderTexture;
class Transform;
}  // namespace vb

namespace Pellow {

class Character;
class DebugConfig;
class GameController;
class GraphicsConfig;
class LevelTarget;
class PortalPropTraveller;
class PortalTraveller;
class PortalVisualsVolumeRenderer;
class RenderTextureService;
class Wormhole;

// One end of a linked pair. Its screen shows what the partner's camera sees, so that looking into one
// portal shows the world around the other (repeating where the two see each other); it maps poses and
// directions from its own side onto the partner's, and teleports the travellers that cross its screen.
//
// The partner's side maps onto this portal through the partner's `_invertedTransform`. Scenes give
// every portal an inverted transform that is a child of the portal turned half a turn about its up,
// at its origin with unit scale: a body going into one portal's front then comes out of the other's
// front, both maps of a pair are each other's inverse, and velocities are carried by the same turn as
// poses.
class Portal : public vb::Component, public IPortalPassage, public IPortalTeleport {
public:
    enum class RenderingMode { HighRes = 0, MediumRes = 1, LowRes = 2, NotRendering = 3, CanRender = 4 };
    using Quality = PortalTexturePool::Quality;
    // A view of the recursion that shows through less than this many pixels across is not drawn, nor
    // any deeper one.
    static constexpr float cMinDrawnPixels = 2.0f;

    Portal();
    ~Portal() override;

    void Serialize(vb::FieldIO& io) override;
    void CheckData(std::vector<std::string>& problems) const override;
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnTriggerEnter(vb::Collider* other) override;

    // ---- What the figure and the predictor ask ----
    LevelTarget* GetLevelTarget() const override;
    IPortalPassage* LinkedPortal() const override;
    vb::Plane PortalPlane() const override { return Plane(); }
    bool IsInsideWormhole() const override { return _isInsideWormhole; }
    IWormholeEntry* Wormhole() const override;

    // ---- Fields ----
    bool IsLinkedToWormhole() const { return _isLinkedToWormhole; }
    ::Pellow::Wormhole* WormholeComponent() const;
    PortalsConfig::PortalCameraType CameraTypeOverride() const { return _cameraTypeOverride; }
    Portal* LinkedPortalComponent() const { return _linkedPortal.get(); }
    vb::Camera* RenderCamera() const { return _renderCamera.get(); }
    vb::MeshRenderer* PortalScreen() const { return _portalScreen.get(); }
    vb::MeshFilter* ScreenMeshFilter() const { return _screenMeshFilter.get(); }
    vb::Transform* InvertedTransform() const { return _invertedTransform.get(); }
    vb::GameObject* VFXContainer() const { return _vfxContainer.get(); }
    vb::GameObject* PortalBack() const { return _portalBack.get(); }
    ::Pellow::PortalVisualsVolumeRenderer* PortalVisualsVolumeRenderer() const { return _portalVisualsVolumeRenderer.get(); }
    LevelTarget* LevelTargetComponent() const { return _levelTarget.get(); }
    bool IsPortalVisibleToACamera() const { return _isPortalVisableToACamera; }
    bool IsInsideCameraVolume() const { return _isInsideCameraVolume; }
    const GraphicsConfig* GraphicsVolume() const { return _graphicsVolume; }
    RenderingMode PortalRenderingMode() const { return _portalRenderingMode; }
    bool VisibleByRecursionOnly() const { return _visibleByRecursionOnly; }
    const std::shared_ptr<vb::RenderTexture>& ViewTexture() const { return _viewTexture; }
    // The partner's view texture (what this portal's screen shows); nothing without a partner.
    std::shared_ptr<vb::RenderTexture> LinkedViewTexture() const;
    const std::vector<vb::Ref<PortalTraveller>>& TrackedTravellers() const { return _trackedTravellers; }
    const std::vector<vb::Ref<PortalPropTraveller>>& TrackedPropTravellers() const { return _trackedPropTravellers; }
    vb::Vector3 PortalScreenInitialSize() const { return _portalScreenInitialSize; }

    // The forward direction flattened (zero when it is vertical).
    vb::Vector3 Axis() const;
    // Through the portal's position, normal along its forward.
    vb::Plane Plane() const;

    // ---- Set-up by scenes, tests and the visibility pass ----
    void SetLinkedPortal(Portal* portal);
    void SetViewTexture(std::shared_ptr<vb::RenderTexture> texture) { _viewTexture = std::move(texture); }
    void SetPortalAsVisableToACamera(bool shouldRender, bool visibleByRecursionOnly);
    void PortalInsideVisualsConfigVolume(bool isInside, const GraphicsConfig* graphicsConfig);
    void SetCameraClippingPlane(bool matchMainCamera);
    // Screen scaled to initial x (1 + 1.5 size); the partner's effects hidden. Reset undoes both.
    void ExpandPortalScreen(float size);
    void ResetPortalScreen();
    // Scene wiring (the fields a scene file sets).
    void SetParts(vb::Camera* renderCamera, vb::MeshRenderer* screen, vb::Transform* invertedTransform,
                  vb::GameObject* portalBack = nullptr, vb::GameObject* vfxContainer = nullptr);
    void SetInsideWormhole(bool inside, ::Pellow::Wormhole* wormhole);
    void SetLinkedToWormhole(bool linked) { _isLinkedToWormhole = linked; }
    void SetCameraTypeOverride(PortalsConfig::PortalCameraType type) { _cameraTypeOverride = type; }
    void SetMainCamera(vb::Camera* camera);
    vb::Camera* MainCamera() const { return _mainCamera.get(); }
    void SetConfig(const PortalsConfig* config) { _portalsConfig = config; }
    const PortalsConfig& Config() const;

    // ---- Mapping (this portal's side onto the partner's) ----
    std::pair<vb::Vector3, vb::Quaternion> GetTeleportedPositionAndRotation(const vb::Vector3& position,
                                                                           const vb::Quaternion& rotation) const;
    vb::Vector3 GetTeleportedPosition(const vb::Vector3& position) const override;
    vb::Quaternion GetTeleportedRotation(const vb::Quaternion& rotation) const;
    // A velocity or other free vector carried by the same turn as poses.
    vb::Vector3 GetTeleportedVector(const vb::Vector3& vector) const;
    vb::Vector3 GetTeleportedDirection(const vb::Vector3& direction, bool toTarget) const override;
    vb::Quaternion GetTeleportedDirection(const vb::Quaternion& rotation, bool toTarget) const;
    float GetTeleportedDirectionAngleDifferenceToTarget(const vb::Vector3& direction) const;
    vb::Quaternion GetThroughAxisRotation(const vb::Vector3& direction) const;
    float GetThroughAxisTilt(const vb::Vector3& direction) const;
    vb::Vector3 GetThroughPortalUp() const;
    vb::Vector3 GetThroughPortalUpFlattenedOnPlane() const;
    vb::Vector3 GetDirectionFlattenedOnPlane(const vb::Vector3& direction) const;
    // -1, 0 or 1: the side of the screen the point is on (1: in front).
    int SideOfPortal(const vb::Vector3& position) const;
    bool SameSideOfPortal(const vb::Vector3& a, const vb::Vector3& b) const;

    // ---- Rendering ----
    void PlayAppearAnimation();
    void SetupRenderTextures();
    void PositionCamera();
    void Render();
    void UpdateCameraNearPlane();
    void UpdateRenderTexture();
    void ClearLinkedCameraTargetTexture();
    void OnReset();
    // The quality the main camera's distance and view angle ask for this portal's screen.
    Quality WantedQuality() const;
    // Draws made by Render (for tests and the benchmark).
    int drawCount() const { return _drawCount; }

    // ---- Travellers ----
    void OnTravellerEnterPortal(PortalTraveller* traveller);
    void OnPropTravellerEnterPortal(PortalPropTraveller* traveller);
    void TravellerHasLeftPortalPlane(PortalTraveller* traveller);
    void PropTravellerHasLeftPortalPlane(PortalPropTraveller* traveller);
    void HandleTravellers();
    void PrePortalRender();
    void PostPortalRender();

    // The portal the figure is heading for or travelling through (nothing: none).
    static Portal* EntryPortalOf(const Character& character);

private:
    void SetUp();
    // The design aids the debug configuration switches on (lines, rays, spheres and a label by mode).
    void DrawDebug() const;
    void UpdateSliceParams(PortalTraveller& traveller);
    void UpdatePropSliceParams(PortalPropTraveller& traveller);
    void DrawLevel(vb::Camera& camera, const vb::Vector3& position, const vb::Quaternion& rotation);
    // Per pose (deepest first, from `start`): the part of that view, in viewport units, that the
    // partner's screen shows. Nothing without a main camera or a partner's screen.
    std::vector<vb::Rect> OpeningRegions(const std::vector<vb::Vector3>& positions,
                                         const std::vector<vb::Quaternion>& rotations, int start) const;
    void SetScreenTexture(const std::shared_ptr<vb::RenderTexture>& texture);
    void SetScreenMask(int mask);
    void SubscribeToPool();
    void UnsubscribeFromPool();

    // Saved fields.
    bool _isLinkedToWormhole = false;
    vb::Ref<::Pellow::Wormhole> _wormhole;
    bool _isInsideWormhole = false;
    PortalsConfig::PortalCameraType _cameraTypeOverride = PortalsConfig::PortalCameraType::None;
    vb::Ref<Portal> _linkedPortal;
    vb::Ref<vb::Camera> _renderCamera;
    vb::Ref<vb::MeshRenderer> _portalScreen;
    vb::Ref<vb::MeshFilter> _screenMeshFilter;
    vb::Ref<vb::Transform> _invertedTransform;
    vb::Ref<vb::GameObject> _vfxContainer;
    vb::Ref<vb::ParticleSystem> _appearVFX;
    bool _overideDefaultFarClipPlaneDistance = false;
    float _newClippingPlaneDistance = 150.0f;
    vb::Ref<vb::GameObject> _portalBack;
    bool _matchMainCameraCullingMask = false;

    // Run-time state.
    vb::Ref<::Pellow::PortalVisualsVolumeRenderer> _portalVisualsVolumeRenderer;
    vb::Ref<LevelTarget> _levelTarget;
    bool _isPortalVisableToACamera = false;
    bool _isInsideCameraVolume = false;
    const GraphicsConfig* _graphicsVolume = nullptr;
    std::vector<vb::Ref<PortalTraveller>> _trackedTravellers;
    std::vector<vb::Ref<PortalPropTraveller>> _trackedPropTravellers;
    RenderingMode _portalRenderingMode = RenderingMode::HighRes;
    bool _visibleByRecursionOnly = false;
    std::shared_ptr<vb::RenderTexture> _viewTexture;
    vb::Vector3 _portalScreenInitialSize;
    vb::Vector3 _portalInitialSize;
    vb::Ref<vb::Camera> _mainCamera;
    int _recursiveRenderingFrameCount = 0;
    const DebugConfig* _debugConfig = nullptr;
    const PortalsConfig* _portalsConfig = nullptr;
    std::unique_ptr<PortalsConfig> _defaultConfig;
    vb::Ref<GameController> _gameController;
    bool _setUp = false;
    int _resetSubscription = 0;
    int _preDestroySubscription = 0;
    int _resolutionsSubscription = 0;
    vb::Ref<RenderTextureService> _poolService;
    bool _subscribedToService = false;
    bool _subscribed = false;
    int _drawCount = 0;
};

}  // namespace Pellow
