/*
 * Checks what happens when the kit's settings are read from JSON files, and what a newly made
 * threshold list holds. The fixture gives each test an empty temporary data folder and points the
 * engine's asset database at it; the malformed-asset test fills it through Write and then asks
 * each settings class for its instance. A refused file must yield null and an error in the
 * captured log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Log.h"
#include "kit/analytics/BLGameAnalyticsSettings.h"
#include "kit/attribution/BLAdjustSettings.h"
#include "kit/attribution/BLFacebookLtvTrackerSettings.h"
#include "tests/support/EngineFixture.h"

namespace Brightloop::test {
namespace {

// The kit's attribution and analytics settings read from a data folder of the test's own.
class KitSettingsAssetTest : public vb::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The process id keeps test runs side by side out of each other's folder. Tests in one
        // process share the path, so it is emptied before it is made again.
        root = std::filesystem::temp_directory_path() / ("velbrook-kit-assets-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "config" / "Brightloop");
        vb::AssetDatabase::SetDataRoot(root.string());
    }
    void TearDown() override {
        // The data root goes back before the folder is deleted, so the database is never left
        // pointing at a missing directory.
        vb::AssetDatabase::SetDataRoot(VB_SOURCE_DATA_DIR);
        EngineFixture::TearDown();
        std::filesystem::remove_all(root);
    }
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // when Write returns.
        std::ofstream(root / "config" / "Brightloop" / (name + ".json")) << text;
    }
    std::filesystem::path root;
};

TEST_F(KitSettingsAssetTest, AMalformedAssetIsRefusedWithItsFileAndField) {
    struct Case {
        const char* name;
        std::string text;
        // A function rather than a result, so that the load happens inside the loop, while that
        // case's log is being captured.
        std::function<bool()> loaded;
        std::string problem;
    };
    // A wrong type inside a list element, a wrong type for a whole field, and text that breaks
    // off; the last has no field to name, so only the kind of damage is expected.
    const Case cases[] = {
        {"BLAdjustSettings", R"({"RvEventTriggers": [{"Impressions": "five"}]})",
         [] { return BLAdjustSettings::settings() != nullptr; }, "field 'RvEventTriggers[0].Impressions'"},
        {"BLFacebookLtvTrackerSettings", R"({"LtvThresholds": "0.01"})",
         [] { return BLFacebookLtvTrackerSettings::settings() != nullptr; }, "field 'LtvThresholds'"},
        {"BLGameAnalyticsSettings", R"({"gameAnalyticsAndroidGameKey": )",
         [] { return BLGameAnalyticsSettings::settings() != nullptr; }, "malformed JSON"},
    };
    // All in place before the first load, which indexes the folder.
    for (const Case& c : cases) Write(c.name, c.text);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vb::LogCapture log;
        EXPECT_FALSE(c.loaded());
        bool named = false;
        // Level, file name and problem must all meet in a single entry; spread over several
        // entries they don't count.
        for (const vb::LogEntry& e : log.Entries())
            named |= e.level == vb::LogLevel::Error && e.text.find(std::string(c.name) + ".json") != std::string::npos &&
                     e.text.find(c.problem) != std::string::npos;
        EXPECT_TRUE(named) << "the error names the file and the problem";
    }
}

TEST_F(KitSettingsAssetTest, ANewLtvAssetHoldsTheTwentySixThresholdsInOrder) {
    BLFacebookLtvTrackerSettings fresh;
    ASSERT_EQ(fresh.LtvThresholds.size(), 26u);
    // The literals carry the f suffix because 0.01f and the double 0.01 differ, and the comparison
    // is exact.
    EXPECT_EQ(fresh.LtvThresholds.front(), 0.01f);
    EXPECT_EQ(fresh.LtvThresholds[15], 1.5f);
    EXPECT_EQ(fresh.LtvThresholds.back(), 50.0f);
    // Strictly rising, so a repeated threshold fails as well as a misplaced one.
    for (size_t i = 1; i < fresh.LtvThresholds.size(); ++i) EXPECT_LT(fresh.LtvThresholds[i - 1], fresh.LtvThresholds[i]);
}

}  // namespace
}  // namespace Brightloop::test
