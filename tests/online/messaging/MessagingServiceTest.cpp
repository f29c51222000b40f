/*
 * Checks what the game does with messages, signals, unread counts and toasts, using the in-memory
 * fixture. Some tests publish through the broker to cover delivery; others hand events straight to
 * the messaging service, so that payload, channel and publisher can contradict each other. Results
 * are read where a player would meet them: a channel's history, the chat event, the toasts shown
 * or queued, the unread totals and the log. Many tests walk a table of cases within one running
 * game, so a row's expected number may be a running total that includes the rows above it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "ui/chat/NotificationBadge.h"
#include "ui/widgets/FeedbackNotification.h"
#include "foundation/online/MessagingConnect.h"
#include "tests/online/messaging/MessagingFixture.h"

namespace Pellow::test {
namespace {

using vb::hosted::MessagingEvent;

class MessagingServiceTest : public MessagingFixture {};

TEST_F(MessagingServiceTest, AStoredLastSeenThatIsNotANumberReadsAsNow) {
    struct Case {
        std::string stored;
        int64_t expected;
    };
    const int64_t now = SharedMessagingUtils::CurrentTimeToken();
    // "12x" would pass as 12 with a parser that stops at the first odd character. The last value
    // has 20 digits, more than a 64-bit integer can hold. The clock stands still, so now is the
    // same number for every row.
    const std::vector<Case> cases = {{"123", 123}, {"abc", now}, {"12x", now}, {"", now}, {"99999999999999999999", now}};
    for (auto& c : cases) {
        vb::StoredSettings::SetString("chatlastseen-friend-X-Y", c.stored);
        // A new channel for each row, so that nothing read for the row before is kept.
        Channel channel("friend-X-Y", ChannelType::Friend, messaging);
        EXPECT_EQ(channel.LastTimeSeen(), c.expected) << c.stored;
    }
    // Ids with quotes and semicolons are keys like any other.
    Channel odd("clanchat-x'; DROP TABLE settings;--", ChannelType::Clan, messaging);
    odd.SeenMessages();
    EXPECT_EQ(vb::StoredSettings::GetString("chatlastseen-clanchat-x'; DROP TABLE settings;--"), std::to_string(now));
}

TEST_F(MessagingServiceTest, RefreshKeepsChannelsThatStayAndLeavesThoseOfRemovedFriendsInTheClientToo) {
    messaging->RefreshChannels();  // without a client the map still fills
    EXPECT_EQ(messaging->Channels().size(), 2u);
    Connect();
    Channel* kept = messaging->FindChannel(FriendChannel());
    ASSERT_NE(kept, nullptr);
    // Serves as a mark on the object: a channel that was rebuilt by the refresh would not keep the
    // 4.
    kept->SetUnreadMessageCount(4);
    messaging->RefreshChannels();
    EXPECT_EQ(messaging->FindChannel(FriendChannel()), kept);
    EXPECT_EQ(kept->UnseenMessageCount(), 4);
    EXPECT_EQ(broker->Subscribers(FriendChannel()), (std::set<std::string> {cLocalMaster}));

    vb::LogCapture log;
    profile->ClientPlayerFriends().SetFriends({});
    messaging->RefreshChannels();
    EXPECT_EQ(messaging->FindChannel(FriendChannel()), nullptr);
    EXPECT_TRUE(log.Contains("Removed channel '" + FriendChannel() + "'", vb::LogLevel::Error));
    EXPECT_TRUE(broker->Subscribers(FriendChannel()).empty()) << "the broker stops delivering it";
    // Publishes in the friend's name without a client of theirs, after B has left the channel.
    broker->PublishAs(cFriendMaster, FriendChannel(), ChatOf(cFriendTitle, "still there?"));
    Frames();
    // A toast may be on screen or still waiting, so the two numbers are added; the tests below do
    // the same.
    EXPECT_EQ(notifications->QueuedCount() + notifications->shownSocial().size(), 0u);
}

TEST_F(MessagingServiceTest, AFriendsTextIsRecordedOnceToastedOnceAndCountedOnceEvenWhenDeliveredTwice) {
    Connect();
    auto ada = broker->Connect(cFriendMaster);
    ada->Subscribe({FriendChannel()}, true);
    int events = 0;
    messaging->MessageHandler()->OnReceivedChatMessage.Subscribe([&](const MessagingEvent&) { ++events; });
    // The broker now delivers every message twice, and the history, the event, the unread count
    // and the toast must each still show one.
    broker->SetDuplicateDelivery(true);
    ada->Publish(FriendChannel(), ChatOf(cFriendTitle, "hello B"), nullptr, nullptr);
    Frames(3);
    EXPECT_EQ(messaging->FindChannel(FriendChannel())->History().size(), 1u);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(seen->UnreadFriendChatMessages(), 1);
    ASSERT_EQ(notifications->shownSocial().size(), 1u);
    EXPECT_EQ(notifications->shownSocial()[0].Message, "hello B");
    EXPECT_EQ(notifications->shownSocial()[0].SenderProfileModel.DisplayName, "Ada");
}

TEST_F(MessagingServiceTest, MalformedOrForgedMessagesAreLoggedAndGoNoFurther) {
    Connect();
    const std::string mallory = "C000000000000003";
    // Blocking is tested at the end. The list starts empty so that no row is dropped for that
    // reason.
    profile->ClientPlayerFriends().SetBlockedPlayers({});
    struct Case {
        const char* what;
        std::string publisher;
        nlohmann::json payload;
        std::string channel;
        const char* logged;
        bool recorded, toasted;
    };
    const std::string fc = FriendChannel();
    // One character over the limit of 200 that the log line names.
    const std::string longText(201, 'x');
    // The last two flags say whether the message is kept in the history and whether it raises a
    // toast. They differ for "type x", which is kept but not shown. A text that is not Base64
    // passes both and is shown as it came.
    const std::vector<Case> cases = {
        {"not a map", cFriendMaster, nlohmann::json::array({"1"}), fc, "Unable to extract payload type from message", false, false},
        {"type x", cFriendMaster, {{"messagetype", "x"}, {"playerid", cFriendTitle}}, fc, "Non int found as message type! String = x", true, false},
        {"no playerid", cFriendMaster, {{"messagetype", "1"}, {"msg", "aGk="}}, fc, "Unable to extract payload senderID from message", false, false},
        {"third player named", cFriendMaster, ChatOf("TC00000000000003", "it was C"), fc, "cannot have sent it as 'TC00000000000003'", false, false},
        {"notice from a peer", cFriendMaster, {{"messagetype", "3"}, {"playerid", cFriendTitle}}, fc, "cannot have sent it", false, false},
        {"too long", cFriendMaster, ChatOf(cFriendTitle, longText), fc, "longer than 200", false, false},
        {"unknown channel", cFriendMaster, ChatOf(cFriendTitle, "hi"), "friend-A000000000000001-Z", "No channel with ID 'friend-A000000000000001-Z', cant call NewMessage", false, false},
        {"msg not Base64", cFriendMaster, {{"messagetype", "1"}, {"playerid", cFriendTitle}, {"msg", "hi there!"}}, fc, "Message Received", true, true},
    };
    // Running totals over the rows. The history is always read from the friend's channel, also for
    // the row that names an unknown one.
    size_t toasts = 0, history = 0;
    for (auto& c : cases) {
        vb::LogCapture log;
        MessagingEvent event {MessagingEvent::Kind::Message, c.channel, c.payload, 0, nullptr, c.publisher};
        // Every row gets its own time, so none can pass for a repeat of another. Row 3 has
        // 17'000'000'000'000'000 + 3 * 1'000'003 = 17'000'000'003'000'009.
        event.Timetoken = 17'000'000'000'000'000 + static_cast<int64_t>(&c - cases.data()) * 1'000'003;
        messaging->OnEvent(event);
        Frames();
        if (c.recorded) ++history;
        if (c.toasted) ++toasts;
        EXPECT_TRUE(log.Contains(c.logged)) << c.what;
        EXPECT_EQ(messaging->FindChannel(fc)->History().size(), history) << c.what;
        EXPECT_EQ(notifications->shownSocial().size() + notifications->QueuedCount(), toasts) << c.what;
    }
    // Fatal, because back() on an empty list is undefined.
    ASSERT_FALSE(notifications->shownSocial().empty());
    EXPECT_EQ(notifications->shownSocial().back().Message, "hi there!");

    // A blocked friend is heard no more.
    profile->ClientPlayerFriends().SetBlockedPlayers({cFriendMaster});
    // Well formed and later than all the rows above, which leaves the blocked publisher as the
    // reason for dropping it.
    messaging->OnEvent({MessagingEvent::Kind::Message, fc, ChatOf(cFriendTitle, "blocked"), 18'000'000'000'000'000, nullptr, cFriendMaster});
    EXPECT_EQ(messaging->FindChannel(fc)->History().size(), history);
}

TEST_F(MessagingServiceTest, ClanNoticesComeOnlyFromTheServerAndRaiseTheListEventWithoutToast) {
    // Set before Connect, whose refresh then takes in the clan channel as well.
    messaging->SetClanChannelID(std::string("clanchat-K1"));
    Connect();
    int events = 0;
    messaging->MessageHandler()->OnReceivedChatMessage.Subscribe([&](const MessagingEvent&) { ++events; });
    // Both notices name the same player and differ in type and publisher. The one from the server
    // counts, although its publisher is not the player it names; the one from a member does not.
    broker->PublishAs("server", "clanchat-K1", {{"messagetype", "3"}, {"playerid", cFriendTitle}});
    broker->PublishAs(cFriendMaster, "clanchat-K1", {{"messagetype", "4"}, {"playerid", cFriendTitle}});
    Frames();
    EXPECT_EQ(events, 1);
    EXPECT_EQ(messaging->FindChannel("clanchat-K1")->History().size(), 1u);
    EXPECT_EQ(seen->UnreadFriendChatMessages(), 0) << "clan messages change no total";
}

TEST_F(MessagingServiceTest, FriendSignalsGoOnlyToThePersonalChannelAndForgedOnesAreDropped) {
    Connect();
    messaging->MessageSender()->NotifyPlayerOfFriendInvite("A1");
    messaging->MessageSender()->NotifyPlayerOfFriendInviteAccepted("A1");
    messaging->MessageSender()->NotifyPlayerOfReferredFriendAccepted("A1");
    messaging->MessageSender()->NotifyPlayerOfFriendRemoved("A1");
    auto signals = broker->CallsOf("signal");
    ASSERT_EQ(signals.size(), 4u);
    // In the order of the four calls above: an invite is type 2, an acceptance 1, a referred
    // friend 3 and a removal 4.
    const char* types[] = {"2", "1", "3", "4"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(signals[i].Channels, (std::vector<std::string> {"player-A1"}));
        // A signal is a bare pair, the sender's title id and the type as text, without the named
        // fields of a chat message.
        EXPECT_EQ(signals[i].Payload, nlohmann::json::array({cLocalTitle, types[i]}));
    }
    EXPECT_TRUE(broker->CallsOf("publish").empty());

    const std::string personal = SharedMessagingUtils::GetPersonalChannelID(cLocalMaster);
    const std::string stranger = "D000000000000004";
    // Unconfirmed, so Dee stands in the list as someone whose invite is waiting. That is the one
    // unseen invite expected at the end.
    AddFriend(stranger, "TD00000000000004", "Dee", FriendRecord::Status::Unconfirmed);
    struct Case {
        const char* what;
        std::string channel, publisher;
        nlohmann::json payload;
        size_t toasts;
    };
    // The last number is the total of toasts so far. The first three rows add none, the invite
    // makes it 1 and the acceptance 2, and a removal leaves it at 2 because it is not announced.
    const std::vector<Case> cases = {
        {"one element", personal, stranger, nlohmann::json::array({"TD00000000000004"}), 0},
        {"on a friend channel", FriendChannel(), stranger, nlohmann::json::array({"TD00000000000004", "2"}), 0},
        {"names a third player", personal, stranger, nlohmann::json::array({cFriendTitle, "2"}), 0},
        {"an invite", personal, stranger, nlohmann::json::array({"TD00000000000004", "2"}), 1},
        {"accepted", personal, cFriendMaster, nlohmann::json::array({cFriendTitle, "1"}), 2},
        {"removed", personal, cFriendMaster, nlohmann::json::array({cFriendTitle, "4"}), 2},
    };
    for (auto& c : cases) {
        // Goes past the broker, since a row may pair a publisher with a channel or a name that
        // does not belong to them.
        messaging->OnEvent({MessagingEvent::Kind::Signal, c.channel, c.payload, 1, nullptr, c.publisher});
        Frames();
        EXPECT_EQ(notifications->shownSocial().size() + notifications->QueuedCount(), c.toasts) << c.what;
    }
    EXPECT_EQ(seen->UnseenFriendInvites(), 1);
}

TEST_F(MessagingServiceTest, SeenCountersFollowCountsSinceLastSeenAndOpeningAChatClearsIt) {
    AddFriend("E000000000000005", "TE00000000000005", "Eve");
    messaging->SetClanChannelID(std::string("clanchat-K1"));
    const std::string eve = SharedMessagingUtils::GetFriendChannelID(cLocalMaster, "E000000000000005");
    // Every channel was last seen long before these messages were sent.
    for (const std::string& name : {FriendChannel(), eve, std::string("clanchat-K1")})
        vb::StoredSettings::SetString("chatlastseen-" + name, "0");
    Connect();
    // Three texts from Ada, one from Eve and one clan notice.
    for (int i = 0; i < 3; ++i) broker->PublishAs(cFriendMaster, FriendChannel(), ChatOf(cFriendTitle, "a"));
    broker->PublishAs("E000000000000005", eve, ChatOf("TE00000000000005", "e"));
    broker->PublishAs("server", "clanchat-K1", {{"messagetype", "3"}, {"playerid", cFriendTitle}});
    Frames();  // the live messages count too; the recount then sets the counts from the service
    int updates = 0;
    // Subscribed after the live messages have been handled, so that updates counts the recount and
    // what follows it.
    seen->OnSeenUpdated.Subscribe([&] { ++updates; });
    seen->CalculateChatUnreadCounts();
    Frames();
    // 3 + 1 from the two friends. The clan notice is counted on its own channel below but stays
    // out of this total and out of the clan tab's.
    EXPECT_EQ(seen->UnreadFriendChatMessages(), 4);
    EXPECT_EQ(seen->GetUnseenCountForType(SeenType::Social), 4);
    EXPECT_EQ(seen->GetUnseenCountForType(SeenType::ClansTab), 0);
    EXPECT_EQ(messaging->FindChannel("clanchat-K1")->UnseenMessageCount(), 1);
    EXPECT_EQ(updates, 1);

    // Opening Ada's chat takes her three off the four and leaves Eve's one. It also raises the
    // second update, which the check after the failed request relies on.
    seen->SeenFriendChat(FriendChannel());
    EXPECT_EQ(seen->UnreadFriendChatMessages(), 1);
    EXPECT_EQ(vb::StoredSettings::GetString("chatlastseen-" + FriendChannel()),
              std::to_string(SharedMessagingUtils::CurrentTimeToken()));

    // A failed count request raises nothing and changes nothing.
    broker->FailNext("counts", vb::hosted::MessagingStatus::Failed(500, "network", "down"));
    vb::LogCapture log;
    seen->CalculateChatUnreadCounts();
    Frames();
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(seen->UnreadFriendChatMessages(), 1);
    EXPECT_TRUE(log.Contains("Message counts failed", vb::LogLevel::Error));
}

TEST_F(MessagingServiceTest, WithoutAPlayerRecordEveryMailCountsUnreadAndBadgesShowTheirKindOnly) {
    auto titleData = std::make_shared<PellowTitleData>();
    for (const char* uid : {"m1", "m2"}) {
        PTDMailMessage mail;
        mail.UID = std::string(uid);
        titleData->Mail.Messages.push_back(mail);
    }
    // There are two mails and no player record to say which were read, so both count as unread.
    TitleDataService::SetPellowTitleData(titleData);
    auto badge = [](SeenType type) {
        auto* holder = vb::GameObject::Create("Badge");
        auto* dot = vb::GameObject::Create("Dot");
        dot->transform()->SetParent(holder->transform(), false);
        auto* count = dot->AddComponent<vb::Text>();
        // The holder is inactive while the badge is put together, so the component becomes active
        // with its parts and type already set.
        holder->SetActive(false);
        auto* b = holder->AddComponent<NotificationBadge>();
        b->SetParts(dot, count);
        b->UpdateSeenType(type);
        holder->SetActive(true);
        return b;
    };
    NotificationBadge* mail = badge(SeenType::Mail);
    NotificationBadge* clans = badge(SeenType::ClansTab);
    NotificationBadge* channel = badge(SeenType::FriendChatChannel);
    vb::LogCapture log;
    // The channel does not exist. The call has to log that and leave the badge usable and hidden.
    channel->SetChannelID("friend-nobody");
    EXPECT_TRUE(log.Contains("No channel with ID 'friend-nobody', cant SetChannelID()", vb::LogLevel::Error));
    seen->CalculateUnreadMail();  // what closing the mail popup does
    EXPECT_EQ(seen->UnreadMail(), 2);
    EXPECT_TRUE(mail->Container()->activeSelf());
    EXPECT_EQ(mail->CountText()->text(), "2");
    // All three badges exist while the mail count changes; the two of other kinds must not react.
    EXPECT_FALSE(clans->Container()->activeSelf());
    EXPECT_FALSE(channel->Container()->activeSelf());
    // The title data is static and would otherwise reach the next test.
    TitleDataService::SetPellowTitleData(nullptr);
}

// A toast's or a row's sender who is not a friend (an invite's sender, a clan member) is named by
// their profile, fetched when needed; only a player the backend cannot name shows as their id.
TEST_F(MessagingServiceTest, APlayerWhoIsNotAFriendIsNamedByTheirProfile) {
    AddFriend("D000000000000004", "TD00000000000004", "Dee", FriendRecord::Status::Unconfirmed);
    vb::hosted::EntityProfile eve{"TE00000000000005", "title_player_account", {}, "E000000000000005"};
    eve.Objects = std::map<std::string, vb::hosted::EntityObject>{
        {"readonly", {"readonly", nlohmann::json{{"DisplayName", "Eve"}}.dump()}}};
    // Eve is known to the backend's profiles but not to the friend list, so her name has to be
    // fetched.
    backend.profiles[eve.EntityId] = eve;
    struct Case {
        std::string title, master, name;
    };
    // A friend, an unconfirmed friend, a player with just a profile, and one nobody knows. The
    // last gets the title id as the name and no master id, but the callback still has to come.
    const Case cases[] = {
        {cFriendTitle, cFriendMaster, "Ada"},
        {"TD00000000000004", "D000000000000004", "Dee"},
        {"TE00000000000005", "E000000000000005", "Eve"},
        {"TX00000000000009", "", "TX00000000000009"},
    };
    for (const Case& c : cases) {
        // Empty until the callback runs, which tells no answer from an answer with empty fields.
        // The four frames leave time for a fetch.
        std::optional<SenderProfile> named;
        messaging->GetPlayerProfile(c.title, [&named](const SenderProfile& p) { named = p; });
        Frames(4);
        ASSERT_TRUE(named) << c.title;
        EXPECT_EQ(named->DisplayName, c.name);
        EXPECT_EQ(named->MasterPlayerId, c.master);
        EXPECT_EQ(named->TitlePlayerId, c.title);
    }
}

TEST_F(MessagingServiceTest, SocialToastsShowOneAfterAnotherAndFeedbackWhileOneShowsIsDropped) {
    // 13 letters, one more than a toast shows: 12 are kept and dots added. The name with exactly
    // 12 stays whole.
    SenderProfile ada {cFriendTitle, cFriendMaster, "ABCDEFGHIJKLM"};
    // 21 characters, cut to 20 and dots.
    notifications->ShowChatNotification(ada, "123456789012345678901");
    notifications->ShowChatNotification({cFriendTitle, cFriendMaster, "ABCDEFGHIJKL"}, "");
    notifications->ShowFriendInviteNotification(ada);
    Frames(1);
    ASSERT_TRUE(notifications->IsShowingNotification());
    EXPECT_EQ(notifications->ChatToast()->NameText()->text(), "ABCDEFGHIJKL...");
    EXPECT_EQ(notifications->ChatToast()->MessageText()->text(), "12345678901234567890...");
    // Feedback does not join the queue. Asked for while a social toast shows, it is gone for good,
    // as the empty list and the last check confirm.
    notifications->ShowFeedbackNotification("dropped");
    EXPECT_TRUE(notifications->shownTexts().empty());
    // One frame has passed, so this reaches about 3.42 s, still inside the first toast's 3.5 s.
    // The next 0.2 s goes to about 3.62 s and brings the second toast.
    Seconds(3.4f);
    EXPECT_EQ(notifications->shownSocial().size(), 1u) << "3 s shown and 0.5 s hiding";
    Seconds(0.2f);
    ASSERT_EQ(notifications->shownSocial().size(), 2u);
    EXPECT_EQ(notifications->ChatToast()->NameText()->text(), "ABCDEFGHIJKL");
    EXPECT_EQ(notifications->ChatToast()->MessageText()->text(), "");
    // 3.6 s is a little more than one toast takes. After the third step about 10.8 s have passed,
    // against 10.5 s for three toasts, so the queue is empty.
    Seconds(3.6f);
    ASSERT_EQ(notifications->shownSocial().size(), 3u);
    EXPECT_EQ(notifications->shownSocial()[2].Type, NotificationType::FriendInvite);
    Seconds(3.6f);
    EXPECT_FALSE(notifications->IsShowingNotification());
    notifications->ShowFeedbackNotification("shown");
    EXPECT_EQ(notifications->shownTexts(), (std::vector<std::string> {"shown"}));
}

}  // namespace
}  // namespace Pellow::test

namespace Pellow::test {
namespace {

using vb::hosted::MessagingEvent;

class MessagingRoutingTest : public MessagingFixture {};

// What each incoming chat message leads to: kept in its channel, the list's event, a toast, an unseen.
TEST_F(MessagingRoutingTest, EachMessageIsRecordedAnnouncedToastedAndCountedAsItsKindAndSenderSay) {
    Connect();
    int events = 0;
    messaging->MessageHandler()->OnReceivedChatMessage.Subscribe([&](const MessagingEvent&) { ++events; });
    struct Case {
        const char* what;
        std::string publisher;
        nlohmann::json payload;
        bool recorded, event, toast, unseen;
    };
    // The flags are: kept in the history, raises the chat event, raises a toast, adds to the
    // unread total. The player's own text is kept and listed but not announced to its own author.
    // A numeric 1 has to work like the text "1".
    const std::vector<Case> cases = {
        {"a friend's text", cFriendMaster, ChatOf(cFriendTitle, "hi"), true, true, true, true},
        {"the player's own text from another device", cLocalMaster, ChatOf(cLocalTitle, "mine"), true, true, false, false},
        // Kept and counted as any friend's message, but neither listed nor toasted.
        {"a type that is no number", cFriendMaster, {{"messagetype", "x"}, {"playerid", cFriendTitle}}, true, false, false, true},
        {"an emoji", cFriendMaster, {{"messagetype", "2"}, {"playerid", cFriendTitle}}, true, false, false, true},
        {"a number as the type", cFriendMaster, {{"messagetype", 1}, {"playerid", cFriendTitle}, {"msg", "aGk="}}, true, true, true, true},
    };
    int64_t token = 17'100'000'000'000'000;
    size_t history = 0;
    for (auto& c : cases) {
        // Events, toasts and unread are measured as differences, so a row stands by itself;
        // history alone is a running total.
        const int eventsBefore = events, unseenBefore = seen->UnreadFriendChatMessages();
        const size_t toastsBefore = notifications->shownSocial().size() + notifications->QueuedCount();
        // The time moves on with each row, the first being 17'100'000'010'000'001, so that no row
        // repeats an earlier message.
        messaging->OnEvent({MessagingEvent::Kind::Message, FriendChannel(), c.payload, token += 10'000'001, nullptr, c.publisher});
        Frames();
        if (c.recorded) ++history;
        EXPECT_EQ(messaging->FindChannel(FriendChannel())->History().size(), history) << c.what;
        EXPECT_EQ(events - eventsBefore, c.event ? 1 : 0) << c.what;
        EXPECT_EQ(notifications->shownSocial().size() + notifications->QueuedCount() - toastsBefore, c.toast ? 1u : 0u) << c.what;
        EXPECT_EQ(seen->UnreadFriendChatMessages() - unseenBefore, c.unseen ? 1 : 0) << c.what;
    }
}

TEST_F(MessagingRoutingTest, SignalsOnOtherPlayersChannelsOrFromBlockedPlayersStartNothing) {
    Connect();
    const std::string stranger = "D000000000000004", strangerTitle = "TD00000000000004";
    // The same unconfirmed sender and the same invite serve all three rows, leaving the channel
    // and the block as the differences.
    AddFriend(stranger, strangerTitle, "Dee", FriendRecord::Status::Unconfirmed);
    struct Case {
        const char* what;
        std::string channel;
        bool blocked;
        size_t toasts;
    };
    const std::vector<Case> cases = {
        {"another player's personal channel", SharedMessagingUtils::GetPersonalChannelID(cFriendMaster), false, 0},
        {"from a blocked player", SharedMessagingUtils::GetPersonalChannelID(cLocalMaster), true, 0},
        {"the player's own channel", SharedMessagingUtils::GetPersonalChannelID(cLocalMaster), false, 1},
    };
    for (auto& c : cases) {
        vb::LogCapture log;
        // Set anew for each row, which also lifts the block again before the last one.
        profile->ClientPlayerFriends().SetBlockedPlayers(c.blocked ? std::set<std::string> {stranger} : std::set<std::string> {});
        // Taken before the event, since the backend's call list grows over the whole test. The
        // accepted signal asks for the friend list once, so the toast number of a row is also its
        // expected number of refreshes.
        const auto refreshes = std::count(backend.calls.begin(), backend.calls.end(), "GetFriendsList");
        messaging->OnEvent({MessagingEvent::Kind::Signal, c.channel, nlohmann::json::array({strangerTitle, "2"}), 1, nullptr, stranger});
        Frames(4);
        EXPECT_EQ(notifications->shownSocial().size() + notifications->QueuedCount(), c.toasts) << c.what;
        EXPECT_EQ(std::count(backend.calls.begin(), backend.calls.end(), "GetFriendsList") - refreshes, static_cast<long>(c.toasts)) << c.what << ": a refresh only for the own channel";
        if (!c.blocked) EXPECT_TRUE(log.Contains("Signal Received: channel = '" + c.channel + "'")) << c.what;
    }
}

// Two players on the broker: what Ada's game publishes naming someone else as its sender reaches B's
// game and goes no further; Ada's own text does.
TEST_F(MessagingRoutingTest, APayloadFromAFriendNamingAThirdPlayerAsSenderIsDropped) {
    Connect();
    auto ada = broker->Connect(cFriendMaster);
    ada->Subscribe({FriendChannel()}, true);
    vb::LogCapture log;
    // All three come from Ada's client and differ in the sender they name. The second names B:
    // taken at its word, it would be kept as B's own text.
    ada->Publish(FriendChannel(), ChatOf("TC00000000000003", "this was Cal, honest"), nullptr, nullptr);
    ada->Publish(FriendChannel(), ChatOf(cLocalTitle, "this was you"), nullptr, nullptr);
    ada->Publish(FriendChannel(), ChatOf(cFriendTitle, "this was me"), nullptr, nullptr);
    Frames(3);
    const auto& history = messaging->FindChannel(FriendChannel())->History();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(SharedMessagingUtils::DecodeMessage(history[0].Entry["msg"].get<std::string>()), "this was me");
    EXPECT_EQ(seen->UnreadFriendChatMessages(), 1);
    ASSERT_EQ(notifications->shownSocial().size() + notifications->QueuedCount(), 1u);
    // Counted rather than just found: each dropped message is logged once.
    EXPECT_EQ(log.Count("cannot have sent it as 'TC00000000000003'"), 1);
    EXPECT_EQ(log.Count("cannot have sent it as '" + std::string(cLocalTitle) + "'"), 1);
}

// Without a server address or a session there is no messaging client at all; the game sends nothing.
TEST_F(MessagingRoutingTest, NoAddressOrNoSessionMeansNoMessagingClient) {
    const std::vector<std::optional<vb::hosted::MessagingConnection>> cases = {
        std::nullopt,
        vb::hosted::MessagingConnection {"", cLocalMaster, "token"},
        vb::hosted::MessagingConnection {"http://127.0.0.1:9", cLocalMaster, ""},
    };
    for (const auto& c : cases) {
        // Reports false and leaves no client behind in all three cases, so a caller can go on
        // without messaging.
        EXPECT_FALSE(ConnectMessaging(c));
        EXPECT_EQ(messaging->Client(), nullptr);
        EXPECT_FALSE(messaging->ConnectedToPubnub());
    }
    // A refresh without a client still builds the map, here the personal channel and the friend's.
    messaging->RefreshChannels();
    EXPECT_EQ(messaging->Channels().size(), 2u) << "the channels are known all the same";
}

TEST_F(MessagingRoutingTest, ASecondRefreshSubscribesTheSameNamesAgain) {
    Connect();
    messaging->RefreshChannels();
    // Connect refreshes once itself, so the call above makes two. The lists are compared in order
    // as well as in content.
    auto subscribes = broker->CallsOf("subscribe");
    ASSERT_EQ(subscribes.size(), 2u);
    EXPECT_EQ(subscribes[0].Channels, subscribes[1].Channels);
    EXPECT_EQ(subscribes[1].Channels.size(), 2u) << "the personal and the friend channel";
}

// A feedback toast frees the queue once it starts to slide out, 1.6 s after it was asked for.
TEST_F(MessagingRoutingTest, AQueuedSocialToastStartsAsARunningFeedbackToastSlidesOut) {
    notifications->ShowFeedbackNotification("Saved");
    // 0.5 s and 1.05 s make 1.55 s, just before the feedback toast starts to slide out; the next
    // 0.1 s goes just past it.
    Seconds(0.5f);
    notifications->ShowChatNotification({cFriendTitle, cFriendMaster, "Ada"}, "hi");
    Seconds(1.05f);  // 1.55 s after the request
    EXPECT_TRUE(notifications->shownSocial().empty()) << "waits for the feedback toast";
    Seconds(0.1f);   // 1.65 s
    ASSERT_EQ(notifications->shownSocial().size(), 1u);
    EXPECT_TRUE(notifications->ChatToast()->gameObject()->activeSelf());
    // The two overlap on purpose: the social toast waits for the slide to begin, not for it to
    // end.
    EXPECT_TRUE(notifications->Feedback()->gameObject()->activeSelf()) << "the feedback toast is still sliding out";
    // About 2.15 s after the request the feedback toast is gone, while the chat toast is still
    // early in its 3 s.
    Seconds(0.5f);
    EXPECT_FALSE(notifications->Feedback()->gameObject()->activeSelf());
    EXPECT_TRUE(notifications->ChatToast()->gameObject()->activeSelf());
}

}  // namespace
}  // namespace Pellow::test
