#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb {
class AudioSource;
class Collider;
}  // namespace vb

namespace Pellow {

class AudioConfig;
class LevelController;
class SoundController;

// A region of a map that changes how the game sounds while the player's figure (its pelvis) is inside:
// the mixer moves to the volume's snapshot, and the map's ambience can give way to the volume's own
// loop (an audio source on the same object).
class SoundEffectsVolume : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void CheckData(std::vector<std::string>& problems) const override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void TransitionToSnapshot(bool inside);
    void OverideAmbience(bool overide);

    bool ThisSnapshotIsActive() const { return _thisSnapshotIsActive; }
    const std::string& AudioSnapShot() const { return _audioSnapShot; }
    void SetAudioSnapShot(std::string snapshot) { _audioSnapShot = std::move(snapshot); }
    void SetTransitionTime(float seconds) { _transitionTime = seconds; }
    void SetOverideAmbience(bool overide) { _overideAmbience = overide; }

private:
    std::string DefaultSnapshot() const;

    std::string _audioSnapShot;
    float _transitionTime = 0.1f;
    bool _overideAmbience = false;
    bool _thisSnapshotIsActive = false;
    vb::Ref<vb::Collider> _collider;
    vb::Ref<vb::AudioSource> _audioSource;
    AudioConfig* _audioConfig = nullptr;
    vb::Ref<SoundController> _soundController;
    vb::Ref<LevelController> _levelController;
};

}  // namespace Pellow
