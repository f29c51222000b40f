/*
 * Feeds out-of-range, malformed and deeply nested texts to the record readers and checks what the
 * game is left with. Two tests store a raw text, let ClientEntityData load it and then look at the
 * records, the log and the stored keys; the third calls the readers directly. A whole number
 * outside its range is clamped with a warning and the record is kept. A text that cannot be read
 * as a record is copied to a backup key, and a new record takes its place.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/records/ClientEntityData.h"
#include "foundation/records/PlayerData.h"
#include "foundation/records/ReadOnlyPlayerData.h"
#include "foundation/titledata/TitleDataService.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {
namespace {

using vb::StoredSettings;

class DamagedRecordTest : public vb::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        StoredSettings::UseInMemory();
        vb::GameObject::Create("TitleData")->AddComponent<TitleDataService>();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        // The store is emptied again so that no damaged text or backup reaches the next test.
        StoredSettings::UseInMemory();
    }
};

// Nested(3) gives "[[[]]]". The brackets match, so the text is valid JSON and a refusal can come
// from its depth alone.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Stored numbers the game counts with are brought into the range it can use, and say so.
TEST_F(DamagedRecordTest, StoredNumbersOutsideTheirRangeAreClampedAndLogged) {
    struct Case {
        const char* readOnly;  // the stored "entityreadonlydata"
        const char* profile;   // the stored "entitydata"
        int coins, playerLevel;
        int level;  // of the last campaign; 0 when the record has none
        // One warning is expected for each clamped number: a record with both SoftCurrency and
        // PlayerLevel out of range gives 2. A missing member takes its default with no warning, as
        // PlayerLevel does with 1.
        int warnings;
    };
    // Several numbers are chosen to catch narrowing before clamping. 9223372036854775807 and
    // 18446744073709551615 cut to 32 bits both become -1, which would clamp to 0 coins instead of
    // the maximum. 4294967296 is 2 to the power 32 and would become 0, giving the lowest player
    // level instead of the highest. 2147483647 fits an int and is still clamped, so the coin limit
    // lies below the top of int.
    const Case cases[] = {
        {R"({"SoftCurrency": 250, "PlayerLevel": 3})", R"({"CampaignProgress": [{"CurrentLevel": 7}]})", 250, 3, 7, 0},
        {R"({"SoftCurrency": 9223372036854775807})", "{}", ReadOnlyEntityData::cMaxSoftCurrency, 1, 0, 1},
        {R"({"SoftCurrency": 18446744073709551615})", "{}", ReadOnlyEntityData::cMaxSoftCurrency, 1, 0, 1},
        {R"({"SoftCurrency": 2147483647})", "{}", ReadOnlyEntityData::cMaxSoftCurrency, 1, 0, 1},
        {R"({"SoftCurrency": -1000})", "{}", 0, 1, 0, 1},
        {R"({"SoftCurrency": -9223372036854775808, "PlayerLevel": 0})", "{}", 0, 1, 0, 2},
        {R"({"PlayerLevel": 4294967296})", "{}", 0, ReadOnlyEntityData::cMaxPlayerLevel, 0, 1},
        {"{}", R"({"CampaignProgress": [{"CurrentLevel": 2147483647}]})", 0, 1, CampaignProgress::cMaxLevel, 1},
        {"{}", R"({"CampaignProgress": [{"CurrentLevel": -5}]})", 0, 1, 1, 1},
        {"{}", R"({"CampaignProgress": [{"CurrentLevel": 0}, {"CurrentLevel": 99999999999}]})", 0, 1, CampaignProgress::cMaxLevel, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.readOnly) + " " + c.profile);
        // Starts each case from an empty store; the number of keys is checked at the end of the
        // pass.
        StoredSettings::UseInMemory();
        StoredSettings::SetString(ClientEntityData::cReadOnlyEntityDataKey, c.readOnly);
        StoredSettings::SetString(ClientEntityData::cEntityDataKey, c.profile);
        vb::LogCapture log;
        ClientEntityData holder;
        holder.LoadDataFromStorage();
        EXPECT_EQ(holder.ReadOnlyData()->SoftCurrency, c.coins);
        EXPECT_EQ(holder.ReadOnlyData()->PlayerLevel, c.playerLevel);
        const auto& progress = holder.Data()->CampaignProgress;
        // Just the last campaign's level is compared. In the case with two campaigns the expected
        // 2 warnings show that the first one was out of range as well.
        EXPECT_EQ(progress.empty() ? 0 : progress.back().CurrentLevel, c.level);
        EXPECT_EQ(log.Count("outside", vb::LogLevel::Warning), c.warnings);
        // Read, not damaged: nothing is set aside.
        EXPECT_EQ(StoredSettings::Keys().size(), 2u);
    }
}

// Texts that are not records: each is refused with its reason and kept aside; a new record is used.
TEST_F(DamagedRecordTest, TextsThatAreNotRecordsAreKeptAsideAndANewRecordStarts) {
    struct Case {
        std::string text;
        // A piece of the expected error line. For a member of the wrong type it is the member's
        // name, so the log has to say which member failed.
        const char* reason;
    };
    // 1.5 and 1e30 are written as floating-point numbers, and a whole-number member refuses those.
    // They are not rounded or clamped, unlike the oversized whole numbers in the test above.
    const Case cases[] = {
        {R"({"SoftCurrency": 12)", "malformed JSON"},
        {"\x01\x02\xff\xfe", "malformed JSON"},
        {"[]", "not a JSON object"},
        {"42", "not a JSON object"},
        {R"({"SoftCurrency": "lots"})", "SoftCurrency"},
        {R"({"SoftCurrency": 1.5})", "SoftCurrency"},
        {R"({"SoftCurrency": 1e30})", "SoftCurrency"},
        {R"({"DisplayName": 7})", "DisplayName"},
        {"{\"a\":" + Nested(100000) + "}", "nested deeper than"},
    };
    for (const Case& c : cases) {
        // Cut to 60 characters because the nested case is 200,006 characters long: 5 before the
        // brackets, 200,000 brackets and the closing brace.
        SCOPED_TRACE(c.text.substr(0, 60));
        StoredSettings::UseInMemory();
        StoredSettings::SetString(ClientEntityData::cReadOnlyEntityDataKey, c.text);
        vb::LogCapture log;
        ClientEntityData holder;
        holder.LoadDataFromStorage();
        EXPECT_EQ(holder.ReadOnlyData()->SoftCurrency, 0);
        EXPECT_EQ(log.Count(c.reason, vb::LogLevel::Error), 1);
        std::string backup;
        // The test knows just the start of the backup key, so it searches all keys for that
        // prefix.
        for (const std::string& key : StoredSettings::Keys())
            if (key.starts_with("entityreadonlydata.damaged-")) backup = key;
        ASSERT_FALSE(backup.empty());
        // The copy has to match byte for byte, even for the case whose bytes are not valid UTF-8.
        EXPECT_EQ(StoredSettings::GetString(backup), c.text);
    }
}

// Every record reader refuses nesting no record has, before it can run out of stack.
TEST_F(DamagedRecordTest, EveryRecordReaderRefusesDeepNesting) {
    const std::string deep = "{\"a\":" + Nested(200000) + "}";
    // Eight levels have to be accepted, which shows that the limit leaves room for ordinary
    // nesting. The member "a" belongs to no record and is ignored.
    const std::string shallow = "{\"a\":" + Nested(8) + "}";
    std::string error;
    ProfileEntityData profile;
    ReadOnlyEntityData readOnly;
    PlayerData player;
    ReadOnlyPlayerData readOnlyPlayer;
    EXPECT_FALSE(ProfileEntityData::FromJson(deep, profile, &error));
    EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error;
    EXPECT_FALSE(ReadOnlyEntityData::FromJson(deep, readOnly, &error));
    EXPECT_FALSE(PlayerData::CreateFromJson(deep, player, &error));
    EXPECT_FALSE(ReadOnlyPlayerData::CreateFromJson(deep, readOnlyPlayer, &error));
    EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error;
    // Brackets inside texts are not nesting.
    EXPECT_TRUE(ReadOnlyEntityData::FromJson(R"({"DisplayName": ")" + std::string(1000, '[') + R"("})", readOnly, &error))
        << error;
    EXPECT_TRUE(ProfileEntityData::FromJson(shallow, profile, &error)) << error;
}

}  // namespace
}  // namespace Pellow::test
