// Load on velbrook-server over loopback: 64 keep-alive clients x 500 mixed calls (logins, records
// written and read back, functions, friends, clans), first alone, then while 500 message polls are
// held open. The server runs in its own process.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "bench/server/ServerLoad.h"

using namespace velbrook::bench;
using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

// Has to be a multiple of four: SetUp fills clans in groups of four and RunClient pairs client i
// with i ^ 1, so a count such as 62 would index past the end of Players.
constexpr int cClients = 64;
constexpr int cCalls = 500;
constexpr int cHeldPolls = 500;

// Written by one thread and read only after that thread is joined, so it needs no lock. A failed
// call whose value would be compared counts in both Errors and ReadBackFailures.
struct ClientResult {
    std::vector<double> Latencies;
    int Errors = 0;
    int ReadBackFailures = 0;
};

struct World {
    std::vector<Session> Players;
    std::vector<std::string> Clans;  // the clan of each group of four
};

// All players log in first, because index i ties together the player, the device id and the clan.
// Player 4, for example, creates Bench4, which becomes Clans[1], and players 5 to 7 join it.
World SetUp(int port) {
    World world;
    LoadClient client(port);
    for (int i = 0; i < cClients; ++i) world.Players.push_back(client.Login("bench-client-" + std::to_string(i)));
    for (int i = 0; i < cClients; i += 4) {
        json reply;
        client.Post("/v1/function/ClanCreated", {{"clanName", "Bench" + std::to_string(i)}, {"language", "en"}},
                    world.Players[i].Token, &reply);
        world.Clans.push_back(reply["data"]);
        for (int k = 1; k < 4; ++k)
            client.Post("/v1/function/JoinClan", {{"clanID", world.Clans.back()}}, world.Players[i + k].Token);
    }
    return world;
}

// The mix one client runs; every write is read back by the call after it.
ClientResult RunClient(int port, const World& world, int i, int round) {
    ClientResult result;
    LoadClient client(port);
    const Session& me = world.Players[i];
    // Flipping the lowest bit pairs neighbours both ways: client 6 gets 7 and client 7 gets 6.
    // Only the even one sends friend requests, so the two never cross.
    const Session& partner = world.Players[i ^ 1];
    const std::string& clan = world.Clans[i / 4];
    std::string lastData, lastObject, lastAvatar;
    bool requestOpen = false, inClan = true;
    for (int k = 0; k < cCalls; ++k) {
        json reply;
        int status = 0;
        bool ok = true, readBack = true;
        // The clock stops after the switch, so a latency includes building the request and
        // comparing the value read back, not just the time on the wire.
        auto started = Clock::now();
        // Function calls carry a second verdict in the body: status 200 with success missing or
        // false still counts as an error, through ok.
        auto function = [&](const char* name, const json& params) {
            status = client.Post(std::string("/v1/function/") + name, params, me.Token, &reply);
            return status == 200 && reply.value("success", false);
        };
        switch (k % 10) {
        case 0: status = client.Post("/v1/login", {{"deviceId", "bench-client-" + std::to_string(i)}}, {}, &reply); break;
        case 1:
            // Round and call number make each value new, as in round 1 with k 11, so a stale read
            // from an earlier write or from the first round cannot match.
            lastData = "{\"round\":" + std::to_string(round) + ",\"k\":" + std::to_string(k) + "}";
            status = client.Post("/v1/player/user-data/update", {{"data", {{"data", lastData}}}}, me.Token);
            break;
        case 2:
            status = client.Post("/v1/player/user-data/get", json::object(), me.Token, &reply);
            // A missing field reads as null and compares unequal, so an incomplete reply with
            // status 200 counts as a read-back failure though not as an error.
            readBack = status == 200 && reply["data"]["data"]["Value"] == lastData;
            break;
        case 3:
            lastObject = "{\"EquipedCharacter\":\"c" + std::to_string(k) + "\"}";
            status = client.Post("/v1/entity/objects/set",
                                 {{"objects", {{{"objectName", "data"}, {"escapedDataObject", lastObject}}}}}, me.Token);
            break;
        case 4:
            status = client.Post("/v1/entity/profile", {{"entity", {{"id", me.TitleId}}}}, me.Token, &reply);
            readBack = status == 200 && reply["profile"]["Objects"]["data"]["EscapedDataObject"] == lastObject;
            break;
        case 5:
            lastAvatar = "https://pictures.example/" + std::to_string(i) + "/" + std::to_string(k) + ".png";
            ok = function("UpdateAvatarURL", {{"newAvatarURL", lastAvatar}});
            break;
        case 6:
            status = client.Post("/v1/account/info", json::object(), me.Token, &reply);
            readBack = status == 200 && reply["accountInfo"]["TitleInfo"]["AvatarUrl"] == lastAvatar;
            break;
        case 7:
            if (i % 2 == 0) {
                ok = function(requestOpen ? "RetractFriendRequest" : "SendFriendRequest",
                              {{"friendPlayFabId", partner.MasterId}});
                requestOpen = !requestOpen;
            } else {
                status = client.Post("/v1/friends/list", json::object(), me.Token, &reply);
            }
            break;
        case 8: ok = function("GetSuggestedClans", {{"continentCode", "NA"}, {"countryCode", "US"}, {"language", "en"}}); break;
        case 9:
            // The creator of the clan stays and reads the group while the other three leave and
            // rejoin, so the clan keeps its creator throughout.
            if (i % 4 == 0) {
                status = client.Post("/v1/group/get", {{"group", {{"id", clan}}}}, me.Token, &reply);
            } else {
                ok = function(inClan ? "LeaveClan" : "JoinClan", {{"clanID", clan}});
                inClan = !inClan;
            }
            break;
        }
        result.Latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
        if (status != 200 || !ok) {
            if (result.Errors++ < 3)
                std::fprintf(stderr, "client %d call %d: status %d %s\n", i, k, status, reply.dump().substr(0, 200).c_str());
        }
        if (!readBack) ++result.ReadBackFailures;
    }
    // Leave the world as it was, so that the next round starts alike.
    if (requestOpen)
        client.Post("/v1/function/RetractFriendRequest", {{"friendPlayFabId", partner.MasterId}}, me.Token);
    // With 500 calls the clan toggle flips 50 times and ends where it began; 510 calls would flip
    // it 51 times and need this rejoin. The call is outside the latencies but inside Round's
    // elapsed time.
    if (!inClan) client.Post("/v1/function/JoinClan", {{"clanID", clan}}, me.Token);
    return result;
}

void Round(int port, const World& world, int round, const char* label) {
    // Sized before the threads start, so each thread assigns to an element of its own and the
    // vector never moves.
    std::vector<ClientResult> results(cClients);
    std::vector<std::thread> threads;
    auto started = Clock::now();
    for (int i = 0; i < cClients; ++i)
        threads.emplace_back([&, i] { results[i] = RunClient(port, world, i, round); });
    for (auto& t : threads) t.join();
    double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    std::vector<double> all;
    int errors = 0, readBack = 0;
    for (auto& r : results) {
        all.insert(all.end(), r.Latencies.begin(), r.Latencies.end());
        errors += r.Errors;
        readBack += r.ReadBackFailures;
    }
    std::printf("%-22s %zu calls in %.2f s = %.0f calls/s; p50 %.2f ms, p99 %.2f ms; errors %d; read-back failures %d\n",
                label, all.size(), seconds, double(all.size()) / seconds, Percentile(all, 0.5), Percentile(all, 0.99),
                errors, readBack);
}

}  // namespace

int main() {
    // The flag, the counters and the thread list outlive the inner block because the poll threads
    // are joined only after the server object is gone.
    std::atomic<bool> done {false};
    std::atomic<int> pollsOut {0}, pollFailures {0};
    std::vector<std::thread> polls;
    {
        ServerUnderLoad server({"--workers", "96", "--poll-slots", "600"});
        int port = server.Port();
        World world = SetUp(port);
        std::printf("bench_server: %d keep-alive clients x %d mixed calls, server in its own process\n", cClients, cCalls);
        Round(port, world, 0, "alone:");

        // 500 polls held open by 50 players on their personal channels, where nothing arrives.
        LoadClient setup(port);
        std::vector<std::pair<Session, int64_t>> pollers;
        for (int p = 0; p < cHeldPolls / 10; ++p) {
            Session s = setup.Login("bench-poller-" + std::to_string(p));
            json reply;
            setup.Post("/v1/msg/subscribe", {{"channels", {"player-" + s.MasterId}}}, s.Token, &reply);
            pollers.emplace_back(s, reply["cursor"].get<int64_t>());
        }
        // Starts only once pollers is complete, because the threads hold references into it.
        // Threads 0 to 9 share player 0, and 490 to 499 share player 49.
        for (int n = 0; n < cHeldPolls; ++n)
            polls.emplace_back([&, n] {
                LoadClient client(port);
                auto& [session, cursor] = pollers[n / 10];
                while (!done) {
                    // Counted before the request is sent, so 500 means every thread is at or near
                    // its call; the half-second sleep after the wait lets the last ones reach the
                    // server.
                    pollsOut.fetch_add(1);
                    json reply;
                    int status = client.Get("/v1/msg/poll?cursor=" + std::to_string(cursor), session.Token, &reply);
                    pollsOut.fetch_sub(1);
                    // Ignoring failures once done is set keeps polls cut off by the server's end
                    // out of the count.
                    if (status != 200 && !done) pollFailures.fetch_add(1);
                }
            });
        while (pollsOut.load() < cHeldPolls) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        Round(port, world, 1, "with 500 held polls:");
        std::printf("%-22s %d polls held during the round, %d refused or failed\n", "", pollsOut.load(),
                    pollFailures.load());
        done = true;
    }
    for (auto& t : polls) t.join();
    return 0;
}
