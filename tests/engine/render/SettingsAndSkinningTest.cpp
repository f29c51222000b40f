/*
 * Quality levels, fog, rigid skinning, instantiation and line ribbons are checked without drawing,
 * through returned values, bounds and vertices. Quality and fog settings are static, shared by the
 * whole program, so a test that changes them sets its own values first and undoes what would
 * mislead later code. The skinning and ribbon tests move a transform or change a line, then read
 * the mesh that results.
 */
#include <gtest/gtest.h>

#include "engine/core/AssetDatabase.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace vb::test {
namespace {

class RenderSettingsTest : public NullRenderFixture {};

TEST_F(RenderSettingsTest, QualityLevelsComeFromDataAndClamp) {
    QualitySettings::Reload();
    EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Low", "Medium", "High", "Ultra"}));
    auto asset = std::make_unique<QualityLevels>();
    asset->levels = {{"Fast", 0, 0.5f, false, 1}, {"Pretty", 4, 1.0f, false, 2}};
    // Two levels give indices 0 and 1, so 7 must come back as 1.
    asset->defaultLevel = 7;
    AssetDatabase::Add(std::move(asset), "QualityLevels");
    QualitySettings::Reload();
    EXPECT_EQ(QualitySettings::count(), 2);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);  // the default clamps into range
    // Starting at -1 tells "never called" apart from a call with level 0.
    int heard = -1, calls = 0;
    int id = QualitySettings::AddListener([&](int level) {
        heard = level;
        ++calls;
    });
    // The listener hears the clamped level, 0, not the -3 asked for.
    QualitySettings::SetQualityLevel(-3);
    EXPECT_EQ(heard, 0);
    EXPECT_FLOAT_EQ(QualitySettings::current().renderScale, 0.5f);
    QualitySettings::SetQualityLevel(0);  // no change, no call
    EXPECT_EQ(calls, 1);
    // The listener holds references to this test's locals, so it must go before they do.
    QualitySettings::RemoveListener(id);
    // Clear before Reload, or the reload would find the two-level asset again and later tests
    // would inherit it.
    AssetDatabase::Clear();
    QualitySettings::Reload();
}

TEST_F(RenderSettingsTest, FogFactorTable) {
    struct Case {
        FogMode mode;
        float distance, expected;
    } cases[] = {
        {FogMode::Linear, 5, 1.0f},  {FogMode::Linear, 30, 0.5f},          {FogMode::Linear, 80, 0.0f},
        {FogMode::Exponential, 10, std::exp(-0.5f)}, {FogMode::ExponentialSquared, 10, std::exp(-0.25f)},
    };
    RenderSettings::SetFog(true);
    RenderSettings::SetFogStartDistance(10);
    RenderSettings::SetFogEndDistance(50);
    RenderSettings::SetFogDensity(0.05f);
    // Linear fog runs from 1 at distance 10 to 0 at 50 and clamps beyond: at 30 it is (50 - 30) /
    // 40 = 0.5. The exponential modes use density x distance = 0.05 x 10 = 0.5, giving exp(-0.5),
    // and exp(-0.25) with that product squared.
    for (const Case& c : cases) {
        RenderSettings::SetFogMode(c.mode);
        EXPECT_NEAR(RenderSettings::FogFactor(c.distance), c.expected, 1e-5f) << static_cast<int>(c.mode);
    }
    RenderSettings::SetFog(false);
    EXPECT_EQ(RenderSettings::FogFactor(1000), 1.0f);
}

TEST_F(RenderSettingsTest, RigidSkinningMovesEachPartWithItsBone) {
    GameObject* body = GameObject::Create("Body");
    GameObject* arm = GameObject::Create("Arm");
    arm->transform()->SetParent(body->transform());
    arm->transform()->SetLocalPosition({1, 0, 0});
    auto* skin = body->AddComponent<SkinnedMeshRenderer>();
    auto cube = Mesh::CreatePrimitive(PrimitiveType::Cube);
    skin->AddRigidPart(*cube, body->transform());
    // The offset shifts the unit cube to x 0..1 in the arm's space, so it hinges at its end; the
    // arm's own x of 1 then makes that 1..2.
    skin->AddRigidPart(*cube, arm->transform(), Matrix4x4::Translate({0.5f, 0, 0}));
    EXPECT_EQ(skin->bones().size(), 2u);
    EXPECT_EQ(skin->sharedMesh()->vertexCount(), 48);
    // Posed: the arm part spans x 1..2 around its bone.
    EXPECT_NEAR(skin->worldBounds().max().x, 2.0f, 1e-4f);
    // A quarter turn about Z takes the part's x 0..1 to y 0..1, and its y -0.5..0.5 to x 0.5..1.5
    // around the bone at x = 1.
    arm->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 90));  // swing the arm up
    const Mesh& posed = skin->skinnedMesh();
    EXPECT_NEAR(posed.bounds().max().y, 1.0f, 1e-4f);  // the arm part now spans y 0..1 above its bone
    EXPECT_NEAR(posed.bounds().max().x, 1.5f, 1e-4f);  // and x 0.5..1.5 around it
    // Parts are appended in the order added, 24 vertices to a cube, so the first 24 are the
    // body's.
    for (int i = 0; i < 24; ++i) EXPECT_EQ(posed.vertices()[i], cube->vertices()[i]);  // the body part did not move
    body->transform()->SetPosition({0, 0, 3});
    EXPECT_NEAR(skin->worldBounds().center().z, 3.0f, 1e-4f);  // moving the root moves both
}

TEST_F(RenderSettingsTest, InstantiateSharesMeshesAndMaterialsOfTheOriginal) {
    GameObject* go = GameObject::Create("Thing");
    auto mesh = Mesh::CreatePrimitive(PrimitiveType::Cube);
    go->AddComponent<MeshFilter>()->SetMesh(mesh);
    auto mat = std::make_shared<Material>("Unlit/Color");
    go->AddComponent<MeshRenderer>()->SetMaterial(mat);
    GameObject* copy = Instantiate(go);
    // Compares pointers, so an equal but separate mesh would fail.
    EXPECT_EQ(copy->GetComponent<MeshFilter>()->mesh(), mesh);
    EXPECT_EQ(copy->GetComponent<MeshRenderer>()->material(), mat.get());
}

TEST_F(RenderSettingsTest, LineRibbonFacesTheCameraWithWidthsFromStartToEnd) {
    Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0});
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{-2, 0, 0}, {2, 0, 0}});
    line->startWidth = 0.2f;
    line->endWidth = 1.0f;
    std::vector<DrawCommand> out;
    line->Collect(*cam, out);
    ASSERT_EQ(out.size(), 1u);
    // Each point gives two vertices, one on either edge of the ribbon, so a pair's distance is the
    // width there.
    const auto& v = line->mesh().vertices();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_NEAR(Vector3::Distance(v[0], v[1]), 0.2f, 1e-5f);
    EXPECT_NEAR(Vector3::Distance(v[2], v[3]), 1.0f, 1e-5f);
    EXPECT_NEAR(v[0].z, 0.0f, 1e-5f);  // spread across the view (y), not toward the camera
    line->loop = true;
    line->SetPositions({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    line->Collect(*cam, out);
    // Three points plus the first one again make four pairs.
    EXPECT_EQ(line->mesh().vertexCount(), 8);  // the loop closes back to the first point
}

}  // namespace
}  // namespace vb::test
