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
};

}  // namespace Pellow
