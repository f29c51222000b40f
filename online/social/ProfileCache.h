#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "foundation/errors/PellowError.h"
#include "hosted/BackendErrorCode.h"
#include "hosted/EntityProfile.h"

namespace vb {
class Component;
}

namespace Pellow {

class PellowProfile;

// One profile per player by title-player id, fetched from the backend when missing; the local
// player's own profile is filed here at start-up. Entries are replaced, never removed.
class ProfileCache {
public:
    using ProfilePtr = std::shared_ptr<PellowProfile>;
    static constexpr const char* cEntityType = "title_player_account";

    // `routineOwner` runs the waits of lookups for an id whose fetch is under way.
    void Init(vb::Component* routineOwner) { _routineOwner = routineOwner; }

    // Refreshes the profile already filed under the entity's id in place, or files a new one; the
    // profile filed under the id.
    ProfilePtr AddEntityProfileToCache(const vb::hosted::EntityProfile& profile);
    // Files a ready profile under its title-player id, replacing any other.
    void AddPellowProfileToCache(ProfilePtr profile);
    // True when the profile was filed and onSuccess has run already. Otherwise false: a fetch starts
    // (or, while one runs for the id, the lookup waits for it and asks again) and one callback runs
    // later. An empty id runs neither.
    bool GetPlayerFromCache(const std::string& titlePlayerID, std::function<void(ProfilePtr)> onSuccess,
                            std::function<void(const PellowError&)> onFailure);
    void GetEntityProfileRemote(const std::string& playerID,
                                std::function<void(const vb::hosted::EntityProfile&)> onSuccess,
                                std::function<void(const PellowError&)> onFailure);
    // One batch request for all ids; onSuccess gets the profiles the backend knew, in its order.
    // A failed batch (or no login) answers onFailure with the backend's code.
    void CacheProfilesRemote(const std::vector<std::string>& ids, std::function<void(std::vector<ProfilePtr>)> onSuccess,
                             std::function<void(vb::hosted::BackendErrorCode)> onFailure);
    // Resumes each frame until no fetch of the id runs.
    vb::Routine WaitForAvatarProcessing(std::string playerID);

    // The profile filed under the id, or nothing; never fetches.
    ProfilePtr Find(const std::string& titlePlayerID) const;
    bool IsProcessing(const std::string& titlePlayerID) const { return _profilesProcessing.count(titlePlayerID) > 0; }
    std::size_t Count() const { return _cache.size(); }

private:
    vb::Component* _routineOwner = nullptr;
    std::map<std::string, ProfilePtr> _cache;
    std::set<std::string> _profilesProcessing;
    // Ends the waits of a cache that is gone.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

public:
    ProfileCache() = default;
    ~ProfileCache() { *_alive = false; }
    ProfileCache(const ProfileCache&) = delete;
    ProfileCache& operator=(const ProfileCache&) = delete;
};

}  // namespace Pellow
