#pragma once
#include <string>

#include "engine/core/DateTime.h"
#include "hosted/GameBackend.h"

namespace Pellow {

enum class FriendStatus { Friend = 0, Pending = 1, Unconfirmed = 2 };

// The friendship data of a friend, a request the player sent (pending) or one they received
// (unconfirmed), made from the backend's friends-list entry.
class PlayerFriend {
public:
    // The backend tags a friend the local player referred, and once its reward is claimed.
    static constexpr const char* cReferredTag = "referred";
    static constexpr const char* cReferralClaimedTag = "referral-claimed";

    explicit PlayerFriend(vb::hosted::FriendEntry entry);
    bool HasTag(const char* tag) const;

    // No tags: a friend; "pending" before "unconfirmed".
    static FriendStatus GetFriendStatus(const vb::hosted::FriendEntry& entry);

    vb::DateTime LastSeenOnline() const { return _lastSeenOnline; }
    const vb::hosted::FriendEntry& FriendInfo() const { return _friendInfo; }
    ::Pellow::FriendStatus Status() const { return _friendStatus; }
    bool IsReferedByPlayer() const { return _isReferedByPlayer; }
    // Seen within the last 10 minutes of the game clock.
    bool OnlineNow() const;
    void UpdateFriendStatus(::Pellow::FriendStatus status) { _friendStatus = status; }
    void SetOnlineNow();
    void UpdateLastSeenTime(vb::DateTime time) { _lastSeenOnline = time; }
    // "Seen: <when>" from the profile's last login, or "Seen: Unknown".
    std::string LastOnlineFormatted() const;

private:
    vb::DateTime _lastSeenOnline = vb::DateTime::MinValue();
    vb::hosted::FriendEntry _friendInfo;
    ::Pellow::FriendStatus _friendStatus = ::Pellow::FriendStatus::Friend;
    bool _isReferedByPlayer = false;
};

}  // namespace Pellow
