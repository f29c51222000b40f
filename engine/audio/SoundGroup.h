#pragma once
#include <string>
#include <vector>

#include "engine/core/FieldIO.h"

namespace vb {

// A named sound the game asks for: variations (one is picked at random per play), volume and pitch
// ranges, a limit on voices playing at once (0: none), looping, 3D placement and the mixer bus.
struct SoundGroup {
    std::string name;
    std::vector<std::string> clips;  // sound names under data/sounds
    float volumeMin = 1.0f, volumeMax = 1.0f;
    float pitchMin = 1.0f, pitchMax = 1.0f;
    int voiceLimit = 0;
    bool loop = false;
    bool spatial = false;
    float minDistance = 1.0f, maxDistance = 50.0f;
    std::string bus = "SFX";

    void Serialize(FieldIO& io) {
        io("name", name);
        io("clips", clips);
        io("volumeMin", volumeMin);
        io("volumeMax", volumeMax);
        io("pitchMin", pitchMin);
        io("pitchMax", pitchMax);
        io("voiceLimit", voiceLimit);
        io("loop", loop);
        io("spatial", spatial);
        io("minDistance", minDistance);
        io("maxDistance", maxDistance);
        io("bus", bus);
    }
};

}  // namespace vb
