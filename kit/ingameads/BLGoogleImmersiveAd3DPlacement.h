#pragma once
#include "kit/ingameads/BLGoogleImmersiveAdPlacementAbstract.h"

namespace Brightloop {

// An immersive advertisement in the world: it takes the placement's place, beside it under the same
// parent, or at its world position and rotation.
class BLGoogleImmersiveAd3DPlacement : public BLGoogleImmersiveAdPlacementAbstract {
protected:
    void AddCustomBuilderSettings(vb::hosted::ImmersiveAdsSdk::AdRequest& request) override { request.kind = AdKind::Display3D; }
    void SetCustomTransform(vb::GameObject* ad) override;
};

}  // namespace Brightloop
