#include "hosted/FakeGameBackend.h"

#include <algorithm>

namespace vb::hosted {

FakeGameBackend::~FakeGameBackend() {
    if (_installed && &GameBackend::Instance() == this) GameBackend::SetInstance(nullptr);
}

void FakeGameBackend::Install() {
    GameBackend::SetInstance(this);
    _installed = true;
}

void FakeGameBackend::Respond(const std::string& name, std::function<void()> success,
                              std::function<void(const BackendError&)> failure) {
    if (!loggedIn) {
        failure({BackendErrorCode::NotLoggedIn, "Must be logged in to call this method"});
        return;
    }
    if (_hold) {
        _held.push_back({name, std::move(success), std::move(failure)});
        return;
    }
    success();
}

void FakeGameBackend::GetTitleData(std::function<void(const std::map<std::string, std::string>&)> onSuccess,
                                   OnError onFailure) {
    calls.push_back("GetTitleData");
    Respond("GetTitleData", [this, onSuccess] { if (onSuccess) onSuccess(titleData); },
            [onFailure](const BackendError& e) { if (onFailure) onFailure(e); });
}

void FakeGameBackend::GetEntityProfile(const std::string& entityId, const std::string& entityType,
                                       std::function<void(const EntityProfile&)> onSuccess, OnError onFailure) {
    calls.push_back("GetEntityProfile " + entityId);
    Respond("GetEntityProfile",
            [this, entityId, entityType, onSuccess] {
                auto it = profiles.find(entityId);
                EntityProfile profile = it != profiles.end() ? it->second : EntityProfile{entityId, entityType, {}};
                if (onSuccess) onSuccess(profile);
            },
            [onFailure](const BackendError& e) { if (onFailure) onFailure(e); });
}

void FakeGameBackend::SetObject(const std::string& entityId, const std::string& entityType, const EntityObject& object,
                                std::function<void()> onSuccess, OnError onFailure) {
    calls.push_back("SetObject " + object.ObjectName);
    Respond("SetObject",
            [this, entityId, entityType, object, onSuccess] {
                EntityProfile& profile = profiles[entityId];
                profile.EntityId = entityId;
                profile.EntityType = entityType;
                if (!profile.Objects) profile.Objects.emplace();
                (*profile.Objects)[object.ObjectName] = object;
                if (onSuccess) onSuccess();
            },
            [onFailure](const BackendError& e) { if (onFailure) onFailure(e); });
}

void FakeGameBackend::ExecuteFunction(const std::string&, const std::string& functionName,
                                      const std::string& parametersJson,
                                      std::function<void(const FunctionResult&)> onSuccess, OnError onFailure) {
    calls.push_back(functionName + " " + parametersJson);
    Respond(functionName,
            [this, functionName, parametersJson, onSuccess, onFailure] {
                auto it = functions.find(functionName);
                Answer answer = it != functions.end() && it->second ? it->second(parametersJson) : unhandledFunction;
                if (!answer.ok) {
                    if (onFailure) onFailure(answer.error);
                    return;
                }
                if (onSuccess) onSuccess({functionName, answer.result, 0});
            },
            [onFailure](const BackendError& e) { if (onFailure) onFailure(e); });
}

void FakeGameBackend::GetUserInventory(std::function<void(const std::vector<ItemInstance>&)> onSuccess,
                                       OnError onFailure) {
    calls.push_back("GetUserInventory");
    Respond("GetUserInventory", [this, onSuccess] { if (onSuccess) onSuccess(inventory); },
            [onFailure](const BackendError& e) { if (onFailure) onFailure(e); });
}

void FakeGameBackend::UnlockContainerItem(const std::string& containerItemId,
                                          std::function<void(const std::vector<ItemInstance>&)> onSuccess,
                                          OnError onFailure) {
    calls.push_back("UnlockContainerItem " + containerItemId);
    Respond("UnlockContainerItem",
            [this, containerItemId, onSuccess, onFailure] {
                auto owned = std::find_if(inventory.begin(), inventory.end(), [&](const ItemInstance& item) {
                    return item.ItemInstanceId == containerItemId;
                });
                if (owned == inventory.end())
                    owned = std::find_if(inventory.begin(), inventory.end(),
                                         [&](const ItemInstance& item) { return item.ItemId == containerItemId; });
                if (owned == inventory.end()) {
                    if (onFailure) onFailure({BackendErrorCode::ItemNotFound, "No container " + containerItemId + " owned"});
                    return;
                }
                const std::string itemId = owned->ItemId.value_or(containerItemId);
                if (owned->RemainingUses && *owned->RemainingUses > 1) --*owned->RemainingUses;
                else inventory.erase(owned);
                std::vector<ItemInstance> granted;
                auto contents = containerContents.find(itemId);
                if (contents != containerContents.end()) {
                    for (ItemInstance item : contents->second) {
                        item.ItemInstanceId = "instance-" + std::to_string(_nextInstance++);
                        inventory.push_back(item);
                        granted.push_back(item);
                    }
                }
                if (onSuccess) onSuccess(granted);
            },
            [onFailure](const BackendError& e) { if (onFailure) onFailure(e); });
}

void FakeGameBackend::UnlinkAndroidDeviceID(std::function<void()> onSuccess, OnError onFailure) {
    calls.push_back("UnlinkAndroidDeviceID");
    Respond("UnlinkAndroidDeviceID", [onSuccess] { if (onSuccess) onSuccess(); },
            [onFailure](const BackendError& e) { if (onFailure) onFailure(e); });
}

void FakeGameBackend::LoginWithGoogleAccount(const std::string&, std::function<void()> onSuccess, OnError onFailure) {
    calls.push_back("LoginWithGoogleAccount");
    Respond("LoginWithGoogleAccount", [onSuccess] { if (onSuccess) onSuccess(); },
            [onFailure](const BackendError& e) { if (onFailure) onFailure(e); });
}

std::string FakeGameBackend::GrantItem(const std::string& itemId, const std::string& itemClass) {
    ItemInstance item;
    item.ItemId = itemId;
    if (!itemClass.empty()) item.ItemClass = itemClass;
    item.ItemInstanceId = "instance-" + std::to_string(_nextInstance++);
    inventory.push_back(item);
    return *item.ItemInstanceId;
}

int FakeGameBackend::CountOwned(const std::string& itemId) const {
    return static_cast<int>(
        std::count_if(inventory.begin(), inventory.end(), [&](const ItemInstance& item) { return item.ItemId == itemId; }));
}

bool FakeGameBackend::Succeed(const std::string& name) {
    for (auto it = _held.begin(); it != _held.end(); ++it) {
        if (it->name != name) continue;
        Held held = std::move(*it);
        _held.erase(it);
        held.success();
        return true;
    }
    return false;
}

bool FakeGameBackend::Fail(const std::string& name, const std::string& message, BackendErrorCode code) {
    for (auto it = _held.begin(); it != _held.end(); ++it) {
        if (it->name != name) continue;
        Held held = std::move(*it);
        _held.erase(it);
        held.failure({code, message});
        return true;
    }
    return false;
}

void FakeGameBackend::ReleaseAll() {
    while (!_held.empty()) {
        Held held = std::move(_held.front());
        _held.pop_front();
        held.success();
    }
}

int FakeGameBackend::Count(const std::string& prefix) const {
    return static_cast<int>(
        std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
}

void FakeGameBackend::LoginWithAndroidDeviceID(const std::string& deviceId, bool createAccount,
                                               std::function<void()> onSuccess, OnError onFailure) {
    calls.push_back("LoginWithAndroidDeviceID {" + deviceId + (createAccount ? ", create" : "") + "}");
    if (loginRefusal) {
        if (onFailure) onFailure(*loginRefusal);
        return;
    }
    loggedIn = true;
    if (onSuccess) onSuccess();
}

void FakeGameBackend::WritePlayerEvent(const std::string& eventName, const std::string& bodyJson,
                                       std::function<void()> onSuccess, OnError onFailure) {
    calls.push_back("WritePlayerEvent {" + eventName + " " + bodyJson + "}");
    Respond("WritePlayerEvent", [onSuccess] { if (onSuccess) onSuccess(); },
            [onFailure](const BackendError& e) { if (onFailure) onFailure(e); });
}

void FakeGameBackend::UpdatePlayerStatistics(const std::vector<std::pair<std::string, int>>& statistics,
                                             std::function<void()> onSuccess, OnError onFailure) {
    std::string text;
    for (auto& [name, value] : statistics) text += (text.empty() ? "" : " ") + name + "=" + std::to_string(value);
    calls.push_back("UpdatePlayerStatistics {" + text + "}");
    Respond("UpdatePlayerStatistics", [onSuccess] { if (onSuccess) onSuccess(); },
            [onFailure](const BackendError& e) { if (onFailure) onFailure(e); });
}

}  // namespace vb::hosted
