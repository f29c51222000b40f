#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace velbrook::server {

// The held message polls of this process, by player: a publish wakes the polls of the players it
// concerns. This is the one piece of state the database does not hold; a poll also looks again on
// its own every second, so events written by another instance still arrive.
class PollWaiters {
public:
    // Waits until the player is woken after `seen`, the timeout passes or the server stops; returns
    // the player's wake count to pass next time.
    uint64_t Wait(const std::string& masterId, uint64_t seen, std::chrono::milliseconds timeout);
    uint64_t WakeCount(const std::string& masterId);
    void Wake(const std::vector<std::string>& masterIds);
    // Takes one of the player's held-poll places; false when the player holds `limit` already.
    bool TryHold(const std::string& masterId, int limit);
    void Release(const std::string& masterId);
    void Shutdown();
    bool IsShutDown();

private:
    // One per player, so that a publish wakes only the polls it concerns.
    struct Slot {
        std::condition_variable Changed;
        uint64_t Wakes = 0;
        int Held = 0;
    };
    std::mutex _mutex;
    std::unordered_map<std::string, Slot> _slots;
    bool _shutdown = false;
};

}  // namespace velbrook::server
