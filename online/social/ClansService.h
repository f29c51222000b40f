#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "hosted/BackendError.h"

namespace Pellow {

// The player's clans. Registered as a service while it lives.
class ClansService : public vb::Component {
public:
    struct EntityKey {
        std::string Type;
        std::string Id;
    };
    struct GroupMembership {
        std::string GroupId;
        std::string GroupName;
    };

    void Awake() override;
    void OnDestroy() override;

    // Lists the backend groups the entity belongs to; answers through exactly one callback.
    void GetGroupMemberships(const EntityKey& entity,
                             std::function<void(const std::vector<GroupMembership>&)> onComplete,
                             std::function<void(const vb::hosted::BackendError&)> onFailure);
};

}  // namespace Pellow
