/*
 * Forwards the free routine functions and the awaitables' hooks to the RoutineScheduler module;
 * stopping and querying look for the module first, and without one they do nothing or report not
 * running.
 */
#include "engine/core/Routine.h"

#include "engine/core/Engine.h"
#include "engine/core/RoutineScheduler.h"

namespace vb {

RoutineHandle StartRoutine(Component* owner, Routine routine) {
    return Engine::Module<RoutineScheduler>().Start(owner, std::move(routine));
}

void StopRoutine(RoutineHandle handle) {
    if (auto* s = Engine::GetModule<RoutineScheduler>()) s->Stop(handle);
}

void StopAllRoutines(Component* owner) {
    if (auto* s = Engine::GetModule<RoutineScheduler>()) s->StopAll(owner);
}

bool IsRunning(RoutineHandle handle) {
    auto* s = Engine::GetModule<RoutineScheduler>();
    return s && s->IsRunning(handle);
}

namespace detail {
void SuspendRoutine(Routine::Handle h, RoutineWait wait) {
    Engine::Module<RoutineScheduler>().Suspend(h, std::move(wait));
}

void RethrowWaitError(Routine::Handle h) {
    RoutineTask* t = h.promise().task;
    // The exchange empties the stored error before throwing, so it surfaces once, at the co_await
    // whose predicate threw.
    if (t && t->waitError) std::rethrow_exception(std::exchange(t->waitError, nullptr));
}
}  // namespace detail

WaitForRoutine::WaitForRoutine(RoutineHandle handle) {
    wait.kind = RoutineWait::Kind::Routine;
    wait.routine = handle.id;
}

// A target that has already ended lets the caller go straight on without suspending.
bool WaitForRoutine::await_ready() const { return !IsRunning(RoutineHandle{wait.routine}); }

}  // namespace vb
