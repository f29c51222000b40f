/*
 * Loads the volume's single field, its aim point, and where developer tools are allowed draws the
 * volume and a line to that aim.
 */
#include "mechanics/VesselDetachVolume.h"

#include "engine/core/FieldIO.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/debug/DeveloperTools.h"
#include "engine/physics/Collider.h"
#include "engine/render/Draw.h"
#include "gameflow/LevelTarget.h"

namespace Pellow {

VB_COMPONENT(VesselDetachVolume);

void VesselDetachVolume::Serialize(vb::FieldIO& io) { io("_levelTarget", _levelTarget); }

void VesselDetachVolume::Update() {
    // Design aid: the volume's extent and where it throws to.
    if (!vb::DeveloperTools::Allowed()) return;
    // Drawn from centre and size with no rotation, so a turned collider still shows as an unturned
    // box.
    if (auto* c = GetComponent<vb::Collider>()) vb::Draw::WireBox(c->bounds().center(), c->bounds().size(), vb::Color::red());
    vb::Draw::Label(transform()->position(), "VesselDetachVolume", vb::Color::red());
    // A target may be set and still have no transform, so both are checked.
    if (LevelTarget* target = _levelTarget.get(); target && target->TargetTransform())
        vb::Draw::Line(transform()->position(), target->TargetTransform()->position(), vb::Color::red());
}

}  // namespace Pellow
