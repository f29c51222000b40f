/*
 * Runs started coroutines and resumes them when their waits are over. Start resumes a routine at
 * once; an awaitable inside it calls Suspend, which records the wait and the frame to resume, and
 * Update or AfterFixedStep later resumes it when due. _tasks owns the records and _byId finds the
 * unfinished ones. Finish destroys the coroutine but leaves its record for Compact, which must run
 * only when _passDepth is zero, since it shifts the entries that a pass is indexing.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace vb {

namespace {
// Slack for summed frame times, so that 30 frames of 1/60 s count as 0.5 s.
constexpr float kTimeSlack = 1e-5f;
}  // namespace

RoutineScheduler::~RoutineScheduler() { OnEngineReset(); }

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    // When Start refuses a routine, the parameter still owns the coroutine and its destructor
    // destroys the frame.
    if (!routine.valid()) return {};
    if (owner && (!owner->gameObject() || !owner->gameObject()->activeInHierarchy() || owner->destroyRequested())) {
        Log::Warning("Routine not started: '" + owner->name() + "' is inactive or being destroyed");
        return {};
    }
    auto task = std::make_unique<RoutineTask>();
    RoutineTask& t = *task;
    t.id = _nextId++;
    t.owner = owner;
    // An empty owner handle alone could not tell an engine-owned routine from one whose owner has
    // died.
    t.owned = owner != nullptr;
    t.root = routine.Release();
    t.root.promise().task = &t;
    t.resumePoint = t.root;
    // Registered before the first resume, so that a StopAll made during the first part finds the
    // task.
    _byId[t.id] = &t;
    _tasks.push_back(std::move(task));
    // Taken before Compact, which may free the record of a routine that ended in its first part.
    RoutineHandle handle{t.id};
    Resume(t);
    if (_passDepth == 0) Compact();
    return handle;
}

void RoutineScheduler::Resume(RoutineTask& t) {
    t.waiting = false;
    t.running = true;
    // This may resume a nested routine. When that one ends, its final awaiter continues the caller
    // within this same call, so completion is judged on the root below.
    t.resumePoint.resume();
    t.running = false;
    if (t.root.done()) {
        std::exception_ptr error = t.root.promise().exception;
        if (error) ReportException(t, error);
        Finish(t);
    } else if (t.stopped) {
        // The stop came while the coroutine was running; it is suspended now, so its frame can be
        // destroyed.
        Finish(t);
    }
}

void RoutineScheduler::ReportException(RoutineTask& t, std::exception_ptr error) {
    if (Component* owner = t.owner.get()) {
        Engine::Guarded(owner, "Routine", [&] { std::rethrow_exception(error); });
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in routine: ") + e.what());
    } catch (...) {
        Log::Error("Exception in routine");
    }
}

// The task is marked stopped, unlisted and stripped of its root before the frame is destroyed,
// because destructors of the routine's locals may call back into the scheduler. A repeated Finish
// then finds no root to destroy.
void RoutineScheduler::Finish(RoutineTask& t) {
    t.stopped = true;
    t.waiting = false;
    _byId.erase(t.id);
    if (Routine::Handle root = std::exchange(t.root, {})) {
        t.resumePoint = {};
        // Destroying the outer frame destroys the nested routines it awaits.
        root.destroy();
    }
}

void RoutineScheduler::Suspend(Routine::Handle at, RoutineWait wait) {
    RoutineTask* t = at.promise().task;
    if (!t) return;
    // The suspended frame may be a nested routine, which shares the task of the one awaiting it;
    // resuming the root instead would continue the wrong frame.
    t->resumePoint = at;
    t->wait = std::move(wait);
    t->waiting = true;
    t->waitFrame = _frames;
    t->elapsed = 0;
    t->waitStep = _fixedSteps;
    t->waitError = nullptr;
}

bool RoutineScheduler::Due(RoutineTask& t) {
    using Kind = RoutineWait::Kind;
    // Nothing is due in the frame the wait began in (or, between frames, before the next one).
    if (t.wait.kind == Kind::FixedStep || _frames == t.waitFrame) return false;
    switch (t.wait.kind) {
        case Kind::Frames:
            // A wait of 2 frames that began with _frames at 10 is due at 12.
            return _frames - t.waitFrame >= static_cast<uint64_t>(t.wait.frames);
        case Kind::Seconds:
            // Adds this frame's time on each call, so Due must be called only once per frame for a
            // task.
            t.elapsed += t.wait.realtime ? Time::unscaledDeltaTime() : Time::deltaTime();
            return t.elapsed + kTimeSlack >= t.wait.seconds;
        case Kind::Condition:
            try {
                // WaitUntil has whileTrue false and is due when the predicate gives true;
                // WaitWhile has it true and is due on false.
                return !t.wait.condition || t.wait.condition() != t.wait.whileTrue;
            } catch (...) {
                // A throwing predicate counts as due, so that the error is rethrown inside the
                // routine, which can catch it.
                t.waitError = std::current_exception();
                return true;
            }
        case Kind::Routine:
            return !IsRunning(RoutineHandle{t.wait.routine});
        case Kind::FixedStep:
            break;
    }
    return false;
}

void RoutineScheduler::Update() {
    ++_passDepth;
    // Routines started during the pass are already past their first part; they wait for the next one.
    size_t n = _tasks.size();
    // Indexed rather than iterated, since a resumed routine may start others and make _tasks
    // reallocate.
    for (size_t i = 0; i < n; ++i) {
        RoutineTask& t = *_tasks[i];
        if (t.stopped || t.running || !t.waiting) continue;
        if (t.owned && !t.owner) {
            Finish(t);  // owner destroyed without a notice (its scene went away)
            continue;
        }
        if (Due(t)) Resume(t);
    }
    --_passDepth;
    if (_passDepth == 0) Compact();
}

void RoutineScheduler::AfterFixedStep() {
    ++_fixedSteps;
    ++_passDepth;
    size_t n = _tasks.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineTask& t = *_tasks[i];
        if (t.stopped || t.running || !t.waiting || t.wait.kind != RoutineWait::Kind::FixedStep) continue;
        if (t.owned && !t.owner) {
            Finish(t);
            continue;
        }
        // A wait recorded at step 4 is due once the count reaches 5. One begun during this pass
        // records 5 and stays until the next step.
        if (t.waitStep < _fixedSteps) Resume(t);
    }
    --_passDepth;
    if (_passDepth == 0) Compact();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    auto it = _byId.find(handle.id);
    if (it == _byId.end()) return;
    RoutineTask& t = *it->second;
    // A running coroutine must not be destroyed, as its own code is still on the call stack.
    if (t.running) {
        t.stopped = true;  // finished when it next suspends
        return;
    }
    Finish(t);
    if (_passDepth == 0) Compact();
}

void RoutineScheduler::StopAll(Component* owner) {
    if (!owner) return;
    ++_passDepth;
    // The size is read anew each turn, so tasks added by destructors that Finish runs are visited
    // too.
    for (size_t i = 0; i < _tasks.size(); ++i) {
        RoutineTask& t = *_tasks[i];
        if (t.stopped || !t.owned || t.owner.get() != owner) continue;
        if (t.running)
            t.stopped = true;
        else
            Finish(t);
    }
    --_passDepth;
    if (_passDepth == 0) Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    auto it = _byId.find(handle.id);
    // A routine stopped while running keeps its id until it suspends, but already reads as not
    // running.
    return it != _byId.end() && !it->second->stopped;
}

int RoutineScheduler::runningCount() const {
    int n = 0;
    for (auto& [id, t] : _byId)
        if (!t->stopped) ++n;
    return n;
}

// Deactivation destroys the suspended frames, so activating the object again does not continue its
// routines.
void RoutineScheduler::OnComponentDeactivated(Component* component) { StopAll(component); }

// Unlike StopAll, this also ends routines without an owner.
void RoutineScheduler::OnEngineReset() {
    ++_passDepth;
    for (size_t i = 0; i < _tasks.size(); ++i) {
        RoutineTask& t = *_tasks[i];
        if (t.running)
            t.stopped = true;
        else
            Finish(t);
    }
    --_passDepth;
    if (_passDepth == 0) Compact();
}

void RoutineScheduler::Compact() {
    // A routine being resumed further up the stack keeps its record until it returns.
    std::erase_if(_tasks, [](const std::unique_ptr<RoutineTask>& t) { return t->stopped && !t->running; });
}

}  // namespace vb
