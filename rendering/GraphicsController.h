#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Pellow {

class GraphicsConfig;

// The graphics quality of the device. Registers as a service only while the slot is empty and never
// unregisters (a destroyed occupant counts as empty, so a restart's new controller takes the slot).
class GraphicsController : public vb::Component {
public:
    static constexpr const char* cGraphicsQualitySetKey = "GraphicsQualitySet";
    static constexpr const char* cGraphicsLevelKey = "GraphicsLevel";
    static constexpr const char* cRecommendedGraphicsQualityKey = "RecommendedGraphicsQuality";

    void Awake() override;

    // Settles the quality: the stored level once the player has chosen one, else the recommended
    // level for this device (stored as such). Ends after at most three frames.
    vb::Routine DetectGraphicsLevel();

    int graphicsLevel() const { return _graphicsLevel; }
    GraphicsConfig* ActiveGraphicsConfig() const;

private:
    int _graphicsLevel = -1;
};

}  // namespace Pellow
