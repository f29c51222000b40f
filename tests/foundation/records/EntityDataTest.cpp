/*
 * Checks how ClientEntityData creates, loads, saves and syncs two stored records, the profile
 * under "entitydata" and the read-only one under "entityreadonlydata". Expected texts come from
 * fixture files and are compared byte for byte, which works because the clock is fixed at kStamp.
 * LoadDataFromStorage runs first on a holder, since it fills the records that Data() and
 * ReadOnlyData() give out. In a sync LastUpdated decides which profile wins, while the read-only
 * record is taken from the backend whatever its stamp. ClientPlayerInfo, which holds such a
 * ClientEntityData, is tested for its ids and for a start after a wipe.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/records/ClientEntityData.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "foundation/time/TimeService.h"
#include "foundation/titledata/TitleDataService.h"
#include "hosted/GameBackend.h"
#include "hosted/OfflineGameBackend.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {
namespace {

using vb::StoredSettings;

// Binary mode keeps the line endings as they are in the file, so a comparison gives the same
// result on each platform. A file that cannot be opened gives an empty text and no error here.
std::string Fixture(const std::string& name) {
    std::ifstream in(vb::test::FixturePath("foundation/records/" + name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A tick is 100 nanoseconds, so 1,234,567 ticks are 0.1234567 seconds and the stamp reads
// 09:15:02.1234567. Filling all seven decimals makes any loss of precision in the stored text
// visible.
const vb::DateTime kStamp = vb::DateTime(2026, 3, 1, 9, 15, 2, 0, vb::DateTimeKind::Utc).AddTicks(1'234'567);

class EntityDataTest : public vb::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        StoredSettings::UseInMemory();
        // The clock is fixed before any record is made, because a new record's stamp ends up in
        // the text compared with the fixtures.
        TimeService::SetDebugTime(kStamp);
        // The built-in title data (data/titledata.json), as at every start-up.
        vb::GameObject::Create("TitleData")->AddComponent<TitleDataService>();
    }
    void TearDown() override {
        // The debug clock and the backend instance are global, so both are put back for the next
        // test.
        TimeService::UseRealTime();
        vb::hosted::GameBackend::SetInstance(nullptr);
        EngineFixture::TearDown();
        StoredSettings::UseInMemory();
    }
};

TEST_F(EntityDataTest, FirstStartWritesBothRecordsInTheGoldenForm) {
    ClientEntityData holder;
    int saved = 0;
    // Subscribed before loading, because on a first start the saves happen inside
    // LoadDataFromStorage.
    holder.OnClientEntityDataSaved.Subscribe([&] { ++saved; });
    vb::LogCapture log;
    holder.LoadDataFromStorage();

    EXPECT_EQ(StoredSettings::GetString("entitydata"), Fixture("first-start-entitydata.json"));
    EXPECT_EQ(StoredSettings::GetString("entityreadonlydata"), Fixture("first-start-entityreadonlydata.json"));
    EXPECT_EQ(saved, 2);  // Save, then SaveReadOnly
    EXPECT_TRUE(log.Contains("No entity data found in storage", vb::LogLevel::Info));
}

TEST_F(EntityDataTest, ANewRecordWritesTheMinimumStampWithoutAZone) {
    // This record does not pass through ClientEntityData::Save, which sets the stamp, so
    // LastUpdated keeps its initial minimum value.
    ProfileEntityData record;
    CampaignProgress main;
    main.CampaignID = "main";
    main.CurrentLevel = 3;
    // CampaignID is left unset here, so the fixture also fixes how a campaign without an id is
    // written.
    CampaignProgress unnamed;
    unnamed.Completed = true;
    record.CampaignProgress = {main, unnamed};
    EXPECT_EQ(record.ToJson(), Fixture("new-profile-with-campaigns.json"));

    ProfileEntityData back;
    ASSERT_TRUE(ProfileEntityData::FromJson(record.ToJson(), back));
    // A stamp written without a zone has to read back as Unspecified. Taking it for UTC would add
    // a "Z" at the next save and change the text.
    EXPECT_EQ(back.LastUpdated.Kind(), vb::DateTimeKind::Unspecified);
    EXPECT_EQ(back.ToJson(), record.ToJson());
}

TEST_F(EntityDataTest, ALaterStartReadsTheStoredRecordsAndWritesNothing) {
    ClientEntityData first;
    first.LoadDataFromStorage();
    first.Data()->CampaignProgress.push_back({"main", 4, false});
    first.Save();
    std::string stored = StoredSettings::GetString("entitydata");

    // The clock moves on three days, so a load that stamped or saved the record would show up as a
    // changed LastUpdated or a changed text.
    TimeService::SetDebugTime(kStamp.AddDays(3));
    ClientEntityData second;
    int saved = 0;
    second.OnClientEntityDataSaved.Subscribe([&] { ++saved; });
    vb::LogCapture log;
    second.LoadDataFromStorage();
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(StoredSettings::GetString("entitydata"), stored);
    EXPECT_EQ(log.Count("Loaded entity data from storage: " + stored, vb::LogLevel::Info), 1);
    ASSERT_EQ(second.Data()->CampaignProgress.size(), 1u);
    EXPECT_EQ(second.Data()->CampaignProgress[0].CurrentLevel, 4);
    EXPECT_EQ(second.Data()->LastUpdated, kStamp);
    // The stored stamp ends in "Z", so it reads back as UTC, unlike the zoneless minimum stamp of
    // a new record.
    EXPECT_EQ(second.Data()->LastUpdated.Kind(), vb::DateTimeKind::Utc);
}

TEST_F(EntityDataTest, SaveStampsOnlyTheProfileRecordAndUsesTheSkippedClock) {
    ClientEntityData holder;
    holder.LoadDataFromStorage();
    std::string readOnlyBefore = StoredSettings::GetString("entityreadonlydata");

    // A developer skip of two days moves the stamp with it.
    auto* clock = vb::GameObject::Create("Clock")->AddComponent<TimeService>();
    // Two days on from 1 March is 3 March at the same time of day, which is the stamp looked for
    // in the stored text below.
    clock->SkipForwardDay(2);
    holder.Data()->EquipedCharacter = "character_rookie";
    holder.Save();
    EXPECT_EQ(holder.Data()->LastUpdated, kStamp.AddDays(2));
    // Save leaves the read-only record alone; that one has its own save, so its text must be the
    // same as before.
    EXPECT_EQ(StoredSettings::GetString("entityreadonlydata"), readOnlyBefore);
    EXPECT_NE(StoredSettings::GetString("entitydata").find("\"LastUpdated\": \"2026-03-03T09:15:02.1234567Z\""),
              std::string::npos);
}

// What stored texts read as: missing members keep new-record values, null lists read as empty,
// unknown members are ignored.
TEST_F(EntityDataTest, StoredTextsWithMissingNullAndUnknownMembers) {
    struct Case {
        const char* text;
        size_t campaigns;
        std::optional<std::string> character;
    };
    // A missing EquipedCharacter and a null one both read as no value. The "character_default"
    // seen in other tests comes with a record started from nothing, and is not filled in for a
    // stored record that lacks it.
    std::vector<Case> cases = {
        {R"({"LastUpdated": "2026-01-01T00:00:00Z", "EquipedCharacter": "x"})", 0, "x"},
        {R"({"EquipedCharacter": null, "CampaignProgress": null})", 0, std::nullopt},
        {R"({"CampaignProgress": [{"CampaignID": "a", "Stars": 3}], "RetiredMember": {"deep": [1]}})", 1, std::nullopt},
    };
    for (const Case& c : cases) {
        StoredSettings::SetString("entitydata", c.text);
        ClientEntityData holder;
        vb::LogCapture log;
        holder.LoadDataFromStorage();
        // No error in the log means that the text was accepted as a record and not treated as
        // damaged.
        EXPECT_EQ(log.CountLevel(vb::LogLevel::Error), 0) << c.text;
        EXPECT_EQ(holder.Data()->CampaignProgress.size(), c.campaigns) << c.text;
        EXPECT_EQ(holder.Data()->EquipedCharacter, c.character) << c.text;
        if (c.campaigns) {
            // The stored campaign has no CurrentLevel, so it keeps 1, the level of a new
            // CampaignProgress.
            EXPECT_EQ(holder.Data()->CampaignProgress[0].CurrentLevel, 1);
        }
    }
}

// A text that does not read is kept under a backup key before a new record replaces it.
TEST_F(EntityDataTest, DamagedTextsAreBackedUpAndReplacedByNewRecords) {
    struct Case {
        const char* key;
        std::string text;
    };
    std::string golden = Fixture("first-start-entitydata.json");
    std::vector<Case> cases = {
        {"entitydata", golden.substr(0, golden.size() / 2)},                       // cut short
        {"entitydata", "\x01garbage"},                                             // not JSON
        {"entitydata", R"({"CampaignProgress": [{"CurrentLevel": "three"}]})"},    // wrong type
        {"entitydata", R"(["not", "an", "object"])"},
        {"entityreadonlydata", R"({"PlayerLevel": 2.5, "SoftCurrency": 100})"},     // wrong type
    };
    for (const Case& c : cases) {
        // Removes the backup of the case before, which the search below could otherwise take for
        // the new one.
        StoredSettings::UseInMemory();
        StoredSettings::SetString(c.key, c.text);
        ClientEntityData holder;
        vb::LogCapture log;
        holder.LoadDataFromStorage();

        std::string backup;
        // Searching backwards from position 0 can match at the very start alone, so this is a
        // prefix test.
        for (const std::string& k : StoredSettings::Keys())
            if (k.rfind(std::string(c.key) + ".damaged-", 0) == 0) backup = k;
        ASSERT_FALSE(backup.empty()) << c.text;
        EXPECT_EQ(StoredSettings::GetString(backup), c.text);
        // The error names the backup key in quotes, so whoever reads the log can find the kept
        // text.
        EXPECT_EQ(log.Count("'" + backup + "'", vb::LogLevel::Error), 1) << c.text;
        // The records in use are new ones, and they were saved.
        EXPECT_EQ(StoredSettings::GetString("entitydata"), golden);
        // Both records end in the first-start form whichever was damaged, because the other one
        // had no stored text at all.
        EXPECT_EQ(StoredSettings::GetString("entityreadonlydata"), Fixture("first-start-entityreadonlydata.json"));
    }
}

TEST_F(EntityDataTest, IdsFallBackToTheOfflineOnesWhenNoneIsStored) {
    // An id that is not given is not stored: the title id key stays absent, and TitlePlayerID
    // answers with the offline id.
    ClientPlayerInfo::SetPlayerIDsFromRemote(std::string("master-7"), std::nullopt);
    EXPECT_EQ(StoredSettings::GetString("playerMasterID"), "master-7");
    EXPECT_FALSE(StoredSettings::HasKey("playerTitleID"));
    EXPECT_EQ(ClientPlayerInfo::MasterPlayerID(), "master-7");
    EXPECT_EQ(ClientPlayerInfo::TitlePlayerID(), "offlinePlayerTitleID");

    // A later start with a stored id has to keep it; Init must not put the offline id over it.
    ClientPlayerInfo kept;
    kept.Init();
    EXPECT_EQ(ClientPlayerInfo::MasterPlayerID(), "master-7");

    // An account deletion wipes the stored settings and restarts: the deleted ids must not survive.
    ClientPlayerInfo::SetPlayerIDsFromRemote(std::string("master-7"), std::string("title-7"));
    StoredSettings::DeleteAll();
    ClientPlayerInfo fresh;
    // The id getters are static and belong to no instance, so the checks below show that Init
    // follows the wiped store and not ids held from before.
    fresh.Init();
    EXPECT_EQ(ClientPlayerInfo::MasterPlayerID(), "offlinePlayerMasterID");
    EXPECT_EQ(ClientPlayerInfo::TitlePlayerID(), "offlinePlayerTitleID");
    EXPECT_EQ(fresh.ClientEntityData().Data()->EquipedCharacter, "character_default");
    EXPECT_TRUE(StoredSettings::HasKey("entitydata"));
    // Init starts new entity records but leaves these two holders without a record when nothing is
    // stored for them.
    EXPECT_EQ(fresh.ClientPlayerData().Data(), nullptr);
    EXPECT_EQ(fresh.ClientReadOnlyPlayerData().Data(), nullptr);
}

// Records the uploads of a logged-in backend.
class UploadCounter : public vb::hosted::OfflineGameBackend {
public:
    // The sync test needs a backend that counts as logged in, so that an upload of the local
    // profile can go through.
    bool IsLoggedIn() const override { return true; }
    void SetObject(const std::string&, const std::string&, const vb::hosted::EntityObject& object,
                   std::function<void()> onSuccess, OnError) override {
        // Keeps the uploaded text and reports success at once, so a test can check it right after
        // the call that caused the upload.
        uploads.push_back(object.EscapedDataObject);
        onSuccess();
    }
    std::vector<std::string> uploads;
};

TEST_F(EntityDataTest, SyncKeepsTheNewerProfileAndAlwaysTakesTheBackendsReadOnlyRecord) {
    UploadCounter backend;
    vb::hosted::GameBackend::SetInstance(&backend);
    ClientEntityData holder;
    holder.LoadDataFromStorage();

    ProfileEntityData remote = *holder.Data();
    // The character differs while the stamp stays equal, so the holder's character tells which of
    // the two records is in use after a sync.
    remote.EquipedCharacter = "remote-char";
    vb::hosted::EntityObject same{"data", remote.ToJson()};
    vb::LogCapture log;
    // Equal stamps count as in sync even though the contents differ: nothing is uploaded and the
    // local record stays.
    holder.ProcessEntityObject(same);
    EXPECT_TRUE(log.Contains("Entity Data is in sync", vb::LogLevel::Info));
    EXPECT_TRUE(backend.uploads.empty());
    EXPECT_EQ(holder.Data()->EquipedCharacter, "character_default");

    // One tick older is enough for the local profile to win. It is uploaded, and the object passed
    // in is updated to the local text, so the caller holds what the backend was sent.
    remote.LastUpdated = kStamp.AddTicks(-1);
    vb::hosted::EntityObject older{"data", remote.ToJson()};
    holder.ProcessEntityObject(older);
    ASSERT_EQ(backend.uploads.size(), 1u);
    EXPECT_EQ(older.EscapedDataObject, holder.Data()->ToJson());

    // One tick newer makes the remote profile win. It is stored without a new stamp, so the text
    // equals the remote one; stamping it here would make the local copy look newer at the next
    // sync.
    remote.LastUpdated = kStamp.AddTicks(1);
    vb::hosted::EntityObject newer{"data", remote.ToJson()};
    holder.ProcessEntityObject(newer);
    EXPECT_EQ(holder.Data()->EquipedCharacter, "remote-char");
    EXPECT_EQ(StoredSettings::GetString("entitydata"), remote.ToJson());

    ReadOnlyEntityData readOnly;
    readOnly.SoftCurrency = 40;
    readOnly.LastUpdated = vb::DateTime(2000, 1, 1, 0, 0, 0, 0, vb::DateTimeKind::Utc);  // older, still wins
    holder.ProcessEntityReadOnlyObject({"readonly", readOnly.ToJson()});
    EXPECT_EQ(holder.ReadOnlyData()->SoftCurrency, 40);

    // A profile without any objects has to be logged as an error and must not be read as if it had
    // some.
    holder.HandleEntityProfile({"id", "title_player_account", std::nullopt});
    EXPECT_TRUE(log.Contains("No entity objects found", vb::LogLevel::Error));
}

}  // namespace
}  // namespace Pellow::test
