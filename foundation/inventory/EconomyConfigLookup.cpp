/*
 * Finds an item's configuration by searching four catalogue maps in a fixed order, and chooses
 * which lookup callers get: the registered source or a shared fallback.
 */
#include "foundation/inventory/EconomyConfigLookup.h"

#include "engine/core/Log.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/EconomyConfig.h"
#include "foundation/services/Service.h"

namespace Pellow {

namespace {
template <class Map> CatalogBaseConfig* Find(const Map& map, const std::string& id) {
    auto it = map.find(id);
    return it == map.end() ? nullptr : it->second;
}
}  // namespace

// The first match wins, so an id present in both the bundles and the containers gives the bundle.
CatalogBaseConfig* EconomyConfigLookup::GetItemConfig(const std::string& id) {
    EconomyConfig* config = _config;
    // The registry's configuration is not kept in _config, so one that becomes available later is
    // found by the next lookup.
    if (!config) {
        ConfigFinder* finder = ConfigFinder::Instance();
        config = finder ? finder->EconomyConfig() : nullptr;
    }
    CatalogBaseConfig* found = nullptr;
    if (config) {
        found = Find(config->CatalogInventoryItems, id);
        if (!found) found = Find(config->CatalogBundles, id);
        if (!found) found = Find(config->CatalogContainers, id);
        if (!found) found = Find(config->CatalogCharacters, id);
    }
    if (!found) vb::Log::Error("Could not find config with ID '" + id + "'");
    return found;
}

IItemConfigSource& EconomyConfigLookup::Current() {
    // Checked on each call, so a source registered later takes over. A reference obtained before
    // that still leads to the fallback.
    if (IItemConfigSource* registered = ServiceLocator::Service<IItemConfigSource>::Get()) return *registered;
    static EconomyConfigLookup registry;
    return registry;
}

}  // namespace Pellow
