#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "character/RigBoneDrawer.h"
#include "character/RigShowcase.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Renderer.h"
#include "tests/character/RigFixture.h"

namespace Pellow::test {
namespace {

class RigSceneScreenshotTest : public RigFixture {
protected:
    void TearDown() override {
        vb::Renderer::Shutdown();
        RigFixture::TearDown();
    }
    // The highest image row (counted from the top) that shows the figure's shirt or skin.
    static int TopOfFigure(const std::vector<uint8_t>& rgba, int width, int height) {
        for (int y = height - 1; y >= 0; --y)  // rows run from the bottom
            for (int x = 0; x < width; ++x) {
                const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
                bool shirt = p[0] > 110 && p[1] < 90 && p[2] < 90;
                bool skin = p[0] > 150 && p[1] > 110 && p[2] > 80 && p[0] > p[2] + 40;
                if (shirt || skin) return height - 1 - y;
            }
        return height;
    }
};

// The test scene in a real window: the figure stands in its idle pose at the start and falls in a heap
// once its muscles are released. Writes both images to the temporary folder.
TEST_F(RigSceneScreenshotTest, FigureStandsIdleThenGoesLimp) {
    if (!vb::Renderer::Initialize({vb::BackendKind::OpenGL, 720, 1280, false})) GTEST_SKIP() << "no OpenGL here";
    ground->SetActive(false);
    figure->SetActive(false);
    ASSERT_NE(vb::SceneManager::LoadScene("RigTestScene"), nullptr);
    vb::Engine::StepFrames(30);
    auto* show = vb::GameObject::FindObjectOfType<RigShowcase>();
    ASSERT_NE(show, nullptr);
    ASSERT_TRUE(show->standing());
    EXPECT_FALSE(show->released());
    auto* drawer = vb::GameObject::FindObjectOfType<RigBoneDrawer>();
    ASSERT_NE(drawer, nullptr);
    EXPECT_GE(drawer->meshCount(), 14);

    const auto dir = std::filesystem::temp_directory_path();
    std::vector<uint8_t> idle, limp;
    ASSERT_TRUE(vb::Renderer::CaptureToPng((dir / "velbrook-rig-idle.png").string()));
    ASSERT_TRUE(vb::Renderer::ReadScreenPixels(idle));
    vb::Engine::StepFrames(300);  // released after 2 s, then three seconds to fall
    EXPECT_TRUE(show->released());
    ASSERT_TRUE(vb::Renderer::CaptureToPng((dir / "velbrook-rig-limp.png").string()));
    ASSERT_TRUE(vb::Renderer::ReadScreenPixels(limp));
    int standing = TopOfFigure(idle, 720, 1280);
    int fallen = TopOfFigure(limp, 720, 1280);
    EXPECT_LT(standing, 1280 / 3) << "the standing figure's head is in the top third of the view";
    EXPECT_GT(fallen, standing + 200) << "the limp figure has sunk towards the ground";
}

}  // namespace
}  // namespace Pellow::test
