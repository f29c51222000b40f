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
#include "hosted/OfflineGameBackend.h"
#include "online/backend/NetworkService.h"
#include "online/backend/ProfileService.h"
#include "online/social/ClansService.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {
namespace {

using vb::hosted::BackendError;
using vb::hosted::GameBackend;

// The offline backend's answers, with every request recorded by name.
class RecordingBackend : public vb::hosted::OfflineGameBackend {
public:
    std::vector<std::string> calls;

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
        calls.push_back(name);
        OfflineGameBackend::ExecuteFunction(id, name, params, std::move(s), std::move(f));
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
    void TearDown() override {
        EngineFixture::TearDown();
        GameBackend::SetInstance(nullptr);
    }

    // The loading scene's services that the chain uses, as the start-up leaves them.
    NetworkLoadingController* MakeServices(bool withEconomy) {
        auto* go = vb::GameObject::Create("Services");
        go->AddComponent<TitleDataService>();
        if (withEconomy) go->AddComponent<EconomyService>();
        _network = go->AddComponent<NetworkService>();
        _profile = go->AddComponent<ProfileService>();
        go->AddComponent<ClansService>();
        auto* chain = go->AddComponent<NetworkLoadingController>();
        vb::Engine::Step();
        _profile->Init();
        return chain;
    }
    std::optional<bool> Connect(NetworkLoadingController* chain) {
        std::optional<bool> result;
        chain->ConnectToRemoteServices([&](bool ok) { result = ok; });
        for (int i = 0; i < 120 && !result; ++i) vb::Engine::Step();
        return result;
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
    EXPECT_EQ(_backend.calls, (std::vector<std::string>{"GetEntityProfile", "GetCatalogItems"}));
    EXPECT_TRUE(chain->InitialNetworkLoadComplete());
    EXPECT_TRUE(log.Contains("Connected to all services complete!"));
    EXPECT_FALSE(log.Contains("Error In Coroutine"));
}

TEST_F(NetworkLoadingControllerTest, ThrowingStepReportsFalse) {
    auto* chain = MakeServices(false);
    vb::LogCapture log;
    EXPECT_EQ(Connect(chain), std::optional<bool>(false));
    EXPECT_FALSE(chain->InitialNetworkLoadComplete());
    EXPECT_EQ(log.Count("LoadMainScene Error In Coroutine = EconomyService is not registered", vb::LogLevel::Error), 1);
    EXPECT_FALSE(log.Contains("Connected to all services complete!"));
}

TEST_F(NetworkLoadingControllerTest, NewAccountOnlineAsksForTheDisplayNameOnceAndSkipsTheClan) {
    auto* chain = MakeServices(true);
    _network->SetStatus(NetworkStatus::Connected);
    _profile->SetNewPlayfabAccount(true);
    vb::LogCapture log;
    EXPECT_EQ(Connect(chain), std::optional<bool>(true));
    EXPECT_EQ(std::count(_backend.calls.begin(), _backend.calls.end(), "UpdateDisplayName"), 1);
    EXPECT_EQ(std::count(_backend.calls.begin(), _backend.calls.end(), "ListMembership"), 0);
    EXPECT_TRUE(log.Contains("Player is not in a clan, so not precaching any clan."));
    EXPECT_TRUE(log.Contains("Error setting DisplayName 'Player' for NEW player.", vb::LogLevel::Error));
}

}  // namespace
}  // namespace Pellow::test
