/*
 * Exercises SettingsStore on real files: typed values, deletion, literal keys, recovery from
 * damage, fallback to memory, a killed writer and batches. Most tests write through a store, close
 * it, open the same path again and compare, so they cover both what the open store answers and
 * what reached the disk. The fixture supplies a fresh path and helpers that overwrite or read
 * whole files, which the damage tests use to break a closed database and to inspect the copy set
 * aside. ValueText makes values that can be recomputed from their number, so a test needs no
 * record of what it wrote.
 */
#include "engine/storage/SettingsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <set>

#include "engine/core/Log.h"

using namespace vb;
namespace fs = std::filesystem;

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        _dir = fs::temp_directory_path() /
               ("vb-settings-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        // Clears what an earlier process with the same id may have left. The folder is not created
        // again here, so tests that place a file before Open must create it themselves.
        fs::remove_all(_dir);
        // One level deeper than exists, so that Open has to create folders.
        _path = _dir / "save" / "settings.db";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }

    // Lists the copies set aside next to the store. A "-wal" file is SQLite's write-ahead log
    // belonging to a database, so it is left out and one damaged store counts once.
    std::vector<fs::path> DamagedFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(_path.parent_path())) {
            std::string name = entry.path().filename().string();
            if (name.starts_with("settings.db.damaged-") && !name.ends_with("-wal")) found.push_back(entry.path());
        }
        return found;
    }

    static void WriteFile(const fs::path& path, const std::string& bytes) {
        // Truncation matters: a short text written over a longer database must not leave the old
        // tail behind it.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    // Reads through istreambuf_iterator, which takes bytes unformatted, so whitespace and NULs
    // survive. A file that cannot be opened gives an empty string.
    static std::string ReadFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path _dir;
    fs::path _path;
};

// A value whose every part names its writer, so a torn or mixed-up value cannot pass for a whole one.
std::string ValueText(int64_t i) {
    std::string id = std::to_string(i);
    std::string text = "<" + id + ">";
    // Lengths vary between 50 and 6049 before the closing tag. For i = 1 this is 50 + 1919 = 1969:
    // the text starts as "<1>", grows by "b1" until it has 1969 characters, and ends with "</1>",
    // 1973 in total.
    size_t length = 50 + static_cast<size_t>(i * 7919 % 6000);
    while (text.size() < length) text += static_cast<char>('a' + i % 26) + id;
    return text + "</" + id + ">";
}

}  // namespace

TEST_F(SettingsStoreTest, EachTypeRoundTripsInMemoryAndOnDisk) {
    const std::pair<const char*, int32_t> ints[] = {{"zero", 0}, {"minus", -1}, {"min", INT_MIN}, {"max", INT_MAX}};
    const std::pair<const char*, int64_t> longs[] = {
        {"lmin", INT64_MIN}, {"lmax", INT64_MAX}, {"playSeconds", 5'000'000'000LL}};
    const std::pair<const char*, float> floats[] = {{"tenth", 0.1f},
                                                    {"negZero", -0.0f},
                                                    {"big", 3.4e38f},
                                                    {"tiny", std::numeric_limits<float>::denorm_min()},
                                                    {"inf", -std::numeric_limits<float>::infinity()}};
    // The "nul" value is built with an explicit length of 3, since a bare literal would end at the
    // NUL and leave just "a".
    const std::pair<const char*, std::string> strings[] = {{"empty", ""},
                                                           {"utf8", "Grüße, 世界 🎉"},
                                                           {"nul", std::string("a\0b", 3)},
                                                           {"long", std::string(200'000, 'x') + "end"}};
    SettingsStore store;
    ASSERT_TRUE(store.Open(_path));
    for (auto& [k, v] : ints) store.SetInt(k, v);
    for (auto& [k, v] : longs) store.SetLong(k, v);
    for (auto& [k, v] : floats) store.SetFloat(k, v);
    for (auto& [k, v] : strings) store.SetString(k, v);
    // NaN stays out of the list above because its bits are not compared; only that it is still a
    // NaN is checked.
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());

    // The first pass reads from the store that did the writing. Its last two lines close and
    // reopen the file, so the second pass reads what was persisted.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "as written" : "after reopening");
        // The default 12345 is not among the stored values, so a lost key cannot pass as a stored
        // one.
        for (auto& [k, v] : ints) EXPECT_EQ(store.GetInt(k, 12345), v) << k;
        for (auto& [k, v] : longs) EXPECT_EQ(store.GetLong(k, 12345), v) << k;
        for (auto& [k, v] : floats) {
            float read = store.GetFloat(k, 12345.0f);
            // Bitwise, so that -0 and the denormal count.
            uint32_t a, b;
            // Copying the bytes is the well-defined way to see a float's bits; == would accept 0
            // for -0.
            std::memcpy(&a, &read, 4);
            std::memcpy(&b, &v, 4);
            EXPECT_EQ(a, b) << k;
        }
        for (auto& [k, v] : strings) EXPECT_EQ(store.GetString(k, "default"), v) << k;
        EXPECT_TRUE(std::isnan(store.GetFloat("nan", 1.0f)));
        store.Close();
        ASSERT_TRUE(store.Open(_path));
    }
}

TEST_F(SettingsStoreTest, ReadingAnotherTypeGivesTheCallersDefault) {
    SettingsStore store;
    ASSERT_TRUE(store.Open(_path));
    store.SetInt("i", 42);
    store.SetFloat("f", 1.5f);
    // The text could be parsed as a number, yet the GetInt and GetFloat calls below must still
    // give their defaults.
    store.SetString("s", "12");
    // 2^40 does not fit in 32 bits and its low 32 bits are all zero, so a truncating GetInt would
    // return 0 instead of the default 99.
    store.SetLong("huge", 1LL << 40);
    store.SetLong("small", -7);
    store.SetInt("retyped", 3);
    store.SetString("retyped", "now text");

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "as written" : "after reopening");
        EXPECT_EQ(store.GetFloat("i", 2.5f), 2.5f);
        EXPECT_EQ(store.GetString("i", "d"), "d");
        // The stored 1.5 is not rounded or cut to 1: a float read as an integer counts as another
        // type.
        EXPECT_EQ(store.GetInt("f", 7), 7);
        EXPECT_EQ(store.GetLong("f", 7), 7);
        EXPECT_EQ(store.GetString("f", "d"), "d");
        EXPECT_EQ(store.GetInt("s", 3), 3);
        EXPECT_EQ(store.GetFloat("s", 3.0f), 3.0f);
        // Ints and longs are one integer type.
        EXPECT_EQ(store.GetLong("i", 0), 42);
        EXPECT_EQ(store.GetInt("small", 0), -7);
        // An integer an int cannot hold is not truncated.
        EXPECT_EQ(store.GetInt("huge", 99), 99);
        EXPECT_EQ(store.GetLong("huge", 99), 1LL << 40);
        // The last Set decides the type.
        EXPECT_EQ(store.GetInt("retyped", -1), -1);
        EXPECT_EQ(store.GetString("retyped"), "now text");
        EXPECT_EQ(store.GetInt("missing", 5), 5);
        EXPECT_EQ(store.GetString("missing", "none"), "none");
        EXPECT_TRUE(store.HasKey("f"));
        store.Close();
        ASSERT_TRUE(store.Open(_path));
    }
}

TEST_F(SettingsStoreTest, DeletesLastAcrossReopening) {
    SettingsStore store;
    ASSERT_TRUE(store.Open(_path));
    for (const char* key : {"b", "a", "c", "B"}) store.SetInt(key, 1);
    // Keys come back in byte order and not in the order they were set, so "B" (66) sorts before
    // "a" (97).
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"B", "a", "b", "c"}));
    EXPECT_TRUE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("A"));  // keys are case-sensitive

    EXPECT_TRUE(store.DeleteKey("b"));
    // Deleting a key that does not exist counts as success.
    EXPECT_TRUE(store.DeleteKey("never there"));
    EXPECT_FALSE(store.HasKey("b"));
    store.Close();
    ASSERT_TRUE(store.Open(_path));
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"B", "a", "c"}));
    EXPECT_EQ(store.GetInt("b", -1), -1);

    EXPECT_TRUE(store.DeleteAll());
    EXPECT_TRUE(store.Keys().empty());
    // Emptying the store leaves it usable: a key set afterwards is the only one found on
    // reopening.
    store.SetInt("after", 2);
    store.Close();
    ASSERT_TRUE(store.Open(_path));
    EXPECT_EQ(store.Keys(), std::vector<std::string>{"after"});
}

TEST_F(SettingsStoreTest, KeysAndValuesThatLookLikeSqlAreStoredLiterally) {
    const std::vector<std::string> texts = {
        "'; DROP TABLE settings; --",
        "x\"); DELETE FROM settings; --",
        "' OR '1'='1",
        "a;b;c",
        "%_*?[",
        "Robert'); DROP TABLE settings;--",
    };
    SettingsStore store;
    ASSERT_TRUE(store.Open(_path));
    for (size_t i = 0; i < texts.size(); ++i) {
        // Each text serves once as a key and once as the value of its neighbour, with the last one
        // wrapping round to the first. Both the key and the value path therefore see all six
        // texts.
        store.SetString(texts[i], texts[(i + 1) % texts.size()]);
        // The plain keys "0" to "5" are bystanders that would vanish if one of the texts ran as a
        // statement.
        store.SetInt(std::to_string(i), static_cast<int32_t>(i));
    }
    // Deleting a key that reads like "every row" deletes only itself.
    store.SetInt("' OR 1=1 --", 1);
    store.DeleteKey("' OR 1=1 --");
    store.Close();

    ASSERT_TRUE(store.Open(_path));
    std::set<std::string> expected(texts.begin(), texts.end());
    for (size_t i = 0; i < texts.size(); ++i) expected.insert(std::to_string(i));
    std::vector<std::string> keys = store.Keys();
    // Compared as sets because only which keys exist matters here, not their order.
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()), expected);
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(store.GetString(texts[i]), texts[(i + 1) % texts.size()]);
        EXPECT_EQ(store.GetInt(std::to_string(i), -1), static_cast<int32_t>(i));
    }
}

TEST_F(SettingsStoreTest, DamagedFilesAreSetAsideAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        // Breaks the file at _path, which holds a closed, valid store.
        void (*damage)(const fs::path&);
    };
    const Case cases[] = {
        {"not a database",
         [](const fs::path& p) { WriteFile(p, "this is not a settings file, just some text\n"); }},
        {"broken pages",
         [](const fs::path& p) {
             // Keep the header so SQLite takes it for a database, then scribble over the table's pages.
             std::string bytes = ReadFile(p);
             // Requires more than 12288 bytes, so that there is plenty of content after the first
             // 4096 for the loop below to overwrite.
             ASSERT_GT(bytes.size(), 3 * 4096u);
             // The factor 131 is odd, so the pattern runs through all 256 byte values in every 256
             // bytes: offset 4096 gets 0, 4097 gets 131, 4098 gets 6.
             for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 131) & 0xFF);
             WriteFile(p, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(_dir);
        {
            // The inner scope ends the store's life before the file is damaged, as the damage
            // functions expect a closed store.
            SettingsStore store;
            ASSERT_TRUE(store.Open(_path));
            for (int i = 0; i < 50; ++i) store.SetString("k" + std::to_string(i), ValueText(i));
        }
        c.damage(_path);
        // Taken after the damage, so the comparison below proves the copy holds the broken file
        // byte for byte.
        std::string damagedBytes = ReadFile(_path);

        LogCapture log;
        SettingsStore store;
        ASSERT_TRUE(store.Open(_path));
        std::vector<fs::path> damaged = DamagedFiles();
        ASSERT_EQ(damaged.size(), 1u);
        EXPECT_EQ(ReadFile(damaged[0]), damagedBytes);
        EXPECT_EQ(log.Count(_path.string(), LogLevel::Warning), 1);
        // The copy's path begins with the store's own path, so a warning naming the copy matches
        // the previous check too. Both counts being 1 means a single warning tells where the file
        // was and where it went.
        EXPECT_EQ(log.Count(damaged[0].string(), LogLevel::Warning), 1);
        // Recovering is reported as a warning only; the error level is left for cases such as an
        // unusable path.
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);

        EXPECT_TRUE(store.Keys().empty());
        store.SetInt("fresh", 1);
        store.Close();
        ASSERT_TRUE(store.Open(_path));
        EXPECT_EQ(store.GetInt("fresh", 0), 1);
    }
}

// The two rounds normally fall within the same second, so a copy name built from the time alone
// would clash. The second round writes over the fresh database that the first round's Open
// created.
TEST_F(SettingsStoreTest, DamageTwiceInOneSecondKeepsBothCopies) {
    for (const char* text : {"first broken file", "second broken file"}) {
        fs::create_directories(_path.parent_path());
        WriteFile(_path, text);
        SettingsStore store;
        ASSERT_TRUE(store.Open(_path));
    }
    // Comparing contents rather than counting files shows that neither copy replaced the other.
    std::set<std::string> contents;
    for (const fs::path& p : DamagedFiles()) contents.insert(ReadFile(p));
    EXPECT_EQ(contents, (std::set<std::string>{"first broken file", "second broken file"}));
}

TEST_F(SettingsStoreTest, AnUnusablePathKeepsSettingsInMemory) {
    fs::create_directories(_dir);
    // A regular file named "save" sits where the parent folder belongs, so the folder cannot be
    // created and Open must fail.
    WriteFile(_dir / "save", "a file where the folder should be");
    LogCapture log;
    SettingsStore store;
    EXPECT_FALSE(store.Open(_path));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    EXPECT_FALSE(store.IsOpen());
    // After a failed Open the store still accepts and returns values, and Save reports success
    // although nothing is written to a file. Callers need no special path for a missing disk.
    EXPECT_TRUE(store.SetInt("coins", 5));
    EXPECT_EQ(store.GetInt("coins", 0), 5);
    EXPECT_TRUE(store.Save());
}

// Forks a writer that reports each finished round through a pipe, kills it with SIGKILL in
// mid-work, then opens the file in the parent. Whatever was reported must be there, and the value
// being overwritten must be whole.
TEST_F(SettingsStoreTest, AKilledWriterLosesNothingItReportedAndTearsNothing) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The writer: reports i only after every call for i has returned.
        close(pipeFds[0]);
        SettingsStore store;
        // Leaves by _exit so that the child does not run the parent's test clean-up or exit
        // handlers. The codes 2 and 3 tell a failed open from a failed report.
        if (!store.Open(_path)) _exit(2);
        for (int64_t i = 1;; ++i) {
            store.SetString("s_" + std::to_string(i), ValueText(i));
            store.SetString("latest", ValueText(i));
            // The counter is written last in a round, so a stored n implies that s_1 to s_n were
            // written before it.
            store.SetLong("n", i);
            // Saving only every 16th round means that most reports cover writes with no Save after
            // them, and these must survive the kill as well.
            if (i % 16 == 0) store.Save();
            if (write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(3);
        }
    }
    // The parent has to give up its copy of the write end; otherwise read would never see the end
    // of the pipe once the child is dead.
    close(pipeFds[1]);
    int64_t reported = 0, value;
    bool killed = false;
    // Reading goes on after the kill, because the pipe may still hold reports the child sent
    // before it died. The last of them is what the file is measured against.
    while (read(pipeFds[0], &value, sizeof value) == sizeof value) {
        reported = value;
        if (!killed && reported >= 400) {
            kill(child, SIGKILL);
            killed = true;
        }
    }
    close(pipeFds[0]);
    int status = 0;
    // Waits for the child to be gone before the file is opened, and collects its status.
    waitpid(child, &status, 0);
    ASSERT_TRUE(killed) << "the writer stopped after " << reported << " writes";
    // Proves that the signal ended the child, not one of its own exits.
    ASSERT_TRUE(WIFSIGNALED(status));

    SettingsStore store;
    ASSERT_TRUE(store.Open(_path));
    int64_t n = store.GetLong("n", -1);
    // May exceed the last report: the child can be killed after storing n but before writing it to
    // the pipe.
    EXPECT_GE(n, reported);
    for (int64_t i = 1; i <= n; ++i) ASSERT_EQ(store.GetString("s_" + std::to_string(i)), ValueText(i)) << i;
    // The value overwritten each round is one whole value: the last complete round's or the next one's.
    std::string latest = store.GetString("latest");
    EXPECT_TRUE(latest == ValueText(n) || latest == ValueText(n + 1)) << latest.substr(0, 40);
    // Nothing past the round in progress.
    EXPECT_FALSE(store.HasKey("s_" + std::to_string(n + 2)));
}

// Changes made in a batch reach the file together when it ends: another reader of the file (what a
// killed process leaves) sees none of them before, all of them after.
TEST_F(SettingsStoreTest, ABatchIsWrittenInOneTransactionWhenItEnds) {
    vb::SettingsStore store;
    ASSERT_TRUE(store.Open(_path));
    store.SetInt("coins", 10);
    // Opens a second store on the same path while the first is still open, so it sees only what
    // has been committed to the file. A key not yet there reads as -1.
    auto onDisk = [this](const char* key) {
        vb::SettingsStore reader;
        EXPECT_TRUE(reader.Open(_path));
        return reader.GetInt(key, -1);
    };
    store.BeginBatch();
    EXPECT_TRUE(store.SetInt("coins", 310));
    // Batches nest: of the two EndBatch calls, only the one matching the first BeginBatch writes
    // to the file.
    store.BeginBatch();
    EXPECT_TRUE(store.SetInt("best", 3));
    EXPECT_TRUE(store.EndBatch());
    EXPECT_EQ(store.GetInt("coins"), 310) << "read back at once";
    EXPECT_EQ(onDisk("coins"), 10) << "the inner batch's end writes nothing yet";
    EXPECT_EQ(onDisk("best"), -1);
    EXPECT_TRUE(store.EndBatch());
    EXPECT_EQ(onDisk("coins"), 310);
    EXPECT_EQ(onDisk("best"), 3);
    // Once the outer batch is written, no key is left waiting.
    EXPECT_TRUE(store.PendingKeys().empty());
}


