// Messaging over loopback: 200 clients (100 friend pairs; four clans of 25) each send 100 chat
// messages at 10 a second while their polls receive. Measures publish-to-delivery time and checks
// that nothing is lost or doubled and that each channel keeps its order. The server runs in its
// own process.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "bench/server/ServerLoad.h"

using namespace velbrook::bench;
using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

// Must be even, since each even client befriends the next one.
constexpr int cClients = 200;
constexpr int cClanMembers = 100;  // clients 0..99, 25 to a clan
constexpr int cMessages = 100;
constexpr auto cInterval = std::chrono::milliseconds(100);

// What one client's poll thread has received. That thread updates it a batch at a time under Lock,
// and main tallies it under the same lock while polls may still be running.
struct Receiver {
    std::mutex Lock;
    std::vector<double> Latencies;
    std::set<std::pair<int, int>> Seen;  // sender, sequence
    int Doubled = 0;
    int OutOfOrder = 0;
    std::map<std::string, int64_t> LastTimetoken;  // per channel
    std::map<std::pair<std::string, int>, int> LastSequence;  // per channel and sender
};

// Senders and receivers share this process and its steady clock, so a send time carried in a
// message can be subtracted from the arrival time.
int64_t NowNs() { return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count(); }

}  // namespace

// Accounts, friendships, clans and subscriptions are set up on one connection before any traffic.
// Poll threads then start ahead of the senders; once the senders finish, main waits for
// deliveries, tallies them, stops the server and joins the pollers.
int main() {
    auto server = std::make_unique<ServerUnderLoad>(std::vector<std::string> {"--workers", "256", "--poll-slots", "256", "--quiet"});
    int port = server->Port();
    LoadClient setup(port);
    std::vector<Session> players;
    for (int i = 0; i < cClients; ++i) players.push_back(setup.Login("messaging-bench-" + std::to_string(i)));
    for (int i = 0; i < cClients; i += 2) {
        setup.Post("/v1/function/SendFriendRequest", {{"friendPlayFabId", players[i + 1].MasterId}}, players[i].Token);
        setup.Post("/v1/function/AcceptFriendRequest", {{"friendPlayFabId", players[i].MasterId}}, players[i + 1].Token);
    }
    std::vector<std::string> clans;
    // A clan's founder must come first in its block: clients 1 to 24 join the clan that client 0
    // has just pushed to the back.
    for (int i = 0; i < cClanMembers; ++i) {
        json reply;
        if (i % 25 == 0) {
            setup.Post("/v1/function/ClanCreated", {{"clanName", "Bench" + std::to_string(i)}}, players[i].Token, &reply);
            clans.push_back(reply["data"]);
        } else {
            setup.Post("/v1/function/JoinClan", {{"clanID", clans.back()}}, players[i].Token);
        }
    }
    auto channelsOf = [&](int i) {
        // Flipping the lowest bit makes 6 and 7 name each other, matching the pairs befriended
        // above.
        std::vector<std::string> channels = {FriendChannel(players[i], players[i ^ 1])};
        if (i < cClanMembers) channels.push_back("clanchat-" + clans[i / 25]);
        return channels;
    };
    // Taken before anything is published, so a poll thread that starts late still begins ahead of
    // the first message.
    std::vector<int64_t> cursors(cClients);
    for (int i = 0; i < cClients; ++i) {
        json reply;
        setup.Post("/v1/msg/subscribe", {{"channels", channelsOf(i)}}, players[i].Token, &reply);
        cursors[i] = reply["cursor"];
    }

    // Deliveries expected: the friend for a friend message, the 24 others for a clan message.
    int64_t expected = 0;
    // Has to mirror the senders' channel choice. A clan member's 50 even messages bring 1 delivery
    // each and its 50 odd ones 24, so 1,250; 100 members and 100 others at 100 each make 135,000.
    for (int i = 0; i < cClients; ++i)
        for (int n = 0; n < cMessages; ++n) expected += (i < cClanMembers && n % 2 == 1) ? 24 : 1;

    std::vector<Receiver> receivers(cClients);
    std::atomic<int64_t> delivered {0};
    std::atomic<bool> done {false};
    std::atomic<int> pollErrors {0}, publishErrors {0};
    std::vector<std::thread> threads;
    for (int i = 0; i < cClients; ++i)
        threads.emplace_back([&, i] {
            LoadClient client(port);
            int64_t cursor = cursors[i];
            while (!done) {
                json reply;
                if (client.Get("/v1/msg/poll?cursor=" + std::to_string(cursor), players[i].Token, &reply) != 200) {
                    if (!done) pollErrors.fetch_add(1);
                    continue;
                }
                int64_t now = NowNs();
                cursor = reply["cursor"];
                Receiver& r = receivers[i];
                std::lock_guard lock(r.Lock);
                for (auto& event : reply["events"]) {
                    // Reading numbers from a missing meta would throw, and an exception leaving
                    // the thread ends the program.
                    if (event["type"] != "message" || !event["meta"].is_object()) continue;
                    int sender = event["meta"]["sender"];
                    int sequence = event["meta"]["sequence"];
                    if (sender == i) continue;  // one's own echo
                    std::string channel = event["channel"];
                    int64_t timetoken = event["timetoken"];
                    if (timetoken <= r.LastTimetoken[channel]) ++r.OutOfOrder;
                    r.LastTimetoken[channel] = timetoken;
                    auto key = std::make_pair(channel, sender);
                    // The count check is needed because 0 is a real first sequence. Gaps are
                    // normal: a clan member's friend channel carries 0, 2, 4 and its clan channel
                    // 1, 3, 5, so only a number that fails to rise is counted.
                    if (r.LastSequence.count(key) && sequence <= r.LastSequence[key]) ++r.OutOfOrder;
                    r.LastSequence[key] = sequence;
                    // A sequence is unique per sender across both channels, so the pair identifies
                    // a message. Repeats stay out of the delivered count, where one could
                    // otherwise hide a loss.
                    if (!r.Seen.insert({sender, sequence}).second) {
                        ++r.Doubled;
                        continue;
                    }
                    r.Latencies.push_back(double(now - event["meta"]["sentNs"].get<int64_t>()) / 1e6);
                    delivered.fetch_add(1);
                }
            }
        });
    auto started = Clock::now();
    std::vector<std::thread> senders;
    for (int i = 0; i < cClients; ++i)
        senders.emplace_back([&, i] {
            LoadClient client(port);
            auto channels = channelsOf(i);
            std::mt19937 random(i);
            // Seeded by client number, the 0 to 99 ms stagger is the same in every run.
            auto next = Clock::now() + std::chrono::milliseconds(random() % 100);
            for (int n = 0; n < cMessages; ++n) {
                // Waiting for fixed times keeps a slow publish from pushing back later ones; a
                // late sender catches up without sleeping.
                std::this_thread::sleep_until(next);
                next += cInterval;
                const std::string& channel = channels.size() > 1 && n % 2 == 1 ? channels[1] : channels[0];
                json body = {{"channel", channel},
                             {"message",
                              {{"messagetype", "1"}, {"playerid", players[i].TitleId},
                               {"msg", Base64("message " + std::to_string(n) + " from " + std::to_string(i))}}},
                             {"meta", {{"sender", i}, {"sequence", n}, {"sentNs", NowNs()}}}};
                if (client.Post("/v1/msg/publish", body, players[i].Token) != 200) publishErrors.fetch_add(1);
            }
        });
    for (auto& t : senders) t.join();
    double sendSeconds = std::chrono::duration<double>(Clock::now() - started).count();
    // A lost message would keep the count short, so the wait gives up after 10 s.
    auto deadline = Clock::now() + std::chrono::seconds(10);
    while (delivered.load() < expected && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Without this the poll loops would not end and the joins below would hang.
    done = true;
    // Each held poll ends within its hold; the deliveries are counted already.
    std::vector<double> all;
    int doubled = 0, outOfOrder = 0;
    for (auto& r : receivers) {
        std::lock_guard lock(r.Lock);
        all.insert(all.end(), r.Latencies.begin(), r.Latencies.end());
        doubled += r.Doubled;
        outOfOrder += r.OutOfOrder;
    }
    std::printf("bench_messaging: %d clients (100 friend pairs, 4 clans of 25) x %d messages at 10/s, sent in %.1f s\n",
                cClients, cMessages, sendSeconds);
    std::printf("  publish to delivery: p50 %.2f ms, p99 %.2f ms, max %.2f ms over %zu deliveries\n",
                Percentile(all, 0.5), Percentile(all, 0.99), Percentile(all, 1.0), all.size());
    std::printf("  expected %lld, delivered %lld, lost %lld, doubled %d, out of order %d, publish errors %d, poll errors %d\n",
                (long long)expected, (long long)delivered.load(), (long long)(expected - delivered.load()), doubled,
                outOfOrder, publishErrors.load(), pollErrors.load());
    // Stopping the server ends the held polls.
    server.reset();
    for (auto& t : threads) t.join();
    return expected == delivered.load() && doubled == 0 && outOfOrder == 0 ? 0 : 1;
}
