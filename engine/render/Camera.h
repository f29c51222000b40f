#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/render/CameraEvent.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"

namespace vb {

class RenderTexture;
class SpriteBatch;

// What a camera produces besides its image, as flags (DepthTextureMode::Depth | ...).
struct DepthTextureMode {
    static constexpr int None = 0;
    static constexpr int Depth = 1;  // its depth as a texture its image effects sample
};

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
VB_ENUM_NAMES(CameraClearFlags, {CameraClearFlags::Skybox, "Skybox"}, {CameraClearFlags::SolidColor, "SolidColor"},
              {CameraClearFlags::Depth, "Depth"}, {CameraClearFlags::Nothing, "Nothing"})

// A view of the scene. Enabled cameras are drawn each frame in order of depth (lowest first) into
// their target texture or the screen. Camera space follows the engine: the camera looks along its
// transform's +Z with +Y up; worldToCameraMatrix is the OpenGL-style view matrix (Z flipped, so the
// camera looks down -Z in camera space) and projectionMatrix an OpenGL clip matrix.
// Screen points are pixels of the camera's target from its bottom-left corner; viewport points are
// 0..1 over the camera's rect; the z of both is the distance in front of the camera in world units.
class Camera : public Component {
public:
    // Around every camera's drawing (also with the null backend): before culling, before drawing
    // (after the camera object's components' OnPreRender), after drawing.
    static CameraEvent onPreCull;
    static CameraEvent onPreRender;
    static CameraEvent onPostRender;

    // The first enabled camera tagged "MainCamera" (nothing when there is none).
    static Camera* main();
    // Every enabled camera, in drawing order.
    static std::vector<Camera*> allCameras();

    float fieldOfView() const { return _fieldOfView; }  // vertical, degrees
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    bool orthographic() const { return _orthographic; }
    void SetOrthographic(bool ortho) { _orthographic = ortho; }
    float orthographicSize() const { return _orthographicSize; }  // half the view height
    void SetOrthographicSize(float size) { _orthographicSize = size; }
    float nearClipPlane() const { return _near; }
    void SetNearClipPlane(float d) { _near = d; }
    float farClipPlane() const { return _far; }
    void SetFarClipPlane(float d) { _far = d; }
    CameraClearFlags clearFlags() const { return _clearFlags; }
    void SetClearFlags(CameraClearFlags f) { _clearFlags = f; }
    Color backgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(const Color& c) { _backgroundColor = c; }
    // Layers drawn (Layers::MaskContains); everything by default.
    int32_t cullingMask() const { return _cullingMask; }
    void SetCullingMask(int32_t mask) { _cullingMask = mask; }
    float depth() const { return _depth; }
    void SetDepth(float d) { _depth = d; }
    // Normalised part of the target drawn into.
    Rect rect() const { return _rect; }
    void SetRect(const Rect& r) { _rect = r; }
    // The part of the view, in viewport units, that is drawn (nothing: all of it). The renderer culls
    // with the frustum through that part and clears and draws only its pixels (and a pixel around
    // them, for filtered sampling); the rest of the target keeps what it held. The projection stays
    // that of the whole view. What a portal camera does to draw only what its opening shows.
    const std::optional<Rect>& drawnRegion() const { return _drawnRegion; }
    void SetDrawnRegion(const std::optional<Rect>& region) { _drawnRegion = region; }
    // Drawing masked by the target's stencil (nothing: unmasked, the default). At level L every draw
    // lands only where the stencil holds L. At level 0 the camera clears as it always does (the
    // stencil to 0 with the depth); deeper, it clears its colour and depth only where the stencil
    // holds L and leaves the stencil as it is. Materials that mark the stencil
    // (Material::SetMarksStencil) write no colour then: where they are drawn the stencil becomes
    // L + 1, the part a camera at the next level draws. A masked camera draws straight into its
    // target (or its host's image, hostCamera), without image effects (their image would have no
    // stencil). What a portal camera does to draw every level of a tunnel into one image.
    const std::optional<int>& stencilLevel() const { return _stencilLevel; }
    void SetStencilLevel(const std::optional<int>& level) { _stencilLevel = level; }
    // The camera whose image this one draws into (nothing: its own target, the default). While
    // that camera's image is being composed (Renderer::BeginComposing) this one draws there, over
    // that camera's viewport, whatever its own target; at other times it draws nothing. Used with a
    // stencil level of 1 or more: what a portal camera does to draw its views straight into the
    // main camera's image, inside the marks of the partner's screen.
    Camera* hostCamera() const { return _host.get(); }
    void SetHostCamera(Camera* host) { _host = host; }
    // The texture drawn into; nothing for the screen, and nothing once the texture is destroyed.
    std::shared_ptr<RenderTexture> targetTexture() const { return _target ? _sharedTarget : nullptr; }
    // A camera given a target is an offscreen camera from then on: while its target is unset or
    // destroyed (RenderTexture::Destroy) it draws nothing, never the screen.
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture);
    // Back to drawing into the screen.
    void SetTargetScreen();
    bool drawsOffscreen() const { return _offscreen; }
    // An offscreen camera without a usable target: drawing it does nothing.
    bool drawsNothing() const { return _offscreen && !_target; }

    // DepthTextureMode flags. A camera that produces a depth texture draws into an image of its own
    // whose depth its image effects (ImageEffect) read; without effects it draws straight into its
    // target where that shows the same (PostProcess::Wanted).
    int depthTextureMode() const { return _depthTextureMode; }
    void SetDepthTextureMode(int mode) { _depthTextureMode = mode; }

    // Size of the target (texture or screen) and the camera's part of it in pixels.
    int targetWidth() const;
    int targetHeight() const;
    Rect pixelRect() const;
    // The pixel rectangle rounded to whole pixels, at least one wide and high: x, y, width, height.
    void PixelViewport(int out[4]) const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    void SetAspect(float aspect) { _aspectOverride = aspect; }
    void ResetAspect() { _aspectOverride.reset(); }

    Matrix4x4 projectionMatrix() const;
    // Fixes the projection (e.g. an oblique near plane) until ResetProjectionMatrix.
    void SetProjectionMatrix(const Matrix4x4& m) { _projectionOverride = m; }
    void ResetProjectionMatrix() { _projectionOverride.reset(); }
    bool hasProjectionOverride() const { return _projectionOverride.has_value(); }
    // The view matrix: diag(1, 1, -1) x world-to-local of the transform (scale ignored).
    Matrix4x4 worldToCameraMatrix() const;
    void SetWorldToCameraMatrix(const Matrix4x4& m) { _viewOverride = m; }
    void ResetWorldToCameraMatrix() { _viewOverride.reset(); }
    Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }
    // The projection with its near plane replaced by clipPlane (camera space, (n.x, n.y, n.z, d);
    // the visible side is where dot(n, p) + d > 0).
    Matrix4x4 CalculateObliqueMatrix(const Vector4& clipPlane) const;

    Vector3 WorldToScreenPoint(const Vector3& p) const;
    Vector3 WorldToViewportPoint(const Vector3& p) const;
    Vector3 ScreenToWorldPoint(const Vector3& p) const;
    Vector3 ViewportToWorldPoint(const Vector3& p) const;
    Vector3 ViewportToScreenPoint(const Vector3& p) const;
    Vector3 ScreenToViewportPoint(const Vector3& p) const;
    // From the near plane through the point.
    Ray ScreenPointToRay(const Vector2& p) const;
    Ray ViewportPointToRay(const Vector2& p) const;

    // The six planes of the view volume (left, right, bottom, top, near, far), normals inward.
    std::array<Plane, 6> CalculateFrustumPlanes() const;

    // Draws this camera now (also when it is disabled): what portal and icon cameras do on demand.
    void Render();
    // A sprite batch drawn into this camera's image after it draws (nothing: none).
    void SetOverlay(SpriteBatch* batch) { _overlay = batch; }
    SpriteBatch* overlay() const { return _overlay; }

    void Serialize(FieldIO& io) override;
    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;

private:
    float _fieldOfView = 60.0f;
    bool _orthographic = false;
    float _orthographicSize = 5.0f;
    float _near = 0.3f;
    float _far = 1000.0f;
    CameraClearFlags _clearFlags = CameraClearFlags::Skybox;
    Color _backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    int32_t _cullingMask = -1;
    float _depth = 0.0f;
    int _depthTextureMode = DepthTextureMode::None;
    Rect _rect{0, 0, 1, 1};
    std::optional<Rect> _drawnRegion;
    std::optional<int> _stencilLevel;
    std::shared_ptr<RenderTexture> _sharedTarget;
    Ref<RenderTexture> _target;
    bool _offscreen = false;
    Ref<Camera> _host;
    std::optional<float> _aspectOverride;
    std::optional<Matrix4x4> _projectionOverride;
    std::optional<Matrix4x4> _viewOverride;
    SpriteBatch* _overlay = nullptr;
};

}  // namespace vb
