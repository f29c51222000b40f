/*
 * Drives the held prop's slicer in three ways: through a real jump with a tuck and a release,
 * through direct calls on a prop made from its prefab, and on objects where prop or slicer is
 * absent. Permission to slice goes from the figure to the prop and from there to the slicer. The
 * game controller made during set-up sends out the reset that brings the slicer back to its
 * starting state.
 */
#include "character/HeldProp.h"
#include "character/HeldSlicer.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "gameflow/GameController.h"
#include "tests/character/RigFixture.h"

namespace Pellow::test {
namespace {

// The blade the figure carries: its slicer is found by the prop, may slice only while the figure is tucked,
// and starts every attempt ready, at its own scale, having cut nothing.
class HeldSlicerTest : public RigFixture {
protected:
    void SetUp() override {
        RigFixture::SetUp();
        game = vb::GameObject::Create("GameController")->AddComponent<GameController>();
        game->SetGameInProgress(true);
    }
    GameController* game = nullptr;
};

TEST_F(HeldSlicerTest, TheBladesSlicerFollowsTheTuck) {
    EquipAndReset();
    vb::Transform* start = vb::GameObject::Create("PlayerStart")->transform();
    HeldProp* blade = characterProps->CreateAndActivateProp("Blade");
    ASSERT_NE(blade, nullptr);
    HeldSlicer* slicer = blade->heldSlicer();
    ASSERT_NE(slicer, nullptr) << "the prop finds the slicer on its edge";
    EXPECT_EQ(slicer->heldProp(), blade);
    character->Reset(start);
    vb::Engine::StepFrames(10);
    EXPECT_FALSE(slicer->CanSlice()) << "standing, stretched out";
    character->TapToJump(30, 1);
    // The wait is capped at 120 steps, so a jump that does not start cannot hang the test here.
    for (int i = 0; i < 120 && !character->Jumped(); ++i) vb::Engine::Step();
    bool tuckedAndSlicing = false, tuckedAndNot = false, stretchedAndSlicing = false;
    while (character->TimeSinceJump() < 1.2f) {
        const float t = character->TimeSinceJump();
        if (t > 0.12f && t < 0.7f) character->Flip();
        else character->Release();
        vb::Engine::Step();
        // Sampling starts 0.08 s after the flip input begins, about five steps at 60 per second,
        // and the stretched check waits 0.1 s after letting go. Keeping two flags means a single
        // step without permission fails the test even if others had it.
        if (t > 0.2f && t < 0.7f) (slicer->CanSlice() ? tuckedAndSlicing : tuckedAndNot) = true;
        if (t > 0.8f) stretchedAndSlicing |= slicer->CanSlice();
    }
    EXPECT_TRUE(tuckedAndSlicing);
    EXPECT_FALSE(tuckedAndNot) << "every physics step of the tuck lets it slice";
    EXPECT_FALSE(stretchedAndSlicing) << "and letting go stops it";
}

TEST_F(HeldSlicerTest, ResetMakesItReadyAtItsOwnScaleWithNothingCut) {
    vb::GameObject* go = vb::SceneFile::InstantiatePrefab("Blade");
    auto* blade = go->GetComponent<HeldProp>();
    blade->Init(character);
    HeldSlicer* slicer = blade->heldSlicer();
    ASSERT_NE(slicer, nullptr);
    vb::Engine::Step();
    // Read before anything is changed, as the scale the reset has to bring back.
    const vb::Vector3 scale = slicer->transform()->localScale();
    blade->SetCanSlice(false);
    EXPECT_FALSE(slicer->CanSlice());
    blade->SetCanSlice(true);
    EXPECT_TRUE(slicer->CanSlice()) << "the prop passes the figure's state on";
    // Scale and permission are both spoiled first, so the reset has something to undo.
    slicer->transform()->SetLocalScale({3, 3, 3});
    blade->SetCanSlice(false);
    slicer->BeginNewSlice();
    const int first = slicer->SliceID();
    slicer->BeginNewSlice();
    EXPECT_NE(slicer->SliceID(), first) << "every slice takes a new id";
    game->OnResetGame.Invoke();
    EXPECT_TRUE(slicer->CanSlice());
    EXPECT_EQ(slicer->transform()->localScale(), scale);
    EXPECT_FALSE(slicer->MadeSlice());
}

TEST_F(HeldSlicerTest, ASlicerWithoutItsPropIsReported) {
    // Capturing starts before the component exists, so an error logged at any point from its
    // creation is counted.
    vb::LogCapture log;
    vb::GameObject* go = vb::GameObject::Create("LooseEdge");
    auto* slicer = go->AddComponent<HeldSlicer>();
    std::vector<std::string> problems;
    slicer->CheckData(problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems.front(), "field '_heldProp': no held prop set");
    vb::Engine::Step();
    EXPECT_EQ(log.Count("HeldSlicer is missing HeldProp reference!", vb::LogLevel::Error), 1);
    // A ball carries no slicer: passing the tuck on does nothing.
    vb::GameObject* ball = vb::SceneFile::InstantiatePrefab("Basketball");
    ASSERT_NE(ball, nullptr);
    auto* prop = ball->GetComponentInChildren<HeldProp>();
    ASSERT_NE(prop, nullptr);
    prop->Init(character);
    EXPECT_EQ(prop->heldSlicer(), nullptr);
    // No expectation follows: the call passes by returning although there is no slicer to tell.
    prop->SetCanSlice(true);
}

}  // namespace
}  // namespace Pellow::test
