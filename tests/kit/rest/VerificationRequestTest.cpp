/*
 * Sends verification events to a server inside the test process and checks three sides of each:
 * the request that arrives, the answer the caller gets and what is logged. The fixture points the
 * kit's backend address at that server and fixes the signing secret. A test then starts the
 * attribution module with a scripted or silent device id, sends one event and steps frames until
 * the callback has fired. The server answers from two fixture fields, so a test chooses the
 * outcome by setting them before it sends.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/SystemInfo.h"
#include "engine/storage/StoredSettings.h"
#include "kit/core/BLLTVMeasurement.h"
#include "kit/core/BLPlaytimeMeasurement.h"
#include "kit/core/tools/KitEndpoints.h"
#include "kit/rest/BLAPIHelpers.h"
#include "kit/rest/BLOVAdjustVerification.h"
#include "kit/rest/BLSigningSecret.h"
#include "tests/kit/attribution/AttributionFixture.h"
#include "tests/kit/rest/LoopbackBackend.h"

namespace Brightloop::test {
namespace {

constexpr const char* kSecret = "verification-test-secret";

class VerificationRequestTest : public AttributionFixture {
protected:
    void SetUp() override {
        AttributionFixture::SetUp();
        BLSigningSecret::Override(kSecret);
        KitEndpoints::SetBackendUrl(backend.Origin());
        // The handler captures the fixture and reads `status` and `answer` when a request arrives,
        // so values a test sets after SetUp still count.
        backend.server.Post(BLOVAdjustVerification::PATH, [this](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            res.set_content(answer, "application/json");
        });
    }
    void TearDown() override {
        AttributionFixture::TearDown();
        BLSigningSecret::Reset();
    }
    // The attribution module started, with the SDK's device id scripted (or silent).
    void Started(const std::optional<std::string>& adid) {
        // The id has to be scripted before the module is built and given consent, so that it meets
        // this behaviour from the start.
        if (adid)
            sdk.ScriptId(vb::hosted::AttributionIdKind::Adid, *adid, 0.2f);
        else
            sdk.ScriptIdSilence(vb::hosted::AttributionIdKind::Adid);
        Build();
        Consent();
        // ASSERT needs a function that returns void, and a failure leaves only this method, not
        // the test that called it.
        ASSERT_TRUE(adjust->IsInitialized());
    }
    // Sends one event and runs until it has called back (at most 8 s of frames).
    std::vector<bool> Send(const std::string& token = "evt") {
        // A list rather than a flag: a second callback shows up as an extra element, and the tests
        // compare the whole list.
        std::vector<bool> results;
        BLOVAdjustVerification::SendEvent(token, [&](bool ok) { results.push_back(ok); });
        EXPECT_TRUE(results.empty()) << "never inside the call";
        for (int i = 0; i < 60 * 8 && results.empty(); ++i) {
            // The request travels in real time while frames can be stepped faster than that, so
            // each frame sleeps a little while one is pending.
            if (vb::WebClient::pending() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            vb::Engine::Step();
        }
        // Two further frames give a wrong second callback the chance to be recorded before the
        // list is returned.
        vb::Engine::StepFrames(2);
        return results;
    }

    LoopbackBackend backend;
    int status = 200;
    std::string answer = "{}";
};

TEST_F(VerificationRequestTest, TheSignedBodyHoldsTheSevenMembersInOrderAndTheLogHidesThem) {
    vb::StoredSettings::SetString(BLPlaytimeMeasurement::PP_TOTAL_PLAYTIME, "125");
    vb::StoredSettings::SetString(BLLTVMeasurement::PP_LTV, "0.0425");
    Started("device-adid-123");
    vb::LogCapture log;
    // Taken before the send, as the lower bound for the event time checked below.
    const auto before = std::chrono::system_clock::now();
    EXPECT_EQ(Send("cpe-token"), std::vector<bool>{true});
    ASSERT_EQ(backend.Count(), 1u);
    const SeenRequest r = backend.Seen()[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.Header("Content-Type"), "application/json");
    const std::string auth = r.Header("Authorization");
    // The test computes the signature itself over the body as received, so signing anything but
    // the exact bytes sent would fail here.
    EXPECT_EQ(auth, "HMAC " + BLAPIHelpers::GetBitString() + " " + BackendSignature(kSecret, r.body));

    vb::Json body = vb::Json::parse(r.body);
    std::vector<std::string> names;
    for (auto& [k, v] : body.items()) {
        names.push_back(k);
        EXPECT_TRUE(v.is_string()) << k;
    }
    // This order is not alphabetical, so the check also relies on vb::Json keeping members in the
    // order of the text.
    EXPECT_EQ(names, (std::vector<std::string>{"playtime", "ltv", "appToken", "eventToken", "adid", "idfa", "eventTime"}));
    EXPECT_EQ(r.body.find(' '), std::string::npos) << "compact";
    EXPECT_EQ(body["playtime"], "125") << "whole seconds";
    // `rfind` with position 0 matches only at the start: a stored "125.4" passes, "3125" does not.
    // Play time goes on counting, so a fraction may have been added.
    EXPECT_EQ(vb::StoredSettings::GetString(BLPlaytimeMeasurement::PP_TOTAL_PLAYTIME).rfind("125", 0), 0u)
        << "the play time was stored by the call";
    EXPECT_EQ(body["ltv"], "0.0425");
    EXPECT_EQ(body["appToken"], "placeholder-app-token");
    EXPECT_EQ(body["eventToken"], "cpe-token");
    EXPECT_EQ(body["adid"], "device-adid-123");
    EXPECT_EQ(body["idfa"], vb::SystemInfo::deviceUniqueIdentifier());
    const long long sent = std::stoll(body["eventTime"].get<std::string>());
    // Cut to whole seconds like the sent time: a call begun at 1000.9 and sent at once gives 1000
    // on both sides, and the lower bound still holds.
    const long long t0 = std::chrono::duration_cast<std::chrono::seconds>(before.time_since_epoch()).count();
    EXPECT_GE(sent, t0);
    EXPECT_LE(sent, t0 + 30);

    EXPECT_EQ(analytics.Count("cpe_post_request:success"), 1);
    EXPECT_EQ(log.Count("POST Request succeeded !"), 1);
    EXPECT_EQ(log.Count("POST Request sent : curl -v \"" + backend.Url(BLOVAdjustVerification::PATH) + "\" -d '***'"), 1);
    // The header has three parts divided by spaces, and the signature is what follows the last
    // one.
    const std::string signature = auth.substr(auth.rfind(' ') + 1);
    // Each captured entry is searched for each of the six values, so adding a log line that prints
    // one of them breaks this test.
    for (const vb::LogEntry& e : log.Entries()) {
        for (const std::string& secret :
             {signature, std::string("device-adid-123"), std::string("placeholder-app-token"), std::string("cpe-token"),
              vb::SystemInfo::deviceUniqueIdentifier(), std::string(kSecret)})
            EXPECT_EQ(e.text.find(secret), std::string::npos) << e.text;
    }
}

TEST_F(VerificationRequestTest, RefusalsAndFailuresCallBackFalseAndNameTheirCause) {
    struct Case {
        const char* name;
        int status;
        std::string answer;
        bool reachable;
        std::string eventPrefix;
        // How much of the answer the event keeps: 25 characters fit whole, 1000 are cut to 256.
        size_t answerChars;
    };
    const std::string longAnswer(1000, 'x');
    const std::vector<Case> cases = {
        {"401 with a body", 401, "{\"error\":\"bad signature\"}", true,
         "cpe_post_request:failure:HTTP 401:{\"error\":\"bad signature\"}", 25},
        {"a long answer is cut", 500, longAnswer, true, "cpe_post_request:failure:HTTP 500:" + std::string(256, 'x'), 256},
        {"network error", 200, "", false, "cpe_post_request:failure:", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh fixture by hand. The first pass closes the set-up made by the
        // test framework, whose own TearDown closes the last case.
        TearDown();
        SetUp();
        status = c.status;
        answer = c.answer;
        // This must follow SetUp, which puts the working address back.
        if (!c.reachable) KitEndpoints::SetBackendUrl("http://127.0.0.1:1");
        Started("adid");
        vb::LogCapture log;
        EXPECT_EQ(Send(), std::vector<bool>{false});
        std::vector<std::string> outcomes;
        // All outcome events are collected, so that reporting the same request twice fails the
        // size check.
        for (const auto& d : analytics.designs)
            if (d.name.rfind("cpe_post_request", 0) == 0) outcomes.push_back(d.name);
        ASSERT_EQ(outcomes.size(), 1u);
        const std::string id = outcomes.back();
        EXPECT_EQ(id.rfind(c.eventPrefix, 0), 0u) << id;
        // The text after the prefix is compared only when the server answered; for a network error
        // just the prefix is fixed.
        if (c.reachable) {
            EXPECT_EQ(id, c.eventPrefix);
        }
        EXPECT_EQ(log.Count("POST Request failed : ", vb::LogLevel::Error), 1);
        if (c.answerChars == 256) {
            // A run of 257 would mean the log holds more of the answer than the event does.
            EXPECT_FALSE(log.Contains(std::string(257, 'x')));
        }
    }
}

TEST_F(VerificationRequestTest, ASilentSdkOrAMissingSecretOrAddressStillCallsBackOnce) {
    struct Case {
        const char* name;
        bool silent, secret, address;
        size_t requests;
        bool ok;
    };
    for (const Case& c : {Case{"silent SDK", true, true, true, 1, true}, Case{"no secret", false, false, true, 0, false},
                          Case{"no address", false, true, false, 0, false}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Both overrides come after SetUp, which sets a working secret and address for each case.
        if (!c.secret) BLSigningSecret::Override("");
        if (!c.address) KitEndpoints::SetBackendUrl("");
        Started(c.silent ? std::nullopt : std::optional<std::string>("adid"));
        // The backend is a member and outlives the manual TearDown and SetUp, so its count runs on
        // over the cases and only the difference is compared.
        const size_t before = backend.Count();
        EXPECT_EQ(Send(), std::vector<bool>{c.ok});
        ASSERT_EQ(backend.Count(), before + c.requests);
        if (c.silent) {
            EXPECT_EQ(vb::Json::parse(backend.Seen().back().body)["adid"], "") << "no answer within 5 s";
        }
    }
}

TEST_F(VerificationRequestTest, ClearingTheRequestForgetsTheBackendsDefaultHeaders) {
    // Set for the whole origin before the event is sent: the request must not carry it, and it
    // must be gone afterwards too.
    vb::WebClient::SetDefaultHeader(backend.Origin(), "X-Left-Over", "1");
    Started("adid");
    EXPECT_EQ(Send(), std::vector<bool>{true});
    EXPECT_FALSE(backend.Seen().back().Has("X-Left-Over"));
    EXPECT_TRUE(vb::WebClient::DefaultHeaders(backend.Origin()).empty());
}

}  // namespace
}  // namespace Brightloop::test
