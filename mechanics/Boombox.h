#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb {
class ParticleSystem;
}

namespace Pellow {

class SoundController;

// A music-box prop that pulses while the level's music plays. The sound controller switches it.
class Boombox : public vb::Component {
public:
    static constexpr float cPunch = 0.15f;
    static constexpr float cPunchDuration = 0.5f;

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    // Pulses unless the sound is muted.
    void OnEnable() override;

    // Switches the pulse (and its particles) on or off; asking for the state it is in does nothing.
    void DoBooming(bool on);
    bool IsBooming() const { return _isBooming; }
    // Whether the intro music fades out when the figure jumps.
    bool DoFadeOnJump() const { return _doFadeOnJump; }

private:
    bool _doFadeOnJump = false;
    bool _isBooming = false;
    vb::Ref<vb::ParticleSystem> _particles;
    vb::Ref<SoundController> _soundController;
};

}  // namespace Pellow
