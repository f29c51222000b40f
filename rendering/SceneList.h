#pragma once
#include <string>
#include <vector>

#include "engine/core/DataAsset.h"

namespace Pellow {

// A list of scene paths, kept for tools; the game does not read it.
class SceneList : public vb::DataAsset {
public:
    std::vector<std::string> scenePaths;

    void Serialize(vb::FieldIO& io) override;
};

}  // namespace Pellow
