#include "hosted/OfflineGameBackend.h"

namespace vb::hosted {

namespace {
void Fail(const GameBackend::OnError& onFailure) {
    if (onFailure) onFailure(OfflineGameBackend::Unreachable());
}
}  // namespace

BackendError OfflineGameBackend::Unreachable() {
    return {BackendErrorCode::ServiceUnavailable, "The game backend cannot be reached"};
}

void OfflineGameBackend::GetTitleData(std::function<void(const std::map<std::string, std::string>&)>,
                                      OnError onFailure) {
    Fail(onFailure);
}
void OfflineGameBackend::GetEntityProfile(const std::string&, const std::string&,
                                          std::function<void(const EntityProfile&)>, OnError onFailure) {
    Fail(onFailure);
}
void OfflineGameBackend::SetObject(const std::string&, const std::string&, const EntityObject&, std::function<void()>,
                                   OnError onFailure) {
    Fail(onFailure);
}
void OfflineGameBackend::ExecuteFunction(const std::string&, const std::string&, const std::string&,
                                         std::function<void(const FunctionResult&)>, OnError onFailure) {
    Fail(onFailure);
}
void OfflineGameBackend::GetUserInventory(std::function<void(const std::vector<ItemInstance>&)>, OnError onFailure) {
    Fail(onFailure);
}
void OfflineGameBackend::UnlockContainerItem(const std::string&,
                                             std::function<void(const std::vector<ItemInstance>&)>,
                                             OnError onFailure) {
    Fail(onFailure);
}

void OfflineGameBackend::UnlinkAndroidDeviceID(std::function<void()>, OnError onFailure) { Fail(onFailure); }
void OfflineGameBackend::LoginWithGoogleAccount(const std::string&, std::function<void()>, OnError onFailure) {
    Fail(onFailure);
}

}  // namespace vb::hosted
