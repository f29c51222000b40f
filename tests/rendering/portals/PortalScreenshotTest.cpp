#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderSettings.h"
#include "rendering/portals/PortalPhysicsTraveller.h"
#include "rendering/portals/PortalRenderer.h"
#include "tests/rendering/portals/PortalFixture.h"

namespace Pellow::test {
namespace {

using vb::Color;
using vb::Quaternion;
using vb::Vector3;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// Portal pairs drawn offscreen at 540x960; pixels probed at known places. The pictures go to the
// folder named by VB_SHOTS_DIR, or the temporary folder.
class PortalScreenshotTest : public PortalFixture {
protected:
    void SetUp() override {
        PortalFixture::SetUp();
        vb::RendererOptions o;
        o.backend = vb::BackendKind::OpenGL;
        o.width = kWidth;
        o.height = kHeight;
        if (!vb::Renderer::Initialize(o)) GTEST_SKIP() << "no OpenGL context (run with SDL_VIDEODRIVER=offscreen)";
        open = true;
        const char* dir = std::getenv("VB_SHOTS_DIR");
        shots = dir ? dir : std::filesystem::temp_directory_path().string();
        std::filesystem::create_directories(shots);
        vb::GameObject* sun = vb::GameObject::Create("Sun");
        sun->transform()->SetRotation(Quaternion::Euler(50, -30, 0));
        sun->AddComponent<vb::Light>();
        main->SetClearFlags(vb::CameraClearFlags::SolidColor);
        main->SetBackgroundColor(kSky);
        renderer = mainObject->AddComponent<PortalRenderer>();
        Solid(vb::PrimitiveType::Cube, {0, -0.5f, 0}, {80, 1, 80}, kFloor);
    }
    void TearDown() override {
        if (open) vb::Renderer::Shutdown();
        PortalFixture::TearDown();
    }
    Portal* Make(const std::string& name, const Vector3& position, float yaw, const Color& mask) {
        Portal* p = MakePortal(name, position, yaw);
        p->RenderCamera()->SetClearFlags(vb::CameraClearFlags::SolidColor);
        p->RenderCamera()->SetBackgroundColor(kSky);
        p->RenderCamera()->SetFarClipPlane(100);
        p->PortalScreen()->material()->SetColor(mask);
        return p;
    }
    vb::GameObject* Solid(vb::PrimitiveType type, const Vector3& position, const Vector3& scale, const Color& color) {
        vb::GameObject* o = vb::Primitive::Create(type);
        o->transform()->SetPosition(position);
        o->transform()->SetLocalScale(scale);
        auto m = std::make_shared<vb::Material>("Unlit/Color");
        m->SetColor(color);
        o->GetComponent<vb::MeshRenderer>()->SetMaterial(m);
        return o;
    }
    // Runs frames (visibility, placement, draws), then captures.
    void Shoot(const std::string& name, int frames = 3) {
        vb::Engine::StepFrames(frames);
        EXPECT_TRUE(vb::Renderer::CaptureToPng(shots + "/" + name + ".png"));
    }
    Color At(const Vector3& world) const {
        Vector3 p = main->WorldToScreenPoint(world);
        return vb::Renderer::ReadScreenPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    static bool Near(const Color& a, const Color& b, float tolerance = 0.12f) {
        return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
    }
    static std::string Describe(const Color& c) {
        return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
    }
    // Every frame the portals the camera sees, and those seen through them, draw (the level's pass).
    void SeeAll(std::vector<Portal*> portals) {
        renderer->SetPortals(portals);
        for (Portal* p : portals) p->SetPortalAsVisableToACamera(true, false);
    }

    static constexpr Color kSky{0.55f, 0.75f, 0.95f, 1};
    static constexpr Color kMask{1, 0, 1, 1};
    static constexpr Color kFloor{0.45f, 0.45f, 0.4f, 1};
    bool open = false;
    std::string shots;
    PortalRenderer* renderer = nullptr;
};

TEST_F(PortalScreenshotTest, AsScreenShowsTheRedCubeBesideB) {
    Portal* a = Make("A", {0, 1.5f, 0}, 0, kMask);
    Portal* b = Make("B", {30, 1.5f, 0}, 0, kMask);
    Link(a, b);
    // In front of B and out of the main camera's view; a green block in front of A for scale.
    Solid(vb::PrimitiveType::Cube, {30, 1.5f, 4}, {1, 1, 1}, Color::red());
    Solid(vb::PrimitiveType::Cube, {-2.2f, 0.5f, 1}, {0.6f, 1, 0.6f}, Color::green());
    mainObject->transform()->SetPosition({0, 1.5f, 8});
    mainObject->transform()->LookAt({0, 1.5f, 0});
    SeeAll({a, b});
    Shoot("portal_red_cube");
    const Color centre = At({0, 1.5f, 0});
    EXPECT_TRUE(Near(centre, Color::red())) << "A's screen centre shows B's red cube: " << Describe(centre);
    EXPECT_TRUE(Near(At({0, 2.8f, 0}), kSky)) << "around the cube, the sky behind B: " << Describe(At({0, 2.8f, 0}));
    EXPECT_TRUE(Near(At({-2.2f, 0.5f, 1}), Color::green()));
    EXPECT_TRUE(Near(At({1.8f, 2.5f, 0}), kSky)) << "beside the portal, the plain view";
    EXPECT_TRUE(Near(At({0, 0.5f, 2}), kFloor)) << "the floor in front of A";
}

// The width in pixels of the run of the mask colour through the middle of the frame.
int MaskRunWidth(int y) {
    int width = 0;
    for (int x = 0; x < kWidth; ++x) {
        Color c = vb::Renderer::ReadScreenPixel(x, y);
        if (std::abs(c.r - 1) < 0.15f && c.g < 0.15f && std::abs(c.b - 1) < 0.15f) ++width;
    }
    return width;
}

TEST_F(PortalScreenshotTest, FacingPortalsShowATunnelThatEndsAtTheLimit) {
    PortalsConfig config;
    Portal* a = Make("A", {0, 1.5f, 0}, 0, kMask);
    Portal* b = Make("B", {0, 1.5f, 10}, 180, kMask);
    Link(a, b);
    a->SetConfig(&config);
    b->SetConfig(&config);
    // A rim around A's screen, so each level of the tunnel shows a ring.
    Solid(vb::PrimitiveType::Cube, {0, 3.1f, 0}, {2.4f, 0.2f, 0.1f}, Color::yellow());
    Solid(vb::PrimitiveType::Cube, {0, -0.1f, 0}, {2.4f, 0.2f, 0.1f}, Color::yellow());
    Solid(vb::PrimitiveType::Cube, {1.1f, 1.5f, 0}, {0.2f, 3.4f, 0.1f}, Color::yellow());
    Solid(vb::PrimitiveType::Cube, {-1.1f, 1.5f, 0}, {0.2f, 3.4f, 0.1f}, Color::yellow());
    mainObject->transform()->SetPosition({0, 1.5f, 3});
    mainObject->transform()->LookAt({0, 1.5f, 0});
    SeeAll({a, b});
    const int middle = static_cast<int>(main->WorldToScreenPoint({0, 1.5f, 0}).y);
    std::vector<int> widths;
    for (int limit : {1, 2, 4}) {
        config.PortalRecursionLimit = limit;
        Shoot("portal_tunnel_limit" + std::to_string(limit));
        widths.push_back(MaskRunWidth(middle));
        const Color centre = At({0, 1.5f, 0});
        EXPECT_TRUE(Near(centre, kMask)) << "limit " << limit << ": the tunnel ends in the masked screen " << Describe(centre);
    }
    // Deeper limits draw more levels: the masked end of the tunnel gets smaller each time.
    EXPECT_GT(widths[0], widths[1]);
    EXPECT_GT(widths[1], widths[2]);
    EXPECT_GT(widths[2], 0);
}

// What the camera sees of a tunnel is drawn into its own image; a partner seen only through the
// portals keeps drawing into its view texture, every tenth frame.
TEST_F(PortalScreenshotTest, TheTunnelTheCameraSeesIsDrawnIntoItsOwnImage) {
    PortalsConfig config;
    config.PortalRecursionLimit = 4;
    Portal* a = Make("A", {0, 1.5f, 0}, 0, kMask);
    Portal* b = Make("B", {0, 1.5f, 10}, 180, kMask);
    Link(a, b);
    a->SetConfig(&config);
    b->SetConfig(&config);
    mainObject->transform()->SetPosition({0, 1.5f, 3});
    mainObject->transform()->LookAt({0, 1.5f, 0});
    SeeAll({a, b});
    vb::Engine::StepFrames(3);
    EXPECT_GE(vb::Renderer::lastFrameStats().cameras, 1 + 4) << "the main camera and B's tunnel, four deep";
    EXPECT_EQ(vb::Renderer::lastFrameStats().targets, 1) << "one image for the frame";
    EXPECT_TRUE(Near(At({0, 1.5f, 0}), kMask)) << "the tunnel ends in the masked screen";

    // B stands behind the camera: it is seen only through A.
    b->SetPortalAsVisableToACamera(true, true);
    std::vector<int> targets;
    for (int frame = 0; frame < 10; ++frame) {
        vb::Engine::Step();
        targets.push_back(vb::Renderer::lastFrameStats().targets);
    }
    EXPECT_EQ(std::count(targets.begin(), targets.end(), 2), 1) << "A's view texture drawn on one frame in ten";
    EXPECT_EQ(std::count(targets.begin(), targets.end(), 1), 9);
    EXPECT_TRUE(Near(At({0, 1.5f, 0}), kMask));
}

TEST_F(PortalScreenshotTest, ABallStraddlingAScreenShowsOneHalfAtEachPortal) {
    Portal* a = Make("A", {-1.3f, 1.5f, 0}, 0, kMask);
    Portal* b = Make("B", {1.3f, 1.5f, 0}, 0, kMask);
    Link(a, b);
    SeeAll({a, b});
    vb::GameObject* ball = Solid(vb::PrimitiveType::Sphere, {-1.3f, 1.5f, 0.15f}, Vector3::one(), Color::red());
    ball->AddComponent<vb::SphereCollider>();
    ball->AddComponent<vb::Rigidbody>()->SetUseGravity(false);
    ball->GetComponent<vb::Rigidbody>()->SetIsKinematic(true);
    auto* traveller = ball->AddComponent<PortalPhysicsTraveller>();
    vb::Engine::Step();
    a->OnTravellerEnterPortal(traveller);
    // From the side, along the screens' plane: each half stands on its own side of its screen.
    mainObject->transform()->SetPosition({0, 1.5f, 7});
    mainObject->transform()->LookAt({0, 1.5f, 0});
    Shoot("portal_ball_front");
    EXPECT_TRUE(Near(At({-1.3f, 1.5f, 0.6f}), Color::red())) << "the half in front of A " << Describe(At({-1.3f, 1.5f, 0.6f}));
    // The clone: what has gone behind A shows in front of B.
    EXPECT_TRUE(Near(At({1.3f, 1.5f, 0.3f}), Color::red())) << "the other half in front of B " << Describe(At({1.3f, 1.5f, 0.3f}));
    mainObject->transform()->SetPosition({-9, 1.5f, 0.0f});
    mainObject->transform()->LookAt({-1.3f, 1.5f, 0});
    Shoot("portal_ball_side_a", 1);
    EXPECT_TRUE(Near(At({-1.3f, 1.5f, 0.5f}), Color::red())) << "in front of A: the ball " << Describe(At({-1.3f, 1.5f, 0.5f}));
    EXPECT_FALSE(Near(At({-1.3f, 1.5f, -0.25f}), Color::red())) << "behind A: cut away " << Describe(At({-1.3f, 1.5f, -0.25f}));
    mainObject->transform()->SetPosition({9, 1.5f, 0.0f});
    mainObject->transform()->LookAt({1.3f, 1.5f, 0});
    Shoot("portal_ball_side_b", 1);
    EXPECT_TRUE(Near(At({1.3f, 1.5f, 0.25f}), Color::red())) << "in front of B: the clone " << Describe(At({1.3f, 1.5f, 0.25f}));
    EXPECT_FALSE(Near(At({1.3f, 1.5f, -0.5f}), Color::red())) << "behind B: cut away " << Describe(At({1.3f, 1.5f, -0.5f}));
}

}  // namespace
}  // namespace Pellow::test
