/*
 * Draws the view through one end of a linked pair and carries objects across to the other end.
 * LateUpdate picks the texture resolution and moves tracked travellers; Render then maps the main
 * camera through the pair several times and draws the nested views. Each portal's camera films for
 * the partner's screen, so a portal's _viewTexture is shown by its partner, and much of the code
 * here reads or writes the partner's state. Positions, rotations and directions cross by one
 * matrix product, built on the partner's _invertedTransform. The visibility flags must be set
 * before Render, which turns them into the rendering mode that PositionCamera acts on.
 */
#include "rendering/portals/Portal.h"

#include <algorithm>
#include <cmath>

#include "character/Character.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/DebugConfig.h"
#include "foundation/services/Service.h"
#include "gameflow/GameController.h"
#include "gameflow/LevelTarget.h"
#include "gameflow/PlayerController.h"
#include "gameflow/TrajectoryPredictor.h"
#include "gameflow/Wormhole.h"
#include "mechanics/BasketballHoop.h"
#include "rendering/cameras/CameraController.h"
#include "rendering/RenderTextureService.h"
#include "rendering/cameras/CameraUtility.h"
#include "rendering/cameras/MainCameraController.h"
#include "rendering/portals/PortalPropTraveller.h"
#include "rendering/portals/PortalTraveller.h"
#include "rendering/portals/PortalCharacterTraveller.h"
#include "rendering/portals/PortalPhysicsTraveller.h"
#include "rendering/portals/PortalVesselTraveller.h"
#include "rendering/portals/PortalVisualsVolumeRenderer.h"

namespace Pellow {

VB_COMPONENT(Portal);

using ServiceLocator::Service;
using vb::Quaternion;
using vb::Vector3;

namespace {

// Lengths at or below this count as zero. kTinySquared is its square, for tests on sqrMagnitude
// that need no square root.
constexpr float kTiny = 0.00001f;
constexpr float kTinySquared = 1e-10f;

// Dividing by a near-zero length would give huge or NaN components. A zero vector comes back
// instead, and a dot product with it gives Sign 0.
Vector3 NormalisedOrZero(const Vector3& v) {
    const float length = v.magnitude();
    return length <= kTiny ? Vector3::zero() : v / length;
}

// The result is not renormalised: (0.6, 0.8, 0) becomes (0.6, 0, 0), of length 0.6. A caller that
// needs a unit vector normalises afterwards, as Axis does.
Vector3 Flattened(const Vector3& v) { return {v.x, 0.0f, v.z}; }

// The rotation part of an affine matrix (its columns normalised).
Quaternion RotationOf(const vb::Matrix4x4& m) {
    // Columns 1 and 2 are the images of the up and forward axes, which are enough to fix a
    // rotation. Normalising them takes out the scale.
    const vb::Vector4 y = m.GetColumn(1), z = m.GetColumn(2);
    return Quaternion::LookRotation(Vector3(z.x, z.y, z.z).normalized(), Vector3(y.x, y.y, y.z).normalized());
}

// Zero is a third result beside the two sides: a point exactly in the portal's plane belongs to
// neither.
int Sign(float v) { return v > 0.0f ? 1 : (v < 0.0f ? -1 : 0); }

// The view matrix of a camera at that pose (the engine's cameras look along their +Z).
vb::Matrix4x4 ViewAt(const Vector3& position, const Quaternion& rotation) {
    // The scale by -1 puts points ahead of the camera at negative z, the sign CoveredRegion tests:
    // a point 5 units ahead has eye z = -5.
    return vb::Matrix4x4::Scale({1, 1, -1}) * vb::Matrix4x4::TRS(position, rotation, Vector3::one()).inverse();
}

// The part of a view, in viewport units, that a screen's box covers: the box's corners projected,
// clamped to the view. The whole view when a corner is not in front of the camera (the projection of
// such a corner says nothing about where the box's edges cross the view).
vb::Rect CoveredRegion(const vb::MeshFilter& filter, const vb::Matrix4x4& localToWorld, const vb::Matrix4x4& view,
                       const vb::Matrix4x4& projection) {
    const vb::Rect whole(0, 0, 1, 1);
    if (!filter.mesh()) return whole;
    const vb::Bounds& local = filter.mesh()->bounds();
    // The rectangle starts inside out, with its low edge at 1 and its high edge at 0, so that the
    // corners pull both edges into place.
    float x0 = 1, y0 = 1, x1 = 0, y1 = 0;
    for (const Vector3& k : CameraUtility::CubeCornerOffsets()) {
        const Vector3 eye = view.MultiplyPoint3x4(localToWorld.MultiplyPoint3x4(local.center() + Vector3::Scale(local.extents(), k)));
        // In eye space the view looks along -Z, so a z above -0.001 is level with the camera or
        // behind it. The division by clip.w below would then blow up or mirror the corner.
        if (eye.z > -1e-3f) return whole;
        const vb::Vector4 clip = projection * vb::Vector4(eye, 1.0f);
        // Division by w gives -1 to 1 across the view, then half of it plus 0.5 gives 0 to 1. With
        // clip.x = 1 and clip.w = 2 the result is 0.5 * 0.5 + 0.5 = 0.75.
        const float x = clip.x / clip.w * 0.5f + 0.5f, y = clip.y / clip.w * 0.5f + 0.5f;
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    // Each high edge is clamped from the already clamped low edge, so a size cannot be negative. A
    // box right of the view, x from 1.2 to 1.5, leaves x0 at 1 and brings x1 down to 1: width 0.
    x0 = std::clamp(x0, 0.0f, 1.0f), x1 = std::clamp(x1, x0, 1.0f);
    y0 = std::clamp(y0, 0.0f, 1.0f), y1 = std::clamp(y1, y0, 1.0f);
    return vb::Rect::MinMaxRect(x0, y0, x1, y1);
}

vb::Rect Intersection(const vb::Rect& a, const vb::Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    // Rectangles that do not meet give size zero, not a negative one: x ranges 0 to 0.3 and 0.5 to
    // 1 give x0 = 0.5 and a right edge of max(0.5, 0.3) = 0.5.
    return vb::Rect::MinMaxRect(x0, y0, std::max(x0, std::min(a.xMax(), b.xMax())), std::max(y0, std::min(a.yMax(), b.yMax())));
}

// The angle in degrees, from 0 to 180. A zero vector gives 0, so in WantedQuality a camera exactly
// at the portal counts as facing it squarely.
float UnsignedAngle(const Vector3& a, const Vector3& b) {
    const float lengths = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
    if (lengths < 1e-15f) return 0.0f;
    // Rounding can push the cosine of parallel vectors slightly past 1, where acos returns NaN,
    // hence the clamp.
    return std::acos(std::clamp(Vector3::Dot(a, b) / lengths, -1.0f, 1.0f)) * (180.0f / 3.14159265358979f);
}

}  // namespace

Portal::Portal() = default;
Portal::~Portal() = default;

void Portal::Serialize(vb::FieldIO& io) {
    io("_isLinkedToWormhole", _isLinkedToWormhole);
    io("_wormhole", _wormhole);
    io("_isInsideWormhole", _isInsideWormhole);
    io("_cameraTypeOverride", _cameraTypeOverride);
    io("_linkedPortal", _linkedPortal);
    io("_renderCamera", _renderCamera);
    io("_portalScreen", _portalScreen);
    io("_screenMeshFilter", _screenMeshFilter);
    io("_invertedTransform", _invertedTransform);
    io("_vfxContainer", _vfxContainer);
    io("_appearVFX", _appearVFX);
    io("_overideDefaultFarClipPlaneDistance", _overideDefaultFarClipPlaneDistance);
    io("_newClippingPlaneDistance", _newClippingPlaneDistance);
    io("_portalBack", _portalBack);
    io("_matchMainCameraCullingMask", _matchMainCameraCullingMask);
}

// Collects all the problems instead of stopping at the first. A missing _linkedPortal is not among
// them, since a portal tied to the wormhole gets its partner in OnEnable. The messages repeat the
// keys used in Serialize, so a renamed key has to change in both places.
void Portal::CheckData(std::vector<std::string>& problems) const {
    if (!_renderCamera) problems.emplace_back("field '_renderCamera': no camera set");
    if (!_portalScreen) problems.emplace_back("field '_portalScreen': no screen set");
    if (!_screenMeshFilter) problems.emplace_back("field '_screenMeshFilter': no mesh filter set");
    if (!_invertedTransform) problems.emplace_back("field '_invertedTransform': no transform set");
    if (_isInsideWormhole && !_wormhole) problems.emplace_back("field '_wormhole': inside the wormhole but none set");
}

// Falls back to a default configuration, built on first use and kept for later calls; the
// const_cast is there because readers are const. Once SetUp has found the real configuration this
// returns a different object, so a reference taken earlier should not be kept.
const PortalsConfig& Portal::Config() const {
    if (_portalsConfig) return *_portalsConfig;
    if (!_defaultConfig) const_cast<Portal*>(this)->_defaultConfig = std::make_unique<PortalsConfig>();
    return *_defaultConfig;
}

// ---------------------------------------------------------------------------------------------------
// Lifecycle

void Portal::OnEnable() {
    // A size near zero means "not recorded yet", so the sizes are taken once. Taken again at each
    // enable, a screen caught partway through its appear animation would have its shrunken scale
    // stored as the full one.
    if (_portalInitialSize.sqrMagnitude() < kTinySquared) _portalInitialSize = transform()->localScale();
    if (vb::MeshRenderer* screen = _portalScreen.get();
        screen && _portalScreenInitialSize.sqrMagnitude() < kTinySquared)
        _portalScreenInitialSize = screen->transform()->localScale();

    if (_isLinkedToWormhole) {
        // OnEnable can run before SetUp has filled _gameController, hence the direct lookup.
        GameController* game = _gameController ? _gameController.get() : Service<GameController>::Get();
        if (::Pellow::Wormhole* wormhole = game ? game->Wormhole() : nullptr) {
            // The pair is linked only when the wormhole's portal really is a Portal. Both
            // directions are set, because each end reads the other's inverted transform, camera
            // and screen.
            if (auto* exit = dynamic_cast<Portal*>(wormhole->Portal())) {
                SetLinkedPortal(exit);
                exit->SetLinkedPortal(this);
            }
            // Done after linking, so that whatever wakes with the wormhole finds the pair
            // complete. It happens even when no link could be made.
            wormhole->gameObject()->SetActive(true);
        }
    }
    // Has to follow the recording of _portalScreenInitialSize above: the animation sets the
    // screen's scale to zero and grows it back to that size.
    PlayAppearAnimation();
}

void Portal::Start() { SetUp(); }

void Portal::SetUp() {
    // A second run would subscribe to the events again and replace the screen's material, so
    // repeated calls end here.
    if (_setUp) return;
    _setUp = true;
    // 1. Services and configurations.
    if (!_gameController) _gameController = Service<GameController>::Get();
    // Without a ConfigFinder the portal still works: Config() supplies the defaults. A
    // configuration that is already set is kept.
    if (ConfigFinder* configs = ConfigFinder::Instance()) {
        if (!_portalsConfig) _portalsConfig = configs->PortalsConfig();
        _debugConfig = configs->DebugConfig();
    }
    _levelTarget = gameObject()->GetComponent<LevelTarget>();
    // 2. The camera's visuals.
    vb::Camera* camera = _renderCamera.get();
    if (camera) _portalVisualsVolumeRenderer = camera->gameObject()->GetComponent<::Pellow::PortalVisualsVolumeRenderer>();
    // Reported but not fatal: without this component DrawLevel sets the camera's projection and
    // clipping itself.
    if (!_portalVisualsVolumeRenderer) vb::Log::Error("No PortalVisualsVolumeRenderer component found on Portal RenderCamera!");
    // 5. The main camera (taken before the mask is copied from it).
    if (!_mainCamera) {
        if (GameController* game = _gameController.get())
            if (MainCameraController* controller = game->CameraController()) _mainCamera = controller->Camera();
        if (!_mainCamera) _mainCamera = vb::Camera::main();
    }
    // Also not fatal: while no main camera is set, PositionCamera and UpdateRenderTexture return
    // without effect and Render stops before drawing.
    if (!_mainCamera) vb::Log::Error("Main Camera is NULL");
    // 3. Layers: the render camera never draws blob shadows. It draws only on demand.
    if (camera) {
        // The copy replaces the whole mask, so it comes before the blob shadow bit is cleared. The
        // other way round the copy could bring that bit back.
        if (_matchMainCameraCullingMask && _mainCamera) camera->SetCullingMask(_mainCamera->cullingMask());
        const int blob = vb::Layers::NameToLayer("BlobShadows");
        // A negative index is passed over, since shifting by it is undefined. With index 3, 1 << 3
        // is 8 and the inverted mask clears just that bit.
        if (blob >= 0) camera->SetCullingMask(camera->cullingMask() & ~(1 << blob));
        camera->SetEnabled(false);
    }
    // 4. Free textures for the first fetches.
    SetupRenderTextures();
    // 6. Traveller lists start empty.
    _trackedTravellers.clear();
    _trackedPropTravellers.clear();
    // 7. The reset and the pool's events.
    if (GameController* game = _gameController.get())
        _resetSubscription = game->OnResetGame.Subscribe(this, [this] { OnReset(); });
    // Comes after SetupRenderTextures, so events the pool may raise while this portal sets up its
    // textures do not reach it halfway through.
    SubscribeToPool();
    // 8. The far plane.
    SetCameraClippingPlane(false);
    // 9. The screen's own copy of the screen material, shown.
    if (vb::MeshRenderer* screen = _portalScreen.get()) {
        std::shared_ptr<vb::Material> material;
        // A shader named in the configuration wins, then a clone of the screen's present material,
        // then the built-in name. The portal needs a material of its own because SetScreenTexture
        // and SetScreenMask write into it: with a shared one, one portal's picture would show up
        // on another's screen.
        const std::string& shaderName = Config().PortalScreenMaterial;
        if (!shaderName.empty())
            material = std::make_shared<vb::Material>(shaderName);
        else if (screen->material())
            material = screen->material()->Clone();
        else
            material = std::make_shared<vb::Material>("Portal/Screen");
        // A material made from a shader name does not carry the screen's colour, so it is copied
        // while the old material is still on the screen.
        if (screen->material()) material->SetColor(screen->material()->color());
        material->SetInt("displayMask", 1);
        screen->SetMaterial(material);
    }
    // 10. Both ends of a pair have the same scale.
    if (Portal* partner = _linkedPortal.get())
        if ((partner->transform()->localScale() - transform()->localScale()).sqrMagnitude() >= kTinySquared)
            vb::Log::Error("Portal scales shouldn't be modified/inconsistent!");
}

void Portal::SubscribeToPool() {
    PortalTexturePool& pool = PortalTexturePool::Instance();
    // The pool in use may be the service or a stand-alone instance. Which of the two it was is
    // remembered here, because the subscription numbers mean something only to the events that
    // gave them out.
    _poolService = PortalTexturePool::Service();
    _subscribedToService = _poolService.get() != nullptr;
    // Before textures are destroyed each portal detaches its partner's camera, so a linked pair
    // detaches both. When resolutions change, each portal fetches a new texture for its own
    // camera.
    _preDestroySubscription = pool.PreDestroyEvent().Subscribe(this, [this] { ClearLinkedCameraTargetTexture(); });
    _resolutionsSubscription = pool.ResolutionsEvent().Subscribe(this, [this] { UpdateRenderTexture(); });
    _subscribed = true;
}

void Portal::UnsubscribeFromPool() {
    if (!_subscribed) return;
    // Cleared first, so that a second call does nothing and cannot remove a number twice.
    _subscribed = false;
    // The events of the pool subscribed to, if it still lives.
    vb::Event<>* preDestroy = nullptr;
    vb::Event<>* resolutions = nullptr;
    // Three cases: the service subscribed to is alive and is used; there was no service and the
    // stand-alone pool is used if it exists; or the service has gone, both pointers stay null and
    // there is nothing left to unsubscribe from.
    if (RenderTextureService* service = _poolService.get()) {
        preDestroy = &service->OnPreRenderTextureDestroy;
        resolutions = &service->OnTextureResolutionsUpdated;
    } else if (!_subscribedToService && PortalTexturePool::Exists()) {
        preDestroy = &PortalTexturePool::Instance().OnPreRenderTextureDestroy;
        resolutions = &PortalTexturePool::Instance().OnTextureResolutionsUpdated;
    }
    if (preDestroy) preDestroy->Unsubscribe(_preDestroySubscription);
    if (resolutions) resolutions->Unsubscribe(_resolutionsSubscription);
}

// The handlers capture this, so they have to be removed before the portal goes. A later reset or
// pool event would otherwise call into a destroyed object.
void Portal::OnDestroy() {
    if (GameController* game = _gameController.get()) game->OnResetGame.Unsubscribe(_resetSubscription);
    UnsubscribeFromPool();
}

// The camera comes first, from the main camera's current pose; travellers are moved afterwards.
// Both steps return at once when there is no partner.
void Portal::LateUpdate() {
    PositionCamera();
    HandleTravellers();
    if (_debugConfig) DrawDebug();
}

void Portal::DrawDebug() const {
    // The caller has checked that _debugConfig is set.
    const DebugConfig& debug = *_debugConfig;
    const Vector3 position = transform()->position();
    if (debug.DrawPortalLineToPortalCamera)
        if (vb::Camera* main = _mainCamera.get())
            vb::Draw::Ray(position, NormalisedOrZero(main->transform()->position() - position) * 5.0f, vb::Color(1, 0, 1, 1));
    if (debug.DrawThroughPortalUp) vb::Draw::Ray(position, GetThroughPortalUp(), vb::Color(0, 1, 1, 1));
    if (debug.DrawPortalAxis) vb::Draw::Ray(position, Axis() * 6.0f, vb::Color::blue());
    if (debug.DrawPortalDirectionRay) vb::Draw::Ray(position, transform()->forward() * 2.0f, vb::Color::red());
    if (debug.DrawPortalRenderCameraPosition)
        if (vb::Camera* camera = _renderCamera.get()) vb::Draw::WireSphere(camera->transform()->position(), 0.4f, vb::Color::yellow());
    if (debug.DrawLineToLinkedPortal)
        if (Portal* partner = _linkedPortal.get()) vb::Draw::Line(position, partner->transform()->position(), vb::Color::green());
    if (debug.DrawPortalEntryExitText) {
        // Indexed by the number of the rendering mode, so the entries must follow the order of the
        // enum, and a new mode needs an entry here or the read runs past the end.
        static const char* const cModeIcons[] = {"PortalHighQuality", "PortalMediumQuality", "PortalLowQuality",
                                                 "PortalNotRendering", "PortalNotRendering"};
        vb::Draw::Label(position, cModeIcons[static_cast<int>(_portalRenderingMode)]);
    }
    if (debug.DrawPortalProximity) {
        vb::Draw::WireSphere(position, Config().PortalMinDistanceForProximity, vb::Color::green());
        vb::Draw::WireSphere(position, Config().PortalMaxDistanceForProximity, vb::Color::red());
    }
}

// Puts the portal back to its state at the start of a level. The screen is rescaled because
// ExpandPortalScreen may have left it enlarged. The lists are emptied directly, without the
// ExitPortalThreshold call that a traveller gets when it leaves by itself.
void Portal::OnReset() {
    if (vb::MeshRenderer* screen = _portalScreen.get()) screen->transform()->SetLocalScale(_portalScreenInitialSize);
    _trackedTravellers.clear();
    _trackedPropTravellers.clear();
    SetCameraClippingPlane(false);
}

void Portal::SetParts(vb::Camera* renderCamera, vb::MeshRenderer* screen, vb::Transform* invertedTransform,
                      vb::GameObject* portalBack, vb::GameObject* vfxContainer) {
    _renderCamera = renderCamera;
    _portalScreen = screen;
    // The mesh filter is taken from the screen's own object, so the box used for visibility tests
    // matches what is drawn.
    _screenMeshFilter = screen ? screen->gameObject()->GetComponent<vb::MeshFilter>() : nullptr;
    _invertedTransform = invertedTransform;
    _portalBack = portalBack;
    _vfxContainer = vfxContainer;
    // Recording the size here means OnEnable finds it set and keeps it. Without a screen the
    // earlier value stays.
    if (screen) _portalScreenInitialSize = screen->transform()->localScale();
}

void Portal::SetInsideWormhole(bool inside, ::Pellow::Wormhole* wormhole) {
    _isInsideWormhole = inside;
    _wormhole = wormhole;
}

// A camera given before SetUp is kept, since SetUp looks for one only when none is set.
void Portal::SetMainCamera(vb::Camera* camera) { _mainCamera = camera; }

// ---------------------------------------------------------------------------------------------------
// What the figure reads

LevelTarget* Portal::GetLevelTarget() const {
    // The cached component is there once SetUp has run. Before that it is looked up on each call,
    // and not stored because this method is const.
    if (_levelTarget) return _levelTarget.get();
    return gameObject()->GetComponent<LevelTarget>();
}

IPortalPassage* Portal::LinkedPortal() const { return _linkedPortal.get(); }

IWormholeEntry* Portal::Wormhole() const { return _wormhole.get(); }

::Pellow::Wormhole* Portal::WormholeComponent() const { return _wormhole.get(); }

// Null when the character's entry portal is not a Portal, so callers test the result before using
// it.
Portal* Portal::EntryPortalOf(const Character& character) {
    return dynamic_cast<Portal*>(character.EntryPortalBeingTraveledThrough());
}

// The partner's texture is what this portal's screen shows; the portal's own _viewTexture appears
// on the partner's screen.
std::shared_ptr<vb::RenderTexture> Portal::LinkedViewTexture() const {
    Portal* partner = _linkedPortal.get();
    return partner ? partner->_viewTexture : nullptr;
}

// Flattened first and normalised after, so the result has length 1, or is zero for a portal that
// faces straight up or down.
Vector3 Portal::Axis() const { return NormalisedOrZero(Flattened(transform()->forward())); }

// Unlike Axis this keeps the portal's tilt. HandleTravellers measures against this plane to decide
// when a traveller is clear of the portal.
vb::Plane Portal::Plane() const {
    const Vector3 normal = NormalisedOrZero(transform()->forward());
    vb::Plane plane;
    plane.SetNormalAndPosition(normal, transform()->position());
    return plane;
}

// ---------------------------------------------------------------------------------------------------
// Setters

void Portal::SetLinkedPortal(Portal* portal) { _linkedPortal = portal; }

// Only stores the flags. Render turns the first into a rendering mode, and the second lowers the
// resolution in WantedQuality and slows down the partner's redrawing.
void Portal::SetPortalAsVisableToACamera(bool shouldRender, bool visibleByRecursionOnly) {
    _isPortalVisableToACamera = shouldRender;
    _visibleByRecursionOnly = visibleByRecursionOnly;
}

void Portal::PortalInsideVisualsConfigVolume(bool isInside, const GraphicsConfig* graphicsConfig) {
    // Leaving needs no configuration, so the argument is ignored here. Entering with a null one
    // changes nothing, and the portal stays in whatever volume it was in.
    if (!isInside) {
        _graphicsVolume = nullptr;
        _isInsideCameraVolume = false;
        if (auto* visuals = _portalVisualsVolumeRenderer.get()) visuals->UseCameraVisualsVolume(false, nullptr);
        return;
    }
    if (!graphicsConfig) return;
    if (auto* visuals = _portalVisualsVolumeRenderer.get()) visuals->UseCameraVisualsVolume(true, graphicsConfig);
    _graphicsVolume = graphicsConfig;
    _isInsideCameraVolume = true;
}

void Portal::SetCameraClippingPlane(bool matchMainCamera) {
    // Inside a visuals volume the far plane is left as it is. Without a partner there is nothing
    // to film.
    if (!_linkedPortal || _isInsideCameraVolume) return;
    vb::Camera* camera = _renderCamera.get();
    if (!camera) return;
    // The main camera's distance wins if asked for, then this portal's own override, then the
    // configured default. A request to match falls through to the other two when no main camera is
    // set.
    if (matchMainCamera && _mainCamera)
        camera->SetFarClipPlane(_mainCamera->farClipPlane());
    else if (_overideDefaultFarClipPlaneDistance)
        camera->SetFarClipPlane(_newClippingPlaneDistance);
    else
        camera->SetFarClipPlane(Config().PortalCameraDefaultFarClippingPlane);
}

void Portal::ExpandPortalScreen(float size) {
    // The factor runs from 1 at size 0 to 2.5 at size 1. It is applied to the initial size and not
    // the current one, so calls in successive frames do not multiply up.
    if (vb::MeshRenderer* screen = _portalScreen.get())
        screen->transform()->SetLocalScale(_portalScreenInitialSize * (1.0f + 1.5f * size));
    if (Portal* partner = _linkedPortal.get())
        if (vb::GameObject* vfx = partner->_vfxContainer.get()) vfx->SetActive(false);
}

// Undoes ExpandPortalScreen. The partner's effects are switched on whatever state they were in
// before.
void Portal::ResetPortalScreen() {
    if (vb::MeshRenderer* screen = _portalScreen.get()) screen->transform()->SetLocalScale(_portalScreenInitialSize);
    if (Portal* partner = _linkedPortal.get())
        if (vb::GameObject* vfx = partner->_vfxContainer.get()) vfx->SetActive(true);
}

// ---------------------------------------------------------------------------------------------------
// Mapping

std::pair<Vector3, Quaternion> Portal::GetTeleportedPositionAndRotation(const Vector3& position,
                                                                        const Quaternion& rotation) const {
    Portal* partner = _linkedPortal.get();
    vb::Transform* inverted = partner ? partner->_invertedTransform.get() : nullptr;
    // Without a partner, or without its inverted transform, the input comes back unchanged, so the
    // mapping methods can be called on an unlinked portal.
    if (!inverted) return {position, rotation};
    // Read from right to left: the pose is taken into this portal's local space, then placed at
    // the same local pose under the partner's inverted transform. With unit scales, a point at
    // local (0, 0, 1) ends up one unit along the inverted transform's forward.
    const vb::Matrix4x4 m = inverted->localToWorldMatrix() * transform()->worldToLocalMatrix() *
                            vb::Matrix4x4::TRS(position, rotation, Vector3::one());
    return {m.GetPosition(), RotationOf(m)};
}

Vector3 Portal::GetTeleportedPosition(const Vector3& position) const {
    return GetTeleportedPositionAndRotation(position, Quaternion::identity()).first;
}

Quaternion Portal::GetTeleportedRotation(const Quaternion& rotation) const {
    return GetTeleportedPositionAndRotation(Vector3::zero(), rotation).second;
}

// Rotates only: the offset between the ends is left out and the length is kept, as suits
// velocities. A difference in scale is not applied either.
Vector3 Portal::GetTeleportedVector(const Vector3& vector) const {
    return GetTeleportedRotation(Quaternion::identity()) * vector;
}

// The result has length 1 whatever the length of the input. With toTarget it is also turned about
// the world's up axis so that it heads for the target after the partner's; without such a target
// it stays as mapped.
Vector3 Portal::GetTeleportedDirection(const Vector3& direction, bool toTarget) const {
    const Quaternion r = GetTeleportedRotation(Quaternion::LookRotation(direction, Vector3::up()));
    Vector3 result = r * Vector3::forward();
    if (toTarget) {
        LevelTarget* target = _linkedPortal ? _linkedPortal->GetLevelTarget() : nullptr;
        if (target && target->NextTarget())
            result = Quaternion::AngleAxis(GetTeleportedDirectionAngleDifferenceToTarget(direction), Vector3::up()) * result;
    }
    return result;
}

Quaternion Portal::GetTeleportedDirection(const Quaternion& rotation, bool toTarget) const {
    const Quaternion r = GetTeleportedRotation(rotation);
    if (toTarget) {
        LevelTarget* target = _linkedPortal ? _linkedPortal->GetLevelTarget() : nullptr;
        // The correction multiplies from the left, so it turns about the world's up axis. From the
        // right it would turn about the mapped rotation's own up axis and tilt the result on a
        // sloping portal.
        if (target && target->NextTarget())
            return Quaternion::AngleAxis(GetTeleportedDirectionAngleDifferenceToTarget(rotation * Vector3::forward()),
                                         Vector3::up()) *
                   r;
    }
    return r;
}

// The turn, in degrees about world up, that brings a direction mapped through the portal onto the
// line from the partner to the next target. Zero when there is no next target, which leaves the
// direction as it is.
float Portal::GetTeleportedDirectionAngleDifferenceToTarget(const Vector3& direction) const {
    Portal* partner = _linkedPortal.get();
    LevelTarget* target = partner ? partner->GetLevelTarget() : nullptr;
    LevelTarget* next = target ? target->NextTarget() : nullptr;
    if (!next) return 0.0f;
    const Vector3 partnerPosition = partner->transform()->position();
    // For a hoop the aim transform is first moved to the dunk position worked out for a flight
    // from the partner. So this call changes the scene although it is const, and the lines below
    // read the moved point.
    if (auto* hoop = next->gameObject()->GetComponent<BasketballHoop>())
        if (vb::Transform* aim = next->TargetTransform()) {
            const Vector3 centre = hoop->HoopCenter();
            aim->SetPosition(TrajectoryPredictor::CalculateOptimumDunkPosition(centre, NormalisedOrZero(centre - partnerPosition)));
        }
    const Vector3 aimPoint = next->TargetTransform() ? next->TargetTransform()->position() : next->transform()->position();
    // Both directions lose their height before being compared, so the result corrects the heading
    // and leaves the pitch alone.
    const Vector3 d = Flattened(NormalisedOrZero(aimPoint - partnerPosition));
    const Quaternion r = GetTeleportedRotation(Quaternion::LookRotation(direction, Vector3::up()));
    const Vector3 f = Flattened(r * Vector3::forward());
    // SignedAngle runs from the target's direction to the current one, and the minus sign turns it
    // round: if f lies 30 degrees past d, the result is -30, which brings f back onto d.
    return -Vector3::SignedAngle(d, f, Vector3::up());
}

// Takes the portal's own up as reference, so the result follows the portal's roll.
// GetThroughAxisTilt takes world up instead, to measure how far the passage leans things over.
Quaternion Portal::GetThroughAxisRotation(const Vector3& direction) const {
    return GetTeleportedRotation(Quaternion::LookRotation(NormalisedOrZero(direction), transform()->up()));
}

float Portal::GetThroughAxisTilt(const Vector3& direction) const {
    const Quaternion r = GetTeleportedRotation(Quaternion::LookRotation(NormalisedOrZero(direction), Vector3::up()));
    // Zero or negative: 0 when upright stays upright through the portal, -90 when it comes out
    // lying on its side.
    return -UnsignedAngle(r * Vector3::up(), Vector3::up());
}

Vector3 Portal::GetThroughPortalUp() const {
    Portal* partner = _linkedPortal.get();
    if (!partner) return Vector3::up();
    // The partner does the mapping, so world up is carried from its side to this one. This relies
    // on the partner being linked back: otherwise its mapping returns the input and the result is
    // plain world up.
    return partner->GetTeleportedRotation(Quaternion::identity()) * Vector3::up();
}

Vector3 Portal::GetThroughPortalUpFlattenedOnPlane() const {
    const Vector3 position = transform()->position();
    // The tip of the up vector is dropped onto the portal's plane, and the direction runs from the
    // portal to that foot point.
    const Vector3 q = Plane().ClosestPointOnPlane(position + GetThroughPortalUp());
    const Vector3 d = NormalisedOrZero(q - position);
    // When up is perpendicular to the plane the foot point falls on the portal itself and no
    // direction is left. The portal's own up stands in for it.
    return d.sqrMagnitude() < kTinySquared ? transform()->up() : d;
}

Vector3 Portal::GetDirectionFlattenedOnPlane(const Vector3& direction) const {
    const Vector3 position = transform()->position();
    // There is no fallback here: a direction straight along the portal's normal gives a zero
    // vector, which callers have to expect.
    return NormalisedOrZero(Plane().ClosestPointOnPlane(position + direction) - position);
}

// 1 is the side the screen faces, -1 the side behind it, 0 exactly in the plane. The portal's own
// transform serves when there is no screen.
int Portal::SideOfPortal(const Vector3& position) const {
    vb::Transform* screen = _portalScreen ? _portalScreen->transform() : transform();
    return Sign(Vector3::Dot(position - screen->position(), screen->forward()));
}

bool Portal::SameSideOfPortal(const Vector3& a, const Vector3& b) const { return SideOfPortal(a) == SideOfPortal(b); }

// ---------------------------------------------------------------------------------------------------
// Rendering

void Portal::PlayAppearAnimation() {
    if (vb::ParticleSystem* vfx = _appearVFX.get()) vfx->Play();
    vb::MeshRenderer* screen = _portalScreen.get();
    if (!screen) return;
    // Set to zero at once, so the screen does not flash at full size before the tween's first
    // step.
    screen->transform()->SetLocalScale(Vector3::zero());
    auto tween = vb::DOScale(screen->transform(), _portalScreenInitialSize, _isLinkedToWormhole ? 0.7f : 1.5f);
    tween->SetEase(_isLinkedToWormhole ? vb::Ease::OutBack : vb::Ease::OutElastic);
}

void Portal::SetupRenderTextures() {
    PortalTexturePool& pool = PortalTexturePool::Instance();
    pool.CreateNewRenderTextureData(Quality::High);
    pool.CreateNewRenderTextureData(Quality::Medium);
    pool.CreateNewRenderTextureData(Quality::Low);
}

Portal::Quality Portal::WantedQuality() const {
    vb::Camera* main = _mainCamera.get();
    if (!main) return Quality::Low;
    const PortalsConfig& config = Config();
    const Vector3 toMain = main->transform()->position() - transform()->position();
    // Distance as a percentage of the configured maximum: 15 units with a maximum of 60 gives 25,
    // and the thresholds below are in the same unit.
    const float d = toMain.magnitude() / config.RenderTextureMaxDistance * 100.0f;
    vb::Transform* screen = _portalScreen ? _portalScreen->transform() : transform();
    // The angle between the screen's forward and the line to the main camera. A screen seen at a
    // steep angle fills little of the picture, so past the limit the low resolution is used even
    // close by.
    const float a = UnsignedAngle(screen->forward(), toMain);
    if (d < config.HightResDistancePercentage && a < config.LowQualityAngle && !_visibleByRecursionOnly)
        return Quality::High;
    if (config.HightResDistancePercentage < d && d < config.MediumResDistancePercentage && a < config.LowQualityAngle &&
        !_visibleByRecursionOnly)
        return Quality::Medium;
    return Quality::Low;
}

// Sets a rough pose for the render camera and decides whether this screen's picture needs a
// texture of another resolution. That picture is the partner's _viewTexture, so the swap below
// changes the partner's state and not this portal's own texture.
void Portal::PositionCamera() {
    Portal* partner = _linkedPortal.get();
    vb::Camera* main = _mainCamera.get();
    if (!partner || !main) return;
    if (vb::Camera* camera = _renderCamera.get()) {
        const Vector3 forward = main->transform()->forward();
        // As far back from this portal, along the main camera's direction, as the main camera is
        // from the partner: 8 units there gives 8 units here. Render replaces it with the exact
        // mapped poses when it draws.
        camera->transform()->SetPositionAndRotation(
            transform()->position() -
                forward * Vector3::Distance(partner->transform()->position(), main->transform()->position()),
            Quaternion::LookRotation(forward, Vector3::up()));
    }
    const Quality wanted = WantedQuality();
    const RenderingMode wantedMode = wanted == Quality::High     ? RenderingMode::HighRes
                                     : wanted == Quality::Medium ? RenderingMode::MediumRes
                                                                 : RenderingMode::LowRes;
    // A swap only from another resolution or from CanRender. A screen that has never had a texture
    // gets one in any mode but NotRendering (else a portal seen close from its first frame stays blank).
    const bool noTexture = !partner->_viewTexture;
    const bool swap = _portalRenderingMode == RenderingMode::CanRender ||
                      (_portalRenderingMode != RenderingMode::NotRendering &&
                       (_portalRenderingMode != wantedMode || noTexture));
    // In the usual frame the mode already matches and the texture is kept, so the pool is not
    // asked again.
    if (!swap) return;
    PortalTexturePool& pool = PortalTexturePool::Instance();
    if (partner->_viewTexture) {
        // The partner's camera lets go of the texture before the pool gets it back, so no camera
        // still draws into a texture that may be handed to someone else. It is returned before the
        // fetch, so the pool can count it as free.
        ClearLinkedCameraTargetTexture();
        pool.RemoveTextureFromUse(partner->_viewTexture);
    }
    // The new texture goes to three places: the partner's field, the partner's camera that draws
    // it and this screen that shows it. If one were missed, the screen would show a picture that
    // is no longer drawn.
    partner->_viewTexture = pool.FetchRenderTexture(wanted);
    if (vb::Camera* partnerCamera = partner->_renderCamera.get()) partnerCamera->SetTargetTexture(partner->_viewTexture);
    SetScreenTexture(partner->_viewTexture);
    // Storing the mode ends CanRender, so the swap is not repeated in the next frame.
    _portalRenderingMode = wantedMode;
}

// The partner also calls this, from UpdateRenderTexture, to put its newly fetched texture on this
// screen.
void Portal::SetScreenTexture(const std::shared_ptr<vb::RenderTexture>& texture) {
    if (vb::MeshRenderer* screen = _portalScreen.get())
        if (vb::Material* m = screen->material()) m->SetTexture("_MainTex", texture);
}

// 1 shows the picture, 0 masks it.
void Portal::SetScreenMask(int mask) {
    if (vb::MeshRenderer* screen = _portalScreen.get())
        if (vb::Material* m = screen->material()) m->SetInt("displayMask", mask);
}

// Runs when the pool's resolutions change. Unlike PositionCamera it replaces this portal's own
// texture, judges by distance alone, and hands the result to the partner's screen. In a linked
// pair each end does this, so both screens are served.
void Portal::UpdateRenderTexture() {
    vb::Camera* main = _mainCamera.get();
    if (!main) return;
    const PortalsConfig& config = Config();
    const float d = Vector3::Distance(main->transform()->position(), transform()->position()) /
                    config.RenderTextureMaxDistance * 100.0f;
    Quality quality = Quality::Low;
    RenderingMode mode = RenderingMode::LowRes;
    if (d < config.HightResDistancePercentage) {
        quality = Quality::High;
        mode = RenderingMode::HighRes;
    } else if (config.HightResDistancePercentage < d && d < config.MediumResDistancePercentage) {
        quality = Quality::Medium;
        mode = RenderingMode::MediumRes;
    }
    _viewTexture = PortalTexturePool::Instance().FetchRenderTexture(quality);
    _portalRenderingMode = mode;
    if (vb::Camera* camera = _renderCamera.get()) {
        camera->SetTargetTexture(_viewTexture);
        // At the highest quality level the camera also produces a depth texture.
        if (vb::QualitySettings::GetQualityLevel() == 3)
            camera->SetDepthTextureMode(camera->depthTextureMode() | vb::DepthTextureMode::Depth);
    }
    if (Portal* partner = _linkedPortal.get()) partner->SetScreenTexture(_viewTexture);
}

// Acts on the partner's camera, the one that draws what this screen shows. Called before that
// texture is destroyed or goes back to the pool.
void Portal::ClearLinkedCameraTargetTexture() {
    if (Portal* partner = _linkedPortal.get())
        if (vb::Camera* camera = partner->_renderCamera.get()) camera->SetTargetTexture(nullptr);
}

void Portal::UpdateCameraNearPlane() {
    vb::Camera* camera = _renderCamera.get();
    vb::MeshRenderer* screen = _portalScreen.get();
    // Needs the camera already at its final pose, since the distance is measured from there.
    // Callers move the camera first.
    if (!camera || !screen) return;
    const float distance = Vector3::Distance(camera->transform()->position(), screen->transform()->position());
    // The inner max keeps the clamp's upper limit from falling below its lower one, which would be
    // undefined. With a far plane at 100, a distance of 7.5 gives 7.5 and one of 0.002 gives 0.01.
    camera->SetNearClipPlane(std::clamp(distance, 0.01f, std::max(0.01f, camera->farClipPlane())));
}

// Draws the view that the partner's screen shows. The steps before the drawing update this
// portal's mode and leave early where no picture is needed; the rest changes the partner's
// material and this portal's screen for a while and puts both back at the end.
void Portal::Render() {
    Portal* partner = _linkedPortal.get();
    // 1. Visibility bookkeeping.
    if (_isPortalVisableToACamera && _portalRenderingMode == RenderingMode::NotRendering)
        _portalRenderingMode = RenderingMode::CanRender;
    else if (!_isPortalVisableToACamera && _portalRenderingMode != RenderingMode::NotRendering) {
        // A portal that comes into view is set to CanRender above, which makes the next
        // PositionCamera fetch a texture. Here, out of view, its screen is masked; the partner's
        // Render sets the mask back to 1 after drawing the view for it.
        _portalRenderingMode = RenderingMode::NotRendering;
        SetScreenMask(0);
    }
    // Comes after the bookkeeping, so the mode follows visibility even while the portal is
    // unlinked.
    if (!partner) return;
    // 2. A partner seen only through other portals is redrawn every so many frames.
    if (partner->_visibleByRecursionOnly) {
        // With a setting of 3, two calls return here and the third draws and restarts the count.
        if (++_recursiveRenderingFrameCount < Config().RecursivePortalRenderingFrameRender) return;
        _recursiveRenderingFrameCount = 0;
    }
    // 3. Neither end is seen.
    if (_portalRenderingMode == RenderingMode::NotRendering &&
        partner->_portalRenderingMode == RenderingMode::NotRendering)
        return;
    // 4.
    vb::Camera* main = _mainCamera.get();
    if (!main) {
        vb::Log::Error("Main Camera is NULL");
        return;
    }
    vb::Camera* camera = _renderCamera.get();
    vb::Transform* partnerInverted = partner->_invertedTransform.get();
    if (!camera || !partnerInverted) return;
    // 5. The poses, outermost first, stored deepest first.
    const int n = Config().PortalRecursionLimit;
    // A limit of zero means no views at all. A negative one would turn into a huge vector size in
    // the casts below.
    if (n <= 0) return;
    std::vector<Vector3> positions(static_cast<size_t>(n));
    std::vector<Quaternion> rotations(static_cast<size_t>(n));
    // Index of the deepest view found so far; entries below it stay unset and must not be read. It
    // starts at n, one past the end, and drops by one with each pose.
    int start = n;
    vb::Matrix4x4 m = main->transform()->localToWorldMatrix();
    // One step carries a pose from the partner's side to this side. Applying it again to the
    // result gives the view inside the view, so after i + 1 steps m is the pose at depth i.
    const vb::Matrix4x4 step = transform()->localToWorldMatrix() * partnerInverted->worldToLocalMatrix();
    vb::MeshFilter* ownFilter = _screenMeshFilter.get();
    vb::MeshFilter* partnerFilter = partner->_screenMeshFilter.get();
    for (int i = 0; i < n; ++i) {
        // The overlap test looks from the camera's present pose, the one set in the previous
        // round. If the two screens do not overlap from there, no further view shows through and
        // the recursion ends. The outermost view skips the test.
        if (i > 0 && (!ownFilter || !partnerFilter || !CameraUtility::BoundsOverlap(*ownFilter, *partnerFilter, *camera)))
            break;
        m = step * m;
        // The order is reversed: with n = 3 the outermost view goes to index 2, the next to 1 and
        // the deepest to 0.
        const int index = n - 1 - i;
        positions[static_cast<size_t>(index)] = m.GetPosition();
        rotations[static_cast<size_t>(index)] = RotationOf(m);
        camera->transform()->SetPositionAndRotation(positions[static_cast<size_t>(index)],
                                                    rotations[static_cast<size_t>(index)]);
        start = index;
    }
    // 6. The partner's screen is not seen: the camera stays at the deepest pose.
    if (!partner->_isPortalVisableToACamera) return;
    // 7. Every view lands in the view texture, the outermost first. Where the partner's screen shows
    // in a view, it marks the target's stencil instead of sampling anything: the next view in is
    // drawn there alone, from its pose, over the same pixels a sampled copy would have given it. The
    // deepest view shows the partner's screen masked.
    //
    // Where the main camera itself sees the partner's screen, the views are drawn straight into the
    // main camera's image instead, one level deeper each: the screen marks the stencil from the main
    // camera's view (level 1), every view is drawn inside the marks of the one around it, and the
    // screen's own depth is put back, so that the main camera's pass draws over the picture without
    // the screen, covering it only where something stands in front. One image for the frame: no
    // texture is drawn and then sampled. A partner seen only through other portals, and drawing
    // outside the main camera's pass (other cameras, tests), keep the view texture.
    std::shared_ptr<vb::RenderTexture> view = _viewTexture;
    // Tested for direct drawing too, since the texture is put back on the partner's material at
    // the end in either case.
    if (!view || !vb::RenderTexture::Usable(view.get())) return;
    vb::MeshRenderer* ownScreen = _portalScreen.get();
    vb::MeshRenderer* partnerScreen = partner->_portalScreen.get();
    vb::Material* partnerMaterial = partnerScreen ? partnerScreen->material() : nullptr;
    // BeginComposing stands last, so it is not called for a partner that has no screen or is seen
    // only through other portals.
    const bool direct = partnerScreen && !partner->_visibleByRecursionOnly && vb::Renderer::BeginComposing(*main);
    // An empty result means that nothing is known about the openings, and the views are then drawn
    // without limits.
    const std::vector<vb::Rect> regions = OpeningRegions(positions, rotations, start);
    // Views deeper than one that shows through fewer than a couple of pixels add nothing to the
    // picture: the recursion ends at the last view that is seen (the outermost always is).
    const float drawnWidth = static_cast<float>(direct ? main->pixelWidth() : view->width());
    const float drawnHeight = static_cast<float>(direct ? main->pixelHeight() : view->height());
    // Regions are nested, each inside the one around it, so going outwards from the deepest finds
    // the first that is large enough. A width of 0.0005 on an image 1920 pixels wide is 0.96
    // pixels. The test start < n - 1 keeps the outermost view.
    if (!regions.empty())
        while (start < n - 1 && (regions[static_cast<size_t>(start)].width * drawnWidth < cMinDrawnPixels ||
                                 regions[static_cast<size_t>(start)].height * drawnHeight < cMinDrawnPixels))
            ++start;
    // The camera films from behind this screen, which would otherwise cover the view. From here to
    // the end of the method there is no early return, and none may be added, or the screen would
    // stay switched off.
    if (ownScreen) ownScreen->SetEnabled(false);
    if (partnerMaterial) {
        // The partner's screen appears inside the view being drawn. Its texture is taken off so
        // that it is not sampled while it is also the target being drawn into.
        partnerMaterial->SetInt("displayMask", 0);
        partnerMaterial->SetTexture("_MainTex", nullptr);
    }
    if (direct) {
        // Level 1 is marked from the main camera before the render camera is tied to it, so that
        // the outermost view has marks to be drawn inside.
        vb::Renderer::DrawStencilMarks(*main, {partnerScreen});
        camera->SetHostCamera(main);
    } else {
        camera->SetTargetTexture(view);
    }
    const int outermost = direct ? 1 : 0;
    for (int k = n - 1; k >= start; --k) {
        // The level grows by one with each view inwards. With n = 3 and start = 0, drawing
        // directly gives 1, 2, 3 for k = 2, 1, 0; drawing to the texture gives 0, 1, 2.
        camera->SetStencilLevel(outermost + n - 1 - k);
        // Only what shows through the opening is drawn.
        if (!regions.empty()) camera->SetDrawnRegion(regions[static_cast<size_t>(k)]);
        // The deepest view leaves the stencil unmarked, because nothing will be drawn inside it.
        if (partnerMaterial) partnerMaterial->SetMarksStencil(k > start);
        DrawLevel(*camera, positions[static_cast<size_t>(k)], rotations[static_cast<size_t>(k)]);
    }
    // The level and region belong to this sequence of views. Left set, they would limit whatever
    // this camera draws next.
    camera->SetStencilLevel(std::nullopt);
    camera->SetDrawnRegion(std::nullopt);
    if (direct) {
        camera->SetHostCamera(nullptr);
        if (partnerMaterial) partnerMaterial->SetMarksStencil(false);
        vb::Renderer::RestoreDepth(*main, {partnerScreen});
    }
    // The camera is left at the outermost view's pose, as that view was drawn.
    camera->transform()->SetPositionAndRotation(positions[static_cast<size_t>(n - 1)], rotations[static_cast<size_t>(n - 1)]);
    // The near plane was last set for the deepest view, so it is worked out again for the
    // outermost pose just restored.
    UpdateCameraNearPlane();
    if (partnerMaterial) {
        // In the texture path this is where the marking ends. The texture and mask return after
        // the last view is drawn, when sampling the target no longer clashes with drawing into it.
        partnerMaterial->SetMarksStencil(false);
        partnerMaterial->SetTexture("_MainTex", view);
        partnerMaterial->SetInt("displayMask", 1);
    }
    // 8. The screen is drawn again.
    if (ownScreen) ownScreen->SetEnabled(true);
}

std::vector<vb::Rect> Portal::OpeningRegions(const std::vector<Vector3>& positions, const std::vector<Quaternion>& rotations,
                                            int start) const {
    // A view's texture is seen only where the partner's screen shows it: through the main camera for
    // the outermost view, through the view around it for a deeper one (where the screen has its
    // initial scale), and never outside the region of the view around it. A partner seen only
    // through other portals shows the outermost view wherever those portals put it: all of it is drawn.
    Portal* partner = _linkedPortal.get();
    vb::Camera* main = _mainCamera.get();
    vb::MeshFilter* filter = partner ? partner->_screenMeshFilter.get() : nullptr;
    vb::Transform* screen = filter ? filter->transform() : nullptr;
    // No limits can be worked out, so the caller gets an empty list and draws whole views.
    if (!main || !screen) return {};
    const int n = static_cast<int>(positions.size());
    // Entries that are not computed below keep the whole view, which is a valid if generous limit.
    std::vector<vb::Rect> regions(positions.size(), vb::Rect(0, 0, 1, 1));
    const vb::Matrix4x4 projection = main->projectionMatrix();
    if (!partner->_visibleByRecursionOnly)
        regions[static_cast<size_t>(n - 1)] =
            CoveredRegion(*filter, screen->localToWorldMatrix(), main->worldToCameraMatrix(), projection);
    vb::Transform* parent = screen->parent();
    // Built by hand because the screen may have another scale at this moment, such as during its
    // appear animation, while DrawLevel draws nested views at the initial scale. The outermost
    // region above uses the current scale, as the main camera sees it.
    const vb::Matrix4x4 atInitialScale =
        (parent ? parent->localToWorldMatrix() : vb::Matrix4x4::identity()) *
        vb::Matrix4x4::TRS(screen->localPosition(), screen->localRotation(), partner->_portalScreenInitialSize);
    // Goes from the outside inwards, since each region is cut by the one around it. An outer range
    // of 0.2 to 0.8 and a covered range of 0.1 to 0.5 leave 0.2 to 0.5.
    for (int k = n - 2; k >= start; --k) {
        const size_t outer = static_cast<size_t>(k + 1);
        const vb::Rect covered = CoveredRegion(*filter, atInitialScale, ViewAt(positions[outer], rotations[outer]), projection);
        regions[static_cast<size_t>(k)] = Intersection(covered, regions[outer]);
    }
    return regions;
}

// Draws a single view from the given pose. The back of this portal and the scale of the partner's
// screen are changed for the draw and restored afterwards, so the calls in Render's loop do not
// affect each other.
void Portal::DrawLevel(vb::Camera& camera, const Vector3& position, const Quaternion& rotation) {
    camera.transform()->SetPositionAndRotation(position, rotation);
    UpdateCameraNearPlane();
    Portal* partner = _linkedPortal.get();
    vb::MeshRenderer* partnerScreen = partner ? partner->_portalScreen.get() : nullptr;
    const Vector3 rememberedScale = partnerScreen ? partnerScreen->transform()->localScale() : Vector3::one();
    vb::GameObject* back = _portalBack.get();
    // Remembered so that a back which was already hidden stays hidden afterwards.
    const bool backWasActive = back && back->activeSelf();
    if (back) back->SetActive(false);
    // Nested views show the partner's screen at full size, even while ExpandPortalScreen or the
    // appear animation has changed its scale for the main camera.
    if (partnerScreen) partnerScreen->transform()->SetLocalScale(partner->_portalScreenInitialSize);

    // Near clipping at this portal's screen plane: nothing between the camera and the screen is drawn.
    auto* visuals = _portalVisualsVolumeRenderer.get();
    vb::Transform* screen = _portalScreen ? _portalScreen->transform() : transform();
    const Vector3 normal = screen->forward();
    const Vector3 point = screen->position();
    vb::Vector4 clipPlane;
    bool clip = false;
    // Negative means the camera is behind the screen. Within 0.01 of the plane, or in front of it,
    // no clipping is set, since a clip plane running through the camera gives an unusable
    // projection.
    if (Vector3::Dot(position - point, normal) < -0.01f) {
        // World plane (n, -n.p) into camera space: transpose(cameraToWorld) x plane.
        const vb::Matrix4x4 c = camera.cameraToWorldMatrix();
        // The plane in the form n.x - n.p, positive beyond the screen: with normal (0, 0, 1)
        // through z = 5, w is (0, 0, 1, -5), and a point at z = 7 gives 2 and is kept.
        const vb::Vector4 w(normal.x, normal.y, normal.z, -Vector3::Dot(normal, point));
        // Planes transform by the inverse transpose of the matrix used for points. For world to
        // camera that is the transpose of cameraToWorld, so each component is one of its columns
        // dotted with w.
        clipPlane = vb::Vector4(vb::Vector4::Dot(c.GetColumn(0), w), vb::Vector4::Dot(c.GetColumn(1), w),
                                vb::Vector4::Dot(c.GetColumn(2), w), vb::Vector4::Dot(c.GetColumn(3), w));
        clip = true;
    }
    if (visuals) {
        // With a visuals renderer the plane is handed over, and the projection is not touched
        // here.
        visuals->SetClipPlane(clip, clipPlane);
    } else if (vb::Camera* main = _mainCamera.get()) {
        camera.ResetProjectionMatrix();
        // The main camera's projection makes the picture line up with the screen's outline. It is
        // set before the oblique matrix, which is worked out from the camera's current projection.
        camera.SetProjectionMatrix(main->projectionMatrix());
        if (clip) camera.SetProjectionMatrix(camera.CalculateObliqueMatrix(clipPlane));
    }
    ++_drawCount;
    camera.Render();
    // Cleared right after the draw, so the plane does not carry over to another use of the same
    // camera.
    if (visuals) visuals->SetClipPlane(false, {});

    if (back) back->SetActive(backWasActive);
    if (partnerScreen) partnerScreen->transform()->SetLocalScale(rememberedScale);
}

// ---------------------------------------------------------------------------------------------------
// Travellers

void Portal::OnTriggerEnter(vb::Collider* other) {
    GameController* game = _gameController ? _gameController.get() : Service<GameController>::Get();
    if (!other || !game || !game->IsGameInProgress()) return;
    vb::GameObject* object = other->gameObject();
    // On this layer the collider may sit on a child of the figure, so the traveller is searched
    // for among the parents. The method returns even when none is found, without trying the other
    // kinds.
    if (object->layer() == vb::Layers::NameToLayer("CharacterThroughHole")) {
        if (auto* character = object->GetComponentInParent<PortalCharacterTraveller>()) OnTravellerEnterPortal(character);
        return;
    }
    // The first kind found wins, so an object carrying several traveller components is tracked
    // once. Props go to a list of their own because they are sliced at the portal but not
    // teleported.
    if (auto* character = object->GetComponent<PortalCharacterTraveller>()) {
        OnTravellerEnterPortal(character);
    } else if (auto* prop = object->GetComponent<PortalPropTraveller>()) {
        OnPropTravellerEnterPortal(prop);
    } else if (auto* physics = object->GetComponent<PortalPhysicsTraveller>()) {
        OnTravellerEnterPortal(physics);
    } else if (auto* vessel = object->GetComponent<PortalVesselTraveller>()) {
        OnTravellerEnterPortal(vessel);
    }
}

void Portal::OnTravellerEnterPortal(PortalTraveller* traveller) {
    if (!traveller) return;
    // An object can arrive more than once, through several colliders or because the other end has
    // already handed it over. A second entry would teleport it twice and overwrite the side it
    // came from.
    for (auto& t : _trackedTravellers)
        if (t.get() == traveller) return;
    traveller->EnterPortalThreshold();
    // Recorded once, at entry. HandleTravellers compares the current side with this one, so it
    // must be taken before the traveller moves on.
    traveller->SetPreviousOffsetFromPortal(traveller->Point()->position() - transform()->position());
    _trackedTravellers.emplace_back(traveller);
}

void Portal::OnPropTravellerEnterPortal(PortalPropTraveller* traveller) {
    if (!traveller) return;
    for (auto& t : _trackedPropTravellers)
        if (t.get() == traveller) return;
    traveller->SetPreviousOffsetFromPortal(traveller->Point()->position() - transform()->position());
    _trackedPropTravellers.emplace_back(traveller);
}

// Ends the tracking of a traveller that is clear of the plane; unknown ones are ignored. For a
// figure this may also complete its passage.
void Portal::TravellerHasLeftPortalPlane(PortalTraveller* traveller) {
    auto it = std::find_if(_trackedTravellers.begin(), _trackedTravellers.end(),
                           [traveller](const vb::Ref<PortalTraveller>& t) { return t.get() == traveller; });
    if (!traveller || it == _trackedTravellers.end()) return;
    traveller->ExitPortalThreshold();
    _trackedTravellers.erase(it);
    if (auto* figureTraveller = traveller->gameObject()->GetComponent<PortalCharacterTraveller>()) {
        // The player's figure is preferred, and the traveller's own one is used when there is
        // none.
        Character* figure = PlayerController::PlayerFigure();
        if (!figure) figure = figureTraveller->Figure();
        // The passage is reported only at the exit: the figure must still be approaching a portal,
        // and the portal it entered must be linked to this one. Backing out of the entry does not
        // count.
        if (figure)
            if (figure->IsApproachingPortal())
                if (Portal* entry = EntryPortalOf(*figure); entry && entry->_linkedPortal.get() == this)
                    figure->TraveledThroughHole(this);
    }
}

void Portal::PropTravellerHasLeftPortalPlane(PortalPropTraveller* traveller) {
    auto it = std::find_if(_trackedPropTravellers.begin(), _trackedPropTravellers.end(),
                           [traveller](const vb::Ref<PortalPropTraveller>& t) { return t.get() == traveller; });
    if (!traveller || it == _trackedPropTravellers.end()) return;
    traveller->ExitPortalThreshold();
    _trackedPropTravellers.erase(it);
}

void Portal::HandleTravellers() {
    Portal* partner = _linkedPortal.get();
    if (!partner) return;
    vb::Transform* screen = _portalScreen ? _portalScreen->transform() : transform();
    const vb::Plane plane = Plane();
    // A copy: the list changes as travellers are handed over or leave.
    std::vector<vb::Ref<PortalTraveller>> travellers = _trackedTravellers;
    for (auto& ref : travellers) {
        PortalTraveller* t = ref.get();
        // The reference is empty when the traveller has been destroyed while it was tracked.
        if (!t) continue;
        vb::Transform* point = t->Point();
        // The side now is compared with the side at entry, not with that of the last frame. A fast
        // traveller going from 0.5 in front to 3 behind in one frame is still seen to have
        // crossed.
        const int side = Sign(Vector3::Dot(NormalisedOrZero(point->position() - screen->position()), screen->forward()));
        const int entrySide = Sign(Vector3::Dot(NormalisedOrZero(t->PreviousOffsetFromPortal()), screen->forward()));
        if (_debugConfig && _debugConfig->DrawPortalEntryExitText) {
            // Where tracking began (black) and where the point is now (blue), from the portal.
            const Vector3 position = transform()->position();
            const Vector3 now = position + (point->position() - screen->position());
            vb::Draw::Line(position, position + t->PreviousOffsetFromPortal(), vb::Color::black());
            vb::Draw::Line(position, now, vb::Color::blue());
            vb::Draw::WireBox(now, Vector3(0.1f, 0.1f, 0.1f), vb::Color::blue());
        }
        if (side == entrySide) {
            if (vb::GameObject* clone = t->GraphicsObject()) {
                vb::Transform* anchor = t->CloneAnchor();
                // Before the crossing the copy stands at the far end, so the part that has passed
                // through the screen can be seen coming out there.
                auto [p, r] = GetTeleportedPositionAndRotation(anchor->position(), anchor->rotation());
                clone->transform()->SetPositionAndRotation(p, r);
            }
            const PortalTraveller::BoundingSphere sphere = t->GetBoundingSphere();
            // The traveller has left once its bounding sphere no longer touches the plane: with a
            // radius of 0.5, a centre 0.7 away is clear and one 0.3 away is not.
            if (std::fabs(plane.GetDistanceToPoint(sphere.centre)) > sphere.radius) TravellerHasLeftPortalPlane(t);
            continue;
        }
        auto [p, r] = GetTeleportedPositionAndRotation(point->position(), point->rotation());
        // The target pose is worked out first, because Teleport changes the very point it is
        // derived from.
        t->Teleport(this, partner, p, r);
        if (vb::GameObject* clone = t->GraphicsObject()) {
            // The traveller is now at the partner, so its anchor is read again and mapped by the
            // partner. This puts the copy back on this side, where the trailing half is still to
            // be seen.
            vb::Transform* after = t->CloneAnchor();
            clone->transform()->SetPositionAndRotation(partner->GetTeleportedPosition(after->position()),
                                                       partner->GetTeleportedRotation(after->rotation()));
        }
        // Handed over directly, without waiting for a trigger event there. It follows Teleport, so
        // the partner records the new position as the entry side and does not send the traveller
        // straight back.
        partner->OnTravellerEnterPortal(t);
        // Removed without ExitPortalThreshold, since the traveller is still in the passage and now
        // tracked by the partner.
        _trackedTravellers.erase(std::remove_if(_trackedTravellers.begin(), _trackedTravellers.end(),
                                                [t](const vb::Ref<PortalTraveller>& x) { return x.get() == t; }),
                                 _trackedTravellers.end());
    }
    std::vector<vb::Ref<PortalPropTraveller>> props = _trackedPropTravellers;
    for (auto& ref : props) {
        PortalPropTraveller* prop = ref.get();
        if (!prop) continue;
        // Props do not cross. One in front of the screen or exactly in its plane stays tracked;
        // one behind it is dropped as soon as its sphere is clear of the plane.
        if (SideOfPortal(prop->Point()->position()) >= 0) continue;
        const PortalTraveller::BoundingSphere sphere = prop->GetBoundingSphere();
        if (std::fabs(plane.GetDistanceToPoint(sphere.centre)) > sphere.radius) PropTravellerHasLeftPortalPlane(prop);
    }
}

// Gives the materials of tracked objects the current cutting plane, and has to run after they have
// moved and before they are drawn.
void Portal::PrePortalRender() {
    for (auto& t : _trackedTravellers)
        if (PortalTraveller* traveller = t.get()) UpdateSliceParams(*traveller);
    for (auto& t : _trackedPropTravellers)
        if (PortalPropTraveller* prop = t.get()) UpdatePropSliceParams(*prop);
}

// Sets the same values again, from the positions at the time of this call.
void Portal::PostPortalRender() { PrePortalRender(); }

void Portal::UpdateSliceParams(PortalTraveller& traveller) {
    Portal* partner = _linkedPortal.get();
    const float s = static_cast<float>(SideOfPortal(traveller.Point()->position()));
    const Vector3 position = transform()->position();
    // Points away from the side the traveller is on: in front of the portal s is 1 and the normal
    // is -forward, behind it s is -1 and the normal is forward.
    const Vector3 normal = transform()->forward() * -s;
    for (auto& m : traveller.OriginalMaterials())
        if (m) {
            m->SetVector("sliceCentre", vb::Vector4(position.x, position.y, position.z, 0));
            m->SetVector("sliceNormal", vb::Vector4(normal.x, normal.y, normal.z, 0));
        }
    // The original is already done at this point; the copy stands at the partner and needs one.
    if (!partner) return;
    const Vector3 partnerPosition = partner->transform()->position();
    vb::Transform* inverted = partner->_invertedTransform.get();
    // The copy is cut at the partner's plane with the opposite sign, along the inverted
    // transform's forward, so that the two cut halves complement each other.
    const Vector3 cloneNormal = (inverted ? inverted->forward() : partner->transform()->forward()) * s;
    for (auto& m : traveller.CloneMaterials())
        if (m) {
            m->SetVector("sliceCentre", vb::Vector4(partnerPosition.x, partnerPosition.y, partnerPosition.z, 0));
            m->SetVector("sliceNormal", vb::Vector4(cloneNormal.x, cloneNormal.y, cloneNormal.z, 0));
        }
}

void Portal::UpdatePropSliceParams(PortalPropTraveller& prop) {
    if (prop.PropMaterials().empty()) return;
    // The absolute value makes s equal 1 on either side, so a prop's normal stays -forward when it
    // moves behind the screen. Exactly in the plane s is 0 and the normal is a zero vector.
    const float s = static_cast<float>(std::abs(SideOfPortal(prop.Point()->position())));
    const Vector3 position = transform()->position();
    const Vector3 normal = transform()->forward() * -s;
    for (auto& m : prop.PropMaterials())
        if (m) {
            m->SetVector("sliceCentre", vb::Vector4(position.x, position.y, position.z, 0));
            m->SetVector("sliceNormal", vb::Vector4(normal.x, normal.y, normal.z, 0));
        }
}

}  // namespace Pellow
