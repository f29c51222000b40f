#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/src/Autoplay.h"
#include "app/src/CommandLine.h"
#include "app/src/EngineSetup.h"
#include "character/Character.h"
#include "character/HumanoidOutfit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "foundation/config/CampaignLevelsConfig.h"
#include "foundation/config/CampaignsConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/MapConfig.h"
#include "gameflow/GameController.h"
#include "gameflow/Level.h"
#include "gameflow/LevelController.h"
#include "gameflow/PlayerController.h"
#include "gameflow/RestingFigureCheck.h"
#include "tests/support/ShippedGameFixture.h"
#include "ui/screens/FailedViewModel.h"
#include "ui/screens/InGameViewModel.h"

namespace Pellow::test {
namespace {

using ServiceLocator::Service;

// A shipped level with something put in the way of its road that stops the flight without harming
// the figure: it comes to rest there, neither won nor killed.
struct Obstacle {
    const char* name;
    const char* level;
    vb::Vector3 centre;  // in the level's frame
    vb::Vector3 size;
};

// A ledge over the gym's trampoline, where the leap comes down (tagged as a hoop's rim is, which does not
// hurt), and a wall across the harbour's quay ahead of the cart, which stalls it with its rider aboard.
const Obstacle kObstacles[] = {
    {"LedgeOverTrampoline", "GYM_03", {0, 1.5f, 18.0f}, {10, 3, 24}},
    {"WallAcrossTheQuay", "HARBOUR_05", {0, 2.5f, 31.0f}, {6, 5, 1}},
};

void PrintTo(const Obstacle& o, std::ostream* os) { *os << o.name << " in " << o.level; }

class RestingFigureTest : public ShippedGameFixture, public ::testing::WithParamInterface<Obstacle> {
protected:
    void SetUp() override {
        ShippedGameFixture::SetUp();
        StartShipped(std::string("resting-") + GetParam().name);
        if (HasFatalFailure()) return;
        levels = Service<LevelController>::Get();
        game = Service<GameController>::Get();
        ASSERT_NE(levels, nullptr);
        ASSERT_NE(game, nullptr);
    }
    template <class T> static bool Showing() {
        for (T* screen : vb::GameObject::FindObjectsOfType<T>())
            if (screen->gameObject()->activeInHierarchy()) return true;
        return false;
    }

    LevelController* levels = nullptr;
    GameController* game = nullptr;
};

// The bot plays into the obstacle: the figure comes to rest on it alive, and a little later the attempt
// ends as a miss (the failed screen offers the retry) instead of lasting for ever with the in-level
// screen's buttons hidden.
TEST_P(RestingFigureTest, AFigureAtRestEndsItsAttemptAsAMiss) {
    const Obstacle& o = GetParam();
    const int number = LevelNumber(o.level);
    ASSERT_GT(number, 0);
    levels->SetActiveCampaign(ConfigFinder::Instance()->CampaignsConfig()->MainCampaign);
    game->SetLevelAndRestart(number);
    auto active = [&] { return levels->ActiveLevel() && levels->ActiveLevel()->UniqueLevelKey() == o.level; };
    for (int i = 0; i < 600 && !(active() && !levels->IsLoading()); ++i) vb::Engine::Step();
    ASSERT_TRUE(active());
    Level* level = levels->ActiveLevel();
    vb::GameObject* block = vb::GameObject::Create(o.name);
    block->transform()->SetParent(level->transform(), false);
    block->transform()->SetLocalPosition(o.centre);
    block->transform()->SetLocalScale(o.size);
    block->SetTag("HoopCollider");
    block->AddComponent<vb::BoxCollider>();

    Character* figure = Service<PlayerController>::Get()->Character();
    ASSERT_NE(figure, nullptr);
    Velbrook::Autoplay bot("bronze", 1);
    double jumped = -1;
    vb::Vector3 last;
    float stillFor = 0;  // game seconds the figure has stayed within half a metre
    for (int frame = 0; frame < 60 * 40 && game->IsGameInProgress(); ++frame) {
        bot.BeforeFrame();
        vb::Engine::Step();
        if (jumped < 0 && figure->Jumped()) jumped = vb::Time::exactTime();
        if (!figure->Rig()) continue;
        const vb::Vector3 at = figure->Rig()->GetCenterOfMass();
        stillFor = (at - last).magnitude() < 0.5f ? stillFor + vb::Time::deltaTime() : 0.0f;
        if (stillFor == 0) last = at;
    }
    ASSERT_GE(jumped, 0) << "the figure never jumped";
    ASSERT_FALSE(game->IsGameInProgress()) << "the attempt is still on " << vb::Time::exactTime() - jumped
                                           << " s after the jump, the figure still for " << stillFor << " s";
    EXPECT_FALSE(game->IsLevelWon());
    EXPECT_TRUE(figure->Alive()) << "killed, not at rest";
    EXPECT_GE(stillFor, RestingFigureCheck::cRestTime - 0.1f) << "the attempt ended before the figure had lain still";
    EXPECT_LT(vb::Time::exactTime() - jumped, 15.0) << "the attempt ended long after the figure came to rest";
    for (int i = 0; i < 60; ++i) vb::Engine::Step();
    EXPECT_TRUE(Showing<FailedViewModel>());
    EXPECT_FALSE(Showing<InGameViewModel>());
}

INSTANTIATE_TEST_SUITE_P(Shipped, RestingFigureTest, ::testing::ValuesIn(kObstacles),
                         [](const ::testing::TestParamInfo<Obstacle>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Pellow::test
