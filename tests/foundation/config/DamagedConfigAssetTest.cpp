/*
 * Writes broken configuration files to a scratch folder, points the asset database at it and
 * checks what CheckAll reports and whether the asset still loads. There are two grades of damage:
 * a value of the wrong type, or one that does not fit its field, refuses the whole asset, while a
 * readable value outside its working range is reported but loads. The second test runs the same
 * range check over the shipped assets and over newly created ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/config/ConfigFinder.h"
#include "tests/engine/core/ScratchFolder.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LineChecks.h"

namespace Pellow::test {
namespace {

using vb::test::Joined;

class DamagedConfigAssetTest : public vb::test::EngineFixture {
protected:
    void TearDown() override {
        // The data root belongs to the static database and outlives the test. Without this, later
        // tests in the same process would go on looking in the scratch folder.
        vb::AssetDatabase::SetDataRoot(VB_SOURCE_DATA_DIR);
        EngineFixture::TearDown();
    }
};

// Every type error of a configuration asset names its file and field; the asset is not loaded with
// half its values; values the game cannot play with are named by the data check.
TEST_F(DamagedConfigAssetTest, EachDamagedAssetNamesItsFileAndField) {
    struct Case {
        const char* asset;
        std::string text;
        std::string problem;
        bool loads;
    };
    // Some numbers are valid JSON but do not fit their field: 1e39 is beyond the largest float,
    // about 3.4e38, and 4294967296 is 2^32, which would wrap to 0 in 32 bits and pass for a real
    // enum value. The injury limits 20 and 10 are wrong only as a pair, so that file still loads.
    const Case cases[] = {
        {"GameConfig", R"({"Gravity": "strong"})", "GameConfig.json: field 'Gravity': expected a number", false},
        {"GameConfig", R"({"Tags": "Coin"})", "GameConfig.json: field 'Tags': expected an array", false},
        {"GameConfig", R"({"Gravity": 1e39})", "GameConfig.json: field 'Gravity': the number 1e+39 is out of range", false},
        {"GameConfig", R"({"SoftCurrencyRewardForAppStoreRating": 1.5})",
         "GameConfig.json: field 'SoftCurrencyRewardForAppStoreRating': expected an integer", false},
        {"GameConfig", R"({"SoftCurrencyRewardForAppStoreRating": 9223372036854775807})",
         "field 'SoftCurrencyRewardForAppStoreRating': the number 9223372036854775807 is out of range", false},
        {"GameConfig", R"({"LightDefaultDirection": [1, "up", 0]})", "GameConfig.json: field 'LightDefaultDirection'", false},
        {"GameConfig", R"({"$type": 5})", "GameConfig.json: field '$type': expected a class name", false},
        {"GameConfig", "[]", "GameConfig.json: expected an object of fields, not array", false},
        {"GameConfig", "42", "GameConfig.json: expected an object of fields, not number", false},
        {"GameConfig", vb::test::Nested(60000), "GameConfig.json: arrays and objects nest more than 128 deep", false},
        {"GameConfig", R"({"Gravity": 0})", "GameConfig.json: field 'Gravity': 0 is outside 0 (not included)..100", true},
        {"PlayerConfig", R"({"AINamesCountry": {"Ava": "Atlantis"}})", "PlayerConfig.json: field 'AINamesCountry.Ava': unknown name \"Atlantis\"", false},
        {"PlayerConfig", R"({"AINamesCountry": {"Ava": 4294967296}})", "field 'AINamesCountry.Ava': the number 4294967296 is out of range", false},
        {"PlayerConfig", R"({"RotateForce": 22})", "PlayerConfig.json: field 'RotateForce'", false},
        {"PlayerConfig", R"({"LowInjuryMax": 20, "MediumInjuryMax": 10})", "PlayerConfig.json: field 'LowInjuryMax': 20 is above MediumInjuryMax 10", true},
        {"PlayerConfig", R"({"AngleToRegisterFlip": 720})", "PlayerConfig.json: field 'AngleToRegisterFlip': 720 is outside", true},
        {"CampaignsConfig", R"({"MainCampaign": ["MainCampaign"]})", "CampaignsConfig.json: field 'MainCampaign': expected an asset name", false},
        {"CampaignsConfig", R"({"MainCampaign": "PlayerConfig"})",
         "CampaignsConfig.json: field 'MainCampaign': no asset of the right type named \"PlayerConfig\"", false},
    };
    for (const Case& c : cases) {
        vb::test::ScratchFolder data("damaged-assets");
        // An empty PlayerConfig is present in each round because one case names it as a
        // MainCampaign of the wrong type. When the case is about PlayerConfig itself, the next
        // write replaces it.
        data.Write("config/PlayerConfig.json", "{}");
        data.Write(std::string("config/") + c.asset + ".json", c.text);
        vb::AssetDatabase::SetDataRoot(data.str());
        vb::LogCapture log;
        std::vector<std::string> problems = vb::AssetDatabase::CheckAll();
        // Looks for the expected text inside any of the problems, since a damaged file may bring
        // further reports with it.
        EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [&](auto& p) { return p.find(c.problem) != std::string::npos; }))
            << c.asset << " " << c.text.substr(0, 60) << ": expected \"" << c.problem << "\" in\n" << Joined(problems);
        EXPECT_EQ(vb::AssetDatabase::LoadByName(c.asset) != nullptr, c.loads) << c.text.substr(0, 60);
    }
}

// The shipped assets and a new asset's defaults are all within the ranges play works with.
TEST_F(DamagedConfigAssetTest, ShippedAssetsAndDefaultsAreInRange) {
    for (vb::DataAsset* a : vb::AssetDatabase::LoadAllAssets()) {
        std::vector<std::string> problems;
        a->CheckData(problems);
        // Comparing with an empty list, instead of asking for emptiness, makes gtest print the
        // problems when this fails.
        EXPECT_EQ(problems, std::vector<std::string>{}) << a->path();
        // A new object of the same type has only the defaults from the code, so a bad default is
        // found even where the shipped file overrides it.
        std::unique_ptr<vb::DataAsset> fresh = vb::TypeRegistry::CreateAsset(a->TypeName());
        ASSERT_NE(fresh, nullptr) << a->TypeName();
        std::vector<std::string> defaults;
        fresh->CheckData(defaults);
        EXPECT_EQ(defaults, std::vector<std::string>{}) << a->TypeName();
    }
}

}  // namespace
}  // namespace Pellow::test
