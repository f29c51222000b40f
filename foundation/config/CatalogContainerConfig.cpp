/*
 * Registers the container entry and extends the backend sync with the container's type, tier and
 * pinata. The steps build on each other: the base step supplies class and tags, the tags give the
 * tier, and the tier selects the pinata through the ConfigFinder.
 */
#include "foundation/config/CatalogContainerConfig.h"

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/config/CatalogTier.h"
#include "foundation/config/ConfigFinder.h"

namespace Pellow {

VB_ASSET(CatalogContainerConfig);

void CatalogContainerConfig::Serialize(vb::FieldIO& io) {
    CatalogBaseConfig::Serialize(io);
    io("ContainerType", ContainerType);
    io("Tier", Tier);
    io("PinataConfig", PinataConfig);
}

bool CatalogContainerConfig::SetServerValues(const BackendCatalogItem& item) {
    CatalogBaseConfig::SetServerValues(item);
    if (ItemType != CatalogItemType::Container) {
        // The base fields have changed by this point, while type, tier and pinata stay as they
        // were.
        vb::Log::Error("Trying to set values for CatalogContainerConfig using an item of type '" +
                       vb::EnumToString(ItemType) + "'");
        return false;
    }
    if (!vb::TryParseEnum(ItemClass, ContainerType, true)) {
        ContainerType = ::Pellow::ContainerType::Unknown;
        vb::Log::Error("Container Item '" + DisplayName + "' has an ItemClass '" + ItemClass +
                       "' that does not match any ContainerType");
        return false;
    }
    Tier = CatalogTier::FromTags(Tags);
    if (ContainerType != ::Pellow::ContainerType::Pinata) {
        // Drops a pinata left from a time when this entry was a pinata container; the Icon is not
        // reset.
        PinataConfig = nullptr;
        return true;
    }
    ConfigFinder* finder = ConfigFinder::Instance();
    // Without a registry or a pinata list the lookup is skipped, the pinata becomes null and the
    // sync still succeeds.
    PinatasConfig* pinatas = finder ? finder->PinatasConfig() : nullptr;
    ::Pellow::PinataConfig* pinata = pinatas ? pinatas->GetPinataFromTier(Tier) : nullptr;
    // A tier without a pinata is logged by the lookup; the container keeps its own icon then.
    PinataConfig = pinata;
    if (pinata) Icon = pinata->Icon;
    return true;
}

}  // namespace Pellow
