/*
 * Sends the catalogue request and reports only success or failure: the received items are dropped,
 * either callback may be empty, and a failure is also logged after its callback has run.
 */
#include "economy/CatalogManager.h"

#include "engine/core/Log.h"
#include "hosted/GameBackend.h"

namespace Pellow {

void CatalogManager::FetchCatalog(std::function<void()> onSuccess, std::function<void(const PellowError&)> onFailure) {
    vb::Log::Info("PlayfabRequest: GetCatalogItemsRequest");
    vb::hosted::GameBackend::Instance().GetCatalogItems(
        [onSuccess](const std::vector<vb::hosted::ItemInstance>&) {
            if (onSuccess) onSuccess();
        },
        [onFailure](const vb::hosted::BackendError& error) {
            if (onFailure) onFailure(PellowError(error));
            vb::Log::Error(error.GenerateErrorReport());
        });
}

}  // namespace Pellow
