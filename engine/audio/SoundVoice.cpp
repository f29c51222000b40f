/*
 * Passes each call on a voice handle, with the handle's stored id, to the mixer of the engine's
 * audio module. The mixer is looked up anew at each call, and the handle keeps no playback state,
 * so copies with the same id steer the same voice.
 */
#include "engine/audio/SoundVoice.h"

#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"

namespace vb {

namespace {
AudioMixer& M() { return Engine::Module<AudioModule>().mixer(); }
}  // namespace

bool SoundVoice::IsPlaying() const { return M().IsPlaying(_id); }
void SoundVoice::Stop() const { M().Stop(_id); }
float SoundVoice::volume() const { return M().volume(_id); }
void SoundVoice::SetVolume(float volume) const { M().SetVolume(_id, volume); }
float SoundVoice::pitch() const { return M().pitch(_id); }
void SoundVoice::SetPitch(float pitch) const { M().SetPitch(_id, pitch); }
void SoundVoice::GlideVolume(float target, float seconds) const { M().GlideVolume(_id, target, seconds); }
void SoundVoice::GlidePitch(float target, float seconds) const { M().GlidePitch(_id, target, seconds); }
void SoundVoice::FadeOut(float seconds) const { M().FadeOut(_id, seconds); }

}  // namespace vb
