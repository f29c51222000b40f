#pragma once
#include <string>

#include "engine/core/EnumNames.h"
#include "engine/core/FieldIO.h"

namespace vb {

enum class StateWrapMode { FromClip, Clamp, Loop };
VB_ENUM_NAMES(StateWrapMode, {StateWrapMode::FromClip, "FromClip"}, {StateWrapMode::Clamp, "Clamp"},
              {StateWrapMode::Loop, "Loop"})

// A named way to play a clip: the animator's states are data (state name -> clip, speed, wrap).
struct AnimatorState {
    std::string name;
    // A clip of data/anim by name.
    std::string clip;
    float speed = 1;
    StateWrapMode wrapMode = StateWrapMode::FromClip;
    // A float parameter the speed is multiplied by (none when empty).
    std::string speedParameter;

    void Serialize(FieldIO& io) {
        io("name", name);
        io("clip", clip);
        io("speed", speed);
        io("wrapMode", wrapMode);
        io("speedParameter", speedParameter);
    }
};

}  // namespace vb
