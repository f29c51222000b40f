/*
 * Supplies the house-ad settings: the loaded asset when there is one, otherwise a shared object
 * with the default values.
 */
#include "hosted/HouseAdSettings.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/TypeRegistry.h"

namespace vb::hosted {

VB_ASSET(HouseAdSettings);

const HouseAdSettings& HouseAdSettings::Get() {
    static const HouseAdSettings defaults;
    const HouseAdSettings* loaded = AssetDatabase::Load<HouseAdSettings>("HouseAdSettings");
    return loaded ? *loaded : defaults;
}

}  // namespace vb::hosted
