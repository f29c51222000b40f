#pragma once
#include <vector>

#include "engine/core/DataAsset.h"
#include "foundation/config/StoreCategory.h"

namespace Pellow {

// The old coin store (not read by the game; kept so that its data loads).
class StoreConfig : public vb::DataAsset {
public:
    std::vector<StoreCategory*> StoreCategories;

    void Serialize(vb::FieldIO& io) override;
};

}  // namespace Pellow
