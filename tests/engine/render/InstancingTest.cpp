#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitive.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace vb::test {
namespace {

GameObject* Thing(PrimitiveType type, const std::shared_ptr<Material>& material, const Vector3& at, const Vector3& scale,
                  const Vector3& euler = {}) {
    GameObject* go = Primitive::Create(type);
    go->GetComponent<MeshRenderer>()->SetMaterial(material);
    go->transform()->SetPosition(at);
    go->transform()->SetRotation(Quaternion::Euler(euler.x, euler.y, euler.z));
    go->transform()->SetLocalScale(scale);
    return go;
}

// A ground, a string of coins sharing one look (one of them mirrored) turned every way, crates
// sharing another among them, and two see-through panes of one look over each other, which must
// keep their order.
void Coins() {
    auto ground = std::make_shared<Material>("Standard");
    ground->SetColor({0.45f, 0.5f, 0.4f, 1});
    Thing(PrimitiveType::Cube, ground, {0, -0.5f, 12}, {14, 1, 24});
    auto gold = std::make_shared<Material>("Standard");
    gold->SetColor({0.95f, 0.75f, 0.2f, 1});
    for (int i = 0; i < 7; ++i) {
        const float f = static_cast<float>(i);
        Thing(PrimitiveType::Cylinder, gold, {-3.0f + f, 1.0f + 0.3f * f, 5.0f + 2.0f * f}, {0.8f, 0.06f, 0.8f},
              {90, 25.0f * f, 10.0f * f});
    }
    Thing(PrimitiveType::Cylinder, gold, {2, 2.5f, 8}, {-0.8f, 0.06f, 0.8f}, {90, 40, 0});  // mirrored: its own draw
    auto wood = std::make_shared<Material>("Standard");
    wood->SetColor({0.6f, 0.4f, 0.25f, 1});
    for (int i = 0; i < 3; ++i)
        Thing(PrimitiveType::Cube, wood, {2.5f - 2.5f * static_cast<float>(i), 0.5f, 7.0f + 4.0f * static_cast<float>(i)},
              {1, 1, 1}, {0, 20.0f * static_cast<float>(i), 0});
    auto glass = std::make_shared<Material>("Transparent");
    glass->SetColor({0.3f, 0.6f, 1.0f, 0.5f});
    Thing(PrimitiveType::Quad, glass, {0, 1.5f, 4}, {3, 2, 1});
    Thing(PrimitiveType::Quad, glass, {0.8f, 1.8f, 4.5f}, {3, 2, 1});
}

std::vector<uint8_t> Frame() {
    Engine::Step();
    std::vector<uint8_t> px;
    EXPECT_TRUE(Renderer::ReadScreenPixels(px));
    return px;
}

class InstancingGLTest : public GLRenderFixture {
protected:
    void TearDown() override {
        Renderer::SetInstancing(true);
        GLRenderFixture::TearDown();
    }
    static constexpr int kW = 270, kH = 480;
};

// The same scene with identical meshes instanced and drawn one by one, under each shadow mode: fewer
// draws, the same triangles, and the same picture.
TEST_F(InstancingGLTest, InstancedCoinsLookAsTheyDoDrawnOneByOne) {
    for (LightShadows shadows : {LightShadows::None, LightShadows::Hard, LightShadows::Soft}) {
        SCOPED_TRACE(static_cast<int>(shadows));
        Engine::Reset();
        Screen::SetSize(kW, kH);
        Renderer::backend().Resize(kW, kH);
        RenderSettings::SetAmbientLight({0.3f, 0.3f, 0.3f, 1});
        RenderSettings::SetSkyGradient({0.5f, 0.7f, 0.95f, 1}, {0.8f, 0.9f, 1, 1});
        GameObject* sunObject = GameObject::Create("Sun");
        sunObject->transform()->SetRotation(Quaternion::Euler(50, -30, 0));
        sunObject->AddComponent<Light>()->SetShadows(shadows);
        // Every coin whole, so that they share one mesh at any distance.
        Renderer::SetLodPixelError(0);
        MakeCamera({0, 4, -3}, {0, 1, 9});
        Coins();

        Renderer::SetInstancing(true);
        const std::vector<uint8_t> instanced = Frame();
        const RenderStats on = Renderer::lastFrameStats();
        Renderer::SetInstancing(false);
        const std::vector<uint8_t> alone = Frame();
        const RenderStats off = Renderer::lastFrameStats();
        Renderer::SetInstancing(true);

        EXPECT_EQ(on.instanced, 2) << "the coins and the crates; the mirrored coin, the ground and the panes alone";
        EXPECT_EQ(on.instances, 10) << "the see-through panes keep their own draws, back to front";
        EXPECT_EQ(off.instanced, 0);
        EXPECT_EQ(on.drawCalls, off.drawCalls - 8);
        EXPECT_EQ(on.triangles, off.triangles) << "every placement is drawn";
        if (shadows != LightShadows::None) {
            // Into the depth only the shape goes: the coins, and the ground with the crates (all boxes); the
            // mirrored coin alone, as the map leaves out the faces of solids turned from the light by their winding.
            EXPECT_EQ(on.instancedCasters, 2);
            EXPECT_EQ(on.shadowCasters, 3);
            EXPECT_EQ(off.shadowCasters, 12);
            EXPECT_EQ(on.casterTriangles, off.casterTriangles);
        }
        ASSERT_EQ(instanced.size(), alone.size());
        int differ = 0, worst = 0;
        for (size_t i = 0; i < instanced.size(); i += 4) {
            int d = 0;
            for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(instanced[i + c]) - int(alone[i + c])));
            worst = std::max(worst, d);
            differ += d > 0 ? 1 : 0;
        }
        EXPECT_LE(worst, 1) << "no more than the rounding of a placement read per instance";
        EXPECT_LT(differ, kW * kH / 1000);
    }
}

}  // namespace
}  // namespace vb::test
