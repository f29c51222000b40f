/*
 * Forwards haptic requests to one process-wide device, created on first use and never null.
 */
#include "engine/input/Haptics.h"

#include "engine/input/DesktopHaptics.h"

namespace vb {

namespace {
std::unique_ptr<HapticDevice>& Device() {
    static std::unique_ptr<HapticDevice> device = std::make_unique<DesktopHaptics>();
    return device;
}
}  // namespace

void Haptics::Play(HapticKind kind) { Device()->Play(kind); }
HapticDevice& Haptics::device() { return *Device(); }
void Haptics::SetDevice(std::unique_ptr<HapticDevice> device) {
    // Null restores a fresh desktop device. The old one is destroyed, ending references got from
    // device().
    Device() = device ? std::move(device) : std::make_unique<DesktopHaptics>();
}
DesktopHaptics* Haptics::desktop() { return dynamic_cast<DesktopHaptics*>(Device().get()); }

}  // namespace vb
