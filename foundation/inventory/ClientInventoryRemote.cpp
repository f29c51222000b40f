/*
 * Sends the inventory's requests to the backend and turns the replies into callbacks. A fetched
 * item list passes through RefreshFromRemoteData, which waits for the catalogue and then has the
 * inventory rebuild and store itself. The unlock and upgrade replies are only reported to the
 * caller and leave the inventory unchanged. Replies arrive through callbacks, some of which hold
 * this object, so it must still exist when they run.
 */
#include "foundation/inventory/ClientInventoryRemote.h"

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "foundation/inventory/ClientInventory.h"
#include "foundation/errors/PellowServerResponse.h"
#include "foundation/inventory/IItemConfigSource.h"
#include "foundation/online/BackendFunction.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "hosted/GameBackend.h"

namespace Pellow {

namespace {
using vb::hosted::BackendError;
using vb::hosted::GameBackend;

// Builds the argument text of a backend function as a JSON object; without a container id the
// containerID member is left out rather than sent empty.
std::string Parameters(const std::string& containerId = {}) {
    vb::Json p = {{"titleDataVersion", "development"}};
    if (!containerId.empty()) p["containerID"] = containerId;
    return p.dump();
}
}  // namespace

void ClientInventoryRemote::GrantDefaultItemsRemote(std::function<void()> onSuccess, OnFailure onFailure) {
    CallBackendFunction(
        "GrantDefaultEquipment", vb::Json::object(), [onSuccess](const std::string&) {
            if (onSuccess) onSuccess();
        },
        onFailure);
}

// onSuccess tells that the list has arrived, not that it has been applied: the rebuild may still
// be waiting for the catalogue. Code that needs the new items should listen to
// OnInventoryRefreshed.
void ClientInventoryRemote::RefreshInventoryRemote(std::function<void()> onSuccess, OnFailure onFailure) {
    GameBackend::Instance().GetUserInventory(
        [this, onSuccess](const std::vector<vb::hosted::ItemInstance>& items) {
            RefreshFromRemoteData(items);
            if (onSuccess) onSuccess();
        },
        [onFailure](const BackendError& error) {
            vb::Log::Error("Could Not Refresh the inventory: " + error.ErrorMessage);
            if (onFailure) onFailure(PellowError(error));
        });
}

void ClientInventoryRemote::RefreshFromRemoteData(const std::vector<vb::hosted::ItemInstance>& items) {
    // The catalogue must be in before the items can be matched with their configurations.
    auto wait = [](ClientInventory* inventory, IItemConfigSource* economy,
                   std::vector<vb::hosted::ItemInstance> list) -> vb::Routine {
        auto fetched = [economy] { return economy->FetchedRemoteItems(); };
        // As long as the source answers false the routine keeps waiting, and the local inventory
        // stays as it is.
        co_await vb::WaitUntil(std::move(fetched));
        inventory->ProcessRawData(list);
        // Must follow ProcessRawData, since the save collects from the rebuilt sub-inventories;
        // the other way round, the old items would be stored.
        inventory->SaveLocally();
    };
    // The routine's inputs are passed as arguments, not captured. A coroutine keeps its own copies
    // of its parameters, but captures live in the lambda object, which is gone once this method
    // returns while the routine may still be waiting. For the same reason the list is taken by
    // value.
    vb::StartRoutine(nullptr, wait(&_inventory, &_economy, items));
}

void ClientInventoryRemote::UnlockContainerRemote(const std::string& containerId,
                                                  std::function<void(const std::vector<InventoryItem>&)> onSuccess,
                                                  OnFailure onFailure) {
    GameBackend::Instance().UnlockContainerItem(
        containerId,
        [this, onSuccess, onFailure](const std::vector<vb::hosted::ItemInstance>& granted) {
            if (granted.empty()) {
                vb::Log::Error("Unlocked container but no items were within it!");
                // Reported, so that the caller does not wait for ever.
                if (onFailure) onFailure(PellowError(PellowErrorCode::InventoryItemNotFound));
                return;
            }
            // These items only describe what was granted and are not added to the inventory. Ids
            // without a configuration are skipped: of three granted items with one unknown,
            // onSuccess receives two, and if none is known it receives an empty list.
            std::vector<InventoryItem> items;
            for (const auto& instance : granted) {
                std::string id = instance.ItemId.value_or("");
                CatalogBaseConfig* config = _economy.GetItemConfig(id);
                if (!config) {
                    vb::Log::Error("No item found with ID '" + id + "'");
                    continue;
                }
                items.emplace_back(instance, config);
            }
            if (onSuccess) onSuccess(items);
        },
        [onFailure](const BackendError& error) {
            vb::Log::Error("UnlockContainer: " + error.ErrorMessage);
            if (onFailure) onFailure(PellowError(error));
        });
}

// There are two ways to fail: the call itself does not get through, or it is answered with a reply
// that reports no success. Both end in onFailure with a PellowError.
void ClientInventoryRemote::UpgradeContainerRemote(const std::string& containerId,
                                                   std::function<void(const std::string&)> onSuccess,
                                                   OnFailure onFailure) {
    GameBackend::Instance().ExecuteFunction(
        ClientPlayerInfo::TitlePlayerID(), "UpgradeContainer", Parameters(containerId),
        [onSuccess, onFailure](const GameBackend::FunctionResult& result) {
            // FromReply also covers a result flagged as too large, which becomes a failed reply,
            // so its text is not taken for an answer.
            PellowServerResponse reply = PellowServerResponse::FromReply(result.Result, result.ResultTooLarge);
            if (reply.Success) {
                // On success the reply's data text is handed on as the id of the upgraded
                // container, without a check against the catalogue.
                if (onSuccess) onSuccess(reply.Data);
            } else if (onFailure) {
                onFailure(reply.Error);
            }
            vb::Log::Error("The " + result.FunctionName + " function took " +
                           std::to_string(result.ExecutionTimeMilliseconds) + " to complete");
            vb::Log::Error("Result: " + result.Result);
        },
        [onFailure](const BackendError& error) {
            vb::Log::Error("Opps Something went wrong: " + error.ErrorMessage);
            if (onFailure) onFailure(PellowError(error));
        });
}

}  // namespace Pellow
