#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Pellow {

class Level;

// The level's bonus objective: reports it won to the level that owns it (the level sets itself here when
// it locates its objects).
class LevelBonus : public vb::Component {
public:
    void Init(Level* level);
    Level* OwnerLevel() const { return _level.get(); }
    // Reports the bonus objective completed to the level; nothing without one.
    void WinBonus();

protected:
    vb::Ref<Level> _level;
};

}  // namespace Pellow
