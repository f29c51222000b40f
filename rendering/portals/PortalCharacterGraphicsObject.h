#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb {
class GameObject;
class Transform;
}  // namespace vb

namespace Pellow {

class HumanoidOutfit;

// On the figure's visible model: lets a copy of the model (the figure's clone at a portal's partner)
// take the rig's pose bone by bone, with a copy of the held prop in the hand.
class PortalCharacterGraphicsObject : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void LateUpdate() override;

    // Called when the outfit initialises, on the component it adds to its visible model.
    void SetHumanoidOutfit(HumanoidOutfit* humanoidOutfit);
    // On the copy: copies the held prop into the hand and starts following the rig.
    void Init();
    bool IsInitiated() const { return _isInitiated; }
    vb::Transform* Pelvis() const { return _pelvis.get(); }
    vb::Transform* PelvisGraphics() const { return _pelvisGraphics.get(); }
    vb::GameObject* HandheldPropGraphics() const { return _handheldPropGraphics.get(); }

    // The transform and its descendants, depth first in child order.
    static void ListTree(vb::Transform* root, std::vector<vb::Transform*>& out);

private:
    vb::Ref<vb::Transform> _pelvis;
    vb::Ref<vb::Transform> _pelvisGraphics;
    vb::Ref<HumanoidOutfit> _humanoidOutfit;
    vb::Ref<vb::GameObject> _handheldPropGraphics;
    bool _isInitiated = false;
};

}  // namespace Pellow
