#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace vb {

class Transform;

// Drives the mixer from the frame loop and feeds the SDL audio device (SDL_AUDIODRIVER=dummy headless).
// Each frame, after LateUpdate, it places the 3D voices against the active AudioListener and renders
// exactly one frame's worth of samples (unscaled frame time x rate), so a headless run hears - and
// ends its voices - the same way every time. In a window, when the device has drained below its
// safety margin, it renders a little extra so the sound does not break up.
class AudioModule : public EngineModule {
public:
    static constexpr int kSampleRate = 48000;

    int Order() const override { return 500; }
    void LateUpdate() override;
    void OnEngineReset() override;

    AudioMixer& mixer() { return _mixer; }

    // Makes the voice follow a transform (or stay at a point when the transform is nothing) with
    // distance attenuation (full volume up to minDistance, then minDistance / distance, silent beyond
    // maxDistance) and panning, blended with the plain sound by spatialBlend (0 = 2D, 1 = 3D).
    void SetSpatial(AudioMixer::VoiceId id, Transform* follow, Vector3 position, float spatialBlend,
                    float minDistance, float maxDistance);

    // Whether the SDL device is opened on the first frame (on by default).
    void SetUseDevice(bool use) { _useDevice = use; }
    bool deviceOpen() const { return _device != 0; }
    void CloseDevice();

    // Gain and pan of a sound at `position` heard by a listener at `listener` facing with `right`.
    static void Spatialize(const Vector3& position, const Vector3& listener, const Vector3& right, float spatialBlend,
                           float minDistance, float maxDistance, float& gain, float& pan);

private:
    struct Spatial {
        AudioMixer::VoiceId id = 0;
        Ref<Transform> follow;
        bool following = false;
        Vector3 position;
        float blend = 1, minDistance = 1, maxDistance = 500;
    };
    void OpenDevice();

    AudioMixer _mixer{kSampleRate};
    std::vector<Spatial> _spatial;
    std::vector<float> _buffer;
    double _owed = 0;  // fraction of a sample carried between frames
    uint32_t _device = 0;
    bool _useDevice = true;
    bool _triedDevice = false;
};

}  // namespace vb
