/*
 * Puts the settings store through damaged rows, an unwritable folder, a full disk and a rival
 * writer, and checks what survives in memory and on disk. Each test starts from a small closed
 * save, breaks it or its surroundings, and opens it again. Faults that change the limits or user
 * of a process run in a forked child, which sends its failures back through a pipe as text, since
 * test assertions made there would not reach the parent's results. The parent, itself
 * unrestricted, then opens the same file to see what was really written.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"

using namespace vb;
namespace fs = std::filesystem;

namespace {

// Gives each test a path of its own without creating any folder there, so the first Open has to
// make the missing ones.
class SettingsStoreFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        // The process id keeps parallel runs apart, and the counter keeps apart the tests of one
        // run.
        _dir = fs::temp_directory_path() / ("vb-settings-fault-" + std::to_string(getpid()) + "-" +
                                            std::to_string(counter++));
        fs::remove_all(_dir);
        _path = _dir / "save" / "settings.db";
    }
    void TearDown() override {
        std::error_code ec;
        // A folder made read-only in a child stays so on disk, and its contents could not be
        // removed without this. Errors are ignored because the folder may not exist.
        fs::permissions(_path.parent_path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(_dir, ec);
    }

    // A closed save holding coins = 1234 and name = "Ada".
    void MakeSave() {
        SettingsStore store;
        ASSERT_TRUE(store.Open(_path));
        store.SetInt("coins", 1234);
        store.SetString("name", "Ada");
    }

    // Runs SQL on the save file with a connection of its own.
    void Sql(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(_path.c_str(), &db), SQLITE_OK);
        char* message = nullptr;
        int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
        // The message is SQLite's to free, so it is copied first. The result is asserted only
        // after the close, because a failing ASSERT returns at once and would leave the connection
        // open.
        std::string text = message ? message : "";
        sqlite3_free(message);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << text;
    }

    static std::string ReadFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path _dir;
    fs::path _path;
};

// Runs `check` in a child process (whose limits and user may be changed freely); the child's
// failures come back as the lines it printed.
std::string InChild(const std::function<std::string()>& check) {
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        std::string failures = check();
        if (!failures.empty() && write(fds[1], failures.data(), failures.size()) < 0) _exit(2);
        // Leaves without running exit handlers or flushing buffers inherited from the parent,
        // which would otherwise take effect twice.
        _exit(0);
    }
    // While the parent holds a write end itself, read would never report the end of the data and
    // the loop below would not finish.
    close(fds[1]);
    std::string out;
    char buf[512];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    // Waits only after the pipe is drained: a child with more to say than the pipe holds would
    // block in write and never end.
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += "the child ended with status " + std::to_string(status);
    return out;
}

// No file may grow: the disk is full (for this process).
void FillTheDisk() {
    // By default this signal ends the process; ignored, it lets the write fail with an error the
    // store can handle.
    signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit drops to zero. The hard one stays unlimited, as an ordinary process
    // could not raise it again in FreeTheDisk. Pipes are not bound by the limit, so the child can
    // still report.
    rlimit none{0, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &none);
}

void FreeTheDisk() {
    rlimit all{RLIM_INFINITY, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &all);
}

// The save folder cannot be written: as an ordinary user the folder is made read-only; root, who
// may write anywhere, becomes nobody (the folder is root's).
std::string MakeFolderReadOnly(const fs::path& folder) {
    if (geteuid() == 0) {
        // The group goes first: once the user is no longer root, the process may not change it.
        if (setgid(65534) != 0 || setuid(65534) != 0) return "cannot become nobody\n";
    } else {
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    }
    return "";
}

// Needs a std::string named failures in scope, and carries on after a failure so that one run
// reports them all.
#define CHILD_EXPECT(cond) \
    if (!(cond)) failures += std::string(#cond) + " is false (line " + std::to_string(__LINE__) + ")\n"

}  // namespace

TEST_F(SettingsStoreFaultTest, RowsOfTheWrongTypeAreKeptUnderTheirOwnKeyBeforeAnythingReplacesThem) {
    struct Case {
        const char* name;
        const char* sql;          // breaks the row of "entitydata"
        int heldType;             // what the copy holds: 0 integer, 1 float, 2 text
        const char* heldText;     // the copy's value as text
    };
    const Case cases[] = {
        {"text key holding an integer", "UPDATE settings SET value = 42 WHERE key = 'entitydata'", 0, "42"},
        {"text key holding a float", "UPDATE settings SET value = 2.5 WHERE key = 'entitydata'", 1, "2.5"},
        {"text key holding bytes", "UPDATE settings SET value = X'7B2278223A317D' WHERE key = 'entitydata'", 2,
         "{\"x\":1}"},
        {"an integer type holding text", "UPDATE settings SET type = 0 WHERE key = 'entitydata'", 2,
         "{\"coins\":5}"},
        {"a type that does not exist", "UPDATE settings SET type = 9 WHERE key = 'entitydata'", 2, "{\"coins\":5}"},
        {"no value at all", "UPDATE settings SET value = NULL WHERE key = 'entitydata'", 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once per test, not per case, so each case clears the folder itself.
        fs::remove_all(_dir);
        MakeSave();
        {
            SettingsStore store;
            ASSERT_TRUE(store.Open(_path));
            store.SetString("entitydata", "{\"coins\":5}");
        }
        Sql(c.sql);

        LogCapture log;
        SettingsStore store;
        ASSERT_TRUE(store.Open(_path));
        EXPECT_FALSE(store.HasKey("entitydata"));
        std::string backup;
        // The end of the copy's name is not fixed, so it is found by its prefix.
        for (const std::string& key : store.Keys())
            if (key.starts_with("entitydata.damaged-")) backup = key;
        ASSERT_FALSE(backup.empty());
        EXPECT_EQ(log.Count(backup, LogLevel::Warning), 1);
        // The fallbacks -1 and "missing" differ from every expected value, so an absent copy
        // cannot pass as a kept one.
        switch (c.heldType) {
            case 0: EXPECT_EQ(std::to_string(store.GetLong(backup, -1)), c.heldText); break;
            case 1: EXPECT_FLOAT_EQ(store.GetFloat(backup, -1), std::stof(c.heldText)); break;
            default: EXPECT_EQ(store.GetString(backup, "missing"), c.heldText); break;
        }
        // The game then starts a new record under the key; the copy stays, on disk too.
        EXPECT_TRUE(store.SetString("entitydata", "{\"new\":true}"));
        // Reopening makes the checks below read from the file rather than from what the store had
        // in memory.
        store.Close();
        ASSERT_TRUE(store.Open(_path));
        EXPECT_EQ(store.GetString("entitydata"), "{\"new\":true}");
        EXPECT_TRUE(store.HasKey(backup));
        EXPECT_EQ(store.GetInt("coins"), 1234);
    }
}

TEST_F(SettingsStoreFaultTest, ASaveThatCannotBeWrittenIsLoadedReadOnly) {
    struct Case {
        const char* name;
        std::function<std::string(const fs::path& path)> breakIt;
    };
    // The read-only folder comes last because its permissions outlast the child until TearDown; a
    // case after it could not clear the folder.
    const Case cases[] = {
        {"full disk", [](const fs::path&) {
             FillTheDisk();
             return std::string();
         }},
        {"read-only folder", [](const fs::path& path) { return MakeFolderReadOnly(path.parent_path()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(_dir);
        MakeSave();
        std::string before = ReadFile(_path);
        std::string failures = InChild([&] {
            // The fault is in place before Open, so the store meets it while loading. Any text
            // from breakIt counts as a failure.
            std::string failures = c.breakIt(_path);
            LogCapture log;
            SettingsStore store;
            CHILD_EXPECT(store.Open(_path));
            CHILD_EXPECT(store.IsOpen());
            CHILD_EXPECT(store.IsReadOnly());
            CHILD_EXPECT(store.GetInt("coins") == 1234);
            CHILD_EXPECT(store.GetString("name") == "Ada");
            CHILD_EXPECT(log.Count("progress will not be kept", LogLevel::Error) == 1);
            // Changes live for the session only, and say so.
            CHILD_EXPECT(!store.SetInt("coins", 0));
            CHILD_EXPECT(store.GetInt("coins") == 0);
            CHILD_EXPECT(!store.Save());
            // Still one: the error is logged on opening and not repeated for each refused write.
            CHILD_EXPECT(log.Count("progress will not be kept", LogLevel::Error) == 1);
            return failures;
        });
        EXPECT_EQ(failures, "");
        EXPECT_EQ(ReadFile(_path), before);
        SettingsStore store;
        ASSERT_TRUE(store.Open(_path));
        EXPECT_EQ(store.GetInt("coins"), 1234);
    }
}

TEST_F(SettingsStoreFaultTest, AWriteThatFailsIsWrittenWithTheNextOne) {
    // Full disk: in a child, whose file size limit can be lowered and raised again.
    MakeSave();
    std::string failures = InChild([&] {
        std::string failures;
        SettingsStore store;
        CHILD_EXPECT(store.Open(_path));
        // Comes after Open, so the store starts out writable and the fault strikes its later
        // writes.
        FillTheDisk();
        // Big enough that the log has to grow.
        CHILD_EXPECT(!store.SetString("level", std::string(100000, 'L')));
        CHILD_EXPECT(store.GetString("level").size() == 100000);
        CHILD_EXPECT(!store.SetInt("coins", 1300));
        CHILD_EXPECT(!store.DeleteKey("name"));
        // A deletion waits like any other change. The vectors are compared in order, and the keys
        // come sorted by name, not in the order level, coins, name in which they were changed.
        CHILD_EXPECT(store.PendingKeys() == (std::vector<std::string>{"coins", "level", "name"}));
        CHILD_EXPECT(!store.Save());
        FreeTheDisk();
        // Writing an unrelated key has to carry the three waiting changes with it, without a call
        // to Save.
        CHILD_EXPECT(store.SetInt("flips", 3));
        CHILD_EXPECT(store.PendingKeys().empty());
        return failures;
    });
    EXPECT_EQ(failures, "");
    SettingsStore store;
    ASSERT_TRUE(store.Open(_path));
    EXPECT_EQ(store.GetString("level").size(), 100000u);
    EXPECT_EQ(store.GetInt("coins"), 1300);
    EXPECT_FALSE(store.HasKey("name"));
    EXPECT_EQ(store.GetInt("flips"), 3);
}

TEST_F(SettingsStoreFaultTest, AWriteBlockedByAnotherWriterIsWrittenWithTheNextSave) {
    MakeSave();
    SettingsStore store;
    ASSERT_TRUE(store.Open(_path));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(_path.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once, though nothing is written, and holds it until
    // COMMIT. Locks apply between connections, so one process is enough here.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture log;
        EXPECT_FALSE(store.SetInt("coins", 1500));
        EXPECT_EQ(log.Count("kept in memory", LogLevel::Error), 1);
    }
    EXPECT_EQ(store.GetInt("coins"), 1500);
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(store.PendingKeys().empty());

    // What is on disk, as another process sees it.
    sqlite3* reader = nullptr;
    // A plain connection is used because the store could answer from memory.
    ASSERT_EQ(sqlite3_open(_path.c_str(), &reader), SQLITE_OK);
    sqlite3_stmt* select = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(reader, "SELECT value FROM settings WHERE key = 'coins'", -1, &select, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(select), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(select, 0), 1500);
    // The statement goes before its connection: sqlite3_close refuses to close while one is still
    // open.
    sqlite3_finalize(select);
    sqlite3_close(reader);
}
