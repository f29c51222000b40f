/*
 * Runs the waterfall of one ad format. The constructor turns the remote texts, or else the
 * settings' default id, into an ordered list of units, and Add connects each unit's events back to
 * the container. Loading then runs on those events: a failure moves to the next unit, a full
 * failed pass waits and starts over, and a closed ad starts again from the top. The current index
 * and the cycle count hold the position between events, while the stored placement and callback
 * serve a banner that loads after it was asked for.
 */
#include "kit/monetisation/BLMaxAdContainer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "kit/core/BLMainSettings.h"
#include "kit/core/BLRemoteConfig.h"
#include "kit/monetisation/BLAdUnitRemote.h"
#include "kit/monetisation/BLApplovinMaxSettings.h"
#include "kit/monetisation/BLMax.h"
#include "kit/monetisation/BLMediationAdAbstract.h"
#include "kit/monetisation/BLMediationMaxAppOpenAd.h"
#include "kit/monetisation/BLMediationMaxBannerAd.h"
#include "kit/monetisation/BLMediationMaxInterstitialAd.h"
#include "kit/monetisation/BLMediationMaxMrecAd.h"
#include "kit/monetisation/BLMediationMaxRewardedAd.h"

namespace Brightloop {

namespace {
// A text of nothing but whitespace finds no first character and gives an empty string. For " ab "
// the ends are 1 and 2, so two characters are taken from position 1.
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// Without main settings the platform counts as Android.
BLPlatform CurrentAdPlatform() {
    BLMainSettings* main = BLMainSettings::settings();
    return main && main->AmazonStoreSetup ? BLPlatform::Amazon : BLPlatform::Android;
}

// Gives null for a type outside the five formats, and Add then leaves the unit out.
BLMediationAdAbstract* Create(BLAdType type, const std::string& id, int timeout) {
    switch (type) {
        case BLAdType::Interstitial:
            return BLMediationAdAbstract::Initialize<BLMediationMaxInterstitialAd>("BLMediationMaxInterstitialAd", id, timeout);
        case BLAdType::Rewarded:
            return BLMediationAdAbstract::Initialize<BLMediationMaxRewardedAd>("BLMediationMaxRewardedAd", id, timeout);
        case BLAdType::Banner:
            return BLMediationAdAbstract::Initialize<BLMediationMaxBannerAd>("BLMediationMaxBannerAd", id, timeout);
        case BLAdType::MREC:
            return BLMediationAdAbstract::Initialize<BLMediationMaxMrecAd>("BLMediationMaxMrecAd", id, timeout);
        case BLAdType::AppOpen:
            return BLMediationAdAbstract::Initialize<BLMediationMaxAppOpenAd>("BLMediationMaxAppOpenAd", id, timeout);
        default: return nullptr;
    }
}
}  // namespace

BLMaxAdContainer::BLMaxAdContainer(BLAdType type) : _type(type) {
    std::vector<BLAdUnitRemote> accepted;
    BLPlatform platform = CurrentAdPlatform();
    for (int i = 0; i < kRemoteKeys; ++i) {
        std::string text = BLRemoteConfig::GetStringValue(kRemoteKeyPrefix + std::to_string(i));
        if (text.empty()) continue;
        BLAdUnitRemote unit(text);
        // A text counts only when it parses, names a unit and matches both this store and this
        // format; the other formats' containers read the same hundred keys and pick out their own.
        if (unit.IsValid() && !unit.unitId.empty() && unit.platform == platform && unit.adType == type)
            accepted.push_back(std::move(unit));
    }
    // Lower numbers come first, and the stable sort keeps key order among equals: priorities 2, 1,
    // 1 under keys 0, 1, 2 give the order key 1, key 2, key 0.
    std::stable_sort(accepted.begin(), accepted.end(),
                     [](const BLAdUnitRemote& a, const BLAdUnitRemote& b) { return a.prio < b.prio; });
    // A single accepted remote unit is enough to leave the settings' default id out of the
    // waterfall.
    if (!accepted.empty()) {
        for (const BLAdUnitRemote& unit : accepted) Add(Trim(unit.unitId), unit.prio, unit.timeout);
        return;
    }
    BLApplovinMaxSettings* settings = BLApplovinMaxSettings::settings();
    std::string fallback = settings ? Trim(settings->DefaultId(type)) : std::string();
    if (!fallback.empty()) Add(fallback, 0, -1);
}

// The units live on game objects, so the object is destroyed rather than the pointer deleted. A
// reference that already gives null is passed over.
BLMaxAdContainer::~BLMaxAdContainer() {
    for (auto& unit : _units)
        if (BLMediationAdAbstract* u = unit.get()) vb::Destroy(u->gameObject());
}

// Units were added in priority order, so walking the list keeps that order without sorting again.
std::vector<IBLMediationAd*> BLMaxAdContainer::AdUnitsOrdered() const {
    std::vector<IBLMediationAd*> live;
    for (auto& unit : _units)
        if (BLMediationAdAbstract* u = unit.get()) live.push_back(u);
    return live;
}

void BLMaxAdContainer::Add(const std::string& id, int prio, int timeout) {
    BLMediationAdAbstract* unit = Create(_type, id, timeout);
    if (!unit) return;
    _units.emplace_back(unit);
    // The handlers capture the container's own address, so it must stay where it was built;
    // copying is disabled and BLMax holds each container through a unique pointer.
    unit->OnAdLoaded.Subscribe(unit, [this](IBLMediationAd* u) { OnAdLoaded(u); });
    unit->OnAdLoadFailed.Subscribe(unit, [this](IBLMediationAd* u) { OnLoadFailed(u); });
    unit->OnAdClosed.Subscribe(unit, [this](IBLMediationAd* u) { OnAdClosed(u); });
    unit->OnAdDisplayFailed.Subscribe(unit, [this](IBLMediationAd* u) { OnDisplayFailed(u); });
    BLMax::Instance()->Log("Ad initialized: " + vb::EnumToString(_type) + " (" + std::to_string(prio) + ") : " + id);
}

// LoadNext raises the cycle before it asks for the delay, so the first wait after LoadFirst is 2
// seconds, followed by 4 and 8.
double BLMaxAdContainer::RetryDelay() const { return std::pow(2.0, static_cast<double>(_cycle)); }

// Starts a fresh pass and sets the waiting time back to its beginning. The emptiness test must
// come first because Unit does not check its index. If the first unit is already loading, the pass
// goes on to the next one.
void BLMaxAdContainer::LoadFirst() {
    _cycle = 0;
    _currentIndex = 0;
    if (_units.empty() || !Unit(0)) return;
    if (Unit(0)->IsLoading())
        LoadNext();
    else
        Unit(0)->Load();
}

// Moves past units that are gone or already loading. With three units and unit 1 loading, a
// failure of unit 0 leads to unit 2; when that fails too, the index reaches 3, the cycle becomes 1
// and unit 0 loads again after 2 seconds.
void BLMaxAdContainer::LoadNext() {
    if (_units.empty()) return;
    ++_currentIndex;
    auto skip = [this](int i) {
        IBLMediationAd* u = Unit(static_cast<size_t>(i));
        return !u || u->IsLoading();
    };
    while (_currentIndex < static_cast<int>(_units.size()) && skip(_currentIndex)) ++_currentIndex;
    if (_currentIndex < static_cast<int>(_units.size())) {
        Unit(static_cast<size_t>(_currentIndex))->Load();
        return;
    }
    ++_cycle;
    _currentIndex = 0;
    if (IBLMediationAd* first = Unit(0)) first->LoadWithDelay(static_cast<float>(RetryDelay()));
}

// The waterfall stops here while another unit is ready or showing, and OnAdClosed starts it again
// later.
void BLMaxAdContainer::OnLoadFailed(IBLMediationAd*) {
    if (!IsAtLeastOneAdReady() && !IsAdShowing()) LoadNext();
}

void BLMaxAdContainer::OnAdClosed(IBLMediationAd*) {
    _showRequested = false;
    LoadFirst();
}

void BLMaxAdContainer::OnDisplayFailed(IBLMediationAd*) { _showRequested = false; }

// Only a banner shows itself on loading, using the placement and callback stored by Show. The
// request flag stays set after showing, so a later banner load shows as well, until an ad closes
// or fails to display.
void BLMaxAdContainer::OnAdLoaded(IBLMediationAd* unit) {
    if (_type == BLAdType::Banner && _showRequested) unit->Show(currentPlacement, currentCallback);
}

void BLMaxAdContainer::Show(const std::string& placement, std::function<void(bool)> callback) {
    currentPlacement = placement;
    // Stored as a copy, so moving the parameter into the unit below leaves this one usable.
    currentCallback = callback;
    _showRequested = true;
    for (IBLMediationAd* unit : AdUnitsOrdered())
        if (unit->IsReady()) {
            unit->Show(placement, std::move(callback));
            return;
        }
    // Nothing ready: a banner waits for its load; any other caller hears now that nothing showed.
    if (_type != BLAdType::Banner && callback) callback(false);
}

// With no live units the answer is false, as it is in IsAdShowing.
bool BLMaxAdContainer::IsAtLeastOneAdReady() const {
    auto live = AdUnitsOrdered();
    return std::any_of(live.begin(), live.end(), [](IBLMediationAd* u) { return u->IsReady(); });
}

bool BLMaxAdContainer::IsAdShowing() const {
    auto live = AdUnitsOrdered();
    return std::any_of(live.begin(), live.end(), [](IBLMediationAd* u) { return u->IsShowing(); });
}

}  // namespace Brightloop
