/*
 * Exercises a store of typed keys that lies over the engine's stored settings. A list of defaults
 * declares the keys and their kinds; while the component is being added, a key takes its stored
 * value or writes its default, so a test has to prepare the settings before it calls Make. Later
 * reads and writes must match the declared kind, or they log an error and change nothing. The
 * settings outlive the store, which lets a test build a second one over the same data.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/services/Service.h"
#include "foundation/storage/DataStore.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {
namespace {

using ValueType = DataStoreData::ValueType;
using ServiceLocator::Service;

class DataStoreTest : public vb::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        vb::StoredSettings::UseInMemory();
    }
    void TearDown() override {
        // The engine goes down before the settings are replaced, so nothing a component saves
        // while it ends can land in the fresh ones.
        EngineFixture::TearDown();
        vb::StoredSettings::UseInMemory();
    }
    // The game object owns the store, so the returned pointer is good only until that object is
    // destroyed or the engine is taken down.
    static DataStore* Make(std::vector<DataStoreData> defaults) {
        return vb::GameObject::Create("DataStore")->AddComponent<DataStore>(std::move(defaults));
    }
    static std::vector<DataStoreData> Sample() {
        return {{"count", "5", ValueType::Int},
                {"speed", "0.5", ValueType::Float},
                {"vibration", "1", ValueType::Bool},
                {"active_language", "none-set", ValueType::String}};
    }
};

TEST_F(DataStoreTest, RegistersWhileAliveAndUnregistersWhenDestroyed) {
    DataStore* store = Make(Sample());
    EXPECT_EQ(Service<DataStore>::Get(), store);
    vb::DestroyImmediate(store->gameObject());
    EXPECT_FALSE(Service<DataStore>::Exists());
}

TEST_F(DataStoreTest, StoredValuesBeatDefaultsAndMissingOnesWriteTheDefault) {
    vb::StoredSettings::SetLong("count", 42);
    vb::StoredSettings::SetString("active_language", "fr");
    // Stored but not in the defaults: the store refuses this key and gives -1, not 9.
    vb::StoredSettings::SetLong("undeclared", 9);
    DataStore* store = Make(Sample());

    EXPECT_EQ(store->GetInt("count"), 42);
    EXPECT_EQ(*store->GetString("active_language"), "fr");
    // Missing keys were written with their default kind during the load.
    EXPECT_FLOAT_EQ(vb::StoredSettings::GetFloat("speed", -7.0f), 0.5f);
    // The fallback -7 is no default in the list, so getting it back would mean that the key was
    // not written.
    EXPECT_EQ(vb::StoredSettings::GetLong("vibration", -7), 1);
    EXPECT_FLOAT_EQ(store->GetFloat("speed"), 0.5f);

    vb::LogCapture log;
    EXPECT_EQ(store->GetInt("undeclared"), -1);
    EXPECT_EQ(log.Count("Trying to get an data from key 'undeclared' but it can not be found in the datastore",
                        vb::LogLevel::Error),
              1);
}

// Reads with the wrong kind or an undeclared key: the value each getter gives and the exact error.
TEST_F(DataStoreTest, MismatchedReadsGiveTheFailureValueAndLogTheKinds) {
    DataStore* store = Make(Sample());
    // The getters differ in return type, so each read is turned into text to fit one table;
    // value_or gives an absent string a visible form.
    struct Case {
        std::function<std::string()> read;
        std::string expected;
        std::string error;
    };
    std::vector<Case> cases = {
        {[&] { return std::to_string(store->GetInt("vibration")); }, "-1",
         "Trying to get Int 'vibration' from datastore but the type for vibration is a Bool"},
        {[&] { return std::string(store->GetBool("count") ? "true" : "false"); }, "false",
         "Trying to get Bool 'count' from datastore but the type for count is a Int"},
        {[&] { return std::to_string(store->GetFloat("count")); }, std::to_string(-1.0f),
         "Trying to get Float 'count' from datastore but the type for count is a Int"},
        {[&] { return store->GetString("speed").value_or("<null>"); }, "<null>",
         "Trying to get String 'speed' from datastore but the type for speed is a Float"},
        {[&] { return store->GetString("nope").value_or("<null>"); }, "<null>",
         "Trying to get an data from key 'nope' but it can not be found in the datastore"},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the errors of the earlier ones out of the count.
        vb::LogCapture log;
        EXPECT_EQ(c.read(), c.expected) << c.error;
        EXPECT_EQ(log.Count(c.error, vb::LogLevel::Error), 1) << c.error;
    }
}

TEST_F(DataStoreTest, MismatchedWritesChangeNothing) {
    DataStore* store = Make(Sample());
    struct Case {
        std::function<void()> write;
        std::string error;
    };
    // The texts name the declared kind first and the kind of the call last: SetString on count
    // gives 'Int' and then String.
    std::vector<Case> cases = {
        {[&] { store->SetString("count", "7"); }, "Trying to update record 'count' of type 'Int', on a record of type String"},
        {[&] { store->SetBool("count", true); }, "Trying to update record 'count' of type 'Int', on a record of type Bool"},
        {[&] { store->SetInt("vibration", 0); }, "Trying to update record 'vibration' of type 'Bool', on a record of type Int"},
        {[&] { store->SetInt("missing", 3); },
         "Datastore does not contain a record for missing, cannot set data. Make sure you add records to the defaults "
         "list first!"},
    };
    for (const Case& c : cases) {
        vb::LogCapture log;
        c.write();
        EXPECT_EQ(log.Count(c.error, vb::LogLevel::Error), 1) << c.error;
    }
    // Checked in the store and in the settings, since a refused write must reach neither.
    EXPECT_EQ(store->GetInt("count"), 5);
    EXPECT_EQ(vb::StoredSettings::GetLong("count", -7), 5);
    EXPECT_TRUE(store->GetBool("vibration"));
    EXPECT_FALSE(vb::StoredSettings::HasKey("missing"));
}

TEST_F(DataStoreTest, BoolsAreStoredAsIntegersAndAnythingAboveZeroIsTrue) {
    DataStore* store = Make(Sample());
    store->SetBool("vibration", false);
    EXPECT_EQ(vb::StoredSettings::GetLong("vibration", -7), 0);
    store->SetBool("vibration", true);
    EXPECT_EQ(vb::StoredSettings::GetLong("vibration", -7), 1);

    for (auto [stored, reads] : std::vector<std::pair<int, bool>>{{2, true}, {1, true}, {0, false}, {-3, false}}) {
        // The base versions are called by name because the overrides would also empty the
        // settings. The raw number is put in before the new store loads, as SetBool itself writes
        // 0 or 1 and could not produce 2 or -3.
        vb::test::EngineFixture::TearDown();
        vb::test::EngineFixture::SetUp();
        vb::StoredSettings::SetLong("vibration", stored);
        EXPECT_EQ(Make(Sample())->GetBool("vibration"), reads) << stored;
    }
}

TEST_F(DataStoreTest, AnEmptyDefaultAbortsTheLoadAtThatEntry) {
    vb::LogCapture log;
    // Entries load in list order and stop at the one without a default: a and b are usable, while
    // d is neither declared nor written although it has a default of its own.
    DataStore* store = Make({{"a", "1", ValueType::Int}, {"b", "x", ValueType::String}, {"c", "", ValueType::Int},
                             {"d", "4", ValueType::Int}});
    EXPECT_EQ(log.Count("No default value set for 'c', aborting", vb::LogLevel::Error), 1);
    EXPECT_EQ(store->GetInt("a"), 1);
    EXPECT_EQ(*store->GetString("b"), "x");
    EXPECT_EQ(store->GetInt("d"), -1);
    EXPECT_FALSE(vb::StoredSettings::HasKey("d"));
}

TEST_F(DataStoreTest, ResetStringToDefaultAndResetData) {
    DataStore* store = Make(Sample());
    store->SetString("active_language", "de");
    EXPECT_EQ(store->ResetStringToDefault("active_language"), "none-set");
    EXPECT_EQ(vb::StoredSettings::GetString("active_language"), "none-set");
    {
        vb::LogCapture log;
        EXPECT_EQ(store->ResetStringToDefault("nope"), "");
        EXPECT_TRUE(log.Contains("Datastore does not contain a record for nope", vb::LogLevel::Error));
    }
    store->SetInt("count", 99);
    vb::StoredSettings::SetString("someone-elses", "x");
    // Clears the stored settings as a whole and not just the declared keys, then writes the
    // defaults again: count goes from 99 back to 5, and a value kept there by other code is lost.
    store->ResetData();
    EXPECT_EQ(store->GetInt("count"), 5);
    EXPECT_FALSE(vb::StoredSettings::HasKey("someone-elses"));
    EXPECT_EQ(vb::StoredSettings::GetLong("count", -7), 5);
}

// Unix seconds past 2038 survive a restart of the store.
TEST_F(DataStoreTest, LongValuesRoundTripThroughTheStoredSettings) {
    // Above 2,147,483,647, the largest signed 32-bit value, so a narrowing anywhere on the way
    // would change it.
    const int64_t after2038 = 4'102'444'800;  // 2100-01-01
    Make(DataStore::StandardDefaults())->SetLong("firstinstalldatetime", after2038);
    vb::test::EngineFixture::TearDown();
    vb::test::EngineFixture::SetUp();
    DataStore* again = Make(DataStore::StandardDefaults());
    EXPECT_EQ(again->GetLong("firstinstalldatetime"), after2038);
    EXPECT_EQ(again->GetInt("firstinstalldatetime"), -1);  // does not fit the 32-bit read
}

TEST_F(DataStoreTest, StandardDefaultsDeclareEveryKeyTheGameUses) {
    DataStore* store = Make(DataStore::StandardDefaults());
    vb::LogCapture log;
    // For these two keys -1 is the default, but it is also what a failed integer read gives, so
    // the value alone proves little; the count of errors at the end shows that the keys were
    // found.
    EXPECT_EQ(store->GetLong("firstinstalldatetime"), -1);
    EXPECT_EQ(store->GetLong("lastunlocktime"), -1);
    for (const char* key : {"consecutivedays", "collectables", "failsonlevel", "level_attempts", "total_fails"})
        EXPECT_EQ(store->GetInt(key), 0) << key;
    EXPECT_TRUE(store->GetBool("vibration"));
    EXPECT_EQ(*store->GetString("active_language"), "none-set");
    EXPECT_EQ(log.CountLevel(vb::LogLevel::Error), 0);
}

}  // namespace
}  // namespace Pellow::test
