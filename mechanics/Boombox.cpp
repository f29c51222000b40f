/*
 * Pulses a prop's scale and runs its particles while booming is on. Enabling the component picks
 * the first state from the sound controller, and DoBooming makes each later switch.
 */
#include "mechanics/Boombox.h"

#include "engine/core/FieldIO.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"
#include "foundation/audio/SoundController.h"
#include "foundation/services/Service.h"

namespace Pellow {

VB_COMPONENT(Boombox);

void Boombox::Serialize(vb::FieldIO& io) {
    io("_doFadeOnJump", _doFadeOnJump);
    io("_particles", _particles);
}

void Boombox::Awake() {
    _soundController = ServiceLocator::Service<SoundController>::Get();
    if (vb::ParticleSystem* p = _particles.get()) p->Stop();
}

void Boombox::OnEnable() {
    SoundController* sound = _soundController.get();
    // Without a sound controller the prop counts as unmuted and pulses.
    DoBooming(!(sound && sound->Muted()));
}

void Boombox::DoBooming(bool on) {
    // The pulse loops without end, so this check also keeps a repeated call from stacking a second
    // one on the same transform.
    if (on == _isBooming) return;
    _isBooming = on;
    vb::ParticleSystem* particles = _particles.get();
    if (on) {
        vb::DOPunchScale(transform(), vb::Vector3::one() * cPunch, cPunchDuration, 1, 1.0f)->SetLoops(-1);
        if (particles && !particles->isPlaying()) particles->Play();
    } else {
        if (particles) particles->Stop();
        vb::Tween::Kill(static_cast<const void*>(transform()));
    }
}

}  // namespace Pellow
