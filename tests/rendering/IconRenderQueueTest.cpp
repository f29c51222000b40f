/*
 * Tests the queue that turns scene objects into icon images. A request goes in with a camera
 * config and a callback; on a later engine step the queue shows its hidden holder, renders a copy
 * of the object at the item holder, hands the result to the callback and hides the holder again.
 * One request is served per step, in the order they came. The base fixture builds that set-up
 * without a graphics backend and checks order, placement and error handling, while a derived
 * fixture starts OpenGL first to look at real pixels.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitive.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "foundation/config/CameraConfig.h"
#include "foundation/services/Service.h"
#include "rendering/IconRenderQueue.h"
#include "rendering/cameras/CameraController.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {
namespace {

using ServiceLocator::Service;

// The queue with its set-up: a hidden holder with the item holder and the render camera in it.
class IconRenderQueueTest : public vb::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The hook runs before the queue and its camera exist, so a derived fixture can have a
        // render backend ready for them.
        BeforeObjects();
        vb::GameObject* root = vb::GameObject::Create("IconRenderQueue");
        queue = root->AddComponent<IconRenderQueue>();
        holder = vb::GameObject::Create("Holder");
        holder->transform()->SetParent(root->transform(), false);
        // The root stays at the origin, so the item holder and the camera below start at (0, -100,
        // 0), well away from the test objects.
        holder->transform()->SetPosition({0, -100, 0});
        vb::GameObject* items = vb::GameObject::Create("Items");
        items->transform()->SetParent(holder->transform(), false);
        vb::GameObject* cam = vb::GameObject::Create("Icon Camera");
        cam->transform()->SetParent(holder->transform(), false);
        cam->AddComponent<vb::Camera>()->SetClearFlags(vb::CameraClearFlags::SolidColor);
        rig = cam->AddComponent<CameraController>();
        // The last two arguments are the icon's width and height in pixels, as the pixel test
        // confirms.
        queue->SetUp(holder, items->transform(), rig, 32, 32);
        // Radius 4 with polar -90 and elevation 0 puts the camera level with the item, 4 units
        // towards -z.
        config.Radius = 4;
        config.Polar = -90;
        config.Elevation = 0;
        vb::Engine::Step();  // starts: the holder hides
    }

    virtual void BeforeObjects() {}

    vb::GameObject* Item(const std::string& name, const vb::Color& colour = vb::Color::red()) {
        vb::GameObject* go = vb::Primitive::Create(vb::PrimitiveType::Cube);
        go->SetName(name);
        // Each item gets a material of its own, so colouring one does not recolour another.
        auto m = std::make_shared<vb::Material>("Unlit/Color");
        m->SetColor(colour);
        go->GetComponent<vb::MeshRenderer>()->SetMaterial(m);
        // This position is far from the item holder. A test compares it after rendering to show
        // that the original was not moved.
        go->transform()->SetPosition({50, 0, 0});
        return go;
    }

    IconRenderQueue* queue = nullptr;
    vb::GameObject* holder = nullptr;
    CameraController* rig = nullptr;
    CameraConfig config;
};

TEST_F(IconRenderQueueTest, RequestsRenderOneAFrameInOrderAndCallBackOnce) {
    EXPECT_EQ(Service<IconRenderQueue>::Get(), queue);
    EXPECT_FALSE(holder->activeSelf());
    vb::GameObject* a = Item("Ball");
    vb::GameObject* b = Item("Hat");
    struct Call {
        std::string which;
        int frame;
        bool renderingInCallback, success, hasImage;
    };
    std::vector<Call> calls;
    int frame = 0;
    // The returned callback copies the label but refers to calls, frame and queue, so those must
    // outlive the engine steps below. It reads IsRendering inside the call, because the answer at
    // that moment is part of what is tested.
    auto record = [&](const char* which) {
        return [&, which](const RenderQueueResult& r) {
            calls.push_back({which, frame, queue->IsRendering(), r.Success, r.Texture != nullptr});
        };
    };
    queue->RenderObject(a, &config, record("Ball"));
    queue->RenderObject(b, &config, record("Hat"));
    EXPECT_TRUE(queue->IsRendering());
    vb::LogCapture log;
    // Two requests need two steps. The third shows that nothing is called back a second time.
    for (frame = 1; frame <= 3; ++frame) vb::Engine::Step();

    // This must stop the test on failure, since the lines below index both entries.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].which, "Ball");
    EXPECT_EQ(calls[0].frame, 1);
    EXPECT_TRUE(calls[0].renderingInCallback) << "the second request still waits";
    EXPECT_EQ(calls[1].which, "Hat");
    EXPECT_EQ(calls[1].frame, 2);
    EXPECT_FALSE(calls[1].renderingInCallback) << "nothing waits after the last one";
    for (const Call& c : calls) {
        EXPECT_TRUE(c.success);
        EXPECT_TRUE(c.hasImage);
    }
    EXPECT_FALSE(queue->IsRendering());
    EXPECT_TRUE(log.Contains("Rendering icon for object Ball"));
    EXPECT_TRUE(log.Contains("Rendering icon for object Hat"));
    // The originals are untouched; the copies are gone and the set-up is hidden again.
    EXPECT_EQ(a->transform()->position(), vb::Vector3(50, 0, 0));
    // The holder is inactive by now, so the search has to include inactive children or a leftover
    // copy would go unnoticed.
    EXPECT_EQ(queue->gameObject()->GetComponentsInChildren<vb::MeshRenderer>(true).size(), 0u);
    EXPECT_FALSE(holder->activeSelf());
}

TEST_F(IconRenderQueueTest, TheCameraFramesTheCopyAtTheItemHolder) {
    queue->RenderObject(Item("Ball"), &config, [](const RenderQueueResult&) {});
    vb::Engine::Step();
    // The copy stood at the item holder (0, -100, 0); the camera 4 units in front of it, facing it.
    vb::Vector3 at = rig->transform()->position();
    // Elevation 0 keeps the camera at the item holder's height, so the whole radius of 4 lies in
    // the horizontal plane.
    EXPECT_NEAR(at.y, -100, 1e-3);
    EXPECT_NEAR((at - vb::Vector3(0, -100, 0)).magnitude(), 4, 1e-3);
    EXPECT_NEAR(vb::Vector3::Dot(rig->transform()->forward(), (vb::Vector3(0, -100, 0) - at).normalized()), 1, 1e-4);
}

TEST_F(IconRenderQueueTest, ARequestWithoutCameraConfigStillRendersWithTheCameraWhereItWas) {
    rig->transform()->SetPosition({7, 8, 9});
    bool called = false;
    vb::LogCapture log;
    // The flag takes the result's Success value, so it becomes true when the callback ran and also
    // reported success. A null config is logged as an error but does not fail the request.
    queue->RenderObject(Item("Ball"), nullptr, [&](const RenderQueueResult& r) { called = r.Success; });
    vb::Engine::Step();
    EXPECT_TRUE(called);
    EXPECT_TRUE(log.Contains("No camera config for icon render", vb::LogLevel::Error));
    EXPECT_EQ(rig->transform()->position(), vb::Vector3(7, 8, 9));
}

TEST_F(IconRenderQueueTest, DataCheckNamesAMissingSetUp) {
    std::vector<std::string> problems;
    queue->CheckData(problems);
    EXPECT_TRUE(problems.empty());
    vb::DestroyImmediate(queue->gameObject());
    // SetUp is never called on this one, so its references stay unset. The list was empty before,
    // so the three problems all come from it.
    auto* bare = vb::GameObject::Create("Bare")->AddComponent<IconRenderQueue>();
    bare->CheckData(problems);
    EXPECT_EQ(problems.size(), 3u);
}

// With pixels: the icon is what the camera saw, and the screen is left alone.
class IconRenderQueueGLTest : public IconRenderQueueTest {
protected:
    void BeforeObjects() override {
        vb::RendererOptions o;
        o.backend = vb::BackendKind::OpenGL;
        o.width = 64;
        o.height = 64;
        ASSERT_TRUE(vb::Renderer::Initialize(o)) << "no OpenGL 3.3 context (run with SDL_VIDEODRIVER=offscreen)";
        // The screen is 64 by 64 while icons are 32 by 32, so an image of screen size would fail
        // the size checks.
        vb::Screen::SetSize(64, 64);
        vb::Renderer::backend().Resize(64, 64);
    }
    void TearDown() override {
        // The base tear-down comes first, so the scene is taken down while the backend still
        // exists.
        IconRenderQueueTest::TearDown();
        vb::Renderer::Shutdown();
        vb::Screen::Reset();
    }
};

TEST_F(IconRenderQueueGLTest, TheImageHoldsTheRenderedObject) {
    // Blue against the red item makes the two easy to tell apart: red must fill the centre pixel
    // and blue must remain in the corner.
    rig->Camera()->SetBackgroundColor(vb::Color::blue());
    std::shared_ptr<vb::Texture2D> image;
    queue->RenderObject(Item("Ball", vb::Color::red()), &config, [&](const RenderQueueResult& r) { image = r.Texture; });
    vb::Engine::Step();
    // The image is dereferenced next, so a missing one has to end the test here.
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 32);
    EXPECT_EQ(image->height(), 32);
    vb::Color centre = image->GetPixel(16, 16), corner = image->GetPixel(0, 0);
    EXPECT_GT(centre.r, 0.9f);
    EXPECT_LT(centre.b, 0.1f);
    EXPECT_GT(corner.b, 0.9f);
    EXPECT_LT(corner.r, 0.1f);
}

}  // namespace
}  // namespace Pellow::test
