#pragma once
#include <vector>

#include "engine/core/DataAsset.h"

namespace Pellow {

// An old inventory list (not read by the game).
class InventoryConfig : public vb::DataAsset {
public:
    void Serialize(vb::FieldIO& io) override;

private:
    std::vector<InventoryConfig*> _inventoryItems;
};

}  // namespace Pellow
