#pragma once
#include <functional>
#include <string>

#include "foundation/errors/PellowError.h"

namespace Pellow {

// The backend side of the player's profile.
class ProfileRemote {
public:
    // Asks the backend to set the display name; answers through exactly one callback.
    void UpdateDisplayNameRemote(const std::string& name, std::function<void()> onSuccess,
                                 std::function<void(const PellowError&)> onFailure);
    // Asks the backend to delete the account of the player id ("DeleteAccount" with "friendPlayFabId").
    // Refused without a login; answers through exactly one callback, the failure with the error's text.
    void DeleteAccount(const std::string& playerId, std::function<void()> onSuccess,
                       std::function<void(const std::string&)> onFailure);
    // Unlinks this device from the account; the same rules.
    void UnlinkDevice(std::function<void()> onSuccess, std::function<void(const std::string&)> onFailure);
};

}  // namespace Pellow
