/*
 * Checks that CheckLevelData accepts the kit's level_data default when it lists the main
 * campaign's levels in order, and reports each other default tried here as one problem. Each case
 * writes a small campaign into a scratch folder of its own, puts its default into the settings
 * file and compares the problems that come back. The shipped data goes through the same check last
 * and has to pass.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/src/DataCheck.h"
#include "tests/engine/core/ScratchFolder.h"

namespace Velbrook {
namespace {

namespace fs = std::filesystem;

// A data folder with a main campaign of two maps (3 and 2 levels) and the kit's settings.
void WriteData(const fs::path& root, const std::string& customDefaults) {
    fs::create_directories(root / "config/Brightloop");
    fs::create_directories(root / "config/campaigns");
    fs::create_directories(root / "config/maps");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before the check reads them.
    std::ofstream(root / "config/campaigns/MainCampaign.json") << R"({"Maps": ["MapA", "MapB"]})";
    std::ofstream(root / "config/maps/MapA.json") << R"({"LevelCount": 3})";
    std::ofstream(root / "config/maps/MapB.json") << R"({"LevelCount": 2})";
    std::ofstream(root / "config/Brightloop/BLRemoteConfigSettings.json")
        << R"({"CustomDefaultValues": [)" << customDefaults << "]}";
}

TEST(LevelDataCheckTest, TheKitsDefaultLevelOrderMustBeTheMainCampaignsOwn) {
    struct Case {
        const char* name;
        const char* defaults;
        const char* problem;  // empty: none
    };
    // The maps hold 3 + 2 = 5 levels, so the order must run from 1 to 5; a permutation or a
    // correct but short prefix is refused.
    const Case cases[] = {
        {"the identity order", R"({"name": "level_data", "value": "1,2,3,4,5"})", ""},
        {"empty", R"({"name": "level_data", "value": ""})", "\"\" is not the main campaign's order of its 5 levels"},
        {"reordered", R"({"name": "level_data", "value": "2,1,3,4,5"})", "\"2,1,3,4,5\" is not"},
        {"short", R"({"name": "level_data", "value": "1,2,3"})", "\"1,2,3\" is not"},
        {"missing", R"({"name": "force_internet", "value": "false"})", "no \"level_data\" default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vb::test::ScratchFolder folder("level-data");
        WriteData(folder.path(), c.defaults);
        std::vector<std::string> problems;
        CheckLevelData(folder.path().string(), problems);
        if (std::string(c.problem).empty()) {
            EXPECT_TRUE(problems.empty()) << problems.front();
        } else {
            // Ends the test on an empty list, since the next lines index its first entry.
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
            EXPECT_NE(problems[0].find("BLRemoteConfigSettings.json: field 'CustomDefaultValues'"), std::string::npos);
        }
    }
    std::vector<std::string> shipped;
    CheckLevelData(VB_SOURCE_DATA_DIR, shipped);
    EXPECT_TRUE(shipped.empty()) << shipped.front();
}

}  // namespace
}  // namespace Velbrook
