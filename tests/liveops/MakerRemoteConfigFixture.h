#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/storage/StoredSettings.h"
#include "hosted/FakeMakerRemoteConfig.h"
#include "hosted/HostedDependencies.h"
#include "hosted/PushMessaging.h"
#include "kit/analytics/BLFirebaseDependencyChecker.h"
#include "kit/monetisation/BLAnalytics.h"
#include "kit/monetisation/BLUserConsent.h"
#include "liveops/MP_MurrowObject.h"
#include "liveops/MP_QATracker.h"
#include "hosted/HostedAnalytics.h"
#include "liveops/MurrowFCM.h"
#include "liveops/Murrow_RC.h"
#include "liveops/Murrow_RC_Vars.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {

// The maker's hub and remote configuration on fake hosted services, with empty stored settings in
// memory; consent and the dependency check are the test's to give.
class MakerRemoteConfigFixture : public vb::test::EngineFixture {
public:
    void SetUp() override {
        EngineFixture::SetUp();
        vb::StoredSettings::UseInMemory();
        vb::StoredSettings::DeleteAll();
        vb::Time::SetTimeScale(1.0f);
        Murrow_RC::ResetForTests();
        Brightloop::BLUserConsent::Reset();
        hostedAnalytics.ClearEvents();
        hostedAnalytics.ClearUserProperties();
        Brightloop::BLFirebaseDependencyChecker::ResetForTests();
        service.ResetScript();
        dependencies.Script(vb::hosted::DependencyStatus::Available);
        vb::hosted::MakerRemoteConfig::SetInstance(&service);
        vb::hosted::HostedDependencies::SetInstance(&dependencies);
        vb::hosted::PushMessaging::SetInstance(&push);
        ended.clear();
        endSubscription = Murrow_RC::InitCompleted.Subscribe([this](bool ok) { ended.push_back(ok); });
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Murrow_RC::ResetForTests();
        MP_MurrowObject::SetConnectivityUrlForTests({});
        vb::hosted::MakerRemoteConfig::SetInstance(nullptr);
        vb::hosted::HostedDependencies::SetInstance(nullptr);
        vb::hosted::PushMessaging::SetInstance(nullptr);
        Brightloop::BLFirebaseDependencyChecker::ResetForTests();
        Brightloop::BLUserConsent::Reset();
        vb::StoredSettings::UseInMemory();
    }

    // The loading scene's two objects: the hub (with the QA tracker and the push token) and the run.
    void CreateObjects() {
        vb::GameObject* hubObject = vb::GameObject::Create("MP_MurrowObject");
        hub = hubObject->AddComponent<MP_MurrowObject>();
        hubObject->AddComponent<MP_QATracker>();
        hubObject->AddComponent<MurrowFCM>();
        vb::GameObject::Create("Murrow_RC")->AddComponent<Murrow_RC>();
        vb::Engine::Step();
    }
    // Objects, consent, and (unless told not to) the dependency check started.
    void StartRun(bool startCheck = true) {
        CreateObjects();
        Brightloop::BLUserConsent::Complete();
        consentAt = vb::Time::unscaledTime();
        if (startCheck) Brightloop::BLFirebaseDependencyChecker::Instance()->StartChecking();
    }
    // Runs frames until the run has ended (at most `seconds`); the seconds since consent.
    float RunUntilEnded(float seconds = 15.0f) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !Murrow_RC::HasRunEnded(); ++i) vb::Engine::Step();
        return vb::Time::unscaledTime() - consentAt;
    }
    Murrow_RC_Vars& record() { return *hub->rc_config(); }
    static std::string Stored() { return vb::StoredSettings::GetString(Murrow_RC_Vars::StoredKey); }

    vb::hosted::FakeMakerRemoteConfig service;
    vb::hosted::FakeHostedDependencies dependencies;
    vb::hosted::FakePushMessaging push;
    // Where the run's hosted design events ("Cohort") go.
    vb::hosted::FakeHostedAnalytics hostedAnalytics;
    MP_MurrowObject* hub = nullptr;
    std::vector<bool> ended;
    int endSubscription = 0;
    float consentAt = 0;
};

}  // namespace Pellow::test
