#pragma once
#include <optional>
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "rendering/cameras/IPortalCameraPortal.h"
#include "rendering/cameras/IPortalCameraSubject.h"

namespace Pellow {

class CameraConfig;
class CameraController;
class DebugConfig;
class ICameraSubject;
class IPortalPassage;
class PortalsConfig;
class CameraConfigData;

// Takes over the game camera for one portal passage: after the camera's normal move in a physics
// step, the active handler reworks the pose so that the view flows up to the entry portal, passes it
// with the figure and settles back into the follow camera on the exit side.
class PortalCameraHandler : public vb::Component {
public:
    bool InPortalMode() const { return _inPortalMode; }

    virtual void Init(CameraController* cameraController, const CameraConfig* portalCameraConfig);
    virtual void Reset() = 0;
    // Called every physics step of an attempt while the handler is active, after the camera moved with
    // `configData` (the game camera's live record).
    virtual void PortalCameraHandeling(CameraController* cameraController, CameraConfigData& configData,
                                       const CameraConfig* postTeleportConfig) = 0;

    // The entry portal of the passage (nothing between passages).
    IPortalPassage* PortalBeingTraveledThrough() const { return _portal ? _portalPassage : nullptr; }
    int64_t PortalCameraStartFrame() const { return _portalCameraStartFrame; }
    int64_t FrameCameraTeleported() const { return _frameCameraTeleported; }

    // Sine ease-in-out and sine ease-out of 0..1 (Penner).
    static float SineInOut(float u);
    static float SineOut(float u);
    // The engine's normalised linear rotation blend, t clamped to 0..1.
    static vb::Quaternion Blend(const vb::Quaternion& a, const vb::Quaternion& b, float t);

protected:
    // Starts a passage when the figure is on its way into the portal it travels through; true while a
    // passage runs (the portal still there).
    bool BeginPassageIfNeeded(const PortalPassageState& passage, CameraController& camera);
    // The opening of every step: records the camera's pose, reads the figure and begins the passage if
    // needed; nothing when there is no figure or no passage runs.
    std::optional<PortalPassageState> StartStep(CameraController& camera);
    // Hook for what a handler records when its passage begins.
    virtual void OnPassageBegun(const PortalPassageState& /*passage*/, CameraController& /*camera*/) {}
    void ClearPassage();
    // Ends a passage the handler has seen through to its end (it resets itself) and keeps it in mind:
    // a figure still reported on its way into that portal after coming out of its partner (the
    // wormhole's tunnel has no way out) does not begin the same passage again, from the far side,
    // until it teleports once more. The game camera's reset forgets it.
    void CompletePassage();
    bool TargetTeleported(const PortalPassageState& passage) const;
    const PortalsConfig& Config() const;
    // Whether a design aid of the debug configuration is switched on (none without the configuration).
    bool DebugDraws(bool DebugConfig::*flag) const;
    // Design aids: a small box at a pose with rays along its forward (blue) and up (green), and its name.
    static void DrawPose(const vb::Vector3& position, const vb::Quaternion& rotation, const char* label,
                         const vb::Color& color);
    // The line from the camera to the entry portal, when its switch is on.
    void DrawLineToEntryPortal(const vb::Vector3& camera) const;

    bool _inPortalMode = false;
    IPortalPassage* _portalPassage = nullptr;
    std::unique_ptr<IPortalCameraPortal> _portal;
    // The traveller's teleport frame read in the last step, and the passage last completed (compared
    // by address only, never used) with the teleport frame it ended on.
    int64_t _lastTeleportedFrame = -1;
    const IPortalPassage* _completedPassage = nullptr;
    int64_t _completedTeleportedFrame = -1;
    int64_t _portalCameraStartFrame = 0;
    int64_t _frameCameraTeleported = 0;
    vb::Quaternion _preTeleportAxis = vb::Quaternion::identity();
    vb::Vector3 _originalPosition;
    vb::Quaternion _originalRotation = vb::Quaternion::identity();
    CameraController* _cameraController = nullptr;
    const CameraConfig* _portalCameraConfig = nullptr;
    const PortalsConfig* _portalsConfig = nullptr;
    const DebugConfig* _debugConfig = nullptr;
};

}  // namespace Pellow
