/*
 * Puts a player's figure in mid-flight and checks what ends its attempt: direct kills, contacts
 * with tagged volumes, a win and a pickup. Most tests build a volume far away and call
 * OnTriggerEnter by hand, so that exactly one contact happens; one test lets the physics engine
 * find the contact. A player's kill reaches the GameController after a delay and ends the game in
 * progress. Tests that kill repeatedly therefore reset the figure, put the game back in progress
 * and fly again before the next kill.
 */
#include "character/CharacterCollider.h"
#include "character/CharacterUtils.h"
#include "engine/core/Log.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/config/CannonConfig.h"
#include "foundation/config/GameConfig.h"
#include "gameflow/GameController.h"
#include "tests/character/HandoffFakes.h"
#include "tests/character/RigFixture.h"

namespace Pellow::test {
namespace {

// A player's figure in a game in progress, flying 0.2 s after its jump.
class CharacterDeathTest : public RigFixture {
protected:
    void SetUp() override {
        RigFixture::SetUp();
        game = vb::GameObject::Create("Game")->AddComponent<GameController>();
        EquipAndReset();
        character->Init(true, "Player");
        character->Reset(figure->transform());
        game->SetGameInProgress(true);
        Fly();
    }
    // Sets the jumped flag and lets 12 frames pass without launching the figure, which is enough
    // for the rules that ask whether it is in the air.
    void Fly() {
        character->SetJumped(true);
        vb::Engine::StepFrames(12);
    }
    vb::Collider* Volume(const std::string& tag) {
        vb::GameObject* o = vb::GameObject::Create(tag);
        o->SetTag(tag);
        o->transform()->SetPosition({50, 50, 50});  // clear of the figure: only the contacts the test makes
        auto* box = o->AddComponent<vb::BoxCollider>();
        // A trigger reports contacts without pushing the figure, so a hand-made contact leaves its
        // motion to the code under test.
        box->SetIsTrigger(true);
        return box;
    }
    // Frames until the game controller hears of the failure (-1: not within `frames`).
    int FramesUntilFailure(int frames) {
        for (int i = 1; i <= frames; ++i) {
            vb::Engine::Step();
            // The failure is seen as the in-progress flag dropping, so the game must be in
            // progress on entry; otherwise the first step would already count as a failure and
            // return 1.
            if (!game->IsGameInProgress()) return i;
        }
        return -1;
    }
    GameController* game = nullptr;
};

TEST_F(CharacterDeathTest, KillIsRefusedOutsidePlayAfterLandingAfterTheDunkAndOnAVessel) {
    // Each row spoils one condition of an otherwise killable flight, and its `name` labels any
    // failure.
    struct Row {
        const char* name;
        std::function<void()> arrange;
    };
    FakeVessel* vessel = vb::GameObject::Create("Vessel")->AddComponent<FakeVessel>();
    for (const Row& row : {Row{"no game in progress", [&] { game->SetGameInProgress(false); }},
                           Row{"landed", [&] { character->SetLanded(true); }},
                           Row{"dunked", [&] { character->SetHasDunked(true); }},
                           Row{"on a vessel", [&] { rig->AttachToVessel(vessel); }}}) {
        SCOPED_TRACE(row.name);
        character->Reset(figure->transform());
        // The vessel is shared by all rows, so a leftover attachment is undone here and the vessel
        // row may stand anywhere in the table.
        if (rig->IsAttachedToVessel()) rig->DetachFromVessel();
        game->SetGameInProgress(true);
        Fly();
        // Comes after Fly, so that the row's condition is the last thing changed before the kill.
        row.arrange();
        vb::LogCapture log;
        character->Kill(InjuryType::Head, 0);
        EXPECT_TRUE(character->Alive());
        EXPECT_EQ(log.Count("Character died", vb::LogLevel::Info), 0);
    }
}

// Delay 0 reports on the next frame, delay 1 one second later; only the player's figure reports.
TEST_F(CharacterDeathTest, FailureIsReportedAfterTheDelayForThePlayerOnly) {
    struct Row {
        bool player;
        float delay;
        int expectedFrames;  // at 60 frames a second
    };
    for (Row row : {Row{true, 0, 1}, Row{true, 1, 60}, Row{false, 0, -1}, Row{false, 1, -1}}) {
        SCOPED_TRACE(testing::Message() << "player " << row.player << " delay " << row.delay);
        character->Init(row.player, "Figure");
        character->Reset(figure->transform());
        // A player's kill in an earlier row has ended the game, so each row has to start it again.
        game->SetGameInProgress(true);
        Fly();
        vb::LogCapture log;
        character->Kill(InjuryType::Body, row.delay);
        EXPECT_FALSE(character->Alive());
        EXPECT_FALSE(character->Tucked());
        EXPECT_EQ(log.Count("Character died, type = Body", vb::LogLevel::Info), 1);
        // 90 frames reach well past the longest delay of 60, so -1 for a rival means that no
        // report came, not that it came late.
        int frames = FramesUntilFailure(90);
        if (row.expectedFrames > 0) {
            EXPECT_NEAR(frames, row.expectedFrames, 1);
            EXPECT_FLOAT_EQ(rig->Puppet()->muscleWeight(), 0.5f) << "the rig takes its killed state";
        } else {
            EXPECT_EQ(frames, -1);
        }
    }
}

// The collider sphere's rules: which contact kills, with which injury and how soon.
TEST_F(CharacterDeathTest, ColliderSphereContactTable) {
    // One contact with its settings and its expected outcome. In `framesToFailure`, 1 stands for
    // an immediate report, 60 for one after a second and -1 for none.
    struct Row {
        const char* name;
        const char* tag;
        bool tucked;
        bool easyTrampolines;
        bool angleOk;
        bool canEnterCannonTucked;
        bool noDeathSwitch;
        bool dies;
        InjuryType type;
        int framesToFailure;
        int bounced;  // hand-offs accepted (trampoline bounce or cannon seat)
    };
    // Tucked contacts that kill do so at once with a body injury, while wrong angles report a
    // second later. On trampolines the wrong angle gives a head injury in easy mode and a leg
    // injury in hard mode. The no-death switch turns that same hard-mode contact into an accepted
    // bounce.
    const Row rows[] = {
        {"tucked onto a hard trampoline", "Trampoline", true, false, true, false, false, true, InjuryType::Body, 1, 0},
        {"tucked onto an easy trampoline", "Trampoline", true, true, true, false, false, false, InjuryType::None, -1, 1},
        {"bad angle, easy trampoline", "Trampoline", false, true, false, false, false, true, InjuryType::Head, 60, 0},
        {"bad angle, hard trampoline", "Trampoline", false, false, false, false, false, true, InjuryType::Legs, 60, 0},
        {"bad angle, no-death switch", "Trampoline", false, false, false, false, true, false, InjuryType::None, -1, 1},
        {"tucked into a cannon", "Cannon", true, true, true, false, false, true, InjuryType::Body, 1, 0},
        {"tucked into a cannon that allows it", "Cannon", true, true, true, true, false, false, InjuryType::None, -1, 1},
        {"bad angle into a cannon", "Cannon", false, true, false, false, false, true, InjuryType::Head, 60, 0},
        {"level-fail volume", "LevelFail", false, true, true, false, false, true, InjuryType::Body, 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        character->Reset(figure->transform());
        game->SetGameInProgress(true);
        Fly();
        rig->ActivateRagdoll();
        if (row.tucked) character->Flip();
        // For the rows that do not flip, this also proves that Reset has cleared the tuck of an
        // earlier row.
        ASSERT_EQ(character->Tucked(), row.tucked);
        // The configuration objects are shared between rows, so both switches are written each
        // time and nothing carries over.
        ConfigFinder::Instance()->GameConfig()->UseEasyTrampolines = row.easyTrampolines;
        ConfigFinder::Instance()->CannonConfig()->CanEnterCannonWhileTucked = row.canEnterCannonTucked;
        CharacterCollider* sphere = character->Collider();
        ASSERT_NE(sphere, nullptr);
        sphere->SetNoDeathByTrampoline(row.noDeathSwitch);

        vb::Collider* volume = Volume(row.tag);
        // Both fakes are attached whatever the tag, so the tag has to decide which one is used;
        // for the fail volume neither may accept the figure.
        auto* trampoline = volume->gameObject()->AddComponent<FakeTrampoline>();
        trampoline->angleOk = row.angleOk;
        auto* cannon = volume->gameObject()->AddComponent<FakeCannon>();
        cannon->angleOk = row.angleOk;
        sphere->OnTriggerEnter(volume);

        EXPECT_EQ(!character->Alive(), row.dies);
        if (row.dies) {
            EXPECT_EQ(character->lastInjury(), row.type);
        }
        // No frame has passed since the contact, so a landing just recorded reads as almost zero.
        // The fake's own bounce counter would not serve here, because a deadly wrong-angle landing
        // raises it as well.
        const int trampolineLandings = character->TimeSinceLandingOnTrampoline() < 0.01f ? 1 : 0;
        EXPECT_EQ(trampolineLandings + cannon->ready, row.bounced);
        if (row.type == InjuryType::Head && std::string(row.tag) == "Trampoline") {
            EXPECT_EQ(rig->LastFailObjectName(), "Trampoline");
        }
        // The tolerance cannot blur survival and failure: FramesUntilFailure never returns 0, so
        // an expected -1 is met only by -1.
        EXPECT_NEAR(FramesUntilFailure(90), row.framesToFailure, 1);
        vb::DestroyImmediate(volume->gameObject());
    }
}

// A wrong-angle bounce kills, then throws the figure back with half the bounce.
TEST_F(CharacterDeathTest, BadTrampolineLandingThrowsTheFigureBackAtHalfTheBounce) {
    rig->ActivateRagdoll();
    vb::Collider* volume = Volume("Trampoline");
    auto* trampoline = volume->gameObject()->AddComponent<FakeTrampoline>();
    trampoline->angleOk = false;
    character->Collider()->OnTriggerEnter(volume);
    // The trampoline is asked for its bounce although the landing kills, because the throw back is
    // derived from it.
    EXPECT_EQ(trampoline->bounces, 1);
    for (vb::Rigidbody* body : rig->RagdollRigidbodies()) {
        // Read before any frame is stepped, so gravity has not yet altered the velocity and every
        // body must hold exactly half the bounce.
        EXPECT_LT((body->velocity() - trampoline->bounce * 0.5f).magnitude(), 1e-3f);
        EXPECT_TRUE(body->useGravity());
    }
}

TEST_F(CharacterDeathTest, HeadKillPlacesBothEffectsAndResetTakesThemBack) {
    auto* headVfx = vb::GameObject::Create("HeadVFX")->AddComponent<vb::ParticleSystem>();
    auto* impactVfx = vb::GameObject::Create("ImpactVFX")->AddComponent<vb::ParticleSystem>();
    // Both effects are stopped first, so that one found playing later can only have been started
    // by the kill.
    headVfx->Stop(true);
    impactVfx->Stop(true);
    character->SetEffects(nullptr, headVfx, impactVfx);
    rig->ActivateRagdoll();
    // The counter-case: a body injury must start neither effect.
    character->Kill(InjuryType::Body, 0);
    EXPECT_FALSE(headVfx->isPlaying());
    EXPECT_FALSE(impactVfx->isPlaying());

    character->Reset(figure->transform());
    Fly();
    game->SetGameInProgress(true);  // the body kill has failed the last attempt
    character->Kill(InjuryType::Head, 0);
    vb::Transform* head = rig->GetHeadTransform();
    EXPECT_TRUE(headVfx->isPlaying());
    EXPECT_EQ(headVfx->transform()->parent(), head);
    // The head effect becomes a child of the head and so follows it, offset 0.2 along the head's
    // negative x axis.
    EXPECT_LT((headVfx->transform()->localPosition() - vb::Vector3{-0.2f, 0, 0}).magnitude(), 1e-4f);
    EXPECT_TRUE(impactVfx->isPlaying());
    vb::Vector3 towardsPelvis = (rig->RagdollPelvis()->transform()->position() - head->position()).normalized();
    // The impact effect sits 0.75 beyond the head on the side away from the pelvis. With the
    // pelvis straight below, that is 0.75 above the head.
    vb::Vector3 expected = head->position() - towardsPelvis * 0.75f;
    EXPECT_LT((impactVfx->transform()->position() - expected).magnitude(), 1e-3f);

    character->Reset(figure->transform());
    EXPECT_FALSE(headVfx->isPlaying());
    // The effect must return to the figure, or it would stay on the head into the next attempt.
    EXPECT_EQ(headVfx->transform()->parent(), figure->transform());
}

TEST_F(CharacterDeathTest, WinAndPickupContacts) {
    vb::Collider* win = Volume("LevelWin");
    // The delay of 5 s keeps the failure from being reported yet, so the game is still in progress
    // when the win volume is entered.
    character->Kill(InjuryType::Body, 5);
    ASSERT_FALSE(character->Alive());
    vb::LogCapture log;
    character->OnTriggerEnter(win);
    EXPECT_TRUE(character->LevelComplete()) << "a win volume entered after death still wins";
    EXPECT_TRUE(game->IsLevelWon());
    EXPECT_EQ(log.Count("win lvl 1", vb::LogLevel::Info), 1);

    vb::Collider* coin = Volume("Collectable");
    auto* collectable = coin->gameObject()->AddComponent<FakeCollectable>();
    character->OnTriggerEnter(coin);
    // The second contact with the same pickup must not raise the count again.
    character->OnTriggerEnter(coin);
    EXPECT_TRUE(collectable->collected);
    EXPECT_EQ(character->Collected(), 1) << "a pickup counts once";
}

// Through the engine's own contacts: the sphere made for the figure meets a fail volume in flight.
TEST_F(CharacterDeathTest, FlyingIntoAFailVolumeKillsThroughTheColliderSphere) {
    // The figure is moved before Reset takes its transform as the starting place.
    figure->transform()->SetPosition({0, 3, 0});  // clear of the ground
    character->Reset(figure->transform());
    vb::Engine::StepFrames(5);
    Fly();
    vb::Collider* volume = Volume("LevelFail");
    volume->transform()->SetPosition({0, 4, 6});
    // The cast is valid because Volume makes a BoxCollider. The wall spans y from 1 to 7 and its
    // near face is at z = 5.5, across the figure's path.
    static_cast<vb::BoxCollider*>(volume)->SetSize({6, 6, 1});
    // Without gravity the figure flies level along z and cannot drop below the wall or hit the
    // ground first.
    vb::Physics::SetGravity({0, 0, 0});
    rig->ActivateRagdoll();
    rig->ShootRagdoll({0, 0, 8}, true);
    // Stops at the moment of death, so the position read below is where the kill happened; 90
    // frames cap a flight that misses.
    for (int i = 0; i < 90 && character->Alive(); ++i) vb::Engine::Step();
    EXPECT_FALSE(character->Alive());
    EXPECT_EQ(character->lastInjury(), InjuryType::Body);
    EXPECT_GT(rig->GetCenterOfMass().z, 4.0f) << "killed at the volume, not before";
}

TEST_F(CharacterDeathTest, PlayerFigureIsTheCameraSubject) {
    EXPECT_EQ(ICameraSubject::Current(), character);
    // Destroyed at once, not at the end of a frame, so the next line shows that the camera is not
    // left holding a pointer to a figure that is gone.
    vb::DestroyImmediate(figure);
    EXPECT_EQ(ICameraSubject::Current(), nullptr);
}

}  // namespace
}  // namespace Pellow::test
