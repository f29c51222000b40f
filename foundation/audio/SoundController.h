#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/SoundVoice.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace vb {
class AudioClip;
class AudioSource;
class Transform;
}  // namespace vb

namespace Pellow {

class AudioConfig;
class ISoundGameContext;
class MapConfig;

// The game's one front end to audio: gameplay and screens report an event and it plays the matching
// named sound group. Also owns the mute setting ("sound"), the map ambience, the win and intro themes,
// the falling wind and the pitch steps of repeated sounds. Registered as a service while it lives.
class SoundController : public vb::Component {
public:
    static constexpr const char* cIntroMusicPrefix = "Music-Intro-";
    static constexpr const char* cAmbiencePrefix = "Ambience-";
    static constexpr const char* cWinMusicPrefix = "Music-Win-";
    static constexpr const char* cInjuryPrefix = "SFX-Injury-";
    static constexpr const char* cBackboardSmash = "SFX-Backboard-Smash-";
    // One semitone: 2^(1/12) - 1.
    static constexpr float cSemitone = 0.059463f;
    static constexpr const char* cSoundKey = "sound";

    enum class OneTimeSounds { Helicopter = 0 };

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Called by the game controller's initialisation with its view of the game; config: the audio
    // configuration (nothing: the registry's).
    void Init(ISoundGameContext* context, AudioConfig* config = nullptr);
    // "True"/"False" in any letter case, as the settings screen passes it.
    void ToggleSound(const std::string& soundOn);
    void SetDoBooming(bool on);
    void SetVolume(float volume);
    void PlayClip(const std::shared_ptr<vb::AudioClip>& clip);
    // Per attempt.
    void Reset();

    bool Muted() const { return _muted; }
    bool IsBooming() const { return _isBooming; }
    bool AmbienceOveride() const { return _ambienceOveride; }
    void SetAmbienceOveride(bool on) { _ambienceOveride = on; }
    int levelGoalsHit() const { return _levelGoalsHit; }

    // Ambience and music.
    void GameBegin();
    void PlayAmbience(const MapConfig* mapConfig);
    void PlayAmbience(const std::string& sceneName);
    void StopAmbience();
    void PlayWormHoleAmbience(bool play);
    void PlayIntroTheme(const std::string& sceneName);
    void PlayWinTheme();

    // Gameplay and interface sounds.
    void PlayDunk() { PlayPlain("SFX-Standard-Dunk"); }
    void PlayJumpGrunt(const std::string& /*outfit*/ = {}) { PlayPlain("SFX-Jump-Grunt"); }
    void PlayJumpWhoosh() { PlayPlain("SFX-Jump-Whoosh"); }
    void PlayFlipWhoosh() { PlayPlain("SFX-Flip-Whoosh"); }
    void PlayFlipCounter(int n) { PlayChecked("SFX-Flip-Counter", 1.0f, SemitoneSteps(n)); }
    void PlayBonusAcheived() { PlayPlain("SFX-Perfect"); }
    void PlayAirFalling();
    // Once per attempt; the arguments do not change the sounds.
    void PlayInjury(int type = 0, int intensity = 0, const std::string& outfit = {});
    void PlayTrampoline();
    void PlayPortalPlayer() { PlayRestartingWhileAlive("SFX-Portal-Player"); }
    void PlayPortalCamera() { PlayRestartingWhileAlive("SFX-Portal-Camera"); }
    void PlayHoopBoing() { PlayPlain("SFX-Hoop-Boing"); }
    // Hoop style: Normal 0, Wood 1, Glass 2.
    void PlayBackboardSmash(int hoopStyle);
    // Only above 0.05, within 20 units of the pelvis and while the game is in progress.
    void PlayBasketBallHitGround(float impactSpeed, vb::Transform* at);
    void PlayExplosion() { PlayPlain("SFX-Explosion"); }
    void PlayLightning() { PlayPlain("SFX-Lightning"); }
    void PlayBurstFlames() { PlayPlain("SFX-Burst-Flames"); }
    // Material: Wood 0, Plastic 1, Metal 2. slicedSoFar: the held slicer's count.
    void PlaySlice(int material, int slicedSoFar);
    void PlaySliceableHitFloor(int material, float impact);
    void PlaySliceableHitSliceable(int material, float impact);
    void PlayBySoundType(OneTimeSounds sound, vb::Transform* origin);
    void PlayObjectiveComplete(int n) { PlayChecked("SFX-UI-Objective-Display", 1.0f, SemitoneSteps(n)); }
    void PlayObjectiveProgress(bool on);
    void PlayNotQuite() { PlayPlain("SFX-UI-Level-Requirements-Not-Met"); }

    static float SemitoneSteps(int n) { return 1.0f + cSemitone * static_cast<float>(n); }

private:
    std::optional<vb::SoundVoice> PlayChecked(const std::string& group, float volume = 1.0f, float pitch = 0.0f);
    void PlayPlain(const std::string& group) { PlayChecked(group); }
    void PlayRestartingWhileAlive(const std::string& group);
    static void PlayCheck(const std::optional<vb::SoundVoice>& result, const std::string& group);
    static void CheckMaterial(int material);

    vb::Routine RequirementsRoutine();
    vb::Routine InjuryRoutine();
    vb::Routine AirFallingRoutine();
    vb::Routine HelicopterRoutine(vb::Transform* origin);
    vb::Routine IntroThemeRoutine(std::string group);
    vb::Routine WinThemeRoutine();

    float _volume = 1.0f;
    bool _muted = false;
    bool _isBooming = false;
    bool _ambienceOveride = false;
    bool _injuryPlayed = false;
    int _levelGoalsHit = 1;
    std::optional<vb::SoundVoice> _introThemeResult, _ambienceSoundResult, _airFallingResult;
    vb::AudioSource* _audioSource = nullptr;
    vb::RoutineHandle _introThemeRoutine, _airFallingRoutine;
    void UnsubscribeGameBegin();

    ISoundGameContext* _context = nullptr;
    int _gameBeginSubscription = 0;
    // The game whose begin event is subscribed, when it is an object: its event is left alone once it is gone.
    vb::Ref<vb::Object> _gameBeginOwner;
    bool _gameBeginFromObject = false;
    AudioConfig* _audioConfig = nullptr;
};

}  // namespace Pellow
