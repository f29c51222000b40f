#pragma once
#include <string>

#include "engine/math/Vector3.h"
#include "foundation/config/CameraConfig.h"
#include "foundation/config/CatalogBaseConfig.h"

namespace Pellow {

// A playable character: its model (a prefab by name), the camera of its equipment preview and hand offsets.
class CatalogCharacterConfig : public CatalogBaseConfig {
public:
    std::string Prefab;
    CameraConfig* PreviewCameraConfig = nullptr;
    vb::Vector3 PelvisRotationFix{0.0f, 0.0f, 90.0f};
    vb::Vector3 Test;
    vb::Vector3 Test2;
    vb::Vector3 LeftHandPalmCenterOffset;
    vb::Vector3 RightHandPalmCenterOffset;

    void Serialize(vb::FieldIO& io) override;
};

}  // namespace Pellow
