/*
 * Loads a fixture folder of faulty config files and checks how their faults are reported. A bad
 * value or reference makes the asset fail to load and appears in the list from CheckAll, while an
 * unknown field name gives just a warning and the remaining fields load.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Log.h"
#include "foundation/config/ConfigFinder.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {
namespace {

class ConfigAssetErrorsTest : public vb::test::EngineFixture {
protected:
    ConfigAssetErrorsTest() : EngineFixture(vb::test::FixturePath("foundation/config-bad")) {}
};

// Both texts must occur in the same line, so a file name and a field name from different problems
// do not match.
bool AnyContains(const std::vector<std::string>& lines, const std::string& a, const std::string& b) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(a) != std::string::npos && l.find(b) != std::string::npos;
    });
}

TEST_F(ConfigAssetErrorsTest, ABadFieldNamesItsFileAndFieldAndTheAssetDoesNotLoad) {
    struct Case {
        const char* asset;
        const char* field;
    };
    vb::LogCapture log;
    std::vector<std::string> problems = vb::AssetDatabase::CheckAll();
    // Field paths reach into containers: a map entry is named by its key and a list entry by its
    // index.
    for (Case c : {Case{"GameConfig", "field 'Gravity'"}, Case{"TrajectoryPredictorConfig", "field 'DrawType'"},
                   Case{"PinatasConfig", "field 'Pinatas.Tier9'"}, Case{"CampaignsConfig", "field 'MainCampaign'"},
                   Case{"WrongKindOfMap", "field 'Maps[0]'"}}) {
        SCOPED_TRACE(c.asset);
        EXPECT_TRUE(AnyContains(problems, std::string("/") + c.asset + ".json", c.field));
        EXPECT_EQ(vb::AssetDatabase::LoadByName(c.asset), nullptr);
    }
    // The misspelt field in PlayerConfig is not counted.
    EXPECT_EQ(problems.size(), 5u);
}

TEST_F(ConfigAssetErrorsTest, AMisspeltFieldIsReportedAndTheRestLoads) {
    vb::LogCapture log;
    auto* player = vb::AssetDatabase::Load<PlayerConfig>("PlayerConfig");
    ASSERT_NE(player, nullptr);
    // The class default is 50, so 55 must come from the file.
    EXPECT_FLOAT_EQ(player->JumpForce, 55.0f);
    EXPECT_EQ(log.Count("PlayerConfig.json: unknown field 'JumpForse' ignored", vb::LogLevel::Warning), 1);
}

}  // namespace
}  // namespace Pellow::test
