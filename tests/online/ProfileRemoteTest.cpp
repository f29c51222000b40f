/*
 * Tests account deletion and name changes against a fake backend that returns scripted answers and
 * keeps a log of its calls. The fake answers before the call returns, so results are checked at
 * once without pumping. Both operations are tried logged out, refused and successful, and the call
 * log shows how far each one got.
 */
#include <gtest/gtest.h>

#include "engine/storage/StoredSettings.h"
#include "foundation/online/BackendFunction.h"
#include "hosted/FakeGameBackend.h"
#include "online/backend/ProfileRemote.h"

namespace Pellow::test {
namespace {

using vb::hosted::BackendErrorCode;
using vb::hosted::FakeGameBackend;

TEST(ProfileRemoteTest, OnlyADeletionTheServerConfirmsWipesTheSave) {
    // "sent" tells whether the backend function was reached at all, which separates a refusal made
    // locally from one made by the server.
    struct Case {
        const char* name;
        bool loggedIn;
        FakeGameBackend::Answer answer;
        bool succeeds, wiped, sent;
    };
    // In the refused case the call itself works and only its body says success is false. That must
    // still count as a failure and leave the save alone.
    const std::vector<Case> cases = {
        {"logged out", false, FakeGameBackend::Answer::Ok(R"({"success": true})"), false, false, false},
        {"refused", true, FakeGameBackend::Answer::Ok(R"({"success": false, "playFabErrorCode": 1089})"), false, false, true},
        {"no result", true, FakeGameBackend::Answer::NoResult(), false, false, true},
        {"transport error", true, FakeGameBackend::Answer::Error(BackendErrorCode::ConnectionError, "reset"), false, false, true},
        {"deleted", true, FakeGameBackend::Answer::Ok(R"({"success": true})"), true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Storage and backend are new for every case, so a save wiped or a call counted in one
        // can't affect the next.
        vb::StoredSettings::UseInMemory();
        vb::StoredSettings::SetString("entitydata", "{\"Level\":40}");
        FakeGameBackend backend;
        backend.Install();
        backend.loggedIn = c.loggedIn;
        backend.functions["DeleteAccount"] = [answer = c.answer](const std::string&) { return answer; };
        int successes = 0;
        std::vector<std::string> failures;
        ProfileRemote().DeleteAccount(
            "AAAAAAAAAAAAAAAA", [&] { ++successes; }, [&](const std::string& e) { failures.push_back(e); });
        EXPECT_EQ(successes, c.succeeds ? 1 : 0);
        // Exactly one of the two callbacks runs, and it runs once.
        EXPECT_EQ(failures.size(), c.succeeds ? 0u : 1u);
        EXPECT_EQ(vb::StoredSettings::HasKey("entitydata"), !c.wiped);
        EXPECT_EQ(backend.Count("DeleteAccount"), c.sent ? 1 : 0);
        // Stored credentials are forgotten only together with the save, so a failed deletion
        // leaves the player able to sign in again.
        EXPECT_EQ(backend.Count("ForgetAllCredentials"), c.wiped ? 1 : 0);
        if (!c.loggedIn) {
            EXPECT_EQ(failures.at(0), cMustBeLoggedIn);
        }
    }
}

TEST(ProfileRemoteTest, ANameChangeSetsTheBackendNameThenTellsTheGameFunctions) {
    FakeGameBackend backend;
    backend.Install();
    std::string sent;
    backend.functions["UpdateDisplayName"] = [&](const std::string& params) {
        sent = params;
        return FakeGameBackend::Answer::Ok(R"({"success": true})");
    };
    int successes = 0;
    ProfileRemote().UpdateDisplayNameRemote("Flipper", [&] { ++successes; }, nullptr);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(backend.Count("UpdateUserTitleDisplayName Flipper"), 1);
    // The function receives its parameters as JSON text, so the name is parsed out of it instead
    // of comparing the whole string.
    EXPECT_EQ(vb::Json::parse(sent).value("newDisplayName", ""), "Flipper");

    // The backend refusing the name: the function is not called.
    backend.failing["UpdateUserTitleDisplayName"] = {BackendErrorCode::NameNotAvailable, "taken"};
    std::optional<PellowError> error;
    ProfileRemote().UpdateDisplayNameRemote("Flipper", nullptr, [&](const PellowError& e) { error = e; });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->BackendErrorCode, BackendErrorCode::NameNotAvailable);
    // The log covers the whole test, so a count still at 1 is the call from the first, successful
    // change.
    EXPECT_EQ(backend.Count("UpdateDisplayName "), 1);

    // Logged out: nothing is sent.
    backend.failing.clear();
    // The scripted refusal was cleared just before, so the error below can come only from being
    // logged out.
    backend.loggedIn = false;
    // Earlier calls are already in the log, so the check compares with this count and not with
    // zero.
    const int asked = backend.Count("UpdateUserTitleDisplayName");
    error.reset();
    ProfileRemote().UpdateDisplayNameRemote("Flipper", nullptr, [&](const PellowError& e) { error = e; });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->PellowErrorCode, PellowErrorCode::Unknown);
    EXPECT_EQ(error->ErrorMessage.value_or(""), cMustBeLoggedIn);
    EXPECT_EQ(backend.Count("UpdateUserTitleDisplayName"), asked);
}

}  // namespace
}  // namespace Pellow::test
