/*
 * Checks the depth wave by drawing two grey walls at known distances and reading single pixels
 * from the rendered picture. A fixed frame time and wave speed make the distance of the wave
 * exact, so the test can step to a chosen moment and ask which wall is coloured. It follows one
 * wave from inactive, over the near wall, to the far wall and off again. The whole run repeats for
 * each portrait size and needs a working OpenGL context.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcess.h"
#include "engine/render/Primitive.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "rendering/CameraShowDepthDebug.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {
namespace {

using vb::Color;
using vb::Vector3;

const Color kWall{0.5f, 0.5f, 0.5f, 1};
const Color kSky{0.55f, 0.75f, 0.95f, 1};
constexpr float kFrame = 0.05f;  // seconds a frame: the wave moves half a unit a frame at speed 10

// Strong green with little red matches nothing in the plain scene: the walls are 0.5 in both, the
// sky has red 0.55, and the floor has green 0.3. A match can therefore only come from the effect.
bool InWave(const Color& c) { return c.g > 0.75f && c.r < 0.4f; }
std::string Describe(const Color& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// The game's view of two walls, 6 and 14 units in front of the camera (left and right of the middle),
// with the depth wave on the camera: a portrait screen drawn offscreen, pixels probed where the walls are.
class CameraShowDepthDebugTest : public vb::test::EngineFixture, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        vb::RendererOptions o;
        o.backend = vb::BackendKind::OpenGL;
        // The test parameter is the screen size, width first.
        o.width = GetParam().first;
        o.height = GetParam().second;
        ASSERT_TRUE(vb::Renderer::Initialize(o)) << "no OpenGL 3.3 context (run with SDL_VIDEODRIVER=offscreen)";
        const char* dir = std::getenv("VB_SHOTS_DIR");
        // The environment variable chooses where the pictures go, otherwise the system's temporary
        // folder is used.
        shots = dir ? dir : std::filesystem::temp_directory_path().string();
        std::filesystem::create_directories(shots);
        vb::GameObject* eye = vb::GameObject::Create("Main Camera");
        eye->SetTag("MainCamera");
        camera = eye->AddComponent<vb::Camera>();
        camera->SetClearFlags(vb::CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(kSky);
        debug = eye->AddComponent<CameraShowDepthDebug>();
        debug->SetWaveSpeed(10.0f);
        // The walls span x -8 to 0 and 0 to 8, so they meet in the middle of the view, and a probe
        // a few pixels to either side hits one or the other.
        Wall({-4, 0, 6.5f}, {8, 6, 1});   // front face 6 units away
        Wall({4, 0, 14.5f}, {8, 6, 1});   // front face 14 units away
        vb::GameObject* floor = vb::Primitive::Create(vb::PrimitiveType::Cube);
        // The top of the floor lies at -3.5 + 0.5 = -3, exactly where the walls end, so no sky
        // shows between them.
        floor->transform()->SetPosition({0, -3.5f, 8});
        floor->transform()->SetLocalScale({30, 1, 40});
        auto m = std::make_shared<vb::Material>("Unlit/Color");
        m->SetColor({0.35f, 0.3f, 0.25f, 1});
        floor->GetComponent<vb::MeshRenderer>()->SetMaterial(m);
    }
    void TearDown() override {
        vb::Renderer::Shutdown();
        EngineFixture::TearDown();
    }
    static void Wall(const Vector3& at, const Vector3& scale) {
        vb::GameObject* go = vb::Primitive::Create(vb::PrimitiveType::Cube);
        // Unlit, so the wall's pixels carry its plain colour and can be compared with kWall
        // directly.
        auto m = std::make_shared<vb::Material>("Unlit/Color");
        m->SetColor(kWall);
        go->GetComponent<vb::MeshRenderer>()->SetMaterial(m);
        go->transform()->SetPosition(at);
        go->transform()->SetLocalScale(scale);
    }
    // Just left and right of the picture's middle: the near and the far wall.
    Color NearWall() const { return vb::Renderer::ReadScreenPixel(vb::Screen::width() / 2 - 8, vb::Screen::height() / 2); }
    // The middle row is at the camera's own height, well within the walls, which reach from -3 to
    // 3.
    Color FarWall() const { return vb::Renderer::ReadScreenPixel(vb::Screen::width() / 2 + 8, vb::Screen::height() / 2); }
    void Shoot(const std::string& name) {
        // The size in the name keeps the runs at different sizes from overwriting each other's
        // pictures.
        EXPECT_TRUE(vb::Renderer::CaptureToPng(shots + "/" + name + "_" + std::to_string(vb::Screen::width()) + "x" +
                                               std::to_string(vb::Screen::height()) + ".png"));
    }
    std::string shots;
    vb::Camera* camera = nullptr;
    CameraShowDepthDebug* debug = nullptr;
};

TEST_P(CameraShowDepthDebugTest, TheWaveTravelsAwayFromTheCameraOverItsDepth) {
    vb::Engine::Step(kFrame);
    // The mode is a set of flags, so this tests the depth bit alone and allows others beside it.
    EXPECT_NE(camera->depthTextureMode() & vb::DepthTextureMode::Depth, 0) << "the camera produces its depth";
    EXPECT_EQ(vb::PostProcess::blitCount(), 1) << "the camera's image goes out through the effect";
    EXPECT_TRUE(std::abs(NearWall().r - kWall.r) < 0.03f) << "no wave while inactive " << Describe(NearWall());
    debug->SetWaveActive(true);
    // 13 frames: 6.5 units out, just past the near wall.
    vb::Engine::StepFrames(13, kFrame);
    // 13 frames * 0.05 s * 10 units a second = 6.5. The near face at 6 is then 0.5 behind the
    // front of the wave, and the far face at 14 is still 7.5 ahead of it.
    EXPECT_NEAR(debug->waveDistance(), 6.5f, 0.01f);
    EXPECT_TRUE(InWave(NearWall())) << "the near wall lies just inside the wave " << Describe(NearWall());
    EXPECT_FALSE(InWave(FarWall())) << "the far wall is not reached " << Describe(FarWall());
    Shoot("depth_wave_near");
    // 16 frames more: 14.5 units out, the near wall left behind, the far one inside the band.
    vb::Engine::StepFrames(16, kFrame);
    // After 29 frames the front is at 14.5, which leaves the near face 8.5 behind it and the far
    // face 0.5. The coloured band must reach back at least 0.5 but less than 8.5 units.
    EXPECT_FALSE(InWave(NearWall())) << Describe(NearWall());
    EXPECT_TRUE(InWave(FarWall())) << Describe(FarWall());
    // Rows count from the bottom, so this pixel lies near the top edge, above both walls, where
    // nothing was drawn.
    const Color sky = vb::Renderer::ReadScreenPixel(vb::Screen::width() / 2, vb::Screen::height() - 2);
    EXPECT_LT(std::abs(sky.b - kSky.b) + std::abs(sky.g - kSky.g), 0.05f) << "no wave on the sky " << Describe(sky);
    Shoot("depth_wave_far");
    debug->SetWaveActive(false);
    vb::Engine::Step(kFrame);
    // Switching off takes the distance back to 0 by the next frame, rather than leaving it at
    // 14.5.
    EXPECT_EQ(debug->waveDistance(), 0.0f);
    EXPECT_FALSE(InWave(FarWall())) << Describe(FarWall());
}

// Both sizes have the same 9:16 shape, so the walls fall on the same parts of the picture. The
// last argument names each run by its size, such as 540x960, instead of by a bare index.
INSTANTIATE_TEST_SUITE_P(PortraitScreens, CameraShowDepthDebugTest,
                         ::testing::Values(std::make_pair(540, 960), std::make_pair(720, 1280)),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace Pellow::test
