#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/storage/StoredSettings.h"
#include "hosted/GameAnalyticsService.h"
#include "hosted/HostedAnalytics.h"
#include "hosted/HostedDependencies.h"
#include "kit/analytics/BLAnalyticsManager.h"
#include "kit/analytics/BLFireBase.h"
#include "kit/analytics/BLGameAnalytics.h"
#include "kit/core/BLCore.h"
#include "kit/core/BLRemoteConfig.h"
#include "kit/core/BLRemoteConfigManager.h"
#include "kit/monetisation/BLMediation.h"
#include "kit/monetisation/BLMediationManager.h"
#include "kit/monetisation/BLUserConsent.h"
#include "tests/kit/core/KitFixture.h"

namespace Brightloop::test {

// The kit's analytics branch (core, remote values, mediation manager for impressions, analytics
// manager, both back ends, the service's scene object) over the fake services.
class AnalyticsFixture : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        vb::hosted::HostedDependencies::SetInstance(&dependencies);
        // There is no consent flow here: the answer held is the player's full agreement, which a
        // test may narrow before `Consent`.
        BLUserConsent::Reset();
        BLUserConsent::SetFullConsent(true);
    }
    void TearDown() override {
        KitFixture::TearDown();
        vb::hosted::HostedDependencies::SetInstance(nullptr);
        BLUserConsent::Reset();
    }

    // A second session, so that the core's first-session report stays out of the tests' events.
    void Build(bool withServiceObject = true) {
        vb::StoredSettings::SetInt(BLCore::PP_CURRENT_SESSION_NUMBER, 1);
        root = vb::GameObject::Create("Brightloop");
        root->AddComponent<BLCore>();
        Under(root, "RemoteConfig")->AddComponent<BLRemoteConfigManager>();
        Under(root, "Mediation")->AddComponent<BLMediationManager>();
        vb::GameObject* a = Under(root, "Analytics");
        manager = a->AddComponent<BLAnalyticsManager>();
        ga = Under(a, "GameAnalytics")->AddComponent<BLGameAnalytics>();
        firebase = Under(a, "Firebase")->AddComponent<BLFireBase>();
        if (withServiceObject) Under(root, "GameAnalyticsService")->AddComponent<vb::hosted::GameAnalyticsServiceObject>();
        BLRemoteConfig::OverrideDefaultValue("BLLogLevel", BLRemoteValue(int32_t{1}));
    }
    static vb::GameObject* Under(vb::GameObject* parent, const std::string& name) {
        vb::GameObject* go = vb::GameObject::Create(name);
        go->transform()->SetParent(parent->transform());
        return go;
    }
    // Consent is given or refused: the manager and its back ends start.
    static void Consent(int frames = 5) {
        vb::Engine::Step();
        BLUserConsent::Complete();
        vb::Engine::StepFrames(frames);
    }
    static BLAdInfo Ad(double revenue, const std::string& network = "HouseNet") {
        return BLAdInfo("int", "INTER", network, "np", "level_end", "cr", revenue, "exact");
    }
    // What the game-analytics service was given, but the consent result and the core's load report.
    std::vector<vb::hosted::GAEvent> Events() const {
        std::vector<vb::hosted::GAEvent> out;
        for (const auto& e : gameAnalytics.Events())
            if (e.name != "SDKLoadComplete" && e.name != "GdprResult") out.push_back(e);
        return out;
    }
    // The design events the game-analytics service was given, by id, in order.
    std::vector<std::string> DesignIds() const {
        std::vector<std::string> ids;
        for (const auto& e : gameAnalytics.Events())
            if (e.kind == vb::hosted::GAEvent::Kind::Design) ids.push_back(e.name);
        return ids;
    }

    vb::hosted::FakeHostedDependencies dependencies;
    vb::GameObject* root = nullptr;
    BLAnalyticsManager* manager = nullptr;
    BLGameAnalytics* ga = nullptr;
    BLFireBase* firebase = nullptr;
};

}  // namespace Brightloop::test
