#pragma once
#include "rendering/portals/PortalTraveller.h"

namespace Pellow {

class Character;
class HumanoidOutfit;
class SoundController;

// The figure's traveller, on the rig's object: its clone is a copy of the visible model posed bone by
// bone from the rig; its teleport carries the pelvis (or the ridden vessel), the movement axis, and
// every body's velocity through the portal, turned towards the exit's next target.
class PortalCharacterTraveller : public PortalTraveller {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void Start() override;
    void Teleport(Portal* fromPortal, Portal* toPortal, const vb::Vector3& position, const vb::Quaternion& rotation) override;
    void EnterPortalThreshold() override;
    // The clone copies the visible model, so it takes the model's mapped pose.
    vb::Transform* CloneAnchor() const override;

    void SetCharacterParts(vb::Transform* centre, vb::GameObject* graphicsObject);
    vb::GameObject* CharacterGraphicsObject() const { return _characterGraphicsObject.get(); }
    // The figure whose rig this is (nothing before the rig is set up).
    Character* Figure() const;

private:
    vb::Ref<vb::Transform> _characterCenterTransform;
    vb::Ref<vb::GameObject> _characterGraphicsObject;
    vb::Ref<HumanoidOutfit> _outfit;
    vb::Ref<SoundController> _soundController;
};

}  // namespace Pellow
