/*
 * Keeps one process-wide table of listeners by event, where the id returned on adding is needed
 * for removal and invoking runs listeners in the order they were added.
 */
#include "liveops/EGameEvent.h"

#include <algorithm>

namespace Pellow {

std::map<EEvents, std::vector<std::pair<int, EGameEvent::Listener>>>& EGameEvent::Entries() {
    static std::map<EEvents, std::vector<std::pair<int, Listener>>> entries;
    return entries;
}

int EGameEvent::AddListener(EEvents event, Listener listener) {
    // Ids start at 1 and are shared across events, so 0 never names a listener.
    static int next = 0;
    Entries()[event].emplace_back(++next, std::move(listener));
    return next;
}

void EGameEvent::RemoveListener(EEvents event, int id) {
    auto it = Entries().find(event);
    if (it == Entries().end()) return;
    auto& list = it->second;
    list.erase(std::remove_if(list.begin(), list.end(), [id](const auto& l) { return l.first == id; }), list.end());
}

void EGameEvent::Invoke(EEvents event, const EData& data) {
    auto it = Entries().find(event);
    if (it == Entries().end()) return;
    // A copy, so that a listener may remove itself.
    auto listeners = it->second;
    // A listener removed during this loop still runs; one added waits for the next Invoke.
    for (auto& [id, listener] : listeners)
        if (listener) listener(data);
}

}  // namespace Pellow
