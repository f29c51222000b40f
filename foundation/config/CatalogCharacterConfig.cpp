/*
 * Registers the playable character entry and stores its model, preview camera and hand offsets
 * along with the base catalogue fields.
 */
#include "foundation/config/CatalogCharacterConfig.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(CatalogCharacterConfig);

void CatalogCharacterConfig::Serialize(vb::FieldIO& io) {
    // Without this call the shared catalogue fields would be left out of the character's data.
    CatalogBaseConfig::Serialize(io);
    io("Prefab", Prefab);
    io("PreviewCameraConfig", PreviewCameraConfig);
    io("PelvisRotationFix", PelvisRotationFix);
    io("Test", Test);
    io("Test2", Test2);
    io("LeftHandPalmCenterOffset", LeftHandPalmCenterOffset);
    io("RightHandPalmCenterOffset", RightHandPalmCenterOffset);
}

}  // namespace Pellow
