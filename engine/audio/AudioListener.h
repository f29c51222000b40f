#pragma once
#include "engine/core/Component.h"

namespace vb {

// The ears of the scene: 3D sounds are attenuated and panned from its object's position and facing.
// The most recently enabled listener is the active one. The volume is global (0 mutes everything).
class AudioListener : public Component {
public:
    static float volume();
    static void SetVolume(float volume);
    static AudioListener* active();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace vb
