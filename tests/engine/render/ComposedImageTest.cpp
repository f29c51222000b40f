#include <gtest/gtest.h>

#include <memory>

#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcess.h"
#include "engine/render/Primitive.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace vb::test {
namespace {

constexpr Color kMagenta{1, 0, 1, 1};

// Sets its camera's far plane just before it draws (as a look's settings do), after its pre-cull.
class FarPlaneBeforeDrawing : public Component {
public:
    float far = 1000;
    void OnPreRender() override { GetComponent<Camera>()->SetFarClipPlane(far); }
};
constexpr Color kSkyTop{0.2f, 0.3f, 0.9f, 1};
constexpr Color kSkyBottom{0.9f, 0.6f, 0.3f, 1};

// The main camera's image drawn in steps from its pre-cull hook: a window marks the stencil, a
// second camera far away draws its view inside the window (hosted at level 1), the window's depth
// is put back, then the main camera's own pass draws over it all. In front of the window: an opaque
// slab and a glass pane; behind its plane: a yellow block that must stay hidden.
class ComposedImageTest : public GLRenderFixture {
protected:
    void SetUp() override {
        GLRenderFixture::SetUp();
        RenderSettings::SetSkyGradient(kSkyTop, kSkyBottom);
        main = MakeCamera({0, 0, -5}, {0, 0, 0});
        main->SetClearFlags(CameraClearFlags::Skybox);
        window = Shape(PrimitiveType::Cube, kMagenta, {0, 0, 0}, {2, 2, 0.1f});
        slab = Shape(PrimitiveType::Cube, Color::red(), {0.7f, 0.7f, -1}, {0.5f, 0.5f, 0.5f});
        Shape(PrimitiveType::Cube, Color::yellow(), {-0.5f, 0, 3}, {1, 1, 1});
        glass = Shape(PrimitiveType::Cube, {1, 1, 1, 0.5f}, {-0.6f, -0.6f, -1}, {0.5f, 0.5f, 0.02f}, "Unlit/Transparent");
        // Far away, looking at a blue block against green.
        through = MakeCamera({40, 0, -5}, {40, 0, 0}, "Untagged");
        through->SetEnabled(false);
        through->SetClearFlags(CameraClearFlags::SolidColor);
        through->SetBackgroundColor(Color::green());
        Shape(PrimitiveType::Cube, Color::blue(), {40.4f, -0.4f, 2}, {0.6f, 0.6f, 0.6f});
        preCull = Camera::onPreCull.Add([this](Camera* camera) {
            if (camera != main) return;
            composed = Renderer::BeginComposing(*main);
            if (!composed) return;
            std::vector<RenderComponent*> screens{window->GetComponent<MeshRenderer>()};
            Renderer::DrawStencilMarks(*main, screens);
            through->SetHostCamera(main);
            through->SetStencilLevel(1);
            through->Render();
            through->SetHostCamera(nullptr);
            through->SetStencilLevel(std::nullopt);
            Renderer::RestoreDepth(*main, screens);
        });
    }
    void TearDown() override {
        Camera::onPreCull.Remove(preCull);
        GLRenderFixture::TearDown();
    }
    GameObject* Shape(PrimitiveType type, const Color& color, const Vector3& at, const Vector3& scale,
                      const char* shader = "Unlit/Color") {
        GameObject* go = Primitive::Create(type);
        auto m = std::make_shared<Material>(shader);
        m->SetColor(color);
        go->GetComponent<MeshRenderer>()->SetMaterial(m);
        go->transform()->SetPosition(at);
        go->transform()->SetLocalScale(scale);
        return go;
    }
    Color At(const Vector3& world) const {
        const Vector3 p = main->WorldToScreenPoint(world);
        return Renderer::ReadScreenPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    // Where the far camera sees the world point, seen through the window from the main camera.
    Vector3 ThroughWindow(const Vector3& farPoint) const {
        const Vector3 v = through->WorldToViewportPoint(farPoint);
        return main->ViewportToWorldPoint({v.x, v.y, 5});
    }
    void ExpectThePicture() {
        ASSERT_TRUE(composed) << "the image is drawn in steps";
        // Inside the window, the far camera's view: its background and its block, not the window's
        // colour, not the main camera's sky, and not the yellow block behind the window's plane.
        const Color behind = At({-0.5f, 0, 3});
        EXPECT_TRUE(Near(behind, Color::green())) << "behind the window: hidden " << Describe(behind);
        const Color block = At(ThroughWindow({40.4f, -0.4f, 2}));
        EXPECT_TRUE(Near(block, Color::blue())) << "the far block through the window " << Describe(block);
        const Color windowOnly = At({0.1f, 0.8f, 0});
        EXPECT_TRUE(Near(windowOnly, Color::green())) << "the window draws no colour " << Describe(windowOnly);
        // In front: the slab covers the picture, the glass blends over it.
        EXPECT_TRUE(Near(At({0.7f, 0.7f, -1.25f}), Color::red())) << Describe(At({0.7f, 0.7f, -1.25f}));
        const Color glassy = At({-0.6f, -0.6f, -1});
        EXPECT_TRUE(Near(glassy, {0.5f, 1, 0.5f, 1}, 0.05f)) << "half white over green " << Describe(glassy);
        // Outside the window the main camera's sky, a gradient (neither end's flat colour in the middle).
        const Color sky = At({-2.2f, 0, 0});
        EXPECT_FALSE(Near(sky, Color::green())) << Describe(sky);
        EXPECT_FALSE(Near(sky, kSkyBottom, 0.05f)) << "the sky is drawn, not only cleared " << Describe(sky);
    }

    Camera* main = nullptr;
    Camera* through = nullptr;
    GameObject* window = nullptr;
    GameObject* slab = nullptr;
    GameObject* glass = nullptr;
    bool composed = false;
    int preCull = 0;
};

TEST_F(ComposedImageTest, TheHostedViewShowsInsideTheWindowUnderWhatStandsInFront) {
    Renderer::RenderFrame();
    ExpectThePicture();
    EXPECT_EQ(Renderer::lastFrameStats().targets, 1) << "everything in the screen's image";
    EXPECT_EQ(Renderer::lastFrameStats().cameras, 2);
}

// An image effect that copies the image out as it is.
class CopyEffect : public Component, public ImageEffect {
public:
    void OnRenderImage(RenderTexture& source, RenderTexture* destination) override { PostProcess::Blit(source, destination); }
};

TEST_F(ComposedImageTest, ACameraWithADepthTextureComposesItsImageOfItsOwn) {
    main->SetDepthTextureMode(DepthTextureMode::Depth);
    main->gameObject()->AddComponent<CopyEffect>();  // what reads the image and its depth
    Renderer::RenderFrame();
    ExpectThePicture();
    EXPECT_EQ(PostProcess::blitCount(), 1) << "the image with its depth copied out once";
}

TEST_F(ComposedImageTest, AFarPlaneChangedJustBeforeTheCameraDrawsStillHidesWhatIsBehindTheWindow) {
    // The steps see a far plane of 10, the pass 1000: the window's depth must be put back as the
    // pass sees it, or the yellow block behind it comes out in front.
    main->SetFarClipPlane(10);
    main->gameObject()->AddComponent<FarPlaneBeforeDrawing>()->far = 1000;
    Renderer::RenderFrame();
    ExpectThePicture();
}

TEST_F(ComposedImageTest, OnlyFromTheCamerasOwnPreCull) {
    EXPECT_FALSE(Renderer::BeginComposing(*main)) << "outside its drawing";
    EXPECT_FALSE(Renderer::composing(*main));
    // Another camera's pre-cull cannot compose the main camera's image.
    bool fromOther = true;
    GameObject* otherObject = GameObject::Create("Other");
    Camera* other = otherObject->AddComponent<Camera>();
    other->SetDepth(-1);
    const int hook = Camera::onPreCull.Add([&](Camera* camera) {
        if (camera == other) fromOther = Renderer::BeginComposing(*main);
    });
    Renderer::RenderFrame();
    Camera::onPreCull.Remove(hook);
    EXPECT_FALSE(fromOther);
    EXPECT_TRUE(composed) << "its own pre-cull can";
    EXPECT_FALSE(Renderer::composing(*main)) << "the steps end with its pass";
}

TEST_F(ComposedImageTest, AHostedCameraDrawsNothingWhileItsHostIsNotComposing) {
    // Drawn on demand outside the host's pre-cull: nothing lands on the screen.
    Renderer::RenderFrame();
    const Color before = At({-2.2f, 0, 0});
    through->SetHostCamera(main);
    through->SetStencilLevel(1);
    const int passes = Renderer::stats().cameras, draws = Renderer::stats().drawCalls;
    through->Render();
    EXPECT_EQ(Renderer::stats().cameras, passes + 1) << "its hooks still run";
    EXPECT_EQ(Renderer::stats().drawCalls, draws) << "nothing is drawn";
    EXPECT_TRUE(Near(At({-2.2f, 0, 0}), before));
}

TEST_F(ComposedImageTest, TheNextFrameWithoutTheStepsDrawsTheWindowAsItIs) {
    Renderer::RenderFrame();
    ASSERT_TRUE(composed);
    Camera::onPreCull.Remove(preCull);
    preCull = 0;
    Renderer::RenderFrame();
    EXPECT_TRUE(Near(At({0.1f, 0.8f, 0}), kMagenta)) << Describe(At({0.1f, 0.8f, 0}));
}

}  // namespace
}  // namespace vb::test
