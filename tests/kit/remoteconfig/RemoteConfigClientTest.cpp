/*
 * Takes the remote configuration client from its request to its report. The tests choose what the
 * backend does (answer, hold, fail or be out of reach), start a run, and read rcReports, which
 * gets one entry for each report: true for a merged answer, false for a failure or a timeout.
 * Requests recorded by the backend show what was sent; the cache, the stored ids and the values
 * show what each outcome leaves behind. Answer, Hold and the addresses must be set before Start,
 * since the client fetches by itself once it runs.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SystemInfo.h"
#include "engine/storage/StoredSettings.h"
#include "kit/core/tools/CurrentPlatform.h"
#include "kit/core/tools/LocalisationUtils.h"
#include "kit/core/popups/BLNoInternetPopup.h"
#include "tests/kit/remoteconfig/RemoteConfigFixture.h"

namespace Brightloop::test {
namespace {

class RemoteConfigClientTest : public RemoteConfigFixture {
protected:
    std::string FirstOpened() const {
        // The first opening is a local time, but the query carries its UTC day, so the conversion
        // is repeated here to hold in any time zone.
        return vb::DateTime(2024, 3, 7, 14, 5, 9, 0, vb::DateTimeKind::Local).ToUniversalTime().ToString("yyyy-MM-dd");
    }
    std::vector<SeenRequest> ConfigRequests() const {
        std::vector<SeenRequest> out;
        // Other requests may reach the same backend, so only those to the configuration path
        // count.
        for (auto& s : backend.Seen())
            if (s.path == kAppPath) out.push_back(s);
        return out;
    }
};

TEST_F(RemoteConfigClientTest, TheRequestCarriesItsUrlAndSixHeaders) {
    Answer(R"([{"type":"CONFIG","name":"cfg","params":{"speed":2}}])");
    Start();
    auto seen = ConfigRequests();
    ASSERT_EQ(seen.size(), 1u);
    const SeenRequest& r = seen[0];
    EXPECT_EQ(r.target, std::string(kAppPath) + "?first_opened=" + FirstOpened());
    EXPECT_EQ(r.Header("Content-Type"), "application/json");
    EXPECT_EQ(r.Header("User-Agent"), vb::SystemInfo::deviceModel());
    // The signature covers the full URL, origin included, so it has to be worked out from the
    // address the client was really given.
    EXPECT_EQ(r.Header("Authorization"),
              "HMAC 4032af8d61035123906e58e067140cc5 " + BackendSignature(kSecret, backend.Origin() + r.target));
    EXPECT_EQ(r.Header("x-device-id"), vb::SystemInfo::deviceUniqueIdentifier());
    EXPECT_EQ(r.Header("x-app-build"), vb::Application::version());
    EXPECT_EQ(r.Header("x-os-version"), CurrentPlatform::GetOsVersion());
    // The comparison above would also hold if both sides were empty; this rules that out.
    EXPECT_FALSE(r.Header("x-os-version").empty());
    EXPECT_EQ(rcReports, std::vector<bool>{true});
    EXPECT_EQ(BLRemoteConfig::GetDoubleValue("speed"), 2.0);
}

TEST_F(RemoteConfigClientTest, AFirstRunOfflineKeepsTheDefaults) {
    int closedPort = 0;
    {
        // The backend lives only for this block: it takes a free port and gives it up on
        // destruction, which leaves a port number where nothing listens.
        LoopbackBackend closed;
        closedPort = closed.port;
    }
    KitEndpoints::SetBackendUrl("http://127.0.0.1:" + std::to_string(closedPort));
    vb::LogCapture logs;
    Start();
    EXPECT_EQ(rcReports, std::vector<bool>{false});
    EXPECT_TRUE(logs.Contains("Fetch KO"));
    // With no answer and no earlier cache, both keys keep their registered defaults.
    EXPECT_EQ(BLRemoteConfig::GetStringValue("color"), "red");
    EXPECT_EQ(BLRemoteConfig::GetIntValue("speed"), 1);
    EXPECT_TRUE(BLRemoteConfig::CurrentABTests().empty());
    EXPECT_EQ(CacheNames(), std::vector<std::string>{""}) << "the cache is made, not filled";
}

TEST_F(RemoteConfigClientTest, ASecondClientInTheProcessSendsNothingAndFailsAtItsWatchdog) {
    Answer(R"([{"type":"CONFIG","name":"cfg","params":{"speed":2}}])");
    Start();
    ASSERT_EQ(rcReports, std::vector<bool>{true});
    // Unlike a plain Quit, this keeps the state that belongs to the process, so the next client
    // meets what the first one left and sends nothing of its own.
    Quit(/*newProcess=*/false);
    Start(false, 60);
    EXPECT_TRUE(rcReports.empty()) << "nothing reported before the watchdog";
    // Together with the 60 frames of Start these 300 make 6 s at 60 frames a second, past the 26 x
    // 0.2 = 5.2 s of polling. The 300 alone would be only 5 s and too few.
    vb::Engine::StepFrames(60 * 5);  // past 26 polls of 0.2 s
    EXPECT_EQ(rcReports, std::vector<bool>{false});
    EXPECT_EQ(ConfigRequests().size(), 1u);
    EXPECT_EQ(BLRemoteConfig::GetDoubleValue("speed"), 2.0) << "the cache still applies";
}

TEST_F(RemoteConfigClientTest, ALateResponseIsMergedWithoutASecondReport) {
    Answer(R"([{"type":"CONFIG","name":"cfg","params":{"speed":7}}])");
    // The hold is set before Start, so the answer cannot slip through before the watchdog reports
    // the failure.
    Hold();
    Start(false, 30);
    vb::Engine::StepFrames(60 * 6);  // the watchdogs fire while the backend holds the answer
    ASSERT_EQ(rcReports, std::vector<bool>{false});
    EXPECT_EQ(BLRemoteConfig::GetIntValue("speed"), 1);
    Release();
    BLOVRemoteConfig* client = vb::GameObject::FindObjectOfType<BLOVRemoteConfig>();
    // The client can still become initialized after its failure was reported; only the report is
    // not repeated.
    ASSERT_TRUE(StepUntil([&] { return client->IsInitialized(); }));
    // A few more frames give a second report the chance to appear, so its absence below means
    // something.
    vb::Engine::StepFrames(5);
    EXPECT_EQ(BLRemoteConfig::GetIntValue("speed"), 7) << "the late values are merged";
    EXPECT_EQ(rcReports, std::vector<bool>{false}) << "OnInitialized is not raised again";
    EXPECT_EQ(CacheNames(), std::vector<std::string>{"cfg"});
}

TEST_F(RemoteConfigClientTest, BadResponsesTakeTheFailurePathAndLeaveTheCache) {
    Answer(R"([{"type":"CONFIG","name":"cfg","params":{"speed":2}},{"type":"ABTEST","name":"t","id":"a1","params":{"color":"blue"}}])");
    // A good run comes first, so there is a cache and a joined id that the bad answers could
    // damage.
    Start();
    ASSERT_EQ(rcReports, std::vector<bool>{true});
    const std::string before = CacheText();
    const std::string ids = vb::StoredSettings::GetString("pp_bl_ab_test_ids");
    ASSERT_EQ(ids, "a1");
    // The two maturation rows are valid JSON with a time that is not a whole number, and that
    // rejects the whole answer: b1 is not joined. The last row has a readable body too, but its
    // status alone makes it a failure.
    struct Case {
        const char* what;
        std::string body;
        int status;
    } cases[] = {
        {"not JSON", "<html>oops</html>", 200},
        {"cut short", R"([{"type":"CONFIG","name":"cfg")", 200},
        {"a bare number", "42", 200},
        {"maturation in hours", R"([{"type":"ABTEST","name":"u","id":"b1","maturationTime":"2.5"}])", 200},
        {"maturation as a word", R"([{"type":"ABTEST","name":"u","id":"b1","maturationTime":"week"}])", 200},
        {"a server error", R"({"message":"down"})", 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Quit();
        Answer(c.body, c.status);
        vb::LogCapture logs;
        Start();
        EXPECT_EQ(rcReports, std::vector<bool>{false});
        EXPECT_TRUE(logs.Contains("Fetch KO"));
        // The cache is compared as text, so even a rewrite that kept the same entries in another
        // layout would show.
        EXPECT_EQ(CacheText(), before);
        EXPECT_EQ(vb::StoredSettings::GetString("pp_bl_ab_test_ids"), ids);
        EXPECT_EQ(BLRemoteConfig::GetStringValue("color"), "blue") << "the cache applied at the first frame stays";
    }
}

TEST_F(RemoteConfigClientTest, KitHeadersGoToTheBackendOnly) {
    LoopbackBackend other;
    // This second server stands in for both the geolocation and the connectivity service. It
    // answers every GET with the same body, whatever the path.
    other.server.Get(".*", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"countryCode":"DE","region":"BE"})", "application/json");
    });
    KitEndpoints::SetGeolocationUrl(other.Origin());
    KitEndpoints::SetGeolocationKey("geo-key-123");
    KitEndpoints::SetConnectivityCheckUrl(other.Url("/ping"));
    Answer("[]");
    vb::LogCapture logs;
    Start();
    ASSERT_EQ(ConfigRequests().size(), 1u);
    bool located = false;
    LocalisationUtils::GetLocalisationCode([&](const Location& l) { located = l.countryCode == "DE"; });
    vb::GameObject::Create("popup")->AddComponent<BLNoInternetPopup>()->CheckConnection();
    // Both services must have been asked and the location delivered before the requests are
    // inspected, or the loop below could pass on an empty list.
    ASSERT_TRUE(StepUntil([&] { return other.Count() >= 2 && located; }));
    vb::WebClient::WaitAll(2.0f);
    for (const SeenRequest& s : other.Seen()) {
        SCOPED_TRACE(s.target);
        for (const char* name : {"Authorization", "x-device-id", "x-app-build", "x-os-version", "x-app-version", "Content-Type"})
            EXPECT_FALSE(s.Has(name)) << name;
        // The backend gets the device model as its User-Agent, so any other server must see
        // something else.
        EXPECT_NE(s.Header("User-Agent"), vb::SystemInfo::deviceModel());
    }
    // The fetch's log keeps the curl form and no value.
    const SeenRequest r = ConfigRequests()[0];
    EXPECT_TRUE(logs.Contains("Request sent : curl " + backend.Url(r.target) + " -H \"Content-Type: ***\" -H \"User-Agent: ***\" "
                              "-H \"Authorization: ***\" -H \"x-device-id: ***\" -H \"x-app-build: ***\" -H \"x-os-version: ***\" "));
    for (const vb::LogEntry& e : logs.Entries())
        for (std::string leak : {r.Header("Authorization").substr(5), r.Header("x-device-id"), std::string(kSecret),
                                 std::string("geo-key-123")})
            EXPECT_EQ(e.text.find(leak), std::string::npos) << e.text;
}

TEST_F(RemoteConfigClientTest, WithoutASecretTheFetchFailsUnsent) {
    BLSigningSecret::Override("");
    vb::LogCapture logs;
    Start();
    // The report is false just as for a network failure, so callers need no separate path for this
    // case; the error log is what tells the two apart.
    EXPECT_EQ(rcReports, std::vector<bool>{false});
    EXPECT_TRUE(logs.Contains("VELBROOK_KIT_SIGNING_SECRET", vb::LogLevel::Error));
    EXPECT_TRUE(logs.Contains("Fetch KO"));
    // The backend is up and reachable here, so an empty list shows that the client stopped before
    // sending.
    EXPECT_TRUE(ConfigRequests().empty());
}

}  // namespace
}  // namespace Brightloop::test
