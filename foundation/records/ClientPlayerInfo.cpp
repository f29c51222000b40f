/*
 * Sets up the local player at start-up and keeps ids, own profile and clan consistent afterwards.
 * Init must run before the holders are used, because their accessors dereference pointers that it
 * creates. The ids are static and shared by all users of the class, while the profile can be
 * exchanged later for the backend's copy, with the clan marked on it again.
 */
#include "foundation/records/ClientPlayerInfo.h"

#include "engine/storage/StoredSettings.h"
#include "foundation/inventory/ClientInventory.h"
#include "foundation/inventory/EconomyConfigLookup.h"
#include "foundation/services/Service.h"
#include "online/backend/PellowProfile.h"
#include "online/backend/ProfileService.h"
#include "online/social/PellowClan.h"

namespace Pellow {

// Constructor and destructor are defined here because the header only forward-declares
// ClientInventory, and its unique_ptr needs the complete type to delete it.
ClientPlayerInfo::ClientPlayerInfo() = default;
ClientPlayerInfo::~ClientPlayerInfo() = default;

void ClientPlayerInfo::Init(IItemConfigSource* economy) {
    _masterPlayerID = vb::StoredSettings::HasKey(cPlayerMasterIDKey)
                          ? vb::StoredSettings::GetString(cPlayerMasterIDKey)
                          : std::string(cOfflineMasterPlayerID);
    _titlePlayerID = vb::StoredSettings::HasKey(cPlayerTitleIDKey) ? vb::StoredSettings::GetString(cPlayerTitleIDKey)
                                                                    : std::string(cOfflineTitlePlayerID);
    _clientEntityData = std::make_unique<::Pellow::ClientEntityData>();
    _clientPlayerData = std::make_unique<::Pellow::ClientPlayerData>();
    _clientReadOnlyPlayerData = std::make_unique<::Pellow::ClientReadOnlyPlayerData>();
    _clientInventory = std::make_unique<::Pellow::ClientInventory>(
        *_clientEntityData, economy ? *economy : EconomyConfigLookup::Current());
    // Must precede the profile below: until the records are loaded, Data() and ReadOnlyData()
    // return null.
    _clientEntityData->LoadDataFromStorage();
    _profile = std::make_shared<::Pellow::PellowProfile>(_masterPlayerID, _titlePlayerID, _clientEntityData->Data(),
                                                         _clientEntityData->ReadOnlyData());
    if (auto* profiles = ServiceLocator::Service<ProfileService>::Get()) profiles->ProfileCache().AddPellowProfileToCache(_profile);
}

// An absent id leaves both the stored and the current value alone. Storing it as well lets the
// next Init start with the same account.
void ClientPlayerInfo::SetPlayerIDsFromRemote(const std::optional<std::string>& masterPlayerId,
                                              const std::optional<std::string>& titlePlayerId) {
    if (masterPlayerId) {
        vb::StoredSettings::SetString(cPlayerMasterIDKey, *masterPlayerId);
        _masterPlayerID = *masterPlayerId;
    }
    if (titlePlayerId) {
        vb::StoredSettings::SetString(cPlayerTitleIDKey, *titlePlayerId);
        _titlePlayerID = *titlePlayerId;
    }
}

// Each level is checked before it is entered, so {"FacebookInfo": null} gives false. The presence
// of the FacebookId key decides, not its value.
bool ClientPlayerInfo::IsConnectedToFB() const {
    if (!_userAccountInfo || !_userAccountInfo->is_object()) return false;
    auto fb = _userAccountInfo->find("FacebookInfo");
    return fb != _userAccountInfo->end() && fb->is_object() && fb->contains("FacebookId");
}

void ClientPlayerInfo::SetProfile(std::shared_ptr<::Pellow::PellowProfile> profile) {
    if (!profile) return;
    _profile = std::move(profile);
    // The incoming profile replaces the one that was marked, so the clan has to be set on it
    // again.
    if (_pellowClan) _profile->SetClan(_pellowClan->ClanID());
}

void ClientPlayerInfo::SetClan(PellowClanPtr clan) {
    if (!clan) return LeftClan();
    _pellowClan = std::move(clan);
    // Reads the id from the member, since `clan` is empty after the move.
    if (_profile) _profile->SetClan(_pellowClan->ClanID());
}

void ClientPlayerInfo::LeftClan() {
    _pellowClan.reset();
    if (_profile) _profile->LeftClan();
}

}  // namespace Pellow
