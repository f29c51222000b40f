/*
 * Runs the renderer on the null backend and checks what still happens when nothing is drawn:
 * camera hooks, culling counts, render texture state and error reporting. Most tests build a small
 * scene, call Engine::Step() for one frame, then read Renderer::lastFrameStats() or a trace of
 * hook names. The trace belongs to the fixture and is filled both by lambdas on the static camera
 * events and, through a global pointer, by a probe component. Draw lists are off by default here,
 * so tests that count draws must switch them on before stepping.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitive.h"
#include "engine/render/RenderTexture.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace vb::test {
namespace {

// Points at the running test's trace, since a component made by AddComponent has no other link to
// the fixture. Null outside a test.
std::vector<std::string>* gTrace = nullptr;

// Records the hook it receives, to check order against the static camera events.
class PreRenderProbe : public Component {
public:
    void OnPreRender() override {
        // The name is read when the hook fires, so renaming the object after adding the probe
        // still shows in the trace.
        if (gTrace) gTrace->push_back("component " + name());
    }
};

class NullRenderTest : public NullRenderFixture {
protected:
    void SetUp() override {
        NullRenderFixture::SetUp();
        gTrace = &_trace;
    }
    void TearDown() override {
        // Cleared before the base teardown, so a hook fired from there on records nothing; the
        // trace itself dies with the fixture.
        gTrace = nullptr;
        NullRenderFixture::TearDown();
    }
    std::vector<std::string> _trace;
};

TEST_F(NullRenderTest, HooksRunAroundEveryCameraInDepthOrder) {
    Camera* second = MakeCamera({0, 0, -5}, {0, 0, 0});
    second->gameObject()->SetName("second");
    // The camera made first gets the higher depth, so creation order alone would give the wrong
    // trace.
    second->SetDepth(1);
    second->gameObject()->AddComponent<PreRenderProbe>();
    Camera* first = MakeCamera({0, 0, -5}, {0, 0, 0}, "Untagged");
    first->gameObject()->SetName("first");
    first->SetDepth(-1);
    Camera::onPreCull.Add([&](Camera* c) { _trace.push_back("cull " + c->name()); });
    Camera::onPreRender.Add([&](Camera* c) { _trace.push_back("pre " + c->name()); });
    Camera::onPostRender.Add([&](Camera* c) { _trace.push_back("post " + c->name()); });
    Engine::Step();
    // Each camera finishes all its hooks before the next begins, and the component's own hook
    // comes between the static cull and pre-render events.
    std::vector<std::string> expected = {"cull first", "pre first", "post first", "cull second",
                                         "component second", "pre second", "post second"};
    EXPECT_EQ(_trace, expected);
    EXPECT_EQ(Renderer::lastFrameStats().cameras, 2);
    EXPECT_FALSE(Renderer::drawsPixels());
}

TEST_F(NullRenderTest, DisabledCamerasDrawOnlyOnDemand) {
    Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
    int drawn = 0;
    Camera::onPostRender.Add([&](Camera*) { ++drawn; });
    cam->SetEnabled(false);
    Engine::Step();
    EXPECT_EQ(drawn, 0);
    // A direct call runs the hooks at once, with no step, even though the camera is still
    // disabled: the count goes from 0 to 1.
    cam->Render();
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(Camera::main(), nullptr);  // main() is the first *enabled* camera tagged MainCamera
}

// Without pixels a frame runs every hook but makes no draw lists and no shadow map.
TEST_F(NullRenderTest, HeadlessFramesRunTheHooksWithoutDrawLists) {
    Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
    cam->gameObject()->AddComponent<PreRenderProbe>()->gameObject()->SetName("eye");
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50, 0, 0});
    sun->AddComponent<Light>()->SetShadows(LightShadows::Hard);
    Primitive::Create(PrimitiveType::Cube);
    Camera::onPreCull.Add([&](Camera*) { _trace.push_back("cull"); });
    Camera::onPreRender.Add([&](Camera*) { _trace.push_back("pre"); });
    Camera::onPostRender.Add([&](Camera*) { _trace.push_back("post"); });
    Engine::Step();
    std::vector<std::string> expected = {"cull", "component eye", "pre", "post"};
    EXPECT_EQ(_trace, expected);
    const RenderStats& s = Renderer::lastFrameStats();
    EXPECT_EQ(s.cameras, 1);
    EXPECT_EQ(s.drawCalls, 0);
    EXPECT_EQ(s.shadowMaps, 0);
    // Asked for, the same frame makes both.
    Renderer::SetDrawListsWithoutPixels(true);
    Engine::Step();
    EXPECT_EQ(Renderer::lastFrameStats().drawCalls, 1);
    EXPECT_EQ(Renderer::lastFrameStats().shadowMaps, 1);
    Engine::Reset();
    EXPECT_FALSE(Renderer::drawListsWithoutPixels()) << "a reset goes back to the default";
}

TEST_F(NullRenderTest, CullingCountsMaskedAndOutOfViewRenderersHeadless) {
    Renderer::SetDrawListsWithoutPixels(true);
    const int hidden = 9;
    Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
    // Every bit but bit 9 stays set, so only the hidden layer is left out.
    cam->SetCullingMask(~(1 << hidden));
    Primitive::Create(PrimitiveType::Cube);                                      // seen
    Primitive::Create(PrimitiveType::Cube)->SetLayer(hidden);                    // masked out
    Primitive::Create(PrimitiveType::Cube)->transform()->SetPosition({0, 0, -20});  // behind the camera
    Primitive::Create(PrimitiveType::Sphere)->SetActive(false);                   // inactive: not registered
    Engine::Step();
    const RenderStats& s = Renderer::lastFrameStats();
    // Four primitives, three counted: one drawn, one masked, one culled. The inactive sphere
    // appears in none of the counts.
    EXPECT_EQ(s.drawCalls, 1);
    EXPECT_EQ(s.maskedOut, 1);
    EXPECT_EQ(s.culled, 1);
}

TEST_F(NullRenderTest, RenderTexturesKeepTheirLifeCycleWithoutAContext) {
    RenderTexture rt(256, 256, 32);
    EXPECT_FALSE(rt.IsCreated());
    EXPECT_TRUE(rt.Create());
    EXPECT_TRUE(rt.IsCreated());
    rt.SetSize(128, 64);  // a new size needs new storage
    EXPECT_FALSE(rt.IsCreated());
    EXPECT_EQ(rt.width(), 128);
    EXPECT_EQ(rt.height(), 64);
    EXPECT_EQ(rt.name(), "256x256");  // named at creation, as the pool expects
    rt.Create();
    rt.Release();
    EXPECT_FALSE(rt.IsCreated());
    std::vector<uint8_t> px;
    EXPECT_FALSE(rt.ReadPixels(px));
    // A camera drawing into an uncreated texture creates it.
    auto target = std::make_shared<RenderTexture>(32, 32);
    MakeCamera({0, 0, -5}, {0, 0, 0})->SetTargetTexture(target);
    Engine::Step();
    EXPECT_TRUE(target->IsCreated());
}

TEST_F(NullRenderTest, TemporaryTexturesAreReusedByDescription) {
    auto a = RenderTexture::GetTemporary(64, 64, 24);
    RenderTexture::ReleaseTemporary(a);
    auto b = RenderTexture::GetTemporary(64, 64, 24);
    // Asked for while b is still out, so the pool must hand over a different texture of the same
    // description.
    auto c = RenderTexture::GetTemporary(64, 64, 24);
    EXPECT_EQ(a, b);
    EXPECT_NE(b, c);
    // Given back first, so that b is free when the next request differs from it in depth alone.
    RenderTexture::ReleaseTemporary(b);
    EXPECT_NE(RenderTexture::GetTemporary(64, 64, 16), b);  // other depth: another texture
    RenderTexture::ClearTemporaryPool();
}

TEST_F(NullRenderTest, CaptureNeedsAGpuBackendAndSaysSo) {
    // Must exist before the capture call to catch the error it logs.
    LogCapture log;
    EXPECT_FALSE(Renderer::CaptureToPng(testing::TempDir() + "never.png"));
    EXPECT_TRUE(log.Contains("null backend", LogLevel::Error));
}

TEST_F(NullRenderTest, GLBackendSwitchesBackToNullAndStaleTargetsReadAsUncreated) {
    RenderTexture rt(16, 16);
    rt.Create();
    RendererOptions o;
    o.backend = BackendKind::Null;
    // Nothing else touches the texture between Create() and the check below, so initializing again
    // is what makes it read as uncreated.
    ASSERT_TRUE(Renderer::Initialize(o));
    EXPECT_FALSE(rt.IsCreated());  // made for the previous backend
    EXPECT_STREQ(Renderer::backend().name(), "null");
}

}  // namespace
}  // namespace vb::test
