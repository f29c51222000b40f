/*
 * Drives the sound controller against a fake game and a small bank of test groups, with the audio
 * device switched off. A test sets fields on the fake, calls the controller, and reads the outcome
 * from SoundManager, AudioListener, the stored settings or the log. Timed effects such as the
 * injury voice and the win theme's fade advance only when the test steps engine frames. Sound
 * groups, the clip cache, settings and application options are process-wide, so SetUp replaces
 * them and TearDown puts the shipped data folder back.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/audio/ISoundGameContext.h"
#include "foundation/audio/SoundController.h"
#include "foundation/config/AudioConfig.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {
namespace {

using vb::SoundManager;

// The game as the sound controller sees it, set by each test.
class FakeGame : public ISoundGameContext {
public:
    bool IsGameInProgress() const override { return inProgress; }
    bool IsLevelComplete() const override { return levelComplete; }
    bool CharacterIsAlive() const override { return alive; }
    bool CharacterHasJumped() const override { return jumped; }
    bool CharacterHasDunked() const override { return false; }
    bool CharacterIsInWormhole() const override { return inWormhole; }
    vb::Vector3 PelvisPosition() const override { return pelvis; }
    float PelvisVerticalVelocity() const override { return -30; }
    std::string ActiveMapSceneName() const override { return map; }
    int ActiveMapLevelIndex() const override { return 0; }
    int ActiveLevelGoalCount() const override { return goals; }
    bool HasBoombox() const override { return hasBoombox; }
    bool BoomboxFadesOnJump() const override { return false; }
    // Keeps the controller's last request, so a test can preset the flag and see whether a call
    // changed it.
    void SetBoomboxBooming(bool on) override { booming = on; }
    bool LevelHasRequiredAward() const override { return false; }
    bool LevelRequiredAwardMet() const override { return false; }
    // Hands out the fake's own event, which lets a test raise it and count its subscribers.
    vb::Event<>* GameBeginEvent() override { return &begin; }

    vb::Event<> begin;
    bool inProgress = true, levelComplete = false, alive = true, jumped = false, inWormhole = false;
    bool hasBoombox = true, booming = false;
    vb::Vector3 pelvis;
    std::string map = "Park";
    int goals = 1;
};

class SoundControllerTest : public vb::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        vb::StoredSettings::UseInMemory();
        vb::Engine::Module<vb::AudioModule>().SetUseDevice(false);
        SoundManager::Clear();
        // One second of a quiet 16-bit mono tone, read by name from the data folder.
        _dataDir = std::filesystem::temp_directory_path() / ("vb-sound-" + std::to_string(::getpid()));
        // The process id in the folder name keeps test processes that run side by side from
        // overwriting or deleting each other's clip.
        std::filesystem::create_directories(_dataDir / "sounds");
        WriteWav(_dataDir / "sounds" / "test-tone.wav", 44100);
        vb::Application::Options options;
        options.dataDir = _dataDir.string();
        vb::Application::Configure(options);
        // Clips are found by name, so one cached under the previous data folder must not answer
        // for this folder's file.
        vb::AudioClip::ClearCache();
        // The groups share one clip and differ in name and looping alone. A name left out of this
        // list, such as Ambience-Nowhere, is what produces the "did not play" warning in the tests
        // below.
        for (const char* name :
             {"probe", "Ambience-Park", "Ambience-Beach", "Ambience-Wormhole", "Music-Intro-Park", "SFX-Bone-Break",
              "SFX-Injury-Voice", "SFX-Ball-Bounce", "SFX-Multi-Slice-One-Shot", "SFX-Wood-Smash", "Music-Win-Theme",
              "SFX-Trampoline"}) {
            vb::SoundGroup g;
            g.name = name;
            g.clips = {"test-tone"};
            // rfind with position 0 is a starts-with test. Ambience-Park and Music-Win-Theme loop
            // until stopped, while SFX-Bone-Break ends after its one second.
            g.loop = std::string(name).rfind("Ambience", 0) == 0 || std::string(name).rfind("Music", 0) == 0;
            SoundManager::AddGroup(g);
        }
        // Both values differ from the config's defaults of 1 and 3, so a passing test shows that
        // they were read, and the short fade fits into 60 frames.
        _audioConfig.WinThemeVolumePercentage = 0.5f;
        _audioConfig.WinThemeFadeOutTime = 0.5f;
    }
    // Playing sounds and cached clips go first and the folder last, after the options have stopped
    // pointing at it. Later tests in the same process then read the source data again.
    void TearDown() override {
        SoundManager::Clear();
        vb::AudioClip::ClearCache();
        EngineFixture::TearDown();
        vb::StoredSettings::UseInMemory();
        vb::Application::Options options;
        options.dataDir = VB_SOURCE_DATA_DIR;
        vb::Application::Configure(options);
        std::filesystem::remove_all(_dataDir);
    }
    // Writes a minimal WAV file with a 44-byte header. Integers go out in the machine's own byte
    // order, and the format wants the low byte first, so this relies on a little-endian machine.
    static void WriteWav(const std::filesystem::path& path, uint32_t frames) {
        std::ofstream out(path, std::ios::binary);
        auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4);
        // The size leaves out the first 8 bytes of the file: 44100 frames of 2 bytes give 36 +
        // 88200 = 88236.
        u32(36 + frames * 2);
        out.write("WAVEfmt ", 8);
        // Length of the format block, which describes uncompressed mono. The byte rate and block
        // size below follow from 2 bytes per frame and must change along with the sample size or
        // channel count.
        u32(16);
        u16(1);
        u16(1);
        u32(44100);
        u32(44100 * 2);
        u16(2);
        u16(16);
        out.write("data", 4);
        u32(frames * 2);
        // A square wave with a period of 100 frames, so 441 Hz at this rate. The cast wraps -3000
        // to 62536, which has the same 16 bits as the signed sample.
        for (uint32_t i = 0; i < frames; ++i) u16(static_cast<uint16_t>(i % 100 < 50 ? 3000 : -3000));
    }
    // The controller keeps both pointers, so changes a test makes to the fake or the config after
    // this call still reach it.
    SoundController* Make() {
        auto* sound = vb::GameObject::Create("Audio")->AddComponent<SoundController>();
        sound->Init(&_game, &_audioConfig);
        return sound;
    }
    // Voices get ids in play order: the ones played after this call follow the probe's id.
    static uint32_t Probe() { return SoundManager::Play("probe")->id(); }
    // Follows a sound that the controller started by itself. If the probe got id 7, Voice(8) is
    // the next sound played, provided nothing else plays in between.
    static vb::SoundVoice Voice(uint32_t id) { return vb::SoundVoice(id, ""); }

    FakeGame _game;
    AudioConfig _audioConfig;
    std::filesystem::path _dataDir;
};

TEST_F(SoundControllerTest, TheMuteSettingIsStoredAndApplied) {
    Make();
    // Nothing was stored beforehand, so making the controller is what writes the default.
    EXPECT_EQ(vb::StoredSettings::GetString("sound"), "true");
    EXPECT_EQ(vb::AudioListener::volume(), 1.0f);

    // The qualified calls restart the base fixture alone. The groups registered in SetUp stay, and
    // the intro theme below needs one of them.
    vb::test::EngineFixture::TearDown();
    vb::test::EngineFixture::SetUp();
    vb::StoredSettings::SetString("sound", "False");
    SoundController* sound = Make();
    EXPECT_TRUE(sound->Muted());
    EXPECT_EQ(vb::AudioListener::volume(), 0.0f);

    // Unmuting restarts the boombox only while the map's intro theme plays.
    _game.booming = false;
    // The text says whether sound is on, the opposite of Muted(). The calls below mix upper and
    // lower case, which must not matter.
    sound->ToggleSound("True");
    EXPECT_FALSE(_game.booming);
    // The same unmuting as before now sets the flag, because the theme is playing.
    SoundManager::Play("Music-Intro-Park");
    sound->ToggleSound("false");
    sound->ToggleSound("TRUE");
    EXPECT_TRUE(_game.booming);
    sound->ToggleSound("False");
    EXPECT_FALSE(_game.booming);
    EXPECT_EQ(vb::StoredSettings::GetString("sound"), "False");
}

TEST_F(SoundControllerTest, AmbienceIsNotRestartedForTheSameMapAndYieldsToOverrides) {
    SoundController* sound = Make();
    uint32_t probe = Probe();
    sound->PlayAmbience("Park");
    vb::SoundVoice park = Voice(probe + 1);
    ASSERT_TRUE(park.IsPlaying());
    sound->PlayAmbience("Park");
    EXPECT_EQ(SoundManager::PlayingCount("Ambience-Park"), 1);
    // The count alone would also be 1 after a stop and a restart. The first voice still playing
    // under its old id rules that out.
    EXPECT_TRUE(park.IsPlaying());

    sound->PlayAmbience("Beach");
    EXPECT_FALSE(park.IsPlaying());
    EXPECT_TRUE(SoundManager::IsPlaying("Ambience-Beach"));

    // Park must be silent from here on. The first attempt meets the override and the second meets
    // the wormhole, and the one check afterwards covers both.
    sound->StopAmbience();
    sound->SetAmbienceOveride(true);
    sound->PlayAmbience("Park");
    _game.inWormhole = true;
    sound->SetAmbienceOveride(false);
    sound->PlayAmbience("Park");
    EXPECT_FALSE(SoundManager::IsPlaying("Ambience-Park"));

    vb::LogCapture log;
    sound->PlayAmbience("Nowhere");  // in the wormhole: nothing, not even a warning
    _game.inWormhole = false;
    sound->PlayAmbience("Nowhere");
    // One warning from two calls shows that the call made in the wormhole logged nothing.
    EXPECT_EQ(log.Count("Sound group 'Ambience-Nowhere' did not play", vb::LogLevel::Warning), 1);
}

TEST_F(SoundControllerTest, TheInjuryPairPlaysOncePerAttempt) {
    SoundController* sound = Make();
    sound->Reset();
    sound->PlayInjury();
    sound->PlayInjury();
    EXPECT_EQ(SoundManager::PlayingCount("SFX-Bone-Break"), 1);
    // The break sounds at once and the voice follows after a delay, so it cannot be heard before
    // frames are stepped.
    EXPECT_FALSE(SoundManager::IsPlaying("SFX-Injury-Voice"));
    vb::Engine::StepFrames(10);  // a frame, then 0.1 s
    EXPECT_EQ(SoundManager::PlayingCount("SFX-Injury-Voice"), 1);
    sound->PlayInjury();
    vb::Engine::StepFrames(10);
    EXPECT_EQ(SoundManager::PlayingCount("SFX-Bone-Break"), 1);

    sound->Reset();  // a new attempt
    sound->PlayInjury();
    // Reset does not silence the earlier break. Its one-second clip is still running after 20
    // frames, so the new attempt brings the count to 2.
    EXPECT_EQ(SoundManager::PlayingCount("SFX-Bone-Break"), 2);
}

TEST_F(SoundControllerTest, BallBouncesAreGatedBySpeedDistanceAndPlay) {
    SoundController* sound = Make();
    auto* ball = vb::GameObject::Create("Ball")->transform();
    struct Case {
        float speed;
        vb::Vector3 at;
        bool inProgress;
        // Empty means that no sound is expected.
        std::optional<float> volume;
    };
    // Volume is speed / 15, capped at 1: 7.5 gives 0.5, 0.06 gives 0.004 and 30 would give 2, so
    // it plays at 1. A speed of 0.05 is already too slow. The distance limit lies between 19.5 and
    // 20.5, and with no game in progress even a fast, near bounce is silent.
    std::vector<Case> cases = {
        {30, {0, 0, 5}, true, 1.0f},
        {7.5f, {0, 0, 5}, true, 0.5f},
        {0.05f, {0, 0, 5}, true, std::nullopt},
        {0.06f, {0, 0, 5}, true, 0.06f / 15},
        {30, {0, 0, 20.5f}, true, std::nullopt},
        {30, {0, 0, 19.5f}, true, 1.0f},
        {30, {0, 0, 5}, false, std::nullopt},
    };
    for (const Case& c : cases) {
        // A bounce left over from the previous case would break the checks for silence.
        SoundManager::Stop("SFX-Ball-Bounce");
        _game.inProgress = c.inProgress;
        ball->SetPosition(c.at);
        // Taken anew right before the call, so that probe + 1 is this case's bounce.
        uint32_t probe = Probe();
        sound->PlayBasketBallHitGround(c.speed, ball);
        if (!c.volume) {
            EXPECT_FALSE(SoundManager::IsPlaying("SFX-Ball-Bounce")) << c.speed << " at " << c.at.z;
            continue;
        }
        ASSERT_TRUE(Voice(probe + 1).IsPlaying()) << c.speed << " at " << c.at.z;
        EXPECT_NEAR(Voice(probe + 1).volume(), *c.volume, 1e-5f) << c.speed;
    }
}

TEST_F(SoundControllerTest, SlicesClimbInPitchAndTheSmashWaitsForTheLastGoal) {
    SoundController* sound = Make();
    sound->Reset();
    _game.goals = 3;
    uint32_t probe = Probe();
    // With three goals, the call with 1 leaves the smash silent and the call with 2, the highest
    // index counted from zero, plays it. One slice and one smash remain, so the last goal gets the
    // smash in place of another slice.
    sound->PlaySlice(0, 1);
    EXPECT_EQ(sound->levelGoalsHit(), 1);
    EXPECT_NEAR(Voice(probe + 1).pitch(), 1.118926f, 1e-6f);
    EXPECT_FALSE(SoundManager::IsPlaying("SFX-Wood-Smash"));
    sound->PlaySlice(0, 2);
    EXPECT_EQ(SoundManager::PlayingCount("SFX-Multi-Slice-One-Shot"), 1);
    EXPECT_EQ(SoundManager::PlayingCount("SFX-Wood-Smash"), 1);

    // Clears the smash from the first half, so the count of 2 below comes from the two new calls.
    SoundManager::StopAll();
    sound->Reset();
    _game.goals = 1;
    vb::LogCapture log;
    // Material 7 is unknown and logs an error, yet its smash still plays. With a single goal,
    // index 0 is already the last.
    sound->PlaySlice(7, 0);
    sound->PlaySlice(1, 0);
    EXPECT_EQ(SoundManager::PlayingCount("SFX-Wood-Smash"), 2);
    EXPECT_FALSE(SoundManager::IsPlaying("SFX-Multi-Slice-One-Shot"));
    EXPECT_EQ(log.Count("No SFX Set up for material 7", vb::LogLevel::Error), 1);
}

TEST_F(SoundControllerTest, TheWinThemePlaysWhileTheLevelIsCompleteThenFades) {
    SoundController* sound = Make();
    _game.levelComplete = true;
    uint32_t probe = Probe();
    sound->PlayWinTheme();
    vb::SoundVoice theme = Voice(probe + 1);
    ASSERT_TRUE(theme.IsPlaying());
    EXPECT_FLOAT_EQ(theme.volume(), 0.5f);
    // Longer than the one-second clip, so the theme is still there because it loops.
    vb::Engine::StepFrames(120);
    EXPECT_TRUE(theme.IsPlaying());
    // No call tells the controller about this. It notices the change while frames are stepped and
    // starts the fade itself.
    _game.levelComplete = false;
    vb::Engine::StepFrames(60);  // the 0.5 s fade
    EXPECT_FALSE(theme.IsPlaying());

    // The earlier theme has ended by now, so the lookup by name can only find one started by this
    // call.
    _audioConfig.UsingWinTheme = false;
    sound->PlayWinTheme();
    EXPECT_FALSE(SoundManager::IsPlaying("Music-Win-Theme"));
}

TEST_F(SoundControllerTest, ATrampolineBounceRestartsItsSound) {
    SoundController* sound = Make();
    sound->PlayTrampoline();
    sound->PlayTrampoline();
    // Two calls leave one voice, unlike the bone break, where a second play adds to the first.
    EXPECT_EQ(SoundManager::PlayingCount("SFX-Trampoline"), 1);
    vb::LogCapture log;
    sound->PlayBackboardSmash(9);
    // Both messages come from the one call: the unknown type is reported as an error, and the
    // attempt to play still goes ahead and fails.
    EXPECT_TRUE(log.Contains("This hoopstyle type isn't added yet into soundController", vb::LogLevel::Error));
    EXPECT_TRUE(log.Contains("did not play", vb::LogLevel::Warning));
}

TEST_F(SoundControllerTest, EveryAttemptBeginStartsTheMapAmbienceUntilDisabled) {
    SoundController* sound = Make();
    // Making the controller only subscribes it. The ambience waits for the game's begin event.
    EXPECT_FALSE(SoundManager::IsPlaying("Ambience-Park"));
    _game.begin.Invoke();
    EXPECT_TRUE(SoundManager::IsPlaying("Ambience-Park"));
    // The next map's attempt switches the ambience.
    _game.map = "Beach";
    _game.begin.Invoke();
    EXPECT_TRUE(SoundManager::IsPlaying("Ambience-Beach"));
    EXPECT_FALSE(SoundManager::IsPlaying("Ambience-Park"));
    // A second Init does not subscribe twice; disabling leaves the event.
    sound->Init(&_game, &_audioConfig);
    EXPECT_EQ(_game.begin.subscriberCount(), 1);
    // The event belongs to the game, so a controller that stayed subscribed while inactive would
    // still be called.
    sound->gameObject()->SetActive(false);
    EXPECT_EQ(_game.begin.subscriberCount(), 0);
}

}  // namespace
}  // namespace Pellow::test
