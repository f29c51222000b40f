#pragma once
#include "engine/core/FieldIO.h"

namespace Pellow {

// The size of one render texture, and whether it scales with the graphics quality.
struct RTWidthHeight {
    int Width = 0;
    int Height = 0;
    bool ScaleToQualitySetting = false;

    void Serialize(vb::FieldIO& io) {
        io("Width", Width);
        io("Height", Height);
        io("ScaleToQualitySetting", ScaleToQualitySetting);
    }
};

}  // namespace Pellow
