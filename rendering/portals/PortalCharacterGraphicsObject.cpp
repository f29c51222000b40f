/*
 * Poses a copied character model from the live rig and keeps a copied prop at the matching place
 * by its pelvis. SetHumanoidOutfit stores the outfit and finds both pelvises; Init, called on the
 * copied model, finds them again, copies the active prop and sets the flag without which
 * LateUpdate does nothing. From then on LateUpdate writes the rig's local bone poses into the copy
 * and maps the prop from the ragdoll's pelvis space into the copy's.
 */
#include "rendering/portals/PortalCharacterGraphicsObject.h"

#include <functional>

#include "character/Character.h"
#include "character/CharacterProps.h"
#include "character/HeldProp.h"
#include "character/HumanoidOutfit.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "rendering/portals/PortalTraveller.h"

namespace Pellow {

VB_COMPONENT(PortalCharacterGraphicsObject);

namespace {
// Depth first, with the root itself tested first: where two bones share a name, the one met
// earlier in child order wins.
vb::Transform* FindDeep(vb::Transform* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->gameObject()->name() == name) return root;
    for (int i = 0; i < root->childCount(); ++i)
        if (vb::Transform* found = FindDeep(root->GetChild(i), name)) return found;
    return nullptr;
}

// A missing link at any step gives null, which LateUpdate treats the same as having no prop in
// hand.
HeldProp* ActivePropOf(HumanoidOutfit* outfit) {
    Character* c = outfit ? outfit->character() : nullptr;
    CharacterProps* props = c ? c->Props() : nullptr;
    return props ? props->ActiveProp() : nullptr;
}
}  // namespace

void PortalCharacterGraphicsObject::Serialize(vb::FieldIO& io) {
    io("_pelvis", _pelvis);
    io("_pelvisGraphics", _pelvisGraphics);
    io("_humanoidOutfit", _humanoidOutfit);
    io("_handheldPropGraphics", _handheldPropGraphics);
}

void PortalCharacterGraphicsObject::ListTree(vb::Transform* root, std::vector<vb::Transform*>& out) {
    if (!root) return;
    out.push_back(root);
    for (int i = 0; i < root->childCount(); ++i) ListTree(root->GetChild(i), out);
}

// A null outfit is logged and leaves the earlier references as they were. An outfit without a
// pelvis clears both pelvis references, and LateUpdate then returns early.
void PortalCharacterGraphicsObject::SetHumanoidOutfit(HumanoidOutfit* humanoidOutfit) {
    if (!humanoidOutfit) {
        vb::Log::Error("humanoidOutfit is null");
        return;
    }
    _humanoidOutfit = humanoidOutfit;
    _pelvis = humanoidOutfit->PelvisTransform();
    _pelvisGraphics = _pelvis ? FindDeep(transform(), _pelvis->gameObject()->name()) : nullptr;
}

void PortalCharacterGraphicsObject::Init() {
    _isInitiated = true;
    // The rig's pelvis is taken again: when it lies inside the copied model, the copy's reference
    // would point at the copy's own bone.
    if (HumanoidOutfit* outfit = _humanoidOutfit.get()) _pelvis = outfit->PelvisTransform();
    // And the copy's own bone of that name, whatever the copied reference points at.
    if (vb::Transform* pelvis = _pelvis.get())
        if (vb::Transform* own = FindDeep(transform(), pelvis->gameObject()->name())) _pelvisGraphics = own;
    // The copy is made once, from the prop active at this moment; with none active, no copy is
    // made here.
    if (HeldProp* prop = ActivePropOf(_humanoidOutfit.get())) {
        vb::GameObject* copy = PortalTraveller::CopyGraphics(prop->gameObject());
        copy->transform()->SetParent(transform(), true);
        // A negative index means there is no such layer, and the children then keep the layers
        // they have.
        const int noCollision = vb::Layers::NameToLayer("NoCollision");
        for (int i = 0; i < copy->childCount(); ++i)
            if (noCollision >= 0) copy->child(i)->SetLayer(noCollision);
        copy->transform()->SetLocalPosition(vb::Vector3::zero());
        copy->SetName("PropGraphicsObject(Clone)");
        _handheldPropGraphics = copy;
    }
}

void PortalCharacterGraphicsObject::LateUpdate() {
    if (!_isInitiated || !isActiveAndEnabled()) return;
    vb::Transform* pelvis = _pelvis.get();
    vb::Transform* graphics = _pelvisGraphics.get();
    // Equal pointers would mean copying the tree onto itself, so there is nothing to follow.
    if (!pelvis || !graphics || pelvis == graphics) return;
    // Pairs by position in the two trees, walked in the same order; made again when a tree changes.
    std::vector<vb::Transform*> source, copy;
    ListTree(pelvis, source);
    ListTree(graphics, copy);
    // With 20 source bones and 18 in the copy, the first 18 are paired. Pairing goes by index
    // alone, so both trees need the same child order: an extra bone in the middle of one shifts
    // every pair after it.
    const size_t n = std::min(source.size(), copy.size());
    for (size_t i = 0; i < n; ++i)
        copy[i]->SetLocalPositionAndRotation(source[i]->localPosition(), source[i]->localRotation());

    vb::GameObject* propCopy = _handheldPropGraphics.get();
    if (!propCopy) return;
    HeldProp* prop = ActivePropOf(_humanoidOutfit.get());
    HumanoidOutfit* outfit = _humanoidOutfit.get();
    // The prop is measured from the ragdoll's pelvis when there is one, otherwise from the rig's
    // pelvis that drives the bones.
    vb::Transform* ragdollPelvis = outfit && outfit->RagdollPelvis() ? outfit->RagdollPelvis()->transform() : pelvis;
    // The copy is hidden, not destroyed, so that it can be shown again below once a prop is held.
    if (!prop || prop->Dropped()) {
        propCopy->SetActive(false);
        return;
    }
    // World direction to ragdoll pelvis space, then out through the copy's pelvis. The position
    // below takes the same path: at unit scale, a prop 0.3 in front of the ragdoll's pelvis lands
    // 0.3 in front of the copy's.
    const vb::Vector3 forward =
        graphics->TransformDirection(ragdollPelvis->InverseTransformDirection(prop->transform()->forward()));
    // The up direction comes from the copy's pelvis, so the prop's own roll about its forward axis
    // is not carried over.
    propCopy->transform()->SetPositionAndRotation(
        graphics->TransformPoint(ragdollPelvis->InverseTransformPoint(prop->transform()->position())),
        vb::Quaternion::LookRotation(forward, graphics->up()));
    propCopy->SetActive(true);
}

}  // namespace Pellow
