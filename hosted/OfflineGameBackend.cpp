/*
 * Ends each backend request in the same failure, synchronously and without network traffic or
 * stored state. A request method hands its error callback to Fail, which gets the error from
 * Unreachable and invokes the callback before the method returns. Success callbacks and request
 * arguments are left unnamed because none of them is read, so nothing a caller passes can change
 * the outcome.
 */
#include "hosted/OfflineGameBackend.h"

namespace vb::hosted {

namespace {
// An empty callback is skipped, so a caller that passes none gets no answer of any kind. The
// callback runs on the caller's stack: a handler that repeats its request straight away re-enters
// here one level deeper each time, so retries need a limit or a delay.
void Fail(const GameBackend::OnError& onFailure) {
    if (onFailure) onFailure(OfflineGameBackend::Unreachable());
}
}  // namespace

// Code and text are fixed, so a handler cannot tell from the error which request failed and has to
// know that from its own context.
BackendError OfflineGameBackend::Unreachable() {
    return {BackendErrorCode::ServiceUnavailable, "The game backend cannot be reached"};
}

// Asking for account creation makes no difference: no LoginResult is produced, which agrees with
// IsLoggedIn staying false afterwards.
void OfflineGameBackend::LoginWithDevice(const std::string&, bool, std::function<void(const LoginResult&)>,
                                         OnError onFailure) {
    Fail(onFailure);
}
void OfflineGameBackend::GetPlayerCombinedInfo(std::function<void(const Json&)>, OnError onFailure) { Fail(onFailure); }
void OfflineGameBackend::UpdateUserTitleDisplayName(const std::string&, std::function<void(const std::string&)>,
                                                    OnError onFailure) {
    Fail(onFailure);
}
void OfflineGameBackend::GetAccountInfo(const std::string&, const std::string&, std::function<void(const Json&)>,
                                        OnError onFailure) {
    Fail(onFailure);
}
void OfflineGameBackend::ReportPlayer(const std::string&, const std::string&, const std::string&, std::function<void()>,
                                      OnError onFailure) {
    Fail(onFailure);
}
void OfflineGameBackend::GetFriendsList(std::function<void(const std::vector<FriendEntry>&)>, OnError onFailure) {
    Fail(onFailure);
}
void OfflineGameBackend::GetTitleData(std::function<void(const std::map<std::string, std::string>&)>,
                                      OnError onFailure) {
    Fail(onFailure);
}
void OfflineGameBackend::GetEntityProfile(const std::string&, const std::string&,
                                          std::function<void(const EntityProfile&)>, OnError onFailure) {
    Fail(onFailure);
}
// The batch fails as a whole: three ids give one call of onFailure, not three, and an empty list
// fails too instead of succeeding with no profiles.
void OfflineGameBackend::GetEntityProfiles(const std::vector<std::string>&,
                                           std::function<void(const std::vector<EntityProfile>&)>, OnError onFailure) {
    Fail(onFailure);
}
// The object is dropped, not queued for a later connection, so a caller that wants it stored must
// keep it and send it again.
void OfflineGameBackend::SetObject(const std::string&, const std::string&, const EntityObject&, std::function<void()>,
                                   OnError onFailure) {
    Fail(onFailure);
}
// The parameter text is not parsed, so malformed JSON gets the same ServiceUnavailable as a valid
// call. The failure arrives through onFailure, never inside a FunctionResult.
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
void OfflineGameBackend::GetCatalogItems(std::function<void(const std::vector<ItemInstance>&)>, OnError onFailure) {
    Fail(onFailure);
}
void OfflineGameBackend::GetContentDownloadUrl(const std::string&, std::function<void(const std::string&)>,
                                               OnError onFailure) {
    Fail(onFailure);
}
void OfflineGameBackend::LinkDeviceId(const std::string&, bool, std::function<void()>, OnError onFailure) {
    Fail(onFailure);
}
void OfflineGameBackend::UnlinkAndroidDeviceID(std::function<void()>, OnError onFailure) { Fail(onFailure); }
void OfflineGameBackend::LoginWithSocialToken(const std::string&, std::function<void(const LoginResult&)>,
                                              OnError onFailure) {
    Fail(onFailure);
}
void OfflineGameBackend::LinkSocialAccount(const std::string&, bool, std::function<void()>, OnError onFailure) {
    Fail(onFailure);
}
void OfflineGameBackend::UnlinkSocialAccount(std::function<void()>, OnError onFailure) { Fail(onFailure); }
void OfflineGameBackend::LoginWithGoogleAccount(const std::string&, std::function<void()>, OnError onFailure) {
    Fail(onFailure);
}
void OfflineGameBackend::LinkGameServicesAccount(const std::string&, bool, std::function<void()>, OnError onFailure) {
    Fail(onFailure);
}

void OfflineGameBackend::GetGroup(const EntityKey&, std::function<void(const GroupRecord&)>, OnError onFailure) {
    Fail(onFailure);
}
// An empty member list also fails; there is no shortcut to success when there is nothing to add.
void OfflineGameBackend::AddMembers(const EntityKey&, const std::vector<EntityKey>&, std::function<void()>,
                                    OnError onFailure) {
    Fail(onFailure);
}
void OfflineGameBackend::ApplyToGroup(const EntityKey&, std::function<void()>, OnError onFailure) { Fail(onFailure); }
void OfflineGameBackend::GetSharedGroupData(const std::string&, bool, std::function<void(const SharedGroupData&)>,
                                            OnError onFailure) {
    Fail(onFailure);
}
void OfflineGameBackend::ListMembership(const EntityKey&, std::function<void(const std::vector<GroupMembership>&)>,
                                        OnError onFailure) {
    Fail(onFailure);
}

}  // namespace vb::hosted
