/*
 * Describes one store category as plain data that points to its camera settings and items.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "foundation/config/CameraConfig.h"
#include "foundation/config/ItemCategory.h"
#include "foundation/config/StoreItem.h"

namespace Pellow {

// A category of the old coin store.
class StoreCategory : public vb::DataAsset {
public:
    std::string Name;
    bool Enabled = true;
    ::Pellow::ItemCategory ItemCategory = ::Pellow::ItemCategory::None;
    bool AllowPurchaseButton = false;
    bool RandomUnlockButton = false;
    bool RenderIcons = true;
    // Null in a new object. The class declares no destructor that would free this pointer or those
    // in Items.
    CameraConfig* IconRenderCameraConfig = nullptr;
    // Nothing in this class updates the total when Items changes.
    int TotalCostOfItems = 0;
    std::vector<StoreItem*> Items;

    void Serialize(vb::FieldIO& io) override;
};

}  // namespace Pellow
