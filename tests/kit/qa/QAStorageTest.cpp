/*
 * Checks what the QA mode keeps on the device: the mode and the advertisement switch in the stored
 * settings, the variable lists as files in the save directory, and the API token in a credential
 * file. The tests write through the persistence client and look at the raw key or file, or plant
 * raw data and read it through the client. That fixes key names, file names and formats as well as
 * the round trip, so renaming a key here means that data already stored is no longer found.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"
#include "tests/kit/qa/QAFixture.h"

namespace Brightloop::test {
namespace {

class QAStorageTest : public QAFixture {};

// Reads the raw bytes without going through the storage classes. A file that cannot be opened
// gives an empty string, just as an empty file does.
std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(QAStorageTest, TheStoredModeReadsOnlyItsTwoWords) {
    struct Case {
        const char* stored;
        BLQAMode mode;
    } cases[] = {{"auto", BLQAMode::Auto}, {"manual", BLQAMode::manual}, {"Manual", BLQAMode::unknown},
                 {"", BLQAMode::unknown}, {nullptr, BLQAMode::unknown}};
    // The key is deleted before each case, so the null row really tests an absent key and not the
    // value of the row before. The match is exact: "Manual" with a capital reads as unknown.
    for (const Case& c : cases) {
        vb::StoredSettings::DeleteKey("bl_qa_mode");
        if (c.stored) vb::StoredSettings::SetString("bl_qa_mode", c.stored);
        EXPECT_EQ(BLQAModePersistenceClient::GetQAMode(), c.mode) << (c.stored ? c.stored : "(absent)");
    }
    BLQAModePersistenceClient::SaveQAMode(BLQAMode::manual);
    EXPECT_EQ(vb::StoredSettings::GetString("bl_qa_mode"), "manual");
    BLQAModePersistenceClient::SaveQAMode(BLQAMode::unknown);
    EXPECT_FALSE(vb::StoredSettings::HasKey("bl_qa_mode")) << "saving no mode deletes the key";
}

TEST_F(QAStorageTest, AdvertisementsCountAsOnUntilSwitchedOff) {
    EXPECT_TRUE(BLQAModePersistenceClient::GetAdsEnabled());
    BLQAModePersistenceClient::SaveAdsEnabled(false);
    // The odd default of 7 tells a stored 0 from an absent key, which would come back as 7.
    EXPECT_EQ(vb::StoredSettings::GetInt("bl_qa_mode_ads_enabled", 7), 0);
    EXPECT_FALSE(BLQAModePersistenceClient::GetAdsEnabled());
}

TEST_F(QAStorageTest, MissingListsReadAsEmptyArraysAndWrittenOnesComeBack) {
    EXPECT_EQ(BLQAModePersistenceClient::GetAllVariables(), "[]");
    EXPECT_EQ(BLQAModePersistenceClient::GetLiveVariables(), "[]");
    EXPECT_EQ(BLQAModePersistenceClient::GetEnabledVariableIds(), "[]");
    // The uneven spacing shows that the text is kept as given; parsing and writing it again would
    // change the blanks.
    BLQAModePersistenceClient::SaveLiveVariables("[ {\"id\" : 1} ]");
    EXPECT_EQ(BLQAModePersistenceClient::GetLiveVariables(), "[ {\"id\" : 1} ]");
    EXPECT_TRUE(std::filesystem::exists(saveDir / "bl_qa_mode_live_remoteConfig.json"));
    Write("bl_qa_mode_enabled_remoteConfig.json", "[\"old\"]");
    BLQAModePersistenceClient::DeleteDeprecatedData();
    EXPECT_FALSE(std::filesystem::exists(saveDir / "bl_qa_mode_enabled_remoteConfig.json"));
}

TEST_F(QAStorageTest, TheTokenIsKeptInAFileOnlyTheUserMayReadNeverInTheSettings) {
    // The checks on path and file mode below make sense only for the file backend, so the test
    // stops here with any other.
    ASSERT_EQ(BLQAProtectedStorage::backend(), BLQAProtectedStorage::Backend::File);
    BLQAModePersistenceClient::SaveApiToken("tester-key-7");
    EXPECT_FALSE(vb::StoredSettings::HasKey("bl_qa_token"));
    std::string path = BLQAProtectedStorage::FilePath("bl_qa_token");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits of st_mode. What remains must be read and write for the
    // owner and nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(FileText(path), "tester-key-7");
    EXPECT_EQ(BLQAModePersistenceClient::GetApiToken(), "tester-key-7");
}

TEST_F(QAStorageTest, APlainTokenMovesToProtectedStorageAndLeavesTheSettings) {
    vb::StoredSettings::SetString("bl_qa_token", "legacy-key");
    // The first read does the move, so the capture starts before it and covers anything logged
    // while the token changes place.
    vb::LogCapture log;
    EXPECT_EQ(BLQAModePersistenceClient::GetApiToken(), "legacy-key");
    EXPECT_FALSE(vb::StoredSettings::HasKey("bl_qa_token")) << "the plain copy is deleted";
    EXPECT_EQ(FileText(BLQAProtectedStorage::FilePath("bl_qa_token")), "legacy-key");
    EXPECT_EQ(BLQAModePersistenceClient::GetApiToken(), "legacy-key") << "read back from protected storage";
    for (const vb::LogEntry& e : log.Entries()) EXPECT_EQ(e.text.find("legacy-key"), std::string::npos) << e.text;
}

TEST_F(QAStorageTest, AProtectedTokenWinsOverAStalePlainOne) {
    BLQAModePersistenceClient::SaveApiToken("current");
    // With a token in both places the protected one is returned, and the plain one is deleted by
    // the same read, so it cannot surface later.
    vb::StoredSettings::SetString("bl_qa_token", "stale");
    EXPECT_EQ(BLQAModePersistenceClient::GetApiToken(), "current");
    EXPECT_FALSE(vb::StoredSettings::HasKey("bl_qa_token"));
}

TEST_F(QAStorageTest, ACredentialFileOthersCanReadIsNotTrusted) {
    // The file is saved normally first and then opened to group and others, so only its mode
    // differs from a good one.
    BLQAModePersistenceClient::SaveApiToken("tester-key-7");
    ::chmod(BLQAProtectedStorage::FilePath("bl_qa_token").c_str(), 0644);
    vb::LogCapture log;
    // The token is still in the file, but its mode makes the read return nothing and log a
    // warning.
    EXPECT_EQ(BLQAModePersistenceClient::GetApiToken(), "");
    EXPECT_TRUE(log.Contains("open to other users", vb::LogLevel::Warning));
}

}  // namespace
}  // namespace Brightloop::test
