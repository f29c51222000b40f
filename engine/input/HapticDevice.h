#pragma once
#include "engine/core/EnumNames.h"

namespace vb {

// The four feedback strengths the game asks for; devices without rich haptics give nothing (no plain
// vibration instead).
enum class HapticKind { Heavy, Medium, Light, Selection };
VB_ENUM_NAMES(HapticKind, {HapticKind::Heavy, "Heavy"}, {HapticKind::Medium, "Medium"},
              {HapticKind::Light, "Light"}, {HapticKind::Selection, "Selection"})

// Something that can give haptic feedback.
class HapticDevice {
public:
    virtual ~HapticDevice() = default;
    virtual void Play(HapticKind kind) = 0;
    virtual bool supported() const = 0;
};

}  // namespace vb
