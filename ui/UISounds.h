#pragma once
#include <string>
#include <vector>

namespace Pellow {

// The interface's sound groups and haptics in one place, with a record of what was asked for so that
// screens can be checked without an audio device.
class UISounds {
public:
    // Plays the named sound group (pitch 0: the group's own).
    static void Play(const std::string& group, float pitch = 0.0f);
    // The haptic pulses of the vibration controller, when there is one.
    static void ButtonVibration();
    static void SmallVibration();
    static void MediumVibration();
    static void LargeVibration();

    // Every group and haptic asked for since the last Clear ("haptic:Small" etc.), oldest first.
    static const std::vector<std::string>& Played() { return _played; }
    static int Count(const std::string& name);
    static void Clear() { _played.clear(); }

private:
    static inline std::vector<std::string> _played;
};

}  // namespace Pellow
