/*
 * Checks how the player's friend lists follow the backend and which requests are refused before
 * anything is sent. A refresh reads the friend entries, fetches their profiles in one batch and
 * files each profile as friend, received invite or sent request by its tags; the operations on
 * single friends then change these lists or leave them for the next refresh. The tests watch three
 * things beside the lists: the backend's call log, the OnFriendsRefreshed event, and links.calls,
 * which records what messaging is told and in which order. Both logs keep growing, so tests clear
 * them after their own preparations.
 */
#include <gtest/gtest.h>

#include "online/social/ClientPlayerFriends.h"
#include "online/social/ProfileCache.h"
#include "tests/online/social/FriendsFixture.h"

namespace Pellow::test {
namespace {

using vb::hosted::BackendErrorCode;

class ClientPlayerFriendsTest : public FriendsFixture {
protected:
    // Fills the three lists with `friends`, `invites` and `sent` entries straight from a refresh.
    void Fill(int friends, int invites, int sent) {
        // One counter serves all three lists and both id kinds, so no number repeats within a
        // call. It starts again at 1 in the next call.
        int n = 0;
        auto id = [&](char kind) {
            char buf[17];
            // One letter and fifteen digits make 16 characters, which fill the buffer together
            // with the terminator; the first id('A') of a call, if made before any other, is
            // A000000000000001.
            std::snprintf(buf, sizeof buf, "%c%015d", kind, ++n);
            return std::string(buf);
        };
        for (int i = 0; i < friends; ++i) Serve(id('A'), id('B'));
        for (int i = 0; i < invites; ++i) Serve(id('A'), id('B'), {"unconfirmed"});
        for (int i = 0; i < sent; ++i) Serve(id('A'), id('B'), {"pending"});
        // The refresh files all that the backend serves, including entries from before this call,
        // so a test that needs exact counts clears backend.friends first.
        ASSERT_EQ(RefreshNow(), "ok");
    }
    std::string Send(const std::string& id) {
        return Outcome([&](auto ok, auto fail) { Friends().SendFriendRequest(id, ok, fail); });
    }
};

TEST_F(ClientPlayerFriendsTest, ARefreshFilesEachProfileByItsTagsAndTellsMessaging) {
    // The tags decide the list: an entry with none is a friend, "unconfirmed" is an invite
    // received, and "pending" is a request sent.
    Serve("A000000000000001", "B000000000000001");
    Serve("A000000000000002", "B000000000000002", {"unconfirmed"});
    Serve("A000000000000003", "B000000000000003", {"pending"});
    Serve("A000000000000004", "B000000000000004", {"pending", "unconfirmed"});
    int raised = 0;
    Friends().OnFriendsRefreshed.Subscribe([&] { ++raised; });
    EXPECT_FALSE(Friends().GotInitialRequest());
    EXPECT_EQ(RefreshNow(), "ok");
    ASSERT_EQ(Friends().TotalFriends(), 1);
    // Friends are keyed by the B id, whereas the operations and FindByMasterId take the A id.
    // Mixing them up finds nothing.
    EXPECT_EQ(Friends().Friends().begin()->first, "B000000000000001");
    EXPECT_EQ(Friends().Friends().begin()->second->DisplayName(), "name-A000000000000001");
    ASSERT_EQ(Friends().UnconfirmedFriendCount(), 1);
    EXPECT_EQ(Friends().UnconfirmedFriends()[0]->MasterPlayerID(), "A000000000000002");
    ASSERT_EQ(Friends().PendingFriendCount(), 2);  // "pending" wins over "unconfirmed"
    EXPECT_EQ(Friends().OnlineFriends(), 0);
    EXPECT_TRUE(Friends().GotInitialRequest());
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(links.calls, (std::vector<std::string>{"refresh"}));
    EXPECT_EQ(backend.Count("GetEntityProfiles"), 1);  // one batch for every friend
    EXPECT_TRUE(profile->ProfileCache().Find("B000000000000002"));
}

TEST_F(ClientPlayerFriendsTest, AnEmptyListEmptiesEveryCollectionWithoutAskingForProfiles) {
    // The lists are filled first, so the test shows that they are emptied and not merely that they
    // start empty.
    Fill(2, 1, 1);
    backend.friends.clear();
    // Without this, the profile batch of the refresh in Fill would be counted below.
    backend.calls.clear();
    EXPECT_EQ(RefreshNow(), "ok");
    EXPECT_FALSE(Friends().HasFriends());
    EXPECT_FALSE(Friends().HasUnconfirmedFriends());
    EXPECT_FALSE(Friends().HasPendingFriends());
    EXPECT_EQ(backend.Count("GetEntityProfiles"), 0);
}

TEST_F(ClientPlayerFriendsTest, EntriesWithoutTagsOrWithAnotherFirstTagDropOutAndTheRefreshCompletes) {
    Serve("A000000000000001", "B000000000000001");
    backend.friends.push_back(Entry("A000000000000002", ""));  // no tags at all
    backend.friends.push_back(Entry("A000000000000003", "B000000000000003", {}, "guild."));
    // The profile is available, so this entry can only drop out because of its first tag.
    backend.profiles["B000000000000003"] = EntityOf("A000000000000003", "B000000000000003", "Odd");
    EXPECT_EQ(RefreshNow(), "ok");
    // The two entries that drop out neither fail the refresh nor keep the valid friend from being
    // filed.
    ASSERT_EQ(Friends().TotalFriends(), 1);
    EXPECT_TRUE(Friends().Friends().count("B000000000000001"));
    EXPECT_EQ(Friends().FindByMasterId("A000000000000002"), nullptr);
    EXPECT_EQ(Friends().FindByMasterId("A000000000000003"), nullptr);
}

TEST_F(ClientPlayerFriendsTest, AFailedRefreshEndsInItsFailureAndKeepsTheLists) {
    Fill(2, 0, 0);
    struct Case {
        const char* failing;
        std::string outcome;
    };
    // Both failures end with the same code 2; what differs is how much of the lists is left
    // afterwards.
    for (const Case& c : {Case{"GetFriendsList", "fail 2"}, Case{"GetEntityProfiles", "fail 2"}}) {
        SCOPED_TRACE(c.failing);
        backend.failing[c.failing] = {BackendErrorCode::ConnectionError, "down"};
        EXPECT_EQ(RefreshNow(), c.outcome);
        backend.failing.clear();
        // The batch fetch empties the lists before it asks; a failed list request keeps them.
        EXPECT_EQ(Friends().TotalFriends(), std::string(c.failing) == "GetFriendsList" ? 2 : 0);
        // A failed batch must not leave its ids marked as being processed.
        EXPECT_FALSE(profile->ProfileCache().IsProcessing("B000000000000002"));
        // Loads the two friends again, which also shows that a refresh works after the failure, so
        // each case starts from the same lists.
        ASSERT_EQ(RefreshNow(), "ok");
    }
}

TEST_F(ClientPlayerFriendsTest, RefreshAndWaitEndsOnAFailedBatch) {
    Serve("A000000000000001", "B000000000000001");
    backend.failing["GetEntityProfiles"] = {BackendErrorCode::ServiceUnavailable, "busy"};
    std::string outcome = "none";
    // This variant is a routine that waits for the refresh across frames. A failed batch has to
    // end it as well, or it would wait for profiles that do not come; so the test checks both the
    // callback and that the routine has stopped.
    auto handle = vb::StartRoutine(profile, ClientPlayerFriends::RefreshAndWait(
                                                profile, false, [&] { outcome = "ok"; },
                                                [&](BackendErrorCode code) { outcome = "fail " + std::to_string(int(code)); }));
    vb::Engine::StepFrames(3);
    EXPECT_EQ(outcome, "fail 3");
    EXPECT_FALSE(vb::IsRunning(handle));
}

TEST_F(ClientPlayerFriendsTest, LoggedOutTheRefreshAndTheOperationsFailAtOnceWithNothingSent) {
    backend.loggedIn = false;
    backend.calls.clear();
    // The refresh reports a bare backend code, while the operations below report a PellowError
    // with a message.
    EXPECT_EQ(RefreshNow(), "fail 1");
    std::string message;
    Friends().RemoveFriend("A000000000000001", nullptr, [&](const PellowError& e) { message = e.ErrorMessage.value_or(""); });
    EXPECT_EQ(message, "Must be logged in to call this method");
    EXPECT_TRUE(backend.calls.empty());
}

TEST_F(ClientPlayerFriendsTest, NewRequestsAreRefusedLocallyByLimitSelfAndBlockedInThatOrder) {
    struct Case {
        int friends, invites, sent;
        std::vector<std::string> blocked;
        std::string target;
        std::string outcome;
    };
    const std::string other = "C000000000000001";
    // The limit is 25 over the three lists together, so received invites and sent requests count
    // as much as friends. Cases that break two rules at once show which check comes first.
    const std::vector<Case> cases = {
        {12, 6, 6, {}, other, "ok"},                                       // 24 in all: one more
        {13, 6, 6, {}, other, "game 2"},                                   // 25: limit
        {13, 6, 6, {}, cSelf, "game 2"},                                   // the limit before the self check
        {0, 0, 0, {}, cSelf, "game 7"},                                    // self, with no blocked list
        {0, 0, 0, {"D000000000000009", other}, other, "game 5"},          // the second entry matches
        {0, 0, 0, {"D000000000000009"}, other, "ok"},                      // no match
        {0, 0, 0, {"X" + other + "Y", other.substr(0, 8)}, other, "ok"},  // only whole ids block
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.friends + c.invites + c.sent) + " " + c.target);
        // Fill adds to what the backend serves, so the entries and profiles of the previous case
        // have to go first.
        backend.friends.clear();
        backend.profiles.clear();
        Fill(c.friends, c.invites, c.sent);
        // This replaces the list and does not add to it: the target blocked in the fifth case is
        // accepted again in the sixth.
        Friends().SetBlockedPlayers({c.blocked.begin(), c.blocked.end()});
        // Cleared after Fill, whose refresh makes backend calls and signals messaging.
        backend.calls.clear();
        links.calls.clear();
        EXPECT_EQ(Send(c.target), c.outcome);
        // Refusals are decided locally, so a refused request must not reach the backend, and
        // messaging must not announce an invite either.
        EXPECT_EQ(backend.Count("SendFriendRequest"), c.outcome == "ok" ? 1 : 0);
        EXPECT_EQ(links.calls, c.outcome == "ok" ? std::vector<std::string>{"invite " + c.target} : std::vector<std::string>{});
    }
}

TEST_F(ClientPlayerFriendsTest, TheBlockedListIsSplitIntoWholeTrimmedIds) {
    // Splitting at the commas gives "A", " ", "B", "" and "C ". Each piece is trimmed and the
    // empty ones are dropped, which leaves A, B and C.
    Friends().ProcessReadOnlyData({{"blocked-players", "A, ,B,,C "}});
    EXPECT_EQ(Friends().BlockedPlayerIDs(), (std::vector<std::string>{"A", "B", "C"}));
    Friends().ProcessReadOnlyData({{"data", "{}"}});
    EXPECT_EQ(Friends().BlockedPlayerIDs().size(), 3u);  // no key: unchanged
    EXPECT_TRUE(Friends().IsBlocked("B"));
    // Only the stored ids are trimmed, not the one asked about, so " B" does not match "B". An
    // empty id is not blocked.
    EXPECT_FALSE(Friends().IsBlocked(""));
    EXPECT_FALSE(Friends().IsBlocked(" B"));
}

TEST_F(ClientPlayerFriendsTest, TheReferralAddChecksOnlyTheLimit) {
    // 13 + 6 + 6 makes 25, the same limit that stops an ordinary request.
    Fill(13, 6, 6);
    EXPECT_EQ(Outcome([&](auto ok, auto fail) { Friends().AddRefereeAsFriend("C000000000000001", ok, fail); }), "game 2");
    backend.friends.clear();
    Fill(0, 0, 0);
    // The player's own id on the blocked list would be refused twice over as an ordinary request,
    // for being oneself and for being blocked. Here it goes through.
    Friends().SetBlockedPlayers({cSelf});
    EXPECT_EQ(Outcome([&](auto ok, auto fail) { Friends().AddRefereeAsFriend(cSelf, ok, fail); }), "ok");
    EXPECT_EQ(links.calls.back(), std::string("referred ") + cSelf);
}

TEST_F(ClientPlayerFriendsTest, AcceptingFilesTheInviteAsAFriendAndTellsEveryone) {
    Serve("A000000000000002", "B000000000000002", {"unconfirmed"});
    ASSERT_EQ(RefreshNow(), "ok");
    // The first id belongs to an invite in the lists, the second to nobody in them. Accepting
    // succeeds for both and gives the same event and signals.
    for (const char* id : {"A000000000000002", "A000000000000099"}) {
        SCOPED_TRACE(id);
        links.calls.clear();
        int raised = 0;
        // The new friend's channel exists by the time the lists redraw (their rows' badges look it up).
        std::vector<std::string> callsWhenRaised;
        auto listener = Friends().OnFriendsRefreshed.Subscribe([&] {
            ++raised;
            // A copy of the signals so far, taken inside the event. It holds just "refresh", while
            // the full list afterwards also has "accepted", so the event falls between the two.
            callsWhenRaised = links.calls;
        });
        EXPECT_EQ(Outcome([&](auto ok, auto fail) { Friends().AcceptFriendInvite(id, ok, fail); }), "ok");
        EXPECT_EQ(raised, 1);
        EXPECT_EQ(callsWhenRaised, (std::vector<std::string>{"refresh"}));
        EXPECT_EQ(links.calls, (std::vector<std::string>{"refresh", std::string("accepted ") + id}));
        // The listener refers to variables of this loop pass, so it has to be removed before they
        // go out of scope.
        Friends().OnFriendsRefreshed.Unsubscribe(listener);
    }
    EXPECT_FALSE(Friends().HasUnconfirmedFriends());
    ASSERT_TRUE(Friends().Friends().count("B000000000000002"));
    // Moving the profile to the friends is not enough; the status it carries has to change too.
    EXPECT_EQ(Friends().Friends().at("B000000000000002")->GetPlayerFriend()->Status(), FriendStatus::Friend);
}

TEST_F(ClientPlayerFriendsTest, RejectRemoveAndRetractChangeOnlyWhatTheyShould) {
    Serve("A000000000000001", "B000000000000001");
    Serve("A000000000000002", "B000000000000002", {"unconfirmed"});
    Serve("A000000000000003", "B000000000000003", {"pending"});
    ASSERT_EQ(RefreshNow(), "ok");
    links.calls.clear();
    EXPECT_EQ(Outcome([&](auto ok, auto fail) { Friends().RejectFriendRequest("A000000000000002", ok, fail); }), "ok");
    EXPECT_EQ(Friends().UnconfirmedFriendCount(), 1);  // until the next refresh
    // Unlike the rejection above, a retraction takes the entry out of the local list at once.
    EXPECT_EQ(Outcome([&](auto ok, auto fail) { Friends().RetractFriendInvite("A000000000000003", ok, fail); }), "ok");
    EXPECT_FALSE(Friends().HasPendingFriends());
    EXPECT_TRUE(links.calls.empty());  // neither signals
    int raised = 0;
    Friends().OnFriendsRefreshed.Subscribe([&] { ++raised; });
    // Removing is the one of the three that changes the list, raises the event and signals
    // messaging, without waiting for a refresh.
    EXPECT_EQ(Outcome([&](auto ok, auto fail) { Friends().RemoveFriend("A000000000000001", ok, fail); }), "ok");
    EXPECT_FALSE(Friends().HasFriends());
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(links.calls, (std::vector<std::string>{"removed A000000000000001"}));
}

TEST_F(ClientPlayerFriendsTest, AFailedReplyOrTransportErrorReachesTheCaller) {
    // The request itself works here, but the reply reports a failure, so the caller gets the game
    // code from its text. The transport error further down comes through as a backend code
    // instead.
    backend.functions["RemoveFriend"] = [](const std::string&) {
        return vb::hosted::FakeGameBackend::Answer::Ok(R"({"success":false,"pellowErrorCode":6,"playFabErrorCode":null})");
    };
    EXPECT_EQ(Outcome([&](auto ok, auto fail) { Friends().RemoveFriend("A000000000000001", ok, fail); }), "game 6");
    backend.failing["AcceptFriendRequest"] = {BackendErrorCode::ConnectionError, "down"};
    EXPECT_EQ(Outcome([&](auto ok, auto fail) { Friends().AcceptFriendInvite("A000000000000001", ok, fail); }), "backend 2");
    // Messaging is told about a change only once it has succeeded, so neither failure leaves a
    // signal.
    EXPECT_TRUE(links.calls.empty());
}

TEST_F(ClientPlayerFriendsTest, BlockingAFriendDropsThemFromTheListsAndTheirChannel) {
    Serve("A000000000000001", "B000000000000001");
    Serve("A000000000000002", "B000000000000002", {"unconfirmed"});
    ASSERT_EQ(RefreshNow(), "ok");
    links.calls.clear();
    int raised = 0;
    Friends().OnFriendsRefreshed.Subscribe([&] { ++raised; });
    auto blocked = Friends().Friends().at("B000000000000001");
    // The call takes the profile and does two things: it removes the person from the lists and
    // adds their A id to the blocked ids, as the checks below show.
    Friends().RemoveBlockedUserFromLists(*blocked);
    Friends().RemoveBlockedUserFromLists(*Friends().UnconfirmedFriends()[0]);
    EXPECT_FALSE(Friends().HasFriends());
    EXPECT_FALSE(Friends().HasUnconfirmedFriends());
    EXPECT_TRUE(Friends().IsBlocked("A000000000000001"));
    EXPECT_TRUE(Friends().IsBlocked("A000000000000002"));
    EXPECT_EQ(raised, 2);
    // Messaging gets a "refresh" for each blocked person and no "removed" signal, unlike when a
    // friend is removed.
    EXPECT_EQ(links.calls, (std::vector<std::string>{"refresh", "refresh"}));
    // The new block applies to requests at once, with the same game 5 as for an id set through
    // SetBlockedPlayers.
    EXPECT_EQ(Send("A000000000000001"), "game 5");
}

}  // namespace
}  // namespace Pellow::test
