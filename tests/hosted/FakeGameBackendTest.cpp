/*
 * Checks a game backend that answers requests from its own state: refusals when logged out,
 * unlocking containers, held answers, being the global instance, and profile objects. Each test
 * makes its own backend and sends it requests, mostly with callbacks that record the outcome, then
 * compares that with what the backend reports about itself.
 */
#include "hosted/FakeGameBackend.h"

#include <gtest/gtest.h>

namespace vb::hosted {
namespace {

TEST(FakeGameBackendTest, LoggedOutEveryRequestFailsWithNotLoggedIn) {
    FakeGameBackend backend;
    backend.loggedIn = false;
    backend.HoldAnswers(true);  // refusals are not held
    std::vector<BackendErrorCode> errors;
    auto fail = [&](const BackendError& e) { errors.push_back(e.Error); };
    int successes = 0;
    backend.GetTitleData([&](const auto&) { ++successes; }, fail);
    backend.ExecuteFunction("", "Anything", "{}", [&](const auto&) { ++successes; }, fail);
    backend.GetUserInventory([&](const auto&) { ++successes; }, fail);
    backend.UnlockContainerItem("box", [&](const auto&) { ++successes; }, fail);
    EXPECT_EQ(successes, 0);
    // Nothing releases held answers in this test, so the four errors can only have arrived inside
    // the calls themselves.
    EXPECT_EQ(errors, std::vector<BackendErrorCode>(4, BackendErrorCode::NotLoggedIn));
    EXPECT_EQ(backend.HeldCount(), 0u);
}

TEST(FakeGameBackendTest, UnlockingAContainerUsesOneUpAndGrantsItsContents) {
    FakeGameBackend backend;
    // Two containers share one item id; the returned instance id picks out exactly this one.
    const std::string first = backend.GrantItem("pinata_small", "Container");
    backend.GrantItem("pinata_small", "Container");
    ItemInstance hat;
    hat.ItemId = "hat";
    // Both hats are the same template without an instance id, so the grant has to give each its
    // own, as checked below.
    backend.containerContents["pinata_small"] = {hat, hat};

    struct Case {
        std::string unlock;
        bool succeeds;
        int pinatasLeft, hats;
    };
    // The cases run in order on one backend, each starting from what the last one left: containers
    // go 2, 1, 0, 0 and hats 0, 2, 4, 4.
    const std::vector<Case> cases = {
        {first, true, 1, 2},            // by instance id
        {"pinata_small", true, 0, 4},   // by item id
        {"pinata_small", false, 0, 4},  // none left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unlock);
        std::vector<ItemInstance> granted;
        bool failed = false;
        // Only ItemNotFound sets the flag, so a failure for another reason does not satisfy the
        // last case.
        backend.UnlockContainerItem(c.unlock, [&](const auto& items) { granted = items; },
                                    [&](const BackendError& e) { failed = e.Error == BackendErrorCode::ItemNotFound; });
        EXPECT_EQ(failed, !c.succeeds);
        EXPECT_EQ(granted.size(), c.succeeds ? 2u : 0u);
        if (c.succeeds) {
            EXPECT_NE(granted[0].ItemInstanceId, granted[1].ItemInstanceId);
        }
        EXPECT_EQ(backend.CountOwned("pinata_small"), c.pinatasLeft);
        EXPECT_EQ(backend.CountOwned("hat"), c.hats);
    }
}

TEST(FakeGameBackendTest, HeldAnswersWaitAndAreDeliveredOrFailedByName) {
    FakeGameBackend backend;
    backend.HoldAnswers(true);
    int calls = 0;
    // The parameters are pasted into the JSON unquoted, so the call with 2 answers Echo 2 and the
    // result shows which request was served.
    backend.functions["Claim"] = [&](const std::string& parameters) {
        ++calls;
        return FakeGameBackend::Answer::Ok(R"({"Success":true,"Echo":)" + parameters + "}");
    };
    std::vector<std::string> results, errors;
    auto ok = [&](const GameBackend::FunctionResult& r) { results.push_back(r.Result); };
    auto fail = [&](const BackendError& e) { errors.push_back(e.GenerateErrorReport()); };
    backend.ExecuteFunction("", "Claim", "1", ok, fail);
    backend.ExecuteFunction("", "Claim", "2", ok, fail);
    backend.ExecuteFunction("", "Missing", "3", ok, fail);
    EXPECT_EQ(calls, 0);  // answers are worked out on delivery
    EXPECT_FALSE(backend.Succeed("Other"));
    // This fails the oldest held Claim, the one with parameter 1. Its function never runs, which
    // is why calls is 1 after the release and only Echo 2 comes back.
    EXPECT_TRUE(backend.Fail("Claim", "refused"));
    backend.ReleaseAll();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(results, std::vector<std::string>{R"({"Success":true,"Echo":2})"});
    // The refusal comes first because Fail delivers it before ReleaseAll reaches the name that has
    // no function.
    EXPECT_EQ(errors, (std::vector<std::string>{"CloudScriptError: refused", "CloudScriptError: no such function"}));
    // Count includes the failed request, since it counts requests made, while the local calls
    // counts runs of the function.
    EXPECT_EQ(backend.Count("Claim"), 2);
    EXPECT_EQ(backend.calls.back(), "Missing 3");
}

TEST(FakeGameBackendTest, InstalledWhileItLives) {
    {
        // The inner block ends the backend's life, and with it the installation: afterwards the
        // global instance is one that is not logged in.
        FakeGameBackend backend;
        backend.Install();
        EXPECT_EQ(&GameBackend::Instance(), &backend);
        EXPECT_TRUE(GameBackend::Instance().IsLoggedIn());
    }
    EXPECT_FALSE(GameBackend::Instance().IsLoggedIn());
}

TEST(FakeGameBackendTest, ObjectsSetAreInTheProfileRead) {
    FakeGameBackend backend;
    backend.SetObject("player", "title_player_account", {"ReadOnlyPlayerData", "{}"}, nullptr, nullptr);
    EntityProfile read;
    // Answers are not held here, so both requests finish inside their calls and read is filled
    // before the checks.
    backend.GetEntityProfile("player", "title_player_account", [&](const EntityProfile& p) { read = p; }, nullptr);
    ASSERT_TRUE(read.Objects.has_value());
    EXPECT_EQ(read.Objects->at("ReadOnlyPlayerData").EscapedDataObject, "{}");
    EXPECT_EQ(read.EntityType, "title_player_account");
}

}  // namespace
}  // namespace vb::hosted
