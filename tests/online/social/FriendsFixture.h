/*
 * Wires a profile service and its friends list to a fake backend and to links that write down each
 * call, so a test can compare both outcomes and call order. SetUp fixes the player ids and the
 * backend's answers before the service is created. Serve then adds friends with matching entity
 * profiles, and RefreshNow or Outcome runs an operation, steps a few frames and turns the callback
 * that ran into a string. TearDown puts the offline ids back, because the ids are static and would
 * otherwise reach the next test.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "hosted/FakeGameBackend.h"
#include "online/backend/PellowProfile.h"
#include "online/backend/ProfileService.h"
#include "online/social/IChannelRefresher.h"
#include "online/social/IFriendSignals.h"
#include "tests/support/ErrorOutcome.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {

// What the friends list asked of messaging, in order ("refresh", "invite X", "accepted X", ...).
class RecordingFriendLinks : public IChannelRefresher, public IFriendSignals {
public:
    void RefreshChannels() override { calls.push_back("refresh"); }
    void NotifyPlayerOfFriendInvite(const std::string& id) override { calls.push_back("invite " + id); }
    void NotifyPlayerOfFriendInviteAccepted(const std::string& id) override { calls.push_back("accepted " + id); }
    void NotifyPlayerOfReferredFriendAccepted(const std::string& id) override { calls.push_back("referred " + id); }
    void NotifyPlayerOfFriendRemoved(const std::string& id) override { calls.push_back("removed " + id); }
    // One list serves both interfaces, so the order between a channel refresh and a notification
    // can be checked too.
    std::vector<std::string> calls;
};

// The local player "S" logged in to a fake backend whose friend functions succeed, with a profile
// service and its friends list talking to recorded messaging links.
class FriendsFixture : public vb::test::EngineFixture {
protected:
    // The master id and the title id differ in their first digit, so a mix-up of the two shows in
    // a comparison.
    static constexpr const char* cSelf = "5E1F000000000001";
    static constexpr const char* cSelfTitle = "7E1F000000000001";

    void SetUp() override {
        EngineFixture::SetUp();
        vb::StoredSettings::UseInMemory();
        ClientPlayerInfo::SetPlayerIDsFromRemote(std::string(cSelf), std::string(cSelfTitle));
        backend.Install();
        // Each function is a map entry by name, so a test that needs a failure can overwrite just
        // that one after SetUp.
        for (const char* name : {"SendFriendRequest", "AddTwoFriendsOnReferral", "AcceptFriendRequest",
                                 "RejectFriendRequest", "RemoveFriend", "RetractFriendRequest", "BlockPlayer"})
            backend.functions[name] = [](const std::string&) {
                return vb::hosted::FakeGameBackend::Answer::Ok(R"({"success":true})");
            };
        auto* services = vb::GameObject::Create("Services");
        profile = services->AddComponent<ProfileService>();
        // The same object is passed twice, once as the channel refresher and once as the friend
        // signals.
        Friends().Init(profile, &links, &links);
    }
    void TearDown() override {
        // Reset runs while `links` and `backend` still exist as members; the friends list was
        // given plain pointers to `links`.
        vb::Engine::Reset();
        vb::StoredSettings::UseInMemory();
        ClientPlayerInfo::SetPlayerIDsFromRemote(std::string(ClientPlayerInfo::cOfflineMasterPlayerID),
                                                 std::string(ClientPlayerInfo::cOfflineTitlePlayerID));
        EngineFixture::TearDown();
    }

    ClientPlayerFriends& Friends() { return profile->ClientPlayerFriends(); }

    // A friends-list entry as the backend sends it, and the entity profile the batch answers with.
    static vb::hosted::FriendEntry Entry(const std::string& master, const std::string& title,
                                         std::vector<std::string> tags = {}, const std::string& tagForm = "title.VB.") {
        vb::Json profileJson = {{"PlayerId", master}, {"TitleId", "VB"}, {"Tags", vb::Json::array()}};
        // An empty title leaves the tag array empty, so the entry carries no title id. With the
        // default form, title "B1" becomes the tag "title.VB.B1".
        if (!title.empty()) profileJson["Tags"].push_back({{"TagValue", tagForm + title}});
        return {master, "name-" + master, std::move(tags), profileJson};
    }
    void Serve(const std::string& master, const std::string& title, std::vector<std::string> tags = {},
               const std::string& name = {}) {
        backend.friends.push_back(Entry(master, title, std::move(tags)));
        // The profile is stored under the title id, not the master id. A given name changes only
        // this entity profile; the friends entry keeps "name-" plus the master id.
        backend.profiles[title] = EntityOf(master, title, name.empty() ? "name-" + master : name);
    }
    static vb::hosted::EntityProfile EntityOf(const std::string& master, const std::string& title, const std::string& name) {
        vb::hosted::EntityProfile entity{title, "title_player_account", {}, master};
        // Both objects hold JSON as text, which is why the second one is dumped to a string.
        entity.Objects = std::map<std::string, vb::hosted::EntityObject>{
            {"data", {"data", R"({"EquipedCharacter":"Ace"})"}},
            {"readonly", {"readonly", vb::Json{{"DisplayName", name}, {"PlayerLevel", 3}}.dump()}}};
        return entity;
    }

    // Refreshes and returns "ok", "fail <code>" or "none" when no callback ran after a few frames.
    std::string RefreshNow() {
        // A code is written as its number, so ServiceUnavailable reads "fail 3".
        std::string outcome = "none";
        Friends().Refresh(false, [&] { outcome = "ok"; },
                          [&](vb::hosted::BackendErrorCode code) { outcome = "fail " + std::to_string(static_cast<int>(code)); });
        vb::Engine::StepFrames(3);
        return outcome;
    }
    // Runs a friend operation; "ok", "game <code>", "backend <code>".
    template <typename Op>
    std::string Outcome(Op op) {
        // `op` receives the success and the failure callback, so a test can wrap any friend method
        // in a lambda.
        std::string outcome = "none";
        op([&] { outcome = "ok"; }, [&](const PellowError& e) { outcome = ErrorOutcome(e); });
        vb::Engine::StepFrames(2);
        return outcome;
    }

    vb::hosted::FakeGameBackend backend;
    // Set in SetUp by AddComponent; the fixture never deletes it.
    ProfileService* profile = nullptr;
    RecordingFriendLinks links;
};

}  // namespace Pellow::test
