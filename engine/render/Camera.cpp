/*
 * Turns a camera's transform, lens settings and target size into view and projection matrices, and
 * uses them to convert points and build rays and frustum planes. Screen conversions go through
 * viewport space, with pixelRect linking the two and also giving the default aspect ratio. Nothing
 * is cached: unless an override is set, a matrix is rebuilt on every call, so a changed field or
 * moved transform counts at once. Enabling and disabling maintain one shared list of cameras,
 * which main and allCameras search.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/GeometryUtility.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

namespace vb {

VB_COMPONENT(Camera);

CameraEvent Camera::onPreCull;
CameraEvent Camera::onPreRender;
CameraEvent Camera::onPostRender;

namespace {
// Holds plain pointers without owning them, so a camera must leave the list before it is
// destroyed. As a function-local static, the list is built on first use, whatever the order of
// static initialisation.
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> list;
    return list;
}
float Sign(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }
}  // namespace

// Covers a camera destroyed while still enabled; for one already off the list the erase does
// nothing.
Camera::~Camera() { OnDisable(); }

void Camera::OnEnable() {
    Engine::Module<Renderer>();  // a camera in the scene means there is something to draw
    // A repeated enable must not list the camera twice, or allCameras would return it twice.
    if (std::find(Cameras().begin(), Cameras().end(), this) == Cameras().end()) Cameras().push_back(this);
}

void Camera::OnDisable() {
    auto& l = Cameras();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

// With several tagged cameras the one enabled earliest wins; depth plays no part.
Camera* Camera::main() {
    for (Camera* c : Cameras())
        if (c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Cameras())
        if (c->isActiveAndEnabled()) out.push_back(c);
    // Stable, so cameras of equal depth keep the order in which they were enabled.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth() < b->depth(); });
    return out;
}

void Camera::SetTargetTexture(std::shared_ptr<RenderTexture> texture) {
    // Must read the pointer before the move below empties the parameter.
    _target = texture.get();
    _sharedTarget = std::move(texture);
    _offscreen = true;
}

void Camera::SetTargetScreen() {
    _sharedTarget.reset();
    _target = nullptr;
    _offscreen = false;
}

int Camera::targetWidth() const {
    RenderTexture* t = _target.get();
    return t ? t->width() : Screen::width();
}
int Camera::targetHeight() const {
    RenderTexture* t = _target.get();
    return t ? t->height() : Screen::height();
}

Rect Camera::pixelRect() const {
    float w = static_cast<float>(targetWidth()), h = static_cast<float>(targetHeight());
    // Clamps the edges, not the size: a rect with x -0.5 and width 1 has edges -0.5 and 0.5, which
    // on a target 800 wide become 0 and 400.
    float x0 = std::clamp(_rect.x, 0.0f, 1.0f) * w, y0 = std::clamp(_rect.y, 0.0f, 1.0f) * h;
    float x1 = std::clamp(_rect.xMax(), 0.0f, 1.0f) * w, y1 = std::clamp(_rect.yMax(), 0.0f, 1.0f) * h;
    // A rect with negative width or height collapses to zero size instead of turning inside out.
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

void Camera::PixelViewport(int out[4]) const {
    Rect r = pixelRect();
    out[0] = static_cast<int>(std::lround(r.x));
    out[1] = static_cast<int>(std::lround(r.y));
    out[2] = std::max(1, static_cast<int>(std::lround(r.width)));
    out[3] = std::max(1, static_cast<int>(std::lround(r.height)));
}
// Can be 0 for an empty rect, where PixelViewport still gives 1.
int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
    if (_aspectOverride) return *_aspectOverride;
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::projectionMatrix() const {
    if (_projectionOverride) return *_projectionOverride;
    if (_orthographic) {
        // Half extents: size 5 at aspect 1.6 gives w = 8, a view 16 wide and 10 high.
        float h = _orthographicSize, w = h * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, _near, _far);
    }
    return Matrix4x4::Perspective(_fieldOfView, aspect(), _near, _far);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    if (_viewOverride) return *_viewOverride;
    Transform* t = transform();
    Matrix4x4 pose = Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one());
    // The inverse pose takes world points into the camera's local space, then the scale flips z: a
    // point 10 units ahead goes from z = 10 to z = -10.
    return Matrix4x4::Scale({1, 1, -1}) * pose.inverse();
}

Matrix4x4 Camera::CalculateObliqueMatrix(const Vector4& plane) const {
    // Lengyel's oblique near plane: replace the third row so that the near plane is `plane` and the
    // far plane passes through the opposite corner of the view volume.
    Matrix4x4 m = projectionMatrix();
    // The corner of the clip volume on the plane's positive side, taken back to camera space. Its
    // clip position is (±1, ±1, 1, 1) when plane.x and plane.y are both nonzero.
    Vector4 q = m.inverse() * Vector4(Sign(plane.x), Sign(plane.y), 1.0f, 1.0f);
    float d = Vector4::Dot(plane, q);
    // The plane passes through that corner, so the scale below would blow up; the ordinary
    // projection is returned instead.
    if (std::fabs(d) < 1e-12f) return m;
    // Scaled so that dot(c, q) = 2. Row 2 becomes c minus the w row, so at q, where w is 1, z = 2
    // - 1 = 1 = w, the far plane. On the clip plane the dot product is 0 and z = -w, the near
    // plane.
    Vector4 c = plane * (2.0f / d);
    Vector4 row3 = m.GetRow(3);
    m(2, 0) = c.x - row3.x;
    m(2, 1) = c.y - row3.y;
    m(2, 2) = c.z - row3.z;
    m(2, 3) = c.w - row3.w;
    return m;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& p) const {
    Vector3 eye = worldToCameraMatrix().MultiplyPoint3x4(p);
    Vector4 clip = projectionMatrix() * Vector4(eye, 1.0f);
    float w = clip.w != 0.0f ? clip.w : 1e-20f;
    // Maps -1..1 to 0..1, so 0.5 becomes 0.75. The returned z is negative for points behind the
    // camera.
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, -eye.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& p) const {
    Rect r = pixelRect();
    return {r.x + p.x * r.width, r.y + p.y * r.height, p.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& p) const {
    Rect r = pixelRect();
    // An axis on which the rect has no extent gives 0 rather than a division by zero.
    return {r.width > 0 ? (p.x - r.x) / r.width : 0.0f, r.height > 0 ? (p.y - r.y) / r.height : 0.0f, p.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& p) const { return ViewportToScreenPoint(WorldToViewportPoint(p)); }

Vector3 Camera::ViewportToWorldPoint(const Vector3& p) const {
    // Unproject the viewport point on the near and far planes and pick the point at depth p.z.
    Matrix4x4 invProj = projectionMatrix().inverse();
    float nx = p.x * 2 - 1, ny = p.y * 2 - 1;
    Vector3 a = invProj.MultiplyPoint({nx, ny, -1}), b = invProj.MultiplyPoint({nx, ny, 1});
    float dz = b.z - a.z;
    // Camera space looks down -Z, so depth p.z lies at z = -p.z. With near 1, far 101 and p.z =
    // 26, t = (-26 + 1) / -100 = 0.25. Depths outside near..far extrapolate along the same line.
    float t = std::fabs(dz) > 1e-12f ? (-p.z - a.z) / dz : 0.0f;
    Vector3 eye = a + (b - a) * t;
    return cameraToWorldMatrix().MultiplyPoint3x4(eye);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& p) const { return ViewportToWorldPoint(ScreenToViewportPoint(p)); }

Ray Camera::ViewportPointToRay(const Vector2& p) const {
    Matrix4x4 clipToWorld = (projectionMatrix() * worldToCameraMatrix()).inverse();
    float nx = p.x * 2 - 1, ny = p.y * 2 - 1;
    Vector3 a = clipToWorld.MultiplyPoint({nx, ny, -1}), b = clipToWorld.MultiplyPoint({nx, ny, 1});
    return Ray(a, b - a);
}

Ray Camera::ScreenPointToRay(const Vector2& p) const {
    Vector3 v = ScreenToViewportPoint({p.x, p.y, 0});
    return ViewportPointToRay({v.x, v.y});
}

std::array<Plane, 6> Camera::CalculateFrustumPlanes() const {
    return GeometryUtility::CalculateFrustumPlanes(projectionMatrix() * worldToCameraMatrix());
}

void Camera::Render() { Renderer::RenderCamera(*this); }

void Camera::Serialize(FieldIO& io) {
    io("fieldOfView", _fieldOfView);
    io("orthographic", _orthographic);
    io("orthographicSize", _orthographicSize);
    io("nearClipPlane", _near);
    io("farClipPlane", _far);
    io("clearFlags", _clearFlags);
    io("backgroundColor", _backgroundColor);
    io("cullingMask", _cullingMask);
    io("depth", _depth);
    // The rect travels as one vector of x, y, width and height; it is a local copy, so only
    // reading has to write it back.
    Vector4 r(_rect.x, _rect.y, _rect.width, _rect.height);
    io("rect", r);
    if (io.reading()) _rect = Rect(r.x, r.y, r.z, r.w);
}

}  // namespace vb
