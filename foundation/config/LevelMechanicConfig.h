#pragma once
#include <string>

#include "engine/core/DataAsset.h"
#include "foundation/config/CatalogCharacterConfig.h"
#include "gameflow/LevelType.h"

namespace Pellow {

// The character and held prop (a prefab by name) a kind of level is played with.
class LevelMechanicConfig : public vb::DataAsset {
public:
    ::Pellow::LevelType LevelType = ::Pellow::LevelType::Basketball;
    CatalogCharacterConfig* LevelMechanicCharacter = nullptr;
    std::string LevelMechanicProp;

    void Serialize(vb::FieldIO& io) override;
};

}  // namespace Pellow
