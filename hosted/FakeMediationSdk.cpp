/*
 * Imitates an advertising SDK by moving each ad unit through maps keyed by its id. A filled load
 * puts the unit's info in _ready, ShowAd takes it out and later puts it in _open, and Hide removes
 * it from there and raises the closing events. Calls are recorded at once while their answers go
 * through Later, except that Close raises its events before it returns. Banner calls are only
 * recorded and touch none of these maps.
 */
#include "hosted/FakeMediationSdk.h"

#include "engine/core/Time.h"

namespace vb::hosted {

FakeMediationSdk::~FakeMediationSdk() {
    // Another SDK may have been installed since, and that one must stay. _installed is tested
    // first so that a fake never installed doesn't ask for the instance.
    if (_installed && &MediationSdk::Instance() == this) MediationSdk::SetInstance(nullptr);
}

void FakeMediationSdk::Install() {
    MediationSdk::SetInstance(this);
    _installed = true;
}

// _installed is left as it is, so an installed fake remains the current SDK.
void FakeMediationSdk::Reset() {
    ResetRecorded();
    initializeAfter = 0.0f;
    _initialized = false;
    _loads.clear();
    _shows.clear();
    _loadCounts.clear();
    _ready.clear();
    _open.clear();
    loadCalls.clear();
}

MediationAdInfo FakeMediationSdk::InfoFor(AdFormat format, const std::string& adUnitId, double revenue) const {
    MediationAdInfo info;
    info.adUnitId = adUnitId;
    info.adFormat = AdFormatName(format);
    info.networkName = "Fake";
    info.networkPlacement = "fake-" + adUnitId;
    info.creativeId = "creative-" + adUnitId;
    info.revenue = revenue;
    info.revenuePrecision = "exact";
    return info;
}

void FakeMediationSdk::InitializeSdk() {
    Record("InitializeSdk");
    // This tests whether a value is present, not its size: 0.0f still starts, and only an empty
    // optional stays silent.
    if (!initializeAfter) return;
    Later(
        [this] {
            // Set before the event so that a handler asking IsInitialized gets true.
            _initialized = true;
            OnSdkInitialized.Invoke();
        },
        *initializeAfter);
}

void FakeMediationSdk::FinishInitialization() {
    Later([this] {
        _initialized = true;
        OnSdkInitialized.Invoke();
    });
}

FakeMediationSdk::Load FakeMediationSdk::NextLoad(const std::string& adUnitId) {
    auto it = _loads.find(adUnitId);
    if (it == _loads.end() || it->second.empty()) return Load{};
    Load load = it->second.front();
    // The last script is never removed: scripts A and B answer four loads with A, B, B, B.
    if (it->second.size() > 1) it->second.pop_front();
    return load;
}

void FakeMediationSdk::LoadAd(AdFormat format, const std::string& adUnitId) {
    Record(std::string("LoadAd ") + AdFormatName(format) + " " + adUnitId);
    ++_loadCounts[adUnitId];
    loadCalls.push_back({adUnitId, Time::unscaledTime()});
    Load load = NextLoad(adUnitId);
    // A silent load has already been counted and recorded, and a fill that was ready before stays
    // ready.
    if (load.kind == Load::Kind::Silent) return;
    Later(
        [this, format, adUnitId, load] {
            if (load.kind == Load::Kind::Fail) {
                MediationErrorInfo error;
                error.code = load.errorCode;
                error.message = "No fill";
                error.waterfall = load.waterfall;
                // A failed load also takes away an earlier fill of the same unit.
                _ready.erase(adUnitId);
                Events(format).OnAdLoadFailed.Invoke(adUnitId, error);
                return;
            }
            MediationAdInfo info = InfoFor(format, adUnitId, 0.0);
            // Overwrites the 0.0 given to InfoFor with the script's own revenue, which may be
            // empty.
            info.revenue = load.revenue;
            info.networkName = load.network;
            info.latencyMillis = load.latencyMillis;
            info.waterfall = load.waterfall;
            // Stored before the event so that a handler can call ShowAd straight away. A second
            // fill replaces the first.
            _ready[adUnitId] = info;
            Events(format).OnAdLoaded.Invoke(adUnitId, info);
        },
        load.delay);
}

bool FakeMediationSdk::IsAdReady(AdFormat, const std::string& adUnitId) const { return _ready.count(adUnitId) > 0; }

void FakeMediationSdk::ShowAd(AdFormat format, const std::string& adUnitId, const std::string& placement) {
    Record(std::string("ShowAd ") + AdFormatName(format) + " " + adUnitId + " " + placement);
    // Unlike load scripts, a show script isn't used up and applies to each later show of the unit.
    Show show = _shows.count(adUnitId) ? _shows[adUnitId] : Show{};
    auto ready = _ready.find(adUnitId);
    // A scripted display failure leaves the fill in _ready, so the unit can be shown later without
    // another load.
    if (show.displayFails || ready == _ready.end()) {
        MediationAdInfo info = InfoFor(format, adUnitId, 0.0);
        info.placement = placement;
        Later([this, format, adUnitId, info] {
            MediationErrorInfo error;
            error.code = -23;
            error.message = "Display failed";
            Events(format).OnAdDisplayFailed.Invoke(adUnitId, error, info);
        });
        return;
    }
    MediationAdInfo info = ready->second;
    info.placement = placement;
    // Taken at the call, not at display: a second ShowAd before the first one appears fails unless
    // a new load has filled.
    _ready.erase(ready);
    Later([this, format, adUnitId, info, show] {
        _open[adUnitId] = Open{format, info, show.rewarded};
        Events(format).OnAdDisplayed.Invoke(adUnitId, info);
        Events(format).OnAdRevenuePaid.Invoke(adUnitId, info);
        // If Close came first and the unit wasn't shown again, Hide finds nothing open and does
        // nothing.
        if (show.closeAfter) Later([this, adUnitId] { Hide(adUnitId); }, *show.closeAfter);
    });
}

void FakeMediationSdk::Hide(const std::string& adUnitId) {
    auto it = _open.find(adUnitId);
    if (it == _open.end()) return;
    Open open = it->second;
    // Removed before the events, so handlers see the unit as closed and the entry can't be hidden
    // twice. The reward comes before the hidden event, and only for the rewarded format, although
    // a script's rewarded flag is true by default.
    _open.erase(it);
    if (open.rewarded && open.format == AdFormat::Rewarded)
        Events(open.format).OnAdReceivedReward.Invoke(adUnitId, open.info);
    Events(open.format).OnAdHidden.Invoke(adUnitId, open.info);
}

bool FakeMediationSdk::Close(const std::string& adUnitId) {
    if (!_open.count(adUnitId)) return false;
    Hide(adUnitId);
    return true;
}

void FakeMediationSdk::CreateBanner(AdFormat format, const std::string& adUnitId, int position) {
    Record(std::string("CreateBanner ") + AdFormatName(format) + " " + adUnitId + " " + std::to_string(position));
}

void FakeMediationSdk::ShowBanner(AdFormat format, const std::string& adUnitId) {
    Record(std::string("ShowBanner ") + AdFormatName(format) + " " + adUnitId);
}

void FakeMediationSdk::HideBanner(AdFormat format, const std::string& adUnitId) {
    Record(std::string("HideBanner ") + AdFormatName(format) + " " + adUnitId);
}

// Needs no earlier CreateBanner and isn't recorded. It leaves _ready alone, so IsAdReady doesn't
// change.
void FakeMediationSdk::RefreshBanner(AdFormat format, const std::string& adUnitId) {
    Later([this, format, adUnitId] {
        MediationAdInfo info = InfoFor(format, adUnitId, 0.001);
        Events(format).OnAdLoaded.Invoke(adUnitId, info);
        Events(format).OnAdRevenuePaid.Invoke(adUnitId, info);
    });
}

}  // namespace vb::hosted
