/*
 * Runs two players' clan services against one real test server, so that what one player does is
 * checked from the other's side and in the server's own member list. SetUp logs both players in,
 * makes A's client the global backend and hands B's client and record straight to a second
 * service. A test starts an operation through Run, which pumps until a callback answers, then
 * compares the outcome, the local records of A and B, and the membership the server reports. A
 * player can be in one clan at a time, so the steps of a test depend on who has left before.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/StoredSettings.h"
#include "engine/web/WebClient.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "hosted/HttpGameBackend.h"
#include "online/backend/PellowProfile.h"
#include "online/backend/ProfileService.h"
#include "online/social/ClansService.h"
#include "tests/support/BackendServer.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {
namespace {

// Player A is the game (its profile and clan services over the HTTP backend client); player B is a
// second clan service with a backend client and player record of its own, on the same server.
class ClansServerTest : public vb::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        vb::StoredSettings::UseInMemory();
        // A has to log in before B, because Login stores the ids of the first success as A's and
        // those of the next as B's.
        gameA = Login("clans-device-a-0000000000000000");
        gameB = Login("clans-device-b-0000000000000000");
        ASSERT_TRUE(gameA && gameB);
        // The global instance is a raw pointer and the fixture keeps ownership, so TearDown clears
        // it before the client is destroyed.
        vb::hosted::GameBackend::SetInstance(gameA.get());
        ClientPlayerInfo::SetPlayerIDsFromRemote(masterA, titleA);
        auto* services = vb::GameObject::Create("Services");
        profile = services->AddComponent<ProfileService>();
        clansA = services->AddComponent<ClansService>();
        profile->Init();
        // An inactive holder never wakes, so B's service stays out of the service locator.
        auto* other = vb::GameObject::Create("Player B");
        other->SetActive(false);
        clansB = other->AddComponent<ClansService>();
        clansB->UseBackend(gameB.get());
        clansB->UsePlayerInfo(&infoB);
        vb::Engine::StepFrames(1);
    }
    // Order matters here: outstanding requests are waited for, delivered or cancelled while both
    // clients still exist, the engine with its services is reset next, and only then are the
    // clients that those services point to freed.
    void TearDown() override {
        vb::hosted::GameBackend::SetInstance(nullptr);
        vb::WebClient::WaitAll(5.0f);
        vb::WebClient::DeliverFinished();
        vb::WebClient::CancelAll();
        vb::Engine::Reset();
        gameA.reset();
        gameB.reset();
        vb::WebClient::ClearDefaultHeaders();
        // These ids are static and would outlive the fixture, so the offline ones are put back for
        // whatever test runs next in the process.
        ClientPlayerInfo::SetPlayerIDsFromRemote(std::string(ClientPlayerInfo::cOfflineMasterPlayerID),
                                                 std::string(ClientPlayerInfo::cOfflineTitlePlayerID));
        EngineFixture::TearDown();
    }
    // Returns null both when no answer arrives and when the login is refused. Either callback ends
    // the wait, so IsLoggedIn is what tells success from failure.
    std::unique_ptr<vb::hosted::HttpGameBackend> Login(const std::string& device) {
        auto game = std::make_unique<vb::hosted::HttpGameBackend>(server.Url());
        bool done = false;
        game->LoginWithDevice(
            device, true,
            [&](const vb::hosted::LoginResult& r) {
                (masterA.empty() ? masterA : masterB) = r.PlayFabId;
                (titleA.empty() ? titleA : titleB) = r.EntityId;
                done = true;
            },
            [&](const auto&) { done = true; });
        if (!vb::test::PumpUntil([&] { return done; }) || !game->IsLoggedIn()) return nullptr;
        return game;
    }
    // Waits for the answer: "ok", or the failure's game (else backend) code.
    template <typename Op>
    std::string Run(Op op) {
        // Empty stands for "not answered yet", so an empty result means the pumping ended without
        // either callback.
        std::string outcome;
        op([&] { outcome = "ok"; }, [&](const PellowError& e) {
            // A game code takes precedence over a backend code, and both are returned as bare
            // numbers, so "1" alone does not tell which kind it was. With neither set, the number
            // of Success is returned.
            outcome = std::to_string(e.PellowErrorCode ? static_cast<int>(*e.PellowErrorCode)
                                                       : static_cast<int>(e.BackendErrorCode.value_or(
                                                             vb::hosted::BackendErrorCode::Success)));
        });
        vb::test::PumpUntil([&] { return !outcome.empty(); });
        return outcome;
    }
    // Asks the server through A's service, whichever player the test is about. A failed request
    // gives an empty list, which no expectation here accepts.
    std::vector<std::string> Members(const std::string& clanId) {
        std::vector<std::string> members;
        bool done = false;
        clansA->GetClanGroupData(clanId, [&](const vb::hosted::SharedGroupData& d) { members = d.Members; done = true; },
                                 [&](const auto&) { done = true; });
        vb::test::PumpUntil([&] { return done; });
        return members;
    }
    ClientPlayerInfo& InfoA() { return *profile->ClientPlayerInfo(); }

    // Declared before the clients, so it is destroyed after them.
    vb::test::BackendServer server;
    std::unique_ptr<vb::hosted::HttpGameBackend> gameA, gameB;
    std::string masterA, titleA, masterB, titleB;
    ProfileService* profile = nullptr;
    ClansService* clansA = nullptr;
    ClansService* clansB = nullptr;
    // B's own record, which clansB writes through the pointer given in SetUp. A's counterpart
    // belongs to the profile service.
    ClientPlayerInfo infoB;
};

TEST_F(ClansServerTest, ACreatorIsInTheClanAtOnceAndAJoinerFromTheSuggestionsFollows) {
    EXPECT_EQ(Run([&](auto ok, auto fail) {
                  // Required level 1 is the boundary case: a new player is level 1, so B's join
                  // further down just meets it.
                  clansA->CreateClan("Rovers", "We roll <b>hard</b>", "badge_default", ClanType::Open, 1, ok, fail);
              }),
              "ok");
    ASSERT_TRUE(InfoA().Clan());
    const std::string clanId = InfoA().Clan()->ClanID();
    EXPECT_EQ(clanId.size(), 16u);
    EXPECT_EQ(InfoA().Clan()->ClanName(), "Rovers");
    EXPECT_TRUE(InfoA().Profile()->InClan());
    // One clan at a time: a second creation is refused and changes nothing.
    EXPECT_EQ(Run([&](auto ok, auto fail) { clansA->CreateClan("Second", "d", "b", ClanType::Open, 0, ok, fail); }), "1");
    EXPECT_EQ(InfoA().Clan()->ClanID(), clanId);

    std::vector<PellowClanPtr> suggested;
    EXPECT_EQ(Run([&](auto ok, auto fail) {
                  // The success callback runs after this lambda has returned, so ok is captured by
                  // value; a reference to the parameter would dangle by then.
                  clansB->SuggestedClans()->GetSuggestedClans(
                      [&, ok](const std::vector<PellowClanPtr>& list) {
                          suggested = list;
                          ok();
                      },
                      fail);
              }),
              "ok");
    // The server belongs to this fixture alone, so A's clan is the one suggestion there can be.
    // The assertion also guards the indexing below.
    ASSERT_EQ(suggested.size(), 1u);
    EXPECT_EQ(suggested[0]->ClanID(), clanId);
    EXPECT_EQ(suggested[0]->ClanDescription(), "We roll <b>hard</b>");
    EXPECT_EQ(suggested[0]->MemberCount(), 1);

    EXPECT_EQ(Run([&](auto ok, auto fail) { clansB->JoinClan(suggested[0]->ClanID(), ok, fail); }), "ok");
    ASSERT_TRUE(infoB.Clan());
    EXPECT_EQ(infoB.Clan()->ClanID(), clanId);
    EXPECT_EQ(Members(clanId), (std::vector<std::string>{titleA, titleB}));
    std::vector<ClansService::GroupMembership> groups;
    bool listed = false;
    // A's service asks about B's title id, so the answer comes from the server and not from B's
    // local record. Both callbacks end the wait, and a failure then shows as an empty list.
    clansA->GetGroupMemberships({titleB, "title_player_account"},
                                [&](const std::vector<ClansService::GroupMembership>& g) { groups = g; listed = true; },
                                [&](const auto&) { listed = true; });
    ASSERT_TRUE(vb::test::PumpUntil([&] { return listed; }));
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].GroupId, clanId);
    EXPECT_EQ(groups[0].GroupName, "Rovers");

    EXPECT_EQ(Run([&](auto ok, auto fail) { clansB->LeaveClan(ok, fail); }), "ok");
    EXPECT_FALSE(infoB.Clan());
    EXPECT_EQ(Members(clanId), (std::vector<std::string>{titleA}));
}

TEST_F(ClansServerTest, AClansTypeAndLevelDecideWhetherOthersMayJoin) {
    struct Row {
        ClanType type;
        int level;
        const char* outcome;
    };
    const Row rows[] = {
        {ClanType::Private, 0, "1"},
        {ClanType::OnApplication, 0, "1"},
        {ClanType::Open, 5, "1"},  // new players are level 1
        {ClanType::Open, 0, "ok"},
    };
    // Each row gets a new clan, and both players must be out of any clan when it ends, or the next
    // creation or join would be refused for that reason instead of the row's type and level.
    for (const Row& row : rows) {
        ASSERT_EQ(Run([&](auto ok, auto fail) { clansA->CreateClan("Typed", "d", "b", row.type, row.level, ok, fail); }),
                  "ok");
        const std::string clanId = InfoA().Clan()->ClanID();
        EXPECT_EQ(Run([&](auto ok, auto fail) { clansB->JoinClan(clanId, ok, fail); }), row.outcome)
            << static_cast<int>(row.type) << "/" << row.level;
        EXPECT_EQ(static_cast<bool>(infoB.Clan()), std::string(row.outcome) == "ok");
        if (infoB.Clan()) {
            EXPECT_EQ(Run([&](auto ok, auto fail) { clansB->LeaveClan(ok, fail); }), "ok");
        }
        EXPECT_EQ(Run([&](auto ok, auto fail) { clansA->LeaveClan(ok, fail); }), "ok");
        EXPECT_FALSE(InfoA().Clan());
    }
    // Applying to a clan that needs an application is kept.
    ASSERT_EQ(Run([&](auto ok, auto fail) { clansA->CreateClan("Asked", "d", "b", ClanType::OnApplication, 0, ok, fail); }),
              "ok");
    bool applied = false;
    clansB->ApplyToClan(InfoA().Clan()->ClanID(), [&] { applied = true; }, nullptr);
    EXPECT_TRUE(vb::test::PumpUntil([&] { return applied; }));
    // Adding oneself to a group follows the join rules too: refused while in a clan, else a member.
    ASSERT_EQ(Run([&](auto ok, auto fail) { clansB->CreateClan("Open", "d", "b", ClanType::Open, 0, ok, fail); }), "ok");
    const std::string openClan = infoB.Clan()->ClanID();
    vb::hosted::BackendError refused;
    bool answered = false;
    // The call names only the group, since the player added is the caller. It reports a
    // BackendError, so Run, which expects a PellowError, does not fit. A is still in "Asked" at
    // this point and is therefore refused.
    clansA->AddMemberToClan(openClan, nullptr, [&](const vb::hosted::BackendError& e) { refused = e; answered = true; });
    ASSERT_TRUE(vb::test::PumpUntil([&] { return answered; }));
    EXPECT_EQ(refused.Error, vb::hosted::BackendErrorCode::NotAuthorized);
    ASSERT_EQ(Run([&](auto ok, auto fail) { clansA->LeaveClan(ok, fail); }), "ok");
    bool added = false;
    clansA->AddMemberToClan(openClan, [&] { added = true; }, [&](const auto&) { answered = true; });
    ASSERT_TRUE(vb::test::PumpUntil([&] { return added; }));
    // The server lists members in the order they came in, so the creator B precedes A.
    EXPECT_EQ(Members(openClan), (std::vector<std::string>{titleB, titleA}));
}

}  // namespace
}  // namespace Pellow::test
