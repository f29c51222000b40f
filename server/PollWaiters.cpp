/*
 * Lets poll threads sleep until their player's wake counter moves. A caller takes WakeCount before
 * looking for messages and passes it to Wait, so a wake in between ends the wait at once: 3 was
 * read, the counter is now 4. One mutex guards all slots.
 */
#include "server/PollWaiters.h"

namespace velbrook::server {

uint64_t PollWaiters::Wait(const std::string& masterId, uint64_t seen, std::chrono::milliseconds timeout) {
    std::unique_lock lock(_mutex);
    // Slots are not erased here, and unordered_map keeps references valid when it grows, so this
    // one survives the unlocked wait.
    Slot& slot = _slots[masterId];
    slot.Changed.wait_for(lock, timeout, [&] { return _shutdown || slot.Wakes != seen; });
    return slot.Wakes;
}

uint64_t PollWaiters::WakeCount(const std::string& masterId) {
    std::lock_guard lock(_mutex);
    return _slots[masterId].Wakes;
}

void PollWaiters::Wake(const std::vector<std::string>& masterIds) {
    std::lock_guard lock(_mutex);
    for (auto& id : masterIds) {
        auto found = _slots.find(id);
        if (found == _slots.end()) continue;  // nobody has polled: nothing to wake
        ++found->second.Wakes;
        found->second.Changed.notify_all();
    }
}

bool PollWaiters::TryHold(const std::string& masterId, int limit) {
    std::lock_guard lock(_mutex);
    Slot& slot = _slots[masterId];
    if (slot.Held >= limit) return false;
    ++slot.Held;
    return true;
}

// Call once for each TryHold that returned true.
void PollWaiters::Release(const std::string& masterId) {
    std::lock_guard lock(_mutex);
    --_slots[masterId].Held;
}

void PollWaiters::Shutdown() {
    std::lock_guard lock(_mutex);
    _shutdown = true;
    for (auto& [id, slot] : _slots) slot.Changed.notify_all();
}

bool PollWaiters::IsShutDown() {
    std::lock_guard lock(_mutex);
    return _shutdown;
}

}  // namespace velbrook::server
