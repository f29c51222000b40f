/*
 * Checks what surrounds a figure: the pool of computer-played rivals with their names and tags,
 * the arc shown while leaning, and the helpers for bounds and axis locks. The fixture builds a
 * controller template and hands it to the AIManager, from which the tests then draw rivals by
 * index. Tests set config values and positions, step the engine where a component updates per
 * frame, and compare with numbers worked out from the same inputs.
 */
#include <cmath>
#include <set>

#include "character/AIController.h"
#include "character/AIManager.h"
#include "character/CharacterDetails.h"
#include "character/CharacterLeanHelper.h"
#include "character/CharacterUtils.h"
#include "engine/core/Log.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "foundation/config/PlayerConfig.h"
#include "gameflow/GameController.h"
#include "tests/character/RigFixture.h"

namespace Pellow::test {
namespace {

class CharacterCompanionsTest : public RigFixture {
protected:
    void SetUp() override {
        RigFixture::SetUp();
        config = ConfigFinder::Instance()->PlayerConfig();
        manager = vb::GameObject::Create("AIManager")->AddComponent<AIManager>();
        // A fixed seed makes the random draws, such as those for names, the same on each run.
        manager->SetSeed(7);
        // The controller template: a controller over a figure with a name tag.
        controllerTemplate = vb::GameObject::Create("AITemplate");
        controllerTemplate->AddComponent<AIController>();
        // The controller sits on the root, the figure on its child and the tag below the figure.
        // The template is handed over only once this tree is complete.
        vb::GameObject* body = vb::GameObject::Create("AIFigure");
        body->transform()->SetParent(controllerTemplate->transform(), false);
        body->AddComponent<Character>();
        body->AddComponent<CharacterOutfit>();
        vb::GameObject* tag = vb::GameObject::Create("Tag");
        tag->transform()->SetParent(body->transform(), false);
        tag->AddComponent<CharacterDetails>();
        manager->SetControllerTemplate(controllerTemplate);
    }
    PlayerConfig* config = nullptr;
    AIManager* manager = nullptr;
    vb::GameObject* controllerTemplate = nullptr;
};

TEST_F(CharacterCompanionsTest, PoolGrowsOnDemandAndIsReusedByIndex) {
    std::vector<AIController*> five;
    for (int i = 0; i < 5; ++i) five.push_back(manager->GetOrCreateAIController(i));
    std::set<AIController*> distinct(five.begin(), five.end());
    EXPECT_EQ(distinct.size(), 5u);
    // Asking again for indexes 0 to 2 must give the same pointers, and the count must stay at
    // five.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(manager->GetOrCreateAIController(i), five[static_cast<size_t>(i)]);
    EXPECT_EQ(manager->AIControllers().size(), 5u);
    for (AIController* c : five) ASSERT_NE(c->GetCharacter(), nullptr);
}

TEST_F(CharacterCompanionsTest, NamesAreUniqueWhileTheTableAllowsAndNoneWhenItIsEmpty) {
    // Two names for three rivals: the first two must differ and the third can only repeat one of
    // them.
    config->AINamesCountry = {{"Ana", AICountry::Brazil}, {"Bo", AICountry::Canada}};
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        AIController* c = manager->GetOrCreateAIController(i);
        c->Init(nullptr);
        names.push_back(c->GetCharacter()->Name());
        EXPECT_FALSE(c->GetCharacter()->IsPlayer());
    }
    EXPECT_NE(names[0], names[1]);
    EXPECT_TRUE(names[2] == "Ana" || names[2] == "Bo") << "the third repeats after its draws";
    config->AINamesCountry.clear();
    // With an empty table there is nothing to draw, so both calls fall back to the literal "None",
    // and the unique draw must not search forever.
    EXPECT_EQ(manager->RandomName(), "None");
    EXPECT_EQ(manager->RandomUniqueName(), "None");
}

TEST_F(CharacterCompanionsTest, NearestCharacterSkipsItselfAndTheDead) {
    character->Init(true, "Player");
    std::vector<Character*> ai;
    for (int i = 0; i < 3; ++i) ai.push_back(manager->GetOrCreateAIController(i)->GetCharacter());
    // The rivals stand 1, 3 and 30 units out along x, so each step of the test has one clear
    // nearest figure.
    ai[0]->transform()->SetPosition({1, 0, 0});
    ai[1]->transform()->SetPosition({3, 0, 0});
    ai[2]->transform()->SetPosition({30, 0, 0});
    std::vector<Character*> all = manager->AllCharacters();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all.back(), character) << "the player's figure comes last";
    EXPECT_EQ(manager->NearestCharacter(character), ai[0]);
    // The next rival is 2 units from ai[0], so this answer shows that the player's figure counts
    // as a candidate too.
    EXPECT_EQ(manager->NearestCharacter(ai[0]), character);
    // The closest rival stays in place but is dead, so the search must pass over it to the one at
    // 3 units.
    ai[0]->SetAlive(false);
    EXPECT_EQ(manager->NearestCharacter(character), ai[1]);
}

TEST_F(CharacterCompanionsTest, NameTagShowsFlagsAndFadesWithDistanceFromThePlayer) {
    config->AINamesCountry = {{"Ana", AICountry::Canada}};
    // Canada must lead to the last of the six flags, so a lookup that always took the first entry
    // would be caught.
    config->Flags = {"us", "uk", "china", "france", "brazil", "canada"};
    config->DetailsFadeEnd = 10;
    character->Init(true, "Player");
    Character* rival = manager->GetOrCreateAIController(0)->GetCharacter();
    Character* stranger = manager->GetOrCreateAIController(1)->GetCharacter();
    rival->Init(false, "Ana");
    stranger->Init(false, "Zed");
    EXPECT_EQ(rival->Details()->Flag(), "canada");
    EXPECT_EQ(stranger->Details()->Flag(), "") << "a name without a country keeps the flag it had";
    EXPECT_EQ(rival->Details()->ShownName(), "Ana");

    rival->transform()->SetPosition({5, 0, 0});
    // The tag works out its visibility and alpha during a frame, so a step has to follow each move
    // before they are read.
    vb::Engine::Step();
    EXPECT_TRUE(rival->Details()->Visible());
    const float d = std::sqrt(5.0f * 5.0f + 2.0f * 2.0f);  // the tag floats 2 units over a figure without a rig
    // The distance is sqrt(29), about 5.39, and the fade ends at 10, so alpha should be about
    // 0.46.
    EXPECT_NEAR(rival->Details()->Alpha(), 1.0f - d / 10.0f, 1e-3f);
    rival->transform()->SetPosition({40, 0, 0});
    vb::Engine::Step();
    // At 40 units the formula would give about -3; alpha has to stop at 0.
    EXPECT_NEAR(rival->Details()->Alpha(), 0.0f, 1e-5f);

    // The player's own tag: hidden in play, shown once the level is won.
    vb::GameObject* tag = vb::GameObject::Create("PlayerTag");
    tag->transform()->SetParent(figure->transform(), false);
    tag->AddComponent<CharacterDetails>();
    auto* game = vb::GameObject::Create("Game")->AddComponent<GameController>();
    game->SetGameInProgress(true);
    // Init runs again because the tag was attached after the first call.
    character->Init(true, "Player");
    vb::Engine::Step();
    EXPECT_FALSE(character->Details()->Visible());
    character->WonLevel();
    vb::Engine::Step();
    EXPECT_TRUE(character->Details()->Visible());
}

TEST_F(CharacterCompanionsTest, LeanArcIsDrawnWhileLeaningFromOneAndAHalfUnitsOut) {
    vb::GameObject* arcObject = vb::GameObject::Create("LeanArc");
    arcObject->transform()->SetParent(figure->transform(), false);
    auto* arc = arcObject->AddComponent<CharacterLeanHelper>();
    EquipAndReset();
    character->Reset(figure->transform());
    character->StartLeaning(30);
    // Half a second of leaning at 60 frames a second, after which the arc is checked while the
    // lean is still held.
    vb::Engine::StepFrames(30);
    ASSERT_TRUE(character->Leaning());
    const vb::Vector3 start = rig->CenterOfMassTransform()->position();
    ASSERT_FALSE(arc->ControlPoints().empty());
    // The 0.05 allows for small differences between this start point and the one the arc was
    // computed from.
    for (const vb::Vector3& p : arc->ControlPoints()) EXPECT_GT(vb::Vector3::Distance(p, start), 1.5f - 0.05f);
    // 31 samples over 3 s, less the ones within 1.5 units of the start.
    const vb::Vector3 v = (vb::Quaternion::Euler(character->LaunchAngle(), 0, 0) * vb::Vector3::up()) * config->JumpForce;
    int near = 0;
    for (int k = 0; k < 31; ++k) {
        float t = 0.1f * static_cast<float>(k);
        // Plain ballistic motion relative to the start, p = v t + g t² / 2, for t from 0 to 3 s.
        // The sample at t = 0 is the start itself, so at least one is dropped.
        vb::Vector3 p = v * t + vb::Physics::gravity() * (0.5f * t * t);
        if (p.magnitude() <= 1.5f) ++near;
    }
    // A sample close to the 1.5 unit limit may fall on either side of it, hence the tolerance of
    // one.
    EXPECT_NEAR(static_cast<int>(arc->ControlPoints().size()), 31 - near, 1);
    // The line is drawn from the curve points, whose number is separate from that of the control
    // points checked above.
    EXPECT_EQ(arcObject->GetComponent<vb::LineRenderer>()->positionCount(), static_cast<int>(arc->CurvePoints().size()));
    character->Jump(30, 1);
    vb::Engine::Step();
    EXPECT_TRUE(arc->ControlPoints().empty()) << "no arc once the figure has jumped";
}

TEST_F(CharacterCompanionsTest, BoundsOfCollidersAndTheFiguresBoundingSphere) {
    vb::LogCapture log;
    // An empty list is reported as one error and answered with a box of zero size, so callers get
    // a usable value.
    vb::Bounds none = CharacterUtils::GetBoundsFromColliders({});
    EXPECT_EQ(log.Count("Could not calculate bounds", vb::LogLevel::Error), 1);
    EXPECT_EQ(none.size(), vb::Vector3::zero());
    auto* a = vb::GameObject::Create("A")->AddComponent<vb::SphereCollider>();
    auto* b = vb::GameObject::Create("B")->AddComponent<vb::SphereCollider>();
    a->SetRadius(1);
    b->SetRadius(1);
    b->transform()->SetPosition({4, 0, 0});
    // Brings the physics side up to date with B's move before the bounds are read, since no frame
    // is stepped here.
    vb::Physics::SyncTransforms();
    vb::Bounds box = CharacterUtils::GetBoundsFromColliders({a, b});
    // Spheres of radius 1 at x = 0 and x = 4 span -1 to 5 along x and -1 to 1 along the other two
    // axes.
    EXPECT_LT((box.min() - vb::Vector3{-1, -1, -1}).magnitude(), 1e-3f);
    EXPECT_LT((box.max() - vb::Vector3{5, 1, 1}).magnitude(), 1e-3f);

    EquipAndReset();
    BoundingSphere sphere = character->CharacterBoundingSphere();
    vb::Bounds figureBox = CharacterUtils::GetBoundsFromColliders(rig->RagdollColliders());
    EXPECT_LT((sphere.center - figureBox.center()).magnitude(), 1e-4f);
    // The radius is half the box's diagonal, so the sphere encloses the whole box. A box of 6 by 2
    // by 2 would give sqrt(9 + 1 + 1), about 3.32.
    EXPECT_NEAR(sphere.radius, figureBox.extents().magnitude(), 1e-4f);
}

TEST_F(CharacterCompanionsTest, AxisLocksKeepTheFigureInItsPlane) {
    vb::Transform* helper = vb::GameObject::Create("Axis")->transform();
    helper->SetRotation(vb::Quaternion::Euler(0, 90, 0));  // travelling along +x: the plane is x-y
    auto* body = vb::GameObject::Create("Body")->AddComponent<vb::Rigidbody>();
    body->SetVelocity({3, 2, 5});
    CharacterUtils::LockVelocityToAxis(body, helper);
    // Only the sideways part, 5 along z, is removed; speed along the travel direction and upwards
    // is kept.
    EXPECT_LT((body->velocity() - vb::Vector3{3, 2, 0}).magnitude(), 1e-4f);
    vb::Transform* t = vb::GameObject::Create("T")->transform();
    t->SetPosition({1, 2, 7});
    CharacterUtils::LockTransformToAxis(t, helper);
    // The same for a position: x and y stay, and z goes from 7 to the helper's own 0.
    EXPECT_LT((t->position() - vb::Vector3{1, 2, 0}).magnitude(), 1e-4f);
    // A diagonal heading, with about 0.71 of its unit length along z before the lock. The check
    // asks only that this part vanishes, not which way along x the figure ends up facing.
    t->SetRotation(vb::Quaternion::LookRotation({1, 0, 1}));
    CharacterUtils::LockTransformForwardToAxis(t, helper);
    EXPECT_NEAR(std::fabs((t->rotation() * vb::Vector3::forward()).z), 0, 1e-4f) << "forward flattened into the plane";
}

}  // namespace
}  // namespace Pellow::test
