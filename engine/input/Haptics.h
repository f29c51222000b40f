#pragma once
#include <memory>

#include "engine/input/HapticDevice.h"

namespace vb {

class DesktopHaptics;

// The program's haptic device (the desktop one unless replaced). Main thread only.
class Haptics {
public:
    static void Play(HapticKind kind);
    static HapticDevice& device();
    static void SetDevice(std::unique_ptr<HapticDevice> device);
    // The device when it is the desktop one (tests read its calls), else nothing.
    static DesktopHaptics* desktop();
};

}  // namespace vb
