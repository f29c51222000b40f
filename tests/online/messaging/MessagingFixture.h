/*
 * Builds the local player's game in memory for the messaging tests: a fake backend, a fake broker,
 * stored settings without a file and a clock that stands still. SetUp creates the services with
 * one friend but no connection; a test calls Connect when it wants a client, after preparing
 * whatever the channels should find. Events then reach the game through the broker or straight
 * through the messaging service, and Frames or Seconds lets the game act on them. TearDown puts
 * the static state back for the next test.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "foundation/time/TimeService.h"
#include "hosted/FakeGameBackend.h"
#include "hosted/FakeMessagingBroker.h"
#include "online/backend/ProfileService.h"
#include "online/messaging/MessageHandler.h"
#include "online/messaging/MessageSender.h"
#include "online/messaging/MessagingService.h"
#include "online/messaging/SharedMessagingUtils.h"
#include "online/messaging/SignalHandler.h"
#include "online/social/SeenService.h"
#include "foundation/titledata/TitleDataService.h"
#include "tests/support/EngineFixture.h"
#include "ui/widgets/NotificationService.h"

namespace Pellow::test {

// The local player "B" with messaging, seen counters and toasts on an in-memory broker; other players
// are raw clients of the same broker, publishing what their games would.
class MessagingFixture : public vb::test::EngineFixture {
protected:
    static constexpr const char* cLocalMaster = "B000000000000002";
    static constexpr const char* cLocalTitle = "TB00000000000002";
    static constexpr const char* cFriendMaster = "A000000000000001";
    static constexpr const char* cFriendTitle = "TA00000000000001";

    void SetUp() override {
        EngineFixture::SetUp();
        // Settings, clock, player ids and backend all come before the services, which may read
        // them as they start. With the clock fixed, a test can compare a stored time token for
        // equality.
        vb::StoredSettings::UseInMemory();
        TimeService::SetDebugTime(vb::DateTime(2026, 5, 10, 12, 0, 0, 0, vb::DateTimeKind::Utc));
        ClientPlayerInfo::SetPlayerIDsFromRemote(std::string(cLocalMaster), std::string(cLocalTitle));
        backend.Install();
        auto* services = vb::GameObject::Create("Services");
        profile = services->AddComponent<ProfileService>();
        seen = services->AddComponent<SeenService>();
        messaging = services->AddComponent<MessagingService>();
        notifications = NotificationService::Create(nullptr)->GetComponent<NotificationService>();
        AddFriend(cFriendMaster, cFriendTitle, "Ada");
        // Gives the new components the frames they need to start; the message handler is then
        // there.
        vb::Engine::StepFrames(2);
        ASSERT_NE(messaging->MessageHandler(), nullptr);
    }
    void TearDown() override {
        // The game goes first, while its clock and settings are still the test's. These are
        // static, so they would otherwise carry over into the next test.
        vb::Engine::Reset();
        TimeService::UseRealTime();
        vb::StoredSettings::UseInMemory();
        ClientPlayerInfo::SetPlayerIDsFromRemote(std::string(ClientPlayerInfo::cOfflineMasterPlayerID),
                                                 std::string(ClientPlayerInfo::cOfflineTitlePlayerID));
        EngineFixture::TearDown();
    }

    void AddFriend(const std::string& master, const std::string& title, const std::string& name,
                   FriendRecord::Status state = FriendRecord::Status::Friend) {
        // Works on a copy of the records and sets it back whole. A title id that is already there
        // has its record and profile replaced, but the backend's list below gets a further entry.
        auto friends = profile->ClientPlayerFriends().FriendRecords();
        friends[title] = {master, title, name, state};
        profile->ClientPlayerFriends().SetFriends(friends);
        // The backend lists them too, so a refresh the signals start keeps them.
        std::vector<std::string> tags;
        // A plain friend keeps an empty tag list; the two other states are told apart by their
        // tag.
        if (state == FriendRecord::Status::Pending) tags = {"pending"};
        if (state == FriendRecord::Status::Unconfirmed) tags = {"unconfirmed"};
        backend.friends.push_back({master, name, tags,
                                   {{"TitleId", "VB"}, {"Tags", nlohmann::json::array({{{"TagValue", "title.VB." + title}}})}}});
        vb::hosted::EntityProfile entity{title, "title_player_account", {}, master};
        // The display name sits in a JSON text inside the object, hence the dump(), and not in a
        // nested JSON value.
        entity.Objects = std::map<std::string, vb::hosted::EntityObject>{
            {"readonly", {"readonly", nlohmann::json{{"DisplayName", name}}.dump()}}};
        backend.profiles[title] = entity;
    }
    void Connect() {
        // The client has to be set before the refresh, which subscribes the channels through it.
        messaging->ConnectToPubnub(broker->Connect(cLocalMaster));
        messaging->RefreshChannels();
    }
    std::string FriendChannel() const { return SharedMessagingUtils::GetFriendChannelID(cLocalMaster, cFriendMaster); }
    static nlohmann::json ChatOf(const std::string& titleId, const std::string& text) {
        return {{"messagetype", "1"}, {"playerid", titleId}, {"msg", SharedMessagingUtils::EncodeMessage(text)}};
    }
    void Frames(int n = 2) { vb::Engine::StepFrames(n); }
    // Counts 60 frames to the second. Adding 0.5 rounds to the nearest frame, so 1.05 s gives 63
    // even if the float product falls just short.
    void Seconds(float s) { vb::Engine::StepFrames(static_cast<int>(s * 60.0f + 0.5f)); }

    vb::hosted::FakeGameBackend backend;
    std::shared_ptr<vb::hosted::FakeMessagingBroker> broker = vb::hosted::FakeMessagingBroker::Create();
    // These belong to the engine's objects and are not to be used after Engine::Reset.
    ProfileService* profile = nullptr;
    SeenService* seen = nullptr;
    MessagingService* messaging = nullptr;
    NotificationService* notifications = nullptr;
};

}  // namespace Pellow::test
