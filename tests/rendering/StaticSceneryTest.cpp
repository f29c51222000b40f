#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/SceneFile.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/StaticBatching.h"
#include "mechanics/Smashable.h"
#include "tests/mechanics/MechanicsFixture.h"

namespace Pellow::test {
namespace {

namespace fs = std::filesystem;

// What moves, is cut, smashed, pooled or sent through a portal: nothing under or on such an object
// may be marked static, since it would be drawn where it stood.
bool Moves(const std::string& type) {
    static const std::set<std::string> moving = {"Rigidbody", "SinRotate", "Smashable", "SmashableShard", "Sliceable",
                                                 "UVAnimator", "CircuitTextureScroll", "Vessel", "Vehicle", "Explosive",
                                                 "Collectable", "PooledObject", "Cannon", "Trampoline", "Slide"};
    return moving.count(type) > 0 || type.find("Portal") != std::string::npos;
}

// Every shipped scene: the scenery the map generator marks static is there, and none of it moves.
TEST(StaticSceneryTest, ShippedScenesMarkStaticOnlyWhatNeverMoves) {
    int marked = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(VB_SOURCE_DATA_DIR) / "scenes")) {
        if (entry.path().extension() != ".json" || entry.path().filename() == "build.json") continue;
        SCOPED_TRACE(entry.path().filename().string());
        vb::Json doc;
        std::string error;
        ASSERT_TRUE(vb::SceneFile::ReadJson(entry.path().string(), doc, error)) << error;
        if (!doc.contains("objects")) continue;
        std::map<int64_t, const vb::Json*> byId;
        for (const vb::Json& o : doc["objects"]) byId[o.value("id", int64_t{0})] = &o;
        for (const vb::Json& o : doc["objects"]) {
            bool isStatic = false;
            for (const vb::Json& c : o.value("components", vb::Json::array()))
                if (c.value("type", "") == "MeshRenderer" && c.value("static", false)) isStatic = true;
            if (!isStatic) continue;
            ++marked;
            for (const vb::Json* at = &o; at;) {
                for (const vb::Json& c : at->value("components", vb::Json::array()))
                    EXPECT_FALSE(Moves(c.value("type", ""))) << o.value("name", "") << " is static but " << at->value("name", "")
                                                             << " has a " << c.value("type", "");
                auto parent = byId.find(at->value("parent", int64_t{0}));
                at = parent == byId.end() ? nullptr : parent->second;
            }
        }
    }
    EXPECT_GT(marked, 300) << "the maps' scenery is marked static";
}

class SmashedStaticPiecesTest : public MechanicsFixture {};

// Even pieces of a smashable wall wrongly marked static fly when it is smashed: merged while they
// stand, each leaves the batch as it moves and is drawn where it flies.
TEST_F(SmashedStaticPiecesTest, PiecesMarkedStaticStillFlyAndAreDrawnWhereTheyFly) {
    vb::Renderer::SetDrawListsWithoutPixels(true);
    vb::StaticBatching::SetEnabled(true);
    LoadFixture("SmashWall.json");
    auto* wall = Find("Wall")->GetComponent<Smashable>();
    vb::GameObject* cam = vb::GameObject::Create("Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition(wall->transform()->position() + vb::Vector3(0, 2, -12));
    cam->transform()->LookAt(wall->transform()->position());
    cam->AddComponent<vb::Camera>();
    const char* names[] = {"PieceLeft", "PieceMiddle", "PieceRight"};
    std::map<std::string, vb::Vector3> start;
    for (const char* name : names) {
        vb::GameObject* piece = Find(name);
        piece->AddComponent<vb::MeshFilter>()->SetMesh(vb::Mesh::GetPrimitive(vb::PrimitiveType::Cube));
        auto* r = piece->AddComponent<vb::MeshRenderer>();
        r->SetMaterial(std::make_shared<vb::Material>("Standard"));
        r->SetStatic(true);
        start[name] = piece->transform()->position();
    }
    game->OnResetGame.Invoke();
    vb::Engine::Step();
    // The wall stands astride x = 0, the edge of a cell: the left piece is alone in its cell.
    for (const char* name : {"PieceMiddle", "PieceRight"})
        EXPECT_NE(Find(name)->GetComponent<vb::MeshRenderer>()->staticBatch(), nullptr) << name;
    EXPECT_EQ(vb::Renderer::lastFrameStats().batched, 1);

    wall->Smash();
    StepSeconds(0.5f);
    const vb::RenderStats& stats = vb::Renderer::lastFrameStats();
    EXPECT_EQ(stats.batched, 0);
    for (const char* name : names) {
        SCOPED_TRACE(name);
        vb::GameObject* piece = Find(name);
        EXPECT_GT((piece->transform()->position() - start[name]).magnitude(), 0.3f) << "it flew";
        EXPECT_EQ(piece->GetComponent<vb::MeshRenderer>()->staticBatch(), nullptr) << "drawn on its own";
    }
    // Pieces alike may share an instanced draw, which draws each where it is.
    EXPECT_GE(stats.drawCalls - stats.instanced + stats.instances + stats.culled, 3)
        << "each piece is drawn (or culled) alone";
}

}  // namespace
}  // namespace Pellow::test
