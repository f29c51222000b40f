/*
 * Keeps the local player's friends, received invites and sent invites in three lists, plus a list
 * of blocked ids, and sends each change to the backend. Refresh rebuilds the three lists: it
 * fetches the friend entries, loads their profiles through the profile cache and sorts them by
 * status. The other operations call a backend function and, once it succeeds, patch the lists or
 * signal the other player. Friends are keyed by title-player id, whereas requests and blocking use
 * the master id, so most lookups compare profiles instead of keys. Answers can arrive after the
 * object is gone, so callbacks that touch it first test the shared _alive flag.
 */
#include "online/social/ClientPlayerFriends.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "foundation/online/BackendFunction.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "foundation/services/Service.h"
#include "online/backend/PellowProfile.h"
#include "online/backend/ProfileService.h"
#include "online/backend/ProfileUtils.h"
#include "online/social/MessagingFriendLinks.h"
#include "online/social/ProfileCache.h"
#include "online/social/SeenService.h"

namespace Pellow {

using vb::hosted::BackendErrorCode;
using vb::hosted::FriendEntry;
using vb::hosted::GameBackend;

namespace {

void NetworkLog(const std::string& line) { vb::Log::Info("[Network] " + line); }

// Cuts white space from both ends. For "  A1 " the first other character is at 2 and the last at
// 3, so 3 - 2 + 1 = 2 characters are kept. Text of nothing but spaces has to return early, since
// there is no position to cut from.
std::string Trimmed(const std::string& text) {
    const char* space = " \t\r\n";
    auto first = text.find_first_not_of(space);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

FriendStatus StatusOf(FriendRecord::Status state) {
    switch (state) {
        case FriendRecord::Status::Pending: return FriendStatus::Pending;
        case FriendRecord::Status::Unconfirmed: return FriendStatus::Unconfirmed;
        default: return FriendStatus::Friend;
    }
}

// Turns a profile into a plain record. A profile without friend data, or with any status but the
// two tested, is recorded as Friend.
FriendRecord RecordOf(const PellowProfile& profile) {
    FriendRecord record{profile.MasterPlayerID(), profile.TitlePlayerID(), profile.DisplayName(), FriendRecord::Status::Friend};
    if (auto* data = profile.GetPlayerFriend()) {
        if (data->Status() == FriendStatus::Pending) record.State = FriendRecord::Status::Pending;
        if (data->Status() == FriendStatus::Unconfirmed) record.State = FriendRecord::Status::Unconfirmed;
    }
    return record;
}

// Accepts a null profile and answers false, so the list searches need no test of their own.
bool SameMaster(const ClientPlayerFriends::ProfilePtr& profile, const std::string& id) {
    return profile && profile->MasterPlayerID() == id;
}

}  // namespace

ClientPlayerFriends::ClientPlayerFriends() = default;
// Callbacks in flight hold their own copy of the pointer to this flag, so they can still read it
// after the object is gone and leave its members alone.
ClientPlayerFriends::~ClientPlayerFriends() { *_alive = false; }

// The pointers are kept but not owned, so what they name must outlive their use here. Null
// channels or signals select the shared MessagingFriendLinks; without a profile service a refresh
// ends with empty lists.
void ClientPlayerFriends::Init(ProfileService* profileService, IChannelRefresher* channels, IFriendSignals* signals) {
    _profileService = profileService;
    _channels = channels;
    _signals = signals;
}

IChannelRefresher& ClientPlayerFriends::Channels() const {
    return _channels ? *_channels : static_cast<IChannelRefresher&>(MessagingFriendLinks::Shared());
}

IFriendSignals& ClientPlayerFriends::Signals() const {
    return _signals ? *_signals : static_cast<IFriendSignals&>(MessagingFriendLinks::Shared());
}

// The service is optional: when none is registered, nothing is refreshed.
void ClientPlayerFriends::RefreshSeenInvites() const {
    if (auto* seen = ServiceLocator::Service<SeenService>::Get()) seen->RefreshSeenFriendInvites();
}

void ClientPlayerFriends::Refresh(bool, std::function<void()> onSuccess,
                                  std::function<void(BackendErrorCode)> onFailure) {
    NetworkLog("PlayfabRequest: GetFriendsListRequest");
    if (!GameBackend::Instance().IsLoggedIn()) {
        if (onFailure) onFailure(BackendErrorCode::Unknown);
        return;
    }
    auto alive = _alive;
    GameBackend::Instance().GetFriendsList(
        [this, alive, onSuccess, onFailure](const std::vector<FriendEntry>& entries) {
            if (!*alive) return;
            // The inner callback uses this without testing the flag itself. That holds because
            // ProcessFriendsList runs it either at once or right after its own test.
            ProcessFriendsList(entries, [this, onSuccess] { CompleteRefresh(onSuccess); }, onFailure);
        },
        [onFailure](const vb::hosted::BackendError& error) {
            vb::Log::Error(error.GenerateErrorReport());
            if (onFailure) onFailure(error.Error);
        });
}

// The channels are refreshed before the event, because listeners redraw rows that look up a
// friend's channel. _gotInitialRequest is set last, so during the first refresh both the listeners
// and onSuccess still find it unset.
void ClientPlayerFriends::CompleteRefresh(const std::function<void()>& onSuccess) {
    Channels().RefreshChannels();
    OnFriendsRefreshed.Invoke();
    if (onSuccess) onSuccess();
    _gotInitialRequest = true;
}

vb::Routine ClientPlayerFriends::RefreshAndWait(ProfileService* profileService, bool checkReferrals,
                                                std::function<void()> onSuccess,
                                                std::function<void(BackendErrorCode)> onFailure) {
    // Without a profile service the routine ends at once, and neither callback runs.
    if (!profileService) co_return;
    // Shared with the callbacks, not a plain local, because an answer may arrive after the routine
    // itself has been dropped. Each callback sets it before calling the caller's. If Refresh fails
    // at once, as it does logged out, the loop below does not wait a single frame.
    auto done = std::make_shared<bool>(false);
    profileService->ClientPlayerFriends().Refresh(
        checkReferrals,
        [done, onSuccess] {
            *done = true;
            if (onSuccess) onSuccess();
        },
        [done, onFailure](BackendErrorCode code) {
            *done = true;
            if (onFailure) onFailure(code);
        });
    while (!*done) co_await vb::WaitForNextFrame();
}

void ClientPlayerFriends::ProcessReadOnlyData(const std::map<std::string, std::string>& data) {
    // A missing key leaves the present list alone, whereas a key with empty text clears it.
    auto it = data.find(cBlockedPlayersKey);
    if (it == data.end()) return;
    // Whole ids only: a stray space or an empty piece must not block (or spare) anyone by accident.
    _blockedPlayerIDs.clear();
    std::string::size_type start = 0;
    const std::string& text = it->second;
    // The bound includes text.size() so that the last piece is handled like the others. For "A,
    // B," the pieces are "A", " B" trimmed to "B", and an empty one at start 5, which is dropped;
    // start then becomes 6 and the loop ends.
    while (start <= text.size()) {
        auto comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        std::string piece = Trimmed(text.substr(start, comma - start));
        if (!piece.empty()) _blockedPlayerIDs.push_back(std::move(piece));
        start = comma + 1;
    }
}

void ClientPlayerFriends::ProcessFriendsList(const std::vector<FriendEntry>& entries, std::function<void()> completion,
                                             std::function<void(BackendErrorCode)> onFailure) {
    std::vector<std::string> ids;
    for (const auto& entry : entries) {
        // Profiles are requested by title account id, so an entry without one cannot be loaded. It
        // is logged and left out, and the rest of the list goes on.
        auto id = ProfileUtils::GetTitleAccountID(entry.Profile);
        if (id && !id->empty())
            ids.push_back(*id);
        else
            vb::Log::Error("No TitleAccountID found for friend");
    }
    // Emptied before the profiles are requested, so the lists stay empty until the answer arrives,
    // and also when that request fails.
    _friends.clear();
    _unconfirmedFriends.clear();
    _pendingFriends.clear();
    // No friends at all is an ordinary result, so it completes as a success without asking for
    // profiles.
    if (ids.empty() || !_profileService) {
        if (completion) completion();
        return;
    }
    auto alive = _alive;
    // The entries are captured by value, since the caller's vector may be gone by the time the
    // profiles arrive.
    _profileService->ProfileCache().CacheProfilesRemote(
        ids,
        [this, alive, entries, completion](std::vector<ProfilePtr> profiles) {
            if (!*alive) return;
            for (auto& profile : profiles) {
                // Matched by master id and not by position, because entries without a title id
                // were skipped above and the two lists need not line up.
                auto entry = std::find_if(entries.begin(), entries.end(), [&](const FriendEntry& e) {
                    return e.FriendPlayFabId == profile->MasterPlayerID();
                });
                if (entry == entries.end()) {
                    vb::Log::Error("FriendInfo not found for cached profile, this should never happen!");
                    continue;
                }
                // The profile has to carry its friend data from here on: later code such as
                // RemoveBlockedUserFromLists reads the status from it to choose the list to
                // search.
                profile->SetFriendData(*entry);
                switch (PlayerFriend::GetFriendStatus(*entry)) {
                    // A repeated title id replaces the earlier friend, since this is a map. The
                    // two invite lists are vectors and would keep both.
                    case FriendStatus::Friend: _friends[profile->TitlePlayerID()] = profile; break;
                    case FriendStatus::Pending: _pendingFriends.push_back(profile); break;
                    case FriendStatus::Unconfirmed: _unconfirmedFriends.push_back(profile); break;
                }
            }
            if (completion) completion();
        },
        [onFailure](BackendErrorCode code) {
            if (onFailure) onFailure(code);
        });
}

// True means that the request must not be sent and that onFailure has already been told why, so
// callers just return.
bool ClientPlayerFriends::Refused(const std::string& id, bool referral, const OnFailure& onFailure) const {
    auto refuse = [&](PellowErrorCode code) {
        if (onFailure) onFailure(PellowError(code));
        return true;
    };
    // Invites in both directions count towards the limit, not only confirmed friends.
    const int total = TotalFriends() + UnconfirmedFriendCount() + PendingFriendCount();
    if (total > cFriendLimit) return refuse(PellowErrorCode::FriendLimitReached);
    // A referral is held to the friend limit alone; the tests for the player's own id and for
    // blocked players apply to ordinary requests.
    if (referral) return false;
    if (id == ClientPlayerInfo::MasterPlayerID()) return refuse(PellowErrorCode::CannotAddYourselfAsFriend);
    if (IsBlocked(id)) return refuse(PellowErrorCode::PlayerOnBlockedList);
    return false;
}

// Sends one friend function with the other player's master id as its only argument. The log name
// is separate because it can differ: "AddTwoFriendsOnReferral" is logged as "AddTwoFriends". The
// reply's text is dropped, so onSuccess says only that the call succeeded.
void ClientPlayerFriends::Call(const std::string& function, const std::string& logName, const std::string& id,
                               std::function<void()> onSuccess, OnFailure onFailure) {
    NetworkLog("PlayfabRequest: ExecuteCloudScriptRequest(" + logName + ")");
    CallBackendFunction(
        function, vb::Json{{"friendPlayFabId", id}},
        [onSuccess](const std::string&) {
            if (onSuccess) onSuccess();
        },
        std::move(onFailure));
}

// Success signals the other player but adds nothing to _pendingFriends; the sent invite shows up
// there with the next refresh.
void ClientPlayerFriends::SendFriendRequest(const std::string& id, std::function<void()> onSuccess, OnFailure onFailure) {
    if (Refused(id, false, onFailure)) return;
    auto alive = _alive;
    Call("SendFriendRequest", "SendFriendRequest", id,
         [this, alive, id, onSuccess] {
             if (*alive) Signals().NotifyPlayerOfFriendInvite(id);
             if (onSuccess) onSuccess();
         },
         std::move(onFailure));
}

// The lists are left as they are here too, so the new friend appears with the next refresh.
void ClientPlayerFriends::AddRefereeAsFriend(const std::string& id, std::function<void()> onSuccess, OnFailure onFailure) {
    if (Refused(id, true, onFailure)) return;
    auto alive = _alive;
    Call("AddTwoFriendsOnReferral", "AddTwoFriends", id,
         [this, alive, id, onSuccess] {
             if (*alive) Signals().NotifyPlayerOfReferredFriendAccepted(id);
             if (onSuccess) onSuccess();
         },
         std::move(onFailure));
}

// Moves the player from the received invites to the friends without a full refresh. If the invite
// is no longer listed, the move is skipped, but the channels, the event and the signal to the
// other player still follow.
void ClientPlayerFriends::AcceptFriendInvite(const std::string& id, std::function<void()> onSuccess, OnFailure onFailure) {
    auto alive = _alive;
    Call("AcceptFriendRequest", "AcceptFriendRequest", id,
         [this, alive, id, onSuccess] {
             if (*alive) {
                 auto found = std::find_if(_unconfirmedFriends.begin(), _unconfirmedFriends.end(),
                                           [&](const ProfilePtr& p) { return SameMaster(p, id); });
                 if (found != _unconfirmedFriends.end()) {
                     // Takes a share of the profile first: the erase below invalidates the
                     // iterator and could otherwise drop the last owner.
                     ProfilePtr profile = *found;
                     std::erase_if(_unconfirmedFriends, [&](const ProfilePtr& p) { return SameMaster(p, id); });
                     // The status must follow the move. Left at Unconfirmed, a later block would
                     // search the invites and miss the entry in _friends, and FriendRecords would
                     // report the wrong state.
                     if (auto* data = const_cast<PlayerFriend*>(profile->GetPlayerFriend()))
                         data->UpdateFriendStatus(FriendStatus::Friend);
                     _friends[profile->TitlePlayerID()] = profile;
                 }
                 // The channel first: the redrawn rows' badges look the new friend's channel up.
                 Channels().RefreshChannels();
                 OnFriendsRefreshed.Invoke();
                 Signals().NotifyPlayerOfFriendInviteAccepted(id);
                 RefreshSeenInvites();
             }
             if (onSuccess) onSuccess();
         },
         std::move(onFailure));
}

// Touches no member when the answer comes, which is why the caller's callback is passed straight
// through without the _alive test.
void ClientPlayerFriends::RejectFriendRequest(const std::string& id, std::function<void()> onSuccess, OnFailure onFailure) {
    // The rejected player stays listed until the next refresh.
    Call("RejectFriendRequest", "RejectFriendRequest", id, std::move(onSuccess), std::move(onFailure));
}

void ClientPlayerFriends::RemoveFriend(const std::string& id, std::function<void()> onSuccess, OnFailure onFailure) {
    auto alive = _alive;
    Call("RemoveFriend", "RemoveFriend", id,
         [this, alive, id, onSuccess] {
             if (*alive) {
                 // The map's keys are title ids and the given id is a master id, so the values
                 // have to be searched. The loop must stop after the erase, as the iterator is
                 // then no longer valid.
                 for (auto it = _friends.begin(); it != _friends.end(); ++it)
                     if (SameMaster(it->second, id)) {
                         _friends.erase(it);
                         break;
                     }
                 Signals().NotifyPlayerOfFriendRemoved(id);
                 OnFriendsRefreshed.Invoke();
             }
             if (onSuccess) onSuccess();
         },
         std::move(onFailure));
}

void ClientPlayerFriends::RetractFriendInvite(const std::string& id, std::function<void()> onSuccess,
                                              OnFailure onFailure) {
    auto alive = _alive;
    Call("RetractFriendRequest", "RetractFriendRequest", id,
         [this, alive, id, onSuccess] {
             if (*alive)
                 std::erase_if(_pendingFriends, [&](const ProfilePtr& p) {
                     auto* data = p ? p->GetPlayerFriend() : nullptr;
                     // Compares the id in the friend entry, not the profile's own, so a profile
                     // without friend data is never matched.
                     return data && data->FriendInfo().FriendPlayFabId == id;
                 });
             if (onSuccess) onSuccess();
         },
         std::move(onFailure));
}

void ClientPlayerFriends::RemoveBlockedUserFromLists(const PellowProfile& profile) {
    // Copied before anything is erased: the profile passed in may be the very one a list owns, and
    // the erase below can destroy it.
    const std::string id = profile.MasterPlayerID();
    // The test keeps a player who is blocked twice from being listed twice.
    if (!IsBlocked(id)) _blockedPlayerIDs.push_back(id);
    // The status on the profile picks the one list to clean. A profile without friend data, such
    // as a stranger's, is only added to the blocked ids.
    if (auto* data = profile.GetPlayerFriend()) {
        switch (data->Status()) {
            case FriendStatus::Pending:
                std::erase_if(_pendingFriends, [&](const ProfilePtr& p) { return SameMaster(p, id); });
                break;
            case FriendStatus::Unconfirmed:
                std::erase_if(_unconfirmedFriends, [&](const ProfilePtr& p) { return SameMaster(p, id); });
                break;
            case FriendStatus::Friend:
                std::erase_if(_friends, [&](const auto& entry) { return SameMaster(entry.second, id); });
                break;
        }
    }
    OnFriendsRefreshed.Invoke();
    // The blocked player's friend channel is left at once.
    Channels().RefreshChannels();
}

// Compares master ids, not pointers, so another profile object for the same player is recognised
// too.
bool ClientPlayerFriends::IsPendingFriend(const PellowProfile& profile) const {
    return std::any_of(_pendingFriends.begin(), _pendingFriends.end(),
                       [&](const ProfilePtr& p) { return SameMaster(p, profile.MasterPlayerID()); });
}

bool ClientPlayerFriends::IsUnconfirmedFriend(const PellowProfile& profile) const {
    return std::any_of(_unconfirmedFriends.begin(), _unconfirmedFriends.end(),
                       [&](const ProfilePtr& p) { return SameMaster(p, profile.MasterPlayerID()); });
}

// An empty id never counts as blocked, even if the list happens to hold one.
bool ClientPlayerFriends::IsBlocked(const std::string& masterPlayerId) const {
    return !masterPlayerId.empty() &&
           std::find(_blockedPlayerIDs.begin(), _blockedPlayerIDs.end(), masterPlayerId) != _blockedPlayerIDs.end();
}

// Searches the friends first, then the received and then the sent invites. The pointer is borrowed
// from the lists, so it should not be kept across a refresh or any other change to them.
const PellowProfile* ClientPlayerFriends::FindByMasterId(const std::string& masterPlayerId) const {
    for (auto& [titleId, profile] : _friends)
        if (SameMaster(profile, masterPlayerId)) return profile.get();
    for (auto* list : {&_unconfirmedFriends, &_pendingFriends})
        for (auto& profile : *list)
            if (SameMaster(profile, masterPlayerId)) return profile.get();
    return nullptr;
}

// Fills the three lists from plain records without asking the backend, building for each the
// entity and friend entry a refresh would have fetched. What was there before is dropped, and no
// event is raised.
void ClientPlayerFriends::SetFriends(const std::map<std::string, FriendRecord>& records) {
    _friends.clear();
    _unconfirmedFriends.clear();
    _pendingFriends.clear();
    for (auto& [titleId, record] : records) {
        vb::hosted::EntityProfile entity;
        // A record without its own title id takes the key it is filed under.
        entity.EntityId = record.TitlePlayerId.empty() ? titleId : record.TitlePlayerId;
        entity.EntityType = ProfileCache::cEntityType;
        entity.MasterPlayerAccountId = record.MasterPlayerId;
        // The name goes in as JSON text inside the "readonly" object, so a record named "Fox"
        // gives {"DisplayName":"Fox"}.
        entity.Objects = std::map<std::string, vb::hosted::EntityObject>{
            {"readonly", {"readonly", vb::Json{{"DisplayName", record.DisplayName}}.dump()}}};
        auto profile = std::make_shared<PellowProfile>(entity);
        FriendEntry entry{record.MasterPlayerId, record.DisplayName, {}, vb::Json::object()};
        // The tags carry the invite state in the friend data; a confirmed friend gets none. They
        // have to agree with the switch below, which files the profile by the record's own state.
        if (record.State == FriendRecord::Status::Pending) entry.Tags = {"pending"};
        if (record.State == FriendRecord::Status::Unconfirmed) entry.Tags = {"unconfirmed"};
        profile->SetFriendData(entry);
        switch (StatusOf(record.State)) {
            case FriendStatus::Friend: _friends[entity.EntityId] = profile; break;
            case FriendStatus::Pending: _pendingFriends.push_back(profile); break;
            case FriendStatus::Unconfirmed: _unconfirmedFriends.push_back(profile); break;
        }
    }
}

// The counterpart of SetFriends: one map over all three lists, with the state telling them apart.
// Should a title id be in more than one list, the last one written wins, in the order friends,
// unconfirmed, pending.
std::map<std::string, FriendRecord> ClientPlayerFriends::FriendRecords() const {
    std::map<std::string, FriendRecord> records;
    for (auto& [titleId, profile] : _friends) records[titleId] = RecordOf(*profile);
    for (auto* list : {&_unconfirmedFriends, &_pendingFriends})
        for (auto& profile : *list) records[profile->TitlePlayerID()] = RecordOf(*profile);
    return records;
}

// Replaces the whole list and takes the ids as they are, without the trimming that
// ProcessReadOnlyData does. Neither the friend lists nor the channels are touched, so a friend
// named here stays listed.
void ClientPlayerFriends::SetBlockedPlayers(const std::set<std::string>& masterIds) {
    _blockedPlayerIDs.assign(masterIds.begin(), masterIds.end());
}

}  // namespace Pellow
