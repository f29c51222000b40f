#include <gtest/gtest.h>

#include <string>

#include "character/Character.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayback.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/render/Draw.h"
#include "foundation/config/DebugConfig.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "gameflow/PlayerController.h"
#include "mechanics/SimpleDo3000.h"
#include "tests/mechanics/MechanicsFixture.h"
#include "ui/UIService.h"
#include "ui/ViewStack.h"
#include "ui/screens/InGameViewModel.h"

namespace Pellow::test {
namespace {

using vb::Vector3;

// A player figure that has jumped (taps count only then), the in-level screen in the interface's view
// stack, and event-action objects built from scene text as a map file holds them.
class SimpleDo3000Test : public MechanicsFixture {
protected:
    void SetUp() override {
        MechanicsFixture::SetUp();
        vb::Physics::SetGravity({0, 0, 0});
        figure = vb::GameObject::Create("Figure")->AddComponent<Character>();
        vb::GameObject::Create("Player")->AddComponent<PlayerController>()->SetCharacter(figure);
        figure->SetJumped(true);
    }
    void AddInLevelScreen() {
        auto* ui = vb::GameObject::Create("UI");
        auto* stack = ui->AddComponent<ViewStack>();
        ui->AddComponent<UIService>();
        inGame = vb::GameObject::Create("InGame")->AddComponent<InGameViewModel>();
        stack->PushViewModel(inGame);
    }
    // One object named "Doer" with the component's fields given as JSON members (and more objects).
    SimpleDo3000* Make(const std::string& fields, const std::string& objectExtras = "",
                       const std::string& components = "", const std::string& moreObjects = "") {
        std::string text = R"({"objects": [{"id": 1, "name": "Doer")" + objectExtras +
                           R"(, "components": [{"type": "SimpleDo3000")" + (fields.empty() ? "" : ", " + fields) + "}" +
                           components + "]}" + moreObjects + "]}";
        vb::Json doc = vb::Json::parse(text);
        vb::Scene construction("(test)");
        std::vector<std::string> errors;
        auto roots = vb::SceneFile::Build(doc, "test", &construction, errors);
        for (auto& e : errors) ADD_FAILURE() << e;
        for (vb::GameObject* r : roots) vb::SceneManager::MoveGameObjectToScene(r, vb::SceneManager::GetActiveScene());
        vb::SceneFile::Activate(roots);
        return roots.front()->GetComponent<SimpleDo3000>();
    }
    void Hold(bool down) {
        inGame->SetPlayerHoldingDown(down);
        vb::Engine::Step();
    }
    Character* figure = nullptr;
    InGameViewModel* inGame = nullptr;
};

// The colour action toggles, so the number of colour changes counts the actions run.
constexpr const char* cColourOnTap =
    R"("_doType": "DoColor", "_color": [1, 0, 0, 1], "_doEventType": 64)";
constexpr const char* cRenderer =
    R"(, {"type": "MeshFilter", "mesh": "Cube"}, {"type": "MeshRenderer", "materials": [{"shader": "Standard", "color": [0, 0, 1, 1]}]})";

vb::Color ColourOf(SimpleDo3000* doer) { return doer->GetComponent<vb::MeshRenderer>()->material()->color(); }

// Tap parity: without release only every other change of the hold state acts (press, not let go);
// with release every change does. Two colour actions give back the start colour.
TEST_F(SimpleDo3000Test, TapParityWithAndWithoutRelease) {
    AddInLevelScreen();
    struct Row {
        bool onRelease;
        int actionsAfterFourChanges;
    };
    for (const Row& row : {Row{false, 2}, Row{true, 4}}) {
        SCOPED_TRACE(row.onRelease ? "on release" : "press only");
        inGame->SetPlayerHoldingDown(false);
        SimpleDo3000* doer = Make(std::string(cColourOnTap) + (row.onRelease ? R"(, "_doOnRelease": true)" : ""), "",
                                  cRenderer);
        vb::Engine::Step();
        const vb::Color blue{0, 0, 1, 1}, red{1, 0, 0, 1};
        int actions = 0;
        vb::Color last = ColourOf(doer);
        for (bool down : {true, false, true, false}) {
            Hold(down);
            if (!(ColourOf(doer) == last)) ++actions;
            last = ColourOf(doer);
        }
        EXPECT_EQ(actions, row.actionsAfterFourChanges);
        EXPECT_EQ(ColourOf(doer), blue) << "an even number of colour actions gives the start colour back";
        EXPECT_FALSE(doer->HasDone()) << "tap-only components never finish";
        Hold(true);
        EXPECT_EQ(ColourOf(doer), red);
        vb::DestroyImmediate(doer->gameObject());
    }
}

// Taps count only once the figure has jumped; any event set besides the tap makes it act once.
TEST_F(SimpleDo3000Test, TapsBeforeTheJumpAndMixedEventsActOnce) {
    AddInLevelScreen();
    figure->SetJumped(false);
    SimpleDo3000* doer = Make(cColourOnTap, "", cRenderer);
    Hold(true);
    Hold(false);
    EXPECT_EQ(ColourOf(doer), vb::Color(0, 0, 1, 1)) << "no tap test before the jump";
    figure->SetJumped(true);

    SimpleDo3000* once = Make(R"("_doType": "DoColor", "_color": [1, 0, 0, 1], "_doEventType": 66)", "", cRenderer);
    int actions = 0;
    vb::Color last = ColourOf(once);
    for (bool down : {true, false, true, false, true}) {
        Hold(down);
        if (!(ColourOf(once) == last)) ++actions;
        last = ColourOf(once);
    }
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(once->HasDone());
    game->OnResetGame.Invoke();
    EXPECT_FALSE(once->HasDone());
    EXPECT_EQ(ColourOf(once), vb::Color(0, 0, 1, 1)) << "the reset puts the start colour back";
}

// Without the in-level screen in the view stack there is no hold state: the tap test does nothing.
TEST_F(SimpleDo3000Test, WithoutTheInLevelScreenTheTapTestDoesNothing) {
    auto* ui = vb::GameObject::Create("UI");
    ui->AddComponent<ViewStack>();
    ui->AddComponent<UIService>();
    SimpleDo3000* doer = Make(cColourOnTap, "", cRenderer);
    vb::LogCapture log;
    vb::Engine::StepFrames(5);
    EXPECT_EQ(ColourOf(doer), vb::Color(0, 0, 1, 1));
    EXPECT_EQ(doer->NumberOfTaps(), 0);
    EXPECT_EQ(log.Count("no in-level screen", vb::LogLevel::Warning), 1) << "said once";
    EXPECT_EQ(log.CountLevel(vb::LogLevel::Error), 0);
}

// A move punch on an object far from the origin swings out by the offset and comes back; it never flies
// off by its own position. The same for a scale punch by the added scale.
TEST_F(SimpleDo3000Test, APunchFarFromTheOriginStaysNearItsStart) {
    SimpleDo3000* doer = Make(
        R"("_doType": "DoTransform", "_doEventType": 32, "_doTransformType": 10, "_doPunch": true,
           "_punchVibrato": 2, "_offsetToMoveTo": [0, 1, 0], "_timeToReachTarget": 0.5,
           "_scaleToAdd": [0.5, 0.5, 0.5], "_timeToReachScale": 0.5, "_useWorldSpace": true)",
        R"(, "position": [100, 0, 0])");
    const Vector3 start{100, 0, 0};
    float farthest = 0, largestScale = 0, highest = 0;
    for (int i = 0; i < 40; ++i) {
        vb::Engine::Step();
        Vector3 p = doer->transform()->position();
        farthest = std::max(farthest, Vector3::Distance(p, start));
        highest = std::max(highest, p.y);
        largestScale = std::max(largestScale, doer->transform()->localScale().x);
    }
    EXPECT_LE(farthest, 1.0f + 1e-3f) << "within the offset of its start";
    EXPECT_GT(highest, 0.5f) << "it did swing out";
    EXPECT_LE(largestScale, 1.5f + 1e-3f);
    EXPECT_GT(largestScale, 1.2f);
    EXPECT_LT(Vector3::Distance(doer->transform()->position(), start), 1e-3f) << "back where it began";
    EXPECT_NEAR(doer->transform()->localScale().x, 1.0f, 1e-3f);
}

// Local axes: an offset along the object's own forward on an object turned a quarter about y moves it
// along world x.
TEST_F(SimpleDo3000Test, AMoveInLocalAxesFollowsTheObjectsTurn) {
    SimpleDo3000* doer = Make(
        R"("_doType": "DoTransform", "_doEventType": 32, "_doTransformType": 2, "_offsetToMoveTo": [0, 0, 2],
           "_timeToReachTarget": 0.2)",
        R"(, "position": [5, 0, 5], "rotation": [0, 90, 0])");
    vb::Engine::StepFrames(20);
    EXPECT_LT(Vector3::Distance(doer->transform()->position(), {7, 0, 5}), 1e-3f);
    game->OnResetGame.Invoke();
    EXPECT_LT(Vector3::Distance(doer->transform()->position(), {5, 0, 5}), 1e-4f);
}

// On game loaded: at the first physics step after creation and again after every reset.
TEST_F(SimpleDo3000Test, GameLoadedActsOnTheFirstStepAndAfterEveryReset) {
    SimpleDo3000* doer = Make(R"("_doType": "DoColor", "_color": [1, 0, 0, 1], "_doEventType": 32)", "", cRenderer);
    EXPECT_FALSE(doer->HasDone());
    vb::Engine::Step();
    EXPECT_TRUE(doer->HasDone());
    EXPECT_EQ(ColourOf(doer), vb::Color(1, 0, 0, 1));
    vb::Engine::StepFrames(3);
    EXPECT_EQ(ColourOf(doer), vb::Color(1, 0, 0, 1)) << "once per attempt";
    game->OnResetGame.Invoke();
    EXPECT_EQ(ColourOf(doer), vb::Color(0, 0, 1, 1));
    vb::Engine::Step();
    EXPECT_EQ(ColourOf(doer), vb::Color(1, 0, 0, 1));
}

// On game begin: once when the attempt begins, through the event or through the per-step test.
TEST_F(SimpleDo3000Test, GameBeginActsOnceWhicheverWayItIsSeen) {
    game->SetGameInProgress(false);
    SimpleDo3000* doer = Make(R"("_doType": "DoColor", "_color": [1, 0, 0, 1], "_doEventType": 16)", "", cRenderer);
    vb::Engine::StepFrames(3);
    EXPECT_FALSE(doer->HasDone()) << "no attempt yet";
    game->OnGameBegin.Invoke();  // the event
    EXPECT_TRUE(doer->HasDone());
    game->SetGameInProgress(true);
    vb::Engine::StepFrames(3);  // and the step's test, which must not act again
    EXPECT_EQ(ColourOf(doer), vb::Color(1, 0, 0, 1));
    game->OnResetGame.Invoke();
    vb::Engine::Step();  // in progress: the step's test acts
    EXPECT_EQ(ColourOf(doer), vb::Color(1, 0, 0, 1));
    game->OnGameBegin.Invoke();
    EXPECT_EQ(ColourOf(doer), vb::Color(1, 0, 0, 1)) << "not a second time";
}

// A contact by an object that has both a listed tag and a layer in the mask acts once; neither, never.
TEST_F(SimpleDo3000Test, AContactMatchingTagAndLayerActsOnce) {
    int layer = vb::Layers::NameToLayer("CharacterRagdoll");
    ASSERT_GT(layer, 0);
    SimpleDo3000* doer = Make(R"("_doType": "DoColor", "_color": [1, 0, 0, 1], "_doEventType": 6, "_tags": ["Crate"],
                                 "_layers": )" + std::to_string(1 << layer),
                              "", cRenderer);
    auto* stranger = vb::GameObject::Create("Stranger")->AddComponent<vb::BoxCollider>();
    doer->OnTriggerEnter(stranger);
    EXPECT_FALSE(doer->HasDone());
    auto* both = vb::GameObject::Create("Both");
    both->SetTag("Crate");
    both->SetLayer(layer);
    doer->OnTriggerEnter(both->AddComponent<vb::BoxCollider>());
    EXPECT_TRUE(doer->HasDone());
    EXPECT_EQ(ColourOf(doer), vb::Color(1, 0, 0, 1)) << "one toggle, not two";
    EXPECT_TRUE(doer->ContainsTag("Crate"));
    EXPECT_FALSE(doer->ContainsTag("crate"));
    EXPECT_TRUE(doer->ContainsLayer(layer));
    EXPECT_FALSE(doer->ContainsLayer(31));
}

// A continuous force whose end time on the component clock (2 s) has passed when it starts (3 s after
// the reset) is applied for exactly one physics step.
TEST_F(SimpleDo3000Test, ALateContinuousForceIsAppliedForOneStep) {
    AddInLevelScreen();
    SimpleDo3000* doer = Make(
        R"("_doType": "DoRigidbody", "_doEventType": 64, "_rigidbodyToEffect": 1, "_doRigidbodyType": 2,
           "_forceToAdd": [6, 0, 0], "_timeToAddForceFor": 2, "_forceMode": "Force", "_useWorldSpace": true)",
        "", R"(, {"type": "Rigidbody", "mass": 2, "useGravity": false}, {"type": "SphereCollider", "radius": 0.5})");
    auto* body = doer->GetComponent<vb::Rigidbody>();
    game->OnResetGame.Invoke();
    StepSeconds(3.0f);
    EXPECT_NEAR(doer->ClockTime(), 3.0f, 0.02f);
    Hold(true);  // the tap starts the force
    EXPECT_TRUE(doer->AddingForce());
    vb::Engine::StepFrames(10);
    EXPECT_FALSE(doer->AddingForce());
    const float step = vb::Time::fixedDeltaTime();
    EXPECT_NEAR(body->velocity().x, 6.0f / 2.0f * step, 1e-4f) << "one step of F/m";
}

// A continuous force from the reset runs until the clock reaches its end time, step by step.
TEST_F(SimpleDo3000Test, AContinuousForceRunsUntilTheClockReachesItsEnd) {
    AddInLevelScreen();
    SimpleDo3000* doer = Make(
        R"("_doType": "DoRigidbody", "_doEventType": 64, "_rigidbodyToEffect": 1, "_doRigidbodyType": 2,
           "_forceToAdd": [0, 0, 1], "_timeToAddForceFor": 0.5, "_forceMode": "VelocityChange")",
        R"(, "rotation": [0, 90, 0])", R"(, {"type": "Rigidbody", "mass": 2, "useGravity": false})");
    auto* body = doer->GetComponent<vb::Rigidbody>();
    game->OnResetGame.Invoke();
    Hold(true);
    StepSeconds(1.0f);
    // Steps from the one after the tap up to the one where the clock reaches 0.5 s: the object's forward
    // is world x (local axes).
    int steps = static_cast<int>(std::lround(0.5f / vb::Time::fixedDeltaTime())) - 1;
    EXPECT_NEAR(body->velocity().x, static_cast<float>(steps), 1.01f);
    EXPECT_NEAR(body->velocity().z, 0.0f, 1e-3f);
}

// A one-off push and the reset of a body: constraints, velocities, pose and kinematic switch come back.
TEST_F(SimpleDo3000Test, ABodyActionAndItsReset) {
    SimpleDo3000* doer = Make(
        R"("_doType": "DoRigidbody", "_doEventType": 32, "_rigidbodyToEffect": 1, "_doRigidbodyType": 6,
           "_forceToAdd": [0, 4, 0], "_addForceOnce": true, "_torqueToAdd": [0, 0, 1], "_takeOffConstraints": true,
           "_useWorldSpace": true)",
        R"(, "position": [1, 2, 3])",
        R"(, {"type": "Rigidbody", "mass": 2, "useGravity": false, "isKinematic": true, "constraints": "FreezeAll"},
            {"type": "BoxCollider", "size": [1, 1, 1]})");
    auto* body = doer->GetComponent<vb::Rigidbody>();
    vb::Engine::StepFrames(10);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_EQ(body->constraints(), vb::RigidbodyConstraints::None);
    EXPECT_NEAR(body->velocity().y, 2.0f, 1e-3f) << "impulse 4 on mass 2";
    EXPECT_GT(body->transform()->position().y, 2.1f);
    EXPECT_GT(body->angularVelocity().magnitude(), 0.0f);
    game->OnResetGame.Invoke();
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(body->constraints(), vb::RigidbodyConstraints::FreezeAll);
    EXPECT_EQ(body->velocity(), Vector3::zero());
    EXPECT_LT(Vector3::Distance(body->transform()->position(), {1, 2, 3}), 1e-4f);
}

// A non-continuous tween waits `_secondsBeforeRepeating` before it starts until the first reset, and
// starts at once after it; a continuous one keeps its wait.
TEST_F(SimpleDo3000Test, TheRepeatDelayHoldsUntilTheFirstReset) {
    auto moves = [&](bool continuous) {
        return Make(std::string(R"("_doType": "DoTransform", "_doEventType": 32, "_doTransformType": 2,
           "_offsetToMoveTo": [1, 0, 0], "_timeToReachTarget": 0.1, "_useWorldSpace": true,
           "_secondsBeforeRepeating": 0.5, "_doContinuous": )") + (continuous ? "true" : "false"));
    };
    SimpleDo3000* once = moves(false);
    SimpleDo3000* looping = moves(true);
    StepSeconds(0.3f);
    EXPECT_NEAR(once->transform()->position().x, 0.0f, 1e-4f) << "still waiting";
    StepSeconds(0.4f);
    EXPECT_GT(once->transform()->position().x, 0.5f);
    game->OnResetGame.Invoke();
    EXPECT_EQ(once->SecondsBeforeRepeating(), 0.0f);
    EXPECT_EQ(looping->SecondsBeforeRepeating(), 0.5f);
    EXPECT_NEAR(once->transform()->position().x, 0.0f, 1e-4f);
    StepSeconds(0.2f);
    EXPECT_NEAR(once->transform()->position().x, 1.0f, 1e-3f) << "no wait after the reset";
    EXPECT_NEAR(looping->transform()->position().x, 0.0f, 1e-4f) << "the continuous one still waits";
}

// The move runs in the physics step by default: its tween carries the object's id and the reset kills it.
TEST_F(SimpleDo3000Test, TweensCarryTheObjectsIdAndTheResetKillsThem) {
    SimpleDo3000* doer = Make(R"("_doType": "DoTransform", "_doEventType": 32, "_doTransformType": 14,
           "_offsetToMoveTo": [1, 0, 0], "_timeToReachTarget": 2, "_rotationAmount": [0, 360, 0],
           "_timeToReachRotation": 2, "_scaleToAdd": [1, 1, 1], "_timeToReachScale": 2, "_useWorldSpace": true)");
    vb::Engine::Step();
    for (const char* id : {"DoMoveTransform", "DoRotation", "DoScale"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(doer->TweenId(id), std::string(id) + std::to_string(doer->gameObject()->GetInstanceID()));
        EXPECT_TRUE(vb::Tween::IsTweening(doer->TweenId(id)));
    }
    StepSeconds(1.0f);  // 61 steps in all
    EXPECT_NEAR(doer->transform()->eulerAngles().y, 360.0f * 61.0f / 120.0f, 0.5f)
        << "a whole turn, half way: the long way round";
    game->OnResetGame.Invoke();
    for (const char* id : {"DoMoveTransform", "DoRotation", "DoScale"}) EXPECT_FALSE(vb::Tween::IsTweening(doer->TweenId(id)));
    EXPECT_EQ(doer->transform()->localScale(), Vector3::one());
    EXPECT_LT(vb::Quaternion::Angle(doer->transform()->rotation(), vb::Quaternion::identity()), 1e-3f);
}

// Following a spline starts on the action; the reset stops it and puts the follower back at the start.
TEST_F(SimpleDo3000Test, FollowingASplineStartsAndTheResetRewinds) {
    SimpleDo3000* doer = Make(R"("_doType": "DoFollowSpline", "_doEventType": 4, "_splineFollower": 20)", "", "",
                              R"(, {"id": 2, "name": "Rider", "components": [{"type": "SplineFollower", "id": 20,
                                   "_spline": 30, "_speed": 4}]},
                                 {"id": 3, "name": "Track", "components": [{"type": "LevelSpline", "id": 30,
                                   "_splineComptuter": {"points": [[0, 0, 0], [0, 0, 10]]}}]})");
    vb::GameObject* rider = Find("Rider");
    vb::Engine::StepFrames(5);
    EXPECT_LT(rider->transform()->position().z, 1e-4f) << "still before the action";
    doer->Do();
    EXPECT_TRUE(doer->HasDone());
    StepSeconds(1.0f);
    EXPECT_NEAR(rider->transform()->position().z, 4.0f, 0.3f) << "4 units a second along the track";
    game->OnResetGame.Invoke();
    EXPECT_LT(Vector3::Distance(rider->transform()->position(), Vector3::zero()), 1e-4f);
    StepSeconds(0.5f);
    EXPECT_LT(rider->transform()->position().z, 1e-4f) << "following again only after the next action";
}

// The clip action plays its clip at its speed and goes back to the idle clip on the next frame; the
// switch-off action turns the clip player and its animator off, and the reset turns them on again.
TEST_F(SimpleDo3000Test, ClipActionsAndTheirReset) {
    SimpleDo3000* doer = Make(R"("_doType": "DoAnimation", "_doEventType": 4, "_clipPlayer": 1,
        "_idleAnimation": "BreathingIdle", "_animationClipToDo": "Celebrate", "_idleSpeed": 0.5, "_animationSpeed": 2)",
                              "", R"(, {"type": "ClipPlayer"})");
    auto* player = doer->GetComponent<vb::ClipPlayer>();
    vb::Engine::Step();
    ASSERT_NE(player->current(), nullptr);
    EXPECT_EQ(player->current()->clip()->name(), "BreathingIdle") << "idle before the action";
    EXPECT_FLOAT_EQ(player->current()->speed(), 0.5f);
    doer->Do();
    EXPECT_EQ(player->current()->clip()->name(), "Celebrate");
    EXPECT_FLOAT_EQ(player->current()->speed(), 2.0f);
    vb::Engine::StepFrames(2);
    EXPECT_EQ(player->current()->clip()->name(), "BreathingIdle") << "back to idle";

    SimpleDo3000* off = Make(R"("_doType": "DoAnimation", "_doEventType": 4, "_clipPlayer": 1,
        "_idleAnimation": "BreathingIdle", "_turnOffClipPlayerOnDo": true)", "", R"(, {"type": "ClipPlayer"})");
    auto* offPlayer = off->GetComponent<vb::ClipPlayer>();
    vb::Engine::Step();
    off->Do();
    EXPECT_FALSE(offPlayer->enabled());
    EXPECT_FALSE(offPlayer->animator()->enabled());
    game->OnResetGame.Invoke();
    EXPECT_TRUE(offPlayer->enabled());
    EXPECT_TRUE(offPlayer->animator()->enabled());
}

// A sound from the object's own source: a missing source is said and added; the sound plays with the
// action and fades out after the longest duration; the reset gives the source its volume back.
TEST_F(SimpleDo3000Test, SoundFromTheObjectsOwnSource) {
    vb::LogCapture log;
    SimpleDo3000* silent = Make(R"("_doType": "DoColor", "_doEventType": 4, "_playSoundFromAudioSource": true)", "",
                                cRenderer);
    EXPECT_EQ(log.Count("No Audio Source on SimpleDo 3000 on Doer", vb::LogLevel::Error), 1);
    ASSERT_NE(silent->GetComponent<vb::AudioSource>(), nullptr) << "added";
    silent->Do();
    vb::Engine::Step();
    EXPECT_EQ(log.Count("No Audio Clip passed into Audio Source on Doer", vb::LogLevel::Error), 1);

    SimpleDo3000* doer = Make(R"("_doType": "DoColor", "_doEventType": 4, "_playSoundFromAudioSource": true,
        "_stopSoundOnceDone": true, "_timeToReachRotation": 0.5)", "",
                              std::string(cRenderer) + R"(, {"type": "AudioSource", "clip": "boing", "volume": 0.8})");
    auto* source = doer->GetComponent<vb::AudioSource>();
    doer->Do();
    vb::Engine::Step();
    EXPECT_TRUE(source->isPlaying());
    StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(source->volume(), 0.8f) << "not before the longest duration";
    StepSeconds(0.7f);
    EXPECT_NEAR(source->volume(), 0.0f, 1e-4f) << "faded out over half a second";
    game->OnResetGame.Invoke();
    EXPECT_FLOAT_EQ(source->volume(), 0.8f);
}

// The design aid draws what the component would do only while the debug switch is on.
TEST_F(SimpleDo3000Test, TheDesignAidDrawsItsTargetsWhenSwitchedOn) {
    SimpleDo3000* pusher = Make(R"("_doType": "DoRigidbody", "_doEventType": 4, "_rigidbodyToEffect": 1,
        "_doRigidbodyType": 6, "_forceToAdd": [0, 2, 0], "_torqueToAdd": [1, 0, 0])", "",
                                R"(, {"type": "Rigidbody", "useGravity": false})");
    SimpleDo3000* mover = Make(R"("_doType": "DoTransform", "_doEventType": 4, "_doTransformType": 2,
        "_offsetToMoveTo": [0, 0, 3])");
    EXPECT_EQ(pusher->DrawTargets(), 4);
    EXPECT_EQ(mover->DrawTargets(), 3);
    DebugConfig* debug = ConfigFinder::Instance()->DebugConfig();
    const bool was = debug->DrawSimpleDoTargets;
    debug->DrawSimpleDoTargets = false;
    vb::Draw::Clear();
    vb::Engine::Step();
    EXPECT_EQ(vb::Draw::lineCount(), 0);
    EXPECT_EQ(vb::Draw::labelCount(), 0);
    debug->DrawSimpleDoTargets = true;
    vb::Engine::Step();
    EXPECT_GT(vb::Draw::lineCount(), 0);
    EXPECT_EQ(vb::Draw::labelCount(), 2) << "\"Force Direction\" and \"Torque Axis\"";
    debug->DrawSimpleDoTargets = was;
}

// Missing references are reported with their texts; the data check names the fields.
TEST_F(SimpleDo3000Test, MissingReferencesAreReported) {
    vb::LogCapture log;
    SimpleDo3000* doer = Make(R"("_doType": "DoRigidbody", "_doEventType": 32)");
    EXPECT_EQ(log.Count("SimpleDo3000 does not compute. No rigidbody passed in on Doer", vb::LogLevel::Error), 1);
    vb::Engine::Step();
    EXPECT_EQ(log.Count("SimpleDo3000 does not compute. No rigidbody passed in on Doer", vb::LogLevel::Error), 2);
    std::vector<std::string> problems;
    doer->CheckData(problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "field '_rigidbodyToEffect': no rigid body set");
    problems.clear();
    Make(R"("_doType": "DoFollowSpline")")->CheckData(problems);
    EXPECT_EQ(problems.size(), 2u) << "no event, no follower";
}

}  // namespace
}  // namespace Pellow::test
