/*
 * Requests remote configuration with the install's attribution details in the URL, and reports the
 * ids of the tests gained this way as one attribution event. InitializeCallbacks subscribes to the
 * manager's initialization and to attribution changes. An attribution change stores the info and
 * starts the inherited fetch, whose completion reaches DataFetched. SaveABTestForSession fills the
 * manager's NetworkAttributedABTests, which DataFetched then reads. Without an event token there
 * is no attribution subscription and initialization completes with failure.
 */
#include "kit/remoteconfig/BLOVRemoteConfigNetworkAttribution.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"
#include "hosted/AttributionSdk.h"
#include "kit/attribution/BLMMP.h"
#include "kit/core/BLCore.h"
#include "kit/core/BLRemoteConfigManager.h"
#include "kit/rest/BLAPIHelpers.h"

namespace Brightloop {

VB_COMPONENT(BLOVRemoteConfigNetworkAttribution);

// The function-local static gives all instances one shared event, built on the first call.
vb::Event<bool>& BLOVRemoteConfigNetworkAttribution::OnDataFetched() {
    static vb::Event<bool> event;
    return event;
}

BLModule* BLOVRemoteConfigNetworkAttribution::Parent() const { return BLRemoteConfigManager::Instance(); }

std::string BLOVRemoteConfigNetworkAttribution::Token() const {
    auto* settings = Settings();
    return settings ? settings->AttributionEventToken : std::string();
}

void BLOVRemoteConfigNetworkAttribution::InitializeCallbacks() {
    BLRemoteConfigManager* manager = BLRemoteConfigManager::Instance();
    _manager = manager;
    // Subscribed before the token check, so that with an empty token InitializeModule still runs
    // and reports the failure.
    _managerSubscription = manager->Callbacks().Initialization.Subscribe(this, [this] { Initialize(); });
    if (Token().empty()) {
        LogError("AttributionEventToken is not set in settings");
        return;
    }
    _initialize = BLMMP::Callbacks().OnAttributionChanged.Subscribe(this, [this](const BLAttributionInfo& info) {
        OnAttribution(info);
    });
}

void BLOVRemoteConfigNetworkAttribution::ClearInitialization() {
    // Works from the handle stored at subscription time; if it no longer yields a manager, the
    // unsubscribe is skipped.
    if (auto* manager = dynamic_cast<BLRemoteConfigManager*>(_manager.get()))
        manager->Callbacks().Initialization.Unsubscribe(_managerSubscription);
    _managerSubscription = 0;
    if (_initialize) BLMMP::Callbacks().OnAttributionChanged.Unsubscribe(_initialize);
    _initialize = 0;
}

void BLOVRemoteConfigNetworkAttribution::InitializeModule() {
    if (Token().empty()) {
        LogError("AttributionEventToken is not set in settings");
        InitializationComplete(false);
        return;
    }
    BLCore* core = BLCore::HasInstance() ? BLCore::Instance() : nullptr;
    // The inherited flag starts as true, so without a core instance the user still counts as new.
    if (core && core->GetCurrentSessionNumber() != 1) isNewUser = false;
    InitializationComplete(true);
}

void BLOVRemoteConfigNetworkAttribution::OnAttribution(const BLAttributionInfo& info) {
    vb::Ref<BLOVRemoteConfigNetworkAttribution> self(this);
    vb::hosted::AttributionSdk::Instance().GetAttribution([self](const std::optional<vb::hosted::AttributionRecord>& a) {
        // The answer may come later, so the handle is tested before use. This lookup only feeds
        // the log; the request uses `info`.
        if (!self) return;
        std::string text = "null";
        if (a) text = BLAttributionInfo{a->network, a->adgroup, a->campaign, a->creative, a->trackerName, a->trackerToken}.ToString();
        self->Log("Attribution AFTER Adjust callback " + text);
    });
    // SetRequestURL reads this field, so it must be stored before the fetch starts.
    _attributionInfo = info;
    FetchData([this](bool success) { DataFetched(success); });
}

// Parameters begin with "&" because the base URL already carries "?first_opened=". Empty values
// are left out: network "n1", no campaign and creative "c1" append "&network=n1&creative=c1".
// Without a network, the other details are dropped too.
void BLOVRemoteConfigNetworkAttribution::SetRequestURL() {
    std::string url = BaseRequestUrl();
    if (!_attributionInfo || _attributionInfo->network.empty()) {
        Log("No network info");
        _requestUrl = url;
        return;
    }
    const BLAttributionInfo& a = *_attributionInfo;
    url += "&network=" + BLAPIHelpers::FormEscape(a.network);
    auto add = [&](const char* name, const std::string& value) {
        if (!value.empty()) url += std::string("&") + name + "=" + BLAPIHelpers::FormEscape(value);
    };
    add("campaign", a.campaign);
    add("adgroup", a.adgroup);
    add("creative", a.creative);
    add("trackerName", a.trackerName);
    add("trackerToken", a.trackerToken);
    _requestUrl = url;
}

// An id already in either list is ignored, so a test in CurrentABTests stays out of the cohort
// event and repeated fetches add no duplicates.
void BLOVRemoteConfigNetworkAttribution::SaveABTestForSession(const BLABTest& test) {
    BLRemoteConfigManager* manager = BLRemoteConfigManager::Instance();
    auto same = [&](const BLABTest& t) { return t.Id == test.Id; };
    if (std::any_of(manager->CurrentABTests.begin(), manager->CurrentABTests.end(), same) ||
        std::any_of(manager->NetworkAttributedABTests.begin(), manager->NetworkAttributedABTests.end(), same))
        return;
    manager->NetworkAttributedABTests.push_back(test);
}

// Listeners hear the result first, even on failure or with no tests. The list is not emptied here,
// so each call sends all ids gathered so far: tests "12" and "15" give "12,15".
void BLOVRemoteConfigNetworkAttribution::DataFetched(bool success) {
    OnDataFetched().Invoke(success);
    BLRemoteConfigManager* manager = BLRemoteConfigManager::Instance();
    if (manager->NetworkAttributedABTests.empty()) return;
    std::string ids;
    for (const BLABTest& t : manager->NetworkAttributedABTests) ids += (ids.empty() ? "" : ",") + t.Id;
    vb::hosted::AttributionSdk::Instance().TrackEvent(Token(), {{"ua_cohort", ids}});
}

}  // namespace Brightloop
