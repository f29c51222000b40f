/*
 * Tests StoredSettings, a set of static calls over one shared store that works in memory until a
 * file is opened. Because that state outlives a test, the fixture calls UseInMemory before and
 * after each one to start empty. The second test moves between memory and file to show which
 * values follow and which are dropped.
 */
#include "engine/storage/StoredSettings.h"

#include <gtest/gtest.h>
#include <unistd.h>

using namespace vb;
namespace fs = std::filesystem;

namespace {

class StoredSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() / ("vb-stored-settings-" + std::to_string(getpid()));
        // The folder is removed and not created, so Open has to make it.
        fs::remove_all(_dir);
        StoredSettings::UseInMemory();
    }
    void TearDown() override {
        // Leaves the file first, so that the folder is not deleted under an open database.
        StoredSettings::UseInMemory();
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }
    fs::path _dir;
};

}  // namespace

TEST_F(StoredSettingsTest, WorksInMemoryUntilOpened) {
    EXPECT_FALSE(StoredSettings::IsPersistent());
    StoredSettings::SetInt("coins", 10);
    StoredSettings::SetString("name", "Ada");
    EXPECT_EQ(StoredSettings::GetInt("coins"), 10);
    EXPECT_EQ(StoredSettings::GetString("name"), "Ada");
    // An integer read as a float gives the caller's default, not 10.
    EXPECT_EQ(StoredSettings::GetFloat("coins", 0.5f), 0.5f);
    EXPECT_TRUE(StoredSettings::Save());

    StoredSettings::UseInMemory();
    EXPECT_FALSE(StoredSettings::HasKey("coins"));
    EXPECT_TRUE(StoredSettings::Keys().empty());
}

TEST_F(StoredSettingsTest, OpenedSettingsOutliveTheSession) {
    fs::path file = _dir / "settings.db";
    StoredSettings::SetInt("before", 1);
    ASSERT_TRUE(StoredSettings::Open(file));
    EXPECT_TRUE(StoredSettings::IsPersistent());
    // What was set in memory before the file was opened is not the player's.
    EXPECT_FALSE(StoredSettings::HasKey("before"));
    // 4,000,000,000 is above the int limit of 2,147,483,647, so it must go through the long call.
    StoredSettings::SetLong("playSeconds", 4'000'000'000LL);
    StoredSettings::SetFloat("volume", 0.25f);
    EXPECT_TRUE(StoredSettings::Save());
    // Switching to memory drops the values from view without touching the file, as the next Open
    // shows.
    StoredSettings::UseInMemory();
    EXPECT_FALSE(StoredSettings::HasKey("volume"));

    ASSERT_TRUE(StoredSettings::Open(file));
    EXPECT_EQ(StoredSettings::GetLong("playSeconds"), 4'000'000'000LL);
    EXPECT_EQ(StoredSettings::GetFloat("volume"), 0.25f);
    EXPECT_TRUE(StoredSettings::DeleteKey("volume"));
    StoredSettings::Close();
    ASSERT_TRUE(StoredSettings::Open(file));
    EXPECT_EQ(StoredSettings::Keys(), std::vector<std::string>{"playSeconds"});
}
