#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Pellow {

class BarObjective;
class GameController;

// The bronze, silver, gold and bonus marks of the in-level screen, ticked live as flips register.
class ObjectivesBar : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void OnEnable() override;
    void OnDisable() override;

    // At an attempt's begin: every entry back, the medals a level lacks hidden, then UpdateObjectives.
    void Init();
    // Every entry shown and not ticked.
    void Reset();
    // Refreshes the marks from the active level's thresholds, its best result and the flips so far.
    virtual void UpdateObjectives();
    void CheckBonus();
    void SetFlipObjectiveStrings();

    BarObjective* Entry(int i) const;
    BarObjective* BonusEntry() const { return _bonusObjectiveDisplay.get(); }

private:
    std::vector<vb::Ref<BarObjective>> _objectiveBarDisplays;
    vb::Ref<BarObjective> _bonusObjectiveDisplay;
    vb::Ref<GameController> _gameController;
    int _resetSubscription = 0;
};

}  // namespace Pellow
