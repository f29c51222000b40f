#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "foundation/inventory/IItemConfigSource.h"

namespace Pellow {

// The catalogue: item lookups over the economy configuration and the backend catalogue fetch.
// Registered as a service while it lives.
class EconomyService : public vb::Component, public IItemConfigSource {
public:
    void Awake() override;
    void OnDestroy() override;

    // Items, bundles, containers, then characters of the economy configuration; logged when absent.
    CatalogBaseConfig* GetItemConfig(const std::string& id) override;
    bool FetchedRemoteItems() const override { return _fetchedRemoteItems; }

    // Asks the backend for the catalogue and ends when it has answered; a failure is only logged.
    vb::Routine FetchItemsRoutine();

private:
    bool _fetchedRemoteItems = false;
};

}  // namespace Pellow
