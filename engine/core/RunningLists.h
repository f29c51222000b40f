#pragma once
#include <cstdint>

namespace vb {

class Component;

// The frame loop's lists of what to call in FixedUpdate, Update and LateUpdate: per phase, the started
// components that take it, in creation order. A component joins when it starts or may have become
// active and enabled again, and leaves when a walk finds it disabled, inactive or done with the phase,
// or when it is destroyed; so a frame walks what runs, not every component (inactive screens and pooled
// objects never appear). Likewise the components that may start: only those tracked or enabled since
// the last walk, not every one still waiting. Engine internals: Engine, Component and GameObject keep it up to date.
class RunningLists {
public:
    static constexpr int kFixedUpdate = 0, kUpdate = 1, kLateUpdate = 2;

    // A component was tracked: it gets its place in creation order.
    static void Track(Component* c);
    // A tracked component is going away: it leaves every list.
    static void Forget(Component* c);
    // A started component may have become active and enabled (it started, was enabled, or its object
    // was activated): it is listed for the phases it takes. Does nothing for any other.
    static void MayRun(Component* c);
    // Calls the phase's callback on the listed components that are active and enabled in a loaded
    // scene, in creation order. Callbacks may enable, disable, destroy or create components: the walk
    // goes on after the one it called last, so a component listed during the walk runs in this one when
    // it comes later in creation order, as in a walk over every component.
    static void Run(int phase);
    // A component not started yet may have become ready to start (tracked, or OnEnable ran): it is a
    // candidate for the next RunStarts. Does nothing for a started one.
    static void MayStart(Component* c);
    // Offers every candidate to `start`, in creation order, and forgets it: one that is not ready yet
    // comes back through MayStart when it is enabled. Candidates made during the walk are offered in
    // it when they come later in creation order, else in the next walk.
    static void RunStarts(void (*start)(Component*));
    // How many components a phase lists (some may be waiting to be dropped by the next walk).
    static int Listed(int phase);
};

}  // namespace vb
