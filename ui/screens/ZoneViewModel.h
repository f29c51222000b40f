#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb {
class GameObject;
}

namespace Pellow {

// One dot of the zone progress: a level of the map, filled once played.
class ZoneViewModel : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void SetComplete(bool complete);
    void SetCurrent(bool current);
    bool Complete() const;

private:
    vb::Ref<vb::GameObject> _completeImage;
    vb::Ref<vb::GameObject> _currentImage;
};

}  // namespace Pellow
