#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/FieldIO.h"
#include "foundation/records/ClientEntityData.h"
#include "foundation/records/ClientPlayerData.h"
#include "foundation/records/ClientReadOnlyPlayerData.h"

namespace Pellow {

class ClientInventory;
class PellowClan;
class PellowProfile;
using PellowClanPtr = std::shared_ptr<PellowClan>;
class IItemConfigSource;

// The local player as the rest of the game sees it: the two backend ids and the holders of the save
// records, the player data records and the inventory. One per start-up.
class ClientPlayerInfo {
public:
    static constexpr const char* cPlayerMasterIDKey = "playerMasterID";
    static constexpr const char* cPlayerTitleIDKey = "playerTitleID";
    static constexpr const char* cOfflineMasterPlayerID = "offlinePlayerMasterID";
    static constexpr const char* cOfflineTitlePlayerID = "offlinePlayerTitleID";

    ClientPlayerInfo();
    ~ClientPlayerInfo();

    static const std::string& MasterPlayerID() { return _masterPlayerID; }
    static const std::string& TitlePlayerID() { return _titlePlayerID; }

    // Reads the ids (the offline ones when none is stored, so a wiped device never keeps a deleted
    // account's ids), creates the holders and loads the save records. `economy`: the catalogue lookup
    // (nothing: the registered economy service or the economy configuration).
    void Init(IItemConfigSource* economy = nullptr);
    // Stores and adopts each id that is given.
    static void SetPlayerIDsFromRemote(const std::optional<std::string>& masterPlayerId,
                                       const std::optional<std::string>& titlePlayerId);

    ::Pellow::ClientEntityData& ClientEntityData() { return *_clientEntityData; }
    ::Pellow::ClientPlayerData& ClientPlayerData() { return *_clientPlayerData; }
    ::Pellow::ClientReadOnlyPlayerData& ClientReadOnlyPlayerData() { return *_clientReadOnlyPlayerData; }
    ::Pellow::ClientInventory& ClientInventory() { return *_clientInventory; }

    // The backend's account information and player profile of the last login or refresh (JSON as
    // the backend sent them); nothing before one.
    const std::optional<vb::Json>& UserAccountInfo() const { return _userAccountInfo; }
    const std::optional<vb::Json>& PlayerProfileModel() const { return _playerProfileModel; }
    void SetUserAccountInfo(vb::Json info) { _userAccountInfo = std::move(info); }
    void SetPlayerProfileModel(vb::Json profile) { _playerProfileModel = std::move(profile); }
    // The local player's own profile, built from the ids and the two save records at Init.
    ::Pellow::PellowProfile* Profile() const { return _profile.get(); }
    const std::shared_ptr<::Pellow::PellowProfile>& SharedProfile() const { return _profile; }
    // The backend's copy of the own profile, as the profile cache holds it, becomes the own profile.
    // The player's clan stays with it.
    void SetProfile(std::shared_ptr<::Pellow::PellowProfile> profile);

    // The player's clan, or nothing.
    const PellowClanPtr& Clan() const { return _pellowClan; }
    // Keeps the clan and marks the own profile as in it (nothing: as LeftClan).
    void SetClan(PellowClanPtr clan);
    // No clan any more; the own profile is told.
    void LeftClan();
    // The account information names a linked social-network account.
    bool IsConnectedToFB() const;

private:
    static inline std::string _masterPlayerID = cOfflineMasterPlayerID;
    static inline std::string _titlePlayerID = cOfflineTitlePlayerID;

    std::unique_ptr<::Pellow::ClientEntityData> _clientEntityData;
    std::unique_ptr<::Pellow::ClientPlayerData> _clientPlayerData;
    std::unique_ptr<::Pellow::ClientReadOnlyPlayerData> _clientReadOnlyPlayerData;
    std::unique_ptr<::Pellow::ClientInventory> _clientInventory;
    std::shared_ptr<::Pellow::PellowProfile> _profile;
    PellowClanPtr _pellowClan;
    std::optional<vb::Json> _userAccountInfo;
    std::optional<vb::Json> _playerProfileModel;
};

}  // namespace Pellow
