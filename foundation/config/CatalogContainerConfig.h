#pragma once
#include "foundation/config/CatalogBaseConfig.h"
#include "foundation/config/PinataConfig.h"
#include "foundation/config/Tier.h"
#include "foundation/shared/ContainerType.h"

namespace Pellow {

// A container, such as a pinata.
class CatalogContainerConfig : public CatalogBaseConfig {
public:
    ::Pellow::ContainerType ContainerType = ::Pellow::ContainerType::Unknown;
    ::Pellow::Tier Tier = ::Pellow::Tier::None;
    // The pinata of the container's tier (pinata containers only).
    ::Pellow::PinataConfig* PinataConfig = nullptr;

    // The base step, then the container type from ItemClass and the tier from the tags (any letter case);
    // a pinata takes its tier's pinata and that pinata's icon. False when the item is not a container or
    // its class names no container type.
    bool SetServerValues(const BackendCatalogItem& item) override;

    void Serialize(vb::FieldIO& io) override;
};

}  // namespace Pellow
