#include "rendering/cameras/IPortalCameraSubject.h"

#include "character/Character.h"
#include "engine/core/Transform.h"
#include "rendering/cameras/ICameraSubject.h"

namespace Pellow {

PortalPassageState IPortalCameraSubject::Read(const ICameraSubject& subject) {
    if (auto* own = dynamic_cast<const IPortalCameraSubject*>(&subject)) return own->PortalPassage();
    PortalPassageState state;
    state.travellerCentre = subject.PelvisPosition();
    if (auto* figure = dynamic_cast<const Character*>(&subject)) {
        state.entryPortal = figure->EntryPortalBeingTraveledThrough();
        state.approachingPortal = figure->IsApproachingPortal();
        if (vb::Transform* axis = figure->AxisHelperY()) state.axisY = axis->rotation();
    }
    return state;
}

}  // namespace Pellow
