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
    // The pitch asked for at each play of the group since the last Clear, oldest first.
    static std::vector<float> Pitches(const std::string& group);
    static void Clear() {
        _played.clear();
        _pitches.clear();
    }

private:
    static inline std::vector<std::string> _played;
    static inline std::vector<float> _pitches;  // one per entry of _played (0 for haptics)
};

}  // namespace Pellow
