/*
 * Declares the values of one camera-shake preset, each with a default; the ShakeType member shares
 * its type's name, which is why the type is written fully qualified.
 */
#pragma once
#include "engine/core/DataAsset.h"
#include "rendering/ShakeType.h"

namespace Pellow {

// A camera-shake preset.
class CameraShakeConfig : public vb::DataAsset {
public:
    ::Pellow::ShakeType ShakeType = ::Pellow::ShakeType::CameraMatrix;
    int NumberOfShakes = 2;
    float ShakeAmount = 0.35f;
    float RotationAmount = 0.2f;
    float Distance = 0.1f;
    float Speed = 30.0f;
    float Decay = 0.2f;
    float UiShakeModifier = 1.0f;
    bool MultiplyByTimeScale = true;

    void Serialize(vb::FieldIO& io) override;
};

}  // namespace Pellow
