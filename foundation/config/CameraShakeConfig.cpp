/*
 * Registers the camera-shake preset as an asset type and ties each field to its stored name.
 */
#include "foundation/config/CameraShakeConfig.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(CameraShakeConfig);

// The quoted names are data keys: changing one detaches existing data from its field.
void CameraShakeConfig::Serialize(vb::FieldIO& io) {
    io("ShakeType", ShakeType);
    io("NumberOfShakes", NumberOfShakes);
    io("ShakeAmount", ShakeAmount);
    io("RotationAmount", RotationAmount);
    io("Distance", Distance);
    io("Speed", Speed);
    io("Decay", Decay);
    io("UiShakeModifier", UiShakeModifier);
    io("MultiplyByTimeScale", MultiplyByTimeScale);
}

}  // namespace Pellow
