/*
 * Covers the extra configuration fetch that an ad attribution sets off after the main client has
 * reported. An attribution passes from ReportAttribution into the query of a signed request; tests
 * in the answer are joined apart from the main client's, merged into the values, and reported to
 * analytics and to the attribution service. The loopback backend records the requests, so Answer
 * has to be set before the fetch it is meant for. Attribute wraps one such round, and the tests
 * compare what was sent, joined and reported around it.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "kit/attribution/BLMMP.h"
#include "kit/remoteconfig/TestNetworkAttribution.h"
#include "kit/rest/BLAPIHelpers.h"
#include "tests/kit/remoteconfig/RemoteConfigFixture.h"

namespace Brightloop::test {
namespace {

class NetworkAttributionTest : public RemoteConfigFixture {
protected:
    // Filters by path so that requests to other addresses of the backend do not upset the counts.
    std::vector<SeenRequest> ConfigRequests() const {
        std::vector<SeenRequest> out;
        for (auto& s : backend.Seen())
            if (s.path == kAppPath) out.push_back(s);
        return out;
    }
    // Reports an attribution and runs frames until its fetch has come back.
    bool Attribute(const BLAttributionInfo& info) {
        int fetched = 0;
        // The listener is in place before the attribution is reported, so a quick answer is not
        // missed. It ignores the result, so a failed fetch counts as come back too.
        int id = BLOVRemoteConfigNetworkAttribution::OnDataFetched().Subscribe([&](bool) { ++fetched; });
        if (!ReportAttribution(info)) return false;
        bool done = StepFramesUntil([&] { return fetched > 0; }, 200);
        BLOVRemoteConfigNetworkAttribution::OnDataFetched().Unsubscribe(id);
        return done;
    }
    // The day in the query is the UTC day of a local time, so it depends on the machine's zone:
    // 14:05:09 on 7 March is 2024-03-07 in UTC but 2024-03-08 for a machine ten hours behind it.
    // Converting here in the same way keeps the test independent of the zone.
    std::string BaseTarget() const {
        return std::string(kAppPath) + "?first_opened=" +
               vb::DateTime(2024, 3, 7, 14, 5, 9, 0, vb::DateTimeKind::Local).ToUniversalTime().ToString("yyyy-MM-dd");
    }
};

TEST_F(NetworkAttributionTest, TheAttributionGoesIntoTheSignedQuery) {
    Answer("[]");
    Start(true);
    ASSERT_EQ(rcReports, std::vector<bool>{true});
    // Empty fields are left out of the query, blanks become plus signs, and other special
    // characters are escaped byte by byte, so the two UTF-8 bytes of é give %C3%A9. In the last
    // row the network is empty, and then none of the other fields is sent either.
    struct Case {
        BLAttributionInfo info;
        std::string query;
    } cases[] = {
        {{"net", "", "camp", "", "", ""}, "&network=net&campaign=camp"},
        {{"Meta Ads", "", "Summer Sale & more", "", "", "tt 1"}, "&network=Meta+Ads&campaign=Summer+Sale+%26+more&trackerToken=tt+1"},
        {{"n", "g/1", "c", "cr\xC3\xA9", "tracker", "tok"}, "&network=n&campaign=c&adgroup=g%2F1&creative=cr%C3%A9&trackerName=tracker&trackerToken=tok"},
        {{"", "g", "c", "", "", "tok"}, ""},
    };
    // Start has already made the main client's request, so counting begins from there and each
    // case must add exactly one.
    size_t before = ConfigRequests().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        vb::LogCapture logs;
        ASSERT_TRUE(Attribute(c.info));
        auto seen = ConfigRequests();
        ASSERT_EQ(seen.size(), ++before) << "one request per attribution";
        const SeenRequest& r = seen.back();
        EXPECT_EQ(r.target, BaseTarget() + c.query);
        // The signature is computed over the origin and the whole target, so the attribution
        // fields are covered by it and any change to their escaping or order changes the header.
        EXPECT_EQ(r.Header("Authorization"),
                  "HMAC 4032af8d61035123906e58e067140cc5 " + BackendSignature(kSecret, backend.Origin() + r.target));
        EXPECT_EQ(logs.Contains("No network info"), c.query.empty());
        for (const vb::LogEntry& e : logs.Entries()) {
            // With no token the search text would shrink to the bare parameter name, so those rows
            // are skipped. The token is looked for in its escaped form, the way it stands in the
            // URL.
            if (c.info.trackerToken.empty()) continue;
            EXPECT_EQ(e.text.find("trackerToken=" + BLAPIHelpers::FormEscape(c.info.trackerToken)), std::string::npos) << e.text;
        }
    }
}

TEST_F(NetworkAttributionTest, AttributedTestsAreReportedLastAndToTheAttributionService) {
    Answer(R"([{"type":"ABTEST","name":"t1","id":"a1","params":{"color":"blue"}},
               {"type":"ABTEST","name":"t2","id":"b1","params":{"speed":3}}])");
    Start(true);
    ASSERT_EQ(rcReports, std::vector<bool>{true});
    EXPECT_EQ(Ids(BLRemoteConfig::CurrentABTests()), (std::vector<std::string>{"a1", "b1"}));
    // The second answer repeats a1, which the main client has already joined, and adds u1. Only u1
    // may end up among the attributed tests.
    Answer(R"([{"type":"ABTEST","name":"t1","id":"a1","params":{"color":"blue"}},
               {"type":"ABTEST","name":"t_ua","id":"u1","params":{"speed":9}}])");
    std::vector<bool> fetched;
    // This listener stays through both attributions and records their results; the one inside
    // Attribute is there only for the wait.
    int listener = BLOVRemoteConfigNetworkAttribution::OnDataFetched().Subscribe([&](bool ok) { fetched.push_back(ok); });
    ASSERT_TRUE(Attribute({"net", "", "camp", "", "", ""}));
    EXPECT_EQ(Ids(BLRemoteConfig::CurrentABTests()), (std::vector<std::string>{"a1", "b1"}));
    EXPECT_EQ(Ids(BLRemoteConfig::NetworkAttributedABTests()), std::vector<std::string>{"u1"});
    // Both b1, with 3, and u1, with 9, set this key; the attributed test wins.
    EXPECT_EQ(BLRemoteConfig::GetDoubleValue("speed"), 9.0);
    // The cohort is numbered through both groups, the main client's tests first, so u1 becomes
    // cohort_2 after a1 and b1.
    BLAnalytics::Fields cohort{{"cohort_0", "a1"}, {"cohort_1", "b1"}, {"cohort_2", "u1"}};
    EXPECT_EQ(LastCohort(), cohort);
    ASSERT_EQ(attribution.events().size(), 1u);
    EXPECT_EQ(attribution.events()[0].token, "evt-token");
    // The attribution service gets only the attributed id, while analytics gets the full cohort.
    std::vector<std::pair<std::string, std::string>> params{{"ua_cohort", "u1"}};
    EXPECT_EQ(attribution.events()[0].callbackParameters, params);
    EXPECT_EQ(analytics.Count("NetworkAttribution:net"), 1);

    // A failed fetch still reports the tests joined earlier in the run.
    KitEndpoints::SetBackendUrl("http://127.0.0.1:1");
    ASSERT_TRUE(Attribute({"net", "", "camp2", "", "", ""}));
    // The listener hears of the failed fetch as well, with false, and the second event below
    // carries the same u1 as the first.
    EXPECT_EQ(fetched, (std::vector<bool>{true, false}));
    BLOVRemoteConfigNetworkAttribution::OnDataFetched().Unsubscribe(listener);
    ASSERT_EQ(attribution.events().size(), 2u);
    EXPECT_EQ(attribution.events()[1].callbackParameters, params);
    EXPECT_EQ(rcReports, std::vector<bool>{true}) << "the attribution's fetches never report for the remote configuration";

    // In the next run the main client lists the attributed test with the others.
    Quit();
    KitEndpoints::SetBackendUrl(backend.Origin());
    Start(true);
    EXPECT_EQ(Ids(BLRemoteConfig::CurrentABTests()), (std::vector<std::string>{"a1", "b1", "u1"}));
    EXPECT_TRUE(BLRemoteConfig::NetworkAttributedABTests().empty());
}

TEST_F(NetworkAttributionTest, WithoutAnEventTokenTheSubtreeFailsInEveryRun) {
    attributionToken = "";
    Quit();
    Answer("[]");
    vb::LogCapture logs;
    Start(true);
    // The report speaks for the whole subtree, not for the main client alone: the client is
    // initialized, yet the report is false because the attribution part failed.
    EXPECT_EQ(rcReports, std::vector<bool>{false}) << "even though the main client succeeded";
    EXPECT_TRUE(vb::GameObject::FindObjectOfType<BLOVRemoteConfig>()->IsInitialized());
    EXPECT_EQ(logs.Count("AttributionEventToken is not set in settings"), 2);
    size_t before = ConfigRequests().size();
    ASSERT_TRUE(ReportAttribution({"net", "", "camp", "", "", ""}));
    vb::Engine::StepFrames(5);
    EXPECT_EQ(analytics.Count("NetworkAttribution:net"), 1) << "the attribution itself arrived";
    // Waiting for open requests gives a fetch that had been started the time to reach the backend,
    // so an unchanged count means that none was.
    vb::WebClient::WaitAll(2.0f);
    EXPECT_EQ(ConfigRequests().size(), before) << "it never listens";
}

TEST_F(NetworkAttributionTest, TheDebugComponentShowsTheAttributedParameter) {
    BLRemoteConfigSettings* rc = dynamic_cast<BLRemoteConfigSettings*>(vb::AssetDatabase::LoadByName("BLRemoteConfigSettings"));
    // The custom default gives the parameter a value to show before any answer names it.
    rc->CustomDefaultValues.push_back({"NetworkParameter", "none"});
    Answer("[]");
    vb::LogCapture logs;
    // The callback adds the component as part of the start, so it is there for the first frame and
    // sees the report that follows.
    Start(true, 240, [] { vb::GameObject::Create("debug")->AddComponent<TestNetworkAttribution>(); });
    EXPECT_EQ(logs.Count("NetworkParameter: none"), 2) << "its first frame, then the remote configuration's report";
    // This answer holds a plain configuration entry and no test, and its value must reach the
    // component all the same.
    Answer(R"([{"type":"CONFIG","name":"ua","params":{"NetworkParameter":"from-ua"}}])");
    ASSERT_TRUE(Attribute({"net", "", "", "", "", ""}));
    EXPECT_EQ(logs.Count("NetworkParameter: from-ua"), 1);
}

}  // namespace
}  // namespace Brightloop::test
