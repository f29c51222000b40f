/*
 * Collects what the portal handlers need to know about a camera subject. A subject that implements
 * IPortalCameraSubject answers for itself; a Character is read piece by piece, with defaults
 * standing for whatever it lacks.
 */
#include "rendering/cameras/IPortalCameraSubject.h"

#include "character/Character.h"
#include "character/CharacterOutfit.h"
#include "character/HumanoidOutfit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "rendering/cameras/ICameraSubject.h"
#include "rendering/portals/PortalCharacterTraveller.h"

namespace Pellow {

IPortalPassage* IPortalCameraSubject::EntryPortal(const ICameraSubject& subject) {
    if (auto* own = dynamic_cast<const IPortalCameraSubject*>(&subject)) return own->PortalPassage().entryPortal;
    auto* figure = dynamic_cast<const Character*>(&subject);
    return figure ? figure->EntryPortalBeingTraveledThrough() : nullptr;
}

PortalPassageState IPortalCameraSubject::Read(const ICameraSubject& subject) {
    // The subject's own answer is returned whole, so none of the figure's values below are mixed
    // into it.
    if (auto* own = dynamic_cast<const IPortalCameraSubject*>(&subject)) return own->PortalPassage();
    PortalPassageState state;
    // The pelvis stands in for the traveller's centre until a traveller with a centre transform is
    // found.
    state.travellerCentre = subject.PelvisPosition();
    if (auto* figure = dynamic_cast<const Character*>(&subject)) {
        state.entryPortal = figure->EntryPortalBeingTraveledThrough();
        state.approachingPortal = figure->IsApproachingPortal();
        if (vb::Transform* axis = figure->AxisHelperY()) state.axisY = axis->rotation();
        // The outfit's portal traveller: its centre is what travels, its frame says when it did.
        PortalCharacterTraveller* traveller = nullptr;
        // The rig is asked first; the outfit's children are searched only when the rig is missing
        // or carries no traveller.
        if (HumanoidOutfit* rig = figure->Rig()) traveller = rig->GetComponent<PortalCharacterTraveller>();
        if (!traveller)
            if (CharacterOutfit* outfit = figure->Outfit())
                traveller = outfit->gameObject()->GetComponentInChildren<PortalCharacterTraveller>(true);
        if (traveller) {
            if (vb::Transform* centre = traveller->CenterTransform()) state.travellerCentre = centre->position();
            // Without a traveller the frame keeps its default of -1, which reads as never
            // teleported.
            state.teleportedFrame = traveller->TeleportedFrame();
        }
    }
    return state;
}

}  // namespace Pellow
