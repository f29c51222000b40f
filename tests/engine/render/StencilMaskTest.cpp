#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitive.h"
#include "engine/render/RenderTexture.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace vb::test {
namespace {

constexpr Color kMagenta{1, 0, 1, 1};

// A camera drawing into a texture in two levels masked by the stencil: a window marks where the
// second level shows, a slab stands in front of part of the window, and a block behind the window's
// plane is seen through it only at the second level.
class StencilMaskTest : public GLRenderFixture {
protected:
    void SetUp() override {
        GLRenderFixture::SetUp();
        texture = std::make_shared<RenderTexture>(64, 64, 32);
        camera = MakeCamera({0, 0, -5}, {0, 0, 0}, "Untagged");
        camera->SetEnabled(false);  // drawn on demand only
        camera->SetTargetTexture(texture);
        camera->SetClearFlags(CameraClearFlags::SolidColor);
        window = Shape(PrimitiveType::Cube, kMagenta, {0, 0, 0}, {2, 2, 0.1f});
        window->GetComponent<MeshRenderer>()->material()->SetMarksStencil(true);
        // Its origin lies farther than the window's, its front face nearer: nearest-first order alone
        // would draw it after the window.
        slab = Shape(PrimitiveType::Cube, Color::red(), {0.6f, 0, 1}, {0.6f, 0.6f, 6});
        block = Shape(PrimitiveType::Cube, Color::blue(), {-0.5f, 0, 5}, {1, 1, 1});
    }
    GameObject* Shape(PrimitiveType type, const Color& color, const Vector3& at, const Vector3& scale) {
        GameObject* go = Primitive::Create(type);
        auto m = std::make_shared<Material>("Unlit/Color");
        m->SetColor(color);
        go->GetComponent<MeshRenderer>()->SetMaterial(m);
        go->transform()->SetPosition(at);
        go->transform()->SetLocalScale(scale);
        return go;
    }
    void DrawLevel(int level, const Color& background, bool windowAndSlab) {
        window->SetActive(windowAndSlab);
        slab->SetActive(windowAndSlab);
        block->SetActive(!windowAndSlab);
        camera->SetBackgroundColor(background);
        camera->SetStencilLevel(level);
        camera->Render();
    }
    Color At(const Vector3& world) const {
        const Vector3 p = camera->WorldToScreenPoint(world);
        return texture->ReadPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    std::shared_ptr<RenderTexture> texture;
    Camera* camera = nullptr;
    GameObject* window = nullptr;
    GameObject* slab = nullptr;
    GameObject* block = nullptr;
};

TEST_F(StencilMaskTest, TheWindowMarksWithoutColourAndTheNextLevelDrawsThereAlone) {
    DrawLevel(0, Color::black(), true);
    const Vector3 windowOnly{0.1f, 0.8f, 0}, inFrontOfWindow{0.5f, 0, -2}, outside{2.4f, 2.4f, 0};
    EXPECT_TRUE(Near(At(windowOnly), Color::black())) << "the mark writes no colour: " << Describe(At(windowOnly));
    EXPECT_TRUE(Near(At(inFrontOfWindow), Color::red())) << Describe(At(inFrontOfWindow));

    DrawLevel(1, Color::green(), false);
    // Cleared to the second level's background only inside the window, its depth too: the block
    // behind the window's plane shows there.
    EXPECT_TRUE(Near(At(windowOnly), Color::green())) << Describe(At(windowOnly));
    EXPECT_TRUE(Near(At({-0.5f, 0, 5}), Color::blue())) << Describe(At({-0.5f, 0, 5}));
    // The slab in front of the window keeps its pixels; outside the window the first level stays.
    EXPECT_TRUE(Near(At(inFrontOfWindow), Color::red())) << Describe(At(inFrontOfWindow));
    EXPECT_TRUE(Near(At(outside), Color::black())) << Describe(At(outside));
}

TEST_F(StencilMaskTest, ADeeperLevelDrawingPartOfItsViewShowsTheSkyInsideTheWindow) {
    const Vector3 windowOnly{0.1f, 0.8f, 0};
    // The sky at that pixel, drawn plainly.
    camera->SetClearFlags(CameraClearFlags::Skybox);
    window->SetActive(false);
    slab->SetActive(false);
    block->SetActive(false);
    camera->Render();
    const Color sky = At(windowOnly);
    ASSERT_FALSE(Near(sky, Color::black()));

    camera->SetClearFlags(CameraClearFlags::SolidColor);
    DrawLevel(0, Color::black(), true);
    camera->SetClearFlags(CameraClearFlags::Skybox);
    camera->SetDrawnRegion(Rect(0.2f, 0.2f, 0.6f, 0.6f));
    DrawLevel(1, Color::green(), false);
    EXPECT_TRUE(Near(At(windowOnly), sky)) << Describe(At(windowOnly)) << " where the sky is " << Describe(sky);
    EXPECT_TRUE(Near(At({2.4f, 2.4f, 0}), Color::black())) << Describe(At({2.4f, 2.4f, 0}));
    // What the level draws covers its sky, and the sky stays out of the first level's pixels in
    // front of the window.
    EXPECT_TRUE(Near(At({-0.5f, 0, 5}), Color::blue())) << Describe(At({-0.5f, 0, 5}));
    EXPECT_TRUE(Near(At({0.5f, 0, -2}), Color::red())) << Describe(At({0.5f, 0, -2}));
}

TEST_F(StencilMaskTest, AnUnmaskedCameraDrawsAMarkingMaterialInColour) {
    window->SetActive(true);
    slab->SetActive(false);
    block->SetActive(false);
    camera->SetBackgroundColor(Color::black());
    camera->SetStencilLevel(std::nullopt);
    camera->Render();
    EXPECT_TRUE(Near(At({0, 0, 0}), kMagenta)) << Describe(At({0, 0, 0}));
}

TEST_F(StencilMaskTest, ALevelWithNoMarksLeavesTheImageAsItWas) {
    window->GetComponent<MeshRenderer>()->material()->SetMarksStencil(false);
    DrawLevel(0, Color::black(), true);
    DrawLevel(1, Color::green(), false);
    EXPECT_TRUE(Near(At({0.1f, 0.8f, 0}), kMagenta)) << Describe(At({0.1f, 0.8f, 0}));
    EXPECT_TRUE(Near(At({2.4f, 2.4f, 0}), Color::black())) << Describe(At({2.4f, 2.4f, 0}));
}

TEST_F(StencilMaskTest, ClonedMaterialsKeepTheMark) {
    auto clone = window->GetComponent<MeshRenderer>()->material()->Clone();
    EXPECT_TRUE(clone->marksStencil());
}

}  // namespace
}  // namespace vb::test
