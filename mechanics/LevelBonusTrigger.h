#pragma once
#include "mechanics/LevelBonus.h"

namespace Pellow {

// A bonus objective won by the ragdoll entering its trigger; every ragdoll part that enters reports
// again (the level counts a bonus once).
class LevelBonusTrigger : public LevelBonus {
public:
    void CheckData(std::vector<std::string>& problems) const override;
    void OnTriggerEnter(vb::Collider* other) override;
};

}  // namespace Pellow
