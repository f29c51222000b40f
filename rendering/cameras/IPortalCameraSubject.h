#pragma once
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Pellow {

class ICameraSubject;
class IPortalPassage;

// What the portal camera handlers read of the player's figure during a passage.
struct PortalPassageState {
    // The portal being travelled through (nothing outside a passage) and whether the figure is on its
    // way into one.
    IPortalPassage* entryPortal = nullptr;
    bool approachingPortal = false;
    // The rotation of the figure's heading helper.
    vb::Quaternion axisY = vb::Quaternion::identity();
    // The centre of the figure's portal traveller and the frame it last teleported in (below 0: never).
    vb::Vector3 travellerCentre;
    int64_t teleportedFrame = -1;
};

// A camera subject that answers for its passage itself (stand-ins); the figure is read directly.
class IPortalCameraSubject {
public:
    virtual ~IPortalCameraSubject() = default;
    virtual PortalPassageState PortalPassage() const = 0;

    // The passage of a camera subject.
    static PortalPassageState Read(const ICameraSubject& subject);
    // Only the portal being travelled through (cheap: what the game camera asks every step).
    static IPortalPassage* EntryPortal(const ICameraSubject& subject);
};

}  // namespace Pellow
