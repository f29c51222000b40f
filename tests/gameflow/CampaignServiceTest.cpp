/*
 * Drives a CampaignService against the loaded campaign configuration and checks the progress
 * records it keeps, the move of an older level number into them, campaign completion and the
 * timing of the bonus offer. Start puts the level, game and campaign components on one object and
 * initialises the service; the tests then work through the service and read the results from its
 * records or from the stored settings. Play time comes from a plain counter that a test moves by
 * hand. The settings are shared by the whole process, so the fixture replaces them on both sides
 * of a test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/config/MapConfig.h"

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/config/CampaignsConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/records/ClientEntityData.h"
#include "foundation/records/ProfileEntityData.h"
#include "gameflow/CampaignService.h"
#include "gameflow/GameController.h"
#include "gameflow/LevelController.h"
#include "liveops/Murrow_RC.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {

// A campaign service on a fresh profile record in empty in-memory settings.
class CampaignServiceTest : public vb::test::EngineFixture {
protected:
    // Also called by the table tests for each of their rows, so it has to clear what an earlier
    // row stored: both the settings and the Murrow_RC state are reset here.
    void SetUp() override {
        EngineFixture::SetUp();
        vb::StoredSettings::UseInMemory();
        Murrow_RC::ResetForTests();
        _config = ConfigFinder::Instance()->CampaignsConfig();
    }
    // The settings are replaced after the engine has been torn down, so anything written during
    // that teardown does not reach the next test.
    void TearDown() override {
        EngineFixture::TearDown();
        vb::StoredSettings::UseInMemory();
        Murrow_RC::ResetForTests();
    }
    // Kept out of SetUp so that a test can store settings first, as the legacy level and remote
    // timing tests do. The record is loaded before the service gets it, and the record and the
    // play-time source are both handed over before Init.
    void Start() {
        _holder.LoadDataFromStorage();
        auto* go = vb::GameObject::Create("MainScene services");
        _levels = go->AddComponent<LevelController>();
        _game = go->AddComponent<GameController>();
        _service = go->AddComponent<CampaignService>();
        _service->SetClientEntityData(&_holder);
        // The lambda reads _played at the time of the call, so assigning the field moves the
        // service's clock without another call.
        _service->SetPlayTimeSource([this] { return _played; });
        _service->Init();
    }
    // Callers dereference the result unchecked, so use it for campaigns that already have a
    // record, which means after Start.
    CampaignProgress* Record(const CampaignLevelsConfig* c) { return _service->FindCampaignProgress(c->CampaignID); }

    CampaignsConfig* _config = nullptr;
    ClientEntityData _holder;
    LevelController* _levels = nullptr;
    GameController* _game = nullptr;
    CampaignService* _service = nullptr;
    int _played = 0;
};

// On an empty profile, starting the service adds a record at level 1 for each configured campaign.
// Their order is compared by index: main, bonus, tutorial, development main.
TEST_F(CampaignServiceTest, FirstStartCreatesARecordPerCampaignInOrder) {
    vb::LogCapture log;
    Start();
    const auto& records = _holder.Data()->CampaignProgress;
    ASSERT_EQ(records.size(), 4u);
    const CampaignLevelsConfig* order[] = {_config->MainCampaign, _config->BonusCampaign, _config->TutorialCampaign,
                                           _config->DevelopmentMainCampaign};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(records[i].CampaignID.value_or(""), order[i]->CampaignID);
        EXPECT_EQ(records[i].CurrentLevel, 1);
        EXPECT_FALSE(records[i].Completed);
    }
    EXPECT_EQ(log.Count("[CampaignService] Found new campaign with ID: main , adding to EntityData"), 1);
    // A second check finds nothing new.
    _service->CheckForNewCampaigns();
    EXPECT_EQ(_holder.Data()->CampaignProgress.size(), 4u);
    // The records are in the stored save record.
    ClientEntityData reread;
    // A second holder reads from the settings and not from the memory of _holder, so this fails if
    // the new records were added but not saved.
    reread.LoadDataFromStorage();
    EXPECT_EQ(reread.Data()->CampaignProgress.size(), 4u);
}

// Legacy level 10 becomes main level 10 - 2 = 8, with the tutorial completed at level 3. Legacy
// level 2 still lies inside the tutorial, so it moves the tutorial to 2 and leaves the main
// campaign at 1.
TEST_F(CampaignServiceTest, LegacyLevelMigration) {
    struct Case {
        // Empty means the key is not written at all, a separate case from a stored 1 although both
        // expect the same outcome.
        std::optional<int> legacy;
        int mainLevel;
        int tutorialLevel;
        bool tutorialCompleted;
        // Whether the migrated key must exist afterwards; the rows that leave both campaigns at
        // level 1 expect none.
        bool marker;
    };
    // The old numbering counted the two tutorial levels before the main campaign's.
    const std::vector<Case> cases = {
        {std::nullopt, 1, 1, false, false}, {1, 1, 1, false, false}, {2, 1, 2, false, true},
        {3, 1, 3, true, true},              {10, 8, 3, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legacy.value_or(-1));
        // gtest has already run SetUp once and runs TearDown once more at the end. The pair inside
        // the loop gives each row its own settings and services.
        SetUp();
        if (c.legacy) vb::StoredSettings::SetInt(CampaignService::cLegacyLevelKey, *c.legacy);
        Start();
        _service->MigrateLevelToEntityData();
        EXPECT_EQ(Record(_config->MainCampaign)->CurrentLevel, c.mainLevel);
        EXPECT_EQ(Record(_config->TutorialCampaign)->CurrentLevel, c.tutorialLevel);
        EXPECT_EQ(Record(_config->TutorialCampaign)->Completed, c.tutorialCompleted);
        EXPECT_EQ(vb::StoredSettings::HasKey(CampaignService::cMigratedToEntityDataKey), c.marker);
        TearDown();
    }
}

// Progress belongs to the campaign the level controller has active. With none active it reads 0,
// below the 1 that new records start with. Setting main to 7 must leave the tutorial at 1, and an
// unknown campaign is answered with level 1 and one logged error.
TEST_F(CampaignServiceTest, ProgressOfTheActiveCampaign) {
    Start();
    EXPECT_EQ(_service->GetActiveCampaignProgress(), 0);  // no active campaign yet
    _levels->SetActiveCampaign(_config->MainCampaign);
    _service->SetActiveCampaignProgress(7);
    EXPECT_EQ(_service->GetActiveCampaignProgress(), 7);
    EXPECT_EQ(Record(_config->TutorialCampaign)->CurrentLevel, 1);
    vb::LogCapture log;
    CampaignLevelsConfig unknown;
    unknown.CampaignID = "nowhere";
    EXPECT_EQ(_service->GetCampaignProgress(&unknown).CurrentLevel, 1);
    EXPECT_EQ(log.Count("[CampaignService] Campaign not found! ", vb::LogLevel::Error), 1);
    // An unknown ID gives the main campaign here, so the caller still gets a usable config.
    EXPECT_EQ(_service->GetCampaignLevelsConfigFromID("nowhere", true), _config->MainCampaign);
    EXPECT_EQ(_service->GetCampaignLevelsConfigFromID("bonus", true), _config->BonusCampaign);
}

// The next level has to pass the playable count before the update marks the campaign completed:
// with 2 playable levels, 2 is too early and 3 completes it; with the wormhole the same step lies
// between 3 and 4.
TEST_F(CampaignServiceTest, TutorialCompletesOnlyAfterItsLastPlayableLevel) {
    // The tutorial has 3 slots: 2 playable levels without the wormhole, 3 with it.
    struct Case {
        bool wormhole;
        int nextLevel;
        bool completed;
    };
    for (const Case& c : std::vector<Case>{{false, 2, false}, {false, 3, true}, {true, 3, false}, {true, 4, true}}) {
        SCOPED_TRACE(testing::Message() << c.wormhole << " " << c.nextLevel);
        SetUp();
        Start();
        _levels->SetShowWormhole(c.wormhole);
        _levels->SetActiveCampaign(_config->TutorialCampaign);
        _service->SetActiveCampaignProgress(c.nextLevel);
        _service->UpdateCampaignCompleteStatus();
        EXPECT_EQ(Record(_config->TutorialCampaign)->Completed, c.completed);
        EXPECT_FALSE(Record(_config->MainCampaign)->Completed);
        TearDown();
    }
}

// Progress names the level to play next, so a value equal to the level count means the last level
// is still open. With 10 levels, 10 is unfinished and 11 is complete.
TEST_F(CampaignServiceTest, PlayedThroughOnceTheCurrentLevelIsPastTheLastOne) {
    Start();
    _levels->SetActiveCampaign(_config->MainCampaign);
    // Every map's slots, the wormhole level too, as the game shows it unless told otherwise.
    ASSERT_TRUE(_levels->ShowWormhole());
    int played = 0;
    for (const MapConfig* m : _config->MainCampaign->Maps) played += m->LevelCount;
    ASSERT_GT(played, 0);
    _service->SetActiveCampaignProgress(played);
    EXPECT_FALSE(_service->IsActiveCampaignComplete());
    _service->SetActiveCampaignProgress(played + 1);
    EXPECT_TRUE(_service->IsActiveCampaignComplete());
}

// The first offer is not ready at 199 s and is ready at 250 s. Showing it at 250 starts the wait
// for the next one, which needs more than 120 s.
TEST_F(CampaignServiceTest, BonusOfferTiming) {
    Start();
    _played = 199;
    EXPECT_FALSE(_service->IsBonusOfferReady());
    _played = 250;
    EXPECT_TRUE(_service->IsBonusOfferReady());
    // The argument is evaluated first, so GetBonusCampaign runs before Shown is stored. The other
    // order would remove the key again, as the end of this test shows.
    _service->TrackBonusCampaignShown(_service->GetBonusCampaign());
    EXPECT_EQ(vb::StoredSettings::GetString(_config->BonusCampaign->CampaignID), "Shown");
    _played = 370;  // exactly 120 s later: not yet
    EXPECT_FALSE(_service->IsBonusOfferReady());
    _played = 371;
    EXPECT_TRUE(_service->IsBonusOfferReady());
    // Taking the bonus campaign again starts its progress over.
    _service->GetBonusCampaign();
    EXPECT_FALSE(vb::StoredSettings::HasKey(_config->BonusCampaign->CampaignID));
}

// The 50 is stored before Start, as if an earlier remote run had left it. The second timing has
// nothing stored and reads its default of 120.
TEST_F(CampaignServiceTest, RemoteTimingValuesAreStoredAndKept) {
    vb::StoredSettings::SetInt(CampaignService::cSecondsBeforeFirstBonusOfferKey, 50);
    Start();
    EXPECT_FLOAT_EQ(_service->SecondsBeforeFirstBonusOffer(), 50.0f);
    EXPECT_FLOAT_EQ(_service->SecondsNeededForNextBonusOffer(), 120.0f);
    // A later remote run without the value leaves the stored one.
    _service->OnBonusManagerInit(true);
    EXPECT_FLOAT_EQ(_service->SecondsBeforeFirstBonusOffer(), 50.0f);
}

}  // namespace Pellow::test
