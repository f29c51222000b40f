#pragma once
#include <functional>

#include "engine/core/Component.h"

namespace Pellow {

// The smaller social-network helper: signs in with the kit's default read permissions and links the
// social account to the player's backend account, without taking it from another account.
class FacebookUtils : public vb::Component {
public:
    // Exactly one callback runs: onSuccess once linked, onFailure for a cancelled or failed sign-in or
    // a refused link (also while not logged in to the backend, unsent).
    void ConnectToFacebook(std::function<void()> onSuccess, std::function<void()> onFailure);

    bool IsConnectedToFB() const { return _isConnectedToFB; }

private:
    bool _isConnectedToFB = false;
};

}  // namespace Pellow
