/*
 * Tests claiming the reward for a referred friend, adding the referring player as a friend, and
 * the popups around a clan invite. The tests script the backend's answers, run the referral
 * component, and then compare the callbacks' results with the requests counted. That count
 * separates a refusal made locally, which sends nothing, from one that came back from the server.
 */
#include <gtest/gtest.h>

#include "online/backend/PellowProfile.h"
#include "tests/online/SocialFixture.h"

namespace Pellow::test {
namespace {

using vb::hosted::FakeGameBackend;

class ReferralManagerTest : public SocialFixture {
protected:
    // A friend's profile, referred by the local player or not, its reward claimed or not.
    std::unique_ptr<PellowProfile> Friend(std::vector<std::string> tags) {
        auto p = std::make_unique<PellowProfile>("F000000000000009", "TF00000000000009", nullptr, nullptr);
        vb::hosted::FriendEntry entry;
        entry.FriendPlayFabId = "F000000000000009";
        entry.Tags = std::move(tags);
        // The tags carry the whole claim state: "referred" opens the reward and "referral-claimed"
        // closes it. A profile that never receives friend data is not claimable either.
        p->SetFriendData(entry);
        return p;
    }
    void Claim(PellowProfile& p) {
        // A claim answers through one of the two callbacks, so each call adds one entry to either
        // awarded or errors.
        referral->ClaimReferalReward(
            p, [this](int hc) { awarded.push_back(hc); }, [this](const PellowError& e) { errors.push_back(e); });
    }
    // Both lists grow over successive claims; a test that loops over cases has to clear them
    // itself.
    std::vector<int> awarded;
    std::vector<PellowError> errors;
};

TEST_F(ReferralManagerTest, OnlyAReferredFriendWithTheRewardOpenIsClaimedAndOnlyOnce) {
    backend.functions["ClaimReferalReward"] = [](const std::string&) {
        return FakeGameBackend::Answer::Ok(R"({"success": true, "hardCurrencyAwarded": 7})");
    };
    struct Case {
        const char* name;
        std::optional<std::vector<std::string>> tags;  // none: no friend data
        bool claimable;
    };
    // An absent tag list means no friend data at all, while an empty one means a friend without
    // tags. Both must be refused, by different routes through the set-up below.
    for (const Case& c : {Case{"no friend data", std::nullopt, false}, Case{"not referred", std::vector<std::string>{}, false},
                          Case{"already claimed", std::vector<std::string>{"referred", "referral-claimed"}, false},
                          Case{"referred", std::vector<std::string>{"referred"}, true}}) {
        SCOPED_TRACE(c.name);
        awarded.clear();
        errors.clear();
        // Cleared for each case so that calls.at(0) further down is this case's own claim request.
        backend.calls.clear();
        std::unique_ptr<PellowProfile> p;
        if (c.tags) {
            p = Friend(*c.tags);
        } else {
            p = std::make_unique<PellowProfile>("F000000000000009", "TF00000000000009", nullptr, nullptr);
        }
        Claim(*p);
        Claim(*p);  // the second is never sent: a success closed the reward
        EXPECT_EQ(backend.Count("ClaimReferalReward"), c.claimable ? 1 : 0);
        EXPECT_EQ(awarded, c.claimable ? std::vector<int>{7} : std::vector<int>{});
        // Two claims are made per case. A claimable friend gives one award and then one refusal,
        // so one error; any other friend is refused twice, so two errors.
        ASSERT_EQ(errors.size(), c.claimable ? 1u : 2u);
        // These refusals are made without asking the server, so there is no server code to pass
        // on.
        for (const PellowError& e : errors) EXPECT_EQ(e.PellowErrorCode, PellowErrorCode::Unknown);
        if (c.claimable) {
            EXPECT_NE(backend.calls.at(0).find(R"("referedPlayerID":"F000000000000009")"), std::string::npos);
            EXPECT_FALSE(p->ReferralRewardClaimable());
        }
    }
}

TEST_F(ReferralManagerTest, ARefusedClaimReportsTheServersCodeAndStaysClaimable) {
    backend.functions["ClaimReferalReward"] = [](const std::string&) {
        // The request itself succeeds and the refusal sits in the body, so the code must look at
        // "success" and not only at the transport result. The number 9 has to arrive as
        // FriendReferalRewardAlreadyClaimed.
        return FakeGameBackend::Answer::Ok(R"({"success": false, "pellowErrorCode": 9, "playFabErrorCode": null})");
    };
    vb::LogCapture log;
    auto p = Friend({"referred"});
    Claim(*p);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].PellowErrorCode, PellowErrorCode::FriendReferalRewardAlreadyClaimed);
    EXPECT_TRUE(log.Contains("response ERROR = ", vb::LogLevel::Error));
    EXPECT_TRUE(awarded.empty());
    // Only a successful claim closes the reward on the profile; even an "already claimed" reply
    // leaves it open.
    EXPECT_TRUE(p->ReferralRewardClaimable());
}

TEST_F(ReferralManagerTest, AddingARefereeWaitsForTheFirstFriendsRefreshThenAsksOnce) {
    // The add request has no scripted answer here, so the fixture's fallback reply makes it
    // succeed once it is sent.
    vb::StartRoutine(referral, referral->AddRefereeAsFriend("R000000000000005"));
    vb::Engine::StepFrames(5);
    EXPECT_EQ(backend.Count("AddTwoFriendsOnReferral"), 0) << "no request before the friends lists have been read";
    profile->ClientPlayerFriends().Refresh(true, nullptr, nullptr);
    vb::Engine::StepFrames(5);
    EXPECT_EQ(backend.Count("AddTwoFriendsOnReferral"), 1);
    // One read comes from the Refresh above, the other from the successful add.
    EXPECT_EQ(backend.Count("GetFriendsList"), 2) << "a success reads the lists again";
}

TEST_F(ReferralManagerTest, AFullFriendsListRefusesTheRefereeUnsent) {
    std::map<std::string, FriendRecord> full;
    for (int i = 0; i < 25; ++i) full["T" + std::to_string(i)] = FriendRecord{"M" + std::to_string(i), "T" + std::to_string(i), "", {}};
    // The routine waits for a first refresh, so this has to happen before the lists are filled by
    // hand.
    profile->ClientPlayerFriends().Refresh(false, nullptr, nullptr);
    // The two sides of the limit: with 24 friends the request goes out, with 25 it is refused and
    // only logged.
    for (int entries : {24, 25}) {
        SCOPED_TRACE(entries);
        backend.calls.clear();
        auto lists = full;
        while (static_cast<int>(lists.size()) > entries) lists.erase(lists.begin());
        // Set anew on each pass, because the successful add at 24 entries reads the lists again
        // from the backend.
        profile->ClientPlayerFriends().SetFriends(lists);
        vb::LogCapture log;
        vb::StartRoutine(referral, referral->AddRefereeAsFriend("R000000000000005"));
        vb::Engine::StepFrames(2);
        EXPECT_EQ(backend.Count("AddTwoFriendsOnReferral"), entries < 25 ? 1 : 0);
        EXPECT_EQ(log.Contains("Error adding referred friend: FriendLimitReached", vb::LogLevel::Error), entries == 25);
    }
}

TEST_F(ReferralManagerTest, TheClanWelcomeNamesTheClanAfterTheTranslatedText) {
    vb::StartRoutine(referral, referral->JoinClanAfterInvite("abc"));
    vb::Engine::Step();
    ASSERT_FALSE(ui->shownConfirmationPopups().empty());
    EXPECT_EQ(ui->shownConfirmationPopups().back().title, vb::Localization::Get("welcome"));
    // The name follows the translated text directly; the code adds no space, so any separator has
    // to be part of the translation.
    EXPECT_EQ(ui->shownConfirmationPopups().back().body, vb::Localization::Get("clan-join-after-invite") + "abc");
    referral->OnClanInviteError();
    EXPECT_EQ(ui->shownConfirmationPopups().back().title, vb::Localization::Get("oops"));
    EXPECT_EQ(ui->shownConfirmationPopups().back().body, vb::Localization::Get("clan-invite-error"));
}

}  // namespace
}  // namespace Pellow::test
