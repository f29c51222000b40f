#pragma once
#include <memory>

#include "tests/support/RecordingAnalytics.h"
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/loading/LoadingController.h"
#include "foundation/loading/LoadingScreenViewModel.h"
#include "foundation/services/Service.h"
#include "hosted/GameAnalyticsService.h"
#include "hosted/FakeMakerRemoteConfig.h"
#include "hosted/GameBackend.h"
#include "hosted/HostedDependencies.h"
#include "kit/analytics/BLFirebaseDependencyChecker.h"
#include "kit/monetisation/BLMax.h"
#include "kit/monetisation/BLUserConsent.h"
#include "kit/remoteconfig/BLOVRemoteConfig.h"
#include "liveops/AnalyticsService.h"
#include "liveops/GameAnalytics.h"
#include "liveops/Murrow_RC.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {

// A fresh process as far as the start-up can tell: no scenes, empty stored settings in memory, a
// remote configuration that has not run, no analytics recorded.
class StartUpFixture : public vb::test::EngineFixture {
protected:
    // What reaches the game-analytics service.
    vb::hosted::FakeGameAnalyticsService gameAnalytics;
    // What reaches the analytics platforms.
    std::unique_ptr<RecordingAnalyticsPlatform> analytics;

    void SetUp() override {
        analytics.reset();
        EngineFixture::SetUp();
        vb::StoredSettings::UseInMemory();
        vb::Time::SetTimeScale(1.0f);
        Murrow_RC::ResetForTests();
        Brightloop::BLUserConsent::Reset();
        Brightloop::BLOVRemoteConfig::ResetProcess();
        AnalyticsService::ResetForTests();
        analytics = std::make_unique<RecordingAnalyticsPlatform>();
        gameAnalytics.ClearEvents();
        vb::hosted::GameBackend::SetInstance(nullptr);
        // The maker's remote configuration answers as the shipped one does (a failed fetch on the next
        // frame) unless a test scripts it.
        remoteConfig = std::make_unique<vb::hosted::FakeMakerRemoteConfig>();
        remoteConfig->ScriptOutcome(vb::hosted::FakeMakerRemoteConfig::Outcome::Failure);
        vb::hosted::MakerRemoteConfig::SetInstance(remoteConfig.get());
        vb::hosted::HostedDependencies::SetInstance(&dependencies);
        Brightloop::BLFirebaseDependencyChecker::ResetForTests();
    }
    void TearDown() override {
        analytics.reset();
        EngineFixture::TearDown();
        AnalyticsService::ResetForTests();
        Murrow_RC::ResetForTests();
        vb::hosted::MakerRemoteConfig::SetInstance(nullptr);
        vb::hosted::HostedDependencies::SetInstance(nullptr);
        Brightloop::BLFirebaseDependencyChecker::ResetForTests();
        vb::StoredSettings::UseInMemory();
        vb::Time::SetTimeScale(1.0f);
    }

    // The fetch ends after about `frames` frames, successfully or not.
    void ScriptFetch(bool succeeds, int frames) {
        float delay = static_cast<float>(frames) / 60.0f;
        if (succeeds)
            remoteConfig->ScriptSuccess({}, delay);
        else
            remoteConfig->ScriptOutcome(vb::hosted::FakeMakerRemoteConfig::Outcome::Failure, delay);
    }

    std::unique_ptr<vb::hosted::FakeMakerRemoteConfig> remoteConfig;
    vb::hosted::FakeHostedDependencies dependencies;

    static LoadingController* Controller() { return ServiceLocator::Service<LoadingController>::Get(); }

    // Loading has ended: the controller is no longer loading and its screen is hidden.
    static bool LoadingEnded(LoadingController* c) {
        return c && c->started() && !c->IsLoading() && c->LoadingScreenViewModel() &&
               !c->LoadingScreenViewModel()->gameObject()->activeSelf();
    }

    // Loads the first scene and runs frames until a start-up has ended; nothing when it did not.
    static LoadingController* StartGame(int maxFrames = 600) {
        vb::SceneManager::LoadSceneAsync(vb::SceneManager::GetSceneNameByBuildIndex(0));
        return RunUntilLoaded(maxFrames);
    }
    static LoadingController* RunUntilLoaded(int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            vb::Engine::Step();
            if (LoadingEnded(Controller())) return Controller();
        }
        return nullptr;
    }
    // Restarts from the running controller and runs until the new start-up has ended.
    static LoadingController* RestartAndRun(ReloadGameReason reason, int maxFrames = 1200) {
        vb::Ref<LoadingController> old = Controller();
        if (!old) return nullptr;
        old->UnloadAllScenesAndRestart(reason);
        int frames = 0;
        for (; old && frames < maxFrames; ++frames) vb::Engine::Step();
        return RunUntilLoaded(maxFrames - frames);
    }
};

}  // namespace Pellow::test
