#pragma once
#include "foundation/config/CatalogBaseConfig.h"
#include "foundation/config/PinataConfig.h"
#include "foundation/config/Tier.h"
#include "foundation/shared/BundleType.h"

namespace Pellow {

// A store bundle.
class CatalogBundleConfig : public CatalogBaseConfig {
public:
    ::Pellow::BundleType BundleType = ::Pellow::BundleType::Unknown;
    Tier BundleTier = Tier::None;
    ::Pellow::PinataConfig* PinataConfig = nullptr;

    // The base step, then the bundle type from ItemClass and the tier from the first tag that names one
    // (any letter case). False when the item is not a bundle or its class names no bundle type.
    bool SetServerValues(const BackendCatalogItem& item) override;

    void Serialize(vb::FieldIO& io) override;
};

}  // namespace Pellow
