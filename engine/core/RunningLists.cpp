#include "engine/core/RunningLists.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace vb {

namespace {
constexpr uint8_t kPhaseBits[3] = {Component::kFixedUpdatePhase, Component::kUpdatePhase, Component::kLateUpdatePhase};

struct Entry {
    uint64_t order;
    Component* c;
};

struct Place {
    uint64_t order = 0;
    uint8_t listed = 0;  // the phases whose list holds it
    bool candidate = false;  // in the start candidates
};

struct State {
    uint64_t nextOrder = 1;
    std::unordered_map<Component*, Place> places;  // every tracked component
    std::vector<Entry> lists[3];                  // by order
    std::vector<Entry> candidates;                // by order
};

State& S() {
    static State s;
    return s;
}

auto At(std::vector<Entry>& list, uint64_t order) {
    return std::lower_bound(list.begin(), list.end(), order, [](const Entry& l, uint64_t o) { return l.order < o; });
}

// Where a walk of `list` goes on after the component of order `last`, from about `i`: callbacks may
// have listed or dropped components before `i`, so it steps back or on to the first listed after it.
size_t NextAfter(const std::vector<Entry>& list, size_t i, uint64_t last) {
    i = std::min(i, list.size());
    while (i > 0 && list[i - 1].order > last) --i;
    while (i < list.size() && list[i].order <= last) ++i;
    return i;
}

bool IsLive(const Component* c) {
    GameObject* go = c->gameObject();
    return go && go->scene() && go->scene()->isLoaded();
}
}  // namespace

void RunningLists::Track(Component* c) { S().places[c] = Place{S().nextOrder++, 0}; }

void RunningLists::Forget(Component* c) {
    State& s = S();
    auto it = s.places.find(c);
    if (it == s.places.end()) return;
    const Place place = it->second;
    s.places.erase(it);
    if (place.candidate)
        if (auto at = At(s.candidates, place.order); at != s.candidates.end() && at->c == c) s.candidates.erase(at);
    for (int k = 0; k < 3; ++k) {
        if (!(place.listed & kPhaseBits[k])) continue;
        auto& list = s.lists[k];
        if (auto at = At(list, place.order); at != list.end() && at->c == c) list.erase(at);
    }
}

void RunningLists::MayRun(Component* c) {
    if (!c->started() || !c->isActiveAndEnabled()) return;
    State& s = S();
    auto it = s.places.find(c);
    if (it == s.places.end()) return;
    Place& place = it->second;
    for (int k = 0; k < 3; ++k) {
        const uint8_t bit = kPhaseBits[k];
        if ((place.listed & bit) || !c->takesPhase(bit)) continue;
        auto& list = s.lists[k];
        list.insert(At(list, place.order), Entry{place.order, c});
        place.listed |= bit;
    }
}

void RunningLists::Run(int phase) {
    State& s = S();
    auto& list = s.lists[phase];
    const uint8_t bit = kPhaseBits[phase];
    uint64_t last = 0;  // the order of the component met last
    size_t i = 0;
    for (;;) {
        i = NextAfter(list, i, last);
        if (i == list.size()) break;
        Component* c = list[i].c;
        last = list[i].order;
        if (!c->takesPhase(bit) || !c->isActiveAndEnabled()) {
            // Back only through MayRun (enabled, activated), or never (destroyed, base callback ran).
            if (auto p = s.places.find(c); p != s.places.end()) p->second.listed &= ~bit;
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
        if (!IsLive(c)) continue;
        // Called directly: only a throw goes through Guarded, which logs the exception being handled.
        try {
            if (phase == kFixedUpdate) c->FixedUpdate();
            else if (phase == kUpdate) c->Update();
            else c->LateUpdate();
        } catch (...) {
            Engine::Guarded(c, phase == kFixedUpdate ? "FixedUpdate" : phase == kUpdate ? "Update" : "LateUpdate",
                            [] { throw; });
        }
    }
}

void RunningLists::MayStart(Component* c) {
    if (c->started()) return;
    State& s = S();
    auto it = s.places.find(c);
    if (it == s.places.end() || it->second.candidate) return;
    it->second.candidate = true;
    s.candidates.insert(At(s.candidates, it->second.order), Entry{it->second.order, c});
}

void RunningLists::RunStarts(void (*start)(Component*)) {
    State& s = S();
    auto& list = s.candidates;
    uint64_t last = 0;
    size_t i = 0;
    for (;;) {
        i = NextAfter(list, i, last);
        if (i == list.size()) break;
        Component* c = list[i].c;
        last = list[i].order;
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        if (auto p = s.places.find(c); p != s.places.end()) p->second.candidate = false;
        start(c);
    }
}

int RunningLists::Listed(int phase) { return static_cast<int>(S().lists[phase].size()); }

}  // namespace vb
