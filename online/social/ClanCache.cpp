/*
 * Answers a request for a clan from a map when it can, and otherwise fetches the group record,
 * wraps it and files it. Fetching and filing are kept apart: GetClanFromServer never touches the
 * map, and the callback that GetClanFromCache hands it does the storing.
 */
#include "online/social/ClanCache.h"

#include "engine/core/Log.h"
#include "foundation/online/BackendFunction.h"
#include "online/social/ClansService.h"

namespace Pellow {

vb::hosted::GameBackend& ClanCache::Backend() const {
    return _owner ? _owner->Backend() : vb::hosted::GameBackend::Instance();
}

bool ClanCache::GetClanFromCache(const std::string& clanId, std::function<void(const PellowClanPtr&)> onSuccess,
                                 std::function<void(const PellowError&)> onFailure) {
    if (auto found = _cache.find(clanId); found != _cache.end()) {
        if (onSuccess) onSuccess(found->second);
        return true;
    }
    // The result is false when logged out too, and onFailure has then already run. Two requests
    // for the same absent clan start two fetches if the second comes before the first answer; the
    // later answer replaces the entry.
    GetClanFromServer(
        clanId,
        [life = std::weak_ptr<ClanCache*>(_life), onSuccess](const vb::hosted::GroupRecord& group) {
            auto clan = std::make_shared<PellowClan>(group);
            // Filed before onSuccess runs, so that the callback can already Find the clan. With
            // the cache gone, the caller still gets its clan.
            if (auto self = life.lock(); self && *self) (*self)->_cache[clan->ClanID()] = clan;
            if (onSuccess) onSuccess(clan);
        },
        std::move(onFailure));
    return false;
}

void ClanCache::GetClanFromServer(const std::string& clanId,
                                  std::function<void(const vb::hosted::GroupRecord&)> onComplete,
                                  std::function<void(const PellowError&)> onFailure) {
    vb::hosted::GameBackend& backend = Backend();
    if (!backend.IsLoggedIn()) {
        if (onFailure) onFailure(PellowError(PellowErrorCode::Unknown, cMustBeLoggedIn));
        return;
    }
    backend.GetGroup(
        {clanId, "group"},
        [onComplete](const vb::hosted::GroupRecord& group) {
            if (onComplete) onComplete(group);
        },
        [onFailure](const vb::hosted::BackendError& error) {
            vb::Log::Error(error.GenerateErrorReport());
            if (onFailure) onFailure(PellowError(error));
        });
}

PellowClanPtr ClanCache::Find(const std::string& clanId) const {
    auto found = _cache.find(clanId);
    return found == _cache.end() ? nullptr : found->second;
}

}  // namespace Pellow
