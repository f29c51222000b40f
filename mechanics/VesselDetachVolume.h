#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Pellow {

class LevelTarget;

// A trigger on the layer "Volume" where a passing vessel throws its rider on, towards this volume's
// aim point (or straight on along the vessel's travel when it has none).
class VesselDetachVolume : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Update() override;
    LevelTarget* NextLevelTarget() const { return _levelTarget.get(); }
    void SetLevelTarget(LevelTarget* target) { _levelTarget = target; }

private:
    vb::Ref<LevelTarget> _levelTarget;
};

}  // namespace Pellow
