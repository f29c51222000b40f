/*
 * Turns a backend friends-list entry into a friendship status, a referral flag and a last-seen
 * time. Tags decide the first two when the object is built, while the time comes from the
 * profile's last login and can later be moved forward by presence updates.
 */
#include "online/backend/PlayerFriend.h"

#include <algorithm>

#include "foundation/time/DateTimeUtils.h"
#include "foundation/time/TimeService.h"
#include "foundation/utils/SharedGameConsts.h"

namespace Pellow {

namespace {
// The profile's last login time, when it has one that reads.
std::optional<vb::DateTime> LastLogin(const vb::hosted::FriendEntry& entry) {
    // A missing, non-text or unparsable time gives no value, so callers need no error handling of
    // their own.
    const vb::Json& p = entry.Profile;
    if (!p.is_object() || !p.contains("LastLogin") || !p["LastLogin"].is_string()) return std::nullopt;
    vb::DateTime time;
    if (!vb::DateTime::TryParseIso8601(p["LastLogin"].get<std::string>(), time)) return std::nullopt;
    return time;
}
}  // namespace

FriendStatus PlayerFriend::GetFriendStatus(const vb::hosted::FriendEntry& entry) {
    auto has = [&](const char* tag) { return std::find(entry.Tags.begin(), entry.Tags.end(), tag) != entry.Tags.end(); };
    if (has("pending")) return FriendStatus::Pending;
    if (has("unconfirmed")) return FriendStatus::Unconfirmed;
    return FriendStatus::Friend;
}

// The status is computed from the moved-in member, which works because _friendInfo is declared
// before _friendStatus.
PlayerFriend::PlayerFriend(vb::hosted::FriendEntry entry)
    : _friendInfo(std::move(entry)), _friendStatus(GetFriendStatus(_friendInfo)) {
    if (auto last = LastLogin(_friendInfo); last && *last > _lastSeenOnline) _lastSeenOnline = *last;
    _isReferedByPlayer = HasTag(cReferredTag);
}

bool PlayerFriend::HasTag(const char* tag) const {
    return std::find(_friendInfo.Tags.begin(), _friendInfo.Tags.end(), tag) != _friendInfo.Tags.end();
}

bool PlayerFriend::OnlineNow() const {
    // MinValue marks a friend with no known login.
    if (_lastSeenOnline == vb::DateTime::MinValue()) return false;
    // The limit is inclusive: with 10 minutes, someone seen at 12:00 still counts as online at
    // 12:10.
    return TimeService::TimeNow() - _lastSeenOnline <= vb::TimeSpan::FromMinutes(SharedGameConsts::MINS_UNTIL_OFFLINE);
}

void PlayerFriend::SetOnlineNow() { _lastSeenOnline = TimeService::TimeNow(); }

std::string PlayerFriend::LastOnlineFormatted() const {
    // Reads the entry's login again, so SetOnlineNow does not change this text.
    auto last = LastLogin(_friendInfo);
    std::optional<std::string> when = last ? DateTimeUtils::GetPrettyDateLocalized(*last) : std::nullopt;
    return "Seen: " + when.value_or("Unknown");
}

}  // namespace Pellow
