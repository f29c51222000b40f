#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"
#include "tests/kit/remoteconfig/RemoteConfigFixture.h"

namespace Brightloop::test {
namespace {

// A device with a cache from a good reply (a configuration and a joined test), then answers that are
// damaged, huge or absent, each from the loopback backend.
class RemoteConfigDamagedReplyTest : public RemoteConfigFixture {
protected:
    void SetUp() override {
        RemoteConfigFixture::SetUp();
        Answer(R"([{"type":"CONFIG","name":"cfg","params":{"speed":2}},
                   {"type":"ABTEST","name":"t","id":"a1","maturationTime":"30","params":{"color":"blue"}}])");
        Start();
        ASSERT_EQ(rcReports, std::vector<bool>{true});
        good = CacheText();
        ids = vb::StoredSettings::GetString("pp_bl_ab_test_ids");
        ASSERT_EQ(ids, "a1");
    }
    static std::string Configs(size_t count, size_t padding) {
        std::string text = "[";
        for (size_t i = 0; i < count; ++i)
            text += std::string(i ? "," : "") + R"({"type":"CONFIG","name":"c)" + std::to_string(i) + R"(","params":{"p":")" +
                    std::string(padding, 'x') + R"("}})";
        return text + "]";
    }
    std::string good, ids;
};

TEST_F(RemoteConfigDamagedReplyTest, ADamagedOrHugeReplyFailsWithinAFrameAndLeavesTheCacheAsItWas) {
    struct Case {
        const char* what;
        std::string body;
        std::string reason;
    };
    const Case cases[] = {
        {"nested 200,000 levels deep", std::string(200000, '[') + std::string(200000, ']'), "nest more than 128 deep"},
        {"50 MB of valid configurations", Configs(50000, 1000), "larger than its limit"},
        {"an error message where the list belongs", R"({"message":"ok"})", "entry 0 of the response: not an object"},
        {"an object of objects that are no entries", R"({"a":{"x":1}})", "an object that is no list of entries"},
        {"an empty object", "{}", "an empty object"},
        {"a number in the list", "[7]", "entry 0 of the response: not an object"},
        {"params of the wrong type", R"([{"type":"CONFIG","name":"cfg","params":"fast"}])", "\"params\" is not an object"},
        {"a name of the wrong type", R"([{"type":"CONFIG","name":5,"params":{"speed":9}}])", "\"name\" is not a text"},
        {"an id of the wrong type", R"([{"type":"ABTEST","name":"u","id":{"x":1},"params":{"color":"red"}}])",
         "\"id\" is not a text"},
        {"a huge maturation time", R"([{"type":"ABTEST","name":"u","id":"b1","maturationTime":"3000000","params":{"color":"red"}}])",
         "\"maturationTime\" 3000000 is outside 0..3650 days"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Quit();
        Answer(c.body);
        vb::LogCapture logs;
        longestStep = 0;
        Start();
        EXPECT_EQ(rcReports, std::vector<bool>{false});
        EXPECT_TRUE(logs.Contains(c.reason, vb::LogLevel::Warning)) << c.reason;
        EXPECT_EQ(CacheText(), good) << "the cache is unchanged";
        EXPECT_EQ(vb::StoredSettings::GetString("pp_bl_ab_test_ids"), ids);
        EXPECT_EQ(BLRemoteConfig::GetDoubleValue("speed"), 2) << "the cached values stay";
        EXPECT_EQ(BLRemoteConfig::GetStringValue("color"), "blue");
        // A frame is 16 ms; a generous bound still tells a refusal from the seconds a parse took.
        EXPECT_LT(longestStep, 0.5) << "a frame froze";
    }
    // The next start, offline, reads the cache as it was, as fast as ever.
    Quit();
    KitEndpoints::SetBackendUrl("http://127.0.0.1:1");
    longestStep = 0;
    Start();
    EXPECT_EQ(BLRemoteConfig::GetDoubleValue("speed"), 2);
    EXPECT_LT(longestStep, 0.5);
}

// A large valid reply (thousands of entries, under the limit) is joined in time that grows with its
// size, not its square: no frame of the join freezes the game.
// The longest frame's own work allowed while a large reply is joined (processor time of the game's
// thread, so a loaded machine does not fail it): a guard against a join that takes seconds, with room
// for the sanitizers' slower build. Its wall time may be longer by what other programs take, but
// not by a wait of seconds.
#if defined(__SANITIZE_ADDRESS__)
constexpr double cJoinFrameLimit = 6.0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr double cJoinFrameLimit = 6.0;
#else
constexpr double cJoinFrameLimit = 1.5;
#endif
#else
constexpr double cJoinFrameLimit = 1.5;
#endif
constexpr double cJoinFrameWallLimit = 4 * cJoinFrameLimit;

TEST_F(RemoteConfigDamagedReplyTest, ALargeValidReplyIsJoinedWithoutFreezingAFrame) {
    Quit();
    const size_t count = 30000;
    Answer(Configs(count, 40));
    longestStep = longestStepCpu = 0;
    Start();
    EXPECT_EQ(rcReports, std::vector<bool>{true});
    vb::Json cache = CacheJson();
    EXPECT_EQ(cache.size(), count + 1) << "every configuration and the running test";
    EXPECT_TRUE(cache.contains("t"));
    EXPECT_LT(longestStepCpu, cJoinFrameLimit) << "the join took a frame of " << longestStepCpu << " s";
    EXPECT_LT(longestStep, cJoinFrameWallLimit) << "a frame waited " << longestStep << " s";
    // And the start after it, with that cache, offline.
    Quit();
    KitEndpoints::SetBackendUrl("http://127.0.0.1:1");
    longestStep = longestStepCpu = 0;
    Start();
    EXPECT_EQ(BLRemoteConfig::GetStringValue("color"), "blue");
    EXPECT_LT(longestStepCpu, cJoinFrameLimit);
    EXPECT_LT(longestStep, cJoinFrameWallLimit);
}

// A backend that never answers: the game plays on its cache, and quitting does not wait for it.
TEST_F(RemoteConfigDamagedReplyTest, SilenceNeitherFreezesPlayNorHoldsTheExit) {
    Quit();
    Hold();
    longestStep = 0;
    Start(false, 60);
    EXPECT_TRUE(rcReports.empty());
    EXPECT_EQ(BLRemoteConfig::GetDoubleValue("speed"), 2);
    EXPECT_LT(longestStep, 0.5);
    ASSERT_GT(vb::WebClient::pending(), 0);
    auto start = std::chrono::steady_clock::now();
    vb::Engine::Reset();
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5.0);
    EXPECT_EQ(vb::WebClient::pending(), 0);
    EXPECT_EQ(CacheText(), good);
}

// Caches that would fail every fetch or freeze every start are set aside (and kept) at the start,
// which then fetches as on a new device.
TEST_F(RemoteConfigDamagedReplyTest, ACacheThatWouldFailEveryFetchIsSetAside) {
    struct Case {
        const char* what;
        std::string content;
        std::string reason;
    };
    const Case cases[] = {
        {"a joined test maturing in 3,000,000 days",
         R"({"":{},"t":{"type":"ABTEST","name":"t","id":"a1","maturationTime":"3000000","startTs":"03/07/2024 14:05:09"}})",
         "its entry \"t\" cannot be used"},
        {"a test starting at the end of the calendar",
         R"({"":{},"t":{"type":"ABTEST","name":"t","id":"a1","maturationTime":"30","startTs":"12/31/9999 23:00:00"}})", ""},
        {"params of the wrong type", R"({"":{},"cfg":{"type":"CONFIG","name":"cfg","params":[1,2]}})", "\"params\" is not an object"},
        {"nested 100,000 levels deep", "{\"x\":" + std::string(100000, '[') + std::string(100000, ']') + "}", "nest more than 128 deep"},
        {"larger than any reply makes it", "{\"x\":\"" + std::string(9u << 20, 'x') + "\"}", "larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Quit();
        { std::ofstream(Cache::CachePath(), std::ios::binary | std::ios::trunc) << c.content; }
        Answer(R"([{"type":"CONFIG","name":"cfg","params":{"speed":6}}])");
        vb::LogCapture logs;
        longestStep = 0;
        Start();
        EXPECT_EQ(rcReports, std::vector<bool>{true}) << "the fetch works again";
        EXPECT_EQ(BLRemoteConfig::GetDoubleValue("speed"), 6);
        if (!c.reason.empty()) {
            EXPECT_TRUE(logs.Contains("set aside", vb::LogLevel::Warning));
            EXPECT_TRUE(logs.Contains(c.reason, vb::LogLevel::Warning)) << c.reason;
            EXPECT_EQ(ReadFile(Cache::CorruptPath()), c.content) << "kept for a look";
        }
        EXPECT_LT(longestStep, 0.5);
    }
}

}  // namespace
}  // namespace Brightloop::test
