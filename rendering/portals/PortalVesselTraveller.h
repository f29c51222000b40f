#pragma once
#include "rendering/portals/PortalTraveller.h"

namespace Pellow {

// A ridden vessel: cut and cloned at the screens; the figure's traveller moves it through.
class PortalVesselTraveller : public PortalTraveller {
public:
    void Serialize(vb::FieldIO& io) override;
    void Start() override;
    // The figure riding it carries the vessel through; on its own it does not move.
    void Teleport(Portal*, Portal*, const vb::Vector3&, const vb::Quaternion&) override {}
    vb::GameObject* GraphicsPhysicsObject() const { return _graphicsPhysicsObject.get(); }

private:
    vb::Ref<vb::GameObject> _graphicsPhysicsObject;
};

}  // namespace Pellow
