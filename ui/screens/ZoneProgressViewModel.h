#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb {
class Text;
}

namespace Pellow {

class ZoneViewModel;

// The dots of the map's levels, the ones played so far filled, between this zone's and the next
// zone's numbers.
class ZoneProgressViewModel : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Init();
    const std::vector<vb::Ref<ZoneViewModel>>& Dots() const { return _zoneViewModels; }

private:
    std::vector<vb::Ref<ZoneViewModel>> _zoneViewModels;
    vb::Ref<vb::Text> _currentZone;
    vb::Ref<vb::Text> _nextZone;
};

}  // namespace Pellow
