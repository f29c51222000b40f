/*
 * Supplies a picture for a player id, from the cache or by making one. GetAvatarForPlayer answers
 * from _avatarCache, waits while the id is in _avatarsProcessing, or starts ForceRenderOfAvatar,
 * which marks the id, fetches the profile and tries the default avatar type and then the fallback
 * type. An attempt ends in Finish, which caches the picture, or in GiveDefault, which does not.
 * Both clear the mark before they call back, because waiting routines poll it. Callbacks can run
 * before the request returns or many frames later, so they hold a reference to the service and
 * test it first.
 */
#include "online/social/AvatarService.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/DataPath.h"
#include "engine/core/EnumNames.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Texture2D.h"
#include "engine/web/WebClient.h"
#include "foundation/config/AvatarConfig.h"
#include "foundation/services/Service.h"
#include "foundation/utils/SharedGameConsts.h"
#include "online/backend/PellowProfile.h"
#include "online/backend/ProfileService.h"
#include "online/social/AvatarDownload.h"
#include "online/social/IAvatarGenerator.h"

namespace Pellow {

VB_COMPONENT(AvatarService);

using ServiceLocator::Service;

namespace {

// A light figure (head and shoulders) on a clear ground, for the display's coloured background.
std::shared_ptr<vb::Texture2D> MakeDefaultAvatar() {
    constexpr int kSide = 128;
    auto texture = std::make_shared<vb::Texture2D>(kSide, kSide);
    // Filled with zeros, so the pixels the loop skips stay fully transparent.
    std::vector<uint8_t> rgba(static_cast<size_t>(kSide) * kSide * 4, 0);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // Measured at pixel centres as fractions of the side, with fx zero in the middle.
            // Column 64 has fx = 64.5 / 128 - 0.5, about 0.004.
            float fx = (x + 0.5f) / kSide - 0.5f, fy = (y + 0.5f) / kSide;  // y up from the bottom
            float head = std::hypot(fx, fy - 0.62f);
            // Dividing fx by 1.35 widens the circle to an ellipse about 0.4 to each side. It
            // reaches up to 0.35 while the head starts at 0.62 - 0.19 = 0.43, which leaves a clear
            // gap between them.
            float shoulders = std::hypot(fx / 1.35f, fy - 0.05f);
            bool inside = head < 0.19f || (shoulders < 0.3f && fy < 0.36f);
            if (!inside) continue;
            uint8_t* p = &rgba[(static_cast<size_t>(y) * kSide + x) * 4];
            p[0] = p[1] = p[2] = 245;
            p[3] = 235;
        }
    texture->SetPixels32(rgba.data());
    texture->Apply();
    return texture;
}

}  // namespace

void AvatarService::Awake() {
    Service<AvatarService>::Register(this);
    // The config is read only when the list is still empty, so hosts set before Awake are kept.
    if (_avatarHosts.empty())
        if (auto* config = vb::AssetDatabase::Load<AvatarConfig>(AvatarConfig::cAssetName)) _avatarHosts = config->AvatarHosts;
}

// An early lookup, so that the first request need not do it. If the profile service is not
// registered yet, nothing is lost: Profiles looks again while its reference is empty.
void AvatarService::Start() { Profiles(); }

void AvatarService::OnDestroy() { Service<AvatarService>::Unregister(this, true); }

void AvatarService::Serialize(vb::FieldIO& io) { io("_defaultAvatar", _defaultAvatarPath); }

ProfileService* AvatarService::Profiles() {
    if (!_profileService) _profileService = Service<ProfileService>::Get();
    return _profileService.get();
}

// Tries the configured file first and the drawn figure when there is no path, the path is refused
// or the file does not load. Whichever is found is kept, so this work is done once.
const AvatarService::Texture& AvatarService::DefaultAvatar() {
    if (_defaultAvatar) return _defaultAvatar;
    if (!_defaultAvatarPath.empty()) {
        std::string error;
        std::string file = vb::DataPath::Join(vb::Application::dataPath(), "", _defaultAvatarPath, "", &error);
        if (!file.empty()) _defaultAvatar = vb::Texture2D::Load(file);
        else vb::Log::Error("Default avatar " + error);
    }
    if (!_defaultAvatar) _defaultAvatar = MakeDefaultAvatar();
    return _defaultAvatar;
}

AvatarService::Texture AvatarService::Cached(const std::string& titlePlayerID) const {
    auto it = _avatarCache.find(titlePlayerID);
    return it == _avatarCache.end() ? nullptr : it->second;
}

// True means that the picture came from the cache during this call. False does not mean that
// onAvatar is still to come: for an empty id it has already been given the default.
bool AvatarService::GetAvatarForPlayer(const std::string& titlePlayerID, OnAvatar onAvatar) {
    // Tested before the cache, because a forced render can be replacing a picture that is already
    // cached; the caller then gets the new one.
    if (IsProcessing(titlePlayerID)) {
        vb::Ref<AvatarService> self(this);
        // Everything is passed as a parameter and nothing captured: a coroutine keeps its
        // parameters, but captures would die with this lambda at the end of the block, before the
        // routine resumes.
        auto again = [](AvatarService* service, vb::Ref<AvatarService> self, std::string id, OnAvatar onAvatar) -> vb::Routine {
            co_await service->WaitForAvatarProcessing(id);
            // Asks again from the start and does not read the cache directly, since an attempt
            // that ended in the default left nothing there. In that case this request starts a new
            // attempt.
            if (self) self->GetAvatarForPlayer(id, std::move(onAvatar));
        };
        vb::StartRoutine(this, again(this, self, titlePlayerID, std::move(onAvatar)));
        return false;
    }
    if (auto it = _avatarCache.find(titlePlayerID); it != _avatarCache.end()) {
        if (onAvatar) onAvatar(it->second);
        return true;
    }
    ForceRenderOfAvatar(titlePlayerID, std::move(onAvatar));
    return false;
}

void AvatarService::GiveDefault(const std::string& titlePlayerID, const OnAvatar& onAvatar) {
    // Never kept: the next request tries again, and nobody waits on a mark that nothing clears.
    _avatarsProcessing.erase(titlePlayerID);
    // The mark is already gone, so a callback that asks for the same player again does not wait on
    // this finished attempt.
    if (onAvatar) onAvatar(DefaultAvatar());
}

// Does not look at the cache, so calling it for a player who has a picture makes a new one, which
// Finish announces through OnAvatarUpdated.
void AvatarService::ForceRenderOfAvatar(const std::string& titlePlayerID, OnAvatar onAvatar) {
    // Without a portrait renderer or an id there is nothing to make: the default picture, now, so that
    // no display spins for ever.
    if (!_avatarGenerator || titlePlayerID.empty()) return GiveDefault(titlePlayerID, onAvatar);
    ProfileService* profiles = Profiles();
    if (!profiles) {
        vb::Log::Info("Error getting player from the cache so returning default avatar");
        return GiveDefault(titlePlayerID, onAvatar);
    }
    // Marked before the lookup: if the answer came within the call, marking afterwards would set
    // the id again after it was cleared, and later requests would wait for ever.
    _avatarsProcessing.insert(titlePlayerID);
    vb::Ref<AvatarService> self(this);
    // A copy, because the parameter is a reference that may not outlive this call, while the
    // callbacks need the id later.
    std::string id = titlePlayerID;
    profiles->ProfileCache().GetPlayerFromCache(
        id,
        [self, id, onAvatar](std::shared_ptr<PellowProfile> profile) {
            if (!self) return;
            if (!profile) {
                vb::Log::Info("Error getting player from the cache so returning default avatar");
                return self->GiveDefault(id, onAvatar);
            }
            self->RenderAvatarForType(static_cast<AvatarType>(SharedGameConsts::DEFAULT_AVATAR_TYPE), profile,
                                      [self, profile, onAvatar](bool success, Texture texture) {
                                          if (self) self->DefaultAvatarTypeRendered(profile, success, std::move(texture), onAvatar);
                                      });
        },
        [self, id, onAvatar](const PellowError&) {
            if (!self) return;
            vb::Log::Info("Error getting player from the cache so returning default avatar");
            self->GiveDefault(id, onAvatar);
        });
}

void AvatarService::Finish(const std::string& titlePlayerID, Texture texture, const OnAvatar& onAvatar) {
    _avatarsProcessing.erase(titlePlayerID);
    // Read before the assignment, after which the count would be 1 in every case. A first picture
    // reaches only onAvatar; the event is for displays that already show an older one.
    bool replaced = _avatarCache.count(titlePlayerID) > 0;
    _avatarCache[titlePlayerID] = texture;
    if (replaced) OnAvatarUpdated.Invoke(titlePlayerID, texture);
    if (onAvatar) onAvatar(texture);
}

void AvatarService::DefaultAvatarTypeRendered(std::shared_ptr<PellowProfile> profile, bool success, Texture texture,
                                              OnAvatar onAvatar) {
    if (!profile) return;
    // The mark is cleared under the profile's id, so that must be the id ForceRenderOfAvatar
    // inserted.
    std::string id = profile->TitlePlayerID();
    if (success && texture) return Finish(id, std::move(texture), onAvatar);
    vb::Ref<AvatarService> self(this);
    // The fallback is tried once. Its failure ends in the default picture and not in another
    // attempt, so the chain cannot loop.
    RenderAvatarForType(static_cast<AvatarType>(SharedGameConsts::FALLBACK_AVATAR_TYPE), profile,
                        [self, id, onAvatar](bool rendered, Texture portrait) {
                            if (!self) return;
                            if (rendered && portrait) return self->Finish(id, std::move(portrait), onAvatar);
                            self->GiveDefault(id, onAvatar);
                        });
}

void AvatarService::RenderAvatarForType(AvatarType type, std::shared_ptr<PellowProfile> profile, OnRendered onRendered) {
    switch (type) {
    case AvatarType::FBProfilePic: return RenderFBAvatar(std::move(profile), std::move(onRendered));
    case AvatarType::Generated: return RenderGeneratedAvatar(std::move(profile), std::move(onRendered));
    case AvatarType::None:
        // Counts as a success, so Finish caches the default picture for this player, unlike the
        // uncached one from GiveDefault.
        if (onRendered) onRendered(true, DefaultAvatar());
        return;
    }
    // Reached by a number that matches no enumerator, which the casts from the constants allow.
    // Reporting false sends the first attempt on to the fallback type.
    vb::Log::Info("Unknown avatar type '" + vb::EnumToString(type) + "'");
    if (onRendered) onRendered(false, DefaultAvatar());
}

void AvatarService::RenderGeneratedAvatar(std::shared_ptr<PellowProfile> profile, OnRendered onRendered) {
    if (!_avatarGenerator || !profile) {
        if (onRendered) onRendered(false, DefaultAvatar());
        return;
    }
    _avatarGenerator->AddToRenderQueue(std::move(profile), [onRendered](Texture texture) {
        if (!onRendered) return;
        // Taken before the move, which leaves texture null; testing it inside the call could
        // report a failure for a good picture.
        const bool success = texture != nullptr;
        onRendered(success, std::move(texture));
    });
}

void AvatarService::RenderFBAvatar(std::shared_ptr<PellowProfile> profile, OnRendered onRendered) {
    const std::string url = profile ? profile->AvatarURL() : std::string();
    // An address this short cannot hold a scheme and a host, so it counts as no picture and fails
    // without a request or a warning.
    if (url.size() <= 3) {
        if (onRendered) onRendered(false, DefaultAvatar());
        return;
    }
    auto delivered = [onRendered](Texture texture) {
        if (!onRendered) return;
        const bool success = texture != nullptr;
        onRendered(success, std::move(texture));
    };
    vb::StartRoutine(this, GetAvatarFromURL(url, std::move(delivered)));
}

// Looks at the mark once a frame and ends without waiting when it is not set. The id is taken by
// value so that it lives as long as the routine.
vb::Routine AvatarService::WaitForAvatarProcessing(std::string titlePlayerID) {
    while (IsProcessing(titlePlayerID)) co_await vb::WaitForNextFrame();
}

// Parameters are values because the routine outlives the call that started it. The observer gets
// null for a refused address as well as for a failed download, which RenderFBAvatar passes on as a
// failed render.
vb::Routine AvatarService::GetAvatarFromURL(std::string url, OnAvatar observer) {
    vb::Log::Info("[Network] " + AvatarDownload::Loggable(url));
    vb::WebRequest request;
    if (!AvatarDownload::MakeRequest(url, _avatarHosts, _downloadTimeout, request)) {
        vb::Log::Warning("[AvatarService] Not downloading an avatar from " + AvatarDownload::Loggable(url) +
                         ": only https to a listed host");
        if (observer) observer(nullptr);
        co_return;
    }
    auto promise = vb::WebClient::Send(request);
    auto settled = [promise] { return promise->settled(); };
    // The result is read only once the request has settled, whether it succeeded or failed;
    // Picture tells the two apart and fills in `why` for the log.
    co_await vb::WaitUntil(std::move(settled));
    std::string why;
    Texture texture = AvatarDownload::Picture(promise->result(), &why);
    if (!texture) vb::Log::Warning("[AvatarService] The avatar at " + AvatarDownload::Loggable(url) + " did not load: " + why);
    if (observer) observer(std::move(texture));
}

}  // namespace Pellow
