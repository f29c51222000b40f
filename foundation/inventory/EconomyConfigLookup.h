#pragma once
#include "foundation/inventory/IItemConfigSource.h"

namespace Pellow {

class EconomyConfig;

// Item lookup over the economy configuration: inventory items, bundles, containers, then characters.
// Stands in for the economy service's lookup until that service is registered.
class EconomyConfigLookup : public IItemConfigSource {
public:
    // Nothing: the registry's economy configuration, read on each lookup.
    explicit EconomyConfigLookup(EconomyConfig* config = nullptr) : _config(config) {}

    CatalogBaseConfig* GetItemConfig(const std::string& id) override;
    bool FetchedRemoteItems() const override { return false; }

    // The registered source, or a lookup over the registry's configuration.
    static IItemConfigSource& Current();

private:
    EconomyConfig* _config;
};

}  // namespace Pellow
