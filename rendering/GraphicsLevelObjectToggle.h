#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "rendering/GraphicsQuality.h"

namespace vb {
class GameObject;
}

namespace Pellow {

class GraphicsController;

// Shows its higher-quality objects at or above a minimum quality and its lower-quality ones below it,
// on every announced quality after it started.
class GraphicsLevelObjectToggle : public vb::Component {
public:
    void Start() override;
    void OnDestroy() override;
    void Serialize(vb::FieldIO& io) override;

    void GraphicsLevelChangedOrSet(GraphicsQuality quality);

    void SetMinimumQuality(GraphicsQuality quality) { _minimumQuality = quality; }
    std::vector<vb::Ref<vb::GameObject>>& higherQualityObjects() { return _higherQualityObjects; }
    std::vector<vb::Ref<vb::GameObject>>& lowerQualityObjects() { return _lowerQualityObjects; }

private:
    GraphicsQuality _minimumQuality = GraphicsQuality::High;
    std::vector<vb::Ref<vb::GameObject>> _higherQualityObjects;
    std::vector<vb::Ref<vb::GameObject>> _lowerQualityObjects;
    vb::Ref<GraphicsController> _graphicsController;
    GraphicsQuality _currentQualityLevel = GraphicsQuality::Low;
    int _subscription = 0;
};

}  // namespace Pellow
