#pragma once
#include "kit/ingameads/BLGoogleImmersiveAdPlacementAbstract.h"

namespace Brightloop {

// An immersive advertisement on an interface canvas: beside the placement under the same parent,
// with its rotation, anchors, pivot and anchored position.
class BLGoogleImmersiveAdCanvasPlacement : public BLGoogleImmersiveAdPlacementAbstract {
protected:
    void AddCustomBuilderSettings(vb::hosted::ImmersiveAdsSdk::AdRequest& request) override {
        request.kind = AdKind::CanvasDisplay;
    }
    void SetCustomTransform(vb::GameObject* ad) override;
};

}  // namespace Brightloop
