#pragma once
#include <functional>

#include "hosted/BackendErrorCode.h"

namespace Pellow {

// The player's friends list, kept by the profile service.
class ClientPlayerFriends {
public:
    // Refreshes the list from the backend; answers through exactly one callback.
    void Refresh(bool checkReferrals, std::function<void()> onSuccess,
                 std::function<void(vb::hosted::BackendErrorCode)> onFailure);
    int refreshCount() const { return _refreshCount; }

private:
    int _refreshCount = 0;
};

}  // namespace Pellow
