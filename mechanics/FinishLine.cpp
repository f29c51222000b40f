/*
 * Plays the effect held in the serialized field when PlayVFX is called, and does nothing without
 * one.
 */
#include "mechanics/FinishLine.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"

namespace Pellow {

VB_COMPONENT(FinishLine);

void FinishLine::Serialize(vb::FieldIO& io) { io("_vfx", _vfx); }

void FinishLine::PlayVFX() {
    if (vb::ParticleSystem* vfx = _vfx.get()) vfx->Play();
}

}  // namespace Pellow
