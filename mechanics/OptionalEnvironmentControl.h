#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "mechanics/LevelMember.h"

namespace Pellow {

class LevelController;
class Map;

// Shows scenery pieces only while the level they belong to is active. Its direct children are the
// optional pieces' parents, all hidden at the start.
class OptionalEnvironmentControl : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    // It must sit under the environment object marked OptionalEnvironment; a level listed twice is an error.
    void CheckData(std::vector<std::string>& problems) const override;
    void Start() override;
    void OnDisable() override;

    // Hides the old level's pieces and shows the new one's.
    void LevelActivated(Level* level);
    // Some level is named by more than one entry.
    bool LevelsNotValid() const;
    Level* ActiveLevel() const { return _activeLevel.get(); }
    const std::vector<vb::Ref<vb::GameObject>>& AllOptionalParents() const { return _allOptionalParents; }

private:
    vb::Routine StartRoutine();
    void ShowEntriesOf(const Level* level, bool show);

    std::vector<LevelMember> _optionalLevelMembers;
    std::vector<vb::Ref<vb::GameObject>> _allOptionalParents;
    vb::Ref<Map> _activeMap;
    vb::Ref<Level> _activeLevel;
    vb::Ref<LevelController> _levelController;
    int _subscription = 0;
};

}  // namespace Pellow
