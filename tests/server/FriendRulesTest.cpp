/*
 * Checks the rules for friend requests, blocking, account deletion, display names, avatar
 * addresses and referrals against a running server. The fixture starts one server per test and
 * makes players on numbered devices; TagOf reads one player's friend list to tell how another
 * stands in it. Several tests run a table of rows, each with an input and the expected answer, and
 * after each row they read the state back, so that a refusal is also shown to have changed
 * nothing. The referral test stands apart from the fixture because it needs two server runs on the
 * same folder.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/server/ServerProcess.h"

namespace velbrook::server::testing {
namespace {

using json = nlohmann::json;

class ServerFriendRulesTest : public ::testing::Test {
protected:
    ServerProcess server;
    // Built from the port of the server declared above it; members are initialised in that order,
    // so the two cannot be swapped.
    Api api {server.Port()};
    // GoogleTest builds a new fixture for each test, so the count restarts and the first player of
    // a test is on "friend-rules-1".
    int devices = 0;
    Player NewPlayer() { return api.Login("friend-rules-" + std::to_string(++devices)); }
    // Gives "none" when other is not in owner's list, an empty string for an entry without tags,
    // which is a confirmed friend, and otherwise the first tag, such as "pending" or
    // "unconfirmed".
    std::string TagOf(const Player& owner, const Player& other) {
        for (auto& entry : api.Friends(owner))
            if (entry["FriendPlayFabId"] == other.MasterId) return entry["Tags"].empty() ? "" : entry["Tags"][0].get<std::string>();
        return "none";
    }
};

TEST_F(ServerFriendRulesTest, SendFriendRequestRefusesEachBrokenRuleAndFilesTheRequestBothWays) {
    struct Row {
        const char* name;
        std::function<std::string(const Player& a, const Player& b)> setUp;  // returns the id to ask for
        int code;
    };
    // Each row gets two new players, so no row depends on one before it. A block answers 5
    // whichever side set it.
    std::vector<Row> rows = {
        {"self", [](const Player& a, const Player&) { return a.MasterId; }, 7},
        {"unknown id", [](const Player&, const Player&) { return std::string("0123456789ABCDEF"); }, 1001},
        {"blocked by the other",
         [&](const Player& a, const Player& b) {
             api.Function(b, "BlockPlayer", {{"friendPlayFabId", a.MasterId}});
             return b.MasterId;
         },
         5},
        {"blocked by the sender",
         [&](const Player& a, const Player& b) {
             api.Function(a, "BlockPlayer", {{"friendPlayFabId", b.MasterId}});
             return b.MasterId;
         },
         5},
        {"already friends",
         [&](const Player& a, const Player& b) {
             api.MakeFriends(a, b);
             return b.MasterId;
         },
         6},
        {"already sent",
         [&](const Player& a, const Player& b) {
             api.Function(a, "SendFriendRequest", {{"friendPlayFabId", b.MasterId}});
             return b.MasterId;
         },
         13},
        {"list of 25",
         [&](const Player& a, const Player& b) {
             // Requests that nobody has answered count towards the limit: 25 of them are accepted
             // here, and the 26th, to b, is refused with 2.
             for (int i = 0; i < 25; ++i)
                 EXPECT_EQ(Api::Code(api.Function(a, "SendFriendRequest", {{"friendPlayFabId", NewPlayer().MasterId}})), 0);
             return b.MasterId;
         },
         2},
        {"success", [](const Player&, const Player& b) { return b.MasterId; }, 0},
    };
    for (auto& row : rows) {
        auto a = NewPlayer(), b = NewPlayer();
        std::string target = row.setUp(a, b);
        // Read after setUp, since some rows already leave an entry: "already sent" gives "pending"
        // here and "already friends" gives an empty tag. A refused request must keep exactly that.
        std::string before = TagOf(a, b);
        auto reply = api.Function(a, "SendFriendRequest", {{"friendPlayFabId", target}});
        EXPECT_EQ(Api::Code(reply), row.code) << row.name << ": " << reply.dump();
        if (row.code == 0) {
            // One request files two entries, "pending" with the sender and "unconfirmed" with the
            // receiver.
            EXPECT_EQ(TagOf(a, b), "pending");
            EXPECT_EQ(TagOf(b, a), "unconfirmed");
        } else {
            EXPECT_EQ(TagOf(a, b), before) << row.name;
            // Broken friend rules carry no playFabErrorCode; only the unknown id, 1001, may have
            // one. Indexing a missing key yields null, so a reply without the field passes too.
            EXPECT_TRUE(reply["playFabErrorCode"].is_null() || row.code == 1001) << row.name;
        }
    }
}

TEST_F(ServerFriendRulesTest, AnswersToARequestNeedTheRequest) {
    auto a = NewPlayer(), b = NewPlayer(), c = NewPlayer();
    // Nothing was sent: accept, reject, retract and remove all refuse and change nothing.
    for (const char* name : {"AcceptFriendRequest", "RejectFriendRequest", "RetractFriendRequest", "RemoveFriend"})
        EXPECT_EQ(Api::Code(api.Function(a, name, {{"friendPlayFabId", b.MasterId}})), 1) << name;
    EXPECT_EQ(api.Friends(a).size(), 0u);

    api.Function(a, "SendFriendRequest", {{"friendPlayFabId", b.MasterId}});
    // The sender cannot accept their own request.
    EXPECT_EQ(Api::Code(api.Function(a, "AcceptFriendRequest", {{"friendPlayFabId", b.MasterId}})), 1);
    EXPECT_EQ(Api::Code(api.Function(b, "AcceptFriendRequest", {{"friendPlayFabId", a.MasterId}})), 0);
    // An accepted request loses its tag on both sides, and the entry itself stays.
    EXPECT_EQ(TagOf(a, b), "");
    EXPECT_EQ(TagOf(b, a), "");
    EXPECT_EQ(Api::Code(api.Function(b, "RemoveFriend", {{"friendPlayFabId", a.MasterId}})), 0);
    // b did the removing, yet a's entry is gone as well.
    EXPECT_EQ(TagOf(a, b), "none");

    api.Function(a, "SendFriendRequest", {{"friendPlayFabId", c.MasterId}});
    EXPECT_EQ(Api::Code(api.Function(c, "RejectFriendRequest", {{"friendPlayFabId", a.MasterId}})), 0);
    EXPECT_EQ(TagOf(a, c), "none");
    // A rejected request leaves nothing behind, so the same request can be sent again. Retracting
    // it answers 0, which it would not do without a request, as the loop above shows.
    api.Function(a, "SendFriendRequest", {{"friendPlayFabId", c.MasterId}});
    EXPECT_EQ(Api::Code(api.Function(a, "RetractFriendRequest", {{"friendPlayFabId", c.MasterId}})), 0);
    EXPECT_EQ(TagOf(c, a), "none");
}

TEST_F(ServerFriendRulesTest, BlockPlayerListsTheIdAndEndsTheFriendship) {
    auto a = NewPlayer(), b = NewPlayer(), c = NewPlayer();
    api.MakeFriends(a, b);
    api.Function(a, "SendFriendRequest", {{"friendPlayFabId", c.MasterId}});
    EXPECT_EQ(Api::Code(api.Function(a, "BlockPlayer", {{"friendPlayFabId", b.MasterId}})), 0);
    EXPECT_EQ(Api::Code(api.Function(a, "BlockPlayer", {{"friendPlayFabId", c.MasterId}})), 0);
    // Blocking c a second time also answers 0, and the list below still names c once.
    EXPECT_EQ(Api::Code(api.Function(a, "BlockPlayer", {{"friendPlayFabId", c.MasterId}})), 0);
    auto data = api.Post("/v1/player/read-only-data/get", json::object(), a.Token).Body["data"];
    // The ids are joined by a comma in the order they were blocked.
    EXPECT_EQ(data["blocked-players"]["Value"], b.MasterId + "," + c.MasterId);
    EXPECT_EQ(TagOf(a, b), "none");
    EXPECT_EQ(TagOf(b, a), "none");
    // c only had an unanswered request from a, and the block removes that entry too.
    EXPECT_EQ(TagOf(c, a), "none");
    EXPECT_EQ(Api::Code(api.Function(b, "SendFriendRequest", {{"friendPlayFabId", a.MasterId}})), 5);
    EXPECT_EQ(Api::Code(api.Function(a, "BlockPlayer", {{"friendPlayFabId", "0123456789ABCDEF"}})), 1001);
}

TEST_F(ServerFriendRulesTest, DeleteAccountNamingAnotherPlayerDeletesTheCallerOnly) {
    // The declarations run from left to right, so a is on "friend-rules-1" and b on
    // "friend-rules-2"; the logins below rely on this.
    auto a = NewPlayer(), b = NewPlayer();
    api.MakeFriends(a, b);
    // The request names b, but the account that goes is the one whose token made the call.
    EXPECT_EQ(Api::Code(api.Function(a, "DeleteAccount", {{"friendPlayFabId", b.MasterId}})), 0);
    EXPECT_EQ(api.Post("/v1/player/combined-info", json::object(), a.Token).Status, 401);
    // Without "createAccount" the login cannot make a new account, so 404 shows that a's device is
    // no longer known.
    EXPECT_EQ(api.Post("/v1/login", {{"deviceId", "friend-rules-1"}}).Status, 404);
    auto info = api.Post("/v1/player/combined-info", json::object(), b.Token);
    ASSERT_EQ(info.Status, 200);
    EXPECT_EQ(info.Body["infoResultPayload"]["AccountInfo"]["PlayFabId"], b.MasterId);
    EXPECT_EQ(api.Friends(b).size(), 0u);
    EXPECT_EQ(api.Login("friend-rules-2", false).MasterId, b.MasterId);
}

TEST_F(ServerFriendRulesTest, DisplayNamesFollowTheNameRules) {
    struct Row {
        const char* name;
        bool allowed;
    };
    // Lengths count UTF-16 units; every unit a letter or a decimal digit.
    std::vector<Row> rows = {{"ab", false},          {"abc", true},           {"Abcdefghijk", true},
                             {"Abcdefghijkl", false}, {"ab c", false},         {"Zo\xc3\xab", true},
                             {"ab\xf0\x9f\x98\x80", false}, {"ab1", true},    {"a-b-c", false},
                             {"\xe5\x90\x8d\xe5\x89\x8d\xe5\xad\x97", true}, {"<b>x</b>", false}};
    auto a = NewPlayer();
    // Starts empty because the first row is refused, so a player who never had a name must show an
    // empty one.
    std::string current;
    for (auto& row : rows) {
        auto reply = api.Function(a, "UpdateDisplayName", {{"newDisplayName", row.name}});
        EXPECT_EQ(reply["success"].get<bool>(), row.allowed) << row.name;
        if (row.allowed) current = row.name;
        auto info = api.Post("/v1/account/info", json::object(), a.Token).Body;
        EXPECT_EQ(info["accountInfo"]["TitleInfo"]["DisplayName"], current) << row.name;
    }
    // A name another player holds is refused.
    auto b = NewPlayer();
    // The last allowed row is the name that a still holds.
    EXPECT_EQ(Api::Code(api.Function(b, "UpdateDisplayName", {{"newDisplayName", current}})), 1058);
}

TEST_F(ServerFriendRulesTest, AvatarAddressesAreEmptyOrShortHttps) {
    struct Row {
        std::string url;
        bool allowed;
    };
    std::vector<Row> rows = {{"https://pictures.example/me.png", true},
                             {"", true},
                             {"http://pictures.example/me.png", false},
                             {"file:///etc/passwd", false},
                             {"https://", false},
                             {"https://a b", false},
                             {"https://" + std::string(504, 'a'), true},
                             {"https://" + std::string(505, 'a'), false}};
    auto a = NewPlayer();
    std::string current;
    for (auto& row : rows) {
        auto reply = api.Function(a, "UpdateAvatarURL", {{"newAvatarURL", row.url}});
        EXPECT_EQ(reply["success"].get<bool>(), row.allowed) << row.url.substr(0, 40);
        if (row.allowed) current = row.url;
        auto profile = api.Post("/v1/entity/profile", {{"entity", {{"id", a.TitleId}}}}, a.Token).Body["profile"];
        EXPECT_EQ(profile["AvatarUrl"], current);
        // The address is kept in two places that must agree, the profile's AvatarUrl and the
        // AvatarURL inside the JSON text of the readonly object.
        auto readonly = json::parse(profile["Objects"]["readonly"]["EscapedDataObject"].get<std::string>());
        EXPECT_EQ(readonly["AvatarURL"], current);
    }
}

TEST_F(ServerFriendRulesTest, OnlyTheServerWritesReadOnlyRecords) {
    auto a = NewPlayer();
    auto before = api.Post("/v1/entity/objects/get", json::object(), a.Token).Body["objects"];
    auto forged = api.Post("/v1/entity/objects/set",
                           {{"objects", {{{"objectName", "readonly"}, {"escapedDataObject", "{\"PlayerLevel\":99}"}}}}},
                           a.Token);
    EXPECT_EQ(forged.Status, 403);
    // The answer alone would not show that nothing was written, so the objects are compared with
    // those read before.
    EXPECT_EQ(api.Post("/v1/entity/objects/get", json::object(), a.Token).Body["objects"], before);
    EXPECT_EQ(api.Post("/v1/player/user-data/update", {{"data", {{"blocked-players", ""}}}}, a.Token).Status, 403);
    // "data" is a key a player may write, but the unknown "x" beside it refuses the whole update.
    // The empty record read next shows that "data" was not stored on its own.
    EXPECT_EQ(api.Post("/v1/player/user-data/update", {{"data", {{"data", "{}"}, {"x", "1"}}}}, a.Token).Status, 403);
    EXPECT_TRUE(api.Post("/v1/player/user-data/get", json::object(), a.Token).Body["data"].empty());
}

TEST(ServerReferralTest, ReferralFunctionsNeedAGivenReferralAndPayOnce) {
    std::string folder;
    Player r, x, stranger;
    {
        // The referral option needs master ids, which exist only after a login. This run makes the
        // players, and the block ends it before the second server opens the same folder. The
        // players live outside the block because their tokens are used again.
        ServerProcess first;
        folder = first.KeepFolder();
        Api api(first.Port());
        r = api.Login("referrer");
        x = api.Login("referred");
        stranger = api.Login("stranger");
    }
    ServerProcess server({"--referral", r.MasterId + ":" + x.MasterId}, folder);
    server.OwnFolder();
    Api api(server.Port());
    // get<int> throws on a missing value, so this also relies on the inventory listing HC for a
    // player who has none.
    auto hc = [&](const Player& p) {
        return api.Post("/v1/player/inventory", json::object(), p.Token).Body["virtualCurrency"]["HC"].get<int>();
    };
    EXPECT_EQ(Api::Code(api.Function(stranger, "ClaimReferalReward", {{"referedPlayerID", x.MasterId}})), 1);
    // A referral has a direction: x was referred by r and cannot claim for r.
    EXPECT_EQ(Api::Code(api.Function(x, "ClaimReferalReward", {{"referedPlayerID", r.MasterId}})), 1);
    EXPECT_EQ(Api::Code(api.Function(stranger, "AddTwoFriendsOnReferral", {{"friendPlayFabId", x.MasterId}})), 1);
    EXPECT_EQ(hc(stranger), 0);

    auto claim = api.Function(r, "ClaimReferalReward", {{"referedPlayerID", x.MasterId}});
    EXPECT_EQ(Api::Code(claim), 0);
    EXPECT_EQ(claim["hardCurrencyAwarded"], 50);
    EXPECT_EQ(hc(r), 50);
    // The second claim answers 9, not the 1 of a referral that was never given, and pays nothing.
    EXPECT_EQ(Api::Code(api.Function(r, "ClaimReferalReward", {{"referedPlayerID", x.MasterId}})), 9);
    EXPECT_EQ(hc(r), 50);

    EXPECT_EQ(Api::Code(api.Function(x, "AddTwoFriendsOnReferral", {{"friendPlayFabId", r.MasterId}})), 0);
    EXPECT_EQ(api.Friends(r).size(), 1u);
    EXPECT_EQ(api.Function(r, "RemoveFriend", {{"friendPlayFabId", x.MasterId}})["success"], true);
    // The referral makes the friendship once. After r has ended it, the same call answers 9 and
    // does not bring it back.
    EXPECT_EQ(Api::Code(api.Function(x, "AddTwoFriendsOnReferral", {{"friendPlayFabId", r.MasterId}})), 9);
    EXPECT_EQ(api.Friends(r).size(), 0u);
}

}  // namespace
}  // namespace velbrook::server::testing
