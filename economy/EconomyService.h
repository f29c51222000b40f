#pragma once
#include <string>

#include "economy/CatalogManager.h"
#include "economy/OneOffRewards.h"
#include "economy/pinatas/PinataManager.h"
#include "economy/mail/MailGifts.h"

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "foundation/inventory/IItemConfigSource.h"
#include "foundation/shared/CatalogItemType.h"
#include "foundation/titledata/TitleDataReward.h"

namespace Pellow {

class EconomyConfig;

// The catalogue: item lookups over the economy configuration and the backend catalogue fetch.
// Registered as a service while it lives.
class EconomyService : public vb::Component, public IItemConfigSource {
public:
    void Awake() override;
    void OnDestroy() override;

    // Items, bundles, containers, then characters of the economy configuration; logged when absent.
    CatalogBaseConfig* GetItemConfig(const std::string& id) override;
    bool FetchedRemoteItems() const override { return _fetchedRemoteItems; }
    // Inventory item, bundle or container; anything else (characters included) is Unknown.
    CatalogItemType GetTypeForItem(const std::string& id);
    // The icon's sprite name: the currency's icon, or the icon of the reward's item; empty (and
    // logged) when there is none.
    std::string GetIconForReward(const TitleDataReward* reward);

    // The registry's economy configuration unless another was set (tests).
    void SetEconomyConfig(EconomyConfig* config) { _economyConfig = config; }

    ::Pellow::OneOffRewards& OneOffRewards() { return _oneOffRewards; }
    ::Pellow::CatalogManager& CatalogManager() { return _catalogManager; }
    ::Pellow::PinataManager& PinataManager() { return _pinataManager; }
    ::Pellow::MailGifts& MailGifts() { return _mailGifts; }

    // Asks the backend for the catalogue and ends when it has answered; a failure is only logged.
    // How long (unscaled seconds) the fetch waits for the catalogue before it ends as after a failure.
    static constexpr float cCatalogTimeoutSeconds = 10.0f;
    vb::Routine FetchItemsRoutine();

private:
    bool _fetchedRemoteItems = false;
    EconomyConfig* _economyConfig = nullptr;
    ::Pellow::OneOffRewards _oneOffRewards;
    ::Pellow::CatalogManager _catalogManager;
    ::Pellow::PinataManager _pinataManager{*this};
    ::Pellow::MailGifts _mailGifts;
};

}  // namespace Pellow
