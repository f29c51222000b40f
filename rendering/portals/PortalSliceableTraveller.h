#pragma once
#include "rendering/portals/PortalTraveller.h"

namespace Pellow {

// A sliceable object: it makes its clone and materials and can teleport, but contact with a portal
// does not start tracking it.
class PortalSliceableTraveller : public PortalTraveller {
public:
    void Start() override;
    void Teleport(Portal* fromPortal, Portal* toPortal, const vb::Vector3& position, const vb::Quaternion& rotation) override;
    void OnReset() override;

private:
    vb::Ref<vb::Rigidbody> _rigidbody;
};

}  // namespace Pellow
