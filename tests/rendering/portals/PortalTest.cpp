#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"
#include "gameflow/Wormhole.h"
#include "rendering/RenderTextureService.h"
#include "foundation/config/ConfigFinder.h"
#include "gameflow/Level.h"
#include "rendering/portals/PortalRenderer.h"
#include "tests/rendering/portals/PortalFixture.h"

namespace Pellow::test {
namespace {

using vb::Quaternion;
using vb::Vector3;

class PortalTest : public PortalFixture {};

TEST_F(PortalTest, PoseMapRoundTripsForEveryPlacement) {
    struct Case {
        Vector3 a;
        float yawA;
        Vector3 b;
        float yawB;
    };
    const Case cases[] = {
        {{0, 0, 0}, 0, {10, 0, 0}, 0},       // side by side, same facing
        {{0, 1, 0}, 0, {0, 1, 10}, 180},     // facing each other
        {{-3, 2, 5}, 37, {8, -1, -4}, 290},  // anywhere
        {{0, 0, 0}, 90, {0, 5, 0}, 90},      // one above the other
    };
    const Vector3 points[] = {{0.3f, 1.2f, 2.0f}, {-1, 0, -0.5f}, {4, -2, 7}};
    const Quaternion rotations[] = {Quaternion::identity(), Quaternion::Euler(20, 70, -10), Quaternion::Euler(-80, 5, 40)};
    for (const Case& c : cases) {
        Portal* a = MakePortal("A", c.a, c.yawA);
        Portal* b = MakePortal("B", c.b, c.yawB);
        Link(a, b);
        for (const Vector3& p : points)
            for (const Quaternion& r : rotations) {
                auto [mp, mr] = a->GetTeleportedPositionAndRotation(p, r);
                auto [back, backRotation] = b->GetTeleportedPositionAndRotation(mp, mr);
                ExpectNear(back, p);
                EXPECT_LT(Quaternion::Angle(backRotation, r), 0.05f);
                // Position and rotation alone agree with the pair.
                ExpectNear(a->GetTeleportedPosition(p), mp);
                EXPECT_LT(Quaternion::Angle(a->GetTeleportedRotation(r), a->GetTeleportedPositionAndRotation(Vector3::zero(), r).second), 0.05f);
            }
        vb::DestroyImmediate(a->gameObject());
        vb::DestroyImmediate(b->gameObject());
    }
}

TEST_F(PortalTest, GoingIntoOnePortalsFrontComesOutOfThePartnersFront) {
    Portal* a = MakePortal("A", {0, 1, 0}, 0);     // faces +z
    Portal* b = MakePortal("B", {20, 1, 5}, 90);   // faces +x
    Link(a, b);
    // One unit in front of A maps to one unit behind B; half a unit behind A to half in front of B.
    ExpectNear(a->GetTeleportedPosition({0, 1, 1}), {19, 1, 5});
    ExpectNear(a->GetTeleportedPosition({0, 1, -0.5f}), {20.5f, 1, 5});
    // Flying into A (along -z) leaves B along its forward (+x); velocities turn the same way.
    ExpectNear(a->GetTeleportedDirection(Vector3{0, 0, -1}, false), {1, 0, 0});
    ExpectNear(a->GetTeleportedVector({0, -2, -3}), {3, -2, 0});
    // No mirror: what passes A on the right (seen from its front, -x) leaves B on the right of its
    // way out (-z).
    ExpectNear(a->GetTeleportedPosition({-1, 1, -0.01f}), {20.01f, 1, 4});
}

TEST_F(PortalTest, SideOfPortalTable) {
    Portal* a = MakePortal("A", {0, 0, 0}, 0);
    struct Case {
        Vector3 point;
        int side;
    };
    for (const Case& c : {Case{{0, 0, 1}, 1}, Case{{3, 2, 0.001f}, 1}, Case{{0, 0, -2}, -1}, Case{{5, -1, 0}, 0}}) {
        EXPECT_EQ(a->SideOfPortal(c.point), c.side) << c.point.x << "," << c.point.y << "," << c.point.z;
    }
    EXPECT_TRUE(a->SameSideOfPortal({0, 0, 1}, {4, 4, 3}));
    EXPECT_FALSE(a->SameSideOfPortal({0, 0, 1}, {0, 0, -1}));
}

TEST_F(PortalTest, DirectionToTargetTurnsAboutTheVerticalOntoTheNextTarget) {
    Portal* a = MakePortal("A", {0, 1, 0}, 0);
    Portal* b = MakePortal("B", {20, 1, 0}, 0);
    Link(a, b);
    auto* exitTarget = b->gameObject()->AddComponent<LevelTarget>();
    vb::GameObject* next = vb::GameObject::Create("Next");
    next->transform()->SetPosition({26, 4, 6});  // ahead of B and off to its right
    auto* nextTarget = next->AddComponent<LevelTarget>();
    // Without a next target the direction is only carried through.
    const Vector3 in = Vector3{0.2f, 0.5f, -1}.normalized();
    const Vector3 carried = a->GetTeleportedDirection(in, true);
    ExpectNear(carried, a->GetTeleportedDirection(in, false));
    EXPECT_FLOAT_EQ(a->GetTeleportedDirectionAngleDifferenceToTarget(in), 0.0f);
    exitTarget->SwitchNextLevelTarget(nextTarget);
    const Vector3 aimed = a->GetTeleportedDirection(in, true);
    // Turned about up only: same climb, heading along B -> next target.
    EXPECT_NEAR(aimed.y, carried.y, 1e-4f);
    const Vector3 flat = Vector3{aimed.x, 0, aimed.z}.normalized();
    ExpectNear(flat, Vector3{6, 0, 6}.normalized());
    EXPECT_NEAR(a->GetTeleportedDirectionAngleDifferenceToTarget(in),
                Vector3::SignedAngle(Vector3{carried.x, 0, carried.z}, Vector3{6, 0, 6}, Vector3::up()), 1e-3f);
    // The rotation form turns the same way.
    const Quaternion r = a->GetTeleportedDirection(Quaternion::LookRotation(in), true);
    ExpectNear(r * Vector3::forward(), aimed);
}

TEST_F(PortalTest, ExpandingTheScreenHidesThePartnersEffectsAndResetRestores) {
    Portal* a = MakePortal("A", {0, 0, 0}, 0);
    Portal* b = MakePortal("B", {10, 0, 0}, 0);
    vb::GameObject* vfx = vb::GameObject::Create("BEffects");
    b->SetParts(b->RenderCamera(), b->PortalScreen(), b->InvertedTransform(), nullptr, vfx);
    Link(a, b);
    Settle();
    const Vector3 initial = a->PortalScreenInitialSize();
    a->ExpandPortalScreen(0.5f);
    ExpectNear(a->PortalScreen()->transform()->localScale(), initial * 1.75f);
    EXPECT_FALSE(vfx->activeSelf());
    a->ResetPortalScreen();
    ExpectNear(a->PortalScreen()->transform()->localScale(), initial);
    EXPECT_TRUE(vfx->activeSelf());
}

// The quality a screen asks for by the camera's distance (percent of the maximum distance) and angle.
TEST_F(PortalTest, QualityChoiceTable) {
    Portal* a = MakePortal("A", {0, 0, 0}, 0);
    Portal* b = MakePortal("B", {50, 0, 0}, 0);
    Link(a, b);
    struct Case {
        Vector3 camera;
        bool recursionOnly;
        Portal::Quality quality;
    };
    const Case cases[] = {
        {{0, 0, 10}, false, Portal::Quality::High},     // 10 %
        {{0, 0, 20}, false, Portal::Quality::Low},      // exactly the high percentage
        {{0, 0, 30}, false, Portal::Quality::Medium},   // 30 %
        {{0, 0, 40}, false, Portal::Quality::Low},      // exactly the medium percentage
        {{0, 0, 60}, false, Portal::Quality::Low},      // beyond
        {{10, 0, 1}, false, Portal::Quality::Low},      // close but seen from the side (> 75 degrees)
        {{0, 0, -10}, false, Portal::Quality::Low},     // from behind
        {{0, 0, 10}, true, Portal::Quality::Low},       // seen only through another portal
    };
    for (const Case& c : cases) {
        mainObject->transform()->SetPosition(c.camera);
        a->SetPortalAsVisableToACamera(true, c.recursionOnly);
        EXPECT_EQ(a->WantedQuality(), c.quality) << c.camera.x << "," << c.camera.z << " recursion " << c.recursionOnly;
    }
}

TEST_F(PortalTest, ANewPortalSeenCloseFromItsFirstFrameGetsATexture) {
    mainObject->transform()->SetPositionAndRotation({0, 1, 8}, Quaternion::Euler(0, 180, 0));
    Portal* a = MakePortal("A", {0, 1, 0}, 0);
    Portal* b = MakePortal("B", {30, 1, 0}, 0);
    Link(a, b);
    ASSERT_EQ(a->PortalRenderingMode(), Portal::RenderingMode::HighRes);
    EXPECT_EQ(a->WantedQuality(), Portal::Quality::High);
    vb::Engine::Step();
    ASSERT_NE(b->ViewTexture(), nullptr) << "the partner's camera has something to draw into";
    EXPECT_EQ(a->PortalScreen()->material()->GetTexture("_MainTex"), b->ViewTexture());
    EXPECT_EQ(b->RenderCamera()->targetTexture().get(), b->ViewTexture().get());
    EXPECT_EQ(b->ViewTexture()->width(), PortalTexturePool::Instance().SizeOf(Portal::Quality::High));
    // The texture stays while the wanted quality stays.
    auto first = b->ViewTexture();
    vb::Engine::StepFrames(3);
    EXPECT_EQ(b->ViewTexture(), first);
}

TEST_F(PortalTest, ModesFollowVisibilityAndTheWantedResolution) {
    mainObject->transform()->SetPositionAndRotation({0, 1, 30}, Quaternion::Euler(0, 180, 0));
    Portal* a = MakePortal("A", {0, 1, 0}, 0);
    Portal* b = MakePortal("B", {60, 1, 0}, 0);
    Link(a, b);
    vb::Engine::Step();
    EXPECT_EQ(a->PortalRenderingMode(), Portal::RenderingMode::MediumRes);
    // Unseen: NotRendering with the screen masked; no swap while unseen.
    a->SetPortalAsVisableToACamera(false, false);
    a->Render();
    EXPECT_EQ(a->PortalRenderingMode(), Portal::RenderingMode::NotRendering);
    EXPECT_EQ(a->PortalScreen()->material()->GetInt("displayMask"), 0);
    mainObject->transform()->SetPosition({0, 1, 10});
    a->PositionCamera();
    EXPECT_EQ(a->PortalRenderingMode(), Portal::RenderingMode::NotRendering);
    // Seen again: CanRender, then the wanted resolution's texture.
    a->SetPortalAsVisableToACamera(true, false);
    a->Render();
    EXPECT_EQ(a->PortalRenderingMode(), Portal::RenderingMode::CanRender);
    a->PositionCamera();
    EXPECT_EQ(a->PortalRenderingMode(), Portal::RenderingMode::HighRes);
    EXPECT_EQ(b->ViewTexture()->width(), PortalTexturePool::Instance().SizeOf(Portal::Quality::High));
    // The swap handed the old texture back: one texture in use per screen.
    EXPECT_EQ(PortalTexturePool::Instance().inUseCount(), 2);
}

TEST_F(PortalTest, RenewedResolutionsGiveEveryPortalANewTexture) {
    mainObject->transform()->SetPositionAndRotation({0, 1, 30}, Quaternion::Euler(0, 180, 0));
    Portal* a = MakePortal("A", {0, 1, 0}, 0);
    Portal* b = MakePortal("B", {60, 1, 0}, 0);
    Link(a, b);
    vb::Engine::Step();
    auto before = b->ViewTexture();
    PortalTexturePool::Instance().RenewTextures();
    EXPECT_EQ(b->RenderCamera()->targetTexture().get(), b->ViewTexture().get());
    ASSERT_NE(a->ViewTexture(), nullptr);
    EXPECT_EQ(a->PortalRenderingMode(), Portal::RenderingMode::MediumRes) << "30 % away";
    EXPECT_EQ(a->ViewTexture()->width(), PortalTexturePool::Instance().SizeOf(Portal::Quality::Medium));
    EXPECT_NE(before, nullptr);
    EXPECT_EQ(b->PortalScreen()->material()->GetTexture("_MainTex"), a->ViewTexture());
}

class PortalRecursionTest : public PortalFixture {
protected:
    void SetUp() override {
        PortalFixture::SetUp();
        config.PortalRecursionLimit = 3;
        mainObject->transform()->SetPositionAndRotation({0, 1.5f, 4}, Quaternion::Euler(0, 180, 0));
        // Two portals facing each other, the camera between them looking at A.
        a = MakePortal("A", {0, 1.5f, 0}, 0);
        b = MakePortal("B", {0, 1.5f, 10}, 180);
        Link(a, b);
        a->SetConfig(&config);
        b->SetConfig(&config);
        Settle(2);
    }
    PortalsConfig config;
    Portal* a = nullptr;
    Portal* b = nullptr;
};

TEST_F(PortalRecursionTest, DrawsOnePerLevelUpToTheLimit) {
    struct Case {
        int limit;
        int draws;
    };
    for (const Case& c : {Case{3, 3}, Case{1, 1}, Case{0, 0}, Case{-2, 0}, Case{5, 5}}) {
        config.PortalRecursionLimit = c.limit;
        a->SetPortalAsVisableToACamera(true, false);
        b->SetPortalAsVisableToACamera(true, false);
        const int before = b->drawCount();
        b->Render();
        EXPECT_EQ(b->drawCount() - before, c.draws) << "limit " << c.limit;
    }
}

TEST_F(PortalRecursionTest, TheTunnelEndsWhereItsViewsShrinkBelowAPixelOrTwo) {
    // Each level of the tunnel lies 10 units further off: far enough down, a view shows through less
    // than two pixels of the texture, and neither it nor any deeper one is drawn.
    auto drawsAt = [&](int limit) {
        config.PortalRecursionLimit = limit;
        a->SetPortalAsVisableToACamera(true, false);
        b->SetPortalAsVisableToACamera(true, false);
        const int before = b->drawCount();
        b->Render();
        return b->drawCount() - before;
    };
    const int deep = drawsAt(300);
    EXPECT_GE(deep, 5);
    EXPECT_LT(deep, 300);
    EXPECT_EQ(drawsAt(600), deep) << "a deeper limit adds no view once they are too small to see";
    EXPECT_EQ(drawsAt(deep), deep);
    EXPECT_EQ(drawsAt(deep - 1), deep - 1);
}

TEST_F(PortalRecursionTest, UnseenPartnerLeavesTheCameraAtTheDeepestPoseAndDrawsNothing) {
    config.PortalRecursionLimit = 2;
    a->SetPortalAsVisableToACamera(false, false);
    b->SetPortalAsVisableToACamera(true, false);
    b->Render();
    EXPECT_EQ(b->drawCount(), 0);
    // Two steps of the map from A's side onto B's: the camera stands where the second view is taken.
    vb::Matrix4x4 step = b->transform()->localToWorldMatrix() * a->InvertedTransform()->worldToLocalMatrix();
    vb::Matrix4x4 m = step * (step * main->transform()->localToWorldMatrix());
    ExpectNear(b->RenderCamera()->transform()->position(), m.GetPosition());
}

TEST_F(PortalRecursionTest, APartnerSeenOnlyThroughPortalsIsDrawnEveryTenthFrame) {
    config.PortalRecursionLimit = 1;
    a->SetPortalAsVisableToACamera(true, true);
    b->SetPortalAsVisableToACamera(true, false);
    std::vector<int> drawnOn;
    for (int frame = 1; frame <= 25; ++frame) {
        const int before = b->drawCount();
        b->Render();
        if (b->drawCount() > before) drawnOn.push_back(frame);
    }
    EXPECT_EQ(drawnOn, (std::vector<int>{10, 20}));
}

TEST_F(PortalRecursionTest, EveryLevelDrawsIntoTheViewTextureWhereTheLevelAroundItShowsThePartnersScreen) {
    a->SetPortalAsVisableToACamera(true, false);
    b->SetPortalAsVisableToACamera(true, false);
    b->PositionCamera();
    a->PositionCamera();
    ASSERT_NE(b->ViewTexture(), nullptr);
    struct Draw {
        const vb::Texture* target;
        std::optional<int> level;
        const vb::Texture* sampled;  // by A's screen (nothing while it is masked)
        bool marks;
        vb::Rect region;  // the part of the view drawn
    };
    std::vector<Draw> draws;
    vb::Material* aScreen = a->PortalScreen()->material();
    int id = vb::Camera::onPreRender.Add([&](vb::Camera* camera) {
        if (camera != b->RenderCamera()) return;
        draws.push_back({camera->targetTexture().get(), camera->stencilLevel(),
                         aScreen->GetInt("displayMask") ? aScreen->GetTexture("_MainTex").get() : nullptr,
                         aScreen->marksStencil(), camera->drawnRegion().value_or(vb::Rect(-1, -1, 0, 0))});
    });
    b->Render();
    vb::Camera::onPreRender.Remove(id);
    ASSERT_EQ(draws.size(), 3u);
    for (size_t i = 0; i < draws.size(); ++i) {
        EXPECT_EQ(draws[i].target, b->ViewTexture().get()) << "view " << i << " lands in the view texture";
        EXPECT_EQ(draws[i].level, std::optional<int>(static_cast<int>(i))) << "the outermost view first";
        EXPECT_EQ(draws[i].sampled, nullptr) << "view " << i << ": A's screen samples nothing while B draws";
        EXPECT_EQ(draws[i].marks, i + 1 < draws.size()) << "view " << i << ": A's screen marks where the next view shows, "
                                                         << "and shows masked in the deepest";
    }
    for (size_t i = 1; i < draws.size(); ++i) {
        // A deeper view shows only through the opening of the one around it: a smaller part is drawn.
        const vb::Rect& inner = draws[i].region;
        const vb::Rect& outer = draws[i - 1].region;
        EXPECT_TRUE(inner.x >= outer.x && inner.y >= outer.y && inner.xMax() <= outer.xMax() && inner.yMax() <= outer.yMax())
            << "view " << i << " draws beyond the part of view " << i - 1 << " it shows through";
        EXPECT_LT(inner.width * inner.height, outer.width * outer.height) << "view " << i;
        EXPECT_GT(inner.width * inner.height, 0.0f) << "view " << i;
    }
    EXPECT_FALSE(b->RenderCamera()->drawnRegion().has_value()) << "after the draws the camera draws all of its view";
    EXPECT_FALSE(b->RenderCamera()->stencilLevel().has_value()) << "after the draws the camera draws unmasked";
    EXPECT_EQ(aScreen->GetTexture("_MainTex").get(), b->ViewTexture().get());
    EXPECT_EQ(aScreen->GetInt("displayMask"), 1);
    EXPECT_FALSE(aScreen->marksStencil());
}

TEST_F(PortalRecursionTest, StoredSceneViewPortalsStopsEveryDraw) {
    auto* renderer = mainObject->AddComponent<PortalRenderer>();
    renderer->SetPortals({a, b});
    a->SetPortalAsVisableToACamera(true, false);
    b->SetPortalAsVisableToACamera(true, false);
    renderer->RenderPortals();
    const int drawn = a->drawCount() + b->drawCount();
    EXPECT_GT(drawn, 0);
    vb::StoredSettings::SetInt(PortalRenderer::cSceneViewPortalsKey, 0);
    renderer->RenderPortals();
    EXPECT_EQ(a->drawCount() + b->drawCount(), drawn);
}

TEST_F(PortalTest, AWormholeLinkedPortalLinksBothWaysAndWakesTheWormhole) {
    vb::GameObject* tunnel = vb::GameObject::Create("Wormhole");
    auto* wormhole = tunnel->AddComponent<Wormhole>();
    Portal* exit = MakePortal("WormholePortal", {0, -100, 0}, 0);
    exit->SetInsideWormhole(true, wormhole);
    game->SetWormhole(wormhole);
    tunnel->SetActive(false);
    // The wormhole's portal reference is a saved field; set it as a scene would.
    wormhole->SetPortal(exit);
    Portal* last = MakePortal("Last", {0, 1, 0}, 0);
    last->SetLinkedToWormhole(true);
    last->gameObject()->SetActive(false);
    last->gameObject()->SetActive(true);
    EXPECT_EQ(last->LinkedPortalComponent(), exit);
    EXPECT_EQ(exit->LinkedPortalComponent(), last);
    EXPECT_TRUE(tunnel->activeSelf());
}

}  // namespace
}  // namespace Pellow::test

namespace Pellow::test {
namespace {

TEST_F(PortalTest, WithTheGamesPoolTexturesComeFromItAndAreRenewedWithIt) {
    auto* pool = vb::GameObject::Create("RenderTextureService")->AddComponent<RenderTextureService>();
    mainObject->transform()->SetPositionAndRotation({0, 1, 8}, vb::Quaternion::Euler(0, 180, 0));
    Portal* a = MakePortal("A", {0, 1, 0}, 0);
    Portal* b = MakePortal("B", {30, 1, 0}, 0);
    Link(a, b);
    vb::Engine::Step();
    auto first = b->ViewTexture();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(pool->IsInUse(first.get()));
    EXPECT_EQ(first->width(), pool->SizeOf(RenderTextureQuality::High));
    // A map completed: the pool destroys its textures; every portal detaches, then fetches anew.
    pool->DeleteAllNonConstantRenderTextures(true);
    EXPECT_TRUE(first->IsDestroyed());
    ASSERT_NE(b->ViewTexture(), nullptr);
    EXPECT_FALSE(b->ViewTexture()->IsDestroyed());
    EXPECT_TRUE(pool->IsInUse(b->ViewTexture().get()));
    EXPECT_EQ(b->RenderCamera()->targetTexture().get(), b->ViewTexture().get());
    EXPECT_EQ(a->PortalScreen()->material()->GetTexture("_MainTex"), b->ViewTexture());
}

}  // namespace
}  // namespace Pellow::test

namespace Pellow::test {
namespace {

// The level's pass: portals the camera sees from the front, then those their partners' cameras see.
TEST_F(PortalTest, TheLevelMarksPortalsSeenDirectlyAndThroughOthersUpToTheLimit) {
    ConfigFinder* finder = ConfigFinder::Instance();
    ASSERT_NE(finder, nullptr);
    mainObject->transform()->SetPosition({0, 1, 8});
    mainObject->transform()->LookAt({0, 1, 0});
    Portal* a = MakePortal("A", {0, 1, 0}, 0);       // in view, facing the camera
    Portal* b = MakePortal("B", {40, 1, 0}, 0);      // out of view
    Portal* c = MakePortal("C", {40, 1, 12}, 180);   // out of view, in front of B facing it
    Portal* d = MakePortal("D", {0, 1, 16}, 0);      // behind the camera
    Link(a, b);
    Link(c, d);
    auto* level = vb::GameObject::Create("Level")->AddComponent<Level>();
    level->SetLevelPortals({a, b, c, d});
    // B's camera looks out of B's front, as its views are taken.
    b->RenderCamera()->transform()->SetPosition({40, 1, -8});
    b->RenderCamera()->transform()->LookAt({40, 1, 0});
    level->ChoosePortalsToRender(main);
    EXPECT_TRUE(a->IsPortalVisibleToACamera());
    EXPECT_FALSE(a->VisibleByRecursionOnly());
    EXPECT_FALSE(b->IsPortalVisibleToACamera()) << "the partner itself is not looked for";
    EXPECT_TRUE(c->IsPortalVisibleToACamera()) << "seen through A";
    EXPECT_TRUE(c->VisibleByRecursionOnly());
    EXPECT_FALSE(d->IsPortalVisibleToACamera());
    // With a limit of one level nothing is seen through A; every flag is cleared first.
    const int limit = finder->PortalsConfig()->PortalRecursionLimit;
    finder->PortalsConfig()->PortalRecursionLimit = 1;
    level->ChoosePortalsToRender(main);
    finder->PortalsConfig()->PortalRecursionLimit = limit;
    EXPECT_TRUE(a->IsPortalVisibleToACamera());
    EXPECT_FALSE(c->IsPortalVisibleToACamera());
    EXPECT_FALSE(c->VisibleByRecursionOnly());
}

}  // namespace
}  // namespace Pellow::test
