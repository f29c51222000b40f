/*
 * Handles the end of a level by running the hub's checks and then, outside tutorials, reporting
 * the level to the kit's analytics and the attribution service.
 */
#include "engine/core/Log.h"
#include "foundation/services/Service.h"
#include "gameflow/Level.h"
#include "gameflow/LevelController.h"
#include "gameflow/tutorial/TutorialLevel.h"
#include "kit/analytics/BLAnalyticsManager.h"
#include "kit/monetisation/BLAnalytics.h"
#include "liveops/AdjustLevelEvents.h"
#include "liveops/MP_MurrowObject.h"
#include "liveops/Murrow_RC.h"

namespace Pellow {

void Murrow_RC::EndLevel(int lvl) {
    if (auto* hub = MP_MurrowObject::instance()) hub->End_Of_Level_Logic();
    auto* levels = ServiceLocator::Service<LevelController>::Get();
    // Null when there is no controller or active level; the events below are then still sent.
    Level* level = levels ? levels->ActiveLevel() : nullptr;
    // A tutorial is no milestone.
    if (level && level->GetComponent<TutorialLevel>()) return;
    vb::Log::Info("Event lvl " + std::to_string(lvl));
    // Asking the kit without its analytics manager would make a stray one.
    if (Brightloop::BLAnalyticsManager::HasInstance())
        Brightloop::BLAnalytics::NewProgressionEvent(Brightloop::LevelStatus::Complete, std::to_string(lvl), -1);
    // Does not depend on the analytics manager, so the attribution event goes out even when the
    // kit's is skipped.
    AdjustLevelEvents::SendLevelEvent(lvl);
}

}  // namespace Pellow
