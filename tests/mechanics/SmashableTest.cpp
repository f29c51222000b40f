/*
 * Drives breakable objects through real physics steps and checks what breaks them, what breaking
 * does and what a reset puts back. Most of the scenes come from a saved fixture, while the event
 * flag cases build bare targets in code and set their fields through the same serializer a scene
 * file uses. Contacts come from balls dropped under gravity, dunks from a flag on the player's
 * character. The fixture's `game` supplies the reset event that opens a new attempt, so several
 * tests invoke it first and again later to see the state cleared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character/Character.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneFile.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "gameflow/LevelGoal.h"
#include "gameflow/PlayerController.h"
#include "gameflow/XYInputHandler.h"
#include "mechanics/Smashable.h"
#include "mechanics/SmashableShard.h"
#include "tests/mechanics/MechanicsFixture.h"

namespace Pellow::test {
namespace {

using vb::Vector3;

// Sets saved fields of a component as a scene file would.
bool ReadFields(vb::Component* component, const vb::Json& fields) {
    // The reader keeps its own error state, so a wrongly typed or rejected field shows up in the
    // result here and callers assert on it before relying on the new values.
    vb::FieldIO io = vb::FieldIO::Reader(fields, "test");
    component->Serialize(io);
    return io.ok();
}

// Both helpers only set the scene up. Nothing moves or touches until the test itself steps the
// engine, so a test can still change a ball or the wall after getting it.
class SmashableTest : public MechanicsFixture {
protected:
    // The wall of the fixture: a frozen body with a level goal, a burst, and pieces around its centre.
    Smashable* Wall() {
        // The fixture has to be loaded before the lookup, since "Wall" exists only once the scene
        // does. Call this once per test and use Find for the other objects in the scene.
        LoadFixture("SmashWall.json");
        return Find("Wall")->GetComponent<Smashable>();
    }
    // A ball tagged "Player" dropped from above `at`; with `trigger` it passes through as a trigger.
    static vb::GameObject* DropBall(const Vector3& at, bool trigger, const std::string& tag = "Player") {
        vb::GameObject* ball = vb::GameObject::Create("Ball");
        ball->SetTag(tag);
        // The start is 2 units above `at`, added to any offset the caller has already put in: a
        // caller passing the wall's position plus 1.5 gets a ball 3.5 units above the wall.
        ball->transform()->SetPosition(at + Vector3(0, 2, 0));
        ball->AddComponent<vb::Rigidbody>();
        ball->AddComponent<vb::SphereCollider>()->SetIsTrigger(trigger);
        return ball;
    }
};

// The flags combine as bits: 2 answers solid collisions, 4 answers triggers and 8 answers dunks,
// so 14 (2 + 4 + 8) takes either kind of contact.
TEST_F(SmashableTest, EventFlagsChooseBetweenCollisionsTriggersAndDunks) {
    struct Row {
        int flags;
        bool trigger;
        bool smashed;
    };
    // Flags 2 and 4 are each tried with both kinds of contact, so a match and a mismatch are
    // covered. The last row shows that a plain collision does not count as a dunk.
    const Row rows[] = {{2, false, true}, {2, true, false}, {4, false, false},
                        {4, true, true},  {14, false, true}, {14, true, true}, {8, false, false}};
    int i = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "flags " << row.flags << (row.trigger ? " trigger" : " collision"));
        // Earlier targets and balls stay in the scene, so each row gets its own place 6 units
        // along x: 0, 6, 12 and so on up to 36. With boxes 2 units wide, a ball meets only its own
        // target.
        const Vector3 at(static_cast<float>(i++) * 6, 0, 0);
        vb::GameObject* go = vb::GameObject::Create("Target");
        go->transform()->SetPosition(at);
        // The target stays inactive until its body, collider and fields are in place, so it does
        // not start running with default flags or an empty tag list.
        go->SetActive(false);
        auto* body = go->AddComponent<vb::Rigidbody>();
        // Frozen and without gravity, the target stays at `at` for the whole second, and the
        // falling ball is what brings the two together.
        body->SetConstraints(vb::RigidbodyConstraints::FreezeAll);
        body->SetUseGravity(false);
        go->AddComponent<vb::BoxCollider>()->SetSize({2, 1, 2});
        auto* smashable = go->AddComponent<Smashable>();
        vb::Json fields = {{"_smashEventType", row.flags}, {"_tags", {"Player"}}};
        ASSERT_TRUE(ReadFields(smashable, fields));
        go->SetActive(true);
        DropBall(at, row.trigger);
        StepSeconds(1.0f);
        EXPECT_EQ(smashable->HasBeenSmahed(), row.smashed);
    }
}

TEST_F(SmashableTest, TagsAndLayersMatchButLayer31Never) {
    Smashable* wall = Wall();
    EXPECT_TRUE(wall->ContainsTag("Player"));
    EXPECT_FALSE(wall->ContainsTag("player")) << "exact and case-sensitive";
    EXPECT_TRUE(wall->ContainsLayer(vb::Layers::NameToLayer("CharacterRagdoll")));
    EXPECT_FALSE(wall->ContainsLayer(0));
    // As a 32-bit mask, -1 has every bit set, including bit 31. Layer 30 therefore matches and
    // layer 31 would too by bits alone, which makes the refusal below a property of the matching
    // code and not of the mask.
    vb::Json all = {{"_layers", -1}};
    ASSERT_TRUE(ReadFields(wall, all));
    EXPECT_TRUE(wall->ContainsLayer(30));
    EXPECT_FALSE(wall->ContainsLayer(31)) << "the sign bit never matches";
    // A body on a listed layer with an unlisted tag smashes it.
    vb::GameObject* ball = DropBall(wall->transform()->position() + Vector3(0, 1, 0), false, "Untagged");
    // The layer is changed before the first step, so the contact already sees it. The mask is
    // still -1 from above, which leaves the tag as the part that does not match.
    ball->SetLayer(vb::Layers::NameToLayer("CharacterRagdoll"));
    StepSeconds(1.0f);
    EXPECT_TRUE(wall->HasBeenSmahed());
}

TEST_F(SmashableTest, SmashShootsThePiecesCompletesTheGoalAndHappensOncePerAttempt) {
    Smashable* wall = Wall();
    game->OnResetGame.Invoke();
    auto* particles = Find("WallBurst")->GetComponent<vb::ParticleSystem>();
    auto* goal = wall->GetComponent<LevelGoal>();
    ASSERT_FALSE(particles->isPlaying());
    DropBall(wall->transform()->position() + Vector3(0, 1.5f, 0), false);
    vb::GameObject* centre = Find("WallCentre");
    // Stepping stops on the first frame that reports the smash, so the pieces are measured right
    // after the push and before they can hit anything. The limit of 120 frames keeps a missed
    // contact from looping for ever, and the assertion after the loop reports that case.
    for (int i = 0; i < 120 && !wall->HasBeenSmahed(); ++i) vb::Engine::Step();
    ASSERT_TRUE(wall->HasBeenSmahed());
    EXPECT_TRUE(goal->IsComplete());
    EXPECT_TRUE(particles->isPlaying());
    EXPECT_TRUE(Find("Wall")->GetComponent<vb::BoxCollider>()->isTrigger()) << "the wall no longer blocks";
    // The push becomes velocity, and gravity starts to show, only when physics runs again, so one
    // more step is needed before reading the bodies.
    vb::Engine::Step();
    // Pieces level with the centre fly straight out from it at exactly the mean force (spread 0), mass 2.
    for (const char* name : {"PieceLeft", "PieceRight"}) {
        SCOPED_TRACE(name);
        vb::GameObject* piece = Find(name);
        auto* body = piece->GetComponent<vb::Rigidbody>();
        EXPECT_FALSE(body->isKinematic());
        EXPECT_TRUE(body->useGravity());
        Vector3 out = piece->transform()->position() - centre->transform()->position();
        Vector3 v = body->velocity();
        // Only x and z are compared because gravity is already changing y. A push of 4 on a mass
        // of 2 gives a speed of 4 / 2 = 2.
        EXPECT_NEAR(Vector3(v.x, 0, v.z).magnitude(), 4.0f / 2.0f, 1e-3f);
        // The length check above would also pass for a piece pulled inwards; a positive dot
        // product rules that out.
        EXPECT_GT(Vector3::Dot(Vector3(v.x, 0, v.z), Vector3(out.x, 0, out.z)), 0) << "away from the centre";
    }
    // The piece at the centre gets no push but is let go and falls.
    auto* middle = Find("PieceMiddle")->GetComponent<vb::Rigidbody>();
    EXPECT_FALSE(middle->isKinematic());
    EXPECT_NEAR(Vector3(middle->velocity().x, 0, middle->velocity().z).magnitude(), 0, 1e-4f);
    EXPECT_LT(middle->velocity().y, 0);

    // A second contact does nothing: no new burst.
    particles->Stop(true);
    // The burst was stopped just before this, so if it is playing after the next second, the
    // second contact must have started it.
    DropBall(wall->transform()->position() + Vector3(0, 1.5f, 0), false);
    StepSeconds(1.0f);
    EXPECT_FALSE(particles->isPlaying());
    // Smash called directly runs again: the burst again, the pieces shot again.
    const Vector3 before = Find("PieceLeft")->GetComponent<vb::Rigidbody>()->velocity();
    // The once per attempt rule guards contacts and not this method, so a caller that wants a
    // single smash has to check for itself.
    wall->Smash();
    vb::Engine::Step();
    EXPECT_TRUE(particles->isPlaying());
    const Vector3 after = Find("PieceLeft")->GetComponent<vb::Rigidbody>()->velocity();
    // The difference of the two velocities isolates the second push, again 4 / 2 = 2. One step of
    // gravity at 9.81 and 1/60 s adds about 0.16, so even a push pointing straight down stays
    // within the tolerance of 0.2.
    EXPECT_NEAR((after - before).magnitude(), 2.0f, 0.2f) << "a second push of the mean force (and a step of gravity)";
}

TEST_F(SmashableTest, ResetPutsEverythingBackAndFreezesTheOwnBodyFully) {
    Smashable* wall = Wall();
    auto* own = Find("Wall")->GetComponent<vb::Rigidbody>();
    auto* extra = Find("Beam")->GetComponent<vb::Rigidbody>();
    // This has to be read before the first reset, because a reset replaces the placed constraints
    // with a full freeze.
    ASSERT_EQ(own->constraints(), vb::RigidbodyConstraints::FreezePositionY) << "as placed";
    game->OnResetGame.Invoke();
    vb::GameObject* piece = Find("PieceLeft");
    const Vector3 piecePosition = piece->transform()->position();
    const Vector3 wallPosition = wall->transform()->position();
    wall->Smash();
    // The beam is released inside the call itself, so no step is needed before this check.
    EXPECT_EQ(extra->constraints(), vb::RigidbodyConstraints::None);
    StepSeconds(0.5f);
    // Without real movement first, the later check that the piece is back in place would pass even
    // if the reset did nothing.
    ASSERT_GT(Vector3::Distance(piece->transform()->position(), piecePosition), 0.3f);
    game->OnResetGame.Invoke();
    EXPECT_FALSE(wall->HasBeenSmahed());
    EXPECT_EQ(own->constraints(), vb::RigidbodyConstraints::FreezeAll) << "fully frozen, whatever it was placed with";
    EXPECT_EQ(extra->constraints(), vb::RigidbodyConstraints::FreezeRotation) << "its constraints at creation";
    EXPECT_FALSE(Find("Wall")->GetComponent<vb::BoxCollider>()->isTrigger());
    EXPECT_LT(Vector3::Distance(wall->transform()->position(), wallPosition), 1e-4f);
    auto* body = piece->GetComponent<vb::Rigidbody>();
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(body->useGravity());
    EXPECT_LT(Vector3::Distance(piece->transform()->position(), piecePosition), 1e-4f);
    // A piece put back with leftover velocity or with gravity still on would look right at first
    // and then drift, so its place is checked again after ten frames.
    vb::Engine::StepFrames(10);
    EXPECT_LT(Vector3::Distance(piece->transform()->position(), piecePosition), 1e-4f) << "and stays there";
}

TEST_F(SmashableTest, DunkSmashesOnTheFrameAfterAndOncePerAttempt) {
    Smashable* wall = Wall();
    // With only the dunk bit set, contacts cannot cause the smash, so the result below comes from
    // the character's flag.
    vb::Json fields = {{"_smashEventType", 8}};
    ASSERT_TRUE(ReadFields(wall, fields));
    auto* figure = vb::GameObject::Create("Figure")->AddComponent<Character>();
    figure->Init(true, "Player");
    vb::GameObject* playerObject = vb::GameObject::Create("PlayerController");
    playerObject->AddComponent<XYInputHandler>();
    playerObject->AddComponent<PlayerController>()->SetCharacter(figure);
    game->OnResetGame.Invoke();
    // A step with the player in place but no dunk shows that being in the scene is not enough to
    // break the wall.
    vb::Engine::Step();
    ASSERT_FALSE(wall->HasBeenSmahed());
    figure->SetHasDunked(true);
    vb::Engine::Step();
    EXPECT_TRUE(wall->HasBeenSmahed());
    auto* particles = Find("WallBurst")->GetComponent<vb::ParticleSystem>();
    particles->Stop(true);
    // Nothing in the test lowers the dunk flag, so the wall has five more frames in which it could
    // react to it. The burst was stopped first to make a repeat visible.
    vb::Engine::StepFrames(5);
    EXPECT_FALSE(particles->isPlaying()) << "not again in the same attempt";
    game->OnResetGame.Invoke();
    // No step runs between the reset and this check, so it covers the clearing alone and not what
    // a flag left raised would do next.
    EXPECT_FALSE(wall->HasBeenSmahed());
}

// A designer's wall with pieces but no centre: the data check names it, and in play the pieces are only let
// go, never shot from a point that is not there.
TEST_F(SmashableTest, PiecesWithoutACentrePointAreReportedAndNeverShot) {
    const std::string file = vb::test::FixturePath("mechanics/SmashWallNoCentre.json");
    auto problems = vb::SceneFile::Check(file);
    // One message must contain all three parts. Together with the count of one below, this means
    // the missing centre is the only thing reported.
    bool named = false;
    for (const std::string& p : problems)
        named |= p.find("'Wall'") != std::string::npos && p.find("Smashable") != std::string::npos &&
                 p.find("field '_explosionCentrePoint'") != std::string::npos;
    EXPECT_TRUE(named) << "the check names the object, the component and the field";
    EXPECT_EQ(problems.size(), 1u);
    // The complete wall serves as the control: the same check reports nothing when the centre is
    // set.
    EXPECT_TRUE(vb::SceneFile::Check(vb::test::FixturePath("mechanics/SmashWall.json")).empty());

    // Capture begins before the scene loads, so the warning is caught whether it is logged on
    // loading, on the reset or on the smash.
    vb::LogCapture log;
    LoadFixture("SmashWallNoCentre.json");
    Smashable* wall = Find("Wall")->GetComponent<Smashable>();
    game->OnResetGame.Invoke();
    wall->Smash();
    vb::Engine::Step();
    auto* piece = Find("PieceLeft")->GetComponent<vb::Rigidbody>();
    EXPECT_FALSE(piece->isKinematic()) << "let go";
    EXPECT_NEAR(Vector3(piece->velocity().x, 0, piece->velocity().z).magnitude(), 0, 1e-4f) << "not shot";
    EXPECT_TRUE(log.Contains("has pieces but no explosion centre point", vb::LogLevel::Warning));
    // A missing centre costs only the push. The goal is still completed, so the level can be
    // finished.
    EXPECT_TRUE(wall->GetComponent<LevelGoal>()->IsComplete());
}

}  // namespace
}  // namespace Pellow::test
