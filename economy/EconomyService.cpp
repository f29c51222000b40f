#include "economy/EconomyService.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/inventory/EconomyConfigLookup.h"
#include "foundation/services/Service.h"
#include "hosted/GameBackend.h"

namespace Pellow {

VB_COMPONENT(EconomyService);

using ServiceLocator::Service;

void EconomyService::Awake() {
    Service<EconomyService>::Register(this);
    // The inventory looks items up through whichever source is registered.
    if (!Service<IItemConfigSource>::Exists()) Service<IItemConfigSource>::Register(this);
}

void EconomyService::OnDestroy() {
    Service<IItemConfigSource>::Unregister(this);
    Service<EconomyService>::Unregister(this, true);
}

CatalogBaseConfig* EconomyService::GetItemConfig(const std::string& id) {
    return EconomyConfigLookup().GetItemConfig(id);
}

vb::Routine EconomyService::FetchItemsRoutine() {
    // The answer may come on a later frame; the flag lives as long as the request can answer.
    auto answered = std::make_shared<bool>(false);
    vb::hosted::GameBackend::Instance().ExecuteFunction(
        "", "GetCatalogItems", "{}",
        [answered](const vb::hosted::GameBackend::FunctionResult&) {
            // Processing the backend catalogue belongs to the catalogue manager, which this build
            // does not have; the local configuration stays the catalogue.
            vb::Log::Info("[EconomyService] Catalogue fetched");
            *answered = true;
        },
        [answered](const vb::hosted::BackendError& error) {
            vb::Log::Warning("[EconomyService] Catalogue fetch failed: " + error.GenerateErrorReport());
            *answered = true;
        });
    auto hasAnswer = [answered] { return *answered; };
    co_await vb::WaitUntil(std::move(hasAnswer));
}

}  // namespace Pellow
