#pragma once
#include "engine/core/Component.h"
#include "kit/ingameads/BLGoogleAdAspectRatio.h"

namespace Brightloop {

// Gives an immersive placement its aspect ratio. The object the designer sized is only a stand-in:
// during play its height and depth collapse to 0, so only the network's advertisement is seen.
class BLGoogleImmersiveAdSizer : public vb::Component {
public:
    int adWidth = 0;
    int adHeight = 0;
    BLGoogleAdAspectRatio::Type AdAspectRatio = BLGoogleAdAspectRatio::Type::Ratio_6x5;

    void Serialize(vb::FieldIO& io) override;
    void Update() override;
};

}  // namespace Brightloop
