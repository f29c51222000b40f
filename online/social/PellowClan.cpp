/*
 * Builds a clan record from a fetched group or from a suggested clan's text fields, deriving the
 * chat channel id from the clan id in both cases.
 */
#include "online/social/PellowClan.h"

#include <charconv>

#include "foundation/config/ConfigFinder.h"
#include "online/messaging/SharedMessagingUtils.h"

namespace Pellow {

PellowClan::PellowClan(const vb::hosted::GroupRecord& group)
    : _groupResponse(group),
      _clanID(group.Group.Id),
      _clanName(group.GroupName),
      _clanDescription(cFetchedDescription),
      _channelID(SharedMessagingUtils::GetClanChannelID(group.Group.Id)) {}

PellowClan::PellowClan(const ClanResultDTO& dto)
    : _clanID(dto.ClanId),
      _clanName(dto.Name),
      _clanDescription(dto.Description),
      _channelID(SharedMessagingUtils::GetClanChannelID(dto.ClanId)),
      _memberCount(ParseMemberCount(dto.MemberCount)) {
    // Without a finder or a badge config the badge stays null, so readers must check it.
    if (auto* finder = ConfigFinder::Instance())
        if (auto* badges = finder->ClanBadgesConfig()) _clanBadgeConfig = badges->GetClanBadgeFromID(dto.BadgeID);
}

int PellowClan::ParseMemberCount(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // "12" gives 12; "12a" stops before the end, "3000000000" overflows an int, and both give 0.
    // "-5" passes as -5.
    return ec == std::errc() && ptr == end && !text.empty() ? value : 0;
}

}  // namespace Pellow
