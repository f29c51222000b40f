#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "foundation/utils/AvatarType.h"

namespace vb {
class Texture2D;
}

namespace Pellow {

class IAvatarGenerator;
class PellowProfile;
class ProfileService;

// The players' avatar pictures by title-player id: the picture at the player's avatar address first,
// the portrait rendered from their equipped character when that fails, the default picture when
// neither can be had. Finished pictures are kept for the run; a re-render replaces one and tells the
// displays. Registered as a service while it lives.
class AvatarService : public vb::Component {
public:
    using Texture = std::shared_ptr<vb::Texture2D>;
    using OnAvatar = std::function<void(Texture)>;
    using OnRendered = std::function<void(bool success, Texture)>;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Serialize(vb::FieldIO& io) override;

    // True when answered from the cache (the callback has run); otherwise the callback runs later.
    bool GetAvatarForPlayer(const std::string& titlePlayerID, OnAvatar onAvatar);
    // Makes the player's picture again; the callback (if any) runs once, later or at once.
    void ForceRenderOfAvatar(const std::string& titlePlayerID, OnAvatar onAvatar = nullptr);
    // The portrait renderer, or nothing; a generator that goes away unregisters itself.
    void RegisterGenerator(IAvatarGenerator* generator) { _avatarGenerator = generator; }
    void UnregisterGenerator(IAvatarGenerator* generator) {
        if (_avatarGenerator == generator) _avatarGenerator = nullptr;
    }
    IAvatarGenerator* Generator() const { return _avatarGenerator; }

    void RenderAvatarForType(AvatarType type, std::shared_ptr<PellowProfile> profile, OnRendered onRendered);
    void RenderGeneratedAvatar(std::shared_ptr<PellowProfile> profile, OnRendered onRendered);
    void RenderFBAvatar(std::shared_ptr<PellowProfile> profile, OnRendered onRendered);
    void DefaultAvatarTypeRendered(std::shared_ptr<PellowProfile> profile, bool success, Texture texture, OnAvatar onAvatar);
    // Resumes each frame while the player's picture is being made.
    vb::Routine WaitForAvatarProcessing(std::string titlePlayerID);
    // Downloads the picture; the observer gets it, or nothing when the download or its picture failed.
    vb::Routine GetAvatarFromURL(std::string url, OnAvatar observer);

    // (title-player id, the new picture) when a kept picture is replaced.
    vb::Event<const std::string&, const Texture&> OnAvatarUpdated;

    const Texture& DefaultAvatar();
    void SetDefaultAvatar(Texture texture) { _defaultAvatar = std::move(texture); }
    bool IsProcessing(const std::string& titlePlayerID) const { return _avatarsProcessing.count(titlePlayerID) > 0; }
    Texture Cached(const std::string& titlePlayerID) const;
    size_t CachedCount() const { return _avatarCache.size(); }
    // The hosts avatar addresses may name (the configuration's unless set).
    void SetAvatarHosts(std::vector<std::string> hosts) { _avatarHosts = std::move(hosts); }
    const std::vector<std::string>& AvatarHosts() const { return _avatarHosts; }
    // The download's time-out in seconds (10 unless set).
    void SetDownloadTimeout(float seconds) { _downloadTimeout = seconds; }

private:
    void Finish(const std::string& titlePlayerID, Texture texture, const OnAvatar& onAvatar);
    void GiveDefault(const std::string& titlePlayerID, const OnAvatar& onAvatar);
    ProfileService* Profiles();

    std::string _defaultAvatarPath;
    Texture _defaultAvatar;
    IAvatarGenerator* _avatarGenerator = nullptr;
    std::map<std::string, Texture> _avatarCache;
    vb::Ref<ProfileService> _profileService;
    std::set<std::string> _avatarsProcessing;
    std::vector<std::string> _avatarHosts;
    float _downloadTimeout = 10.0f;
};

}  // namespace Pellow
