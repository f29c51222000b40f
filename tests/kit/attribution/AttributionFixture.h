/*
 * Builds the attribution branch of the kit as a small object tree over fake SDKs and gives tests
 * short ways to feed it and read it back. A test puts settings in place, calls Build, overrides
 * remote values, then calls Consent, which runs the frames in which the modules start. After that,
 * Impression raises mediation callbacks directly, with no advert shown, and Revenues and Tokens
 * read what reached `sdk`.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/web/WebClient.h"
#include "hosted/AppEventsSdk.h"
#include "hosted/AttributionSdk.h"
#include "kit/attribution/BLAdjust.h"
#include "kit/attribution/BLFacebook.h"
#include "kit/attribution/BLFacebookLtvTracker.h"
#include "kit/attribution/BLMMP.h"
#include "kit/attribution/BLMMPManager.h"
#include "kit/core/BLCore.h"
#include "kit/core/BLRemoteConfig.h"
#include "kit/core/BLRemoteConfigManager.h"
#include "kit/monetisation/BLMediation.h"
#include "kit/monetisation/BLMediationManager.h"
#include "kit/monetisation/BLUserConsent.h"
#include "tests/kit/core/KitFixture.h"

namespace Brightloop::test {

// The kit's attribution branch (core, remote values, mediation manager for impressions, attribution
// manager, attribution module, social modules) over the fake SDKs.
class AttributionFixture : public KitFixture {
protected:
    void TearDown() override {
        KitFixture::TearDown();
        BLUserConsent::Reset();
    }
    // Separate from SetUp, so a test can add settings before the components exist. The analytics
    // listener comes first and hears events from start-up on.
    void Build() {
        analytics.Listen();
        root = vb::GameObject::Create("Brightloop");
        core = root->AddComponent<BLCore>();
        Under(root, "RemoteConfig")->AddComponent<BLRemoteConfigManager>();
        Under(root, "Mediation")->AddComponent<BLMediationManager>();
        vb::GameObject* mmp = Under(root, "MMP");
        manager = mmp->AddComponent<BLMMPManager>();
        adjust = Under(mmp, "Adjust")->AddComponent<BLAdjust>();
        facebook = Under(mmp, "Facebook")->AddComponent<BLFacebook>();
        ltv = Under(mmp, "FacebookLtvTracker")->AddComponent<BLFacebookLtvTracker>();
        BLRemoteConfig::OverrideDefaultValue("BLLogLevel", BLRemoteValue(int32_t{1}));
    }
    static vb::GameObject* Under(vb::GameObject* parent, const std::string& name) {
        vb::GameObject* go = vb::GameObject::Create(name);
        go->transform()->SetParent(parent->transform());
        return go;
    }
    // One frame passes before consent is given, so the new components have been through a frame
    // without it. Each later round waits for web requests before stepping, so replies can be
    // handled in that frame; raise `frames` when a start depends on a reply.
    static void Consent(int frames = 5) {
        vb::Engine::Step();
        BLUserConsent::Complete();
        for (int i = 0; i < frames; ++i) {
            vb::WebClient::WaitAll(2.0f);
            vb::Engine::Step();
        }
    }
    static void Remote(const std::string& key, BLRemoteValue value) { BLRemoteConfig::OverrideDefaultValue(key, value); }
    static BLAdInfo Ad(double revenue, const std::string& network = "HouseNet", const std::string& placement = "level_end") {
        return BLAdInfo("unit", "INTER", network, "np", placement, "cr", revenue, "exact");
    }
    // The info comes from Ad with its defaults, so rewarded and banner impressions also carry the
    // format INTER; the callback chosen is what tells them apart. Other types raise nothing.
    static void Impression(BLAdType type, double revenue, const std::string& unit = "int-unit") {
        BLMediationCallbacks& m = BLMediation::Callbacks();
        if (type == BLAdType::Interstitial) m.OnInterstitialAdImpression.Invoke(unit, Ad(revenue));
        if (type == BLAdType::Rewarded) m.OnRewardedAdImpression.Invoke(unit, Ad(revenue));
        if (type == BLAdType::Banner) m.OnBannerAdImpression.Invoke(unit, Ad(revenue));
    }
    // Picks one of the two kinds by source and keeps the order of sending. It reads the fixture's
    // `sdk`, so a test that declares its own fake has to filter that one itself.
    std::vector<vb::hosted::AttributionAdRevenue> Revenues(bool aggregated) const {
        std::vector<vb::hosted::AttributionAdRevenue> out;
        for (const auto& r : sdk.revenues())
            if ((r.source == "applovin_max_sdk_aggregated") == aggregated) out.push_back(r);
        return out;
    }
    std::vector<std::string> Tokens() const {
        std::vector<std::string> out;
        for (const auto& e : sdk.events()) out.push_back(e.token);
        return out;
    }

    vb::hosted::FakeAttributionSdk sdk;
    vb::hosted::FakeAppEventsSdk social;
    // These pointers are null until Build, which overwrites them on every call; the fixture never
    // deletes them.
    vb::GameObject* root = nullptr;
    BLCore* core = nullptr;
    BLMMPManager* manager = nullptr;
    BLAdjust* adjust = nullptr;
    BLFacebook* facebook = nullptr;
    BLFacebookLtvTracker* ltv = nullptr;
};

}  // namespace Brightloop::test
