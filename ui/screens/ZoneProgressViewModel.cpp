/*
 * Sets up a row of level dots and the two zone numbers around it from the level controller and the
 * active map. Init() takes a snapshot, so it has to be called again after the level or map
 * changes.
 */
#include "ui/screens/ZoneProgressViewModel.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "gameflow/LevelController.h"
#include "gameflow/Map.h"
#include "ui/screens/ScreenFlow.h"
#include "ui/screens/ZoneViewModel.h"

namespace Pellow {

VB_COMPONENT(ZoneProgressViewModel);

void ZoneProgressViewModel::Serialize(vb::FieldIO& io) {
    io("_zoneViewModels", _zoneViewModels);
    io("_currentZone", _currentZone);
    io("_nextZone", _nextZone);
}

void ZoneProgressViewModel::Init() {
    LevelController* levels = ScreenFlow::Levels();
    Map* map = ScreenFlow::ActiveMap();
    int n = map ? map->LevelsInMap() : 0;
    // The zone index counts from zero and the label from one; without a controller the labels read
    // 1 and 2.
    int zone = (levels ? levels->ZoneIndexFromLevel(ScreenFlow::CurrentLevel()) : 0) + 1;
    if (_currentZone) _currentZone->SetText(std::to_string(zone));
    if (_nextZone) _nextZone->SetText(std::to_string(zone + 1));
    int played = levels ? levels->MapLevelIndex() : -1;
    for (int i = 0; i < static_cast<int>(_zoneViewModels.size()); ++i) {
        ZoneViewModel* dot = _zoneViewModels[static_cast<size_t>(i)].get();
        if (!dot) continue;
        dot->SetComplete(false);
        dot->SetCurrent(false);
        dot->gameObject()->SetActive(false);
        // With 5 levels and a played index of 2, dots 0 to 2 are filled, 3 and 4 are shown
        // unfilled, and later ones stay hidden.
        if (i < n) {
            dot->gameObject()->SetActive(true);
            if (i <= played) dot->SetComplete(true);
        }
    }
}

}  // namespace Pellow
