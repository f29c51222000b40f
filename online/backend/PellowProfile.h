#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "foundation/records/ProfileEntityData.h"
#include "foundation/records/ReadOnlyEntityData.h"
#include "hosted/EntityProfile.h"
#include "online/backend/PlayerFriend.h"

namespace Pellow {

// The game's view of one player: ids, name, picture, level, equipment, friendship, clan. Country and
// continent are always US and NA (the game keeps no location).
class PellowProfile {
public:
    // The backend's country (US: 235) and continent (NA: 4) numbers.
    static constexpr int cCountryUS = 235;
    static constexpr int cContinentNA = 4;

    // From a backend entity profile (its lineage ids and "data" / "readonly" objects).
    explicit PellowProfile(const vb::hosted::EntityProfile& profile);
    // The local player's own, from the two save records; the item list is the record's own.
    PellowProfile(std::string masterPlayerId, std::string titlePlayerId, ProfileEntityData* data,
                  const ReadOnlyEntityData* readOnly);

    void Refresh(const vb::hosted::EntityProfile& profile);
    void RefreshProfileEntityData(ProfileEntityData* data);
    void RefreshReadOnlyEntityData(const ReadOnlyEntityData& record);
    // A referred friend whose reward the backend has not marked claimed makes the reward claimable.
    void SetFriendData(vb::hosted::FriendEntry entry) {
        _playerFriend = std::make_unique<PlayerFriend>(std::move(entry));
        _referalRewardClaimable =
            _playerFriend->IsReferedByPlayer() && !_playerFriend->HasTag(PlayerFriend::cReferralClaimedTag);
    }
    void UpdateAvatarURL(std::string address) { _avatarURL = std::move(address); }
    void SetClan(std::string clanId) {
        _inClan = true;
        _clanID = std::move(clanId);
    }
    void LeftClan() {
        _inClan = false;
        _clanID.clear();
    }
    void SetReferalRewardNotClaimable() { _referalRewardClaimable = false; }

    const std::string& MasterPlayerID() const { return _masterPlayerID; }
    const std::string& TitlePlayerID() const { return _titlePlayerID; }
    const std::string& DisplayName() const { return _displayName; }
    const std::string& AvatarURL() const { return _avatarURL; }
    int Level() const { return _playerLevel; }
    const std::string& EquipedCharacter() const { return _equipedCharacter; }
    // The list of the record it was read from (the local save record's own list for the player).
    const std::vector<std::string>& EquipedItems() const { return _equipedItems ? *_equipedItems : _noItems; }
    const PlayerFriend* GetPlayerFriend() const { return _playerFriend.get(); }
    bool HasFriendData() const { return _playerFriend != nullptr; }
    bool InClan() const { return _inClan; }
    const std::string& ClanID() const { return _clanID; }
    bool ReferralRewardClaimable() const { return _referalRewardClaimable; }
    int CountryCode() const { return _countryCode; }
    int ContinentCode() const { return _continentCode; }
    // This is the local player's profile.
    bool IsOurProfile() const;

    vb::Event<> OnProfileUpdated;

private:
    std::string _masterPlayerID;
    std::string _titlePlayerID;
    std::string _displayName;
    std::string _avatarURL;
    int _playerLevel = 0;
    std::string _equipedCharacter;
    const std::vector<std::string>* _equipedItems = nullptr;
    // Items read from a backend profile, which has no record of the game's to point at.
    std::shared_ptr<ProfileEntityData> _ownData;
    std::unique_ptr<PlayerFriend> _playerFriend;
    bool _inClan = false;
    std::string _clanID;
    bool _referalRewardClaimable = false;
    int _countryCode = cCountryUS;
    int _continentCode = cContinentNA;
    static inline const std::vector<std::string> _noItems;
};

}  // namespace Pellow
