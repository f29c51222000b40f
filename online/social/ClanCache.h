#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "foundation/errors/PellowError.h"
#include "hosted/GameBackend.h"
#include "online/social/PellowClan.h"

namespace Pellow {

class ClansService;

// The clans fetched so far, by clan id. Every fetch adds or replaces its entry; nothing expires.
class ClanCache {
public:
    // `owner`: whose backend the fetches use (nothing: the game's backend).
    explicit ClanCache(ClansService* owner = nullptr) : _owner(owner), _life(std::make_shared<ClanCache*>(this)) {}
    ~ClanCache() { *_life = nullptr; }
    ClanCache(const ClanCache&) = delete;
    ClanCache& operator=(const ClanCache&) = delete;

    // true: answered from the cache (onSuccess already ran); false: a fetch was started.
    bool GetClanFromCache(const std::string& clanId, std::function<void(const PellowClanPtr&)> onSuccess,
                          std::function<void(const PellowError&)> onFailure);
    // Only fetches the group record; logged out, fails at once unsent.
    void GetClanFromServer(const std::string& clanId, std::function<void(const vb::hosted::GroupRecord&)> onComplete,
                           std::function<void(const PellowError&)> onFailure);

    // The clan filed under the id, or nothing; never fetches.
    PellowClanPtr Find(const std::string& clanId) const;
    std::size_t Count() const { return _cache.size(); }

private:
    vb::hosted::GameBackend& Backend() const;

    ClansService* _owner = nullptr;
    std::map<std::string, PellowClanPtr> _cache;
    // Shared with fetches in flight, so that an answer after this cache is gone files nothing.
    std::shared_ptr<ClanCache*> _life;
};

}  // namespace Pellow
