#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb {

class Toggle;

// Keeps at most one of its toggles on; without allowSwitchOff exactly one stays on (tapping the one
// that is on leaves it on, and the first toggle is turned on when none is).
class ToggleGroup : public Component {
public:
    void Serialize(FieldIO& io) override;
    void Start() override { EnsureValidState(); }

    bool allowSwitchOff() const { return _allowSwitchOff; }
    void SetAllowSwitchOff(bool a) { _allowSwitchOff = a; }

    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    // A member turned on: every other member goes off.
    void NotifyToggleOn(Toggle* t, bool notify = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);
    void EnsureValidState();
    std::vector<Toggle*> toggles() const;

private:
    bool _allowSwitchOff = false;
    std::vector<Ref<Toggle>> _toggles;
};

}  // namespace vb
