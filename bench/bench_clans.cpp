// Clans under load: 50 players, each through a clan service of its own, join and leave 5 clans for 50
// rounds against a local velbrook-server. Every round checks the clans' member counts, and at the end
// every join and leave notice must have reached the clan's chat exactly once.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"
#include "engine/web/WebClient.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "hosted/HttpGameBackend.h"
#include "online/social/ClansService.h"
#include "server/testing/LocalServer.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// The three counts must divide evenly: cClients / cClans gives the 10 players each clan gains in a
// round, and cRounds / cClans gives the 10 times each player visits each clan. With a remainder,
// the exact member and notice checks below would report errors on a correct run.
constexpr int cClients = 50;
constexpr int cRounds = 50;
constexpr int cClans = 5;

// Takes its samples by value, so sorting leaves the caller's list in arrival order. The index is p
// times the count, cut to a whole number: 2500 samples at 0.50 read index 1250. The min keeps p =
// 1.0 on the last element, and an empty list gives 0.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// The condition is tested before each sleep and delivery, so one that already holds returns at
// once. Finished web requests are handed over by the DeliverFinished call in this loop, which is
// why callers must pump rather than simply sleep. False means the time ran out first.
template <class F>
bool Pump(F done, double seconds = 30.0) {
    auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        vb::WebClient::DeliverFinished();
    }
    return true;
}

// A clan's owner as a plain HTTP client: it stays in its clan and reads the clan's chat throughout.
struct Owner {
    std::string token, clanId;
    // The listener thread writes this map while the benchmark thread reads it, so both take the
    // lock. The token and clan id need none: they are set before the listener starts and not
    // changed afterwards.
    std::map<std::pair<std::string, std::string>, int> notices;  // (title id, type) -> count
    std::mutex lock;
};

// Gives nothing when the request fails or the status is not 200. A body that is not JSON does not
// throw here; it comes back as a discarded value. An empty token leaves the header out, as the
// login needs.
std::optional<json> Call(httplib::Client& http, const std::string& token, const std::string& path, const json& body) {
    httplib::Headers headers;
    if (!token.empty()) headers = {{"Authorization", "Bearer " + token}};
    auto res = http.Post(path, headers, body.dump(), "application/json");
    if (!res || res->status != 200) return std::nullopt;
    return json::parse(res->body, nullptr, false);
}

// Polls the owner's clan channel until told to stop.
void Listen(int port, Owner& owner, const std::atomic<bool>& stop) {
    httplib::Client http("127.0.0.1", port);
    http.set_read_timeout(30, 0);
    auto subscribed = Call(http, owner.token, "/v1/msg/subscribe", {{"channels", {"clanchat-" + owner.clanId}}});
    // A listener that cannot subscribe ends with an empty map, which the final check reports: 50
    // players times 2 types makes 100 notice errors for that clan.
    if (!subscribed) return;
    int64_t cursor = subscribed->value("cursor", int64_t(0));
    httplib::Headers headers = {{"Authorization", "Bearer " + owner.token}};
    // The flag is read only between polls, so joining this thread can take as long as the poll in
    // progress.
    while (!stop) {
        auto res = http.Get("/v1/msg/poll?cursor=" + std::to_string(cursor), headers);
        if (!res || res->status != 200) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        json reply = json::parse(res->body, nullptr, false);
        // A reply without a cursor keeps the old one, so the next poll asks from the same place.
        // The lock is taken only after the network call, so a slow poll does not hold up the
        // thread that checks the counts.
        cursor = reply.value("cursor", cursor);
        std::lock_guard<std::mutex> guard(owner.lock);
        for (const json& event : reply.value("events", json::array())) {
            const json& message = event.value("message", json::object());
            if (event.value("publisher", "") != "server" || !message.is_object()) continue;
            // A first notice starts from the zero that the map inserts. Counting instead of
            // keeping a set is what makes a doubled notice visible, as 11 where 10 are expected.
            ++owner.notices[{message.value("playerid", ""), message.value("messagetype", "")}];
        }
    }
}

// The clan service is a component of an engine object and is handed raw pointers to the backend
// and record owned here. The engine is therefore reset while these clients still exist.
struct Client {
    std::unique_ptr<vb::hosted::HttpGameBackend> backend;
    std::unique_ptr<Pellow::ClientPlayerInfo> info;
    Pellow::ClansService* clans = nullptr;
    std::string titleId;
};

void BM_FiftyPlayersJoinAndLeaveFiveClans(benchmark::State& state) {
    // The clan service logs every reply at error level; fifty players' worth would drown the figures.
    vb::Log::SetEcho(false);
    vb::Engine::Reset();
    vb::StoredSettings::UseInMemory();
    const fs::path root = fs::temp_directory_path() / "vb-bench-clans";
    // The folder name is fixed, so accounts and clans left by an earlier run are removed before
    // the server starts on it.
    fs::remove_all(root);
    fs::create_directories(root);
    velbrook::server::testing::LaunchedServer server;
    try {
        server = velbrook::server::testing::LaunchServer(VB_SERVER_BIN, root.string(), {"--quiet", "--poll-hold", "1"});
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port);
    std::vector<double> joinMs, leaveMs;
    int failures = 0, countErrors = 0, noticeErrors = 0;
    {
        httplib::Client http("127.0.0.1", server.Port);
        std::vector<std::unique_ptr<Owner>> owners;
        for (int k = 0; k < cClans; ++k) {
            auto owner = std::make_unique<Owner>();
            auto login = Call(http, "", "/v1/login", {{"deviceId", "bench-clans-owner-" + std::to_string(1000000 + k)}, {"createAccount", true}});
            if (login) owner->token = login->value("sessionToken", "");
            auto created = Call(http, owner->token, "/v1/function/ClanCreated", {{"clanName", "Clan" + std::to_string(k)}});
            if (created) owner->clanId = created->value("data", "");
            owners.push_back(std::move(owner));
        }
        std::atomic<bool> stop{false};
        std::vector<std::thread> listeners;
        // Each thread refers to an Owner on the heap, whose address does not depend on the vector
        // of pointers. The owners and the stop flag must outlive the threads, which are joined
        // before this block ends.
        for (auto& owner : owners) listeners.emplace_back(Listen, server.Port, std::ref(*owner), std::cref(stop));

        // Each player: its own backend client and player record, and a clan service on an inactive
        // holder (never registered, so fifty live side by side).
        std::vector<Client> clients(cClients);
        // Counts answers, not successes: a refused login also raises it, so the wait below ends
        // without running to its time limit.
        int loggedIn = 0;
        for (int i = 0; i < cClients; ++i) {
            Client& c = clients[i];
            c.backend = std::make_unique<vb::hosted::HttpGameBackend>(url);
            c.info = std::make_unique<Pellow::ClientPlayerInfo>();
            auto* holder = vb::GameObject::Create("Player " + std::to_string(i));
            // The holder is made inactive before the component is added, so the service is never
            // on an active object, not even briefly.
            holder->SetActive(false);
            c.clans = holder->AddComponent<Pellow::ClansService>();
            c.clans->UseBackend(c.backend.get());
            c.clans->UsePlayerInfo(c.info.get());
            c.backend->LoginWithDevice("bench-clans-player-" + std::to_string(1000000 + i), true,
                                       [&c, &loggedIn](const vb::hosted::LoginResult& r) {
                                           c.titleId = r.EntityId;
                                           ++loggedIn;
                                       },
                                       [&loggedIn](const auto&) { ++loggedIn; });
        }
        Pump([&] { return loggedIn == cClients; });

        // A failed query gives -1, which matches neither expected size (11 after the joins, 1
        // after the leaves) and so counts as an error.
        auto memberCount = [&](const std::string& clanId) {
            auto group = Call(http, owners[0]->token, "/v1/group/get", {{"group", {{"id", clanId}}}});
            return group ? group->value("MemberCount", -1) : -1;
        };
        for (auto _ : state) {
            const auto began = Clock::now();
            for (int round = 0; round < cRounds; ++round) {
                int answered = 0;
                for (int i = 0; i < cClients; ++i) {
                    // The round shifts every player one clan along: player 7 joins clan 2 in round
                    // 0, clan 3 in round 1 and clan 0 in round 3. Each clan still receives 10
                    // players every round.
                    const std::string& clanId = owners[(i + round) % cClans]->clanId;
                    // The start time is captured by value because every request has its own. All
                    // 50 joins are issued before the pump runs, so a figure covers the time until
                    // the callback is run, including any wait behind the other players' requests.
                    auto start = Clock::now();
                    clients[i].clans->JoinClan(
                        clanId,
                        [&, start] {
                            joinMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                            ++answered;
                        },
                        [&](const Pellow::PellowError&) {
                            ++failures;
                            ++answered;
                        });
                }
                Pump([&] { return answered == cClients; });
                for (int i = 0; i < cClients; ++i) {
                    const auto& clan = clients[i].info->Clan();
                    // Compares the player's local record with the clan asked for, so a success
                    // answer that left the record wrong is caught. A refused join can count twice,
                    // once in its callback and once here.
                    if (!clan || clan->ClanID() != owners[(i + round) % cClans]->clanId) ++failures;
                }
                for (auto& owner : owners)
                    if (memberCount(owner->clanId) != 1 + cClients / cClans) ++countErrors;
                answered = 0;
                for (int i = 0; i < cClients; ++i) {
                    auto start = Clock::now();
                    clients[i].clans->LeaveClan(
                        [&, start] {
                            leaveMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                            ++answered;
                        },
                        [&](const Pellow::PellowError&) {
                            ++failures;
                            ++answered;
                        });
                }
                Pump([&] { return answered == cClients; });
                for (auto& c : clients)
                    if (c.info->Clan()) ++failures;
                for (auto& owner : owners)
                    if (memberCount(owner->clanId) != 1) ++countErrors;
            }
            // The iteration time spans all 50 rounds, member count queries included. The cost of
            // single operations is in the percentile counters.
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - began).count());
        }

        // Every player joined and left each clan cRounds / cClans times: that many notices of each kind.
        const int expected = cRounds / cClans;
        // Accepts more than the expected count, so doubled notices do not keep the wait going; the
        // exact comparison after the threads have ended finds them. The lock is needed even for
        // this check, since looking up a missing key inserts it.
        auto allNoticed = [&] {
            for (auto& owner : owners) {
                std::lock_guard<std::mutex> guard(owner->lock);
                for (auto& c : clients)
                    if (owner->notices[{c.titleId, "3"}] < expected || owner->notices[{c.titleId, "4"}] < expected)
                        return false;
            }
            return true;
        };
        auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!allNoticed() && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        stop = true;
        for (auto& t : listeners) t.join();
        for (auto& owner : owners)
            for (auto& c : clients)
                for (const char* type : {"3", "4"})
                    if (owner->notices[{c.titleId, type}] != expected) ++noticeErrors;

        // Requests still running are finished and their callbacks delivered while the objects
        // those callbacks refer to are alive; only then is the engine reset.
        vb::WebClient::WaitAll(5.0f);
        vb::WebClient::DeliverFinished();
        vb::Engine::Reset();
    }
    vb::WebClient::ClearDefaultHeaders();
    velbrook::server::testing::EndServer(server.Pid);
    fs::remove_all(root);
    // Only successful operations add a sample, so a full run shows 5000: 50 players times 50
    // rounds, joined and left.
    state.counters["operations"] = static_cast<double>(joinMs.size() + leaveMs.size());
    state.counters["join_p50_ms"] = Percentile(joinMs, 0.50);
    state.counters["join_p99_ms"] = Percentile(joinMs, 0.99);
    state.counters["leave_p99_ms"] = Percentile(leaveMs, 0.99);
    std::vector<double> all = joinMs;
    all.insert(all.end(), leaveMs.begin(), leaveMs.end());
    state.counters["p99_ms"] = Percentile(all, 0.99);
    state.counters["failures"] = failures;
    state.counters["count_errors"] = countErrors;
    state.counters["notice_errors"] = noticeErrors;
    if (failures || countErrors || noticeErrors)
        state.SkipWithError("clan operations failed, member counts were off or notices were lost or doubled");
}
// One iteration is required by the notice check: the expected count is for a single pass of 50
// rounds, and a second pass would bring each count to 20.
BENCHMARK(BM_FiftyPlayersJoinAndLeaveFiveClans)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
