#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/PictureCompare.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldIO.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitive.h"
#include "engine/render/StaticBatch.h"
#include "engine/render/StaticBatching.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace vb::test {
namespace {

// A static piece of scenery: a lit box of its own colour (its own material, as scene files give).
GameObject* Piece(const Vector3& at, const Vector3& scale, const Color& color, const Vector3& euler = {},
                  PrimitiveType type = PrimitiveType::Cube) {
    GameObject* go = Primitive::Create(type);
    auto m = std::make_shared<Material>("Standard");
    m->SetColor(color);
    auto* r = go->GetComponent<MeshRenderer>();
    r->SetMaterial(m);
    r->SetStatic(true);
    go->transform()->SetPosition(at);
    go->transform()->SetRotation(Quaternion::Euler(euler.x, euler.y, euler.z));
    go->transform()->SetLocalScale(scale);
    return go;
}

Light* Sun(LightShadows shadows) {
    GameObject* go = GameObject::Create("Sun");
    go->transform()->SetRotation(Quaternion::Euler(50, -30, 0));
    Light* sun = go->AddComponent<Light>();
    sun->SetShadows(shadows);
    return sun;
}

// A street of boxes of several colours, turned, stretched and one mirrored, on a ground, with a
// plane, a cylinder and a sphere among them, lit by a shadowing sun through fog.
// All of it within one cell of StaticBatching (x and z from 8 to 30).
constexpr float kX = 16;
void Street() {
    Piece({kX, -0.5f, 20}, {14, 1, 20}, {0.45f, 0.5f, 0.4f, 1});
    Piece({kX, 0.01f, 20}, {0.6f, 1, 1.5f}, {0.8f, 0.3f, 0.2f, 1}, {}, PrimitiveType::Plane);
    for (int i = 0; i < 4; ++i) {
        const float h = 2.0f + static_cast<float>(i % 3);
        Piece({kX - 5, h / 2, 12.0f + 4.5f * static_cast<float>(i)}, {3, h, 4},
              i % 2 ? Color(0.9f, 0.6f, 0.2f, 1) : Color(0.85f, 0.85f, 0.8f, 1), {0, 10.0f * static_cast<float>(i), 0});
        Piece({kX + 4.5f, 0.8f, 12.0f + 5.0f * static_cast<float>(i)}, {1, 1.6f, 1}, {0.3f, 0.4f, 0.9f, 1});
    }
    Piece({kX + 2, 1, 14}, {-1.5f, 2, 1.5f}, {0.2f, 0.8f, 0.3f, 1});  // mirrored
    Piece({kX - 2, 1.5f, 18}, {1, 1.5f, 1}, {0.6f, 0.2f, 0.6f, 1}, {}, PrimitiveType::Cylinder);
    Piece({kX + 2.5f, 1, 24}, {2, 2, 2}, {0.9f, 0.9f, 0.2f, 1}, {}, PrimitiveType::Sphere);
}

// With VB_SHOTS_DIR set, the two frames and where they differ (red) go there as pictures.
std::vector<uint8_t> Frame() {
    Engine::Step();
    std::vector<uint8_t> px;
    EXPECT_TRUE(Renderer::ReadScreenPixels(px));
    return px;
}

class StaticBatchGLTest : public GLRenderFixture {
protected:
    void SetUp() override {
        GLRenderFixture::SetUp();
        Screen::SetSize(kW, kH);
        Renderer::backend().Resize(kW, kH);
        StaticBatching::SetEnabled(true);
    }
    void TearDown() override {
        StaticBatching::SetEnabled(true);
        GLRenderFixture::TearDown();
    }
    static constexpr int kW = 540, kH = 960;
};

// The same street merged and drawn piece by piece, under each shadow mode: a handful of draws instead
// of two dozen, and the picture the same but for a few pixels, every one on an edge.
TEST_F(StaticBatchGLTest, AMergedStreetLooksAsItDoesDrawnPieceByPiece) {
    for (LightShadows shadows : {LightShadows::None, LightShadows::Hard, LightShadows::Soft}) {
        SCOPED_TRACE(static_cast<int>(shadows));
        Engine::Reset();
        Screen::SetSize(kW, kH);
        RenderSettings::SetAmbientLight({0.3f, 0.3f, 0.3f, 1});
        RenderSettings::SetSkyGradient({0.5f, 0.7f, 0.95f, 1}, {0.8f, 0.9f, 1, 1});
        RenderSettings::SetFog(true);
        RenderSettings::SetFogStartDistance(10);
        RenderSettings::SetFogEndDistance(70);
        Sun(shadows);
        // Drawn alone, the round pieces take coarser versions of their meshes, which shade a little
        // differently; merged they are whole. Whole both ways, the merge alone is compared.
        Renderer::SetLodPixelError(0);
        MakeCamera({kX, 5, 4}, {kX, 1, 18});
        Street();

        StaticBatching::SetEnabled(true);
        const std::vector<uint8_t> merged = Frame();
        const RenderStats batched = Renderer::lastFrameStats();
        StaticBatching::SetEnabled(false);
        Renderer::SetInstancing(false);  // piece by piece, the boxes alike not instanced either
        const std::vector<uint8_t> alone = Frame();
        const RenderStats unbatched = Renderer::lastFrameStats();
        Renderer::SetInstancing(true);
        StaticBatching::SetEnabled(true);

        EXPECT_GT(batched.batched, 0);
        EXPECT_EQ(unbatched.batched, 0);
        EXPECT_EQ(batched.drawCalls, 1) << "every piece is lit, opaque and in one cell";
        EXPECT_GE(unbatched.drawCalls, 10);
        if (shadows != LightShadows::None) {
            EXPECT_LT(batched.shadowCasters, unbatched.shadowCasters);
        }
        vb::test::KeepPictures("street-" + std::to_string(static_cast<int>(shadows)), merged, "merged", alone, "alone", kW, kH);

        const vb::test::PictureDifference d = vb::test::ComparePictures(merged, alone, kW, kH);
        EXPECT_LT(d.differ, kW * kH / 200) << "under 0.5% of the pixels";
        EXPECT_EQ(d.offEdge, 0) << "a pixel off the edges differs by more than rounding";
    }
}

// A street seen from afar, where its round pieces alone would take coarser versions: merged, the
// batch takes its own coarser version (every piece's coarsest within one departure), in the view
// and in the shadow map, and the picture is the one the pieces drawn alone give but for a few edge
// pixels.
TEST_F(StaticBatchGLTest, AFarStreetMergedFromCoarserVersionsLooksAsItDoesPieceByPiece) {
    for (LightShadows shadows : {LightShadows::None, LightShadows::Soft}) {
        SCOPED_TRACE(static_cast<int>(shadows));
        Engine::Reset();
        Screen::SetSize(kW, kH);
        RenderSettings::SetAmbientLight({0.3f, 0.3f, 0.3f, 1});
        RenderSettings::SetSkyGradient({0.5f, 0.7f, 0.95f, 1}, {0.8f, 0.9f, 1, 1});
        Sun(shadows);
        MakeCamera({kX, 9, -12}, {kX, 1, 18});
        Street();
        for (int i = 0; i < 6; ++i)  // lamps down the street: round, small and far
            Piece({kX + 6, 3, 10.0f + 3.0f * static_cast<float>(i)}, {0.6f, 0.6f, 0.6f}, {1, 0.9f, 0.6f, 1}, {},
                  PrimitiveType::Sphere);

        Renderer::SetLodPixelError(0);
        Renderer::SetShadowLodTexels(-1);
        Frame();
        const RenderStats whole = Renderer::lastFrameStats();
        Renderer::SetLodPixelError(1);
        Renderer::SetShadowLodTexels(0.2f);
        const std::vector<uint8_t> merged = Frame();
        const RenderStats batched = Renderer::lastFrameStats();
        StaticBatching::SetEnabled(false);
        Renderer::SetInstancing(false);
        const std::vector<uint8_t> alone = Frame();
        Renderer::SetInstancing(true);
        StaticBatching::SetEnabled(true);

        EXPECT_EQ(batched.drawCalls, 1);
        EXPECT_EQ(batched.coarser, 1) << "the batch drawn from a coarser version of itself";
        EXPECT_LT(batched.triangles, whole.triangles * 3 / 4);
        if (shadows != LightShadows::None) {
            EXPECT_GE(batched.coarserCasters, 1);
            EXPECT_LT(batched.casterTriangles, whole.casterTriangles);
        }
        vb::test::KeepPictures("far-street-" + std::to_string(static_cast<int>(shadows)), merged, "merged", alone, "alone", kW, kH);
        const vb::test::PictureDifference d = vb::test::ComparePictures(merged, alone, kW, kH);
        EXPECT_LT(d.differ, kW * kH / 200) << "under 0.5% of the pixels";
        EXPECT_EQ(d.offEdge, 0) << "a pixel off the edges differs by more than rounding";
    }
}

// The shadow map draws closed solids from their faces turned to the light alone: merged or drawn
// alone, mirrored or not, the picture is the one both sides of everything give.
TEST_F(StaticBatchGLTest, ClosedSolidsCastTheSameShadowsFromTheirFacesTurnedToTheLight) {
    for (bool batching : {true, false}) {
        SCOPED_TRACE(batching);
        Engine::Reset();
        Screen::SetSize(kW, kH);
        RenderSettings::SetAmbientLight({0.3f, 0.3f, 0.3f, 1});
        RenderSettings::SetSkyGradient({0.5f, 0.7f, 0.95f, 1}, {0.8f, 0.9f, 1, 1});
        Sun(LightShadows::Hard);
        MakeCamera({kX, 5, 4}, {kX, 1, 18});
        Street();
        // A mirrored solid leaning out over the road, its shadow on the ground and on its neighbours.
        Piece({kX + 1, 3, 16}, {-2, 0.4f, 3}, {0.7f, 0.7f, 0.9f, 1}, {20, 35, 10});
        StaticBatching::SetEnabled(batching);
        Renderer::SetLeanShadowMap(true);
        const std::vector<uint8_t> culled = Frame();
        Renderer::SetLeanShadowMap(false);
        const std::vector<uint8_t> bothSides = Frame();
        Renderer::SetLeanShadowMap(true);
        StaticBatching::SetEnabled(true);
        vb::test::KeepPictures(std::string("culled-shadows-") + (batching ? "merged" : "alone"), culled, "merged", bothSides, "alone", kW, kH);
        int differ = 0;
        for (size_t i = 0; i < culled.size() / 4; ++i) differ += vb::test::PixelDifference(culled, bothSides, i) > 0;
        EXPECT_LE(differ, kW * kH / 10000) << "a few pixels where solids meet at most";
    }
}

// A piece a level turns off leaves the merged picture and comes back when turned on again; one that
// moves leaves the batch for good and is drawn where it now stands.
TEST_F(StaticBatchGLTest, APieceTurnedOffDisappearsAndOneThatMovesIsDrawnOnItsOwn) {
    RenderSettings::SetAmbientLight({0.3f, 0.3f, 0.3f, 1});
    RenderSettings::SetSkyColor(Color::black());
    Sun(LightShadows::None);
    Camera* camera = MakeCamera({8, 8, -10}, {8, 8, 8});
    Piece({5, 8, 8}, {1, 1, 1}, Color::white());
    GameObject* red = Piece({8, 8, 8}, {1.5f, 1.5f, 1.5f}, Color::red());
    Piece({11, 8, 8}, {1, 1, 1}, Color::white());
    auto centre = [&] {
        Engine::Step();
        Vector3 p = camera->WorldToScreenPoint({8, 8, 8});
        return Renderer::ReadScreenPixel(int(p.x), int(p.y));
    };
    Color shown = centre();
    EXPECT_GT(shown.r, 0.3f);
    EXPECT_LT(shown.g, 0.05f);
    EXPECT_EQ(Renderer::lastFrameStats().drawCalls, 1);
    ASSERT_NE(red->GetComponent<MeshRenderer>()->staticBatch(), nullptr);

    red->SetActive(false);
    EXPECT_TRUE(Near(centre(), Color::black())) << Describe(centre());
    EXPECT_EQ(Renderer::lastFrameStats().batched, 1);
    red->SetActive(true);
    EXPECT_TRUE(Near(centre(), shown)) << Describe(centre());

    red->transform()->SetPosition({8, 11, 8});
    EXPECT_TRUE(Near(centre(), Color::black())) << "still drawn where it stood: " << Describe(centre());
    EXPECT_EQ(red->GetComponent<MeshRenderer>()->staticBatch(), nullptr);
    EXPECT_EQ(Renderer::lastFrameStats().drawCalls, 2) << "the other two merged, the moved one alone";
    Vector3 p = camera->WorldToScreenPoint({8, 11, 8});
    EXPECT_GT(Renderer::ReadScreenPixel(int(p.x), int(p.y)).r, 0.3f);
}

// Parts merged with their parent (a hoop's rim) are one draw that goes where the parent goes; a part
// that moves against the parent is drawn on its own from then on.
TEST_F(StaticBatchGLTest, PartsMergedWithTheirParentFollowIt) {
    RenderSettings::SetAmbientLight({0.3f, 0.3f, 0.3f, 1});
    RenderSettings::SetSkyColor(Color::black());
    Sun(LightShadows::None);
    Camera* camera = MakeCamera({0, 0, -10}, {0, 0, 0});
    GameObject* rim = GameObject::Create("Rim");
    std::vector<GameObject*> parts;
    for (int i = 0; i < 4; ++i) {
        GameObject* part = Piece({0, 0, 0}, {0.5f, 0.5f, 0.5f}, i % 2 ? Color::red() : Color::green());
        part->GetComponent<MeshRenderer>()->SetStatic(false);
        part->GetComponent<MeshRenderer>()->SetMergedWithParent(true);
        part->transform()->SetParent(rim->transform(), false);
        part->transform()->SetLocalPosition({-1.5f + static_cast<float>(i), 0, 0});
        parts.push_back(part);
    }
    auto colourAt = [&](const Vector3& world) {
        Vector3 p = camera->WorldToScreenPoint(world);
        return Renderer::ReadScreenPixel(int(p.x), int(p.y));
    };
    Engine::Step();
    EXPECT_EQ(Renderer::lastFrameStats().drawCalls, 1);
    EXPECT_EQ(Renderer::lastFrameStats().batched, 1);
    EXPECT_GT(colourAt({-0.5f, 0, 0}).r, 0.3f);

    rim->transform()->SetPosition({0, 2, 0});
    Engine::Step();
    EXPECT_EQ(Renderer::lastFrameStats().batched, 1) << "the parent moved, the parts did not move against it";
    EXPECT_TRUE(Near(colourAt({-0.5f, 0, 0}), Color::black())) << Describe(colourAt({-0.5f, 0, 0}));
    EXPECT_GT(colourAt({-0.5f, 2, 0}).r, 0.3f) << "drawn where the parent now is";

    parts[0]->transform()->SetLocalPosition({-1.5f, 1, 0});
    Engine::Step();
    EXPECT_EQ(parts[0]->GetComponent<MeshRenderer>()->staticBatch(), nullptr);
    EXPECT_EQ(Renderer::lastFrameStats().drawCalls, 2);
    EXPECT_GT(colourAt({-1.5f, 3, 0}).g, 0.3f);
}

class StaticBatchHeadlessTest : public NullRenderFixture {
protected:
    void SetUp() override {
        NullRenderFixture::SetUp();
        Renderer::SetDrawListsWithoutPixels(true);
        StaticBatching::SetEnabled(true);
    }
};

// Scenery in two streets far apart is merged by cell: a camera looking down one draws its batch and
// culls the other's, and a camera turned away from both culls both.
TEST_F(StaticBatchHeadlessTest, CullingDropsTheBatchesOutOfView) {
    for (int i = 0; i < 6; ++i) {
        Piece({4, 1, 4.0f * static_cast<float>(i + 1)}, {2, 2, 2}, Color::white());
        Piece({204, 1, 4.0f * static_cast<float>(i + 1)}, {2, 2, 2}, Color::white());
    }
    Camera* camera = MakeCamera({8, 3, -10}, {8, 1, 10});
    Engine::Step();
    ASSERT_EQ(StaticBatching::batches().size(), 2u) << "a cell is " << StaticBatching::kCellSize << " m";
    RenderStats s = Renderer::lastFrameStats();
    EXPECT_EQ(s.drawCalls, 1);
    EXPECT_EQ(s.batched, 1);
    EXPECT_EQ(s.culled, 1) << "the far street's batch";
    camera->transform()->LookAt(Vector3(8, 3, -40));
    Engine::Step();
    s = Renderer::lastFrameStats();
    EXPECT_EQ(s.drawCalls, 0);
    EXPECT_EQ(s.culled, 2) << "both batches behind the camera";
}

// What is never merged: renderers not marked static, see-through or stencil-marking materials, a
// renderer with its own property block, one alone in its cell, and a cut material.
TEST_F(StaticBatchHeadlessTest, OnlyOpaqueStaticPiecesWithCompanyAreMerged) {
    struct Case {
        const char* name;
        void (*spoil)(GameObject*);
        bool merged;
    };
    const Case cases[] = {
        {"plain", [](GameObject*) {}, true},
        {"not static", [](GameObject* go) { go->GetComponent<MeshRenderer>()->SetStatic(false); }, false},
        {"transparent",
         [](GameObject* go) { go->GetComponent<MeshRenderer>()->SetMaterial(std::make_shared<Material>("Transparent")); },
         false},
        {"marks the stencil", [](GameObject* go) { go->GetComponent<MeshRenderer>()->material()->SetMarksStencil(true); },
         false},
        {"property block",
         [](GameObject* go) {
             MaterialPropertyBlock b;
             b.SetColor("_Color", Color::red());
             go->GetComponent<MeshRenderer>()->SetPropertyBlock(b);
         },
         false},
        {"cut", [](GameObject* go) { go->GetComponent<MeshRenderer>()->material()->SetVector("sliceNormal", {0, 1, 0, 0}); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        Renderer::SetDrawListsWithoutPixels(true);
        MakeCamera({8, 3, -10}, {8, 1, 10});
        GameObject* a = Piece({7, 1, 8}, {1, 1, 1}, Color::white());
        GameObject* b = Piece({9, 1, 8}, {1, 1, 1}, Color::red());
        c.spoil(b);
        Engine::Step();
        EXPECT_EQ(b->GetComponent<MeshRenderer>()->staticBatch() != nullptr, c.merged);
        EXPECT_EQ(a->GetComponent<MeshRenderer>()->staticBatch() != nullptr, c.merged) << "a piece alone stays alone";
        EXPECT_EQ(Renderer::lastFrameStats().drawCalls, c.merged ? 1 : 2);
    }
}

// Round pieces keep their coarser versions in the merged mesh, after every piece whole; a view
// near them takes them whole in one run of indices, a view from afar takes each round piece in the
// version it takes drawn alone, and the runs of the solids are marked closed, the plane's not.
TEST_F(StaticBatchHeadlessTest, AViewTakesEachMergedPieceInTheVersionItTakesAlone) {
    Camera* camera = MakeCamera({8, 1.5f, 2}, {8, 1, 8});
    Piece({6, 1, 8}, {2, 2, 2}, Color::white(), {}, PrimitiveType::Sphere);
    Piece({10, 1, 8}, {0.5f, 0.5f, 0.5f}, Color::red(), {}, PrimitiveType::Sphere);
    Piece({8, 0.02f, 8}, {0.2f, 1, 0.2f}, Color::green(), {}, PrimitiveType::Plane);
    Piece({8, 1, 12}, {1, 1, 1}, Color::blue());
    Engine::Step();
    ASSERT_EQ(StaticBatching::batches().size(), 1u);
    const StaticBatch& batch = *StaticBatching::batches().front();
    const int sphereWhole = static_cast<int>(Mesh::GetPrimitive(PrimitiveType::Sphere)->GetIndices(0).size() / 3);
    const int whole = 2 * sphereWhole + 2 + 12;
    EXPECT_EQ(static_cast<int>(batch.mesh()->GetIndices(0).size() / 3), whole) << "a plain draw draws every piece whole";
    RenderStats near = Renderer::lastFrameStats();
    EXPECT_EQ(near.drawCalls, 1);
    EXPECT_EQ(near.coarser, 0);
    EXPECT_EQ(near.triangles, whole);

    for (const StaticBatch::Piece& p : batch.pieces()) {
        ASSERT_FALSE(p.versions.empty());
        EXPECT_EQ(p.versions.front().closed, p.mesh != Mesh::GetPrimitive(PrimitiveType::Plane).get());
        EXPECT_EQ(p.versionOfLod.size(), p.mesh->lods().size());
    }
    // From afar the spheres go coarser, as they do drawn alone, and everything is still drawn.
    camera->transform()->SetPosition({8, 20, -60});
    camera->transform()->LookAt(Vector3(8, 1, 8));
    Engine::Step();
    const RenderStats far = Renderer::lastFrameStats();
    StaticBatching::SetEnabled(false);
    Engine::Step();
    const RenderStats alone = Renderer::lastFrameStats();
    StaticBatching::SetEnabled(true);
    EXPECT_EQ(far.drawCalls, 1);
    EXPECT_EQ(far.coarser, 1);
    EXPECT_GE(alone.coarser, 2) << "both spheres";
    EXPECT_LT(far.triangles, whole);
    EXPECT_EQ(far.triangles, alone.triangles) << "every piece in the version it takes alone";
}

// The "static" field is read from scene data and written back only when set.
TEST_F(StaticBatchHeadlessTest, TheStaticFieldIsSavedOnlyWhenSet) {
    GameObject* go = Primitive::Create(PrimitiveType::Cube);
    auto* r = go->GetComponent<MeshRenderer>();
    Json plain = Json::object();
    FieldIO out = FieldIO::Writer(plain);
    r->Serialize(out);
    EXPECT_FALSE(plain.contains("static"));
    r->SetStatic(true);
    Json marked = Json::object();
    FieldIO out2 = FieldIO::Writer(marked);
    r->Serialize(out2);
    ASSERT_TRUE(marked.contains("static"));
    auto* read = GameObject::Create("Read")->AddComponent<MeshRenderer>();
    FieldIO in = FieldIO::Reader(marked, "test");
    read->Serialize(in);
    EXPECT_TRUE(read->isStatic());
}

}  // namespace
}  // namespace vb::test
