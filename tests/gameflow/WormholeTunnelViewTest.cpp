/*
 * Draws the wormhole scene offscreen and checks that the tunnel's walls fill the picture from
 * three places inside it. SetUp makes the renderer, builds the scene from its JSON file and hands
 * its Wormhole to the game; the test then moves the main camera, steps the engine and reads the
 * pixels back. Any pixel still at the black clear colour counts as a gap.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/SceneFile.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "gameflow/Wormhole.h"
#include "tests/rendering/portals/PortalFixture.h"
#include "tests/support/UiShots.h"

namespace Pellow::test {
namespace {

constexpr int kWidth = 270;
constexpr int kHeight = 480;

// The shipped wormhole scene drawn offscreen, seen by the main camera from inside its tunnel.
class WormholeTunnelViewTest : public PortalFixture {
protected:
    void SetUp() override {
        PortalFixture::SetUp();
        ASSERT_TRUE(vb::test::OpenGLRenderer(kWidth, kHeight)) << "no OpenGL 3.3 context (run with SDL_VIDEODRIVER=offscreen)";
        // Screen and backend get the size the renderer was made with, so layout, picture and pixel
        // count agree.
        vb::Screen::SetSize(kWidth, kHeight);
        vb::Renderer::backend().Resize(kWidth, kHeight);
        const std::string path = std::string(VB_SOURCE_DATA_DIR) + "/scenes/WormholeScene.json";
        vb::Json doc;
        std::string error;
        ASSERT_TRUE(vb::SceneFile::ReadJson(path, doc, error)) << error;
        vb::Scene construction("(wormhole)");
        std::vector<std::string> errors;
        auto roots = vb::SceneFile::Build(doc, path, &construction, errors);
        for (auto& e : errors) ADD_FAILURE() << e;
        // The roots leave the temporary scene before it goes out of scope at the end of SetUp, and
        // they are activated only once they are in the active scene.
        for (vb::GameObject* r : roots) vb::SceneManager::MoveGameObjectToScene(r, vb::SceneManager::GetActiveScene());
        vb::SceneFile::Activate(roots);
        wormhole = vb::GameObject::FindObjectOfType<Wormhole>(true);
        ASSERT_NE(wormhole, nullptr);
        game->SetWormhole(wormhole);
    }
    void TearDown() override {
        PortalFixture::TearDown();
        vb::Renderer::Shutdown();
        vb::Screen::Reset();
    }
    Wormhole* wormhole = nullptr;
};

// Looking down the tunnel from inside, its walls surround the view: nothing is left undrawn (the
// camera clears to black, which no surface of the tunnel has).
TEST_F(WormholeTunnelViewTest, TheTunnelsWallsAreSeenFromInside) {
    const vb::Vector3 mouth = wormhole->transform()->position();
    struct View {
        const char* name;
        vb::Vector3 eye, at;
    };
    // The offsets are added to the mouth's position along the world axes, without its rotation, so
    // these points lie in the tunnel only while it runs along world z.
    const View views[] = {{"down the tunnel", {0, 0, 20}, {0, 0, 100}},
                          {"at the wall", {0, 0, 60}, {6, 1, 64}},
                          {"back at the mouth", {0, 0, 90}, {0, 0, 10}}};
    main->SetClearFlags(vb::CameraClearFlags::SolidColor);
    main->SetBackgroundColor(vb::Color::black());
    const char* dir = std::getenv("VB_SCREENSHOT_DIR");
    for (const View& v : views) {
        SCOPED_TRACE(v.name);
        mainObject->transform()->SetPosition(mouth + v.eye);
        mainObject->transform()->LookAt(mouth + v.at);
        vb::Engine::StepFrames(2);
        if (dir) {
            // The pointer difference is the view's index, so the pictures are numbered 0 to 2.
            std::string png = std::string(dir) + "/wormhole-" + std::to_string(&v - views) + ".png";
            EXPECT_TRUE(vb::Renderer::CaptureToPng(png));
            std::printf("screenshot %s\n", png.c_str());
        }
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(vb::Renderer::ReadScreenPixels(rgba));
        int undrawn = 0;
        // Four bytes make a pixel and alpha is ignored. A pixel counts as undrawn when red, green
        // and blue are all below 4: (3, 3, 3) does, (0, 0, 4) does not.
        for (size_t i = 0; i + 3 < rgba.size(); i += 4)
            if (rgba[i] < 4 && rgba[i + 1] < 4 && rgba[i + 2] < 4) ++undrawn;
        EXPECT_EQ(undrawn, 0) << "of " << kWidth * kHeight << " pixels";
    }
}

}  // namespace
}  // namespace Pellow::test
