/*
 * Registers the bundle entry and extends the backend sync with the bundle's type and tier.
 * PinataConfig is serialized but not changed by the sync.
 */
#include "foundation/config/CatalogBundleConfig.h"

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/config/CatalogTier.h"

namespace Pellow {

VB_ASSET(CatalogBundleConfig);

void CatalogBundleConfig::Serialize(vb::FieldIO& io) {
    CatalogBaseConfig::Serialize(io);
    io("BundleType", BundleType);
    io("BundleTier", BundleTier);
    io("PinataConfig", PinataConfig);
}

bool CatalogBundleConfig::SetServerValues(const BackendCatalogItem& item) {
    // Must run first, since the checks below read the ItemType, ItemClass and Tags it fills in.
    CatalogBaseConfig::SetServerValues(item);
    if (ItemType != CatalogItemType::Bundle) {
        vb::Log::Error("Trying to set values for CatalogItemBundleConfig using an item of type '" +
                       vb::EnumToString(ItemType) + "'");
        // The base fields are already overwritten by now; only BundleType and BundleTier keep
        // their old values.
        return false;
    }
    if (!vb::TryParseEnum(ItemClass, BundleType, true)) {
        // Resets the type so one from an earlier sync cannot outlive an unmatched class.
        BundleType = ::Pellow::BundleType::Unknown;
        vb::Log::Error("Bundle Item '" + DisplayName + "' has an ItemClass '" + ItemClass +
                       "' that does not match any BundleType");
        return false;
    }
    BundleTier = CatalogTier::FromTags(Tags);
    return true;
}

}  // namespace Pellow
