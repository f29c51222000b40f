/*
 * Shows one player at a time in a reusable widget and keeps the picture current. Init, or
 * InitForPlayer when only the ids are known, sets the flag and level and passes on to Begin, which
 * resets the picture and asks the avatar service for a new one. That answer and later update
 * events both end in OnAvatarReady, which stops the spinner, colours the background and decides
 * the social mark. A generation counter ties each answer to the player it was asked for. A press
 * opens the profile, fetching it first when none is held.
 */
#include "ui/avatar/AvatarDisplay.h"

#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/RandomGenerator.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/FlagsConfig.h"
#include "foundation/services/Service.h"
#include "online/backend/PellowProfile.h"
#include "online/backend/ProfileService.h"
#include "online/social/AvatarService.h"
#include "ui/UIService.h"
#include "ui/UISounds.h"
#include "ui/ViewStack.h"
#include "ui/social/ProfileViewModel.h"
#include "ui/widgets/FlagImage.h"

namespace Pellow {

VB_COMPONENT(AvatarDisplay);

using ServiceLocator::Service;

namespace {

// UTF-16 units of the text, as the backend's ids are counted.
std::u16string Utf16(const std::string& utf8) {
    // The lead byte gives the number of continuation bytes, and each of those adds six bits: C3 A9
    // gives 3, then (3 << 6) | 0x29 = 0xE9. A sequence cut off by the end of the text is decoded
    // from the bytes that are there.
    std::u16string out;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        uint32_t cp = c;
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (extra) cp = c & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < utf8.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += 1 + extra;
        if (cp >= 0x10000) {
            // Code points from 0x10000 up take two units, a high and a low surrogate: 0x1F600
            // becomes 0xD83D, 0xDE00. This shifts the position of whatever follows, which matters
            // to HueOf.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

// Hue at full saturation and value.
vb::Color FromHue(float hue) {
    // Only the fraction of the hue counts, so 1.25 is the same as 0.25. The circle has six
    // sectors, in each of which one channel rises (t) or falls (q): 0.25 gives h = 1.5, sector 1,
    // q = 0.5 and so the colour (0.5, 1, 0).
    float h = (hue - std::floor(hue)) * 6.0f;
    int sector = static_cast<int>(h) % 6;
    float f = h - std::floor(h);
    float q = 1.0f - f, t = f;
    switch (sector) {
    case 0: return {1, t, 0, 1};
    case 1: return {q, 1, 0, 1};
    case 2: return {0, 1, t, 1};
    case 3: return {0, q, 1, 1};
    case 4: return {t, 0, 1, 1};
    default: return {1, 0, q, 1};
    }
}

std::string CountryOf(int countryCode) { return countryCode == PellowProfile::cCountryUS ? "US" : std::string(); }

// Lets callers switch parts that the scene may have left unset.
void Switch(vb::GameObject* object, bool on) {
    if (object) object->SetActive(on);
}

}  // namespace

void AvatarDisplay::Serialize(vb::FieldIO& io) {
    io("_playerAvatarImage", _playerAvatarImage);
    io("_avatarBG", _avatarBG);
    io("_loadingSpinner", _loadingSpinner);
    io("_socialConnectImage", _socialConnectImage);
    io("_playerAvatarFlag", _playerAvatarFlag);
    io("_levelText", _levelText);
    io("_button", _button);
}

void AvatarDisplay::SetParts(vb::RawImage* picture, vb::Image* background, vb::GameObject* spinner,
                             vb::GameObject* socialMark, FlagImage* flag, vb::Text* level) {
    _playerAvatarImage = picture, _avatarBG = background, _loadingSpinner = spinner;
    _socialConnectImage = socialMark, _playerAvatarFlag = flag, _levelText = level;
}

// The parent counts as the badge unless it is this display itself; hiding that would switch off
// the whole avatar, so then only the text's own object is used.
vb::GameObject* AvatarDisplay::LevelBadge() const {
    // The level's text sits on a badge of its own, which comes and goes with it.
    if (!_levelText) return nullptr;
    vb::Transform* parent = _levelText->transform()->parent();
    return parent && parent != transform() ? parent->gameObject() : _levelText->gameObject();
}

void AvatarDisplay::Awake() {
    _uiManager = Service<UIService>::Get();
    _avatarService = Service<AvatarService>::Get();
    _profileService = Service<ProfileService>::Get();
    // A picture may already be in place by now, and then the spinner must not start over it.
    bool shown = _playerAvatarImage && _playerAvatarImage->texture();
    Switch(_loadingSpinner.get(), !shown);
    if (_button) _button->onClick.AddListener([this] { OnPressed(); });
}

void AvatarDisplay::OnEnable() { Subscribe(); }

void AvatarDisplay::OnDisable() { Unsubscribe(); }

// Safe to repeat: a non-zero _subscription means already listening. Begin calls it as well as
// OnEnable, which covers a display enabled before the avatar service was there.
void AvatarDisplay::Subscribe() {
    if (_subscription) return;
    if (!_avatarService) _avatarService = Service<AvatarService>::Get();
    if (!_avatarService) return;
    vb::Ref<AvatarDisplay> self(this);
    _subscription = _avatarService->OnAvatarUpdated.Subscribe(
        this, [self](const std::string& id, const std::shared_ptr<vb::Texture2D>& texture) {
            if (self) self->OnAvatarUpdated(id, texture);
        });
}

void AvatarDisplay::Unsubscribe() {
    if (_subscription && _avatarService) _avatarService->OnAvatarUpdated.Unsubscribe(_subscription);
    // Back to zero, so that the next OnEnable subscribes again.
    _subscription = 0;
}

// Unscaled time keeps the spinner turning while the game's time is slowed or paused. At 60 frames
// a second a step is 270 / 60 = 4.5 degrees.
void AvatarDisplay::Update() {
    vb::GameObject* spinner = _loadingSpinner.get();
    if (spinner && spinner->activeSelf())
        spinner->transform()->Rotate({0, 0, -cSpinDegreesPerSecond * vb::Time::unscaledDeltaTime()});
}

// A null profile only clears the one held; the ids and the picture on show stay as they are.
void AvatarDisplay::Init(std::shared_ptr<PellowProfile> profile) {
    _pellowProfile = std::move(profile);
    if (!_pellowProfile) return;
    if (_playerAvatarFlag) _playerAvatarFlag->gameObject()->SetActive(true);
    if (_playerAvatarFlag)
        if (ConfigFinder* configs = ConfigFinder::Instance())
            if (FlagsConfig* flags = configs->FlagsConfig()) _playerAvatarFlag->SetFlag(flags->GetFlag(CountryOf(_pellowProfile->CountryCode())));
    if (_levelText) {
        Switch(LevelBadge(), true);
        _levelText->SetText(std::to_string(_pellowProfile->Level()));
    }
    Begin(_pellowProfile->TitlePlayerID(), _pellowProfile->MasterPlayerID());
}

void AvatarDisplay::InitForPlayer(const std::string& titlePlayerID, const std::string& masterPlayerID) {
    if (!_profileService) _profileService = Service<ProfileService>::Get();
    if (_profileService)
        if (auto profile = _profileService->ProfileCache().Find(titlePlayerID)) return Init(profile);
    // A reused display must not keep the previous player's profile, since the social mark and a
    // press both go by it.
    _pellowProfile = nullptr;
    // Without the profile there is no country or level to show.
    Switch(LevelBadge(), false);
    if (_playerAvatarFlag) _playerAvatarFlag->gameObject()->SetActive(false);
    Begin(titlePlayerID, masterPlayerID);
}

void AvatarDisplay::Begin(const std::string& titlePlayerID, const std::string& masterPlayerID) {
    _titlePlayerID = titlePlayerID;
    _masterPlayerID = masterPlayerID;
    _avatarReady = false;
    // Each start takes a new number, and the request carries it along. If request 4 is answered
    // after the display has moved on to 5, the numbers differ and the picture is dropped.
    const int generation = ++_generation;
    if (_playerAvatarImage) _playerAvatarImage->SetTexture(nullptr);
    Switch(_loadingSpinner.get(), true);
    Switch(_socialConnectImage.get(), false);
    if (!_avatarService) _avatarService = Service<AvatarService>::Get();
    Subscribe();
    if (!_avatarService) return;
    vb::Ref<AvatarDisplay> self(this);
    _avatarService->GetAvatarForPlayer(titlePlayerID, [self, generation](std::shared_ptr<vb::Texture2D> texture) {
        if (self && self->_generation == generation) self->OnAvatarReady(std::move(texture));
    });
}

// The event reports every player's updates, so the id picks out ours. No generation is needed
// here, because the id is compared with the player shown at this moment.
void AvatarDisplay::OnAvatarUpdated(const std::string& titlePlayerID, const std::shared_ptr<vb::Texture2D>& texture) {
    if (!_titlePlayerID.empty() && titlePlayerID == _titlePlayerID) OnAvatarReady(texture);
}

float AvatarDisplay::HueOf(const std::string& masterPlayerID) {
    std::u16string units = Utf16(masterPlayerID);
    // Only the sum seeds the generator, so ids whose two units add up to the same value share a
    // hue. An id of just "A" has the seed 65 + 0 = 65.
    uint32_t sum = (units.size() > 0 ? units[0] : 0) + (units.size() > 7 ? units[7] : 0);
    vb::RandomGenerator random(sum);
    // 24 bits: exactly representable, and below 1.
    return static_cast<float>(random.NextUInt() >> 8) / static_cast<float>(1u << 24);
}

vb::Color AvatarDisplay::BackgroundOf(const std::string& masterPlayerID) { return FromHue(HueOf(masterPlayerID)); }

// Can run more than once for a player: for the answer to Begin's request and again for each
// update, so it sets every part it touches afresh.
void AvatarDisplay::OnAvatarReady(std::shared_ptr<vb::Texture2D> texture) {
    Switch(_loadingSpinner.get(), false);
    if (_playerAvatarImage) _playerAvatarImage->SetTexture(std::move(texture));
    _avatarReady = true;
    if (_avatarBG) _avatarBG->SetColor(BackgroundOf(_masterPlayerID));
    bool mark = false;
    if (_pellowProfile && CheckProfileConnection())
        if (const PlayerFriend* record = _pellowProfile->GetPlayerFriend()) {
            // The checks run in this order because reading a missing key through a const json
            // object is undefined; contains must have said yes first.
            const auto& info = record->FriendInfo().Profile;
            mark = info.is_object() && info.contains("FacebookInfo") && !info["FacebookInfo"].is_null();
        }
    Switch(_socialConnectImage.get(), mark);
}

// True only for another player who is in the client's friend list, looked up by title id. Without
// a profile it is false, so a display that knows only ids shows no social mark.
bool AvatarDisplay::CheckProfileConnection() {
    if (!_profileService) _profileService = Service<ProfileService>::Get();
    if (!_profileService || !_pellowProfile || _pellowProfile->IsOurProfile()) return false;
    return _profileService->ClientPlayerFriends().Friends().count(_pellowProfile->TitlePlayerID()) > 0;
}

void AvatarDisplay::OnPressed() {
    if (!_uiManager) _uiManager = Service<UIService>::Get();
    ViewStack* stack = _uiManager ? _uiManager->ViewStack() : nullptr;
    if (!stack) return;
    // Shared by both paths below: a held profile opens at once, a fetched one when it arrives.
    auto open = [stack](std::shared_ptr<PellowProfile> profile) {
        if (!profile) return;
        if (auto* popup = stack->GetViewModelAndPushToTop<ProfileViewModel>()) popup->Show(std::move(profile));
        UISounds::Play("GenericWhoosh");
    };
    if (_pellowProfile) return open(_pellowProfile);
    if (!_profileService) _profileService = Service<ProfileService>::Get();
    if (!_profileService || _titlePlayerID.empty()) return;
    vb::Ref<AvatarDisplay> self(this);
    _profileService->ProfileCache().GetPlayerFromCache(
        _titlePlayerID,
        [self, open](std::shared_ptr<PellowProfile> profile) {
            if (!self || !profile) return;
            self->_pellowProfile = profile;
            open(profile);
        },
        nullptr);
}

}  // namespace Pellow
