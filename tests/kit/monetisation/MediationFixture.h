#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "hosted/FakeMediationSdk.h"
#include "kit/core/BLCore.h"
#include "kit/core/BLRemoteConfig.h"
#include "kit/core/BLRemoteConfigManager.h"
#include "kit/monetisation/BLApplovinMaxSettings.h"
#include "kit/monetisation/BLMax.h"
#include "kit/monetisation/BLMediation.h"
#include "kit/monetisation/BLMediationManager.h"
#include "kit/monetisation/BLMediationSettings.h"
#include "kit/monetisation/BLUserConsent.h"
#include "tests/kit/core/KitFixture.h"

namespace Brightloop::test {

// The kit's mediation branch (core, remote values, manager, SDK module) over a scripted SDK, with
// module logs shown. Remote values are set between Build and Start, as a fetch would set them.
class MediationFixture : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        BLUserConsent::Reset();
        sdk.Reset();
        sdk.Install();
        AddSettings<BLMediationSettings>("BLMediationSettings", "bl_mediation", "Mediation", "1.0.0");
        maxSettings = AddSettings<BLApplovinMaxSettings>("BLApplovinMaxSettings", "bl_applovin_max", "ApplovinMax", "1.0.0");
    }
    void TearDown() override {
        KitFixture::TearDown();
        BLUserConsent::Reset();
    }

    // The tree as the kit's prefab holds it; nothing has started yet.
    void Build() {
        // Before the core exists: the probe's manager stays out of the tree.
        analytics.Listen();
        vb::GameObject* root = vb::GameObject::Create("Brightloop");
        root->AddComponent<BLCore>();
        Under(root, "RemoteConfig")->AddComponent<BLRemoteConfigManager>();
        vb::GameObject* mediation = Under(root, "Mediation");
        manager = mediation->AddComponent<BLMediationManager>();
        max = Under(mediation, "ApplovinMax")->AddComponent<BLMax>();
        BLRemoteConfig::OverrideDefaultValue("BLLogLevel", BLRemoteValue(int32_t{1}));
    }
    static vb::GameObject* Under(vb::GameObject* parent, const std::string& name) {
        vb::GameObject* go = vb::GameObject::Create(name);
        go->transform()->SetParent(parent->transform());
        return go;
    }
    static void Remote(const std::string& key, BLRemoteValue value) { BLRemoteConfig::OverrideDefaultValue(key, value); }
    // Remote ad-unit texts under "max_ad_unit_0", "_1", ...
    static void Units(const std::vector<std::string>& texts) {
        for (size_t i = 0; i < texts.size(); ++i) Remote("max_ad_unit_" + std::to_string(i), BLRemoteValue(texts[i]));
    }
    // The consent step completes: the manager and the SDK module start.
    void Start(int frames = 3) {
        vb::Engine::Step();
        BLUserConsent::Complete();
        vb::Engine::StepFrames(frames);
    }
    static void Run(float seconds) {
        int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        vb::Engine::StepFrames(frames);
    }
    static bool RunUntil(const std::function<bool()>& done, float seconds = 30.0f) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            if (done()) return true;
            vb::Engine::Step();
        }
        return done();
    }
    // Load calls of a unit, as times from the first.
    std::vector<double> LoadTimes(const std::string& id) const {
        std::vector<double> t;
        for (auto& c : sdk.loadCalls)
            if (c.adUnitId == id) t.push_back(c.time);
        return t;
    }
    std::vector<std::string> LoadOrder() const {
        std::vector<std::string> ids;
        for (auto& c : sdk.loadCalls) ids.push_back(c.adUnitId);
        return ids;
    }

    vb::hosted::FakeMediationSdk sdk;
    BLApplovinMaxSettings* maxSettings = nullptr;
    BLMediationManager* manager = nullptr;
    BLMax* max = nullptr;
};

}  // namespace Brightloop::test
