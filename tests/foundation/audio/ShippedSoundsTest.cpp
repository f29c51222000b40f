/*
 * Checks the shipped data itself: the test loads the real sound bank, gathers scene names from the
 * map files, then looks up two sound groups for each scene. A missing group or a malformed map
 * stops the test at once, while a missing clip file or an ambience that does not loop is recorded
 * and the scan goes on. SoundManager is static state, so the fixture clears it before and after
 * the test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/SoundManager.h"
#include "foundation/audio/SoundController.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {
namespace {

namespace fs = std::filesystem;

// The shipped sound bank holds, for every map configuration, the ambience and the intro theme the
// sound controller asks for by the map's scene name, and every clip they name is a file.
class ShippedSoundsTest : public vb::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        vb::SoundManager::Clear();
    }
    void TearDown() override {
        vb::SoundManager::Clear();
        EngineFixture::TearDown();
    }
};

TEST_F(ShippedSoundsTest, EveryMapHasItsAmbienceAndIntroTheme) {
    const fs::path data = VB_SOURCE_DATA_DIR;
    ASSERT_TRUE(vb::SoundManager::Load((data / "sounds" / "sounds.json").string()));
    std::set<std::string> scenes;
    for (const auto& entry : fs::directory_iterator(data / "config" / "maps")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        // With exceptions turned off, malformed JSON comes back as a discarded value, which lets
        // the next check name the file.
        nlohmann::json map = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(map.is_discarded()) << entry.path();
        ASSERT_TRUE(map.contains("SceneName")) << entry.path();
        scenes.insert(map["SceneName"].get<std::string>());
    }
    // Without a known scene in the set, a folder with no map files would leave the loop below
    // empty and the test would pass.
    ASSERT_TRUE(scenes.count("Map_Gym")) << "the map configurations were not found";
    for (const std::string& scene : scenes) {
        for (std::string group : {std::string(SoundController::cAmbiencePrefix) + scene,
                                  std::string(SoundController::cIntroMusicPrefix) + scene}) {
            const vb::SoundGroup* g = vb::SoundManager::FindGroup(group);
            ASSERT_NE(g, nullptr) << "missing sound group " << group;
            ASSERT_FALSE(g->clips.empty()) << group;
            for (const std::string& clip : g->clips)
                EXPECT_TRUE(fs::exists(data / "sounds" / (clip + ".wav"))) << group << ": no clip " << clip;
        }
        // The lookup cannot be null here, since the loop above has already asserted this group.
        EXPECT_TRUE(vb::SoundManager::FindGroup(std::string(SoundController::cAmbiencePrefix) + scene)->loop)
            << "the ambience of " << scene << " ends after one play";
    }
}

}  // namespace
}  // namespace Pellow::test
