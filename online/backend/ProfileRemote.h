#pragma once
#include <functional>
#include <string>

#include "engine/core/FieldIO.h"
#include "engine/core/Routine.h"
#include "foundation/errors/PellowError.h"
#include "hosted/BackendErrorCode.h"

namespace Pellow {

// The backend side of the player's profile. Every call is refused unsent while not logged in: the
// failure callback then hears the game code Unknown with "Must be logged in to call this method".
class ProfileRemote {
public:
    // Sets the backend display name, then runs "UpdateDisplayName" with the name the backend kept;
    // answers through exactly one callback.
    void UpdateDisplayNameRemote(const std::string& name, std::function<void()> onSuccess,
                                 std::function<void(const PellowError&)> onFailure);
    // "UpdateAvatarURL"; on success the read-only save record keeps the address.
    void UpdateAvatar(const std::string& newAvatarURL, std::function<void()> onSuccess,
                      std::function<void(const PellowError&)> onFailure);
    // Account information of the player with that display name.
    void GetUser(const std::string& displayName, std::function<void(const vb::Json&)> onSuccess,
                 std::function<void(vb::hosted::BackendErrorCode)> onFailure);
    // Refreshes the local player's account information.
    vb::Routine RefreshAccountInfo(std::function<void()> onSuccess = nullptr);
    // "DeleteAccount" for the player id. Only a successful reply wipes the stored settings and the
    // backend client's credentials; a refused one or a transport error keeps everything. The failure
    // callback gets the error's text.
    void DeleteAccount(const std::string& playerId, std::function<void()> onSuccess,
                       std::function<void(const std::string&)> onFailure);
    // Unlinks this device from the account; the same rules.
    void UnlinkDevice(std::function<void()> onSuccess, std::function<void(const std::string&)> onFailure);
};

}  // namespace Pellow
