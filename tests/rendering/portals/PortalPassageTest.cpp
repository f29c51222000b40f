/*
 * Throws a ragdoll figure at a portal and checks what comes out at its partner: place, speed,
 * heading, the copy shown at the other side, and the start of the map end. Each test calls Launch,
 * which needs the rig, traveller and portals made by SetUp, and then steps the engine by hand
 * until the state it wants to examine is reached. Two tests fly from A to B; the last puts a
 * wormhole-linked portal in A's place.
 */
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "foundation/config/PlayerConfig.h"
#include "foundation/config/TrajectoryPredictorConfig.h"
#include "gameflow/GameController.h"
#include "gameflow/Level.h"
#include "gameflow/LevelTarget.h"
#include "gameflow/Wormhole.h"
#include "engine/anim/ClipPlayer.h"
#include "rendering/portals/PortalCharacterGraphicsObject.h"
#include "rendering/portals/PortalCharacterTraveller.h"
#include "tests/character/RigFixture.h"
#include "tests/rendering/portals/PortalFixture.h"

namespace Pellow::test {
namespace {

using vb::Vector3;

// The real figure, weightless, flying along +z at 3 units into portal A (facing it), whose partner B
// stands 30 units to the side facing +z.
class PortalPassageTest : public RigFixture {
protected:
    void SetUp() override {
        RigFixture::SetUp();
        // The pool is a shared instance, so it is renewed before portals are built and again after
        // the base teardown, keeping one test's textures out of the next.
        PortalTexturePool::ResetInstance();
        game = vb::GameObject::Create("GameController")->AddComponent<GameController>();
        game->SetGameInProgress(true);
        game->SetEnabled(false);  // it would set the configured gravity every frame
        EquipAndReset();
        vb::Physics::SetGravity({0, 0, 0});
        // The shipped look-ahead sees portal screens.
        const int screens = vb::Layers::NameToLayer("PortalScreen");
        EXPECT_TRUE(vb::Layers::MaskContains(ConfigFinder::Instance()->PlayerConfig()->TrajectoryCheckLayers, screens));
        EXPECT_TRUE(vb::Layers::MaskContains(ConfigFinder::Instance()->PlayerConfig()->PerceptionCheckLayers, screens));
        EXPECT_TRUE(vb::Layers::MaskContains(ConfigFinder::Instance()->TrajectoryPredictorConfig()->CollidableLayers, screens))
            << "and so does the launch path's predictor";
        character->Reset(figure->transform());
        traveller = rig->GetComponent<PortalCharacterTraveller>();
        // A fatal failure here ends SetUp, and gtest then skips the test body, so no test runs
        // with a null traveller or unbuilt portals.
        ASSERT_NE(traveller, nullptr) << "the figure's reset gives its rig a portal traveller";
        a = BuildPortal("A", {0, 3, 8}, 180, nullptr, {3, 4, 0.02f});
        b = BuildPortal("B", {30, 3, 0}, 0, nullptr, {3, 4, 0.02f});
        a->SetLinkedPortal(b);
        b->SetLinkedPortal(a);
        vb::Engine::Step();
    }
    void TearDown() override {
        RigFixture::TearDown();
        PortalTexturePool::ResetInstance();
    }
    void Launch(const Vector3& velocity) {
        figure->transform()->SetPosition({0, 3, 0});
        // The reset takes its pose from the figure's transform, so the position has to be set
        // first.
        character->Reset(figure->transform());
        vb::Engine::StepFrames(5);
        // Zeroed again after the reset and the settling frames, so the throw starts weightless and
        // the flight stays level at y = 3.
        vb::Physics::SetGravity({0, 0, 0});
        character->SetJumped(true);
        rig->ActivateRagdoll();
        rig->ShootRagdoll(velocity, true);
    }
    // Steps until the figure has been teleported (at most `seconds`).
    bool FlyThrough(float seconds = 3.0f) {
        // At 60 steps a second the default allows 180 steps; 8 units at speed 8 take about 60.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            vb::Engine::Step();
            // A negative frame means no teleport yet. Returning on the first step that shows one
            // leaves the figure still close to the exit, which the position checks rely on.
            if (traveller->TeleportedFrame() >= 0) return true;
        }
        return false;
    }
    LevelTarget* Target(const char* name, const Vector3& at) {
        vb::GameObject* o = vb::GameObject::Create(name);
        o->transform()->SetPosition(at);
        return o->AddComponent<LevelTarget>();
    }
    // Keeps the heading and drops the climb: {10, 0, 20} becomes about {0.45, 0, 0.89}.
    static Vector3 Flat(const Vector3& v) { return Vector3{v.x, 0, v.z}.normalized(); }

    GameController* game = nullptr;
    PortalCharacterTraveller* traveller = nullptr;
    Portal* a = nullptr;
    Portal* b = nullptr;
};

TEST_F(PortalPassageTest, TheFigureFliesThroughAndComesOutTurnedTowardsTheNextTarget) {
    auto* exitTarget = b->gameObject()->AddComponent<LevelTarget>();
    // Next lies {10, -3, 20} from B; the height difference plays no part in the expected heading.
    exitTarget->SwitchNextLevelTarget(Target("Next", {40, 0, 20}));
    Launch({0, 0, 8});
    ASSERT_TRUE(FlyThrough()) << "the figure reached A's screen and crossed it";
    EXPECT_TRUE(character->IsApproachingPortal() || character->IsExitingPortal());
    const Vector3 pelvis = rig->RagdollPelvis()->position();
    EXPECT_NEAR(pelvis.x, 30, 1.0f) << "out at B";
    EXPECT_NEAR(pelvis.z, 0, 1.0f);
    // Zero means exactly on the plane, which is accepted; behind B would be -1.
    EXPECT_GE(b->SideOfPortal(pelvis), 0) << "in front of B";
    // Every body flies along the line from B to the next target, at the speed it had.
    const Vector3 wanted = Flat(Vector3{10, 0, 20});
    const Vector3 v = rig->RagdollPelvis()->velocity();
    // An unturned exit would leave along +z, whose dot product with the wanted heading is about
    // 0.89, so this bound tells the two apart.
    EXPECT_GT(Vector3::Dot(Flat(v), wanted), 0.99f) << v.x << "," << v.y << "," << v.z;
    EXPECT_NEAR(v.magnitude(), 8, 1.0f);
    EXPECT_NEAR(v.y, 0, 0.5f) << "turned about the vertical only";
    // The movement axis turns to the same heading over a second.
    vb::Engine::StepFrames(70);
    // 70 frames are about 1.17 seconds, just past the one-second turn.
    EXPECT_GT(Vector3::Dot(Flat(character->Axis()), wanted), 0.98f);
    EXPECT_FALSE(character->IsInWormhole());
    // Once clear of B's plane the figure has travelled.
    EXPECT_FALSE(character->IsApproachingPortal());
}

TEST_F(PortalPassageTest, WhileStraddlingTheScreenTheCloneIsPosedBoneByBoneFromTheRig) {
    Launch({0, 0, 8});
    // Stops at the first contact instead of using FlyThrough, because the copy must be examined
    // before the teleport. The cap of 180 steps ends the loop if contact fails.
    for (int i = 0; i < 180 && a->TrackedTravellers().empty(); ++i) vb::Engine::Step();
    ASSERT_FALSE(a->TrackedTravellers().empty()) << "the figure's rig touched A's trigger";
    vb::GameObject* clone = traveller->GraphicsObject();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->name(), "CharacterGraphicsObject");
    EXPECT_TRUE(clone->activeInHierarchy());
    EXPECT_EQ(clone->GetComponent<vb::ClipPlayer>(), nullptr) << "the copy only shows";
    auto* follower = clone->GetComponent<PortalCharacterGraphicsObject>();
    ASSERT_NE(follower, nullptr);
    EXPECT_TRUE(follower->IsInitiated());
    ASSERT_NE(follower->PelvisGraphics(), nullptr);
    EXPECT_NE(follower->PelvisGraphics(), follower->Pelvis()) << "the copy's own bone, not the rig's";
    vb::Engine::Step();
    std::vector<vb::Transform*> rigBones, cloneBones;
    PortalCharacterGraphicsObject::ListTree(follower->Pelvis(), rigBones);
    PortalCharacterGraphicsObject::ListTree(follower->PelvisGraphics(), cloneBones);
    // Bones are paired by their index in the two lists, so unequal sizes must stop the test before
    // the loop reads cloneBones.
    ASSERT_EQ(rigBones.size(), cloneBones.size());
    // Keeps the loop from passing on a nearly empty list.
    ASSERT_GT(rigBones.size(), 10u);
    for (size_t i = 0; i < rigBones.size(); ++i) {
        // Local poses are compared because the two skeletons stand at different places in the
        // world.
        EXPECT_LT(vb::Quaternion::Angle(rigBones[i]->localRotation(), cloneBones[i]->localRotation()), 0.5f)
            << rigBones[i]->gameObject()->name();
        EXPECT_LT((rigBones[i]->localPosition() - cloneBones[i]->localPosition()).magnitude(), 1e-4f);
    }
    // The clone stands where A maps the visible model.
    vb::Transform* model = traveller->CharacterGraphicsObject()->transform();
    // The figure moves about 0.13 units a frame, so the tolerance covers roughly two frames of lag
    // between model and copy.
    EXPECT_LT((clone->transform()->position() - a->GetTeleportedPosition(model->position())).magnitude(), 0.3f);
}

TEST_F(PortalPassageTest, TheLastLevelsPortalStartsTheMapEnd) {
    // A level whose portal links to the wormhole; the wormhole's own portal stands inside it.
    vb::GameObject* tunnel = vb::GameObject::Create("Wormhole");
    auto* wormhole = tunnel->AddComponent<Wormhole>();
    Portal* inside = BuildPortal("WormholePortal", {0, -200, 0}, 0, nullptr, {3, 4, 0.02f});
    inside->SetInsideWormhole(true, wormhole);
    wormhole->SetPortal(inside);
    game->SetWormhole(wormhole);
    // Put to sleep so that the later check can show that linking woke it.
    tunnel->SetActive(false);
    vb::GameObject* levelObject = vb::GameObject::Create("Level_05");
    auto* level = levelObject->AddComponent<Level>();
    Portal* last = BuildPortal("LastPortal", {0, 3, 8}, 180, nullptr, {3, 4, 0.02f});
    last->transform()->SetParent(levelObject->transform(), true);
    last->gameObject()->SetActive(false);
    // Set while the portal is inactive; switching it on again then makes the link, with no
    // SetLinkedPortal call here.
    last->SetLinkedToWormhole(true);
    last->gameObject()->SetActive(true);
    // A stands at the same spot as the new portal and would otherwise meet the figure too.
    a->gameObject()->SetActive(false);
    ASSERT_EQ(last->LinkedPortalComponent(), inside);
    EXPECT_TRUE(tunnel->activeSelf()) << "the linked portal wakes the wormhole";
    // Activation is a routine spread over frames, hence the two steps before its portal list is
    // read.
    vb::StartRoutine(level, level->Activate());
    vb::Engine::StepFrames(2);
    ASSERT_EQ(level->LevelPortals().size(), 2u);
    EXPECT_EQ(level->LevelPortals()[0].get(), last);
    EXPECT_EQ(level->LevelPortals()[1].get(), inside) << "the wormhole's portal is listed once";
    Launch({0, 0, 8});
    ASSERT_TRUE(FlyThrough());
    // The counterpart of the first test, where an ordinary partner leaves this false.
    EXPECT_TRUE(character->IsInWormhole());
    EXPECT_TRUE(wormhole->WormholeActive()) << "the map end has begun";
}

}  // namespace
}  // namespace Pellow::test
