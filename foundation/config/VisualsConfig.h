#pragma once
#include <string>

#include "foundation/config/GraphicsConfig.h"

namespace Pellow {

// The look of one map style; store styles and maps refer to it by ID.
class VisualsConfig : public GraphicsConfig {
public:
    std::string ID = "none";

    void Serialize(vb::FieldIO& io) override;
};

}  // namespace Pellow
