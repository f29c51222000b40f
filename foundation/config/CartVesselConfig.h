#pragma once
#include "foundation/config/VesselConfig.h"

namespace Pellow {

// A cart on rails; tuned like any vessel.
class CartVesselConfig : public VesselConfig {
public:

    void Serialize(vb::FieldIO& io) override;
};

}  // namespace Pellow
