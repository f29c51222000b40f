/*
 * Keeps one global volume and a list of enabled listeners in the order they were enabled. The last
 * live entry is the active one, so disabling it hands the role back to the one enabled before it.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace vb {

VB_COMPONENT(AudioListener);

namespace {
float& Volume() {
    static float v = 1.0f;
    return v;
}
std::vector<Ref<AudioListener>>& Enabled() {
    static std::vector<Ref<AudioListener>> list;
    return list;
}
}  // namespace

float AudioListener::volume() { return Volume(); }
void AudioListener::SetVolume(float volume) { Volume() = std::clamp(volume, 0.0f, 1.0f); }

AudioListener* AudioListener::active() {
    auto& list = Enabled();
    // Empty references are dropped first, so that the last entry can be returned.
    std::erase_if(list, [](const Ref<AudioListener>& r) { return !r; });
    return list.empty() ? nullptr : list.back().get();
}

void AudioListener::OnEnable() { Enabled().push_back(this); }
void AudioListener::OnDisable() {
    std::erase_if(Enabled(), [this](const Ref<AudioListener>& r) { return !r || r.get() == this; });
}

}  // namespace vb
