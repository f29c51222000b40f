/*
 * Follows one device through a series of runs and checks what it carries from each to the next:
 * the joined test ids in the settings, the cache file, the merged values and the cohort. A run
 * sets the answer, calls Start, compares the state and ends with Quit, so the runs build on each
 * other and cannot be reordered. The other tests look at the cache by itself: that it applies
 * before an answer arrives, which kinds of values survive merging, and how it fares when it is
 * damaged or its writer is killed.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"
#include "tests/kit/remoteconfig/RemoteConfigFixture.h"

namespace Brightloop::test {
namespace {

class RemoteConfigAdoptionTest : public RemoteConfigFixture {};

// One run of the game: the day it starts on (days after the first), what the backend answers, and what
// the device holds afterwards.
struct GameRun {
    const char* what;
    int day;
    std::string response;  // empty: the backend is unreachable
    // After the response.
    std::string ids;
    // Names in the order the cache holds them. A dropped test disappears from here while its id
    // stays in ids, and that id is what keeps it from being joined again.
    std::vector<std::string> cache;
    double speed;
    std::string color;
    // Ids of the tests in force during this run, which may include one that the answer has just
    // dropped from the cache.
    std::vector<std::string> current;
};

TEST_F(RemoteConfigAdoptionTest, TestsAreJoinedOnceAndKeptUntilTheyMature) {
    // The cache is applied before the answer, so a drop empties the cache in the same run but
    // reaches values and cohort only in the next. t_new, joined on day 0 for three days, leaves
    // the cache on day 4, yet color turns from blue to red on day 5. t_open is cancelled on day 6
    // and still gives speed 5 there; by day 8 speed is back to its default 1. t_late_open, joined
    // on day 1 without a maturation time, ends on day 8, seven days later.
    const GameRun runs[] = {
        {"first run: a new-user test and an open test are joined; a test's value beats the configuration's", 0,
         R"([{"type":"CONFIG","name":"cfg","params":{"speed":2,"unregistered":5}},
             {"type":"ABTEST","name":"t_new","id":"a1","maturationTime":"3","params":{"color":"blue"}},
             {"type":"ABTEST","name":"t_open","id":"b1","is_new_user_test":"false","param_name":"speed","param_value":5},
             {"type":"OTHER","name":"ignored"}])",
         "a1,b1", {"cfg", "t_new", "t_open"}, 5, "blue", {"a1", "b1"}},
        {"second run: changed params of a joined test are ignored; a new-user test is not joined, an open one is", 1,
         R"([{"type":"CONFIG","name":"cfg","params":{"speed":3}},
             {"type":"ABTEST","name":"t_new","id":"a1","maturationTime":"3","params":{"color":"green"}},
             {"type":"ABTEST","name":"t_late","id":"c1","params":{"color":"black"}},
             {"type":"ABTEST","name":"t_late_open","id":"d1","is_new_user_test":" FALSE ","params":{"extra":1}}])",
         "a1,b1,d1", {"t_new", "t_open", "cfg", "t_late_open"}, 5, "blue", {"a1", "b1", "d1"}},
        {"offline: the cache applies as it is", 2, "", "a1,b1,d1", {"t_new", "t_open", "cfg", "t_late_open"}, 5, "blue",
         {"a1", "b1", "d1"}},
        {"fourth day: the three-day test has matured; it is dropped, never joined again, its value stays this run", 4,
         R"([{"type":"CONFIG","name":"cfg","params":{"speed":3}},
             {"type":"ABTEST","name":"t_new","id":"a1","maturationTime":"3","params":{"color":"green"}}])",
         "a1,b1,d1", {"t_open", "t_late_open", "cfg"}, 5, "blue", {"a1", "b1", "d1"}},
        {"no tests and no configuration: the configuration goes, the running tests stay", 5, "[]", "a1,b1,d1",
         {"t_open", "t_late_open"}, 5, "red", {"b1", "d1"}},
        {"the backend cancels a joined test: it is dropped, its id stays stored", 6,
         R"({"x":{"type":"ABTEST","name":"t_open","id":"b1","status":"CANCELED"}})", "a1,b1,d1", {"t_late_open"}, 5,
         "red", {"b1", "d1"}},
        {"a week after joining, the default maturation ends the last test", 8, "[]", "a1,b1,d1", {}, 1, "red", {"d1"}},
    };
    // Each run overwrites the clock, so the first day is kept to count the offsets from.
    const vb::DateTime firstDay = now;
    for (const GameRun& run : runs) {
        SCOPED_TRACE(run.what);
        // The loop goes by reference, so comparing addresses finds the first row, which has no
        // earlier run to end.
        if (&run != &runs[0]) Quit();
        // The clock moves between Quit and Start, so the new run sees its own day from its first
        // frame.
        now = firstDay.AddDays(run.day);
        if (run.response.empty())
            KitEndpoints::SetBackendUrl("http://127.0.0.1:1");
        else
            KitEndpoints::SetBackendUrl(backend.Origin());
        Answer(run.response);
        Start();
        ASSERT_EQ(rcReports.size(), 1u);
        EXPECT_EQ(rcReports[0], !run.response.empty());
        EXPECT_EQ(vb::StoredSettings::GetString("pp_bl_ab_test_ids"), run.ids);
        EXPECT_EQ(CacheNames(), run.cache);
        EXPECT_EQ(BLRemoteConfig::GetDoubleValue("speed"), run.speed);
        EXPECT_EQ(BLRemoteConfig::GetStringValue("color"), run.color);
        EXPECT_EQ(Ids(BLRemoteConfig::CurrentABTests()), run.current);
        BLAnalytics::Fields cohort;
        // Fields are numbered by position and not by test, so they shift when a test ends: b1 is
        // cohort_1 on day 4 but cohort_0 on day 5, once a1 has gone.
        for (size_t i = 0; i < run.current.size(); ++i) cohort.emplace_back("cohort_" + std::to_string(i), run.current[i]);
        EXPECT_EQ(LastCohort(), cohort);
        EXPECT_EQ(analytics.Count("RemoteConfigCohort"), run.current.empty() ? 0 : 1);
    }
}

TEST_F(RemoteConfigAdoptionTest, TheFirstFrameAppliesTheCacheBeforeAnyAnswer) {
    Answer(R"([{"type":"ABTEST","name":"t","id":"a1","params":{"color":"blue"}}])");
    Start();
    ASSERT_EQ(BLRemoteConfig::GetStringValue("color"), "blue");
    Quit();
    // The backend holds its answer and only two frames run, so the values below can come from
    // nowhere but the cache.
    Hold();
    Start(false, 2);
    EXPECT_TRUE(rcReports.empty());
    EXPECT_EQ(BLRemoteConfig::GetStringValue("color"), "blue");
    EXPECT_EQ(Ids(BLRemoteConfig::CurrentABTests()), std::vector<std::string>{"a1"});
    // The cache is an object keyed by test name, not by id. The join time is written month first,
    // so 03/07 is 7 March.
    vb::Json cached = CacheJson()["t"];
    EXPECT_EQ(cached["startTs"], "03/07/2024 14:05:09") << "the device's join time, invariant form";
}

TEST_F(RemoteConfigAdoptionTest, MergedValuesKeepTheirKinds) {
    BLRemoteConfigSettings* rc = dynamic_cast<BLRemoteConfigSettings*>(vb::AssetDatabase::LoadByName("BLRemoteConfigSettings"));
    // Every key gets a default that differs from its expected result, so a value that was not
    // merged shows up as its default.
    rc->CustomDefaultValues = {{"n", "0"}, {"b", "x"}, {"s", "x"}, {"z", "x"}, {"o", "x"}, {"a", "x"}};
    Answer(R"([{"type":"CONFIG","name":"cfg","params":{"n":1,"b":true,"s":"text","z":null,"o":{"k":1},"a":[1]}}])");
    Start();
    // Numbers are held as doubles, even a whole one such as 1, which can still be read as an
    // integer or, being nonzero, as true.
    EXPECT_EQ(BLRemoteConfig::GetValueByKey("n"), BLRemoteValue(1.0));
    EXPECT_EQ(BLRemoteConfig::GetIntValue("n"), 1);
    EXPECT_TRUE(BLRemoteConfig::GetBooleanValue("n"));
    EXPECT_EQ(BLRemoteConfig::GetValueByKey("b"), BLRemoteValue(true));
    EXPECT_EQ(BLRemoteConfig::GetValueByKey("s"), BLRemoteValue(std::string("text")));
    // A JSON null becomes the word null, while objects and arrays, which have no scalar form,
    // become an empty string. All three replace the default.
    EXPECT_EQ(BLRemoteConfig::GetValueByKey("z"), BLRemoteValue(std::string("null")));
    EXPECT_EQ(BLRemoteConfig::GetValueByKey("o"), BLRemoteValue(std::string()));
    EXPECT_EQ(BLRemoteConfig::GetValueByKey("a"), BLRemoteValue(std::string()));
}

TEST_F(RemoteConfigAdoptionTest, ACorruptCacheIsSetAsideAndRewritten) {
    const std::string valid = R"({"cfg":{"type":"CONFIG","name":"cfg","params":{"speed":4}}})";
    // The array row is valid JSON but not the object a cache has to be, and the empty file counts
    // as damaged too, so both take the same path as garbage.
    struct Case {
        const char* what;
        std::string content;
    } cases[] = {
        {"garbage", "\x01\x02 not json at all"},
        {"cut short", valid.substr(0, valid.size() / 2)},
        {"an array", "[1,2,3]"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Quit();
        // The set-aside copy of the case before is removed, so the comparison below can only meet
        // the one made in this run.
        std::filesystem::remove(Cache::CorruptPath());
        { std::ofstream(Cache::CachePath(), std::ios::binary | std::ios::trunc) << c.content; }
        Answer(R"([{"type":"CONFIG","name":"cfg","params":{"speed":6}}])");
        vb::LogCapture logs;
        Start();
        EXPECT_TRUE(logs.Contains("set aside", vb::LogLevel::Warning));
        EXPECT_EQ(ReadFile(Cache::CorruptPath()), c.content) << "kept for a look";
        EXPECT_EQ(rcReports, std::vector<bool>{true});
        EXPECT_EQ(BLRemoteConfig::GetDoubleValue("speed"), 6.0);
        EXPECT_EQ(CacheNames(), std::vector<std::string>{"cfg"}) << "rewritten by the response";
        // The process id is part of the temporary file's name; none of this process may be left
        // behind once the cache has been rewritten.
        EXPECT_FALSE(std::filesystem::exists(Cache::CachePath() + ".tmp." + std::to_string(::getpid())));
    }
}

TEST_F(RemoteConfigAdoptionTest, AWriterKilledMidRewriteLeavesACacheThatParses) {
    // A large cache, rewritten over and over by a child process that is killed at a random moment.
    vb::Json big = vb::Json::object();
    for (int i = 0; i < 3000; ++i)
        big["test" + std::to_string(i)] = {{"type", "ABTEST"}, {"name", "test" + std::to_string(i)}, {"id", std::to_string(i)},
                                           {"params", {{"value", std::string(200, 'x')}}}};
    // One complete save comes before the first child, so there is a whole cache to fall back on
    // even if a child is killed during its first rewrite.
    ASSERT_TRUE(Cache::SaveCache(big));
    for (int attempt = 0; attempt < 8; ++attempt) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never leaves this loop, so it cannot return into gtest and run the
            // parent's remaining tests or teardown.
            for (;;) Cache::SaveCache(big);
        }
        // The wait grows from 20 ms to 69 ms in steps of 7 ms, so the kills fall at different
        // points of the rewriting.
        usleep(20000 + attempt * 7000);
        kill(child, SIGKILL);
        int status = 0;
        // The child has to be gone before the file is read, or a last rewrite could still be under
        // way. Waiting also clears its process entry.
        waitpid(child, &status, 0);
        // Exceptions are turned off, so a broken file gives a discarded value for the assertion to
        // catch instead of a throw.
        vb::Json parsed = vb::Json::parse(CacheText(), nullptr, false);
        ASSERT_FALSE(parsed.is_discarded()) << "attempt " << attempt;
        // Parsing alone would accept a shorter document, so the number of entries is compared too.
        EXPECT_EQ(parsed.size(), big.size());
    }
}

}  // namespace
}  // namespace Brightloop::test
