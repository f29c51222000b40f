// The friends list: a refresh of 24 friends (the list and one batch of profiles) against a local
// velbrook-server, and a reload of the friends tab's list of 50 cells, headless.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <numeric>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/StoredSettings.h"
#include "engine/web/WebClient.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "hosted/HttpGameBackend.h"
#include "online/backend/PellowProfile.h"
#include "online/backend/ProfileService.h"
#include "server/testing/LocalServer.h"
#include "ui/social/FriendScroller.h"
#include "ui/social/FriendsListViewModel.h"

namespace {

namespace fs = std::filesystem;
using namespace Pellow;

// With the 200 samples taken below, 0.50 reads index 100 and 0.99 reads index 198, the second
// slowest refresh. One outlier therefore does not set the p99 figure.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// A player of the server as a plain HTTP client: its master id and session.
struct RawPlayer {
    std::string master, token;
};

// Blocks until the server answers. A failed request gives a player with an empty id and token.
RawPlayer RawLogin(httplib::Client& http, const std::string& device) {
    auto res = http.Post("/v1/login", nlohmann::json{{"deviceId", device}, {"createAccount", true}}.dump(), "application/json");
    if (!res || res->status != 200) return {};
    auto j = nlohmann::json::parse(res->body);
    return {j.value("playFabId", ""), j.value("sessionToken", "")};
}

// The bearer token decides who is calling; the body names the other player by master id. True
// needs both status 200 and a true "success" in the reply, as a function can refuse within a
// normal reply.
bool RawFunction(httplib::Client& http, const RawPlayer& caller, const std::string& name, const std::string& other) {
    httplib::Headers headers = {{"Authorization", "Bearer " + caller.token}};
    auto res = http.Post("/v1/function/" + name, headers, nlohmann::json{{"friendPlayFabId", other}}.dump(), "application/json");
    return res && res->status == 200 && nlohmann::json::parse(res->body).value("success", false);
}

// Waits on the calling thread and delivers finished web requests between tests of the condition.
// The 200 microsecond sleep also limits how finely the refresh times below can be measured.
template <class F>
bool Pump(F done, double seconds = 10.0) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        vb::WebClient::DeliverFinished();
    }
    return true;
}

void BM_RefreshTwentyFourFriendsOnLoopback(benchmark::State& state) {
    vb::Log::SetEchoLevel(vb::LogLevel::Warning);
    vb::Engine::Reset();
    vb::StoredSettings::UseInMemory();
    const fs::path root = fs::temp_directory_path() / "vb-bench-friends";
    fs::remove_all(root);
    fs::create_directories(root);
    velbrook::server::testing::LaunchedServer server;
    try {
        server = velbrook::server::testing::LaunchServer(VB_SERVER_BIN, root.string(), {"--quiet"});
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port);
    {
        vb::hosted::HttpGameBackend game(url);
        // Installed before the profile service is created and used. The instance is a pointer to a
        // local object, so it is cleared again before this block ends.
        vb::hosted::GameBackend::SetInstance(&game);
        bool logged = false;
        game.LoginWithDevice("bench-friends-player-0000000000000", true,
                             [&](const vb::hosted::LoginResult& r) {
                                 ClientPlayerInfo::SetPlayerIDsFromRemote(r.PlayFabId, r.EntityId);
                                 logged = true;
                             },
                             [&](const auto&) { logged = true; });
        // The login must be answered first: its callback sets the master id to which the 24 friend
        // requests are addressed.
        Pump([&] { return logged; });
        httplib::Client http("127.0.0.1", server.Port);
        for (int i = 0; i < 24; ++i) {
            RawPlayer other = RawLogin(http, "bench-friends-other-" + std::to_string(1000000000000 + i));
            RawFunction(http, other, "SendFriendRequest", ClientPlayerInfo::MasterPlayerID());
        }
        auto* profile = vb::GameObject::Create("Services")->AddComponent<ProfileService>();
        auto& friends = profile->ClientPlayerFriends();
        bool done = false;
        // The requests were sent over plain HTTP, outside the profile service, so this first
        // refresh is what brings the invites into its list.
        friends.Refresh(false, [&] { done = true; }, [&](auto) { done = true; });
        Pump([&] { return done; });
        // The player accepts 20 of the 24 invites: the list holds friends and invites, 24 entries.
        std::vector<std::string> inviters;
        // The ids are copied out first because accepting an invite changes the list being read.
        for (auto& p : friends.UnconfirmedFriends()) inviters.push_back(p->MasterPlayerID());
        // Invites are accepted one at a time, each answered before the next is sent. With all 24
        // present, 4 stay unconfirmed, so the entries counter reads 20 + 4 = 24.
        for (size_t i = 0; i < inviters.size() && i < 20; ++i) {
            done = false;
            friends.AcceptFriendInvite(inviters[i], [&] { done = true; }, [&](const auto&) { done = true; });
            Pump([&] { return done; });
        }
        std::vector<double> ms;
        for (auto _ : state) {
            // The list is declared outside the loop because the percentiles are read after it, and
            // cleared here so that they describe one iteration's 200 refreshes.
            ms.clear();
            for (int i = 0; i < 200; ++i) {
                // Each refresh has a flag of its own and is waited for before the next starts, so
                // the samples are single round trips with no overlap.
                bool done = false;
                auto start = std::chrono::steady_clock::now();
                profile->ClientPlayerFriends().Refresh(false, [&] { done = true; }, [&](auto) { done = true; });
                Pump([&] { return done; });
                ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            }
            // Sums the samples and turns milliseconds into seconds: 200 refreshes of 2 ms give 0.4
            // s. The reported time is thus for all 200, while the percentiles are for one.
            state.SetIterationTime(std::accumulate(ms.begin(), ms.end(), 0.0) / 1000.0);
        }
        state.counters["entries"] = friends.TotalFriends() + friends.UnconfirmedFriendCount();
        state.counters["p50_ms"] = Percentile(ms, 0.50);
        state.counters["p99_ms"] = Percentile(ms, 0.99);
        vb::hosted::GameBackend::SetInstance(nullptr);
        // Pending requests are drained and delivered while the backend and the flags their
        // callbacks use still exist. The server is stopped after that, and its folder is removed
        // last.
        vb::WebClient::WaitAll(5.0f);
        vb::WebClient::DeliverFinished();
        vb::Engine::Reset();
    }
    vb::WebClient::ClearDefaultHeaders();
    velbrook::server::testing::EndServer(server.Pid);
    fs::remove_all(root);
}
BENCHMARK(BM_RefreshTwentyFourFriendsOnLoopback)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The friends tab from the start-up scene, with a header and 49 friends: one reload of its list.
void BM_FiftyCellFriendScrollerReload(benchmark::State& state) {
    vb::Log::SetEchoLevel(vb::LogLevel::Error);
    vb::Engine::Reset();
    // Both data roots must be set before the scene is loaded by name further down.
    vb::AssetDatabase::SetDataRoot(VB_SOURCE_DATA_DIR);
    vb::SceneManager::SetDataRoot(VB_SOURCE_DATA_DIR);
    vb::StoredSettings::UseInMemory();
    auto* profile = vb::GameObject::Create("Services")->AddComponent<ProfileService>();
    std::map<std::string, FriendRecord> records;
    for (int i = 0; i < 49; ++i) {
        // Sixteen characters and the terminator: one letter and the number padded to 15 digits, so
        // friend 7 has master id A000000000000007. The title id is also the map key, so it must
        // differ for every friend.
        char master[17], title[17];
        std::snprintf(master, sizeof master, "A%015d", i);
        std::snprintf(title, sizeof title, "B%015d", i);
        records[title] = {master, title, "Friend" + std::to_string(i), FriendRecord::Status::Friend};
    }
    profile->ClientPlayerFriends().SetFriends(records);
    vb::Scene* scene = vb::SceneManager::LoadScene("UIMainMenu");
    FriendsListViewModel* list = nullptr;
    // A scene that did not load is treated as one without roots, so both cases end in the same
    // skip message. The first list found is kept.
    for (vb::GameObject* root : scene ? scene->GetRootGameObjects() : std::vector<vb::GameObject*>{})
        if (!list) list = root->GetComponentInChildren<FriendsListViewModel>(true);
    if (!list) {
        state.SkipWithError("no friends list in the start-up scene");
        return;
    }
    list->Show(nullptr);
    // Two frames run before timing starts, so the work of showing the tab in them is not charged
    // to the reload.
    vb::Engine::StepFrames(2);
    for (auto _ : state) list->Scroller()->Refresh();
    // Shows whether the intended load was measured: the header and 49 friends should make 50
    // cells.
    state.counters["cells"] = static_cast<double>(list->Scroller()->Data().size());
    vb::Engine::Reset();
}
BENCHMARK(BM_FiftyCellFriendScrollerReload)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
