/*
 * Builds a small game around two maps and lets a test drive it frame by frame. SetUp switches
 * settings to memory, registers the maps and campaigns, then wires the level, game and campaign
 * components and the screens. A test calls StartUp next, since no level is asked for before that,
 * and then polls with StepUntil and reads the outcome through ActiveKey, Shown, Loaded and the
 * resets counter. The fixture owns the campaign configs and client data and hands out raw pointers
 * to them, so they have to outlive the services.
 */
#pragma once
#include <memory>

#include "tests/support/RecordingAnalytics.h"
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/config/CampaignLevelsConfig.h"
#include "foundation/config/CampaignsConfig.h"
#include "foundation/config/MapConfig.h"
#include "foundation/records/ClientEntityData.h"
#include "gameflow/CampaignService.h"
#include "gameflow/GameController.h"
#include "gameflow/Level.h"
#include "gameflow/LevelController.h"
#include "gameflow/Map.h"
#include "liveops/AnalyticsService.h"
#include "liveops/Murrow_RC.h"
#include "tests/support/EngineFixture.h"
#include "ui/UIService.h"
#include "ui/ViewStack.h"
#include "ui/screens/BonusViewModel.h"
#include "ui/screens/FailedViewModel.h"
#include "ui/screens/InGameViewModel.h"
#include "ui/screens/LevelCompleteViewModel.h"

namespace Pellow::test {

// The main scene's flow services over two small fixture maps: map A with levels FLOW_A1 and FLOW_A2,
// map B with FLOW_B1 (every slot plays). A looping main campaign plays A then B; a one-map tutorial
// plays A. The interface has the in-level, level-complete, failed and bonus screens, all hidden.
class GameFlowFixture : public vb::test::EngineFixture {
protected:
    // What reaches the analytics platforms.
    std::unique_ptr<RecordingAnalyticsPlatform> analytics;

    void SetUp() override {
        analytics.reset();
        EngineFixture::SetUp();
        vb::SceneManager::SetDataRoot(vb::test::FixturePath("gameflow"));
        vb::StoredSettings::UseInMemory();
        vb::Time::SetTimeScale(1.0f);
        // These two resets are static calls, so the state behind them belongs to no single fixture
        // object. They run here and again in TearDown to keep one test's state out of the next.
        Murrow_RC::ResetForTests();
        AnalyticsService::ResetForTests();
        analytics = std::make_unique<RecordingAnalyticsPlatform>();
        RecordingAnalyticsPlatform::EnsureService();
        mapA = AddMap("FlowMapA", "Map_FlowA", 2);
        mapB = AddMap("FlowMapB", "Map_FlowB", 1);
        mainCampaign = std::make_unique<CampaignLevelsConfig>();
        mainCampaign->CampaignID = "flow-main";
        mainCampaign->IsLoopable = true;
        mainCampaign->Maps = {mapA, mapB};
        tutorialCampaign = std::make_unique<CampaignLevelsConfig>();
        tutorialCampaign->CampaignID = "flow-tutorial";
        tutorialCampaign->DisplayLevelProgress = false;
        tutorialCampaign->Maps = {mapA};
        campaignsConfig = std::make_unique<CampaignsConfig>();
        // The config stores plain pointers to campaigns owned by the fixture's unique_ptr members.
        // Replacing either campaign later in a test would leave this one pointing at a destroyed
        // object.
        campaignsConfig->MainCampaign = mainCampaign.get();
        campaignsConfig->TutorialCampaign = tutorialCampaign.get();
        holder.LoadDataFromStorage();

        vb::GameObject* services = vb::GameObject::Create("MainScene services");
        levels = services->AddComponent<LevelController>();
        // With the wormhole shown a map plays all its slots; without it a map of several slots
        // plays one fewer. Map A therefore gives levels 1 and 2 and map B gives level 3, three in
        // a loop, and level 4 is FLOW_A1 again. With false here FLOW_A2 would drop out of the
        // numbering.
        levels->SetShowWormhole(true);
        game = services->AddComponent<GameController>();
        campaigns = services->AddComponent<CampaignService>();
        // The service gets both its config and the client data before Init runs. The holder has
        // already been loaded from storage by then.
        campaigns->SetCampaignsConfig(campaignsConfig.get());
        campaigns->SetClientEntityData(&holder);
        campaigns->Init();
        levels->SetActiveCampaign(mainCampaign.get());

        vb::GameObject* uiObject = vb::GameObject::Create("UI");
        ui = uiObject->AddComponent<UIService>();
        vb::GameObject* stackObject = vb::GameObject::Create("ViewStack");
        stackObject->transform()->SetParent(uiObject->transform(), false);
        ViewStack* stack = stackObject->AddComponent<ViewStack>();
        inGame = AddScreen<InGameViewModel>(stack, "InGame");
        levelComplete = AddScreen<LevelCompleteViewModel>(stack, "LevelComplete");
        failed = AddScreen<FailedViewModel>(stack, "Failed");
        bonus = AddScreen<BonusViewModel>(stack, "Bonus");
        resets = 0;
        // Subscribed before StartUp, so a reset raised during start-up would be counted too. The
        // lambda captures the fixture itself, so the event must not fire once the fixture is gone.
        game->OnResetGame.Subscribe([this] { ++resets; });
    }
    void TearDown() override {
        analytics.reset();
        EngineFixture::TearDown();
        AnalyticsService::ResetForTests();
        vb::StoredSettings::UseInMemory();
        Murrow_RC::ResetForTests();
    }

    // Registers the map under its asset name, which differs from its scene name: "FlowMapA" finds
    // the config, while Loaded expects "Map_FlowA". Ownership moves into the asset database, so
    // the returned pointer is borrowed and must not be deleted. All fields are filled in before
    // the move, because the local pointer is empty afterwards.
    static MapConfig* AddMap(const std::string& name, const std::string& scene, int levelCount) {
        auto config = std::make_unique<MapConfig>();
        config->Name = name;
        config->SceneName = scene;
        config->LevelCount = levelCount;
        return static_cast<MapConfig*>(vb::AssetDatabase::Add(std::move(config), name));
    }
    template <class T> static T* AddScreen(ViewStack* stack, const std::string& name) {
        vb::GameObject* go = vb::GameObject::Create(name);
        T* screen = go->template AddComponent<T>();
        stack->PushViewModel(screen);
        // Deactivated after the push, so the screen ends up hidden whatever the push did to it,
        // and Shown starts out false for it.
        go->SetActive(false);
        return screen;
    }

    // Start-up as the loading sequence runs it: the current level's map loads, the game initialises.
    void StartUp(int currentLevel = 1) {
        // Progress is a level number counted from 1, and it is set before Initiate so that loading
        // starts from it. StartUp(3) passes both levels of map A and begins in FLOW_B1.
        campaigns->SetActiveCampaignProgress(currentLevel);
        game->Init();
        levels->Initiate();
        // The frame limit turns a load that never finishes into a failed assertion below instead
        // of a hanging test. A failed ASSERT leaves only StartUp; the calling test carries on
        // unless it checks for the failure.
        for (int i = 0; i < 120 && levels->IsLoading(); ++i) vb::Engine::Step();
        ASSERT_FALSE(levels->IsLoading());
        ASSERT_NE(levels->ActiveLevel(), nullptr);
    }
    // Steps frames until `done` holds; the game seconds that took, or a negative value when it did not
    // happen within `maxSeconds`.
    static float StepUntil(const std::function<bool()>& done, float maxSeconds = 10.0f) {
        float start = vb::Time::time();
        while (vb::Time::time() - start <= maxSeconds) {
            // The condition is tested before the first step, so one that already holds returns 0
            // without advancing a frame. Callers therefore compare with >= 0, not > 0.
            if (done()) return vb::Time::time() - start;
            vb::Engine::Step();
        }
        return -1.0f;
    }
    static bool Shown(ViewModel* screen) { return screen->gameObject()->activeSelf(); }
    static bool Loaded(const std::string& scene) {
        vb::Scene* s = vb::SceneManager::GetSceneByName(scene);
        // A scene that is not found and one that is found but not loaded both count as not loaded.
        return s && s->isLoaded();
    }
    // Checks for an active level first, so a test can compare keys even when there is none,
    // without dereferencing null.
    std::string ActiveKey() const { return levels->ActiveLevel() ? levels->ActiveLevel()->UniqueLevelKey() : ""; }

    static constexpr float kFrame = 1.0f / 60.0f;

    // Borrowed from the asset database, unlike the campaigns below, which the fixture owns.
    MapConfig* mapA = nullptr;
    MapConfig* mapB = nullptr;
    std::unique_ptr<CampaignLevelsConfig> mainCampaign, tutorialCampaign;
    std::unique_ptr<CampaignsConfig> campaignsConfig;
    // The campaign service receives this object's address, so it is a member and not a local of
    // SetUp.
    ClientEntityData holder;
    // The components from here on belong to their game objects. The pointers are good only between
    // SetUp and the engine's teardown.
    LevelController* levels = nullptr;
    GameController* game = nullptr;
    CampaignService* campaigns = nullptr;
    UIService* ui = nullptr;
    InGameViewModel* inGame = nullptr;
    LevelCompleteViewModel* levelComplete = nullptr;
    FailedViewModel* failed = nullptr;
    BonusViewModel* bonus = nullptr;
    int resets = 0;
};

}  // namespace Pellow::test
