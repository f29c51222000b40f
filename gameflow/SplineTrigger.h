#pragma once
#include <vector>

#include "character/ILevelSplineTrigger.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "gameflow/LevelSpline.h"

namespace Pellow {

// A row of trigger boxes laid along a level spline, so that a figure touching one (through the rigid
// body on this object) knows which spline it is on and can follow it.
class SplineTrigger : public vb::Component, public ILevelSplineTrigger {
public:
    static constexpr int cTriggerCount = 50;
    static constexpr const char* cTriggerName = "SplineTrigger";
    static constexpr const char* cTriggerTag = "LevelSpline";

    void Start() override;
    void Serialize(vb::FieldIO& io) override;

    void Init(::Pellow::LevelSpline* levelSpline);
    // Fifty boxes at percent 0, 0.02, ... 0.98 of the spline, each turned along it. Generating again
    // adds fifty more beside the earlier ones.
    void GenerateTriggers();

    ::Pellow::LevelSpline* GetLevelSpline() const { return _levelSpline.get(); }
    std::vector<vb::GameObject*> Cubes() const;

    float ProjectFraction(const vb::Vector3& position) const override;
    vb::Vector3 ForwardAt(float fraction) const override;
    vb::Vector3 RightAt(float fraction) const override;
    const void* LevelSpline() const override { return _levelSpline.get(); }

private:
    vb::Ref<::Pellow::LevelSpline> _levelSpline;
    std::vector<vb::Ref<vb::GameObject>> _cubes;
};

}  // namespace Pellow
