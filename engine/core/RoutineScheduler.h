#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace vb {

// One started routine: its outermost coroutine, the (possibly nested) coroutine to resume and what
// it waits for.
struct RoutineTask {
    uint64_t id = 0;
    Ref<Component> owner;
    bool owned = false;  // started with an owner (a destroyed owner then stops it)
    Routine::Handle root;
    Routine::Handle resumePoint;
    RoutineWait wait;
    bool waiting = false;
    uint64_t waitFrame = 0;  // frames begun when the wait began
    float elapsed = 0;
    uint64_t waitStep = 0;  // physics step count when a fixed-step wait began
    std::exception_ptr waitError;
    bool running = false;
    bool stopped = false;  // ended, or asked to stop while running
};

// Resumes routines: frame and time waits after the components' Update, fixed-step waits after each
// physics step. Added on the first StartRoutine.
class RoutineScheduler : public EngineModule {
public:
    ~RoutineScheduler() override;
    int Order() const override { return 0; }
    void BeginFrame() override { ++_frames; }
    void Update() override;
    void AfterFixedStep() override;
    void OnComponentDeactivated(Component* component) override;
    void OnEngineReset() override;

    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    // Routines started and not yet ended.
    int runningCount() const;

    // The routine being resumed right now, for the awaitables.
    void Suspend(Routine::Handle at, RoutineWait wait);

private:
    void Resume(RoutineTask& task);
    void Finish(RoutineTask& task);
    void ReportException(RoutineTask& task, std::exception_ptr error);
    bool Due(RoutineTask& task);
    void Compact();

    std::vector<std::unique_ptr<RoutineTask>> _tasks;  // start order
    std::unordered_map<uint64_t, RoutineTask*> _byId;
    uint64_t _nextId = 1;
    uint64_t _frames = 0;  // frames begun; a wait counts the frames that begin after it
    uint64_t _fixedSteps = 0;
    int _passDepth = 0;
};

}  // namespace vb
