/*
 * Drives the level controller through real scene loads and checks which map and level end up
 * active, when a map is reloaded and how a bad load ends. SetUp puts the level controller, game
 * controller and campaign service on one object and counts the load events. A test picks a
 * campaign, may change the progress or the level order, then calls Initiate and steps frames until
 * loading stops. Later switches are routines, run to their end by RunRoutine. Level indexes passed
 * to the controller count from 0, while campaign progress and the remote order count from 1.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/config/MapConfig.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/config/CampaignsConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/records/ClientEntityData.h"
#include "gameflow/CampaignService.h"
#include "gameflow/GameController.h"
#include "gameflow/Level.h"
#include "gameflow/LevelController.h"
#include "gameflow/Map.h"
#include "liveops/Murrow_RC.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {

// The level controller of the main scene loading the shipped map scenes.
class MapLoadingTest : public vb::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        vb::StoredSettings::UseInMemory();
        Murrow_RC::ResetForTests();
        _config = ConfigFinder::Instance()->CampaignsConfig();
        _holder.LoadDataFromStorage();
        // The counters are zeroed here and not only where they are declared, because one test
        // calls SetUp again for each of its cases.
        _loadEnds = _failures = 0;
        auto* go = vb::GameObject::Create("MainScene services");
        _levels = go->AddComponent<LevelController>();
        go->AddComponent<GameController>();
        _campaigns = go->AddComponent<CampaignService>();
        // The service gets its entity data, already read from storage, before Init runs.
        _campaigns->SetClientEntityData(&_holder);
        _campaigns->Init();
        _levels->OnLoadEnd.Subscribe([this] { ++_loadEnds; });
        _levels->OnLoadFailed.Subscribe([this](const std::string&) { ++_failures; });
    }
    void TearDown() override {
        EngineFixture::TearDown();
        vb::StoredSettings::UseInMemory();
        Murrow_RC::ResetForTests();
    }
    // Runs frames until the controller has stopped loading; false when it never does.
    bool RunUntilLoaded(int frames = 120) {
        for (int i = 0; i < frames; ++i) {
            vb::Engine::Step();
            // The check comes after the step, so at least one frame runs even when nothing is
            // loading.
            if (!_levels->IsLoading()) return true;
        }
        return false;
    }
    // Wraps the routine in another that raises a flag when the inner one finishes, then steps
    // frames until the flag is set. False means that it did not finish within the given frames.
    bool RunRoutine(vb::Routine routine, int frames = 120) {
        bool done = false;
        // The lambda captures nothing on purpose: the closure is a temporary that is gone after
        // this statement, while a coroutine's parameters are kept in its own frame across
        // suspensions.
        vb::StartRoutine(_levels, [](vb::Routine r, bool& flag) -> vb::Routine {
            co_await r;
            flag = true;
        }(std::move(routine), done));
        for (int i = 0; i < frames && !done; ++i) vb::Engine::Step();
        return done;
    }
    static bool Loaded(const std::string& scene) {
        vb::Scene* s = vb::SceneManager::GetSceneByName(scene);
        return s && s->isLoaded();
    }
    int ActiveLevelObjects() const {
        // Needs a loaded map. Empty level entries are skipped, and activeSelf looks at each
        // level's own switch whatever its parents' state.
        int n = 0;
        for (auto& level : _levels->LoadedMap()->Levels())
            if (level && level->gameObject()->activeSelf()) ++n;
        return n;
    }

    CampaignsConfig* _config = nullptr;
    ClientEntityData _holder;
    LevelController* _levels = nullptr;
    CampaignService* _campaigns = nullptr;
    int _loadEnds = 0;
    int _failures = 0;
};

TEST_F(MapLoadingTest, StartUpLoadsTheCurrentLevelsMap) {
    _levels->SetActiveCampaign(_config->MainCampaign);
    _campaigns->SetActiveCampaignProgress(8);  // 6 levels in the gym, so the harbour's second
    // Loading is already reported before Initiate, so RunUntilLoaded cannot mistake the time
    // before the load for its end.
    EXPECT_TRUE(_levels->IsLoading());
    _levels->Initiate();
    ASSERT_TRUE(RunUntilLoaded());
    EXPECT_EQ(_loadEnds, 1);
    EXPECT_EQ(_failures, 0);
    ASSERT_NE(_levels->LoadedMap(), nullptr);
    EXPECT_EQ(_levels->LoadedMap()->MapConfig()->SceneName, "Map_Harbour");
    // Progress 8 is index 7 from zero; taking off the gym's 6 levels leaves index 1, the harbour's
    // second level.
    EXPECT_EQ(_levels->MapLevelIndex(), 1);
    ASSERT_NE(_levels->ActiveLevel(), nullptr);
    EXPECT_EQ(_levels->ActiveLevel()->UniqueLevelKey(), "HARBOUR_02");
    EXPECT_NE(_levels->ActiveLevel()->PlayerStart(), nullptr);
    EXPECT_NE(_levels->ActiveLevel()->FinalTarget(), nullptr);
    EXPECT_EQ(ActiveLevelObjects(), 1);
}

TEST_F(MapLoadingTest, SwitchInsideAMapActivatesWithoutReloadAcrossMapsUnloadsThenLoads) {
    _levels->SetActiveCampaign(_config->MainCampaign);
    _levels->Initiate();
    ASSERT_TRUE(RunUntilLoaded());
    // The reference turns false once the map is destroyed, which the check after the unload relies
    // on; a raw pointer could not tell.
    vb::Ref<Map> gym = _levels->LoadedMap();
    int gymScene = vb::SceneManager::GetSceneByName("Map_Gym")->handle();

    ASSERT_TRUE(RunRoutine(_levels->SetLevel(2)));
    EXPECT_EQ(_levels->LoadedMap(), gym.get());
    // A reloaded scene would have the same name, so it is the handle that proves the gym was never
    // unloaded.
    EXPECT_EQ(vb::SceneManager::GetSceneByName("Map_Gym")->handle(), gymScene);
    EXPECT_EQ(_levels->ActiveLevel()->UniqueLevelKey(), "GYM_03");
    EXPECT_EQ(ActiveLevelObjects(), 1);
    EXPECT_EQ(_loadEnds, 1);

    // Index 12 skips the 6 gym and 6 harbour levels. The map differs from the loaded one, so the
    // gym has to go before the rooftops come in.
    ASSERT_TRUE(RunRoutine(_levels->SetLevel(12)));  // rooftops, its first level
    EXPECT_FALSE(gym);
    EXPECT_FALSE(Loaded("Map_Gym"));
    EXPECT_TRUE(Loaded("Map_Rooftops"));
    EXPECT_EQ(_levels->ActiveLevel()->UniqueLevelKey(), "ROOFTOPS_01");
    EXPECT_EQ(_loadEnds, 2);

    // The second loop plays the same map and level again.
    int loop = 0;
    for (const MapConfig* m : _config->MainCampaign->Maps) loop += m->LevelCount;  // the wormhole's slots too
    // One whole loop is added to index 12, which must wrap back to the same level. Its map is
    // already loaded, so the count of load ends stays at 2.
    ASSERT_TRUE(RunRoutine(_levels->SetLevel(loop + 12)));
    EXPECT_EQ(_levels->ActiveLevel()->UniqueLevelKey(), "ROOFTOPS_01");
    EXPECT_EQ(_loadEnds, 2);
}

TEST_F(MapLoadingTest, RemoteLevelOrderChoosesTheMap) {
    _levels->SetActiveCampaign(_config->MainCampaign);
    std::vector<int> order;
    for (int i = 1; i <= 18; ++i) order.push_back(i);
    std::swap(order[0], order[7]);  // slot 1 plays level 8
    // The order is set before Initiate because it decides which map the first load fetches: slot 1
    // now holds 8, which lies in the harbour and not in the gym.
    _levels->SetLevelOrder(order);
    _levels->Initiate();
    ASSERT_TRUE(RunUntilLoaded());
    EXPECT_EQ(_levels->ActiveLevel()->UniqueLevelKey(), "HARBOUR_02");
}

TEST_F(MapLoadingTest, FailedLoadsEndTheLoadAndReportIt) {
    MapConfig missing;
    missing.Name = "missing";
    missing.SceneName = "Map_Nowhere";
    missing.LevelCount = 2;
    MapConfig noMap;
    noMap.Name = "no map";
    noMap.SceneName = "RestartScene";  // in the build, holding no map
    noMap.LevelCount = 2;
    // The campaigns hold pointers to the map configurations above, so these are declared outside
    // the loop and outlive each pass.
    CampaignLevelsConfig empty, withMissing, withoutMap;
    withMissing.Maps = {&missing};
    withoutMap.Maps = {&noMap};
    struct Case {
        const char* name;
        CampaignLevelsConfig* campaign;
        const char* error;
    };
    for (const Case& c : std::vector<Case>{{"no maps", &empty, "Cannot load maps as none are defined!"},
                                           {"scene not in build", &withMissing, "Issue loading map Map_Nowhere"},
                                           {"scene without map", &withoutMap, "Could not locate map component"}}) {
        SCOPED_TRACE(c.name);
        // Each case needs fresh services and zeroed counters for the exact counts below. The test
        // framework has already called SetUp and will call TearDown once more after the loop, so
        // both must bear being run twice in a row.
        SetUp();
        vb::LogCapture log;
        _levels->SetActiveCampaign(c.campaign);
        _levels->Initiate();
        EXPECT_TRUE(RunUntilLoaded());
        EXPECT_EQ(_failures, 1);
        // A failed load still raises the end event besides the failure event, so whoever waits for
        // the end is not left hanging.
        EXPECT_EQ(_loadEnds, 1);
        EXPECT_GE(log.Count(c.error, vb::LogLevel::Error), 1);
        EXPECT_EQ(_levels->LoadedMap(), nullptr);
        TearDown();
    }
}

TEST_F(MapLoadingTest, SecondLoadOfALoadedMapIsRefused) {
    _levels->SetActiveCampaign(_config->MainCampaign);
    _levels->Initiate();
    ASSERT_TRUE(RunUntilLoaded());
    vb::LogCapture log;
    // LoadMap is called directly, without the unloading that SetLevel does across maps. The
    // refusal must still let the routine finish and leave the loading flag off.
    ASSERT_TRUE(RunRoutine(_levels->LoadMap(_config->MainCampaign->Maps[1], 0)));
    EXPECT_EQ(log.Count("A map is allready active", vb::LogLevel::Error), 1);
    EXPECT_FALSE(Loaded("Map_Harbour"));
    EXPECT_FALSE(_levels->IsLoading());
}

TEST_F(MapLoadingTest, InMapIndexPastTheMapsLevelsIsRefusedByTheMap) {
    _levels->SetActiveCampaign(_config->MainCampaign);
    _levels->Initiate();
    ASSERT_TRUE(RunUntilLoaded());
    vb::LogCapture log;
    // Valid indexes in the gym are 0 to 5. The refused call changes nothing, so the level
    // activated at start-up is still the active one.
    ASSERT_TRUE(RunRoutine(_levels->ActivateLevelInMap(7)));  // the gym holds 6 levels
    EXPECT_EQ(log.Count("indexed to 7 is incorrect!", vb::LogLevel::Error), 1);
    EXPECT_EQ(log.Count("only has 6 levels in it!", vb::LogLevel::Error), 1);
    EXPECT_EQ(_levels->ActiveLevel()->UniqueLevelKey(), "GYM_01");
}

}  // namespace Pellow::test
