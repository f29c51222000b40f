/*
 * Passes a store category to a FieldIO: its name and switches, the icon camera, a cost total and
 * the items. The total goes through as stored and is not summed here.
 */
#include "foundation/config/StoreCategory.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(StoreCategory);

void StoreCategory::Serialize(vb::FieldIO& io) {
    io("Name", Name);
    io("Enabled", Enabled);
    io("ItemCategory", ItemCategory);
    io("AllowPurchaseButton", AllowPurchaseButton);
    io("RandomUnlockButton", RandomUnlockButton);
    io("RenderIcons", RenderIcons);
    io("IconRenderCameraConfig", IconRenderCameraConfig);
    io("TotalCostOfItems", TotalCostOfItems);
    io("Items", Items);
}

}  // namespace Pellow
