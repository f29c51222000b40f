/*
 * Common ground for the social screen tests: it fixes the clock, logs a player in, fills the fake
 * backend with known players and loads them through a real profile service. Tests add more players
 * with Serve and must call Refresh before the game sees them. ShowList then brings up the friends
 * tab, and FriendNamed and LastDialog fetch what a check needs. Login and clock are shared static
 * state, so the teardown puts both back.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "foundation/time/TimeService.h"
#include "online/backend/PellowProfile.h"
#include "online/backend/ProfileService.h"
#include "tests/ui/MenuScreensFixture.h"
#include "ui/social/FriendsListViewModel.h"
#include "ui/social/FriendsTabViewModel.h"
#include "ui/social/ProfileViewModel.h"

namespace Pellow::test {

// The start-up interface scenes on the fake backend, logged in as "S", with a profile service whose
// friends list the backend fills: one invite from Ivy, and the friends Ada and Bo.
class SocialScreensFixture : public MenuScreensFixture {
protected:
    static constexpr const char* cSelf = "5E1F000000000001";
    static constexpr const char* cSelfTitle = "7E1F000000000001";

    // The order matters. The clock is fixed before players are served, because their last-seen
    // times are counted back from it, and the IDs are set before the profile service starts.
    void SetUp() override {
        MenuScreensFixture::SetUp();
        TimeService::SetDebugTime(vb::DateTime(2026, 5, 10, 12, 0, 0, 0, vb::DateTimeKind::Utc));
        ClientPlayerInfo::SetPlayerIDsFromRemote(std::string(cSelf), std::string(cSelfTitle));
        backend.Install();
        // The friends screens are about answered requests: answers come at once here.
        backend.HoldAnswers(false);
        backend.ReleaseAll();
        // These calls succeed by default; a test that wants a refusal overwrites the entry.
        for (const char* name : {"SendFriendRequest", "AcceptFriendRequest", "RejectFriendRequest", "RemoveFriend",
                                 "RetractFriendRequest", "BlockPlayer"})
            backend.functions[name] = [](const std::string&) {
                return vb::hosted::FakeGameBackend::Answer::Ok(R"({"success":true})");
            };
        profile = vb::GameObject::Create("Profile")->AddComponent<ProfileService>();
        profile->Init();
        // The name is written to the stored record first, and the profile is then refreshed from
        // it, since the screens read the profile.
        profile->ClientPlayerInfo()->ClientEntityData().ReadOnlyData()->DisplayName = "Sam";
        profile->ClientPlayerInfo()->Profile()->RefreshReadOnlyEntityData(*profile->ClientPlayerInfo()->ClientEntityData().ReadOnlyData());
        // The tag sets the relation: unconfirmed is a received invite, no tag is a friend. Bo was
        // last seen 60 * 26 minutes, or 26 hours, ago.
        Serve("A000000000000003", "B000000000000003", "Ivy", {"unconfirmed"}, 30);
        Serve("A000000000000001", "B000000000000001", "Ada", {}, 5);
        Serve("A000000000000002", "B000000000000002", "Bo", {}, 60 * 26);
        ASSERT_TRUE(StackScreensOf("UIMainMenu"));
        Refresh();
    }
    void TearDown() override {
        TimeService::UseRealTime();
        ClientPlayerInfo::SetPlayerIDsFromRemote(std::string(ClientPlayerInfo::cOfflineMasterPlayerID),
                                                 std::string(ClientPlayerInfo::cOfflineTitlePlayerID));
        MenuScreensFixture::TearDown();
    }

    // A player the backend lists, last seen `minutesAgo` before the game clock.
    void Serve(const std::string& master, const std::string& title, const std::string& name, std::vector<std::string> tags,
               int minutesAgo) {
        const vb::DateTime seen = TimeService::TimeNow() - vb::TimeSpan::FromMinutes(minutesAgo);
        // A player lives in two places: the friend record is listed under the master ID, the
        // entity profile under the title ID. The tag title.VB. plus the title ID links them.
        vb::Json record = {{"PlayerId", master}, {"TitleId", "VB"}, {"LastLogin", seen.ToIso8601()},
                           {"Tags", vb::Json::array({{{"TagValue", "title.VB." + title}}})}};
        backend.friends.push_back({master, name, std::move(tags), record});
        vb::hosted::EntityProfile entity{title, "title_player_account", {}, master};
        entity.Objects = std::map<std::string, vb::hosted::EntityObject>{
            {"readonly", {"readonly", vb::Json{{"DisplayName", name}, {"PlayerLevel", 4}}.dump()}}};
        backend.profiles[title] = entity;
    }
    // The callbacks write to locals, so the answer must arrive before this returns; that is why
    // answers are not held back. A code of -1 in the failure text means neither callback ran.
    void Refresh() {
        bool ok = false;
        int code = -1;
        profile->ClientPlayerFriends().Refresh(false, [&] { ok = true; }, [&](vb::hosted::BackendErrorCode c) { code = int(c); });
        ASSERT_TRUE(ok) << code;
    }
    // The friends tab shown, and its list.
    FriendsListViewModel* ShowList() {
        tab = stack->GetViewModelAndPushToTop<FriendsTabViewModel>();
        EXPECT_NE(tab, nullptr);
        if (!tab) return nullptr;
        tab->Show();
        vb::Engine::StepFrames(2);
        return tab->FriendsList();
    }
    ClientPlayerFriends& Friends() { return profile->ClientPlayerFriends(); }
    // Looks through friends, then received invites. Sent requests are not searched, so a pending
    // player gives null.
    std::shared_ptr<PellowProfile> FriendNamed(const std::string& name) {
        for (auto& [id, p] : Friends().Friends())
            if (p->DisplayName() == name) return p;
        for (auto& p : Friends().UnconfirmedFriends())
            if (p->DisplayName() == name) return p;
        return nullptr;
    }
    // Points at the newest dialog at the time of the call, or null if there was none; ask again
    // after each action.
    const UIService::ConfirmationPopup* LastDialog() const {
        return ui->shownConfirmationPopups().empty() ? nullptr : &ui->shownConfirmationPopups().back();
    }

    ProfileService* profile = nullptr;
    FriendsTabViewModel* tab = nullptr;
};

}  // namespace Pellow::test
