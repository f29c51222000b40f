/*
 * Collects steps and runs them as one coroutine on the host. Plain actions are wrapped so that
 * each step yields a Routine, and Run copies the steps and handlers into the coroutine's frame.
 * That coroutine awaits the steps in order and then calls at most one of the two handlers.
 */
#include "engine/core/RoutineChain.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace vb {

RoutineChain::RoutineChain(Component* host) : _host(host) {}

RoutineChain& RoutineChain::OnError(std::function<void(std::exception_ptr)> handler) {
    _onError = std::move(handler);
    return *this;
}

RoutineChain& RoutineChain::OnComplete(std::function<void()> handler) {
    _onComplete = std::move(handler);
    return *this;
}

RoutineChain::Step RoutineChain::ActionStep(std::function<void()> action) {
    // A coroutine lambda must not capture: its captures would die with the temporary lambda object.
    struct Run {
        static Routine Action(std::function<void()> a) {
            a();
            co_return;
        }
    };
    return [action = std::move(action)] { return Run::Action(action); };
}

// The parameters are by value so that the frame owns the step closures: a step's coroutine may use
// its closure's captures while suspended.
Routine RoutineChain::RunSteps(std::vector<Step> steps, std::function<void(std::exception_ptr)> onError,
                               std::function<void()> onComplete) {
    std::exception_ptr error;
    for (auto& step : steps) {
        try {
            co_await step();
        } catch (...) {
            error = std::current_exception();
        }
        if (error) break;
    }
    if (error) {
        // No handler: rethrow so that the failure is logged against the host.
        if (!onError) std::rethrow_exception(error);
        onError(error);
        co_return;
    }
    // Outside the try, so an exception from this handler ends the routine with an error and does
    // not reach onError.
    if (onComplete) onComplete();
}

RoutineHandle RoutineChain::Run() {
    Component* host = _host.get();
    // Without this check a null host would start the chain as an engine-owned routine, which no
    // deactivation stops.
    if (!host) {
        Log::Warning("Routine chain not started: its host is gone");
        return {};
    }
    return StartRoutine(host, RunSteps(_steps, _onError, _onComplete));
}

}  // namespace vb
