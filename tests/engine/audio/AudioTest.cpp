/*
 * Checks the mixer sample by sample, the distance and pan arithmetic, and the sound groups and
 * sources built on top of them. The mixer tests create their own AudioMixer and render into a
 * buffer of interleaved left and right floats, so a frame n sits at 2n and 2n + 1. The sound
 * manager tests run without an audio device: engine steps move the voices on, and a direct Render
 * call shows what would be heard. Expected values come from short formulas or constant clips, so a
 * wrong gain or a shift in timing shows up as a number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "tests/support/EngineFixture.h"

using namespace vb;

namespace {

// Clips and most mixers here share this rate, so at pitch 1 one output frame reads exactly one
// clip frame and no interpolation enters the expected values.
constexpr int kRate = 22050;

// Used both to fill the clips and to state what is expected of them; a voice at pitch 2 is simply
// the tone at sample 2n.
float Tone(float amplitude, float hz, int n, int rate = kRate) {
    return amplitude * std::sin(2.0f * Mathf::PI * hz * static_cast<float>(n) / static_cast<float>(rate));
}

std::shared_ptr<AudioClip> ToneClip(float amplitude, float hz, int frames) {
    std::vector<float> s(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) s[static_cast<size_t>(i)] = Tone(amplitude, hz, i);
    return AudioClip::FromSamples("tone", std::move(s), 1, kRate);
}

// With a constant clip the output equals the gain times this value, which lets a test read volumes
// straight from the samples.
std::shared_ptr<AudioClip> Constant(float value, int frames) {
    return AudioClip::FromSamples("dc", std::vector<float>(static_cast<size_t>(frames), value), 1, kRate);
}

}  // namespace

// Two tones, one of them changed in pitch or pan: every output sample is the expected sum.
TEST(AudioMixerTest, MixesTwoKnownTonesSampleBySample) {
    // Panning lowers the opposite side and leaves the near side at full level: at -0.5 the left
    // keeps 1 and the right gets 0.5, and at 1 the left gets nothing.
    struct Case {
        const char* what;
        float pitchB, panB;
        // Expected left and right at output sample n.
        float (*left)(int);
        float (*right)(int);
    } cases[] = {
        {"plain sum", 1.0f, 0.0f, [](int n) { return Tone(0.25f, 441, n) + Tone(0.5f, 882, n); },
         [](int n) { return Tone(0.25f, 441, n) + Tone(0.5f, 882, n); }},
        {"second an octave up", 2.0f, 0.0f, [](int n) { return Tone(0.25f, 441, n) + Tone(0.5f, 882, 2 * n); },
         [](int n) { return Tone(0.25f, 441, n) + Tone(0.5f, 882, 2 * n); }},
        {"second hard right", 1.0f, 1.0f, [](int n) { return Tone(0.25f, 441, n); },
         [](int n) { return Tone(0.25f, 441, n) + Tone(0.5f, 882, n); }},
        {"second half left", 1.0f, -0.5f, [](int n) { return Tone(0.25f, 441, n) + Tone(0.5f, 882, n); },
         [](int n) { return Tone(0.25f, 441, n) + 0.5f * Tone(0.5f, 882, n); }},
    };
    for (const Case& c : cases) {
        AudioMixer mixer(kRate);
        mixer.Play({ToneClip(0.25f, 441, 4000)});
        AudioMixer::VoiceSettings b{ToneClip(0.5f, 882, 4000)};
        b.pitch = c.pitchB;
        b.pan = c.panB;
        mixer.Play(b);
        // Two floats per frame. The 4000-frame clips outlast the 1000 frames rendered even at
        // pitch 2, which reads 2000 of them.
        std::vector<float> out(2 * 1000);
        mixer.Render(out.data(), 1000);
        for (int n = 0; n < 1000; ++n) {
            ASSERT_NEAR(out[2 * n], c.left(n), 1e-4f) << c.what << " sample " << n;
            ASSERT_NEAR(out[2 * n + 1], c.right(n), 1e-4f) << c.what << " sample " << n;
        }
    }
}

TEST(AudioMixerTest, ResamplesLinearlyAndEndsAtTheClipsEnd) {
    AudioMixer mixer(2 * kRate);
    auto clip = AudioClip::FromSamples("ramp", {0.0f, 0.2f, 0.4f, 0.6f}, 1, kRate);
    AudioMixer::VoiceId id = mixer.Play({clip});
    std::vector<float> out(2 * 12);
    mixer.Render(out.data(), 12);
    // The mixer runs at twice the clip's rate, so each output frame moves half a clip frame.
    // Halfway past the last sample the value is blended with silence, (0.6 + 0) / 2 = 0.3; four
    // clip frames thus fill eight output frames, and the voice is then gone.
    const float expected[] = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.3f, 0, 0, 0, 0};
    for (int n = 0; n < 12; ++n) EXPECT_NEAR(out[2 * n], expected[n], 1e-6f) << n;
    EXPECT_FALSE(mixer.IsPlaying(id));
    EXPECT_EQ(mixer.voiceCount(), 0);
}

TEST(AudioMixerTest, AFadeOutFallsSteadilyAndIsSilentFromItsEnd) {
    AudioMixer mixer(kRate);
    AudioMixer::VoiceSettings s{Constant(0.5f, 100)};
    // The clip is just 100 frames long, so without looping it would run out by itself and hide
    // whether the fade stopped the voice.
    s.loop = true;
    AudioMixer::VoiceId id = mixer.Play(s);
    std::vector<float> out(2 * 64);
    mixer.Render(out.data(), 64);
    EXPECT_FLOAT_EQ(out[2 * 63], 0.5f);
    // 0.01 s at 22050 Hz: 221 samples of falling volume, then nothing.
    mixer.FadeOut(id, 0.01f);
    std::vector<float> fade(2 * 400);
    mixer.Render(fade.data(), 400);
    // The fade begins at full volume on its first sample and has halved by sample 110 of 221.
    // Sample 220 is still audible, so the last step to silence falls exactly on 221.
    EXPECT_FLOAT_EQ(fade[0], 0.5f);
    EXPECT_NEAR(fade[2 * 110], 0.25f, 0.005f);
    for (int n = 1; n < 221; ++n) ASSERT_LT(fade[2 * n], fade[2 * (n - 1)]) << n;
    EXPECT_GT(fade[2 * 220], 0.0f);
    for (int n = 221; n < 400; ++n) ASSERT_EQ(fade[2 * n], 0.0f) << n;
    EXPECT_FALSE(mixer.IsPlaying(id));
}

TEST(AudioMixerTest, SnapshotTransitionMovesBusVolumesOverItsTime) {
    AudioMixer mixer(kRate);
    mixer.AddSnapshot({"Quiet", {{"MusicVolume", 0.0f}}});
    AudioMixer::VoiceSettings music{Constant(0.8f, 50000)};
    music.bus = "Music";
    mixer.Play(music);
    mixer.Play({Constant(0.1f, 50000)});  // SFX bus: untouched by the snapshot
    // An unknown snapshot is refused and must leave the volumes alone, which the 0.9 at the first
    // sample below confirms.
    EXPECT_FALSE(mixer.TransitionTo("Loud", 1.0f));
    ASSERT_TRUE(mixer.TransitionTo("Quiet", 1.0f));
    std::vector<float> out(2 * kRate);
    mixer.Render(out.data(), kRate);
    // Music at 0.8 plus the other voice at 0.1 gives 0.9. Halfway through the second the music
    // volume is 0.5, so 0.4 + 0.1 = 0.5, and after it the 0.1 is left.
    EXPECT_NEAR(out[0], 0.9f, 1e-4f);
    EXPECT_NEAR(out[2 * (kRate / 2)], 0.5f, 1e-3f);
    mixer.Render(out.data(), 10);
    EXPECT_NEAR(out[0], 0.1f, 1e-5f);
    EXPECT_FLOAT_EQ(mixer.GetFloat("MusicVolume"), 0.0f);
}

// Advancing without mixing (a headless run) leaves every voice where rendering would: a one-shot ends,
// a faded loop stops, glides and a snapshot move on at the same samples, and what is mixed afterwards
// is the same sample for sample.
TEST(AudioMixerTest, AdvancingWithoutMixingMovesEveryVoiceAsRenderingDoes) {
    AudioMixer rendered(kRate), advanced(kRate);
    std::vector<AudioMixer::VoiceId> ids;
    for (AudioMixer* m : {&rendered, &advanced}) {
        m->AddSnapshot({"Quiet", {{"MusicVolume", 0.2f}}});
        AudioMixer::VoiceSettings shot{ToneClip(0.3f, 441, 700)};
        AudioMixer::VoiceSettings loop{Constant(0.4f, 90)};
        loop.loop = true;
        loop.pitch = 1.3f;
        AudioMixer::VoiceSettings music{ToneClip(0.5f, 220, 5000)};
        music.bus = "Music";
        music.loop = true;
        // The ids are overwritten for the second mixer but are used with both. This relies on two
        // new mixers handing out the same ids for the same order of Play calls.
        ids = {m->Play(shot), m->Play(loop), m->Play(music)};
        m->TransitionTo("Quiet", 0.05f);
        m->GlidePitch(ids[2], 0.7f, 0.03f);
    }
    std::vector<float> out(2 * 800);
    // Uneven sizes make changes fall inside blocks. The third block covers frames 368 to 1168, and
    // in it the one-shot ends at 700, the glide at about 662 and the snapshot at about 1103. The
    // largest block sets the size of the buffer above.
    const int blocks[] = {367, 1, 800, 733, 512, 64};
    for (size_t b = 0; b < std::size(blocks); ++b) {
        // The fade of 0.02 s is 441 frames, so it starts and finishes within this 800-frame block,
        // and the looping voice must end in both mixers.
        if (b == 2)
            for (AudioMixer* m : {&rendered, &advanced}) m->FadeOut(ids[1], 0.02f);
        rendered.Render(out.data(), blocks[b]);
        advanced.Advance(blocks[b]);
        SCOPED_TRACE("after block " + std::to_string(b));
        for (AudioMixer::VoiceId id : ids) {
            EXPECT_EQ(advanced.IsPlaying(id), rendered.IsPlaying(id)) << id;
            EXPECT_EQ(advanced.volume(id), rendered.volume(id)) << id;
            EXPECT_EQ(advanced.pitch(id), rendered.pitch(id)) << id;
        }
        EXPECT_EQ(advanced.GetFloat("MusicVolume"), rendered.GetFloat("MusicVolume"));
    }
    EXPECT_FALSE(rendered.IsPlaying(ids[0]));
    EXPECT_FALSE(rendered.IsPlaying(ids[1]));
    EXPECT_TRUE(rendered.IsPlaying(ids[2]));
    // Equal volume and pitch do not prove equal read positions, so the rest is rendered from both
    // mixers and compared exactly.
    std::vector<float> a(2 * 300), b(2 * 300);
    rendered.Render(a.data(), 300);
    advanced.Render(b.data(), 300);
    EXPECT_EQ(a, b);
}

// Distances are measured from a listener at the origin with minimum 2 and maximum 50. At 4 units
// the full 3D gain is 2 / 4 = 0.5; a blend of 0.5 brings it halfway back to 1, giving 0.75, and
// halves the pan as well.
TEST(AudioModuleTest, DistanceAttenuatesAndSidePans) {
    struct Case {
        Vector3 at;
        float blend, gain, pan;
    } cases[] = {
        {{0, 0, 1}, 1, 1.0f, 0.0f},     // inside the minimum distance
        {{0, 0, 8}, 1, 0.25f, 0.0f},    // min 2 / distance 8
        {{4, 0, 0}, 1, 0.5f, 1.0f},     // to the right
        {{-4, 0, 0}, 0.5f, 0.75f, -0.5f},  // half 3D
        {{0, 0, 60}, 1, 0.0f, 0.0f},    // beyond the maximum
        {{0, 0, 60}, 0, 1.0f, 0.0f},    // plain 2D ignores distance
    };
    for (const Case& c : cases) {
        // Starts from values that no case expects, so an output that is left unwritten fails the
        // comparison.
        float gain = -1, pan = -1;
        AudioModule::Spatialize(c.at, {0, 0, 0}, Vector3::right(), c.blend, 2.0f, 50.0f, gain, pan);
        EXPECT_NEAR(gain, c.gain, 1e-5f) << c.at.x << "," << c.at.z;
        EXPECT_NEAR(pan, c.pan, 1e-5f) << c.at.x << "," << c.at.z;
    }
}

// The groups live in static state that outlasts one test, so they are cleared on both sides: after
// the engine is set up, and before it is torn down.
class SoundManagerTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::Module<AudioModule>().SetUseDevice(false);
        SoundManager::Clear();
    }
    void TearDown() override {
        SoundManager::Clear();
        EngineFixture::TearDown();
    }
};

TEST_F(SoundManagerTest, AVoiceLimitOfTwoRefusesAThirdUntilOneEnds) {
    SoundGroup g;
    g.name = "Click";
    g.clips = {"click"};
    g.voiceLimit = 2;
    SoundManager::AddGroup(g);
    auto a = SoundManager::Play("Click");
    auto b = SoundManager::Play("Click", 0.5f, 1.5f);
    ASSERT_TRUE(a && b);
    EXPECT_FLOAT_EQ(b->volume(), 0.5f);
    EXPECT_FLOAT_EQ(b->pitch(), 1.5f);
    // A refused Play returns an empty handle, for a full group as for an unknown name. Callers
    // have to test the handle before using it.
    EXPECT_FALSE(SoundManager::Play("Click"));
    EXPECT_EQ(SoundManager::PlayingCount("Click"), 2);
    EXPECT_FALSE(SoundManager::Play("NoSuchGroup"));

    // Stopping a voice frees its place at once; no engine step is needed before the next Play
    // succeeds.
    a->Stop();
    EXPECT_TRUE(SoundManager::Play("Click"));
    // The click lasts 35 ms: a few frames later every voice has ended by itself.
    Engine::StepFrames(6);
    EXPECT_FALSE(SoundManager::IsPlaying("Click"));
    EXPECT_TRUE(SoundManager::Play("Click"));
}

TEST_F(SoundManagerTest, GroupFadeOutEndsItsLoopsAtTheFadesEnd) {
    SoundGroup g;
    g.name = "Ambience";
    g.clips = {"ambience_loop"};
    g.loop = true;
    SoundManager::AddGroup(g);
    auto v = SoundManager::Play("Ambience");
    ASSERT_TRUE(v);
    Engine::StepFrames(200);  // longer than the clip: the loop goes on
    ASSERT_TRUE(v->IsPlaying());
    SoundManager::FadeOut("Ambience", 0.3f);
    // The 0.3 s fade lasts 18 frames at 60 per second. After 17 the volume is about 1 - 0.283 /
    // 0.3 = 0.06, and two more frames take it past the end.
    Engine::StepFrames(17);  // 0.283 s
    EXPECT_TRUE(v->IsPlaying());
    EXPECT_GT(v->volume(), 0.0f);
    EXPECT_LT(v->volume(), 0.1f);
    Engine::StepFrames(2);
    EXPECT_FALSE(SoundManager::IsPlaying("Ambience"));
}

TEST_F(SoundManagerTest, PlayAtFollowsTheTransformAgainstTheListener) {
    SoundGroup g;
    g.name = "Heli";
    g.clips = {"helicopter_loop"};
    g.loop = true;
    g.minDistance = 2;
    g.maxDistance = 80;
    SoundManager::AddGroup(g);
    GameObject* ears = GameObject::Create("Ears");
    ears->AddComponent<AudioListener>();
    GameObject* heli = GameObject::Create("Heli");
    heli->transform()->SetPosition({10, 0, 0});
    auto v = SoundManager::PlayAt("Heli", heli->transform());
    ASSERT_TRUE(v);
    AudioMixer& mixer = Engine::Module<AudioModule>().mixer();
    // The step carries the transform's position into the voice's gain and pan, so it must come
    // between moving the object and rendering.
    Engine::Step();
    // 0.2 gain, panned fully right: the left channel is silent.
    std::vector<float> out(2 * 256);
    mixer.Render(out.data(), 256);
    float left = 0, right = 0;
    for (int i = 0; i < 256; ++i) {
        left += std::fabs(out[2 * i]);
        right += std::fabs(out[2 * i + 1]);
    }
    // The sums are of absolute values, so zero means that every left sample was silent and not
    // that they cancelled out.
    EXPECT_EQ(left, 0.0f);
    EXPECT_GT(right, 0.0f);
    // At 200 units the sound is beyond its maximum of 80 and mutes from the first sample on. The
    // group loops, so the silence comes from distance and not from the clip's end.
    heli->transform()->SetPosition({0, 0, 200});
    Engine::Step();
    mixer.Render(out.data(), 256);
    for (float s : out) ASSERT_EQ(s, 0.0f);
}

TEST_F(SoundManagerTest, AudioSourceStopsWhenDisabledAndListenerVolumeMutes) {
    GameObject* go = GameObject::Create("Speaker");
    auto* src = go->AddComponent<AudioSource>();
    src->SetClip(AudioClip::Find("ambience_loop"));
    src->SetLoop(true);
    src->Play();
    AudioMixer& mixer = Engine::Module<AudioModule>().mixer();
    AudioListener::SetVolume(0.0f);
    Engine::Step();
    std::vector<float> out(2 * 128);
    mixer.Render(out.data(), 128);
    for (float s : out) ASSERT_EQ(s, 0.0f);
    // The listener volume is a static setting, so it is put back to 1. Muting silenced the output
    // without stopping the source, which still reports that it is playing.
    AudioListener::SetVolume(1.0f);
    Engine::Step();
    EXPECT_TRUE(src->isPlaying());
    src->SetEnabled(false);
    EXPECT_FALSE(src->isPlaying());
    // Disabling the source removes its voice from the mixer immediately, without waiting for an
    // engine step.
    EXPECT_EQ(mixer.voiceCount(), 0);
}

// The shipped bank: every group's clips load as the small mono files the game expects.
TEST_F(SoundManagerTest, EveryShippedGroupHasPlayableClips) {
    // Capturing starts before the bank is loaded, so an error logged while loading it or looking
    // up a clip is counted at the end.
    LogCapture log;
    ASSERT_TRUE(SoundManager::Load(std::string(VB_SOURCE_DATA_DIR) + "/sounds/sounds.json"));
    auto names = SoundManager::GroupNames();
    for (const char* needed : {"SFX-Standard-Dunk", "SFX-Trampoline", "SFX-Ball-Bounce", "Music-Win-Theme",
                               "Ambience-Wormhole", "GenericClick", "SFX-Air-Falling", "OT-SFX-Helicopter"})
        EXPECT_NE(SoundManager::FindGroup(needed), nullptr) << needed;
    for (const std::string& n : names) {
        const SoundGroup* g = SoundManager::FindGroup(n);
        ASSERT_FALSE(g->clips.empty()) << n;
        for (const std::string& c : g->clips) {
            auto clip = AudioClip::Find(c);
            ASSERT_TRUE(clip) << n << ": " << c;
            // Rate and channel count are checked per clip, so one file in another format is
            // reported by name.
            EXPECT_EQ(clip->frequency(), 22050) << c;
            EXPECT_EQ(clip->channels(), 1) << c;
        }
    }
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    // The bank also has to supply this snapshot, since a transition to an unknown one is refused.
    EXPECT_TRUE(SoundManager::TransitionToSnapshot("Paused", 0.5f));
}
