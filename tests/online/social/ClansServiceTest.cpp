/*
 * Checks the clan service, its cache and its suggestions against an in-memory backend that answers
 * inside the call, so outcomes can be read without pumping frames. A test sets the reply of a
 * named cloud function with Serve or makes a backend request fail, runs one operation through
 * Outcome, and then looks at the callback result, the parameters sent, the player's record and the
 * chat subscription. Joining and creating take two steps, the function call and then a group fetch
 * for the clan itself, so several tests let just one of the two fail. The backend's call log and
 * the list of sent parameters build up during a test, which is why some tests clear them or
 * compare counts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "hosted/FakeGameBackend.h"
#include "hosted/FakeMessagingBroker.h"
#include "online/backend/PellowProfile.h"
#include "online/backend/ProfileService.h"
#include "online/messaging/MessagingService.h"
#include "online/social/ClansService.h"
#include "tests/support/ErrorOutcome.h"
#include "tests/support/EngineFixture.h"
#include "ui/widgets/NotificationService.h"

namespace Pellow::test {
namespace {

using vb::hosted::FakeGameBackend;
using Answer = FakeGameBackend::Answer;

// The local player "S" logged in to a fake backend, with the profile, messaging (on an in-memory
// broker) and clan services as the start-up scene holds them.
class ClansServiceTest : public vb::test::EngineFixture {
protected:
    // The player has two ids: cSelf is the name the message broker knows, and cSelfTitle is the
    // one used for group membership.
    static constexpr const char* cSelf = "5E1F000000000001";
    static constexpr const char* cSelfTitle = "7E1F000000000001";
    static constexpr const char* cClan = "C1A0000000000001";

    void SetUp() override {
        EngineFixture::SetUp();
        vb::StoredSettings::UseInMemory();
        ClientPlayerInfo::SetPlayerIDsFromRemote(std::string(cSelf), std::string(cSelfTitle));
        backend.Install();
        // The group that a clan fetch finds. Its last value, 7, is the member count that the
        // backend reports for it.
        backend.groups[cClan] = {{cClan, "group"}, "Rovers", "ours", "badge_default", "Open", 0, "en", 7};
        auto* services = vb::GameObject::Create("Services");
        profile = services->AddComponent<ProfileService>();
        messaging = services->AddComponent<MessagingService>();
        clans = services->AddComponent<ClansService>();
        NotificationService::Create(nullptr);
        profile->Init();
        vb::Engine::StepFrames(2);
        messaging->ConnectToPubnub(broker->Connect(cSelf));
    }
    // The engine is reset first, so the services go while the backend and the broker, which are
    // fixture members, still exist.
    void TearDown() override {
        vb::Engine::Reset();
        vb::StoredSettings::UseInMemory();
        ClientPlayerInfo::SetPlayerIDsFromRemote(std::string(ClientPlayerInfo::cOfflineMasterPlayerID),
                                                 std::string(ClientPlayerInfo::cOfflineTitlePlayerID));
        EngineFixture::TearDown();
    }

    ClientPlayerInfo& Info() { return *profile->ClientPlayerInfo(); }
    // The extra text is spliced in right after the flag, so it must start with a comma:
    // Reply(false, ,"pellowErrorCode":1) gives {"success":false,"pellowErrorCode":1}.
    static std::string Reply(bool success, const std::string& extra = {}) {
        return std::string(R"({"success":)") + (success ? "true" : "false") + extra + "}";
    }
    // Answers the function with this reply text, recording its parameters.
    void Serve(const std::string& function, Answer answer) {
        // Serving a function again replaces its earlier reply. The answer is captured by value
        // because the handler runs after Serve has returned.
        backend.functions[function] = [this, answer](const std::string& params) {
            sent.push_back(vb::Json::parse(params));
            return answer;
        };
    }
    // "ok", "game N", "backend N", or "none" when no callback ran.
    template <typename Op>
    std::string Outcome(Op op) {
        // Nothing is pumped here, so "none" also covers an operation that has not answered by the
        // time it returns.
        std::string outcome = "none";
        op([&] { outcome = "ok"; }, [&](const PellowError& e) { outcome = ErrorOutcome(e); });
        return outcome;
    }
    // The reply says only that the join succeeded; the clan comes from the group stored in SetUp.
    // The call leaves an entry in sent and in the backend's log, which later checks have to allow
    // for.
    void Join() {
        Serve("JoinClan", Answer::Ok(Reply(true)));
        ASSERT_EQ(Outcome([&](auto ok, auto fail) { clans->JoinClan(cClan, ok, fail); }), "ok");
        ASSERT_TRUE(Info().Clan());
    }
    bool Subscribed(const std::string& channel) const { return broker->Subscribers(channel).count(cSelf) > 0; }

    FakeGameBackend backend;
    std::shared_ptr<vb::hosted::FakeMessagingBroker> broker = vb::hosted::FakeMessagingBroker::Create();
    ProfileService* profile = nullptr;
    MessagingService* messaging = nullptr;
    ClansService* clans = nullptr;
    // Parameters of the functions set up with Serve, in call order over the whole test, so
    // sent.back() belongs to the latest such call. Other backend requests do not appear here.
    std::vector<vb::Json> sent;
};

TEST_F(ClansServiceTest, SuggestionRepliesReadAsTheirClansOrFailWithNoSuggestedClans) {
    ClanBadgesConfig* badges = ConfigFinder::Instance()->ClanBadgesConfig();
    ASSERT_NE(badges, nullptr);
    ASSERT_NE(badges->DefaultBadgeConfig, nullptr);
    // Takes the last configured badge, or the default when the list is empty, so the lookup at the
    // end of the test works with either configuration.
    ClanBadgeConfig* known = badges->ClanBadges.empty() ? badges->DefaultBadgeConfig : badges->ClanBadges.back();
    // The member count is inserted as raw JSON, so a row chooses its type: "12" in quotes is text,
    // 7 a number, null a null. ID and ClanId differ to show that ClanId becomes the clan's id, and
    // the badge id is one that is not configured.
    auto clan = [](const std::string& members) {
        return R"({"ID":"x","ClanId":"K1","Name":"<b>Rovers</b>","Description":"d","BadgeID":"nope","MemberCount":)" +
               members + "}";
    };
    struct Row {
        const char* name;
        Answer answer;
        std::string outcome;  // "ok N" (clans) or the failure
        // The value -1 leaves out the checks on the first clan, for rows that yield no clan.
        int firstCount = -1;
    };
    // The clan list travels as text inside the reply, JSON within JSON, so dump has to escape the
    // inner quotes.
    auto data = [](const std::string& text) { return Answer::Ok(vb::Json{{"success", true}, {"data", text}}.dump()); };
    // Counts are read leniently but lists strictly. Text must be a number as a whole, so "12abc"
    // gives 0 and not 12, and an empty or null count is 0 too. A value of a wrong kind, such as
    // true, fails the whole reply with game 10 instead of dropping one clan.
    const Row rows[] = {
        {"count in text", data("[" + clan(R"("12")") + "]"), "ok 1", 12},
        {"empty count", data("[" + clan(R"("")") + "]"), "ok 1", 0},
        {"count not a number", data("[" + clan(R"("12abc")") + "]"), "ok 1", 0},
        {"count as a number", data("[" + clan("7") + "]"), "ok 1", 7},
        {"count null", data("[" + clan("null") + "]"), "ok 1", 0},
        {"two in order", data("[" + clan(R"("3")") + "," + clan(R"("4")") + "]"), "ok 2", 3},
        {"empty list", data("[]"), "ok 0"},
        {"no data", Answer::Ok(Reply(true)), "game 10"},
        {"data an object", data("{}"), "game 10"},
        {"element not an object", data("[1]"), "game 10"},
        {"member of another kind", data("[" + clan("true") + "]"), "game 10"},
        {"member an object", data(R"([{"Name":{}}])"), "game 10"},
        {"broken array", data("[{\"Name\":\"a\""), "game 10"},
        {"refused", Answer::Ok(Reply(false, R"(,"pellowErrorCode":1,"playFabErrorCode":null)")), "game 1"},
        {"too large", Answer::TooLarge(), "game 8"},
        {"transport", Answer::Error(vb::hosted::BackendErrorCode::ServiceUnavailable, "down"), "backend 3"},
    };
    for (const Row& row : rows) {
        Serve("GetSuggestedClans", row.answer);
        std::vector<PellowClanPtr> got;
        std::string outcome = "none";
        clans->SuggestedClans()->GetSuggestedClans(
            [&](const std::vector<PellowClanPtr>& list) {
                got = list;
                outcome = "ok " + std::to_string(list.size());
            },
            [&](const PellowError& e) {
                // Hands the error to Outcome through an operation that does nothing but fail, to
                // get the same "game N" or "backend N" text as elsewhere.
                outcome = Outcome([&](auto, auto fail) { fail(e); });
            });
        EXPECT_EQ(outcome, row.outcome) << row.name;
        if (row.firstCount >= 0 && !got.empty()) {
            EXPECT_EQ(got[0]->MemberCount(), row.firstCount) << row.name;
            EXPECT_EQ(got[0]->ClanID(), "K1") << row.name;
            EXPECT_EQ(got[0]->ClanName(), "<b>Rovers</b>") << row.name;
            EXPECT_EQ(got[0]->ChannelID(), "clanchat-K1") << row.name;
            // An unknown badge id falls back to the default badge, whereas a clan built from a
            // group fetch has no badge at all.
            EXPECT_EQ(got[0]->ClanBadgeConfig(), badges->DefaultBadgeConfig) << row.name;
            // A suggested clan is built from the function's reply alone, so there is no group
            // response behind it.
            EXPECT_FALSE(got[0]->GroupResponse()) << row.name;
        }
    }
    // Exactly the three keys, the profile's codes by name.
    ASSERT_FALSE(sent.empty());
    // The language is compared with itself: its value is left open and only checked to be text on
    // the next line, while the comparison still fails on any further key.
    EXPECT_EQ(sent.back(), (vb::Json{{"continentCode", "NA"}, {"countryCode", "US"}, {"language", sent.back()["language"]}}));
    EXPECT_TRUE(sent.back()["language"].is_string());
    // A known badge id finds its badge.
    auto list = SuggestedClans::ProcessClanJSON(R"([{"ClanId":"K2","BadgeID":")" + known->BadgeID + R"("}])");
    ASSERT_TRUE(list && list->size() == 1);
    EXPECT_EQ((*list)[0]->ClanBadgeConfig(), known);
}

TEST_F(ClansServiceTest, AClanFetchedByIdIsKeptAndAnsweredFromTheCacheAfterwards) {
    PellowClanPtr first;
    // The return value tells where the clan came from: false means it had to be fetched, true that
    // the cache held it. The callback gets the clan in both cases.
    EXPECT_FALSE(clans->ClanCache()->GetClanFromCache(cClan, [&](const PellowClanPtr& c) { first = c; }, nullptr));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->ClanID(), cClan);
    EXPECT_EQ(first->ClanName(), "Rovers");
    // A clan built from a group does not take over the group's description "ours" or its count of
    // 7. It gets a placeholder text and a count of 0, and the reported 7 is found only in the
    // group response.
    EXPECT_EQ(first->ClanDescription(), "nothing..");
    EXPECT_EQ(first->MemberCount(), 0);
    EXPECT_EQ(first->ClanBadgeConfig(), nullptr);
    EXPECT_EQ(first->ChannelID(), std::string("clanchat-") + cClan);
    ASSERT_TRUE(first->GroupResponse());
    EXPECT_EQ(first->GroupResponse()->MemberCount, 7);
    PellowClanPtr second;
    EXPECT_TRUE(clans->ClanCache()->GetClanFromCache(cClan, [&](const PellowClanPtr& c) { second = c; }, nullptr));
    // Compares pointers: the second lookup returns the very same object, and the single GetGroup
    // call below confirms that nothing was fetched for it.
    EXPECT_EQ(second, first);
    EXPECT_EQ(backend.Count("GetGroup"), 1);
    // An unknown group fails with the backend's error and files nothing.
    EXPECT_EQ(Outcome([&](auto, auto fail) { clans->ClanCache()->GetClanFromCache("0000000000000000", nullptr, fail); }),
              "backend 1001");
    // The one entry is the clan fetched above, so the failed lookup added none.
    EXPECT_EQ(clans->ClanCache()->Count(), 1u);
}

TEST_F(ClansServiceTest, JoiningFetchesTheClanAndListensToItsChat) {
    Join();
    // The parameter is spelled clanID, unlike the ClanId key in the suggestion replies.
    EXPECT_EQ(sent.back(), (vb::Json{{"clanID", cClan}}));
    EXPECT_EQ(Info().Clan()->ClanID(), cClan);
    EXPECT_TRUE(Info().Profile()->InClan());
    EXPECT_EQ(Info().Profile()->ClanID(), cClan);
    // The channel name is built from the clan id, here clanchat-C1A0000000000001.
    EXPECT_TRUE(Subscribed(std::string("clanchat-") + cClan));
}

TEST_F(ClansServiceTest, AJoinWhoseClanCannotBeFetchedFailsWithUnknownAndLeavesNoClan) {
    Serve("JoinClan", Answer::Ok(Reply(true)));
    // The join itself succeeds and only the fetch after it fails. The caller gets game 1 and not
    // the fetch's own backend 3, and the record must not show a clan that could not be loaded.
    backend.failing["GetGroup"] = {vb::hosted::BackendErrorCode::ServiceUnavailable, "down"};
    vb::LogCapture log;
    EXPECT_EQ(Outcome([&](auto ok, auto fail) { clans->JoinClan(cClan, ok, fail); }), "game 1");
    EXPECT_FALSE(Info().Clan());
    EXPECT_FALSE(Info().Profile()->InClan());
    EXPECT_TRUE(log.Contains("Joined clan but then failed to get the clan from the cache", vb::LogLevel::Error));
    // A refused join passes the reply's error on.
    backend.failing.clear();
    // The group fetch works again, so this game 1 can only come from the reply's error code.
    Serve("JoinClan", Answer::Ok(Reply(false, R"(,"pellowErrorCode":1,"playFabErrorCode":null,"errorMessage":"full")")));
    EXPECT_EQ(Outcome([&](auto ok, auto fail) { clans->JoinClan(cClan, ok, fail); }), "game 1");
    EXPECT_FALSE(Info().Clan());
}

TEST_F(ClansServiceTest, OnlyASuccessfulLeaveClearsTheClan) {
    struct Row {
        const char* name;
        Answer answer;
        const char* outcome;
        bool stillInClan;
    };
    // Everything but an explicit success keeps the clan. A reply without a result counts as game
    // 1, and a transport error keeps its backend code.
    const Row rows[] = {
        {"left", Answer::Ok(Reply(true)), "ok", false},
        {"refused", Answer::Ok(Reply(false, R"(,"pellowErrorCode":1,"playFabErrorCode":null)")), "game 1", true},
        {"unreadable", Answer::NoResult(), "game 1", true},
        {"transport", Answer::Error(vb::hosted::BackendErrorCode::ServiceUnavailable, "down"), "backend 3", true},
    };
    const std::string channel = std::string("clanchat-") + cClan;
    for (const Row& row : rows) {
        // Rows that fail leave the player in the clan, so the next row joins while still a member.
        // The service sends that join all the same, and the fake accepts it.
        Join();
        Serve("LeaveClan", row.answer);
        EXPECT_EQ(Outcome([&](auto ok, auto fail) { clans->LeaveClan(ok, fail); }), row.outcome) << row.name;
        // LeaveClan takes no id; the one it sends comes from the player's record.
        EXPECT_EQ(sent.back(), (vb::Json{{"clanID", cClan}})) << row.name;
        EXPECT_EQ(static_cast<bool>(Info().Clan()), row.stillInClan) << row.name;
        EXPECT_EQ(Info().Profile()->InClan(), row.stillInClan) << row.name;
        // The chat subscription follows the record: it ends with a successful leave and survives a
        // failed one.
        EXPECT_EQ(Subscribed(channel), row.stillInClan) << row.name;
    }
    // Without a clan nothing is sent and the failure comes at once.
    Info().LeftClan();
    // The rows above have already called LeaveClan, so the count is compared before and after
    // instead of with zero.
    const int calls = backend.Count("LeaveClan");
    EXPECT_EQ(Outcome([&](auto ok, auto fail) { clans->LeaveClan(ok, fail); }), "game 1");
    EXPECT_EQ(backend.Count("LeaveClan"), calls);
}

TEST_F(ClansServiceTest, CreatingAClanSendsTheFormAndPutsTheCreatorInIt) {
    // The reply's data is the new clan's id. The service then fetches that group, which SetUp has
    // stored, to put the creator in it.
    Serve("ClanCreated", Answer::Ok(vb::Json{{"success", true}, {"data", cClan}}.dump()));
    EXPECT_EQ(Outcome([&](auto ok, auto fail) {
                  clans->CreateClan("Rovers", "we <i>roll</i>", "badge_default", ClanType::OnApplication, 3, ok, fail);
              }),
              "ok");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["clanName"], "Rovers");
    EXPECT_EQ(sent[0]["description"], "we <i>roll</i>");
    EXPECT_EQ(sent[0]["badgeID"], "badge_default");
    EXPECT_EQ(sent[0]["continentCode"], "NA");
    EXPECT_EQ(sent[0]["countryCode"], "US");
    // The clan type is sent as its number, here 1 for OnApplication, not as its name.
    EXPECT_EQ(sent[0]["clanType"], 1);
    EXPECT_EQ(sent[0]["requiredLevel"], 3);
    // Seven of the eight keys are checked by value above. The whole form is printed on a mismatch,
    // so an added or missing key is easy to spot.
    EXPECT_EQ(sent[0].size(), 8u) << sent[0].dump();  // and nothing else (no title-data version)
    ASSERT_TRUE(Info().Clan());
    EXPECT_EQ(Info().Clan()->ClanID(), cClan);
    EXPECT_TRUE(Info().Profile()->InClan());
    EXPECT_TRUE(Subscribed(std::string("clanchat-") + cClan));
}

TEST_F(ClansServiceTest, AFailedCreationReachesTheFailureCallbackWithItsError) {
    struct Row {
        const char* name;
        Answer answer;
        const char* outcome;
    };
    // A game code in the reply gives "game N", and a reply with only a backend code gives "backend
    // N". The oversized answer fails with game 8 although its text reports success and an id, so
    // the size flag is judged before the content.
    const Row rows[] = {
        {"refused", Answer::Ok(Reply(false, R"(,"pellowErrorCode":1,"playFabErrorCode":null,"errorMessage":"in a clan")")),
         "game 1"},
        {"backend code", Answer::Ok(Reply(false, R"(,"playFabErrorCode":1001)")), "backend 1001"},
        {"too large", Answer::TooLarge(vb::Json{{"success", true}, {"data", cClan}}.dump()), "game 8"},
        {"no result", Answer::NoResult(), "game 1"},
        {"transport", Answer::Error(vb::hosted::BackendErrorCode::ServiceUnavailable, "down"), "backend 3"},
    };
    for (const Row& row : rows) {
        Serve("ClanCreated", row.answer);
        // A new capture for each row, created before the call, so that the message checked below
        // comes from this row.
        vb::LogCapture log;
        EXPECT_EQ(Outcome([&](auto ok, auto fail) {
                      clans->CreateClan("Rovers", "d", "b", ClanType::Open, 0, ok, fail);
                  }),
                  row.outcome)
            << row.name;
        EXPECT_FALSE(Info().Clan()) << row.name;
        // The count runs over all rows, so zero shows that none of the failures went on to fetch a
        // clan.
        EXPECT_EQ(backend.Count("GetGroup"), 0) << row.name;
        if (std::string(row.name) == "too large") {
            EXPECT_TRUE(log.Contains("exceeded the backend's size limit", vb::LogLevel::Error));
        }
    }
}

TEST_F(ClansServiceTest, LoggedOutEveryRemoteOperationFailsAtOnceUnsent) {
    // The player needs a clan here, because leaving without one fails with game 1 in any case and
    // would hide whether the login check ran.
    Join();
    backend.loggedIn = false;
    // Joining has already made calls, and they would spoil the check that nothing was sent.
    backend.calls.clear();
    const std::string message = "Must be logged in to call this method";
    // The operations report two kinds of error, PellowError and BackendError. Each entry reduces
    // its own kind to a message and a number so that one loop can check them all. The success
    // callbacks are null because none of them should run.
    std::vector<std::pair<const char*, std::function<void(std::function<void(const std::string&, int)>)>>> operations = {
        {"create", [&](auto done) { clans->CreateClan("n", "d", "b", ClanType::Open, 0, nullptr, [done](const PellowError& e) { done(e.ErrorMessage.value_or(""), static_cast<int>(*e.PellowErrorCode)); }); }},
        {"join", [&](auto done) { clans->JoinClan(cClan, nullptr, [done](const PellowError& e) { done(e.ErrorMessage.value_or(""), static_cast<int>(*e.PellowErrorCode)); }); }},
        {"leave", [&](auto done) { clans->LeaveClan(nullptr, [done](const PellowError& e) { done(e.ErrorMessage.value_or(""), static_cast<int>(*e.PellowErrorCode)); }); }},
        {"suggest", [&](auto done) { clans->SuggestedClans()->GetSuggestedClans(nullptr, [done](const PellowError& e) { done(e.ErrorMessage.value_or(""), static_cast<int>(*e.PellowErrorCode)); }); }},
        {"fetch", [&](auto done) { clans->ClanCache()->GetClanFromServer(cClan, nullptr, [done](const PellowError& e) { done(e.ErrorMessage.value_or(""), static_cast<int>(*e.PellowErrorCode)); }); }},
        {"add", [&](auto done) { clans->AddMemberToClan(cClan, nullptr, [done](const vb::hosted::BackendError& e) { done(e.ErrorMessage, static_cast<int>(e.Error)); }); }},
        {"apply", [&](auto done) { clans->ApplyToClan(cClan, nullptr, [done](const vb::hosted::BackendError& e) { done(e.ErrorMessage, static_cast<int>(e.Error)); }); }},
        {"group data", [&](auto done) { clans->GetClanGroupData(cClan, nullptr, [done](const vb::hosted::BackendError& e) { done(e.ErrorMessage, static_cast<int>(e.Error)); }); }},
        {"memberships", [&](auto done) { clans->GetGroupMemberships({cSelfTitle, "title_player_account"}, nullptr, [done](const vb::hosted::BackendError& e) { done(e.ErrorMessage, static_cast<int>(e.Error)); }); }},
    };
    for (auto& [name, run] : operations) {
        std::string got;
        int code = 0;
        run([&](const std::string& m, int c) {
            got = m;
            code = c;
        });
        EXPECT_EQ(got, message) << name;
        // Code 1 is expected for both kinds, as a game code in the first five entries and as a
        // backend code in the other four.
        EXPECT_EQ(code, 1) << name;
    }
    EXPECT_TRUE(backend.calls.empty());
    // The refused leave must not have touched the local record either.
    EXPECT_TRUE(Info().Clan());
}

TEST_F(ClansServiceTest, TheGroupCallsSendTheClansKeyAndPassTheRepliesOn) {
    vb::hosted::SharedGroupData got;
    backend.sharedGroups[cClan] = {{"T1", "T2"}, {}};
    EXPECT_EQ(Outcome([&](auto ok, auto) {
                  // The failure callback is null because these group calls report a BackendError,
                  // while the one Outcome supplies takes a PellowError.
                  clans->GetClanGroupData(cClan, [&](const vb::hosted::SharedGroupData& d) { got = d; ok(); }, nullptr);
              }),
              "ok");
    EXPECT_EQ(got.Members, (std::vector<std::string>{"T1", "T2"}));
    bool added = false, applied = false;
    clans->AddMemberToClan(cClan, [&] { added = true; }, nullptr);
    clans->ApplyToClan(cClan, [&] { applied = true; }, nullptr);
    EXPECT_TRUE(added && applied);
    // The fake logs each request with its arguments. The entry shows that the player added is the
    // local one, given by title id and entity type, though the caller passed only the clan.
    EXPECT_EQ(backend.Count(std::string("AddMembers ") + cClan + " title_player_account:" + cSelfTitle), 1);
    EXPECT_EQ(backend.Count(std::string("ApplyToGroup ") + cClan), 1);
    std::vector<ClansService::GroupMembership> groups;
    clans->GetGroupMemberships({cSelfTitle, "title_player_account"},
                               [&](const std::vector<ClansService::GroupMembership>& g) { groups = g; }, nullptr);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].GroupId, cClan);
    EXPECT_EQ(backend.Count(std::string("ListMembership title_player_account:") + cSelfTitle), 1);
    vb::hosted::BackendError error;
    clans->ApplyToClan("0000000000000000", nullptr, [&](const vb::hosted::BackendError& e) { error = e; });
    // The backend's error reaches the caller as it is, with no game code around it.
    EXPECT_EQ(error.Error, vb::hosted::BackendErrorCode::AccountNotFound);
}

}  // namespace
}  // namespace Pellow::test
