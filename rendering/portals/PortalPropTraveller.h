#pragma once
#include "rendering/portals/PortalTraveller.h"

namespace vb {
class MeshFilter;
}

namespace Pellow {

// The prop the figure holds: never teleported, only cut at the screen it passes.
class PortalPropTraveller : public PortalTraveller {
public:
    void Serialize(vb::FieldIO& io) override;
    void Start() override;
    void EnterPortalThreshold() override {}
    void ExitPortalThreshold() override;
    void OnReset() override;
    vb::MeshFilter* PropMeshFilter() const { return _propMeshFilter.get(); }
    const Materials& PropMaterials() const { return _propMaterials; }

private:
    vb::Ref<vb::Transform> _propCenterTransform;
    vb::Ref<vb::MeshFilter> _propMeshFilter;
    Materials _propMaterials;
};

}  // namespace Pellow
