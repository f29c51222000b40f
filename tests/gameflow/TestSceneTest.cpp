/*
 * Runs the game headless in developer mode on the developer test map and works the figure through
 * the map's own buttons. The fixture starts the game, asks SROptions for the test scene and steps
 * the engine until the level with key TEST_01 is active, then looks up the scene, figure,
 * trampoline and hoop that the tests share. Each test presses buttons or changes the state, steps
 * a number of frames and reads the outcome, so the order of presses, steps and readings matters.
 * Waits are loops with a frame limit, which makes a missing event a failed check and not a hang.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "character/Character.h"
#include "character/HumanoidOutfit.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/puppet/Muscle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "gameflow/GameController.h"
#include "gameflow/Level.h"
#include "gameflow/LevelController.h"
#include "gameflow/LevelTarget.h"
#include "gameflow/Map.h"
#include "foundation/config/CampaignLevelsConfig.h"
#include "gameflow/PlayerController.h"
#include "gameflow/developer/SROptions.h"
#include "gameflow/developer/TestScene.h"
#include "mechanics/BasketballHoop.h"
#include "mechanics/Trampoline.h"
#include "rendering/portals/Portal.h"
#include "tests/foundation/loading/StartUpFixture.h"

namespace Pellow::test {
namespace {

using ServiceLocator::Service;

// Starts from fresh default options on each call, so the developer flag is the only difference
// between the set-up and the tear-down call.
void Configure(bool developer) {
    vb::Application::Options o;
    o.dataDir = VB_SOURCE_DATA_DIR;
    o.headless = true;
    o.developer = developer;
    vb::Application::Configure(o);
}

// Gives null both when no object has the name and when the object found has no Button.
vb::Button* ButtonNamed(const char* name) {
    vb::GameObject* go = vb::GameObject::Find(name);
    return go ? go->GetComponent<vb::Button>() : nullptr;
}

// The shipped game under --developer, on the developer test map, the figure launched from the map's
// own buttons.
class TestSceneTest : public StartUpFixture {
protected:
    void SetUp() override {
        StartUpFixture::SetUp();
        // The order counts: SROptions from an earlier test is dropped and the developer flag is
        // set before StartGame, and only after the start is SROptions::Current expected to exist.
        SROptions::Shutdown();
        Configure(true);
        ASSERT_NE(StartGame(), nullptr);
        ASSERT_NE(SROptions::Current(), nullptr);
        levels = Service<LevelController>::Get();
        game = Service<GameController>::Get();
        // Subscribed before the change to the test scene, so that scene's begin cannot be missed.
        // A begin raised inside StartGame is not counted.
        game->OnGameBegin.Subscribe([this] { ++begins; });
        SROptions::Current()->GoToTestScene();
        // Stops early only when a begin has been counted and TEST_01 is active, and gives up after
        // 600 steps.
        for (int i = 0; i < 600 && !(begins > 0 && Active()); ++i) vb::Engine::Step();
        ASSERT_TRUE(Active()) << "the test map did not become the active level: "
                              << (levels->ActiveLevel() ? levels->ActiveLevel()->UniqueLevelKey() : "none")
                              << " in progress " << game->IsGameInProgress() << " campaign "
                              << (levels->ActiveCampaign() ? levels->ActiveCampaign()->CampaignID : "none") << " map "
                              << (levels->ActiveMap() ? levels->ActiveMap()->gameObject()->name() : "none")
                              << " loading " << levels->IsLoading() << " level " << game->Level();
        // Looked up only now, because the search has to find the objects of the loaded test map.
        scene = vb::GameObject::FindObjectOfType<TestScene>();
        ASSERT_NE(scene, nullptr);
        figure = Service<PlayerController>::Get()->Character();
        ASSERT_NE(figure, nullptr);
        trampoline = vb::GameObject::FindObjectOfType<Trampoline>();
        hoop = vb::GameObject::FindObjectOfType<BasketballHoop>();
        ASSERT_NE(trampoline, nullptr);
        ASSERT_NE(hoop, nullptr);
    }
    void TearDown() override {
        // Developer mode is switched off again before the base class tears down, so that later
        // tests in the same process do not start with it.
        SROptions::Shutdown();
        Configure(false);
        StartUpFixture::TearDown();
    }
    // Tests each pointer first because it is polled during loading, when there may be no active
    // level yet.
    bool Active() const {
        return levels && levels->ActiveLevel() && levels->ActiveLevel()->UniqueLevelKey() == "TEST_01";
    }
    // This and LeftHand read the ragdoll on each call, so a value taken before a Step is out of
    // date after it.
    vb::Vector3 Pelvis() const { return figure->Rig()->RagdollPelvis()->position(); }
    vb::Vector3 LeftHand() const { return figure->Rig()->LeftHandMuscle()->rigidbody()->position(); }

    // These pointers are borrowed from the running game: the fixture fills them in SetUp and never
    // deletes them.
    LevelController* levels = nullptr;
    GameController* game = nullptr;
    int begins = 0;
    TestScene* scene = nullptr;
    Character* figure = nullptr;
    Trampoline* trampoline = nullptr;
    BasketballHoop* hoop = nullptr;
};

TEST_F(TestSceneTest, TheTrampolineFollowsTheFlyingFigureThenTheHoopComesUnderItsHand) {
    EXPECT_EQ(levels->ActiveLevel()->LevelMechanicType(), LevelType::TestLevel);
    ASSERT_EQ(scene->testType(), TestType::Trampoline);
    // The test buttons show during the attempt.
    for (int i = 0; i < 3; ++i) vb::Engine::Step();
    ASSERT_TRUE(scene->testSceneUIElements()->activeSelf());
    vb::Button* up = ButtonNamed("LaunchAngleUp");
    ASSERT_NE(up, nullptr);
    const int angle = scene->launchAngle();
    up->Press();
    EXPECT_EQ(scene->launchAngle(), angle + 5);
    vb::Button* jump = ButtonNamed("JumpButton");
    ASSERT_NE(jump, nullptr);
    const float trampolineStartZ = trampoline->transform()->position().z;
    jump->Press();
    ASSERT_GT(scene->bouncesToDo(), 0);

    // Once the figure is up in the air and until the bounces are done, the trampoline stays at the
    // pelvis's z, keeping its x and y.
    const vb::Vector3 at = trampoline->transform()->position();
    // The press does not put the figure in the air at once, so the test waits for Jumped. Up to
    // that moment the trampoline must keep its starting z.
    for (int i = 0; i < 600 && !figure->Jumped(); ++i) vb::Engine::Step();
    ASSERT_TRUE(figure->Jumped());
    EXPECT_FLOAT_EQ(trampoline->transform()->position().z, trampolineStartZ) << "not swept under the figure's start";
    // Following begins only when the pelvis is more than cTrampolineFollowHeight above the
    // trampoline, so this loop steps until that height is passed.
    for (int i = 0; i < 120 && Pelvis().y <= at.y + TestScene::cTrampolineFollowHeight; ++i) vb::Engine::Step();
    for (int i = 0; i < 20; ++i) {
        vb::Engine::Step();
        const vb::Vector3 t = trampoline->transform()->position();
        EXPECT_FLOAT_EQ(t.x, at.x);
        EXPECT_FLOAT_EQ(t.y, at.y);
        // The tolerance of 0.5 leaves room for the pelvis to move on within the step, while x and
        // y have to stay as they were.
        EXPECT_NEAR(t.z, Pelvis().z, 0.5f) << "frame " << i;
    }
    // Backs up the loop above: a figure that rose straight up would pass the z comparison even
    // over a trampoline that stood still.
    EXPECT_GT(std::fabs(trampoline->transform()->position().z - trampolineStartZ), 1.0f)
        << "the trampoline never moved with the figure";
    // The tester counts the bounces down to none: they are done, and the trampoline stays where it is.
    ASSERT_EQ(trampoline->NumberOfBouncesOnAttempt(), 0);
    // No bounce has been made yet, so lowering bouncesToDo to 0 makes the number asked for equal
    // to the number done.
    vb::Button* fewer = ButtonNamed("BouncesDown");
    ASSERT_NE(fewer, nullptr);
    while (scene->bouncesToDo() > 0) fewer->Press();
    // Gives the scene one step to act on the new count before the resting place is read.
    vb::Engine::Step();
    const float stoppedZ = trampoline->transform()->position().z;
    for (int i = 0; i < 10; ++i) vb::Engine::Step();
    EXPECT_FLOAT_EQ(trampoline->transform()->position().z, stoppedZ);

    // The hoop stays for a second after the bounces are done, then keeps under the left hand.
    const vb::Vector3 hoopAt = hoop->transform()->position();
    // With the 11 steps above, 31 steps have now passed since the count reached zero, and the hoop
    // must still be waiting. Up to 60 more may pass before moveHoop turns true.
    for (int i = 0; i < 20; ++i) vb::Engine::Step();
    EXPECT_FALSE(scene->moveHoop());
    EXPECT_EQ(hoop->transform()->position(), hoopAt);
    for (int i = 0; i < 60 && !scene->moveHoop(); ++i) vb::Engine::Step();
    ASSERT_TRUE(scene->moveHoop());
    // One further step lets the hoop be placed after moveHoop has turned true.
    vb::Engine::Step();
    const vb::Vector3 centre = hoop->HoopCenter(), hand = LeftHand();
    EXPECT_NEAR(centre.x, hand.x, 0.3f);
    EXPECT_NEAR(centre.z, hand.z, 0.3f);
    // Only x and z follow the hand; the height of the hoop's object is that of the scene object.
    EXPECT_FLOAT_EQ(hoop->transform()->position().y, scene->transform()->position().y);
}

TEST_F(TestSceneTest, ADeadFigureIsResetByTheJumpButtonAndTheFailureIsIgnored) {
    for (int i = 0; i < 3; ++i) vb::Engine::Step();
    figure->Kill(InjuryType::Head, 0.1f);
    // Leaves the game 90 frames in which it could end the attempt because of the death, which must
    // not happen here.
    for (int i = 0; i < 90; ++i) vb::Engine::Step();
    EXPECT_FALSE(figure->Alive());
    EXPECT_TRUE(game->IsGameInProgress()) << "a failure on a test level is ignored";
    // The button that launches a living figure only resets a dead one: Jumped stays false, so a
    // launch would take another press.
    ButtonNamed("JumpButton")->Press();
    EXPECT_TRUE(figure->Alive()) << "the jump button brings a dead figure back to the start";
    EXPECT_FALSE(figure->Jumped());
}

TEST_F(TestSceneTest, ToggleTestTypeRestartsAndPastPortalNothingRuns) {
    scene->ToggleTestType();
    EXPECT_EQ(scene->testType(), TestType::Portal);
    // Gives the restart time to finish before the portals are looked up and compared with the
    // pelvis.
    for (int i = 0; i < 240; ++i) vb::Engine::Step();
    // The portal test keeps both portals at the trampoline's x and y and the pelvis's z.
    vb::GameObject* blue = vb::GameObject::Find("BluePortal");
    vb::GameObject* orange = vb::GameObject::Find("OrangePortal");
    ASSERT_NE(blue, nullptr);
    ASSERT_NE(orange, nullptr);
    // A real linked pair.
    Portal* bluePortal = blue->GetComponent<Portal>();
    Portal* orangePortal = orange->GetComponent<Portal>();
    ASSERT_NE(bluePortal, nullptr);
    ASSERT_NE(orangePortal, nullptr);
    EXPECT_EQ(bluePortal->LinkedPortal(), static_cast<IPortalPassage*>(orangePortal));
    EXPECT_EQ(orangePortal->LinkedPortal(), static_cast<IPortalPassage*>(bluePortal));
    for (vb::GameObject* portal : {blue, orange}) {
        EXPECT_FLOAT_EQ(portal->transform()->position().z, Pelvis().z);
        EXPECT_FLOAT_EQ(portal->transform()->position().x, trampoline->transform()->position().x);
    }
    // Looked up again after the restart instead of using the pointer stored by SetUp.
    scene = vb::GameObject::FindObjectOfType<TestScene>();
    scene->ToggleTestType();
    // Toggling does not wrap round after Portal but goes on to the value 3, compared here as a
    // plain number.
    EXPECT_EQ(static_cast<int>(scene->testType()), 3);
    for (int i = 0; i < 240; ++i) vb::Engine::Step();
    // Taken after the wait, so movement caused by the restart does not count. The exact
    // comparisons below then cover the launch and 120 further steps.
    const vb::Vector3 bluePlace = blue->transform()->position();
    const vb::Vector3 trampolinePlace = trampoline->transform()->position();
    ButtonNamed("JumpButton")->Press();
    for (int i = 0; i < 600 && !figure->Jumped(); ++i) vb::Engine::Step();
    ASSERT_TRUE(figure->Jumped());
    for (int i = 0; i < 120; ++i) vb::Engine::Step();
    EXPECT_EQ(blue->transform()->position(), bluePlace) << "no test behaviour past Portal";
    EXPECT_EQ(trampoline->transform()->position(), trampolinePlace);
}

// What the scene is for: with its own values, the figure comes down on the trampoline that follows
// it, bounces as many times as asked, and is still alive for the hoop.
TEST_F(TestSceneTest, TheFigureBouncesOnTheTrampolineTheValuesSetAndLives) {
    for (int i = 0; i < 3; ++i) vb::Engine::Step();
    ButtonNamed("JumpButton")->Press();
    const int wanted = scene->bouncesToDo();
    ASSERT_GT(wanted, 0);
    int frames = 0;
    // Ends at whichever comes first: enough bounces, a dead figure or 900 frames. The two checks
    // after it and the printed frame count tell these cases apart.
    for (; frames < 900 && trampoline->NumberOfBouncesOnAttempt() < wanted && figure->Alive(); ++frames) vb::Engine::Step();
    EXPECT_EQ(trampoline->NumberOfBouncesOnAttempt(), wanted) << "after " << frames << " frames, pelvis at "
                                                              << Pelvis().x << " " << Pelvis().y << " " << Pelvis().z;
    EXPECT_TRUE(figure->Alive());
}

// Each pair of value buttons stands under the name of its value.
TEST_F(TestSceneTest, EveryValueButtonPairHasItsHeading) {
    // Waits the same three steps after which the first test expects the test buttons to show.
    for (int i = 0; i < 3; ++i) vb::Engine::Step();
    for (const char* name : {"LaunchAngleHeading", "BouncesHeading", "TrampolineAngleHeading", "TrampolineSpeedHeading"}) {
        vb::GameObject* heading = vb::GameObject::Find(name);
        ASSERT_NE(heading, nullptr) << name;
        auto* text = heading->GetComponent<vb::Text>();
        ASSERT_NE(text, nullptr) << name;
        EXPECT_FALSE(text->text().empty()) << name;
    }
}

}  // namespace
}  // namespace Pellow::test
