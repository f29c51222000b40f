/*
 * Keeps one obstruction record per owner in a map shared by the whole program, with a counter that
 * lets tests see registrations and updates.
 */
#include "hosted/AnzuObstructions.h"

namespace vb::hosted {
namespace {
struct State {
    std::map<const GameObject*, AnzuObstruction> records;
    int changes = 0;
};
State& S() {
    static State state;
    return state;
}
}  // namespace

void AnzuObstructions::Register(const AnzuObstruction& obstruction) {
    // Registering an owner again replaces its record and still counts as a change.
    S().records[obstruction.owner] = obstruction;
    ++S().changes;
}

void AnzuObstructions::Update(const AnzuObstruction& obstruction) {
    auto it = S().records.find(obstruction.owner);
    if (it == S().records.end()) return;
    it->second = obstruction;
    ++S().changes;
}

// Removal leaves the change counter alone; an unknown owner is ignored.
void AnzuObstructions::Unregister(const GameObject* owner) { S().records.erase(owner); }

const AnzuObstruction* AnzuObstructions::Find(const GameObject* owner) {
    auto it = S().records.find(owner);
    // The pointer goes into the map, so it holds only until this owner is unregistered or Clear()
    // runs.
    return it == S().records.end() ? nullptr : &it->second;
}

int AnzuObstructions::count() { return static_cast<int>(S().records.size()); }
int AnzuObstructions::changes() { return S().changes; }

void AnzuObstructions::Clear() {
    S().records.clear();
    S().changes = 0;
}

}  // namespace vb::hosted
