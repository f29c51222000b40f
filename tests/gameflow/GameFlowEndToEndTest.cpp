#include <gtest/gtest.h>

#include "character/Character.h"
#include "character/CharacterFlipCounter.h"
#include "character/CharacterOutfit.h"
#include "character/CharacterProps.h"
#include "engine/core/Transform.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/EconomyConfig.h"
#include "gameflow/LevelGoal.h"
#include "gameflow/PlayerController.h"
#include "mechanics/PlayerStart.h"
#include "tests/gameflow/GameFlowFixture.h"

namespace Pellow::test {

// The whole road through two fixture maps with the real figure: start-up, a scripted tap, a win, the
// level-complete screen's calls, the next level in the same map and then the next map.
class GameFlowEndToEndTest : public GameFlowFixture {
protected:
    void SetUp() override {
        GameFlowFixture::SetUp();
        vb::Time::SetFixedDeltaTime(1.0f / 60.0f);
        figure = vb::GameObject::Create("Figure");
        vb::GameObject* rotator = vb::GameObject::Create("Rotator");
        rotator->transform()->SetParent(figure->transform(), false);
        vb::GameObject* props = vb::GameObject::Create("Props");
        props->transform()->SetParent(figure->transform(), false);
        character = figure->AddComponent<Character>();
        outfit = figure->AddComponent<CharacterOutfit>();
        counter = character->FlipCounter();
        counter->Init(character);
        props->AddComponent<CharacterProps>()->Init(character);
        character->SetRotator(rotator->transform());
        vb::ConfigurableJoint* hands[2];
        for (int i = 0; i < 2; ++i) {
            vb::GameObject* h = vb::GameObject::Create(i == 0 ? "LeftHandJoint" : "RightHandJoint");
            h->AddComponent<vb::Rigidbody>()->SetIsKinematic(true);
            hands[i] = h->AddComponent<vb::ConfigurableJoint>();
        }
        character->SetHandJoints(hands[0], hands[1]);

        vb::GameObject* playerObject = vb::GameObject::Create("PlayerController");
        playerObject->AddComponent<XYInputHandler>();
        player = playerObject->AddComponent<PlayerController>();
        player->SetCharacter(character);
        player->SetCharacterConfigs({ConfigFinder::Instance()->EconomyConfig()->CatalogCharacters.at("character_default")});
        player->SetBallConfigs({"Basketball"});
        player->SetAnimationConfigs({"Flip"});
        vb::StoredSettings::SetInt(PlayerController::cSelectBallKey, 4);  // from an older catalogue
    }
    void TearDown() override {
        vb::Time::SetFixedDeltaTime(0.02f);
        GameFlowFixture::TearDown();
    }

    // One attempt: a one-frame tap, a flight, the goal completed, and the level-complete screen's calls.
    void PlayAndWin(const std::string& key) {
        ASSERT_EQ(ActiveKey(), key);
        ASSERT_TRUE(game->IsGameInProgress());
        ASSERT_FALSE(character->Jumped());
        inGame->SetPlayerHoldingDown(true);
        vb::Engine::Step();
        EXPECT_EQ(player->lastAction(), PlayerAction::TapToJump);
        inGame->SetPlayerHoldingDown(false);
        ASSERT_GE(StepUntil([&] { return character->Jumped(); }, 2.0f), 0.0f);
        vb::Engine::StepFrames(20);
        EXPECT_EQ(player->lastAction(), PlayerAction::Release);
        for (auto& goal : levels->ActiveLevel()->LevelGoals()) goal->SetComplete();
        vb::Engine::Step();
        ASSERT_TRUE(game->IsLevelWon());
        // What the level-complete screen does once it is up.
        ASSERT_GE(StepUntil([&] { return Shown(levelComplete); }, 5.0f), 0.0f);
        int flips = counter->Flips();
        game->CheckIfNewHighScore();
        EXPECT_TRUE(game->IsNewHighScore());
        EXPECT_EQ(vb::StoredSettings::GetInt(key + "level_medal", -1), flips);
        game->ContinueNextLevel(false);
        EXPECT_FALSE(Shown(levelComplete));
        ASSERT_GE(StepUntil([&] { return game->IsGameInProgress(); }, 5.0f), 0.0f);
    }
    int SavedProgress() {
        ClientEntityData stored;
        stored.LoadDataFromStorage();
        for (auto& p : stored.Data()->CampaignProgress)
            if (p.CampaignID && *p.CampaignID == "flow-main") return p.CurrentLevel;
        return -1;
    }

    vb::GameObject* figure = nullptr;
    Character* character = nullptr;
    CharacterOutfit* outfit = nullptr;
    CharacterFlipCounter* counter = nullptr;
    PlayerController* player = nullptr;
};

TEST_F(GameFlowEndToEndTest, PlaysThroughTwoLevelsOfOneMapIntoTheNext) {
    StartUp();
    ASSERT_GE(StepUntil([&] { return outfit->RigReady(); }, 2.0f), 0.0f);
    ASSERT_NE(character->Props()->ActiveProp(), nullptr);  // the stored ball, checked against the list
    // The loading sequence's last steps: the reset event, then play begins in the loaded level.
    game->OnResetGame.Invoke();
    game->SkipRightToLevel();
    EXPECT_EQ(resets, 1);
    int mapAScene = vb::SceneManager::GetSceneByName("Map_FlowA")->handle();

    PlayAndWin("FLOW_A1");
    EXPECT_EQ(campaigns->GetActiveCampaignProgress(), 2);
    EXPECT_EQ(SavedProgress(), 2);
    EXPECT_EQ(vb::SceneManager::GetSceneByName("Map_FlowA")->handle(), mapAScene);
    EXPECT_EQ(resets, 2);

    PlayAndWin("FLOW_A2");
    EXPECT_EQ(SavedProgress(), 3);
    EXPECT_FALSE(Loaded("Map_FlowA"));
    EXPECT_TRUE(Loaded("Map_FlowB"));
    EXPECT_EQ(ActiveKey(), "FLOW_B1");
    EXPECT_EQ(resets, 3);
    // The figure waits at the new level's start.
    EXPECT_FALSE(character->Jumped());
    EXPECT_EQ(character->PlayerStart(), levels->ActiveLevel()->PlayerStart()->transform());
}

// The main campaign loops: after map B's level comes map A's first again, under the next playthrough's
// keys.
TEST_F(GameFlowEndToEndTest, LastMapLoopsBackToTheFirstInTheNextPlaythrough) {
    StartUp(3);
    ASSERT_GE(StepUntil([&] { return outfit->RigReady(); }, 2.0f), 0.0f);
    game->OnResetGame.Invoke();
    game->SkipRightToLevel();
    PlayAndWin("FLOW_B1");
    EXPECT_EQ(SavedProgress(), 4);
    EXPECT_EQ(ActiveKey(), "FLOW_A1");
    EXPECT_TRUE(Loaded("Map_FlowA"));
    EXPECT_FALSE(Loaded("Map_FlowB"));
    EXPECT_EQ(game->ActiveLevelKeyAwardStringWithPlaycount(), "FLOW_A1level_medal1");
}

}  // namespace Pellow::test
