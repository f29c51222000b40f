/*
 * Turns game events into named sound groups played through SoundManager, with routines for sounds
 * that must wait, follow the player's state or fade. Awake applies the stored mute setting; Init
 * supplies the view of the game, which the longer routines poll each frame, and subscribes to the
 * event that starts an attempt's ambience. Voices kept in the result fields let a later call stop
 * or glide a sound that an earlier one began. Reset belongs between attempts, because the goal
 * count and the injury latch last until it runs.
 */
#include "foundation/audio/SoundController.h"

#include <algorithm>
#include <cctype>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/audio/ISoundGameContext.h"
#include "foundation/config/AudioConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/MapConfig.h"
#include "foundation/services/Service.h"

namespace Pellow {

VB_COMPONENT(SoundController);

namespace {
// Only "true" in any letter case counts as on; "1", "yes" or an empty text give false and so mute
// the game. The lambda takes unsigned char because tolower is undefined for negative char values.
bool ParseBool(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text == "true";
}
}  // namespace

void SoundController::Awake() {
    ServiceLocator::Service<SoundController>::Register(this);
    _audioSource = GetComponent<vb::AudioSource>();
    _isBooming = false;
    // An empty setting means none was stored yet, so sound starts switched on.
    if (vb::StoredSettings::GetString(cSoundKey).empty()) vb::StoredSettings::SetString(cSoundKey, "true");
    ToggleSound(vb::StoredSettings::GetString(cSoundKey));
}

void SoundController::OnDisable() {
    // This has to come before the context is cleared, since the event is reached through it.
    UnsubscribeGameBegin();
    _context = nullptr;
}

void SoundController::UnsubscribeGameBegin() {
    // The game's event is only touched while the game that raised it still lives.
    if (_gameBeginSubscription && _context && (!_gameBeginFromObject || _gameBeginOwner))
        if (vb::Event<>* begin = _context->GameBeginEvent()) begin->Unsubscribe(_gameBeginSubscription);
    // Zero marks no subscription, so a second call skips the event.
    _gameBeginSubscription = 0;
    _gameBeginOwner = nullptr;
    _gameBeginFromObject = false;
}

void SoundController::OnDestroy() { ServiceLocator::Service<SoundController>::Unregister(this, true); }

// Can be called again with another game: the old subscription is dropped while _context still
// points to the old view. A null context leaves the controller without a game to ask.
void SoundController::Init(ISoundGameContext* context, AudioConfig* config) {
    UnsubscribeGameBegin();
    _context = context;
    // Every attempt starts the active map's ambience.
    if (vb::Event<>* begin = _context ? _context->GameBeginEvent() : nullptr) {
        _gameBeginSubscription = begin->Subscribe(this, [this] { GameBegin(); });
        // The cast gives null for a view that is not an engine object. The flag records which case
        // it was, so that a null owner later means the object has gone, not that there never was
        // one.
        _gameBeginOwner = dynamic_cast<vb::Object*>(_context);
        _gameBeginFromObject = static_cast<bool>(_gameBeginOwner);
    }
    _audioConfig = config;
    if (!_audioConfig) {
        ConfigFinder* finder = ConfigFinder::Instance();
        _audioConfig = finder ? finder->AudioConfig() : nullptr;
    }
}

// Muting turns the listener down and does not stop the voices. An intro track can therefore still
// be playing when sound returns, and the boombox is then switched back on to match it.
void SoundController::ToggleSound(const std::string& soundOn) {
    _muted = !ParseBool(soundOn);
    vb::StoredSettings::SetString(cSoundKey, soundOn);
    if (_muted) {
        vb::AudioListener::SetVolume(0.0f);
        SetDoBooming(false);
        return;
    }
    vb::AudioListener::SetVolume(1.0f);
    if (_context && !_context->ActiveMapSceneName().empty() &&
        vb::SoundManager::IsPlaying(cIntroMusicPrefix + _context->ActiveMapSceneName()))
        SetDoBooming(true);
}

void SoundController::SetDoBooming(bool on) {
    if (_context && _context->HasBoombox()) _context->SetBoomboxBooming(on);
}

void SoundController::SetVolume(float volume) {
    _volume = volume;
    // While muted the volume is only remembered; applying it would make the game audible again.
    if (!_muted) vb::AudioListener::SetVolume(volume);
}

void SoundController::PlayClip(const std::shared_ptr<vb::AudioClip>& clip) {
    if (!_muted && _audioSource && clip) _audioSource->PlayOneShot(clip);
}

void SoundController::Reset() {
    _levelGoalsHit = 0;
    _ambienceOveride = false;
    _injuryPlayed = false;
    // Passing false only stops the ambience voice. The map's own ambience returns with the next
    // PlayAmbience, which GameBegin calls.
    PlayWormHoleAmbience(false);
}

void SoundController::PlayCheck(const std::optional<vb::SoundVoice>& result, const std::string& group) {
    if (!result) vb::Log::Warning("Sound group '" + group + "' did not play");
}

// A group that does not play is logged and yields an empty result, so callers that keep the voice
// must test it before use.
std::optional<vb::SoundVoice> SoundController::PlayChecked(const std::string& group, float volume, float pitch) {
    auto result = vb::SoundManager::Play(group, volume, pitch);
    PlayCheck(result, group);
    return result;
}

void SoundController::CheckMaterial(int material) {
    // Every material plays the wood sounds; only an unknown one is reported.
    if (material < 0 || material > 2) vb::Log::Error("No SFX Set up for material " + std::to_string(material));
}

// Ambience and music.

void SoundController::GameBegin() {
    // Without an active map (one that failed to load) there is no ambience to play.
    if (_context && !_context->ActiveMapSceneName().empty()) PlayAmbience(_context->ActiveMapSceneName());
}

void SoundController::PlayAmbience(const MapConfig* mapConfig) {
    if (mapConfig) PlayAmbience(mapConfig->SceneName);
}

// Does nothing during an override, in a wormhole or when this map's group already plays, so
// repeated calls do not restart it. The old voice is stopped before its handle is overwritten, as
// nothing could stop it through that field afterwards.
void SoundController::PlayAmbience(const std::string& sceneName) {
    if (_ambienceOveride || (_context && _context->CharacterIsInWormhole())) return;
    std::string group = cAmbiencePrefix + sceneName;
    if (vb::SoundManager::IsPlaying(group)) return;
    if (_ambienceSoundResult) _ambienceSoundResult->Stop();
    _ambienceSoundResult = PlayChecked(group);
}

void SoundController::StopAmbience() {
    if (_ambienceSoundResult) _ambienceSoundResult->Stop();
}

void SoundController::PlayWormHoleAmbience(bool play) {
    StopAmbience();
    if (play) _ambienceSoundResult = vb::SoundManager::Play("Ambience-Wormhole");
}

void SoundController::PlayIntroTheme(const std::string& sceneName) {
    // Ending the earlier routine keeps two of them from working on the same _introThemeResult.
    if (_introThemeRoutine) vb::StopRoutine(_introThemeRoutine);
    std::string group = cIntroMusicPrefix + sceneName;
    if (!vb::SoundManager::IsPlaying(group)) _introThemeRoutine = vb::StartRoutine(this, IntroThemeRoutine(group));
}

void SoundController::PlayWinTheme() {
    // WinThemeRoutine uses _audioConfig without testing it and relies on this check.
    if (_audioConfig && _audioConfig->UsingWinTheme) vb::StartRoutine(this, WinThemeRoutine());
}

// Gameplay sounds.

void SoundController::PlayAirFalling() {
    // Stopping the routine leaves its voice sounding. The new routine finds the group still
    // playing, starts no second voice and goes on steering the one in _airFallingResult.
    if (_airFallingRoutine) vb::StopRoutine(_airFallingRoutine);
    _airFallingRoutine = vb::StartRoutine(this, AirFallingRoutine());
}

void SoundController::PlayInjury(int, int, const std::string&) {
    if (_injuryPlayed) return;
    _injuryPlayed = true;
    vb::StartRoutine(this, InjuryRoutine());
}

void SoundController::PlayTrampoline() {
    // Stopping first makes a quick second bounce restart the sound instead of layering it.
    if (vb::SoundManager::IsPlaying("SFX-Trampoline")) vb::SoundManager::Stop("SFX-Trampoline");
    PlayPlain("SFX-Trampoline");
}

void SoundController::PlayRestartingWhileAlive(const std::string& group) {
    if (!_context || !_context->IsGameInProgress() || !_context->CharacterIsAlive()) return;
    if (vb::SoundManager::IsPlaying(group)) vb::SoundManager::Stop(group);
    PlayPlain(group);
}

void SoundController::PlayBackboardSmash(int hoopStyle) {
    static const char* const styles[] = {"Normal", "Wood", "Glass"};
    if (hoopStyle < 0 || hoopStyle > 2) {
        vb::Log::Error("This hoopstyle type isn't added yet into soundController");
        PlayPlain("");
        return;
    }
    // The style is an index into the table, so 1 plays "SFX-Backboard-Smash-Wood"; the range check
    // above keeps the index inside it.
    PlayPlain(std::string(cBackboardSmash) + styles[hoopStyle]);
}

void SoundController::PlayBasketBallHitGround(float impactSpeed, vb::Transform* at) {
    if (!_context || !at || impactSpeed <= 0.05f || !_context->IsGameInProgress()) return;
    if (vb::Vector3::Distance(at->position(), _context->PelvisPosition()) >= 20.0f) return;
    // Volume grows with speed up to 15: an impact of 7.5 plays at 0.5, and 15 or more at 1.
    PlayChecked("SFX-Ball-Bounce", vb::Mathf::Clamp(impactSpeed, 0.05f, 15.0f) / 15.0f);
}

// Plays rising steps for the early goals and the wood smash for the last. With 4 goals, counting
// from Reset's zero, the first slice plays at pitch 1.118926 and the second at 1.237852; the count
// is then 2, which is goals - 2, and the steps end. The smash plays when slicedSoFar is 3. A level
// with one goal, or no context, gives the smash alone.
void SoundController::PlaySlice(int material, int slicedSoFar) {
    const int goals = _context ? _context->ActiveLevelGoalCount() : 1;
    if (goals >= 2 && _levelGoalsHit != goals - 2) {
        // 0.118926 is twice cSemitone, so each goal raises the pitch by two of those linear steps.
        PlayChecked("SFX-Multi-Slice-One-Shot", 1.0f, 1.0f + 0.118926f * static_cast<float>(_levelGoalsHit + 1));
        ++_levelGoalsHit;
    }
    if (goals == 1 || slicedSoFar == goals - 1) {
        CheckMaterial(material);
        PlayPlain("SFX-Wood-Smash");
    }
}

void SoundController::PlaySliceableHitFloor(int material, float) {
    CheckMaterial(material);
    // Small random changes of volume and pitch keep repeated hits from sounding identical; the
    // impact argument has no effect on them.
    PlayChecked("SFX-Wood-Hit-Ground", vb::Random::Range(0.75f, 1.0f), vb::Random::Range(0.96f, 1.04f));
}

void SoundController::PlaySliceableHitSliceable(int material, float) {
    CheckMaterial(material);
    PlayChecked("SFX-Wood-Hit-Wood", vb::Random::Range(0.8f, 1.0f), vb::Random::Range(0.97f, 1.03f));
}

void SoundController::PlayBySoundType(OneTimeSounds sound, vb::Transform* origin) {
    if (sound != OneTimeSounds::Helicopter) return;
    // One helicopter at a time: a request made while it plays is dropped, even with another
    // origin.
    if (!vb::SoundManager::IsPlaying("OT-SFX-Helicopter")) vb::StartRoutine(this, HelicopterRoutine(origin));
}

void SoundController::PlayObjectiveProgress(bool on) {
    if (on)
        PlayPlain("SFX-UI-Objective-Progress");
    else
        vb::SoundManager::FadeOut("SFX-UI-Objective-Progress", 0.3f);
    vb::StartRoutine(this, RequirementsRoutine());
}

// Routines.

vb::Routine SoundController::RequirementsRoutine() {
    // Waiting a frame lets award changes made during the rest of this frame count.
    co_await vb::WaitForNextFrame();
    if (!_context || !_context->LevelHasRequiredAward()) co_return;
    PlayPlain(_context->LevelRequiredAwardMet() ? "SFX-UI-Level-Requirements-Met" : "SFX-UI-Level-Requirements-Not-Met");
}

vb::Routine SoundController::InjuryRoutine() {
    PlayPlain("SFX-Bone-Break");
    co_await vb::WaitForNextFrame();
    co_await vb::WaitForSeconds(0.1f);
    PlayPlain("SFX-Injury-Voice");
}

vb::Routine SoundController::AirFallingRoutine() {
    if (!vb::SoundManager::IsPlaying("SFX-Air-Falling")) _airFallingResult = PlayChecked("SFX-Air-Falling");
    // Tests _context first on each pass because OnDisable can clear it between frames; the volume
    // line in the loop depends on that test.
    auto falling = [this] {
        return _context && _context->CharacterHasJumped() && _context->CharacterIsAlive() &&
               !_context->CharacterHasDunked() && _context->IsGameInProgress();
    };
    while (falling()) {
        // Full volume at a fall of 60 units per second.
        if (_airFallingResult)
            _airFallingResult->SetVolume(vb::Mathf::Clamp(_context->PelvisVerticalVelocity() / -30.0f * 0.5f, 0.0f, 1.0f));
        co_await vb::WaitForNextFrame();
    }
    // The wind lingers briefly at its last volume after the landing, dunk or death that ended the
    // loop.
    co_await vb::WaitForSeconds(0.15f);
    if (_airFallingResult) _airFallingResult->Stop();
    _airFallingResult.reset();
    _airFallingRoutine = {};
}

vb::Routine SoundController::HelicopterRoutine(vb::Transform* origin) {
    vb::SoundManager::PlayAt("OT-SFX-Helicopter", origin);
    // Remembers the level the sound belongs to. A different index ends the wait and starts the
    // fade, whereas a missing context only prolongs it.
    int levelIndex = _context ? _context->ActiveMapLevelIndex() : 0;
    while (!_context || _context->ActiveMapLevelIndex() == levelIndex) co_await vb::WaitForNextFrame();
    vb::SoundManager::FadeOut("OT-SFX-Helicopter", 3.0f);
}

// The group is taken by value because the routine outlives the caller's local string; a reference
// would dangle after the first wait.
vb::Routine SoundController::IntroThemeRoutine(std::string group) {
    if (!_context || !_context->HasBoombox()) co_return;
    if (!vb::SoundManager::IsPlaying(group)) {
        _introThemeResult = vb::SoundManager::Play(group);
        _context->SetBoomboxBooming(true);
        PlayCheck(_introThemeResult, group);
    }
    // Without the fade option the track simply plays on.
    if (!_context->BoomboxFadesOnJump()) co_return;
    while (!_context->CharacterHasJumped()) co_await vb::WaitForNextFrame();
    if (!_introThemeResult) co_return;
    // Pitch and volume glide over the same 4 seconds as the wait below, so Stop comes when the
    // track is already silent.
    _introThemeResult->GlidePitch(_introThemeResult->pitch() - 0.15f, 4.0f);
    _introThemeResult->GlideVolume(0.0f, 4.0f);
    co_await vb::WaitForSeconds(4.0f);
    _introThemeResult->Stop();
    // The context is tested again because it may have been cleared during the wait.
    if (_context) _context->SetBoomboxBooming(false);
    _introThemeResult.reset();
    _introThemeRoutine = {};
}

// Holds the theme for as long as the level stays complete, then fades it; without a context the
// fade starts at once.
vb::Routine SoundController::WinThemeRoutine() {
    auto result = vb::SoundManager::Play("Music-Win-Theme", _audioConfig->WinThemeVolumePercentage);
    while (_context && _context->IsLevelComplete()) co_await vb::WaitForNextFrame();
    PlayCheck(result, "Music-Win-Theme");
    vb::SoundManager::FadeOut("Music-Win-Theme", _audioConfig->WinThemeFadeOutTime);
}

}  // namespace Pellow
