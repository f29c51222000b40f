/*
 * Runs CallBackendFunction against a fake backend and checks which of its two callbacks fires and
 * with what. Call collects both callbacks into one Outcome, which the tests read as soon as it
 * returns, so the fake's answer has to arrive during the call. One test covers the guard for a
 * logged-out player. The other feeds a table of scripted answers through the same path and then
 * parses the request that the fake recorded.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "foundation/online/BackendFunction.h"
#include "hosted/FakeGameBackend.h"

namespace Pellow::test {
namespace {

using vb::hosted::BackendErrorCode;
using vb::hosted::FakeGameBackend;

struct Outcome {
    int successes = 0;
    std::vector<PellowError> failures;
    std::string data;
};

Outcome Call(const std::string& name) {
    Outcome out;
    CallBackendFunction(
        name, vb::Json{{"friendPlayFabId", "AB"}},
        [&out](const std::string& data) {
            ++out.successes;
            out.data = data;
        },
        [&out](const PellowError& e) { out.failures.push_back(e); });
    return out;
}

TEST(BackendFunctionTest, LoggedOutNothingIsSentAndTheCallerHearsWhy) {
    FakeGameBackend backend;
    backend.Install();
    backend.loggedIn = false;
    for (const char* name : {"DeleteAccount", "UpdateDisplayName", "ClaimReferalReward", "BlockPlayer"}) {
        SCOPED_TRACE(name);
        vb::LogCapture log;
        const Outcome out = Call(name);
        // The request is named on the network channel even when the guard stops it.
        EXPECT_EQ(log.Count(std::string("[Network] ") + name), 1);
        EXPECT_EQ(out.successes, 0);
        ASSERT_EQ(out.failures.size(), 1u);
        EXPECT_EQ(out.failures[0].PellowErrorCode, PellowErrorCode::Unknown);
        EXPECT_EQ(out.failures[0].ErrorMessage.value_or(""), cMustBeLoggedIn);
    }
    EXPECT_TRUE(backend.calls.empty());
    // No callback at all is fine too.
    CallBackendFunction("DeleteAccount", {}, nullptr, nullptr);
    EXPECT_TRUE(backend.calls.empty());
}

TEST(BackendFunctionTest, OnlyAnObjectSayingSuccessSucceeds) {
    FakeGameBackend backend;
    backend.Install();
    // An empty game or code is compared too: the error must then leave that field unset. Refused,
    // for example, carries 1001 as AccountNotFound and no game code.
    struct Case {
        const char* name;
        FakeGameBackend::Answer answer;
        bool succeeds;
        std::optional<PellowErrorCode> game;
        std::optional<BackendErrorCode> code;
    };
    const std::vector<Case> cases = {
        {"Ok", FakeGameBackend::Answer::Ok(R"({"success": true, "data": "done"})"), true, {}, {}},
        {"NoResult", FakeGameBackend::Answer::NoResult(), false, PellowErrorCode::Unknown, {}},
        {"Array", FakeGameBackend::Answer::Ok(R"([true])"), false, PellowErrorCode::Unknown, {}},
        {"TooLarge", FakeGameBackend::Answer::TooLarge(R"({"success": true})"), false, PellowErrorCode::FunctionResultToLarge, {}},
        {"Refused", FakeGameBackend::Answer::Ok(R"({"success": false, "playFabErrorCode": 1001})"), false, {},
         BackendErrorCode::AccountNotFound},
        {"Transport", FakeGameBackend::Answer::Error(BackendErrorCode::ConnectionError, "reset"), false, {},
         BackendErrorCode::ConnectionError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name doubles as the function name, so each row's request finds its own scripted
        // answer.
        backend.functions[c.name] = [answer = c.answer](const std::string&) { return answer; };
        const Outcome out = Call(c.name);
        EXPECT_EQ(out.successes, c.succeeds ? 1 : 0);
        // Stops the test here on a wrong count, since failures[0] is read below.
        ASSERT_EQ(out.failures.size(), c.succeeds ? 0u : 1u);
        if (c.succeeds) {
            EXPECT_EQ(out.data, "done");
        } else {
            EXPECT_EQ(out.failures[0].PellowErrorCode, c.game);
            EXPECT_EQ(out.failures[0].BackendErrorCode, c.code);
        }
    }
    // Recorded calls read as the name, a space, then the parameters as JSON. The assertion guards
    // the dereference of the search result, and substr(3) drops "Ok " to leave the JSON.
    ASSERT_EQ(backend.Count("Ok "), 1);
    const std::string sent = *std::find_if(backend.calls.begin(), backend.calls.end(),
                                           [](const std::string& c) { return c.rfind("Ok ", 0) == 0; });
    const vb::Json body = vb::Json::parse(sent.substr(3));
    // The caller passed one field, and CallBackendFunction added titleDataVersion, which makes
    // two.
    EXPECT_EQ(body.size(), 2u);
    EXPECT_EQ(body.value("friendPlayFabId", ""), "AB");
    EXPECT_EQ(body.value("titleDataVersion", ""), "development");
}

}  // namespace
}  // namespace Pellow::test
