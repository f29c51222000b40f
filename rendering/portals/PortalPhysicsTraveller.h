#pragma once
#include "rendering/portals/PortalTraveller.h"

namespace Pellow {

// A loose rigid body that passes through portals; its clone is configured or made at start.
class PortalPhysicsTraveller : public PortalTraveller {
public:
    void Serialize(vb::FieldIO& io) override;
    void Start() override;
    void Teleport(Portal* fromPortal, Portal* toPortal, const vb::Vector3& position, const vb::Quaternion& rotation) override;
    void OnReset() override;
    vb::GameObject* GraphicsPhysicsObject() const { return _graphicsPhysicsObject.get(); }

private:
    vb::Ref<vb::GameObject> _graphicsPhysicsObject;
    vb::Ref<vb::Rigidbody> _rigidbody;
};

}  // namespace Pellow
