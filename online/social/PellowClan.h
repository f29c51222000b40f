#pragma once
#include <memory>
#include <optional>
#include <string>

#include "hosted/GameBackend.h"
#include "online/social/ClanResultDTO.h"

namespace Pellow {

class ClanBadgeConfig;

// The game's record of one clan, shared by the clan cache, the screens, the chat and the local
// player's information.
class PellowClan {
public:
    static constexpr const char* cFetchedDescription = "nothing..";

    // A clan fetched by id: the group's id and name; no description of its own, no badge, no count.
    explicit PellowClan(const vb::hosted::GroupRecord& group);
    // A suggested clan: the badge by id (an unknown id gives the default badge); a member count that
    // is not a decimal number gives 0.
    explicit PellowClan(const ClanResultDTO& dto);

    const std::optional<vb::hosted::GroupRecord>& GroupResponse() const { return _groupResponse; }
    const std::string& ClanID() const { return _clanID; }
    const std::string& ClanName() const { return _clanName; }
    const std::string& ClanDescription() const { return _clanDescription; }
    // "clanchat-" followed by the clan id.
    const std::string& ChannelID() const { return _channelID; }
    int MemberCount() const { return _memberCount; }
    ::Pellow::ClanBadgeConfig* ClanBadgeConfig() const { return _clanBadgeConfig; }

    // The whole text as a decimal 32-bit number, else 0.
    static int ParseMemberCount(const std::string& text);

private:
    std::optional<vb::hosted::GroupRecord> _groupResponse;
    std::string _clanID;
    std::string _clanName;
    std::string _clanDescription;
    std::string _channelID;
    int _memberCount = 0;
    ::Pellow::ClanBadgeConfig* _clanBadgeConfig = nullptr;
};
using PellowClanPtr = std::shared_ptr<PellowClan>;

}  // namespace Pellow
