/*
 * Keeps player profiles by title-player id and fetches missing ones from the backend, singly or in
 * a batch. Both kinds of fetch mark their ids as in progress, and a lookup that meets a mark waits
 * frame by frame, then starts over. Answers that arrive after the cache is destroyed are dropped
 * through a shared alive flag, and the caller's callbacks then do not run.
 */
#include "online/social/ProfileCache.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "foundation/online/BackendFunction.h"
#include "hosted/GameBackend.h"
#include "online/backend/PellowProfile.h"

namespace Pellow {

using vb::hosted::GameBackend;

// Refreshing in place keeps pointers handed out earlier current; the fetch paths below file a new
// object instead, so earlier holders keep the old one.
ProfileCache::ProfilePtr ProfileCache::AddEntityProfileToCache(const vb::hosted::EntityProfile& profile) {
    const std::string& key = profile.EntityId;
    auto it = _cache.find(key);
    if (it != _cache.end() && it->second)
        it->second->Refresh(profile);
    else
        it = _cache.insert_or_assign(key, std::make_shared<PellowProfile>(profile)).first;
    vb::Log::Info("Added EntityProfile '" + it->second->DisplayName() + "'(" + key + ") to profile cache");
    return it->second;
}

void ProfileCache::AddPellowProfileToCache(ProfilePtr profile) {
    if (!profile) return;
    // The key is still readable here: std::move is only a cast, and the pointer is emptied inside
    // the assignment.
    _cache[profile->TitlePlayerID()] = std::move(profile);
}

ProfileCache::ProfilePtr ProfileCache::Find(const std::string& titlePlayerID) const {
    auto it = _cache.find(titlePlayerID);
    return it == _cache.end() ? nullptr : it->second;
}

bool ProfileCache::GetPlayerFromCache(const std::string& id, std::function<void(ProfilePtr)> onSuccess,
                                      std::function<void(const PellowError&)> onFailure) {
    if (id.empty()) {
        vb::Log::Error("Empty string for titlePlayerID passed into GetPlayerFromCache");
        return false;
    }
    // Tested before the cache, so an id that is already filed but being fetched again waits for
    // the new profile.
    if (_profilesProcessing.count(id)) {
        if (!_routineOwner) {
            vb::Log::Error("No owner to wait for the profile fetch of '" + id + "'");
            return false;
        }
        auto alive = _alive;
        // Captures nothing: a coroutine lambda's captures die with the lambda object, while
        // parameters are copied into the coroutine's frame.
        auto again = [](ProfileCache* cache, std::shared_ptr<bool> alive, std::string id,
                        std::function<void(ProfilePtr)> onSuccess,
                        std::function<void(const PellowError&)> onFailure) -> vb::Routine {
            co_await cache->WaitForAvatarProcessing(id);
            // Starts the lookup over: after a successful fetch it finds the filed profile, after a
            // failed one it fetches again itself.
            if (*alive) cache->GetPlayerFromCache(id, std::move(onSuccess), std::move(onFailure));
        };
        vb::StartRoutine(_routineOwner, again(this, alive, id, std::move(onSuccess), std::move(onFailure)));
        return false;
    }
    if (auto it = _cache.find(id); it != _cache.end()) {
        if (onSuccess) onSuccess(it->second);
        return true;
    }
    // Marked before the request, because without a login the failure callback runs inside the call
    // and must find the mark to erase.
    _profilesProcessing.insert(id);
    vb::Log::Error("Getting profile model from server, titlePlayerID = '" + id + "'");
    auto alive = _alive;
    GetEntityProfileRemote(
        id,
        [this, alive, id, onSuccess](const vb::hosted::EntityProfile& entity) {
            if (!*alive) return;
            auto profile = std::make_shared<PellowProfile>(entity);
            _cache[profile->TitlePlayerID()] = profile;
            // Cleared before the callback, so that a callback asking for the same id does not wait
            // on a finished fetch.
            _profilesProcessing.erase(id);
            if (onSuccess) onSuccess(profile);
        },
        [this, alive, id, onFailure](const PellowError& error) {
            if (!*alive) return;
            vb::Log::Error("Error Getting Players Account '" + id + "', error = " + error.ToString());
            _profilesProcessing.erase(id);
            if (onFailure) onFailure(error);
        });
    return false;
}

void ProfileCache::GetEntityProfileRemote(const std::string& playerID,
                                          std::function<void(const vb::hosted::EntityProfile&)> onSuccess,
                                          std::function<void(const PellowError&)> onFailure) {
    if (!GameBackend::Instance().IsLoggedIn()) {
        if (onFailure) onFailure(PellowError(PellowErrorCode::Unknown, cMustBeLoggedIn));
        return;
    }
    // These callbacks don't touch the cache, so they need no alive check; a caller whose own
    // callbacks do must bring one, as GetPlayerFromCache does.
    GameBackend::Instance().GetEntityProfile(
        playerID, cEntityType,
        [onSuccess](const vb::hosted::EntityProfile& profile) {
            if (onSuccess) onSuccess(profile);
        },
        [onFailure](const vb::hosted::BackendError& error) {
            vb::Log::Error(error.GenerateErrorReport());
            if (onFailure) onFailure(PellowError(error.Error, error.ErrorMessage));
        });
}

void ProfileCache::CacheProfilesRemote(const std::vector<std::string>& ids,
                                       std::function<void(std::vector<ProfilePtr>)> onSuccess,
                                       std::function<void(vb::hosted::BackendErrorCode)> onFailure) {
    for (const auto& id : ids) _profilesProcessing.insert(id);
    // Copies the ids, since the caller's vector may be gone when the answer comes. It uses the
    // cache, so the backend callbacks run it only after their alive check.
    auto clear = [this, ids] {
        for (const auto& id : ids) _profilesProcessing.erase(id);
    };
    if (!GameBackend::Instance().IsLoggedIn()) {
        clear();
        if (onFailure) onFailure(vb::hosted::BackendErrorCode::Unknown);
        return;
    }
    auto alive = _alive;
    GameBackend::Instance().GetEntityProfiles(
        ids,
        [this, alive, clear, onSuccess](const std::vector<vb::hosted::EntityProfile>& profiles) {
            if (!*alive) return;
            std::vector<ProfilePtr> result;
            result.reserve(profiles.size());
            for (const auto& entity : profiles) {
                auto profile = std::make_shared<PellowProfile>(entity);
                _profilesProcessing.erase(profile->TitlePlayerID());
                _cache[profile->TitlePlayerID()] = profile;
                result.push_back(std::move(profile));
            }
            // Also clears ids the backend did not return: with A, B and C asked and A and C
            // answered, B's mark would otherwise stay and its lookups would wait forever.
            clear();
            if (onSuccess) onSuccess(std::move(result));
        },
        [this, alive, clear, onFailure](const vb::hosted::BackendError& error) {
            if (!*alive) return;
            vb::Log::Error(error.GenerateErrorReport());
            clear();
            // A refresh waiting on the batch must end: its failure is answered, not dropped.
            if (onFailure) onFailure(error.Error);
        });
}

vb::Routine ProfileCache::WaitForAvatarProcessing(std::string playerID) {
    // The local copy of the flag is tested first, because once the cache is destroyed its set of
    // marks can no longer be read.
    auto alive = _alive;
    while (*alive && _profilesProcessing.count(playerID)) co_await vb::WaitForNextFrame();
}

}  // namespace Pellow
