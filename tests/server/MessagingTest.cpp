/*
 * Checks the messaging calls: who may subscribe, publish and signal on a channel, and what a poll,
 * the history and the counts return. A subscribe hands out a cursor, a poll from that cursor
 * returns the later events and a new cursor, and the tests follow this chain to show that nothing
 * is lost, doubled or out of order. The fixture holds polls for one second; tests about the
 * holding itself start servers with their own settings. Channels are named after a player, a pair
 * of friends or a clan, and access follows the friendship or membership.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include "tests/server/ServerProcess.h"

namespace velbrook::server::testing {
namespace {

using json = nlohmann::json;

class ServerMessagingTest : public ::testing::Test {
protected:
    // Polls are held one second at most, so that a poll with nothing to deliver ends quickly.
    ServerProcess server {{"--poll-hold", "1"}};
    Api api {server.Port()};
    int devices = 0;
    Player NewPlayer() { return api.Login("messaging-" + std::to_string(++devices)); }

    // Returns the cursor from which a poll sees what is published after this point, or -1 if the
    // server refused. Tests of a refusal pass the status they expect, since any other one fails
    // the check.
    int64_t Subscribe(const Player& p, const std::vector<std::string>& channels, int expected = 200) {
        auto reply = api.Post("/v1/msg/subscribe", {{"channels", channels}}, p.Token);
        EXPECT_EQ(reply.Status, expected) << reply.Body.dump();
        return reply.Status == 200 ? reply.Body["cursor"].get<int64_t>() : -1;
    }
    // Sends a message the server accepts from p: type "1", p's own title id, not the master id,
    // and the text in Base64. With no meta given, the field is left out altogether.
    Reply Chat(const Player& p, const std::string& channel, const std::string& text, json meta = nullptr) {
        json body = {{"channel", channel},
                     {"message", {{"messagetype", "1"}, {"playerid", p.TitleId}, {"msg", Base64(text)}}}};
        if (!meta.is_null()) body["meta"] = meta;
        return api.Post("/v1/msg/publish", body, p.Token);
    }
    // With nothing to deliver, this blocks until the server's hold of one second is over and then
    // returns an empty event list.
    json Poll(const Player& p, int64_t cursor) {
        auto reply = api.Get("/v1/msg/poll?cursor=" + std::to_string(cursor), p.Token);
        EXPECT_EQ(reply.Status, 200) << reply.Body.dump();
        return reply.Body;
    }
    // Keeps the order of the events, skips signals and leaves the texts in Base64, so expected
    // values have to be encoded as well.
    std::vector<std::string> Texts(const json& events) {
        std::vector<std::string> texts;
        for (auto& e : events)
            if (e["type"] == "message") texts.push_back(e["message"]["msg"]);
        return texts;
    }
};

TEST_F(ServerMessagingTest, StrangersCannotSubscribeToOtherPlayersChannels) {
    auto a = NewPlayer(), b = NewPlayer(), stranger = NewPlayer();
    api.MakeFriends(a, b);
    // Here "data" is the clan id itself and is not parsed again.
    std::string clan = api.Function(a, "ClanCreated", {{"clanName", "Club"}})["data"];
    Subscribe(a, {"player-" + a.MasterId, FriendChannel(a, b), "clanchat-" + clan});
    // Each channel is asked for on its own, so that one refusal cannot hide that another channel
    // would have been open.
    for (const std::string& channel : {"player-" + a.MasterId, FriendChannel(a, b), "clanchat-" + clan})
        Subscribe(stranger, {channel}, 403);
    // A friend channel's name is the sorted one only.
    std::string reversed = a.MasterId < b.MasterId ? "friend-" + b.MasterId + "-" + a.MasterId
                                                   : "friend-" + a.MasterId + "-" + b.MasterId;
    Subscribe(a, {reversed}, 403);
    // b is a friend of a, but a personal channel is open to its owner only.
    Subscribe(b, {"player-" + a.MasterId}, 403);
}

TEST_F(ServerMessagingTest, TheOtherFriendsPollGetsMessagesInOrderWithTheirPublisher) {
    auto a = NewPlayer(), b = NewPlayer();
    api.MakeFriends(a, b);
    std::string channel = FriendChannel(a, b);
    Subscribe(a, {channel});
    // Taken before anything is sent, so the poll below has to return all three messages.
    int64_t cursor = Subscribe(b, {channel});
    std::vector<int64_t> timetokens;
    for (const char* text : {"one", "two", "three"}) {
        auto sent = Chat(a, channel, text);
        ASSERT_EQ(sent.Status, 200);
        timetokens.push_back(sent.Body["timetoken"]);
    }
    auto reply = Poll(b, cursor);
    ASSERT_EQ(reply["events"].size(), 3u);
    EXPECT_EQ(Texts(reply["events"]), (std::vector<std::string> {Base64("one"), Base64("two"), Base64("three")}));
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(reply["events"][i]["publisher"], a.MasterId);
        EXPECT_EQ(reply["events"][i]["channel"], channel);
        EXPECT_EQ(reply["events"][i]["timetoken"], timetokens[i]);
        if (i > 0) {
            EXPECT_GT(timetokens[i], timetokens[i - 1]);
        }
    }
    // 100-nanosecond units since 1970: about now.
    auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Dividing by 10,000,000 turns the units into seconds, so 17,000,000,000,000,000 becomes
    // 1,700,000,000. A minute either way allows for a slow run.
    EXPECT_NEAR(double(timetokens[0] / 10000000), double(now), 60.0);
    // The returned cursor lies after the third message, so nothing is delivered twice.
    EXPECT_TRUE(Poll(b, reply["cursor"])["events"].empty());
}

TEST_F(ServerMessagingTest, AHeldPollAnswersAsSoonAsAMessageArrives) {
    // The fixture's own server holds a poll for one second only, which would be too short to tell
    // an early answer from an expired hold.
    ServerProcess longPolls {{"--poll-hold", "20"}};
    Api local(longPolls.Port());
    auto a = local.Login("held-a"), b = local.Login("held-b");
    local.MakeFriends(a, b);
    std::string channel = FriendChannel(a, b);
    int64_t cursor = local.Post("/v1/msg/subscribe", {{"channels", {channel}}}, b.Token).Body["cursor"];
    auto started = std::chrono::steady_clock::now();
    // The poll blocks its thread, so it runs on another one with an Api of its own while this
    // thread publishes.
    auto poll = std::async(std::launch::async, [&] {
        Api own(longPolls.Port());
        return own.Get("/v1/msg/poll?cursor=" + std::to_string(cursor), b.Token);
    });
    // Gives the poll time to reach the server and be held before the message is sent.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    local.Post("/v1/msg/publish",
               {{"channel", channel}, {"message", {{"messagetype", "1"}, {"playerid", a.TitleId}, {"msg", "aGk="}}}},
               a.Token);
    auto reply = poll.get();
    // The time includes the 300 milliseconds of waiting. An answer within 5 seconds must come from
    // the message, as the hold alone would last 20.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    ASSERT_EQ(reply.Body["events"].size(), 1u);
    EXPECT_EQ(reply.Body["events"][0]["message"]["msg"], "aGk=");
}

TEST_F(ServerMessagingTest, HistoryKeepsTheLastFiftyOfSixtyWithTimetokensAndMetadata) {
    auto a = NewPlayer(), b = NewPlayer();
    api.MakeFriends(a, b);
    std::string channel = FriendChannel(a, b);
    std::vector<int64_t> timetokens;
    for (int i = 0; i < 60; ++i)
        timetokens.push_back(Chat(a, channel, "m" + std::to_string(i), {{"n", std::to_string(i)}}).Body["timetoken"]);
    auto history = api.Post("/v1/msg/history", {{"channel", channel}}, b.Token);
    ASSERT_EQ(history.Status, 200);
    auto& messages = history.Body["messages"];
    ASSERT_EQ(messages.size(), 50u);
    for (int i = 0; i < 50; ++i) {
        // Of the messages m0 to m59 the last fifty are m10 to m59, so entry i is message i + 10.
        EXPECT_EQ(messages[i]["message"]["msg"], Base64("m" + std::to_string(i + 10)));
        EXPECT_EQ(messages[i]["timetoken"], timetokens[i + 10]);
        EXPECT_EQ(messages[i]["meta"]["n"], std::to_string(i + 10));
        EXPECT_EQ(messages[i]["publisher"], a.MasterId);
    }
    // Counts since a timetoken: the messages after it.
    auto counts = api.Post("/v1/msg/counts", {{"channels", {{channel, timetokens[54]}}}}, b.Token);
    ASSERT_EQ(counts.Status, 200);
    // Index 54 itself does not count, which leaves 55 to 59, five messages.
    EXPECT_EQ(counts.Body["channels"][channel], 5);
    // The count from 0 is 60, so it is not limited to the fifty messages that the history returns.
    EXPECT_EQ(api.Post("/v1/msg/counts", {{"channels", {{channel, 0}}}}, b.Token).Body["channels"][channel], 60);
}

TEST_F(ServerMessagingTest, TheFriendChannelClosesToBothWhenTheFriendshipEnds) {
    auto a = NewPlayer(), b = NewPlayer();
    api.MakeFriends(a, b);
    std::string channel = FriendChannel(a, b);
    Subscribe(a, {channel});
    // This cursor lies before the message "before", so only the ended friendship can keep that
    // message from b later on.
    int64_t cursor = Subscribe(b, {channel});
    ASSERT_EQ(Chat(a, channel, "before").Status, 200);
    ASSERT_EQ(api.Function(b, "RemoveFriend", {{"friendPlayFabId", a.MasterId}})["success"], true);
    for (auto* p : {&a, &b}) {
        EXPECT_EQ(Chat(*p, channel, "after").Status, 403);
        EXPECT_EQ(api.Post("/v1/msg/history", {{"channel", channel}}, p->Token).Status, 403);
        EXPECT_EQ(api.Post("/v1/msg/counts", {{"channels", {{channel, 0}}}}, p->Token).Status, 403);
        Subscribe(*p, {channel}, 403);
    }
    // Even what was sent before no longer reaches the former friend.
    EXPECT_TRUE(Poll(b, cursor)["events"].empty());
}

TEST_F(ServerMessagingTest, APollCutMidReplyResumesFromItsCursorWithNothingLostOrDoubled) {
    auto a = NewPlayer(), b = NewPlayer();
    api.MakeFriends(a, b);
    std::string channel = FriendChannel(a, b);
    int64_t cursor = Subscribe(b, {channel});
    for (int i = 0; i < 5; ++i) Chat(a, channel, "first" + std::to_string(i));

    // A poll whose reply is cut after a few bytes.
    int sock = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(server.Port());
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    ASSERT_EQ(connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    std::string request = "GET /v1/msg/poll?cursor=" + std::to_string(cursor) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
                          "Authorization: Bearer " + b.Token + "\r\n\r\n";
    ASSERT_EQ(write(sock, request.data(), request.size()), ssize_t(request.size()));
    char partial[40];
    // At least one byte has to arrive, which shows that the server had begun to answer before the
    // connection is closed.
    ASSERT_GT(read(sock, partial, sizeof(partial)), 0);
    close(sock);

    for (int i = 0; i < 5; ++i) Chat(a, channel, "second" + std::to_string(i));
    // The cursor from the cut reply never arrived, so b asks again with the old one and must get
    // all ten messages, those already sent once included. Sending events must therefore not use
    // them up.
    auto resumed = Poll(b, cursor);
    std::vector<std::string> expected;
    for (int i = 0; i < 5; ++i) expected.push_back(Base64("first" + std::to_string(i)));
    for (int i = 0; i < 5; ++i) expected.push_back(Base64("second" + std::to_string(i)));
    EXPECT_EQ(Texts(resumed["events"]), expected);
    Chat(a, channel, "third");
    // The new cursor moves past those ten, and only the message sent afterwards is left.
    EXPECT_EQ(Texts(Poll(b, resumed["cursor"])["events"]), std::vector<std::string> {Base64("third")});
}

TEST_F(ServerMessagingTest, ForgedSendersAndNoticesAreRefusedAndTheServerSendsTheNotices) {
    auto a = NewPlayer(), b = NewPlayer(), c = NewPlayer();
    api.MakeFriends(a, b);
    std::string friends = FriendChannel(a, b);
    std::string clan = api.Function(a, "ClanCreated", {{"clanName", "Club"}})["data"];
    // Subscribing comes after the clan was created, so the created notice lies before this cursor.
    // That is why the poll below has two events and the history three.
    int64_t cursor = Subscribe(a, {"clanchat-" + clan});
    struct Row {
        const char* name;
        std::string channel;
        json message;
    };
    // A chat message must carry the sender's own title id, the notice types 3, 4 and 5 are closed
    // to players, and a personal channel takes no chat even from a friend.
    std::vector<Row> rows = {
        {"someone else's id", friends, {{"messagetype", "1"}, {"playerid", b.TitleId}, {"msg", "aGk="}}},
        {"the master id", friends, {{"messagetype", "1"}, {"playerid", a.MasterId}, {"msg", "aGk="}}},
        {"join notice", "clanchat-" + clan, {{"messagetype", "3"}, {"playerid", a.TitleId}}},
        {"leave notice", "clanchat-" + clan, {{"messagetype", "4"}, {"playerid", a.TitleId}}},
        {"created notice", friends, {{"messagetype", "5"}, {"playerid", a.TitleId}}},
        {"a chat on a personal channel", "player-" + b.MasterId,
         {{"messagetype", "1"}, {"playerid", a.TitleId}, {"msg", "aGk="}}},
    };
    for (auto& row : rows)
        EXPECT_EQ(api.Post("/v1/msg/publish", {{"channel", row.channel}, {"message", row.message}}, a.Token).Status, 403)
            << row.name;
    // A refused message must not be stored either, so the friends' history is still empty.
    EXPECT_EQ(api.Post("/v1/msg/history", {{"channel", friends}}, a.Token).Body["messages"].size(), 0u);

    // Joining and leaving make the server itself publish types 3 and 4, each with c's title id and
    // "server" as publisher.
    api.Function(c, "JoinClan", {{"clanID", clan}});
    api.Function(c, "LeaveClan", {{"clanID", clan}});
    auto events = Poll(a, cursor)["events"];
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["message"], (json {{"messagetype", "3"}, {"playerid", c.TitleId}}));
    EXPECT_EQ(events[1]["message"], (json {{"messagetype", "4"}, {"playerid", c.TitleId}}));
    for (auto& e : events) EXPECT_EQ(e["publisher"], "server");
    auto history = api.Post("/v1/msg/history", {{"channel", "clanchat-" + clan}}, a.Token).Body["messages"];
    // Created, joined and left make three; the join and leave notices that a tried to send would
    // have made it five.
    ASSERT_EQ(history.size(), 3u);
    EXPECT_EQ(history[0]["message"], (json {{"messagetype", "5"}, {"playerid", a.TitleId}}));
}

TEST_F(ServerMessagingTest, SignalsPassOnlyAsTheLastFriendFunctionAllowsOnceAndFromTheirSender) {
    auto a = NewPlayer(), b = NewPlayer(), c = NewPlayer();
    int64_t cursor = Subscribe(b, {"player-" + b.MasterId});
    // The message is a pair of the sender's title id and the type. from owns the token and sender
    // is only what the message claims, so the two can be made to differ.
    auto signal = [&](const Player& from, const Player& to, const std::string& sender, const std::string& type) {
        return api.Post("/v1/msg/signal", {{"channel", "player-" + to.MasterId}, {"message", {sender, type}}}, from.Token)
            .Status;
    };
    EXPECT_EQ(signal(a, b, a.TitleId, "2"), 403);  // no friend function yet
    api.Function(a, "SendFriendRequest", {{"friendPlayFabId", b.MasterId}});
    EXPECT_EQ(signal(a, b, b.TitleId, "2"), 403);  // forged sender
    EXPECT_EQ(signal(a, b, a.TitleId, "1"), 403);  // a type the request does not allow
    EXPECT_EQ(signal(c, b, c.TitleId, "2"), 403);  // another player
    // The refused attempts before this one did not use up the permission, which still holds for
    // one signal.
    EXPECT_EQ(signal(a, b, a.TitleId, "2"), 200);
    EXPECT_EQ(signal(a, b, a.TitleId, "2"), 403);  // once
    api.Function(b, "AcceptFriendRequest", {{"friendPlayFabId", a.MasterId}});
    EXPECT_EQ(signal(a, b, a.TitleId, "1"), 403);  // b accepted, so only b may signal 1
    EXPECT_EQ(api.Post("/v1/msg/signal", {{"channel", FriendChannel(a, b)}, {"message", {a.TitleId, "1"}}}, b.Token).Status,
              403);  // signals go to personal channels
    auto events = Poll(b, cursor)["events"];
    // Of all the attempts only the one answered with 200 reached b's channel.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["type"], "signal");
    EXPECT_EQ(events[0]["message"], (json {a.TitleId, "2"}));
    EXPECT_EQ(events[0]["publisher"], a.MasterId);
}

}  // namespace
}  // namespace velbrook::server::testing

namespace velbrook::server::testing {
namespace {

// Two polls fill both slots and are held for four seconds. The test then has to get a refusal and
// six ordinary answers while they are still waiting.
TEST(ServerPollSlotsTest, HeldPollsHaveSlotsOfTheirOwnAndOtherCallsStillRun) {
    ServerProcess server({"--workers", "4", "--poll-slots", "2", "--poll-hold", "4"});
    Api api(server.Port());
    auto a = api.Login("slots-a"), b = api.Login("slots-b");
    std::vector<std::future<Reply>> held;
    for (auto* p : {&a, &b})
        held.push_back(std::async(std::launch::async, [&, p] {
            Api own(server.Port());
            return own.Get("/v1/msg/poll?cursor=0", p->Token);
        }));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // Both slots are taken: a third poll is turned away at once, ordinary calls go on.
    auto started = std::chrono::steady_clock::now();
    // The refusal is immediate: the poll gets 503 and does not wait for a slot to come free.
    EXPECT_EQ(api.Get("/v1/msg/poll?cursor=0", a.Token).Status, 503);
    for (int i = 0; i < 6; ++i) {
        // A new connection for each call, so that the six do not share one that is already being
        // served.
        Api fresh(server.Port());
        EXPECT_EQ(fresh.Post("/v1/player/combined-info", json::object(), a.Token).Status, 200);
    }
    // The held polls began about half a second before started, so they still have some 3.5 seconds
    // left. Finishing within 3 shows that the calls did not wait for them to end.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    // The held polls must end normally when their time is up, undisturbed by the refused one.
    for (auto& poll : held) EXPECT_EQ(poll.get().Status, 200);
}

}  // namespace
}  // namespace velbrook::server::testing
