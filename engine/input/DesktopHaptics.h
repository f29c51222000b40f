#pragma once
#include <vector>

#include "engine/input/HapticDevice.h"

namespace vb {

// A desktop has no haptics: each request is recorded (tests read them) and nothing is felt.
class DesktopHaptics : public HapticDevice {
public:
    void Play(HapticKind kind) override { _calls.push_back(kind); }
    bool supported() const override { return false; }

    const std::vector<HapticKind>& calls() const { return _calls; }
    void Clear() { _calls.clear(); }

private:
    std::vector<HapticKind> _calls;
};

}  // namespace vb
