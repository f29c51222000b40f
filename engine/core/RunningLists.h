#pragma once
#include <cstdint>

namespace vb {

class Component;

// The frame loop's lists of what to call in FixedUpdate, Update and LateUpdate: per phase, the started
// components that take it, in creation order. A component joins when it starts or may have become
// active and enabled again, and leaves when a walk finds it disabled, inactive or done with the phase,
// or when it is destroyed; so a frame walks what runs, not every component (inactive screens and pooled
// objects never appear). Engine internals: Engine, Component and GameObject keep it up to date.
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
    // How many components a phase lists (some may be waiting to be dropped by the next walk).
    static int Listed(int phase);
};

}  // namespace vb
