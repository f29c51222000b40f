/*
 * Checks the clan rules end to end: every test logs in new players on a server started for it,
 * calls game functions such as ClanCreated and JoinClan over HTTP, and reads the result back
 * through the group endpoints. A refusal is therefore judged twice in most tests, by the reply's
 * code and by the stored clan having stayed the same. State builds up within a test, so the order
 * of calls inside one matters, while separate tests share nothing.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/server/ServerProcess.h"

namespace velbrook::server::testing {
namespace {

using json = nlohmann::json;

class ServerClanRulesTest : public ::testing::Test {
protected:
    // Must stay declared before api, whose initializer asks it for the port; members are built in
    // declaration order and destroyed in reverse, so the client also goes before the server.
    ServerProcess server;
    Api api {server.Port()};
    int devices = 0;
    // The counter gives each call a device id of its own (clan-rules-1, clan-rules-2 and so on),
    // so each call logs in a different player.
    Player NewPlayer() { return api.Login("clan-rules-" + std::to_string(++devices)); }
    std::string CreateClan(const Player& owner, json params) {
        // Fills in a name only when the caller gave none. params is a copy, so the caller's object
        // stays as it was.
        params["clanName"] = params.value("clanName", std::string("Hoopers"));
        auto reply = api.Function(owner, "ClanCreated", params);
        // A refused creation is reported but does not stop the test; the caller then gets an empty
        // id if the reply has no data.
        EXPECT_EQ(Api::Code(reply), 0) << reply.dump();
        return reply.value("data", std::string());
    }
    json Group(const Player& asker, const std::string& clanId) {
        return api.Post("/v1/group/get", {{"group", {{"id", clanId}}}}, asker.Token).Body;
    }
    json Members(const Player& asker, const std::string& clanId) {
        return api.Post("/v1/group/members", {{"sharedGroupId", clanId}}, asker.Token).Body["Members"];
    }
};

TEST_F(ServerClanRulesTest, ClanCreatedKeepsTypeAndLevelAndMakesTheCreatorTheFirstMember) {
    auto owner = NewPlayer();
    std::string clanId = CreateClan(owner, {{"description", "d"}, {"badgeID", "badge_default"}, {"language", "en"},
                                            {"clanType", "OnApplication"}, {"requiredLevel", 4}});
    EXPECT_EQ(clanId.size(), 16u);
    auto group = Group(owner, clanId);
    EXPECT_EQ(group["ClanType"], "OnApplication");
    EXPECT_EQ(group["RequiredLevel"], 4);
    EXPECT_EQ(group["MemberCount"], 1);
    // Comparing the whole array checks count, content and order at once.
    EXPECT_EQ(Members(owner, clanId), json::array({owner.TitleId}));
    auto memberships = api.Post("/v1/group/memberships", json::object(), owner.Token).Body["Groups"];
    ASSERT_EQ(memberships.size(), 1u);
    EXPECT_EQ(memberships[0]["Group"]["Id"], clanId);
    // One clan at a time.
    EXPECT_EQ(Api::Code(api.Function(owner, "ClanCreated", {{"clanName", "Second"}})), 1);
}

TEST_F(ServerClanRulesTest, JoinClanNeedsRoomAnOpenClanAndTheLevel) {
    struct Row {
        const char* name;
        // A function rather than an id, so each clan is created only when its row runs.
        std::function<std::string()> clan;
        bool joins;
    };
    std::vector<Row> rows = {
        {"unknown clan", [] { return std::string("0123456789ABCDEF"); }, false},
        {"private", [&] { return CreateClan(NewPlayer(), {{"clanType", "Private"}}); }, false},
        {"on application", [&] { return CreateClan(NewPlayer(), {{"clanType", "OnApplication"}}); }, false},
        {"level above the joiner's", [&] { return CreateClan(NewPlayer(), {{"requiredLevel", 2}}); }, false},
        {"full at 25",
         [&] {
             std::string id = CreateClan(NewPlayer(), json::object());
             // The creator is already a member, so 24 joins bring the clan to 25 and the row's own
             // joiner would be the 26th.
             for (int i = 0; i < 24; ++i)
                 EXPECT_EQ(Api::Code(api.Function(NewPlayer(), "JoinClan", {{"clanID", id}})), 0);
             return id;
         },
         false},
        {"open with room", [&] { return CreateClan(NewPlayer(), {{"requiredLevel", 1}}); }, true},
    };
    for (auto& row : rows) {
        std::string clanId = row.clan();
        // Snapshot taken before the attempt. On a refusal the whole reply must match it, which for
        // the unknown clan means the same error body twice.
        auto before = Group(NewPlayer(), clanId);
        auto joiner = NewPlayer();
        auto reply = api.Function(joiner, "JoinClan", {{"clanID", clanId}});
        EXPECT_EQ(reply["success"].get<bool>(), row.joins) << row.name << ": " << reply.dump();
        if (row.joins) {
            EXPECT_EQ(Group(joiner, clanId)["MemberCount"], before["MemberCount"].get<int>() + 1) << row.name;
            // A new member is expected at the end of the list, after those who joined earlier.
            EXPECT_EQ(Members(joiner, clanId).back(), joiner.TitleId);
        } else {
            EXPECT_EQ(Group(joiner, clanId), before) << row.name;
            EXPECT_EQ(Api::Code(reply), 1) << row.name;
        }
    }
}

TEST_F(ServerClanRulesTest, TheGamesTypeNumbersAndLevelsDecideWhoJoins) {
    // The game sends its type as 0 Open, 1 OnApplication, 2 Private, and a level of 0 to 10.
    struct Row {
        // Held as json so that one table can carry numbers as well as the text "Closed".
        json type;
        json level;
        const char* kept;  // nullptr: refused at creation
        bool joins;
    };
    // The rows sit on both sides of each limit: a new player gets into a clan asking for level 1
    // but not 2, level 10 can be stored but 11 and -1 cannot, and types 3 and -1 lie just outside
    // 0 to 2.
    const Row rows[] = {
        {0, 0, "Open", true},          {1, 0, "OnApplication", false}, {2, 0, "Private", false},
        {0, 1, "Open", true},          {0, 2, "Open", false},          {0, 10, "Open", false},
        {3, 0, nullptr, false},        {-1, 0, nullptr, false},        {0, 11, nullptr, false},
        {0, -1, nullptr, false},       {"Closed", 0, nullptr, false},
    };
    for (const Row& row : rows) {
        const std::string label = row.type.dump() + "/" + row.level.dump();
        // A new owner for each row, since a player who already has a clan could not create the
        // next one.
        auto owner = NewPlayer();
        auto created = api.Function(owner, "ClanCreated", {{"clanName", "Typed"}, {"clanType", row.type}, {"requiredLevel", row.level}});
        if (!row.kept) {
            EXPECT_EQ(Api::Code(created), 1) << label;
            // A refused creation must not leave its caller in a half-made clan.
            EXPECT_TRUE(api.Post("/v1/group/memberships", json::object(), owner.Token).Body["Groups"].empty()) << label;
            continue;
        }
        ASSERT_EQ(Api::Code(created), 0) << label << ": " << created.dump();
        const std::string clanId = created["data"].get<std::string>();
        EXPECT_EQ(Group(owner, clanId)["ClanType"], row.kept) << label;
        EXPECT_EQ(Group(owner, clanId)["RequiredLevel"], row.level) << label;
        auto joined = api.Function(NewPlayer(), "JoinClan", {{"clanID", clanId}});
        EXPECT_EQ(Api::Code(joined), row.joins ? 0 : 1) << label;
        // The creator counts as one, so a successful join gives 2 and a refused one leaves 1.
        EXPECT_EQ(Group(owner, clanId)["MemberCount"], row.joins ? 2 : 1) << label;
    }
}

TEST_F(ServerClanRulesTest, LeaveClanNeedsMembershipAndTheLastToLeaveEndsTheClan) {
    auto owner = NewPlayer(), member = NewPlayer(), stranger = NewPlayer();
    std::string clanId = CreateClan(owner, json::object());
    // The reply is not checked here; the member list compared below shows whether the join worked.
    api.Function(member, "JoinClan", {{"clanID", clanId}});
    // Gives the stranger a clan, so the refusals below cover a caller with no clan and one who
    // belongs to a different clan.
    std::string otherClan = CreateClan(stranger, {{"clanName", "Other"}});
    // A stranger, and a member naming another clan, change nothing.
    EXPECT_EQ(Api::Code(api.Function(NewPlayer(), "LeaveClan", {{"clanID", clanId}})), 1);
    EXPECT_EQ(Api::Code(api.Function(stranger, "LeaveClan", {{"clanID", clanId}})), 1);
    EXPECT_EQ(Api::Code(api.Function(member, "LeaveClan", {{"clanID", otherClan}})), 1);
    EXPECT_EQ(Members(owner, clanId), json::array({owner.TitleId, member.TitleId}));
    EXPECT_EQ(Group(owner, otherClan)["MemberCount"], 1);

    EXPECT_EQ(Api::Code(api.Function(member, "LeaveClan", {{"clanID", clanId}})), 0);
    EXPECT_EQ(Members(owner, clanId), json::array({owner.TitleId}));
    // The member has already left, so the owner is the last one out and the lookup that follows
    // must find no clan.
    EXPECT_EQ(Api::Code(api.Function(owner, "LeaveClan", {{"clanID", clanId}})), 0);
    EXPECT_EQ(api.Post("/v1/group/get", {{"group", {{"id", clanId}}}}, owner.Token).Status, 404);
}

TEST_F(ServerClanRulesTest, SuggestionsGiveTenWithRoomTheCallersLanguageFirstThenMostMembers) {
    std::vector<std::pair<std::string, int>> clans;  // id, members
    auto make = [&](const std::string& language, int members) {
        std::string id = CreateClan(NewPlayer(), {{"language", language}, {"clanName", language + std::to_string(members)}});
        // Starts at 1 because the creator is the first member: make("de", 3) adds two players.
        for (int i = 1; i < members; ++i) api.Function(NewPlayer(), "JoinClan", {{"clanID", id}});
        return id;
    };
    std::string full = make("de", 25);
    std::string german3 = make("de", 3);
    std::string english1 = make("en", 1);
    std::string english2 = make("en", 2);
    std::vector<std::string> germanSmall;
    // With the three clans above that have room, this makes 12 candidates, so the limit of ten has
    // to cut some.
    for (int i = 0; i < 9; ++i) germanSmall.push_back(make("de", 1));
    auto asker = NewPlayer();
    auto reply = api.Function(asker, "GetSuggestedClans", {{"continentCode", "NA"}, {"countryCode", "US"}, {"language", "en"}});
    ASSERT_EQ(Api::Code(reply), 0);
    // The function returns its list as JSON text inside data, hence the second parse.
    auto list = json::parse(reply["data"].get<std::string>());
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list[0]["ClanId"], english2);
    // The count is text here, unlike the number that /v1/group/get returns.
    EXPECT_EQ(list[0]["MemberCount"], "2");
    EXPECT_EQ(list[1]["ClanId"], english1);
    // Language outranks size: the English clan with 1 member comes before this one with 3, which
    // in turn leads the German clans of 1.
    EXPECT_EQ(list[2]["ClanId"], german3);
    // With 25 members the full clan would head the German ones if it were not left out.
    for (auto& clan : list) EXPECT_NE(clan["ClanId"], full);
    for (const char* key : {"ID", "ClanId", "Name", "Description", "BadgeID", "MemberCount"})
        EXPECT_TRUE(list[0][key].is_string()) << key;
}

TEST_F(ServerClanRulesTest, AddingMembersDirectlyFollowsTheJoinRules) {
    auto owner = NewPlayer(), joiner = NewPlayer(), other = NewPlayer();
    std::string privateClan = CreateClan(owner, {{"clanType", "Private"}});
    std::string openClan = CreateClan(NewPlayer(), {{"clanName", "Open"}});
    // Caller and added member are separate arguments, so a player can try to add himself or
    // someone else.
    auto add = [&](const Player& caller, const std::string& clan, const Player& member) {
        return api.Post("/v1/group/add-members",
                        {{"group", {{"id", clan}}}, {"members", {{{"id", member.TitleId}, {"type", "title_player_account"}}}}},
                        caller.Token)
            .Status;
    };
    EXPECT_EQ(add(joiner, privateClan, joiner), 403);
    // The clan is open, so the refusal comes from adding another player; the next call succeeds
    // when the joiner names himself.
    EXPECT_EQ(add(joiner, openClan, other), 403);
    EXPECT_EQ(add(joiner, openClan, joiner), 200);
    // Two means the creator and the joiner, so the refused add left nobody behind.
    EXPECT_EQ(Group(owner, openClan)["MemberCount"], 2);
    EXPECT_EQ(Group(owner, privateClan)["MemberCount"], 1);
}

}  // namespace
}  // namespace velbrook::server::testing
