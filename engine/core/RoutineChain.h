#pragma once
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace vb {

class Component;

// Steps run one after another on a host component, each started when the previous one ends, with one
// error handler and one completion handler:
//   RoutineChain(this).Then([this] { return LoadTitleData(); }).Then([] { ShowMenu(); })
//       .OnError([](std::exception_ptr e) { ... }).OnComplete([] { ... }).Run();
// A step is a function returning a Routine, or a plain action. An exception in a step ends the chain
// and reaches the error handler once (without one, it is logged against the host). The running chain
// belongs to the host: it stops, without calling either handler, when the host is destroyed or
// deactivated.
class RoutineChain {
public:
    using Step = std::function<Routine()>;

    explicit RoutineChain(Component* host);

    template <class F> RoutineChain& Then(F&& step) {
        if constexpr (std::is_same_v<std::invoke_result_t<F&>, Routine>) {
            _steps.emplace_back(std::forward<F>(step));
        } else {
            _steps.emplace_back(ActionStep(std::function<void()>(std::forward<F>(step))));
        }
        return *this;
    }
    RoutineChain& OnError(std::function<void(std::exception_ptr)> handler);
    RoutineChain& OnComplete(std::function<void()> handler);

    // Starts the chain; the first step runs at once. The builder may be dropped afterwards.
    RoutineHandle Run();

    int stepCount() const { return static_cast<int>(_steps.size()); }

private:
    static Step ActionStep(std::function<void()> action);
    static Routine RunSteps(std::vector<Step> steps, std::function<void(std::exception_ptr)> onError,
                            std::function<void()> onComplete);

    Ref<Component> _host;
    std::vector<Step> _steps;
    std::function<void(std::exception_ptr)> _onError;
    std::function<void()> _onComplete;
};

}  // namespace vb
