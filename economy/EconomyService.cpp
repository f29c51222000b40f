#include "economy/EconomyService.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/EconomyConfig.h"
#include "foundation/inventory/EconomyConfigLookup.h"
#include "foundation/services/Service.h"

namespace Pellow {

VB_COMPONENT(EconomyService);

using ServiceLocator::Service;

void EconomyService::Awake() {
    Service<EconomyService>::Register(this);
    if (ConfigFinder* finder = ConfigFinder::Instance()) _economyConfig = finder->EconomyConfig();
    // The inventory looks items up through whichever source is registered.
    if (!Service<IItemConfigSource>::Exists()) Service<IItemConfigSource>::Register(this);
}

void EconomyService::OnDestroy() {
    Service<IItemConfigSource>::Unregister(this);
    Service<EconomyService>::Unregister(this, true);
}

CatalogBaseConfig* EconomyService::GetItemConfig(const std::string& id) {
    return EconomyConfigLookup(_economyConfig).GetItemConfig(id);
}

CatalogItemType EconomyService::GetTypeForItem(const std::string& id) {
    EconomyConfig* config = _economyConfig;
    if (!config) return CatalogItemType::Unknown;
    if (config->CatalogInventoryItems.count(id)) return CatalogItemType::InventoryItem;
    if (config->CatalogBundles.count(id)) return CatalogItemType::Bundle;
    if (config->CatalogContainers.count(id)) return CatalogItemType::Container;
    return CatalogItemType::Unknown;
}

std::string EconomyService::GetIconForReward(const TitleDataReward* reward) {
    if (!reward) {
        vb::Log::Error("NULL titleDataReward passed into GetIconForReward");
        return {};
    }
    if (reward->IsCurrency) {
        EconomyConfig* config = _economyConfig;
        switch (reward->CurrencyType) {
            case CurrencyType::HC: return config ? config->HCIcon : std::string();
            case CurrencyType::SC: return config ? config->SCIcon : std::string();
            default:
                vb::Log::Error("No icon for currency type " + vb::EnumToString(reward->CurrencyType));
                return {};
        }
    }
    if (reward->CatalogItemID.value_or("").empty()) {
        vb::Log::Error("Reward is not a currency and has no CatalogItemID defined!");
        return {};
    }
    CatalogBaseConfig* config = GetItemConfig(*reward->CatalogItemID);
    return config ? config->Icon : std::string();
}

vb::Routine EconomyService::FetchItemsRoutine() {
    // The answer may come on a later frame; the flag lives as long as the request can answer.
    auto answered = std::make_shared<bool>(false);
    _catalogManager.FetchCatalog([answered] { *answered = true; },
                                 [answered](const PellowError& error) {
                                     vb::Log::Error(error.ToString());
                                     *answered = true;
                                 });
    // A catalogue that never answers must not hold the online sequence for ever: after the time-out
    // it goes on as after a failure (a late answer is then ignored).
    const float deadline = vb::Time::unscaledTime() + cCatalogTimeoutSeconds;
    co_await vb::WaitUntil([answered, deadline] { return *answered || vb::Time::unscaledTime() >= deadline; });
    if (!*answered)
        vb::Log::Error("The catalogue did not answer within " + std::to_string(static_cast<int>(cCatalogTimeoutSeconds)) +
                       " s; going on without it");
    // Set after a failure too: the inventory's refresh waits for the fetch to have ended.
    _fetchedRemoteItems = true;
}

}  // namespace Pellow
