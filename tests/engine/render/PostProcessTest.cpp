#include <gtest/gtest.h>

#include <memory>

#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcess.h"
#include "engine/render/Primitive.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace vb::test {
namespace {

const Color kSky{0.2f, 0.4f, 0.8f, 1};
const Color kGrey{0.5f, 0.5f, 0.5f, 1};

// An image effect that draws a depth wave of its own colour at its own distance.
class WaveEffect : public Component, public ImageEffect {
public:
    void Configure(float distance, const Color& colour) {
        material = std::make_shared<Material>(Shader::Find("ImageEffect/DepthWave"));
        material->SetFloat("_WaveDistance", distance);
        material->SetFloat("_WaveWidth", 1.0f);
        material->SetColor("_WaveColor", colour);
    }
    void OnRenderImage(RenderTexture& source, RenderTexture* destination) override {
        ++calls;
        PostProcess::Blit(source, destination, material.get());
    }
    std::shared_ptr<Material> material;
    int calls = 0;
};

// Writes nothing: the camera's output keeps what it had.
class SilentEffect : public Component, public ImageEffect {
public:
    void OnRenderImage(RenderTexture&, RenderTexture*) override {}
};

// An image effect that copies the image out as it is.
class CopyEffect : public Component, public ImageEffect {
public:
    void OnRenderImage(RenderTexture& source, RenderTexture* destination) override { PostProcess::Blit(source, destination); }
};

GameObject* Wall(const Vector3& at, const Vector3& scale) {
    GameObject* go = Primitive::Create(PrimitiveType::Cube);
    auto m = std::make_shared<Material>("Unlit/Color");
    m->SetColor(kGrey);
    go->GetComponent<MeshRenderer>()->SetMaterial(m);
    go->transform()->SetPosition(at);
    go->transform()->SetLocalScale(scale);
    return go;
}

// The camera at the origin looks along +Z at a grey wall 4 units away on the left half of the
// picture and one 9 units away on the right half.
class PostProcessTest : public GLRenderFixture {
protected:
    void SetUp() override {
        GLRenderFixture::SetUp();
        RenderSettings::SetSkyColor(kSky);
        camera = MakeCamera({0, 0, 0}, {0, 0, 1});
        camera->SetClearFlags(CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(kSky);
        Wall({-3, 0, 4.5f}, {6, 6, 1});   // front face at z = 4
        Wall({3, 0, 9.5f}, {6, 6, 1});    // front face at z = 9
    }
    // Pixels on the walls near the middle row, and one above both in the sky.
    Color Near4() const { return Renderer::ReadScreenPixel(kWidth / 2 - 10, kHeight / 2); }
    Color Near9() const { return Renderer::ReadScreenPixel(kWidth / 2 + 10, kHeight / 2); }
    Color Sky() const { return Renderer::ReadScreenPixel(kWidth / 2 + 20, kHeight - 2); }
    Camera* camera = nullptr;
};

TEST_F(PostProcessTest, DepthTextureWithoutEffectsShowsThePictureAsItIs) {
    Engine::Step();
    const Color plain4 = Near4(), plain9 = Near9();
    ASSERT_TRUE(vb::test::Near(plain4, kGrey)) << Describe(plain4);
    camera->SetDepthTextureMode(DepthTextureMode::Depth);
    Engine::Step();
    EXPECT_TRUE(vb::test::Near(Near4(), plain4)) << Describe(Near4());
    EXPECT_TRUE(vb::test::Near(Near9(), plain9)) << Describe(Near9());
    EXPECT_EQ(PostProcess::blitCount(), 0) << "nothing reads the depth: drawn straight into the screen";
}

// Where drawing straight into the target would not give the same pixels, a camera with a depth
// texture still draws through an image of its own, copied out once.
TEST_F(PostProcessTest, ADepthTextureKeepsItsImageWhereTheTargetWouldShowOtherwise) {
    struct Case {
        const char* what;
        CameraClearFlags clear;
        std::shared_ptr<RenderTexture> target;
        int blits;
    };
    const Case cases[] = {
        {"the screen, cleared", CameraClearFlags::SolidColor, nullptr, 0},
        {"the screen, colour kept", CameraClearFlags::Depth, nullptr, 1},
        {"a texture like the image", CameraClearFlags::SolidColor, std::make_shared<RenderTexture>(64, 48, 24), 0},
        {"a texture without depth", CameraClearFlags::SolidColor, std::make_shared<RenderTexture>(64, 48, 0), 1},
        {"a texture of 16 bits of colour", CameraClearFlags::SolidColor,
         std::make_shared<RenderTexture>(64, 48, 24, RenderTextureFormat::RGB565), 1},
    };
    camera->SetDepthTextureMode(DepthTextureMode::Depth);
    for (const Case& c : cases) {
        camera->SetClearFlags(c.clear);
        if (c.target) camera->SetTargetTexture(c.target);  // the screen cases come first
        Renderer::RenderFrame();
        EXPECT_EQ(PostProcess::blitCount(), c.blits) << c.what;
        if (c.target && c.target->depth() > 0) {
            const Color wall = c.target->ReadPixel(64 / 2 - 4, 48 / 2);
            EXPECT_TRUE(vb::test::Near(wall, kGrey, 0.02f)) << c.what << ": " << Describe(wall);
        }
    }
}

TEST_F(PostProcessTest, TheWaveColoursWhatLiesJustShortOfItsDistance) {
    camera->SetDepthTextureMode(DepthTextureMode::Depth);
    auto* wave = camera->gameObject()->AddComponent<WaveEffect>();
    struct Case {
        float distance;
        bool nearColoured, farColoured;
    };
    // The centre pixels lie about 4.0 and 9.0 units away; the band is 1 unit wide behind the front.
    for (const Case& c : {Case{0.0f, false, false}, Case{4.5f, true, false}, Case{9.5f, false, true},
                          Case{20.0f, false, false}}) {
        wave->Configure(c.distance, Color::red());
        Engine::Step();
        EXPECT_EQ(Near4().r > 0.7f && Near4().g < 0.4f, c.nearColoured) << "wave at " << c.distance << ": " << Describe(Near4());
        EXPECT_EQ(Near9().r > 0.7f && Near9().g < 0.4f, c.farColoured) << "wave at " << c.distance << ": " << Describe(Near9());
        const Color sky = Sky();
        EXPECT_TRUE(vb::test::Near(sky, kSky)) << "the sky has no depth and no wave: " << Describe(sky);
    }
    EXPECT_EQ(wave->calls, 4);
}

TEST_F(PostProcessTest, WithoutADepthTextureTheWaveDrawsNothing) {
    auto* wave = camera->gameObject()->AddComponent<WaveEffect>();
    wave->Configure(4.5f, Color::red());
    Engine::Step();
    EXPECT_EQ(wave->calls, 1);
    EXPECT_TRUE(vb::test::Near(Near4(), kGrey)) << Describe(Near4());
}

TEST_F(PostProcessTest, EffectsRunInOrderAndEachStillReadsTheCamerasDepth) {
    camera->SetDepthTextureMode(DepthTextureMode::Depth);
    auto* first = camera->gameObject()->AddComponent<WaveEffect>();
    auto* second = camera->gameObject()->AddComponent<WaveEffect>();
    first->Configure(4.5f, Color::red());
    second->Configure(9.5f, Color::green());
    Engine::Step();
    EXPECT_TRUE(Near4().r > 0.7f && Near4().g < 0.4f) << "the first wave survives the second pass: " << Describe(Near4());
    EXPECT_TRUE(Near9().g > 0.7f && Near9().r < 0.4f) << "the second pass read the depth too: " << Describe(Near9());
    EXPECT_EQ(PostProcess::blitCount(), 2);
    second->SetEnabled(false);
    Engine::Step();
    EXPECT_TRUE(vb::test::Near(Near9(), kGrey)) << "a disabled effect does not run: " << Describe(Near9());
}

TEST_F(PostProcessTest, AnEffectThatWritesNothingLeavesTheOutputAsItWas) {
    Engine::Step();
    const Color before = Near4();
    camera->SetBackgroundColor(Color::yellow());
    camera->gameObject()->AddComponent<SilentEffect>();
    Engine::Step();
    EXPECT_TRUE(vb::test::Near(Sky(), kSky)) << "not the new background: " << Describe(Sky());
    EXPECT_TRUE(vb::test::Near(Near4(), before));
}

TEST_F(PostProcessTest, EffectsOfACameraDrawingIntoATextureGoToThatTexture) {
    auto target = std::make_shared<RenderTexture>(64, 48, 24);
    camera->SetTargetTexture(target);
    camera->SetDepthTextureMode(DepthTextureMode::Depth);
    camera->gameObject()->AddComponent<WaveEffect>()->Configure(4.5f, Color::red());
    Engine::Step();
    const Color inTexture = target->ReadPixel(64 / 2 - 4, 48 / 2);
    EXPECT_TRUE(inTexture.r > 0.7f && inTexture.g < 0.4f) << Describe(inTexture);
}

// A camera drawing a part of its view: only that part's pixels change, and what lies outside the
// frustum through it is culled.
TEST_F(PostProcessTest, ADrawnRegionKeepsThePixelsAroundItAndCullsWhatItCannotShow) {
    Renderer::SetInstancing(false);  // the two walls are alike: each its own draw, to count them
    // Drawn straight into the screen, and through an image of its own (a camera with a depth texture
    // and an effect that reads the image).
    CopyEffect* copy = camera->gameObject()->AddComponent<CopyEffect>();
    for (int mode : {DepthTextureMode::None, DepthTextureMode::Depth}) {
        camera->SetDepthTextureMode(mode);
        copy->SetEnabled(mode == DepthTextureMode::Depth);
        camera->SetDrawnRegion(std::nullopt);
        camera->SetBackgroundColor(Color::yellow());
        Engine::Step();
        camera->SetBackgroundColor(kSky);
        camera->SetDrawnRegion(Rect(0.7f, 0.0f, 0.3f, 1.0f));  // the right part: only the far wall
        Engine::Step();
        const Color far = Renderer::ReadScreenPixel(130, kHeight / 2);
        EXPECT_TRUE(vb::test::Near(far, kGrey)) << "mode " << mode << ": " << Describe(far);
        EXPECT_TRUE(vb::test::Near(Renderer::ReadScreenPixel(kWidth - 3, kHeight - 2), kSky)) << "mode " << mode << ": cleared inside";
        EXPECT_TRUE(vb::test::Near(Sky(), Color::yellow())) << "mode " << mode << ": kept outside " << Describe(Sky());
        EXPECT_EQ(Renderer::lastFrameStats().drawCalls, 1) << "mode " << mode << ": the near wall lies outside the region's frustum";
        camera->SetDrawnRegion(std::nullopt);
        Engine::Step();
        EXPECT_EQ(Renderer::lastFrameStats().drawCalls, 2);
        EXPECT_TRUE(vb::test::Near(Sky(), kSky));
    }
}

}  // namespace
}  // namespace vb::test
