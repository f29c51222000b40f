#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitive.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace vb::test {
namespace {

Color Centre() { return Renderer::ReadScreenPixel(GLRenderFixture::kWidth / 2, GLRenderFixture::kHeight / 2); }
Color At(int x) { return Renderer::ReadScreenPixel(x, GLRenderFixture::kHeight / 2); }

// Two cubes side by side sharing one material, seen from the front under a white sun along +z.
class ShineAndPropertyBlockTest : public GLRenderFixture {
protected:
    void SetUp() override {
        GLRenderFixture::SetUp();
        RenderSettings::SetSkyColor(Color::black());
        GameObject* sun = GameObject::Create("Sun");
        sun->transform()->SetRotation(Quaternion::LookRotation({0, 0, 1}));
        sun->AddComponent<Light>()->SetColor(Color::white());
        RenderSettings::SetAmbientLight(Color(0, 0, 0, 1));
        MakeCamera({0, 0, -6}, {0, 0, 0});
    }
    MeshRenderer* Cube(const std::shared_ptr<Material>& m, float x) {
        GameObject* go = Primitive::Create(PrimitiveType::Cube);
        go->transform()->SetPosition({x, 0, 0});
        auto* r = go->GetComponent<MeshRenderer>();
        r->SetMaterial(m);
        return r;
    }
};

// A block colours one renderer only; the shared material and the other renderer keep theirs; an
// empty block takes it off again.
TEST_F(ShineAndPropertyBlockTest, APropertyBlockColoursOneRendererOnly) {
    auto shared = std::make_shared<Material>("Unlit/Color");
    shared->SetColor(Color::blue());
    MeshRenderer* left = Cube(shared, -1.2f);
    MeshRenderer* right = Cube(shared, 1.2f);
    MaterialPropertyBlock block;
    block.SetColor("_Color", Color::red());
    right->SetPropertyBlock(block, 0);
    Engine::Step();
    // The camera looks along +z: world +x is on the left of the picture.
    Color onLeft = At(kWidth / 2 - 30), onRight = At(kWidth / 2 + 30);
    EXPECT_TRUE(Near(onLeft, Color::red()) != Near(onRight, Color::red())) << Describe(onLeft) << Describe(onRight);
    EXPECT_TRUE(Near(onLeft, Color::blue()) || Near(onRight, Color::blue()));
    EXPECT_EQ(shared->color(), Color::blue()) << "the material itself is untouched";
    MaterialPropertyBlock read;
    right->GetPropertyBlock(read, 0);
    EXPECT_EQ(read.GetColor("_Color"), Color::red());
    left->GetPropertyBlock(read, 0);
    EXPECT_TRUE(read.isEmpty());

    right->SetPropertyBlock(MaterialPropertyBlock{}, 0);
    EXPECT_FALSE(right->HasPropertyBlock());
    Engine::Step();
    EXPECT_TRUE(Near(At(kWidth / 2 - 30), Color::blue()));
    EXPECT_TRUE(Near(At(kWidth / 2 + 30), Color::blue()));
}

// The drawn copy follows later changes of the material and of the block.
TEST_F(ShineAndPropertyBlockTest, TheDrawnCopyFollowsChanges) {
    auto shared = std::make_shared<Material>("Unlit/Color");
    MeshRenderer* r = Cube(shared, 0);
    MaterialPropertyBlock block;
    block.SetFloat("_Alpha", 0.5f);
    r->SetPropertyBlock(block, 0);
    shared->SetColor(Color::green());
    const Material* drawn = r->DrawnMaterial(0);
    EXPECT_NE(drawn, shared.get());
    EXPECT_EQ(drawn->color(), Color::green());
    EXPECT_EQ(drawn->GetFloat("_Alpha"), 0.5f);
    EXPECT_EQ(r->DrawnMaterial(0), drawn) << "kept while nothing changes";
    block.SetColor("_Color", Color::red());
    r->SetPropertyBlock(block, 0);
    EXPECT_EQ(r->DrawnMaterial(0)->color(), Color::red());
    Engine::Step();
    EXPECT_TRUE(Near(Centre(), Color::red()));
}

// The shine shader draws the lit albedo, adds the shine colour by its intensity, and shows no shine at
// intensity 0.
TEST_F(ShineAndPropertyBlockTest, TheShineShaderAddsItsShineByIntensity) {
    Shader* shine = Shader::Find("Pellow/HoopShine");
    ASSERT_NE(shine, nullptr);
    auto m = std::make_shared<Material>(shine);
    m->SetColor("_Albedo", Color(0.4f, 0, 0, 1));
    m->SetColor("_HologramColor", Color(0, 0.5f, 0, 1));
    m->SetTexture("_ShineTexture", Texture2D::white());
    m->SetFloat("_ShineIntensity", 0);
    Cube(m, 0);
    Engine::Step();
    EXPECT_TRUE(Near(Centre(), Color(0.4f, 0, 0), 0.03f)) << Describe(Centre());
    m->SetFloat("_ShineIntensity", 1);
    Engine::Step();
    EXPECT_TRUE(Near(Centre(), Color(0.4f, 0.5f, 0), 0.03f)) << Describe(Centre());
    m->SetFloat("_ShineIntensity", 0.5f);
    Engine::Step();
    EXPECT_TRUE(Near(Centre(), Color(0.4f, 0.25f, 0), 0.03f)) << Describe(Centre());
}

}  // namespace
}  // namespace vb::test
