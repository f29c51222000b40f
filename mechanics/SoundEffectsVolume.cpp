/*
 * Each frame Update tests the figure's pelvis against the collider's bounds and passes the result
 * to TransitionToSnapshot, which acts only when it differs from _thisSnapshotIsActive. A change
 * moves the mixer and, if _overideAmbience is set, swaps the map's ambience and the volume's own
 * loop through OverideAmbience. OnEnable must run first, as it looks up the collider, source and
 * services used by the rest. OnDisable returns the sound to the default without waiting for the
 * figure to leave.
 */
#include "mechanics/SoundEffectsVolume.h"

#include "character/Character.h"
#include "character/HumanoidOutfit.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/audio/SoundController.h"
#include "foundation/config/AudioConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/services/Service.h"
#include "gameflow/LevelController.h"
#include "gameflow/Map.h"
#include "gameflow/PlayerController.h"

namespace Pellow {

VB_COMPONENT(SoundEffectsVolume);

void SoundEffectsVolume::Serialize(vb::FieldIO& io) {
    io("_audioSnapShot", _audioSnapShot);
    io("_transitionTime", _transitionTime);
    io("_overideAmbience", _overideAmbience);
}

void SoundEffectsVolume::CheckData(std::vector<std::string>& problems) const {
    if (!GetComponent<vb::Collider>()) problems.push_back("the sound volume has no collider on its object");
    if (_overideAmbience && !GetComponent<vb::AudioSource>())
        problems.push_back("field '_overideAmbience': no audio source on the object");
}

std::string SoundEffectsVolume::DefaultSnapshot() const { return _audioConfig ? _audioConfig->DefaultSnapshot : std::string(); }

void SoundEffectsVolume::OnEnable() {
    _collider = GetComponent<vb::Collider>();
    _audioSource = GetComponent<vb::AudioSource>();
    if (ConfigFinder* configs = ConfigFinder::Instance()) _audioConfig = configs->AudioConfig();
    _soundController = ServiceLocator::Service<SoundController>::Get();
    _levelController = ServiceLocator::Service<LevelController>::Get();
    if (!_audioSource && _overideAmbience)
        vb::Log::Error("No Audio Source on Sound Effects Volume (" + gameObject()->name() + ")");
}

void SoundEffectsVolume::Update() {
    // An empty snapshot name also switches off the ambience override, since both are driven from
    // here.
    if (_audioSnapShot.empty() || !_collider) return;
    Character* player = PlayerController::PlayerFigure();
    HumanoidOutfit* rig = player ? player->Rig() : nullptr;
    vb::Rigidbody* pelvis = rig ? rig->RagdollPelvis() : nullptr;
    // With no figure to test, the volume keeps its current state and does not count this as
    // leaving.
    if (!pelvis) return;
    // The bounds are tested, not the exact shape, so a pelvis in a corner of the box around a
    // sphere counts as inside.
    TransitionToSnapshot(_collider->bounds().Contains(pelvis->transform()->position()));
}

void SoundEffectsVolume::TransitionToSnapshot(bool inside) {
    // Results of false, true, true, false over four frames cause just two transitions, on the
    // second and the fourth.
    if (inside && !_thisSnapshotIsActive) {
        _thisSnapshotIsActive = true;
        vb::SoundManager::TransitionToSnapshot(_audioSnapShot, _transitionTime);
        if (_overideAmbience) OverideAmbience(true);
    } else if (!inside && _thisSnapshotIsActive) {
        vb::SoundManager::TransitionToSnapshot(DefaultSnapshot(), _transitionTime);
        _thisSnapshotIsActive = false;
        if (_overideAmbience) OverideAmbience(false);
    }
}

void SoundEffectsVolume::OverideAmbience(bool overide) {
    vb::AudioSource* source = _audioSource.get();
    if (!source) return;
    // Checked before the map's ambience is touched, so a source with nothing to play does not
    // silence it.
    if (!source->clip()) {
        vb::Log::Error("No Audio Clip found on AudioSource (" + gameObject()->name() + ")");
        return;
    }
    SoundController* sound = _soundController.get();
    if (overide && !source->isPlaying()) {
        if (sound) {
            sound->SetAmbienceOveride(true);
            // The map's ambience stops before the loop starts, so the volume's sound replaces it.
            sound->StopAmbience();
        }
        source->SetLoop(true);
        source->Play();
        return;
    }
    source->Stop();
    if (sound) {
        sound->SetAmbienceOveride(false);
        Map* map = _levelController ? _levelController->ActiveMap() : nullptr;
        sound->PlayAmbience(map ? map->MapConfig() : nullptr);
    }
}

void SoundEffectsVolume::OnDisable() {
    // A zero transition time is used here in place of _transitionTime.
    vb::SoundManager::TransitionToSnapshot(DefaultSnapshot(), 0.0f);
    // Cleared so that a figure still inside when the volume is enabled again triggers a new
    // transition.
    _thisSnapshotIsActive = false;
    if (!_overideAmbience) return;
    // A volume whose source is missing (it was reported when enabled) still gives the map its ambience back.
    if (vb::AudioSource* source = _audioSource.get()) source->Stop();
    SoundController* sound = _soundController.get();
    LevelController* levels = _levelController.get();
    if (!sound || !levels) return;
    sound->SetAmbienceOveride(false);
    if (Map* map = levels->ActiveMap(); map && map->MapConfig()) sound->PlayAmbience(map->MapConfig());
}

}  // namespace Pellow
