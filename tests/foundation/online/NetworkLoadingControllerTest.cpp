/*
 * Drives ConnectToRemoteServices frame by frame against in-memory backends and checks its result,
 * the requests it sends and what it logs. MakeServices puts the services and the chain on one
 * object, and Connect steps the engine until the chain reports. The offline tests use the
 * recording backend that the fixture installs. The online ones install their own fake server
 * before the services are made, then set the network status to Connected before the chain starts.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "economy/EconomyService.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/online/NetworkLoadingController.h"
#include "foundation/titledata/TitleDataService.h"
#include "hosted/FakeGameBackend.h"
#include "hosted/FakeSocialNetworkKit.h"
#include "hosted/OfflineGameBackend.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "online/backend/FacebookManager.h"
#include "online/backend/NetworkService.h"
#include "online/backend/ProfileService.h"
#include "online/backend/PellowProfile.h"
#include "online/social/ClansService.h"
#include "online/social/PellowClan.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {
namespace {

using vb::hosted::BackendError;
using vb::hosted::GameBackend;

// The offline backend's answers, with every request recorded by name.
class RecordingBackend : public vb::hosted::OfflineGameBackend {
public:
    // Requests in the order they were sent. Tests compare the whole list, so an extra, missing or
    // reordered request fails them.
    std::vector<std::string> calls;

    // Each override records before it forwards, so a request sent from inside a callback is still
    // listed after the one that caused it.
    void GetTitleData(std::function<void(const std::map<std::string, std::string>&)> s, OnError f) override {
        calls.push_back("GetTitleData");
        OfflineGameBackend::GetTitleData(std::move(s), std::move(f));
    }
    void GetEntityProfile(const std::string& id, const std::string& type,
                          std::function<void(const vb::hosted::EntityProfile&)> s, OnError f) override {
        calls.push_back("GetEntityProfile");
        OfflineGameBackend::GetEntityProfile(id, type, std::move(s), std::move(f));
    }
    void SetObject(const std::string& id, const std::string& type, const vb::hosted::EntityObject& o,
                   std::function<void()> s, OnError f) override {
        calls.push_back("SetObject");
        OfflineGameBackend::SetObject(id, type, o, std::move(s), std::move(f));
    }
    void ExecuteFunction(const std::string& id, const std::string& name, const std::string& params,
                         std::function<void(const FunctionResult&)> s, OnError f) override {
        // Records the function's own name, not ExecuteFunction, so that backend functions can be
        // told apart in the list.
        calls.push_back(name);
        OfflineGameBackend::ExecuteFunction(id, name, params, std::move(s), std::move(f));
    }
    void GetCatalogItems(std::function<void(const std::vector<vb::hosted::ItemInstance>&)> s, OnError f) override {
        calls.push_back("GetCatalogItems");
        OfflineGameBackend::GetCatalogItems(std::move(s), std::move(f));
    }
    void GetUserInventory(std::function<void(const std::vector<vb::hosted::ItemInstance>&)> s, OnError f) override {
        calls.push_back("GetUserInventory");
        OfflineGameBackend::GetUserInventory(std::move(s), std::move(f));
    }
};

class NetworkLoadingControllerTest : public vb::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        vb::StoredSettings::UseInMemory();
        GameBackend::SetInstance(&_backend);
    }
    // The engine is torn down while the backend is still installed. The instance is cleared
    // afterwards because it points to a member of this fixture.
    void TearDown() override {
        EngineFixture::TearDown();
        GameBackend::SetInstance(nullptr);
    }

    // The loading scene's services that the chain uses, as the start-up leaves them.
    NetworkLoadingController* MakeServices(bool withEconomy) {
        auto* go = vb::GameObject::Create("Services");
        go->AddComponent<TitleDataService>();
        // Leaving the economy out is how a test makes a step of the chain throw.
        if (withEconomy) go->AddComponent<EconomyService>();
        _network = go->AddComponent<NetworkService>();
        _profile = go->AddComponent<ProfileService>();
        go->AddComponent<ClansService>();
        auto* chain = go->AddComponent<NetworkLoadingController>();
        // The services get their first frame and Init before a test changes the network status, so
        // they come up not connected.
        vb::Engine::Step();
        _profile->Init();
        return chain;
    }
    // An empty result means that the chain did not report within 120 frames, about two seconds.
    // Comparing with an optional therefore tells a reported failure from a chain that never ended.
    std::optional<bool> Connect(NetworkLoadingController* chain) {
        std::optional<bool> result;
        chain->ConnectToRemoteServices([&](bool ok) { result = ok; });
        for (int i = 0; i < 120 && !result; ++i) vb::Engine::Step();
        return result;
    }

    // Starts the chain with no callback, for a test that judges it by the backend's counts alone.
    static void ConnectToRemoteServicesAgain(NetworkLoadingController* chain) {
        chain->ConnectToRemoteServices(nullptr);
    }

    RecordingBackend _backend;
    NetworkService* _network = nullptr;
    ProfileService* _profile = nullptr;
};

TEST_F(NetworkLoadingControllerTest, NotConnectedOnlyTheSaveSyncAndCatalogueAskTheBackend) {
    auto* chain = MakeServices(true);
    ASSERT_FALSE(_network->HasConnectivity());
    vb::LogCapture log;
    EXPECT_EQ(Connect(chain), std::optional<bool>(true));
    // No login and no title data request appear here: without a connection those steps are passed
    // over, and the chain still reports true.
    EXPECT_EQ(_backend.calls, (std::vector<std::string>{"GetEntityProfile", "GetCatalogItems"}));
    EXPECT_TRUE(chain->InitialNetworkLoadComplete());
    EXPECT_TRUE(log.Contains("Connected to all services complete!"));
    EXPECT_FALSE(log.Contains("Error In Coroutine"));
}

// The exception from the missing service must not leave the chain hanging. It ends in one error
// line that carries the exception's text, and in false for the caller.
TEST_F(NetworkLoadingControllerTest, ThrowingStepReportsFalse) {
    auto* chain = MakeServices(false);
    vb::LogCapture log;
    EXPECT_EQ(Connect(chain), std::optional<bool>(false));
    EXPECT_FALSE(chain->InitialNetworkLoadComplete());
    EXPECT_EQ(log.Count("LoadMainScene Error In Coroutine = EconomyService is not registered", vb::LogLevel::Error), 1);
    EXPECT_FALSE(log.Contains("Connected to all services complete!"));
}

TEST_F(NetworkLoadingControllerTest, NewAccountOnlineAsksForTheDisplayNameOnceAndSkipsTheClan) {
    // A server that makes a new account at the login.
    vb::hosted::FakeGameBackend server;
    server.Install();
    server.loggedIn = false;
    server.loginResult.PlayFabId = "AAAAAAAAAAAAAAAA";
    server.loginResult.EntityId = "BBBBBBBBBBBBBBBB";
    // This flag selects the new account's path: NewPlayerInitialize and the display name are sent,
    // and the clan lookup is left out.
    server.loginResult.NewlyCreated = true;
    // The answer has to be an object with success set to true, as CallBackendFunction treats other
    // answers as failures.
    server.functions["UpdateDisplayName"] = [](const std::string&) {
        return vb::hosted::FakeGameBackend::Answer::Ok(R"({"success": true})");
    };
    server.functions["NewPlayerInitialize"] = server.functions["UpdateDisplayName"];
    auto* chain = MakeServices(true);
    _network->SetStatus(NetworkStatus::Connected);
    vb::LogCapture log;
    EXPECT_EQ(Connect(chain), std::optional<bool>(true));
    EXPECT_TRUE(_profile->NewPlayfabAccount());
    EXPECT_EQ(server.Count("LoginWithDevice create"), 1);
    EXPECT_EQ(server.Count("NewPlayerInitialize"), 1);
    EXPECT_EQ(server.Count("UpdateUserTitleDisplayName Player"), 1);
    // The name goes out twice by different routes: once as the account's title display name,
    // above, and once through this backend function.
    ASSERT_EQ(server.Count("UpdateDisplayName "), 1);
    // Looks for a fragment instead of comparing the whole request, because the body also holds
    // fields that CallBackendFunction adds.
    EXPECT_NE(std::find_if(server.calls.begin(), server.calls.end(),
                           [](const std::string& c) {
                               return c.rfind("UpdateDisplayName ", 0) == 0 &&
                                      c.find("\"newDisplayName\":\"Player\"") != std::string::npos;
                           }),
              server.calls.end());
    EXPECT_EQ(server.Count("ListMembership"), 0);
    EXPECT_TRUE(log.Contains("Player is not in a clan, so not precaching any clan."));
    EXPECT_FALSE(log.Contains("Error setting DisplayName", vb::LogLevel::Error));
    // The login's two ids end up in different places: PlayFabId as the master player id, EntityId
    // in the stored settings.
    EXPECT_EQ(ClientPlayerInfo::MasterPlayerID(), "AAAAAAAAAAAAAAAA");
    EXPECT_EQ(vb::StoredSettings::GetString(ClientPlayerInfo::cPlayerTitleIDKey), "BBBBBBBBBBBBBBBB");
}

TEST_F(NetworkLoadingControllerTest, ALoginThatFailsIsTriedAgainEveryFiveSecondsWhileConnected) {
    vb::hosted::FakeGameBackend server;
    server.Install();
    server.loggedIn = false;
    server.failing["LoginWithDevice"] = {vb::hosted::BackendErrorCode::ServiceUnavailable, "down"};
    auto* chain = MakeServices(true);
    _network->SetStatus(NetworkStatus::Connected);
    // Connect is not used here, since its 120 frames would run out before the second try at five
    // seconds.
    std::optional<bool> result;
    chain->ConnectToRemoteServices([&](bool ok) { result = ok; });
    vb::Engine::Step();
    EXPECT_EQ(server.Count("LoginWithDevice"), 1);
    // 60 frames a second: three more tries in a little over 15 s.
    for (int i = 0; i < 16 * 60 && !result; ++i) vb::Engine::Step();
    // The first try comes at once and the others near 5, 10 and 15 seconds, so 16 seconds hold
    // four. The fifth would come near 20.
    EXPECT_EQ(server.Count("LoginWithDevice"), 4);
    // Still no result: a failing login neither ends the chain with false nor lets it go on.
    EXPECT_FALSE(result);
    // Back online with a working server: the next try logs in and the chain goes on.
    server.failing.clear();
    // The next try is about four seconds away, so six seconds are enough to see it.
    for (int i = 0; i < 6 * 60 && !result; ++i) vb::Engine::Step();
    EXPECT_TRUE(server.loggedIn);
    EXPECT_EQ(server.Count("LoginWithDevice"), 5);
    // The connection lost: no more tries.
    server.loggedIn = false;
    // The server would accept a login again by now, so only the lost connection can hold the tries
    // back.
    _network->SetStatus(NetworkStatus::NotReachable);
    const int tries = server.Count("LoginWithDevice");
    ConnectToRemoteServicesAgain(chain);
    // Six seconds outlast the five-second wait, so a retry still running would show in the count.
    for (int i = 0; i < 6 * 60; ++i) vb::Engine::Step();
    EXPECT_EQ(server.Count("LoginWithDevice"), tries);
}

TEST_F(NetworkLoadingControllerTest, AnExistingAccountOnlineTakesItsFirstGroupAsItsClan) {
    struct Row {
        const char* name;
        std::vector<vb::hosted::GroupMembership> groups;
        const char* clan;  // the player's clan afterwards, or nullptr
    };
    // The last row's membership names a group that the server does not hold. The group is asked
    // for once, and the player is left without a clan.
    const Row rows[] = {
        {"two groups", {{"C1A0000000000001", "Rovers"}, {"C1A0000000000002", "Others"}}, "C1A0000000000001"},
        {"no group", {}, nullptr},
        {"group not found", {{"C1A0000000000009", "Gone"}}, nullptr},
    };
    for (const Row& row : rows) {
        // Clears the previous row's objects and settings, so that a clan found in one row cannot
        // show up in the next.
        vb::Engine::Reset();
        vb::StoredSettings::UseInMemory();
        vb::hosted::FakeGameBackend server;
        server.Install();
        server.loggedIn = false;
        server.loginResult.PlayFabId = "AAAAAAAAAAAAAAAA";
        server.loginResult.EntityId = "BBBBBBBBBBBBBBBB";
        // Memberships are looked up by the entity id from the login, not by PlayFabId, so this key
        // has to match EntityId above.
        server.memberships["BBBBBBBBBBBBBBBB"] = row.groups;
        server.groups["C1A0000000000001"] = {{"C1A0000000000001", "group"}, "Rovers"};
        server.groups["C1A0000000000002"] = {{"C1A0000000000002", "group"}, "Others"};
        auto* chain = MakeServices(true);
        _network->SetStatus(NetworkStatus::Connected);
        EXPECT_EQ(Connect(chain), std::optional<bool>(true)) << row.name;
        EXPECT_EQ(server.Count("ListMembership title_player_account:BBBBBBBBBBBBBBBB"), 1) << row.name;
        // Only the first membership is fetched: two groups still make one request.
        EXPECT_EQ(server.Count("GetGroup"), row.groups.empty() ? 0 : 1) << row.name;
        ClientPlayerInfo& info = *_profile->ClientPlayerInfo();
        if (row.clan) {
            ASSERT_TRUE(info.Clan()) << row.name;
            EXPECT_EQ(info.Clan()->ClanID(), row.clan);
            EXPECT_EQ(info.Clan()->ClanName(), "Rovers");
            // The clan is held both in the player info and in the profile, and the two must agree.
            EXPECT_TRUE(info.Profile()->InClan());
            EXPECT_EQ(info.Profile()->ClanID(), row.clan);
        } else {
            EXPECT_FALSE(info.Clan()) << row.name;
            EXPECT_FALSE(info.Profile()->InClan()) << row.name;
        }
        // The row's server is destroyed at the end of this pass, so the fixture's backend, which
        // outlives it, takes its place for the next reset or the teardown.
        GameBackend::SetInstance(&_backend);
    }
}

TEST_F(NetworkLoadingControllerTest, AnExistingAccountWithSocialDetailsSignsInWithThemAndOneWithoutDoesNot) {
    struct Row {
        const char* name;
        vb::Json accountInfo;
        const char* line;
        int socialSignIns;  // the social kit holds a token: the backend is asked with it
    };
    // The last row has the social section but no id in it, which must count as not linked.
    const Row rows[] = {
        {"linked", {{"PlayFabId", "AAAAAAAAAAAAAAAA"}, {"FacebookInfo", {{"FacebookId", "10001"}}}},
         "Found Facebook Info.. logging in", 1},
        {"not linked", {{"PlayFabId", "AAAAAAAAAAAAAAAA"}}, "No Facebook login details for this player on playfab", 0},
        {"social details without an id", {{"PlayFabId", "AAAAAAAAAAAAAAAA"}, {"FacebookInfo", vb::Json::object()}},
         "No Facebook login details for this player on playfab", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        vb::Engine::Reset();
        vb::StoredSettings::UseInMemory();
        vb::hosted::FakeGameBackend server;
        server.Install();
        server.loggedIn = false;
        server.loginResult.PlayFabId = "AAAAAAAAAAAAAAAA";
        server.loginResult.EntityId = "BBBBBBBBBBBBBBBB";
        server.loginResult.InfoResultPayload = {{"AccountInfo", row.accountInfo}};
        vb::hosted::FakeSocialNetworkKit kit;
        kit.Install();
        // The token is present in every row, so the account details from the login alone decide
        // whether a social sign-in follows.
        kit.currentToken = "EAAGtoken";
        auto* chain = MakeServices(true);
        // MakeServices leaves this component out, as only this test reaches the social sign-in.
        chain->gameObject()->AddComponent<FacebookManager>();
        _network->SetStatus(NetworkStatus::Connected);
        vb::LogCapture log;
        EXPECT_EQ(Connect(chain), std::optional<bool>(true));
        EXPECT_TRUE(log.Contains(row.line));
        EXPECT_EQ(server.Count("LoginWithSocialToken"), row.socialSignIns);
        // The token must stay out of the log, even in the row that signs in with it.
        EXPECT_EQ(log.Count("EAAGtoken"), 0);
        GameBackend::SetInstance(&_backend);
    }
}

}  // namespace
}  // namespace Pellow::test
