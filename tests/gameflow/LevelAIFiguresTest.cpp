#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "character/AIController.h"
#include "character/AIManager.h"
#include "character/AIStart.h"
#include "character/Character.h"
#include "character/CharacterOutfit.h"
#include "character/HumanoidOutfit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/PlayerConfig.h"
#include "foundation/services/Service.h"
#include "gameflow/Level.h"
#include "gameflow/LevelController.h"
#include "tests/foundation/loading/StartUpFixture.h"

namespace Pellow::test {
namespace {

using ServiceLocator::Service;

// The shipped game: its main scene holds the AI manager, and a level with AI starts gets one AI figure
// per start from the manager's pool, made from the "AIController" prefab.
class LevelAIFiguresTest : public StartUpFixture {
protected:
    // Gives the active level `count` AI starts (removing the ones it had) and activates it again.
    void ActivateWithStarts(Level* level, int count) {
        for (AIStart* old : level->gameObject()->GetComponentsInChildren<AIStart>(true))
            vb::DestroyImmediate(old->gameObject());
        for (int i = 0; i < count; ++i) {
            vb::GameObject* start = vb::GameObject::Create("AIStart" + std::to_string(i));
            start->transform()->SetParent(level->transform(), false);
            start->AddComponent<AIStart>();
        }
        vb::RoutineHandle activation = vb::StartRoutine(level, level->Activate());
        for (int frames = 0; vb::IsRunning(activation) && frames < 30; ++frames) vb::Engine::Step();
        // The outfit swaps run over a few frames of their own.
        vb::Engine::StepFrames(30);
    }
};

TEST_F(LevelAIFiguresTest, AIStartsOfTheActiveLevelMakeNamedDressedFiguresFromThePool) {
    ASSERT_NE(StartGame(), nullptr);
    AIManager* manager = Service<AIManager>::Get();
    ASSERT_NE(manager, nullptr) << "the main scene holds no AI manager";
    EXPECT_TRUE(manager->AIControllers().empty()) << "the first level has no AI starts";
    Level* level = Service<LevelController>::Get()->ActiveLevel();
    ASSERT_NE(level, nullptr);
    const auto& names = ConfigFinder::Instance()->PlayerConfig()->AINamesCountry;

    ActivateWithStarts(level, 3);
    ASSERT_EQ(manager->AIControllers().size(), 3u);
    std::set<std::string> seen;
    std::vector<AIController*> pool;
    for (const auto& ref : manager->AIControllers()) {
        AIController* controller = ref.get();
        ASSERT_NE(controller, nullptr);
        pool.push_back(controller);
        Character* figure = controller->GetCharacter();
        ASSERT_NE(figure, nullptr);
        EXPECT_FALSE(figure->IsPlayer());
        EXPECT_TRUE(names.count(figure->Name())) << figure->Name() << " is not in the name table";
        seen.insert(figure->Name());
        ASSERT_NE(figure->Outfit(), nullptr);
        EXPECT_TRUE(figure->Outfit()->RigReady()) << "the AI figure wears no model";
        EXPECT_TRUE(controller->Waiting()) << "a dressed figure waits switched off";
        EXPECT_FALSE(figure->gameObject()->activeInHierarchy());
    }
    EXPECT_EQ(seen.size(), 3u) << "the names repeat";
    EXPECT_EQ(manager->AllCharacters().size(), 4u) << "three AI figures and the player's";

    // A level with fewer starts reuses the first controllers and leaves the others.
    ActivateWithStarts(level, 2);
    ASSERT_EQ(manager->AIControllers().size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(manager->AIControllers()[i].get(), pool[i]);
}

// A waiting figure keeps nothing of its rig in the physics world; brought into play, its rig is on
// again with its bodies where the figure stands, and it can be sent back to wait.
TEST_F(LevelAIFiguresTest, AWaitingFigureIsSwitchedOffAndComesBackWhereItStands) {
    ASSERT_NE(StartGame(), nullptr);
    Level* level = Service<LevelController>::Get()->ActiveLevel();
    ASSERT_NE(level, nullptr);
    ActivateWithStarts(level, 1);
    AIManager* manager = Service<AIManager>::Get();
    ASSERT_EQ(manager->AIControllers().size(), 1u);
    AIController* controller = manager->AIControllers().front().get();
    Character* figure = controller->GetCharacter();
    ASSERT_TRUE(figure && figure->Rig() && figure->Rig()->RagdollPelvis());
    vb::Rigidbody* pelvis = figure->Rig()->RagdollPelvis();
    ASSERT_TRUE(controller->Waiting());
    EXPECT_FALSE(pelvis->gameObject()->activeInHierarchy()) << "the rig's bodies are still simulated";

    controller->SetWaiting(false);
    vb::Engine::StepFrames(3);
    EXPECT_FALSE(controller->Waiting());
    EXPECT_TRUE(pelvis->gameObject()->activeInHierarchy());
    EXPECT_LT((pelvis->position() - figure->transform()->position()).magnitude(), 2.0f)
        << "the rig's bodies are not where the figure stands";

    controller->SetWaiting(true);
    EXPECT_TRUE(controller->Waiting());
    EXPECT_FALSE(pelvis->gameObject()->activeInHierarchy());
}

}  // namespace
}  // namespace Pellow::test
