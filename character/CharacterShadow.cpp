/*
 * Places the shadow on the ground below the figure and stretches it as the body leans or lies
 * down. A ray down from the centre of mass finds the ground; if it finds none, the shadow keeps
 * its last place and length.
 */
#include "character/CharacterShadow.h"

#include <cmath>

#include "character/HumanoidOutfit.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

namespace Pellow {

VB_COMPONENT(CharacterShadow);

void CharacterShadow::Serialize(vb::FieldIO& io) {
    io("maxCastDistance", maxCastDistance);
    io("layerMask", layerMask);
}

// Lengths are added to this first scale, so they don't build up from call to call.
void CharacterShadow::Awake() { _initialScale = transform()->localScale(); }

void CharacterShadow::CastShadow(HumanoidOutfit* rig) {
    // A rig still setting up has no bodies to cast from.
    if (!rig || !rig->Initiated() || !rig->RagdollPelvis()) return;
    vb::RaycastHit hit;
    if (!vb::Physics::Raycast(rig->GetCenterOfMass(), vb::Vector3::down(), &hit, maxCastDistance, layerMask,
                              vb::QueryTriggerInteraction::Ignore))
        return;
    SetShadowPosition(rig->RagdollPelvis()->position(), hit);
    SetShadowLength(rig);
}

void CharacterShadow::SetShadowPosition(const vb::Vector3& point, const vb::RaycastHit& hit) {
    // The shadow rises with the pelvis' distance from the ground: 1 unit with a cast distance of
    // 10 lifts it by 0.1.
    float lift = vb::Vector3::Distance(point, hit.point) / maxCastDistance;
    transform()->SetPosition(hit.point + vb::Vector3::up() * lift);
}

void CharacterShadow::SetShadowLength(HumanoidOutfit* rig) {
    vb::Transform* head = rig->HeadTransform();
    vb::Transform* shin = rig->LeftLowerLegTransform();
    if (!head || !shin) return;
    vb::Vector3 d3 = head->position() - shin->position();
    // Height is left out: upright, head and shin nearly line up and add little, while lying down
    // adds almost their full distance.
    float d = std::sqrt(d3.x * d3.x + d3.z * d3.z);
    vb::Vector3 s = transform()->localScale();
    transform()->SetLocalScale({s.x, s.y, _initialScale.z + d});
}

}  // namespace Pellow
