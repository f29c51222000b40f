#pragma once
#include "engine/core/Component.h"

namespace Pellow {

class DataStore;

// The game's haptic feedback in four strengths, and the player's switch for it (the DataStore Bool
// "vibration"). Pulses are dropped while the switch is off, and until the switch has been read before
// the first frame. Registered as a service while it lives.
class VibrationController : public vb::Component {
public:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void LargeVibration();
    void MediumVibration();
    void SmallVibration();
    void ButtonVibration();

    // Sets the switch and stores it at once.
    void EnableVibration(bool enabled);
    bool Vibration() const { return _vibration; }

private:
    bool _vibration = false;
    bool _switchSetBeforeStart = false;
    DataStore* _datastore = nullptr;
};

}  // namespace Pellow
