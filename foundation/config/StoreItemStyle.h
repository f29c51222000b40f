#pragma once
#include "foundation/config/StoreItem.h"
#include "foundation/config/VisualsConfig.h"

namespace Pellow {

// A map style of the old coin store.
class StoreItemStyle : public StoreItem {
public:
    VisualsConfig* VisualConfig = nullptr;

    void Serialize(vb::FieldIO& io) override;
};

}  // namespace Pellow
