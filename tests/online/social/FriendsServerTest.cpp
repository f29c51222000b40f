/*
 * Plays a friendship between two accounts against a backend server held by the fixture, checking
 * each step from both sides. Player A acts through the game's own friends list, profile and
 * messaging services, while player B's calls go straight to the server. Answers arrive
 * asynchronously, so Run, Refresh and Pump step the engine until a callback has run. The steps of
 * the long test build on each other, since each starts from the server state the one before left
 * behind. Its last part reads the server's database file to see what was stored.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/StoredSettings.h"
#include "engine/web/WebClient.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "hosted/HttpGameBackend.h"
#include "online/backend/PellowProfile.h"
#include "online/backend/ProfileService.h"
#include "online/messaging/MessagingService.h"
#include "online/messaging/SharedMessagingUtils.h"
#include "tests/server/ServerProcess.h"
#include "tests/support/BackendServer.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {
namespace {

using velbrook::server::testing::Api;
using velbrook::server::testing::Player;

// Player A is the game (its profile service and friends list over the HTTP backend client); player B
// is a plain HTTP client of the same server.
class FriendsServerTest : public vb::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        vb::StoredSettings::UseInMemory();
        game = std::make_unique<vb::hosted::HttpGameBackend>(server.Url());
        vb::hosted::GameBackend::SetInstance(game.get());
        bool done = false;
        game->LoginWithDevice(
            "friends-device-a-000000000000000", true,
            [&](const vb::hosted::LoginResult& r) {
                // PlayFabId goes in as the master id and EntityId as the title id; the master id
                // is read back into `a` below.
                ClientPlayerInfo::SetPlayerIDsFromRemote(r.PlayFabId, r.EntityId);
                done = true;
            },
            [&](const auto&) { done = true; });
        // Both callbacks set `done`, so a refused login ends the wait as well; the IsLoggedIn
        // check that follows tells the two apart.
        ASSERT_TRUE(vb::test::PumpUntil([&] { return done; }));
        ASSERT_TRUE(game->IsLoggedIn());
        a = ClientPlayerInfo::MasterPlayerID();
        api = std::make_unique<Api>(Port());
        b = api->Login("friends-device-b-000000000000000");
        ASSERT_FALSE(b.Token.empty());
        auto* services = vb::GameObject::Create("Services");
        profile = services->AddComponent<ProfileService>();
        messaging = services->AddComponent<MessagingService>();
        vb::Engine::StepFrames(1);
    }
    void TearDown() override {
        // The order matters: the shared instance is cleared first, then open requests get up to
        // five seconds, finished ones are delivered and the rest cancelled. Only after that is the
        // client destroyed, because callbacks may still refer to it or to the services.
        vb::hosted::GameBackend::SetInstance(nullptr);
        vb::WebClient::WaitAll(5.0f);
        vb::WebClient::DeliverFinished();
        vb::WebClient::CancelAll();
        vb::Engine::Reset();
        game.reset();
        // Default headers are static state of the web client and would otherwise stay set for the
        // next test.
        vb::WebClient::ClearDefaultHeaders();
        ClientPlayerInfo::SetPlayerIDsFromRemote(std::string(ClientPlayerInfo::cOfflineMasterPlayerID),
                                                 std::string(ClientPlayerInfo::cOfflineTitlePlayerID));
        EngineFixture::TearDown();
    }
    // Searching from the end skips the colon after the scheme. A URL ending in ":8080" gives 8080.
    int Port() const { return std::stoi(server.Url().substr(server.Url().rfind(':') + 1)); }
    ClientPlayerFriends& Friends() { return profile->ClientPlayerFriends(); }

    // Waits for the request's answer: "ok" or the failure's game (else backend) code.
    template <typename Op>
    std::string Run(Op op) {
        std::string outcome;
        op([&] { outcome = "ok"; }, [&](const PellowError& e) {
            // The game code wins when it is set: with game code 5 the result is "5" whatever the
            // backend code says. With neither set, the result is the number of Success.
            outcome = std::to_string(e.PellowErrorCode ? static_cast<int>(*e.PellowErrorCode)
                                                       : static_cast<int>(e.BackendErrorCode.value_or(vb::hosted::BackendErrorCode::Success)));
        });
        // An empty outcome means no answer yet, which works because both callbacks write a
        // non-empty string.
        Pump([&] { return !outcome.empty(); });
        return outcome;
    }
    void Refresh() {
        bool done = false, ok = false;
        // Failure sets only `done`, so the wait ends either way and `ok` then decides.
        Friends().Refresh(false, [&] { done = ok = true; }, [&](auto) { done = true; });
        Pump([&] { return done; });
        ASSERT_TRUE(ok);
    }
    void Pump(const std::function<bool()>& done) {
        // Each poll also steps one frame, so the engine moves on while waiting. ASSERT_TRUE
        // returns from this helper only: when the wait fails, Run goes on and returns an empty
        // string, which matches no expected value.
        ASSERT_TRUE(vb::test::PumpUntil([&] {
            vb::Engine::StepFrames(1);
            return done();
        }));
    }
    // B's friends list as "masterId:tags".
    std::vector<std::string> ListOfB() {
        std::vector<std::string> out;
        for (auto& f : api->Friends(b)) {
            std::string tags;
            // Tags are joined without a separator, so a friend without tags reads as the id
            // followed by a bare colon.
            for (auto& t : f["Tags"]) tags += t.get<std::string>();
            out.push_back(f["FriendPlayFabId"].get<std::string>() + ":" + tags);
        }
        return out;
    }
    bool AHasFriendChannel() const {
        return messaging->FindChannel(SharedMessagingUtils::GetFriendChannelID(a, b.MasterId)) != nullptr;
    }

    // Declared first and so destroyed last, after both clients that talk to it.
    vb::test::BackendServer server;
    std::unique_ptr<vb::hosted::HttpGameBackend> game;
    std::unique_ptr<Api> api;
    std::string a;
    Player b;
    ProfileService* profile = nullptr;
    MessagingService* messaging = nullptr;
};

TEST_F(FriendsServerTest, RequestAcceptRemoveBlockAndReportBetweenTwoPlayers) {
    // A asks by B's master id.
    EXPECT_EQ(Run([&](auto ok, auto fail) { Friends().SendFriendRequest(b.MasterId, ok, fail); }), "ok");
    // Fetches the list again, so the checks below see what the server stored.
    Refresh();
    ASSERT_EQ(Friends().PendingFriendCount(), 1);
    EXPECT_EQ(Friends().PendingFriends()[0]->MasterPlayerID(), b.MasterId);
    EXPECT_EQ(Friends().PendingFriends()[0]->TitlePlayerID(), b.TitleId);
    EXPECT_EQ(ListOfB(), (std::vector<std::string>{a + ":unconfirmed"}));

    // B accepts: both friends, on one channel.
    EXPECT_EQ(Api::Code(api->Function(b, "AcceptFriendRequest", {{"friendPlayFabId", a}})), 0);
    // B accepted without A's client taking part, so A must refresh before its list can show the
    // new friend.
    Refresh();
    ASSERT_EQ(Friends().TotalFriends(), 1);
    // The friends map is keyed by title id, although the requests name players by master id.
    EXPECT_TRUE(Friends().Friends().count(b.TitleId));
    EXPECT_FALSE(Friends().HasPendingFriends());
    EXPECT_EQ(ListOfB(), (std::vector<std::string>{a + ":"}));
    EXPECT_TRUE(AHasFriendChannel());
    // The channel id must not depend on the order of the two players, or each side would look for
    // a different channel.
    EXPECT_EQ(SharedMessagingUtils::GetFriendChannelID(a, b.MasterId), SharedMessagingUtils::GetFriendChannelID(b.MasterId, a));

    // A removes B: both lists empty.
    EXPECT_EQ(Run([&](auto ok, auto fail) { Friends().RemoveFriend(b.MasterId, ok, fail); }), "ok");
    // Checked before and after the refresh: the local list drops B once the request succeeds, and
    // the server must agree.
    EXPECT_FALSE(Friends().HasFriends());
    Refresh();
    EXPECT_FALSE(Friends().HasFriends());
    EXPECT_TRUE(ListOfB().empty());
    EXPECT_FALSE(AHasFriendChannel());

    // Friends again, then A blocks B.
    EXPECT_EQ(Run([&](auto ok, auto fail) { Friends().SendFriendRequest(b.MasterId, ok, fail); }), "ok");
    EXPECT_EQ(Api::Code(api->Function(b, "AcceptFriendRequest", {{"friendPlayFabId", a}})), 0);
    Refresh();
    ASSERT_EQ(Friends().TotalFriends(), 1);
    // Looked up before the block, while the entry is still in the map; it is needed below to take
    // B out of the lists.
    auto friendB = Friends().Friends().at(b.TitleId);
    EXPECT_EQ(Run([&](auto ok, auto fail) { profile->BlockPlayer(b.MasterId, ok, fail); }), "ok");
    // The block is sent by the profile service, and this separate call clears the local friends
    // list.
    Friends().RemoveBlockedUserFromLists(*friendB);
    EXPECT_FALSE(Friends().HasFriends());
    EXPECT_FALSE(AHasFriendChannel());
    Refresh();  // the server ended the friendship too: no refresh brings B back
    EXPECT_FALSE(Friends().HasFriends());
    EXPECT_TRUE(ListOfB().empty());
    // The block holds in both directions: B's request to A and A's request to B both end with code
    // 5.
    EXPECT_EQ(Api::Code(api->Function(b, "SendFriendRequest", {{"friendPlayFabId", a}})), 5);
    EXPECT_EQ(Run([&](auto ok, auto fail) { Friends().SendFriendRequest(b.MasterId, ok, fail); }), "5");

    // A's report keeps its reason.
    std::string reported;
    // The failure callback here takes a bare backend code rather than a PellowError, so Run does
    // not fit.
    profile->ReportPlayer("rude in chat", b.MasterId, "Option2", [&] { reported = "ok"; },
                          [&](vb::hosted::BackendErrorCode c) { reported = std::to_string(int(c)); });
    Pump([&] { return !reported.empty(); });
    EXPECT_EQ(reported, "ok");
    sqlite3* db = nullptr;
    // Read-only mode keeps the check from changing the server's data, and a missing file fails
    // instead of being created.
    ASSERT_EQ(sqlite3_open_v2((server.Folder() + "/server.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* row = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT reporter, reportee, reason, comment FROM reports", -1, &row, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(row), SQLITE_ROW);
    // SQLite owns the returned text only until the statement moves on or is finalized, so it is
    // copied into a string.
    auto column = [&](int i) { return std::string(reinterpret_cast<const char*>(sqlite3_column_text(row, i))); };
    EXPECT_EQ(column(0), a);
    EXPECT_EQ(column(1), b.MasterId);
    EXPECT_EQ(column(2), "Option2");
    EXPECT_EQ(column(3), "rude in chat");
    // The statement has to be finalized first; sqlite3_close refuses to close a connection that
    // still has one open.
    sqlite3_finalize(row);
    sqlite3_close(db);
}

TEST_F(FriendsServerTest, AnOddPlayerIdIsSentAsTypedAndFindsNobody) {
    // One id is very long and the other holds quotes that have a meaning in JSON and SQL. Both
    // have to travel as plain text and end with the same code, 1001.
    for (const std::string& id : {std::string(300, 'Q'), std::string("\"A\" OR '1'='1")}) {
        SCOPED_TRACE(id.substr(0, 20));
        EXPECT_EQ(Run([&](auto ok, auto fail) { Friends().SendFriendRequest(id, ok, fail); }), "1001");
    }
}

}  // namespace
}  // namespace Pellow::test
