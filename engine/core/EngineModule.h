#pragma once

namespace vb {

class Component;

// A facility the engine loop drives (routines, tweens, physics, animation, drawing). Modules are
// added on first use and called in each phase in order of Order(), lowest first.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual int Order() const { return 0; }
    // Each frame, first (input is read here).
    virtual void BeginFrame() {}
    // Each physics step: before the components' FixedUpdate.
    virtual void BeforeFixedUpdate() {}
    // Each physics step: after FixedUpdate (simulate, report contacts and triggers).
    virtual void FixedStep() {}
    // Each physics step, last (routines waiting for the step).
    virtual void AfterFixedStep() {}
    // Each frame, after the components' Update (routines, tweens, animation).
    virtual void Update() {}
    // Each frame, after LateUpdate.
    virtual void LateUpdate() {}
    // Each frame, last: draw when there is something to draw to.
    virtual void Render() {}
    // The component's object went inactive, or the component is about to be destroyed.
    virtual void OnComponentDeactivated(Component*) {}
    // Every scene and object is gone (tests and shutdown); drop all state.
    virtual void OnEngineReset() {}
};

}  // namespace vb
