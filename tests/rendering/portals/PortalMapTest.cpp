/*
 * Loads the wormhole scene and a generated map through the scene file code, then checks how levels
 * link their portals. SetUp gives the wormhole to the game controller before the map is loaded.
 * Each test finds a level by name, runs its activation routine for two frames and inspects the
 * portals. One level links a pair within the map, the other links across to the wormhole scene.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneFile.h"
#include "engine/core/SceneManager.h"
#include "gameflow/Level.h"
#include "gameflow/Wormhole.h"
#include "tests/rendering/portals/PortalFixture.h"

namespace Pellow::test {
namespace {

// A map written by the map generator's scene writer (tests/fixtures/portals/make_portal_map.py) with
// the shipped portal prefab, beside the shipped wormhole scene.
class PortalMapTest : public PortalFixture {
protected:
    static std::vector<vb::GameObject*> Load(const std::string& path) {
        vb::Json doc;
        std::string error;
        // A function that returns a value cannot use ASSERT_TRUE, so a failed read is recorded and
        // the build still runs on whatever doc holds.
        EXPECT_TRUE(vb::SceneFile::ReadJson(path, doc, error)) << error;
        vb::Scene construction("(fixture " + path + ")");
        std::vector<std::string> errors;
        auto roots = vb::SceneFile::Build(doc, path, &construction, errors);
        for (auto& e : errors) ADD_FAILURE() << e;
        // The construction scene is local to this call, so the roots move to the active scene
        // before it ends, and before Activate runs on them.
        for (vb::GameObject* r : roots) vb::SceneManager::MoveGameObjectToScene(r, vb::SceneManager::GetActiveScene());
        vb::SceneFile::Activate(roots);
        return roots;
    }
    // Gives the first T whose object has this name, or null when there is none.
    template <class T> static T* Named(const std::string& name) {
        for (T* t : vb::GameObject::FindObjectsOfType<T>(true))
            if (t->gameObject()->name() == name) return t;
        return nullptr;
    }
    void SetUp() override {
        PortalFixture::SetUp();
        Load(std::string(VB_SOURCE_DATA_DIR) + "/scenes/WormholeScene.json");
        wormhole = vb::GameObject::FindObjectOfType<Wormhole>(true);
        ASSERT_NE(wormhole, nullptr);
        game->SetWormhole(wormhole);
        Load(vb::test::FixturePath("portals/Map_PortalFixture.json"));
    }
    Wormhole* wormhole = nullptr;
};

// At the point checked last, teleporting amounts to a shift of (30, 0, -8): (0, 3, 8.5) becomes
// (30, 3, 0.5), and a direction along +z stays +z.
TEST_F(PortalMapTest, APairFromTheMapIsLinkedAndListedByItsLevel) {
    Level* level = Named<Level>("Level_01");
    ASSERT_NE(level, nullptr);
    vb::StartRoutine(level, level->Activate());
    vb::Engine::StepFrames(2);
    Portal* a = Named<Portal>("PortalA");
    Portal* b = Named<Portal>("PortalB");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->LinkedPortalComponent(), b);
    EXPECT_EQ(b->LinkedPortalComponent(), a);
    ASSERT_EQ(level->LevelPortals().size(), 2u);
    EXPECT_EQ(a->PortalScreen()->gameObject()->layer(), vb::Layers::NameToLayer("PortalScreen"));
    EXPECT_FALSE(a->RenderCamera()->enabled()) << "portal cameras draw only on demand";
    ASSERT_NE(b->GetLevelTarget(), nullptr);
    ASSERT_NE(b->GetLevelTarget()->NextTarget(), nullptr) << "the exit aims at the hoop";
    // Going into A's front comes out of B's front.
    ExpectNear(a->GetTeleportedDirection(vb::Vector3{0, 0, 1}, false), {0, 0, 1});
    ExpectNear(a->GetTeleportedPosition({0, 3, 8.5f}), {30, 3, 0.5f});  // half a unit through A: half a unit out of B
}

TEST_F(PortalMapTest, TheLastLevelsPortalLinksToTheWormholesPortal) {
    Level* level = Named<Level>("Level_02");
    ASSERT_NE(level, nullptr);
    vb::StartRoutine(level, level->Activate());
    vb::Engine::StepFrames(2);
    Portal* entry = Named<Portal>("WormholeEntry");
    // The cast gives null both when the wormhole has no portal and when it holds another type.
    auto* inside = dynamic_cast<Portal*>(wormhole->Portal());
    ASSERT_NE(inside, nullptr) << "the wormhole scene holds the wormhole's portal";
    EXPECT_TRUE(inside->IsInsideWormhole());
    EXPECT_EQ(inside->Wormhole(), wormhole);
    EXPECT_EQ(entry->LinkedPortalComponent(), inside);
    EXPECT_EQ(inside->LinkedPortalComponent(), entry);
    // The level lists the wormhole's portal as its second, although that object came from the
    // other scene file. The size is asserted first so that index 1 is valid.
    ASSERT_EQ(level->LevelPortals().size(), 2u);
    EXPECT_EQ(level->LevelPortals()[1].get(), inside);
}

}  // namespace
}  // namespace Pellow::test
