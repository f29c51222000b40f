/*
 * Runs the engine frame by frame and decides when components and modules get their callbacks. Step
 * fixes the order of a frame: module start, pending Starts, fixed steps, Update, scene tick,
 * LateUpdate, Render, and last the queued destruction. The shared state sits behind S(): modules
 * sorted by Order(), the tracked components and the destroy queue. Callbacks may create or destroy
 * objects at any point, so loops that run them work on copies, and objects are held by Ref and
 * tested again before use.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/ChangeCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RunningLists.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace vb {

namespace {
struct PendingDestroy {
    Ref<Object> target;
    // Compared with Time::time(); -1 stands for an immediate request, due the next time the queue
    // is processed.
    float due;
};

struct EngineState {
    std::vector<std::unique_ptr<EngineModule>> modules;  // in Order()
    std::vector<EngineModule*> ordered;                   // the same, for phase loops
    std::vector<Component*> behaviours;  // creation order; nullptr where one was removed
    // Position of each component in behaviours, so Untrack finds its slot without a search. It has
    // to be rebuilt whenever positions shift.
    std::unordered_map<Component*, size_t> index;
    // Number of nullptr slots in behaviours; Compact uses it to skip its work when there are none.
    size_t removed = 0;
    std::vector<PendingDestroy> destroyQueue;
    bool quit = false;
};

// Built on first use, so code that runs during static initialisation elsewhere can already reach
// it.
EngineState& S() {
    static EngineState s;
    return s;
}

// A phase walks a copy of the module list: a module may be added by code that a phase runs
// (the first tween created from a routine, say).
template <class F> void EachModule(F&& f) {
    std::vector<EngineModule*> snapshot = S().ordered;
    // A module added during this loop is first called in the next phase.
    for (EngineModule* m : snapshot) f(m);
}

// Asks only whether the object sits in a loaded scene, not whether it is active; callers test that
// separately.
bool IsLive(const Component* c) {
    GameObject* go = c->gameObject();
    return go && go->scene() && go->scene()->isLoaded();
}

// Closes the gaps Untrack leaves and keeps creation order. [A, null, C] becomes [A, C], so C moves
// from slot 2 to 1 and the index is rebuilt.
void Compact() {
    EngineState& s = S();
    if (s.removed == 0) return;
    std::vector<Component*> kept;
    kept.reserve(s.behaviours.size() - s.removed);
    for (Component* c : s.behaviours)
        if (c) kept.push_back(c);
    s.behaviours.swap(kept);
    s.index.clear();
    for (size_t i = 0; i < s.behaviours.size(); ++i) s.index[s.behaviours[i]] = i;
    s.removed = 0;
}

// Parents come before their children, which sets the callback order in DestroyObjectNow.
void CollectSubtree(GameObject* go, std::vector<Ref<GameObject>>& out) {
    out.emplace_back(go);
    for (int i = 0; i < go->childCount(); ++i) CollectSubtree(go->child(i), out);
}
}  // namespace

// An exception ends only the callback that threw it: it is logged and the frame goes on with the
// next component.
void Engine::Guarded(Component* component, const char* callback, const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error("Exception in " + component->TypeName() + "." + callback + " on '" + component->name() +
                   "': " + e.what());
    } catch (...) {
        Log::Error("Exception in " + component->TypeName() + "." + callback + " on '" + component->name() + "'");
    }
}

namespace {
template <class F> void ForEachAwakeEnabled(const char* callback, F&& f) {
    // Targets are gathered before the first call, because a callback may track or untrack
    // components and so change behaviours. One destroyed in the meantime is skipped; one added in
    // the meantime isn't called.
    std::vector<Ref<Component>> targets;
    for (Component* c : S().behaviours)
        if (c && c->awoken() && c->isActiveAndEnabled() && IsLive(c)) targets.emplace_back(c);
    for (auto& ref : targets)
        if (Component* c = ref.get()) Engine::Guarded(c, callback, [&] { f(c); });
}
}  // namespace

void Engine::SendApplicationFocus(bool hasFocus) {
    ForEachAwakeEnabled("OnApplicationFocus", [&](Component* c) { c->OnApplicationFocus(hasFocus); });
}

void Engine::SendApplicationPause(bool paused) {
    ForEachAwakeEnabled("OnApplicationPause", [&](Component* c) { c->OnApplicationPause(paused); });
}

void Engine::SendApplicationQuit() {
    ForEachAwakeEnabled("OnApplicationQuit", [](Component* c) { c->OnApplicationQuit(); });
}

void Engine::Internal::Track(Component* c) {
    // Transforms are left out, so they never appear in behaviours.
    if (dynamic_cast<Transform*>(c)) return;
    EngineState& s = S();
    // Must be read before push_back, while the size still equals the new slot's position.
    s.index[c] = s.behaviours.size();
    s.behaviours.push_back(c);
    RunningLists::Track(c);
    RunningLists::MayStart(c);
    ComponentChanges.Bump();
}

void Engine::Internal::Untrack(Component* c) {
    EngineState& s = S();
    auto it = s.index.find(c);
    // Components that were never tracked, such as transforms, end here.
    if (it == s.index.end()) return;
    RunningLists::Forget(c);
    ComponentChanges.Bump();
    // Leaves a hole instead of erasing, so the positions stored for later components stay valid
    // until Compact.
    s.behaviours[it->second] = nullptr;
    s.index.erase(it);
    ++s.removed;
}

void Engine::Internal::RunPendingStarts() {
    // Components that wait (inactive screens, pooled objects) cannot become ready until they are
    // enabled or tracked: only the candidates those leave are walked, in creation order.
    RunningLists::RunStarts([](Component* c) {
        // A candidate may have been disabled or started since it was listed, so the conditions are
        // tested again here.
        if (c->_started || !c->_awoken || !c->isActiveAndEnabled() || !IsLive(c)) return;
        // Set before the call, so Start runs once even when it throws or leads back here.
        c->_started = true;
        RunningLists::MayRun(c);
        Guarded(c, "Start", [c] { c->Start(); });
    });
}

void Engine::Internal::NotifyDeactivated(Component* c) {
    EachModule([c](EngineModule* m) { m->OnComponentDeactivated(c); });
}

void Engine::Internal::ScheduleDestroy(Object* o, float delay) {
    if (auto* go = dynamic_cast<GameObject*>(o)) {
        // Only an immediate request marks the object now. With a delay it stays unmarked until its
        // time comes and the destroy functions set the flag.
        if (delay <= 0) go->_destroyRequested = true;
    } else if (auto* c = dynamic_cast<Component*>(o)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("A transform cannot be destroyed on its own; destroy its object ('" + c->name() + "')");
            return;
        }
        if (delay <= 0) c->_destroyRequested = true;
    }
    // A delay of 2 at time 10 is due at 12.
    S().destroyQueue.push_back({Ref<Object>(o), delay > 0 ? Time::time() + delay : -1.0f});
}

void Engine::Internal::DestroyComponentNow(Component* c) {
    GameObject* go = c->gameObject();
    Ref<Component> alive(c);
    c->_destroyRequested = true;
    if (IsLive(c)) {
        if (c->_enabledCalled) {
            // Cleared before the callback so that nested code can't trigger OnDisable a second
            // time.
            c->_enabledCalled = false;
            Engine::Guarded(c, "OnDisable", [c] { c->OnDisable(); });
        }
        if (alive) Engine::Internal::NotifyDeactivated(c);
        // alive is tested again after each step because the callbacks may already have destroyed
        // the component. OnDestroy goes only to components that were awoken.
        if (alive && c->_awoken) Engine::Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
    }
    if (!alive) return;
    go->RemoveComponent(c);
}

void Engine::Internal::DestroyObjectNow(GameObject* go) {
    std::vector<Ref<GameObject>> nodes;
    CollectSubtree(go, nodes);
    bool live = go->scene() && go->scene()->isLoaded();
    // The whole subtree is marked before the first callback, so callbacks can see that their
    // neighbours are going too.
    for (auto& n : nodes)
        if (n) n->_destroyRequested = true;
    if (live) {
        // First of two passes: OnDisable reaches the whole subtree before any OnDestroy runs, so
        // no component is torn down while another is still enabled.
        for (auto& n : nodes) {
            if (!n) continue;
            // Copied because a callback may change the object's component list during the walk.
            std::vector<Ref<Component>> comps;
            for (auto& c : n->components()) comps.emplace_back(c.get());
            for (auto& rc : comps) {
                Component* c = rc.get();
                if (!c) continue;
                c->_destroyRequested = true;
                if (c->_enabledCalled) {
                    c->_enabledCalled = false;
                    Engine::Guarded(c, "OnDisable", [c] { c->OnDisable(); });
                }
                if (rc) Engine::Internal::NotifyDeactivated(c);
            }
        }
        for (auto& n : nodes) {
            if (!n) continue;
            std::vector<Ref<Component>> comps;
            for (auto& c : n->components()) comps.emplace_back(c.get());
            for (auto& rc : comps) {
                Component* c = rc.get();
                if (c && c->_awoken && dynamic_cast<Transform*>(c) == nullptr)
                    Engine::Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
            }
        }
    }
    Ref<GameObject> self(go);
    if (!self) return;
    // Children are owned by their parent and roots by their scene. Ownership moves here first, so
    // the list is already consistent when the destructors run.
    std::unique_ptr<GameObject> owned;
    if (GameObject* p = go->_parent) {
        auto& siblings = p->_children;
        auto it = std::find_if(siblings.begin(), siblings.end(), [go](auto& u) { return u.get() == go; });
        if (it != siblings.end()) {
            owned = std::move(*it);
            siblings.erase(it);
        }
    } else if (go->_scene) {
        owned = go->_scene->ReleaseRoot(go);
    }
    // `owned` goes out of scope here and takes the subtree with it.
}

// Destroys at once, without the queue. A null pointer fails both casts and does nothing.
void Engine::Internal::DestroyNow(Object* o) {
    if (auto* go = dynamic_cast<GameObject*>(o))
        DestroyObjectNow(go);
    else if (auto* c = dynamic_cast<Component*>(o)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("A transform cannot be destroyed on its own; destroy its object ('" + c->name() + "')");
            return;
        }
        DestroyComponentNow(c);
    }
}

static void ProcessDestroyQueue() {
    auto& queue = S().destroyQueue;
    if (queue.empty()) return;
    std::vector<PendingDestroy> due, later;
    float now = Time::time();
    for (auto& p : queue) (p.due <= now ? due : later).push_back(p);
    // The waiting entries go back before any object is destroyed, so requests made by OnDisable or
    // OnDestroy join the queue and are handled in a later frame, not in the loop below.
    queue.swap(later);
    for (auto& p : due)
        if (Object* o = p.target.get()) Engine::Internal::DestroyNow(o);
}

void Engine::Step(float frameTime) {
    Time::Internal::BeginFrame(frameTime);
    EachModule([](EngineModule* m) { m->BeginFrame(); });
    Internal::RunPendingStarts();
    // Runs zero or more times per frame, depending on how many fixed steps the frame time covers.
    while (Time::Internal::NextFixedStep()) {
        EachModule([](EngineModule* m) { m->BeforeFixedUpdate(); });
        RunningLists::Run(RunningLists::kFixedUpdate);
        EachModule([](EngineModule* m) { m->FixedStep(); });
        EachModule([](EngineModule* m) { m->AfterFixedStep(); });
    }
    Time::Internal::EndFixedSteps();
    // Components that became ready during the fixed steps get their Start before the first Update.
    Internal::RunPendingStarts();
    RunningLists::Run(RunningLists::kUpdate);
    EachModule([](EngineModule* m) { m->Update(); });
    SceneManager::Tick();
    RunningLists::Run(RunningLists::kLateUpdate);
    EachModule([](EngineModule* m) { m->LateUpdate(); });
    EachModule([](EngineModule* m) { m->Render(); });
    // Comes after rendering, so objects scheduled during the frame exist until its end. Compact
    // follows because destruction leaves new holes.
    ProcessDestroyQueue();
    Compact();
    Time::Internal::EndFrame();
}

void Engine::StepFrames(int frames, float frameTime) {
    // Quit is tested between frames, so the frame that requests it still runs to its end.
    for (int i = 0; i < frames && !S().quit; ++i) Step(frameTime);
}

void Engine::Reset() {
    EngineState& s = S();
    s.destroyQueue.clear();
    SceneManager::Reset();
    // Drops what was queued while SceneManager::Reset ran. Modules stay registered and are only
    // notified.
    s.destroyQueue.clear();
    EachModule([](EngineModule* m) { m->OnEngineReset(); });
    Compact();
    Time::Internal::Reset();
    s.quit = false;
}

void Engine::AddModule(std::unique_ptr<EngineModule> module) {
    auto& mods = S().modules;
    mods.push_back(std::move(module));
    // Modules with equal Order() keep the order in which they were added, which a plain sort
    // wouldn't promise.
    std::stable_sort(mods.begin(), mods.end(), [](auto& a, auto& b) { return a->Order() < b->Order(); });
    S().ordered.clear();
    for (auto& m : mods) S().ordered.push_back(m.get());
}

EngineModule* Engine::FindModule(const std::type_info& type) {
    for (auto& m : S().modules)
        if (typeid(*m) == type) return m.get();
    return nullptr;
}

// Only sets the flag; it sends no OnApplicationQuit and doesn't interrupt the current frame. Reset
// clears it.
void Engine::RequestQuit() { S().quit = true; }
bool Engine::quitRequested() { return S().quit; }

}  // namespace vb
