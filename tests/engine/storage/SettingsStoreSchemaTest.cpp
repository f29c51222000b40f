/*
 * Checks that a SettingsStore opening a database whose settings table has another layout sets that
 * file aside and starts a working one in its place. The fixture gives the test a folder of its
 * own, and MakeForeign fills it through plain sqlite3 calls, so the store meets a valid database
 * it did not make. For each layout the test then opens, writes and saves, looks for the copy next
 * to the original path, and reads the value through a second store.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"

using namespace vb;
namespace fs = std::filesystem;

namespace {

class SettingsStoreSchemaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time apart, and the counter does
        // the same for tests within one process.
        static std::atomic<int> counter{0};
        _dir = fs::temp_directory_path() / ("vb-settings-schema-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        _path = _dir / "settings.db";
    }
    void TearDown() override {
        // With an error code remove_all reports failure instead of throwing, so a failed clean-up
        // does not fail the test.
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }
    // A database made by something else: the SQL given, nothing of ours.
    void MakeForeign(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(_path.c_str(), &db), SQLITE_OK);
        char* message = nullptr;
        int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
        // SQLite allocates the message and leaves it null on success. It is copied here because
        // the next line frees it, while the assertion below still prints it.
        std::string text = message ? message : "";
        sqlite3_free(message);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << text;
    }
    // Gives an empty path when no copy exists, which is what the test checks for.
    fs::path SetAsideCopy() const {
        for (auto& e : fs::directory_iterator(_dir))
            if (e.path().filename().string().starts_with("settings.db.damaged-")) return e.path();
        return {};
    }
    fs::path _dir, _path;
};

// A settings table laid out otherwise would fail every read and write for ever; it is set aside (the
// copy keeps what it held) and progress is kept again from this start on.
TEST_F(SettingsStoreSchemaTest, ASettingsTableOfAnotherSchemaIsSetAsideAndProgressIsKeptAgain) {
    struct Case {
        const char* what;
        const char* sql;
    };
    const Case cases[] = {
        {"two columns", "CREATE TABLE settings (key TEXT PRIMARY KEY, value); INSERT INTO settings VALUES ('coins', 5)"},
        {"columns of other names", "CREATE TABLE settings (name TEXT PRIMARY KEY, kind INTEGER, data)"},
        {"no primary key", "CREATE TABLE settings (key TEXT, type INTEGER, value); INSERT INTO settings VALUES ('coins', 0, 5)"},
        {"a view of that name", "CREATE TABLE t (a); CREATE VIEW settings AS SELECT a AS key, a AS type, a AS value FROM t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from an empty folder means a copy found later was made by this case and not by
        // the one before.
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        MakeForeign(c.sql);
        LogCapture log;
        {
            SettingsStore store;
            ASSERT_TRUE(store.Open(_path));
            EXPECT_FALSE(store.IsReadOnly());
            EXPECT_TRUE(log.Contains("set aside", LogLevel::Warning));
            // Two of the foreign tables hold 5 under this key, so reading 77 later cannot be a
            // leftover from them.
            EXPECT_TRUE(store.SetInt("coins", 77));
            EXPECT_TRUE(store.Save());
        }
        fs::path copy = SetAsideCopy();
        ASSERT_FALSE(copy.empty()) << "the foreign file is kept";
        // A second store has nothing in memory, so the value it returns must come from the file.
        SettingsStore again;
        ASSERT_TRUE(again.Open(_path));
        EXPECT_EQ(again.GetInt("coins"), 77) << "progress is kept across starts";
    }
}

}  // namespace
