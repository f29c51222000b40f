/*
 * Keeps the bookkeeping of a portal passage that concrete handlers build on. A step opens with
 * StartStep, which saves the camera's pose, reads the figure and lets BeginPassageIfNeeded latch
 * an entry portal; the latch then holds over later steps until ClearPassage drops it.
 * CompletePassage ends a passage and leaves a mark, portal plus teleport frame, that the next
 * begin test compares against. The easing curves, rotation blend and debug drawing are helpers
 * without state of their own.
 */
#include "rendering/cameras/PortalCameraHandler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Draw.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/DebugConfig.h"
#include "foundation/config/PortalsConfig.h"
#include "rendering/cameras/CameraController.h"
#include "rendering/cameras/ICameraSubject.h"

namespace Pellow {

namespace {
constexpr float kPi = 3.14159265358979f;
}

float PortalCameraHandler::SineInOut(float u) { return -0.5f * (std::cos(kPi * u) - 1.0f); }
float PortalCameraHandler::SineOut(float u) { return std::sin(u * kPi * 0.5f); }

vb::Quaternion PortalCameraHandler::Blend(const vb::Quaternion& a, const vb::Quaternion& b, float t) {
    return vb::Quaternion::Lerp(a, b, std::clamp(t, 0.0f, 1.0f));
}

void PortalCameraHandler::Init(CameraController* cameraController, const CameraConfig* portalCameraConfig) {
    _cameraController = cameraController;
    _portalCameraConfig = portalCameraConfig;
    if (ConfigFinder* finder = ConfigFinder::Instance()) {
        _portalsConfig = finder->PortalsConfig();
        _debugConfig = finder->DebugConfig();
    }
}

// Looks again on each call while Init found no configuration, and falls back to default values, so
// callers get a usable reference without a null check.
const PortalsConfig& PortalCameraHandler::Config() const {
    static const PortalsConfig defaults;
    if (_portalsConfig) return *_portalsConfig;
    if (ConfigFinder* finder = ConfigFinder::Instance())
        if (const PortalsConfig* c = finder->PortalsConfig()) return *c;
    return defaults;
}

std::optional<PortalPassageState> PortalCameraHandler::StartStep(CameraController& camera) {
    vb::Transform* pose = camera.transform();
    _originalPosition = pose->position();
    _originalRotation = pose->rotation();
    ICameraSubject* subject = ICameraSubject::Current();
    if (!subject) return std::nullopt;
    PortalPassageState passage = IPortalCameraSubject::Read(*subject);
    _lastTeleportedFrame = passage.teleportedFrame;
    if (!BeginPassageIfNeeded(passage, camera)) return std::nullopt;
    return passage;
}

bool PortalCameraHandler::BeginPassageIfNeeded(const PortalPassageState& passage, CameraController& camera) {
    // Dropping a vanished portal comes first, so a new passage can begin in this same step.
    if (_portal && !_portal->Exists()) ClearPassage();  // the portal went with its level
    if (!_portal) {
        IPortalPassage* entry = passage.entryPortal;
        // Portal and teleport frame must both match. After completion on frame 500 the portal
        // stays blocked while the figure still reports 500; a teleport on frame 730 frees it.
        const bool completed = entry && entry == _completedPassage && passage.teleportedFrame == _completedTeleportedFrame;
        if (entry && passage.approachingPortal && !completed) {
            _portal = IPortalCameraPortal::For(entry);
            if (_portal) {
                _portalPassage = entry;
                _portalCameraStartFrame = vb::Time::frameCount();
                _preTeleportAxis = passage.axisY;
                OnPassageBegun(passage, camera);
            }
        }
    }
    if (!_portal) return false;
    _inPortalMode = true;
    return true;
}

void PortalCameraHandler::ClearPassage() {
    _portal.reset();
    _portalPassage = nullptr;
    _completedPassage = nullptr;
    _completedTeleportedFrame = -1;
}

void PortalCameraHandler::CompletePassage() {
    // Both values are copied before Reset and stored after it, because a Reset that calls
    // ClearPassage wipes the portal and the completed mark.
    const IPortalPassage* portal = _portalPassage;
    const int64_t frame = _lastTeleportedFrame;
    Reset();
    _completedPassage = portal;
    _completedTeleportedFrame = frame;
}

bool PortalCameraHandler::DebugDraws(bool DebugConfig::*flag) const {
    const DebugConfig* debug = _debugConfig;
    if (!debug)
        if (ConfigFinder* finder = ConfigFinder::Instance()) debug = finder->DebugConfig();
    return debug && debug->*flag;
}

void PortalCameraHandler::DrawPose(const vb::Vector3& position, const vb::Quaternion& rotation, const char* label,
                                   const vb::Color& color) {
    vb::Draw::WireBox(position, vb::Vector3(0.3f, 0.3f, 0.3f), color, 0.0f, rotation);
    vb::Draw::Ray(position, rotation * vb::Vector3::forward(), vb::Color::blue());
    vb::Draw::Ray(position, rotation * vb::Vector3::up() * 0.5f, vb::Color::green());
    vb::Draw::Label(position, label, color);
}

void PortalCameraHandler::DrawLineToEntryPortal(const vb::Vector3& camera) const {
    if (_portal && DebugDraws(&DebugConfig::DrawLineFromCameraToPortalBeginTraveledThrough))
        vb::Draw::Line(camera, _portal->Position(), vb::Color::yellow());
}

bool PortalCameraHandler::TargetTeleported(const PortalPassageState& passage) const {
    // A teleport in the very frame the passage began counts: with a start frame of 100, 99 is an
    // older teleport and 100 belongs to this passage.
    return passage.teleportedFrame >= _portalCameraStartFrame;
}

}  // namespace Pellow
