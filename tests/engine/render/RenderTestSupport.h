#pragma once
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "tests/support/EngineFixture.h"

namespace vb::test {

// A clean engine drawing with OpenGL into a small offscreen screen. The context is made once per
// test program; failing to make it fails the test (CI has the offscreen video driver).
class GLRenderFixture : public EngineFixture {
public:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

protected:
    void SetUp() override {
        EngineFixture::SetUp();
        if (!Renderer::drawsPixels()) {
            RendererOptions o;
            o.backend = BackendKind::OpenGL;
            o.width = kWidth;
            o.height = kHeight;
            ASSERT_TRUE(Renderer::Initialize(o)) << "no OpenGL 3.3 context (run with SDL_VIDEODRIVER=offscreen)";
        }
        Screen::SetSize(kWidth, kHeight);
        Renderer::backend().Resize(kWidth, kHeight);
    }
};

// A clean engine on the null backend with the headless screen size.
class NullRenderFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Renderer::Shutdown();
        Screen::Reset();
    }
};

inline Camera* MakeCamera(const Vector3& position, const Vector3& lookAt, const char* tag = "MainCamera") {
    GameObject* go = GameObject::Create("Camera");
    go->SetTag(tag);
    go->transform()->SetPosition(position);
    go->transform()->LookAt(lookAt);
    return go->AddComponent<Camera>();
}

// Colours read back from 8-bit images match within a couple of steps.
inline bool Near(const Color& a, const Color& b, float tolerance = 0.02f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance;
}

inline std::string Describe(const Color& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

}  // namespace vb::test
