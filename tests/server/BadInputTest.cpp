/*
 * Sends broken, oversized, forged and hostile requests to a running server and checks both the
 * status code and that nothing was stored. Each test starts its own server process and logs in two
 * players, then talks to it through the Api helper. The refusals are followed by reads through
 * other endpoints, since an error status alone would not show that the write was skipped. Several
 * tests also include a valid request, which shows that the refusals come from the input and not
 * from the setup.
 */
#include <gtest/gtest.h>

#include "tests/server/ServerProcess.h"

namespace velbrook::server::testing {
namespace {

using json = nlohmann::json;

class ServerBadInputTest : public ::testing::Test {
protected:
    // The order of these members matters: they are initialised from top to bottom, api needs the
    // server's port, and both logins go through api.
    ServerProcess server {{"--poll-hold", "0"}};
    Api api {server.Port()};
    Player player = api.Login("bad-input-player");
    Player other = api.Login("bad-input-other");
    // The outer "data" is the map of stored entries and the inner one is the key these tests
    // write. A player with no such entry gives an empty string, which the tests read as "nothing
    // stored".
    std::string StoredData() {
        auto data = api.Post("/v1/player/user-data/get", json::object(), player.Token).Body["data"];
        return data.contains("data") ? data["data"]["Value"].get<std::string>() : "";
    }
};

TEST_F(ServerBadInputTest, MissingForgedAndMalformedTokensAre401AndChangeNothing) {
    ASSERT_EQ(api.Post("/v1/player/user-data/update", {{"data", {{"data", "kept"}}}}, player.Token).Status, 200);
    std::string forged = player.Token;
    // Changes just the first character, and always to a different one: 'a' becomes 'b', anything
    // else becomes 'a'. The token keeps its length and the rest of its text, so it is a near miss.
    forged[0] = forged[0] == 'a' ? 'b' : 'a';
    for (const std::string& token : {std::string(), forged, std::string("not-a-token"), player.Token + "00",
                                     std::string(64, '0'), std::string("' OR 1=1 --")}) {
        EXPECT_EQ(api.Post("/v1/player/user-data/update", {{"data", {{"data", "changed"}}}}, token).Status, 401) << token;
        EXPECT_EQ(api.Post("/v1/function/DeleteAccount", json::object(), token).Status, 401);
        EXPECT_EQ(api.Get("/v1/msg/poll?cursor=0", token).Status, 401);
    }
    EXPECT_EQ(StoredData(), "kept");
    // The login must return the original MasterId, which shows that none of the DeleteAccount
    // calls in the loop took effect.
    EXPECT_EQ(api.Login("bad-input-player", false).MasterId, player.MasterId);
}

TEST_F(ServerBadInputTest, OversizedBodiesAre413) {
    // 65 * 1024 is 66560 bytes before the JSON around it is counted.
    std::string big(65 * 1024, 'a');
    EXPECT_EQ(api.Post("/v1/player/user-data/update", {{"data", {{"data", big}}}}, player.Token).Status, 413);
    EXPECT_EQ(StoredData(), "");
    // The two are made friends first, so the channel is valid and the refusal below can only be
    // about size. At 5000 characters the message is far smaller than the body above, yet it is
    // refused as well.
    api.MakeFriends(player, other);
    json chat = {{"channel", FriendChannel(player, other)},
                 {"message", {{"messagetype", "1"}, {"playerid", player.TitleId}, {"msg", std::string(5000, 'A')}}}};
    EXPECT_EQ(api.Post("/v1/msg/publish", chat, player.Token).Status, 413);
    EXPECT_EQ(api.Post("/v1/msg/history", {{"channel", FriendChannel(player, other)}}, player.Token).Body["messages"].size(), 0u);
}

TEST_F(ServerBadInputTest, CutJsonAndWrongTypesAre400AndStoreNothing) {
    struct Row {
        const char* path;
        std::string body;
    };
    // The first body lacks its closing braces and is not JSON at all. The others parse but carry a
    // wrong type or miss a field, and the escapedDataObject row hides its cut JSON inside a valid
    // string, so that string has to be parsed too.
    std::vector<Row> rows = {
        {"/v1/player/user-data/update", R"({"data": {"data": "x")"},
        {"/v1/player/user-data/update", R"({"data": {"data": 5}})"},
        {"/v1/player/user-data/update", R"({"data": ["data"]})"},
        {"/v1/player/user-data/update", R"([1, 2])"},
        {"/v1/function/UpdateDisplayName", R"({"newDisplayName": 12345})"},
        {"/v1/function/SendFriendRequest", R"({"friendPlayFabId": ["x"]})"},
        {"/v1/function/SendFriendRequest", R"({})"},
        {"/v1/function/ClanCreated", R"({"clanName": "A", "requiredLevel": "high"})"},
        {"/v1/entity/objects/set", R"({"objects": [{"objectName": "data", "escapedDataObject": "{cut"}]})"},
        {"/v1/msg/subscribe", R"({"channels": "player-0123456789ABCDEF"})"},
        {"/v1/login", R"({"deviceId": 7, "createAccount": true})"},
    };
    for (auto& row : rows) {
        // The body goes out as raw text, because a json value could not hold the truncated one.
        auto reply = api.PostText(row.path, row.body, player.Token);
        EXPECT_EQ(reply.Status, 400) << row.path << " " << row.body;
    }
    // These reads cover the kinds of data the rows tried to write: user data, display name,
    // friends and clan membership.
    EXPECT_EQ(StoredData(), "");
    EXPECT_EQ(api.Post("/v1/account/info", json::object(), player.Token).Body["accountInfo"]["TitleInfo"]["DisplayName"], "");
    EXPECT_EQ(api.Friends(player).size(), 0u);
    EXPECT_EQ(api.Post("/v1/group/memberships", json::object(), player.Token).Body["Groups"].size(), 0u);
}

TEST_F(ServerBadInputTest, HostileIdsStayTextAndMatchNothing) {
    // The explicit length of 3 keeps the zero byte inside the string; built from the literal alone
    // it would end after "a". The entry made of a real MasterId plus a suffix must not be
    // shortened to a match.
    std::vector<std::string> ids = {"\"' OR '1'='1", "%00", std::string("a\0b", 3), "../x", std::string(300, 'A'),
                                    player.MasterId + "'--", "*"};
    for (auto& id : ids) {
        EXPECT_EQ(Api::Code(api.Function(player, "SendFriendRequest", {{"friendPlayFabId", id}})), 1001);
        EXPECT_EQ(Api::Code(api.Function(player, "BlockPlayer", {{"friendPlayFabId", id}})), 1001);
        EXPECT_EQ(Api::Code(api.Function(player, "JoinClan", {{"clanID", id}})), 1);
        EXPECT_EQ(api.Post("/v1/entity/profile", {{"entity", {{"id", id}}}}, player.Token).Status, 404);
        EXPECT_EQ(api.Post("/v1/account/info", {{"playFabId", id}}, player.Token).Status, 404);
        EXPECT_EQ(api.Post("/v1/account/info", {{"titleDisplayName", id}}, player.Token).Status, 404);
    }
    EXPECT_EQ(api.Friends(player).size(), 0u);
    auto data = api.Post("/v1/player/read-only-data/get", json::object(), player.Token).Body["data"];
    // A refused BlockPlayer must not even create the block list entry.
    EXPECT_FALSE(data.contains("blocked-players"));
}

TEST_F(ServerBadInputTest, ChannelNamesOutsideTheThreeFormsAre400) {
    std::string h = player.MasterId;
    // Many of these are one step away from a valid name: one character too many or too few, a
    // missing second id, or a prefix in the wrong case.
    std::vector<std::string> names = {"", "player-", "player-" + std::string(16, 'a'), "player-" + h + "x",
                                      "friend-" + h, "friend-" + h + "-", "clanchat-../x", "../player-" + h,
                                      "player-" + h.substr(0, 15), "lobby", "clanchat-" + h + "%00", "PLAYER-" + h};
    for (auto& name : names) {
        EXPECT_EQ(api.Post("/v1/msg/subscribe", {{"channels", {name}}}, player.Token).Status, 400) << name;
        EXPECT_EQ(api.Post("/v1/msg/history", {{"channel", name}}, player.Token).Status, 400) << name;
        json chat = {{"channel", name}, {"message", {{"messagetype", "1"}, {"playerid", player.TitleId}}}};
        EXPECT_EQ(api.Post("/v1/msg/publish", chat, player.Token).Status, 400) << name;
    }
    // The same id in the correct form is accepted, so the refusals above come from the shape of
    // the name.
    EXPECT_EQ(api.Post("/v1/msg/subscribe", {{"channels", {"player-" + h}}}, player.Token).Status, 200);
}

TEST_F(ServerBadInputTest, TextsOverTwoHundredUtf16UnitsAre403) {
    api.MakeFriends(player, other);
    std::string channel = FriendChannel(player, other);
    // Encodes the UTF-8 bytes as base64, publishes them and returns the status. Three bytes become
    // four symbols; a remainder of one byte gives two symbols and "==", two bytes give three
    // symbols and "=".
    auto publish = [&](const std::string& text) {
        static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string b64;
        size_t i = 0;
        // The bound is written as i + 2 because size() - 2 would wrap around for texts shorter
        // than two bytes.
        for (; i + 2 < text.size(); i += 3) {
            // The casts matter for bytes above 0x7f: a signed char would extend its sign bits over
            // the rest of n. For "aaa", n is 0x616161 and the loop below yields "YWFh", highest
            // six bits first.
            uint32_t n = (uint8_t(text[i]) << 16) | (uint8_t(text[i + 1]) << 8) | uint8_t(text[i + 2]);
            for (int k = 3; k >= 0; --k) b64.push_back(table[(n >> (6 * k)) & 63]);
        }
        if (text.size() - i == 1) {
            uint32_t n = uint8_t(text[i]) << 16;
            // The first shift needs no mask, because n has at most 24 bits.
            b64 += std::string {table[n >> 18], table[(n >> 12) & 63], '=', '='};
        } else if (text.size() - i == 2) {
            uint32_t n = (uint8_t(text[i]) << 16) | (uint8_t(text[i + 1]) << 8);
            b64 += std::string {table[n >> 18], table[(n >> 12) & 63], table[(n >> 6) & 63], '='};
        }
        json chat = {{"channel", channel}, {"message", {{"messagetype", "1"}, {"playerid", player.TitleId}, {"msg", b64}}}};
        return api.Post("/v1/msg/publish", chat, player.Token).Status;
    };
    std::string emoji = "\xf0\x9f\x98\x80";  // two UTF-16 units
    std::string hundred, hundredAndOne;
    for (int i = 0; i < 100; ++i) hundred += emoji;
    hundredAndOne = hundred + emoji;
    // 200 and 201 letters both encode to 268 symbols, so the limit cannot be on the encoded
    // length.
    EXPECT_EQ(publish(std::string(200, 'a')), 200);
    EXPECT_EQ(publish(std::string(201, 'a')), 403);
    // 100 emoji are 400 bytes but exactly 200 UTF-16 units, so they pass; one more makes 202.
    EXPECT_EQ(publish(hundred), 200);
    EXPECT_EQ(publish(hundredAndOne), 403);
    // The last character takes two bytes but one unit. This text has 201 bytes, as many as the
    // refused one above, and still passes at 200 units.
    EXPECT_EQ(publish(std::string(199, 'a') + "\xc3\xa9"), 200);
    // Three of the five texts were accepted, and only those may appear in the history.
    EXPECT_EQ(api.Post("/v1/msg/history", {{"channel", channel}}, player.Token).Body["messages"].size(), 3u);
}

TEST_F(ServerBadInputTest, AUnknownFunctionIs404AndPollsNeedACursor) {
    EXPECT_EQ(api.Post("/v1/function/MakeMeRich", json::object(), player.Token).Status, 404);
    // A missing cursor and a negative one are both errors; 0 is the lowest value accepted here.
    EXPECT_EQ(api.Get("/v1/msg/poll", player.Token).Status, 400);
    EXPECT_EQ(api.Get("/v1/msg/poll?cursor=-1", player.Token).Status, 400);
    EXPECT_EQ(api.Get("/v1/msg/poll?cursor=0", player.Token).Status, 200);
}

}  // namespace
}  // namespace velbrook::server::testing
