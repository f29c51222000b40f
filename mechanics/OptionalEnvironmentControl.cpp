/*
 * Switches groups of scenery on and off as levels of one map become active. The start routine
 * hides the direct children, waits for a level controller and an active map, then subscribes to
 * that map's level event. From then on LevelActivated does the switching, with the last level it
 * was given kept as shared state. OnDisable gives the subscription back to the same map it was
 * taken from.
 */
#include "mechanics/OptionalEnvironmentControl.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/services/Service.h"
#include "gameflow/Level.h"
#include "gameflow/LevelController.h"
#include "gameflow/Map.h"
#include "mechanics/OptionalEnvironment.h"

namespace Pellow {

VB_COMPONENT(OptionalEnvironmentControl);

void OptionalEnvironmentControl::Serialize(vb::FieldIO& io) { io("_optionalLevelMembers", _optionalLevelMembers); }

void OptionalEnvironmentControl::CheckData(std::vector<std::string>& problems) const {
    // Only the immediate parent is examined, so a marker further up the hierarchy does not satisfy
    // the check.
    vb::Transform* parent = transform()->parent();
    if (!parent || !parent->gameObject()->GetComponent<OptionalEnvironment>())
        problems.push_back("OptionalEnvironmentControl object: " + gameObject()->name() +
                           " should only be under the 'OptionalEnvironment' component (Environment) in the scene!");
    if (LevelsNotValid()) problems.push_back("field '_optionalLevelMembers': a level has more than one entry");
}

// Compares each pair once and ignores entries with no level set. With levels A, B, A the first and
// third entries match and the result is true.
bool OptionalEnvironmentControl::LevelsNotValid() const {
    for (size_t i = 0; i < _optionalLevelMembers.size(); ++i)
        for (size_t j = i + 1; j < _optionalLevelMembers.size(); ++j)
            if (_optionalLevelMembers[i].Level && _optionalLevelMembers[i].Level == _optionalLevelMembers[j].Level)
                return true;
    return false;
}

void OptionalEnvironmentControl::Start() { vb::StartRoutine(this, StartRoutine()); }

vb::Routine OptionalEnvironmentControl::StartRoutine() {
    _allOptionalParents.clear();
    // Hiding comes before the waits below, so the pieces do not stay visible while the controller
    // or the map is still loading.
    for (int i = 0; i < gameObject()->childCount(); ++i) _allOptionalParents.emplace_back(gameObject()->child(i));
    for (auto& child : _allOptionalParents) child->SetActive(false);
    while (!(_levelController = ServiceLocator::Service<LevelController>::Get())) co_await vb::WaitForNextFrame();
    // The map this control belongs to may still be loading when it starts: wait until it is the active one.
    Map* map = nullptr;
    while (!(map = _levelController ? _levelController->ActiveMap() : nullptr)) co_await vb::WaitForNextFrame();
    // Kept so that OnDisable unsubscribes from this very map, even if the controller has another
    // active map by then.
    _activeMap = map;
    _subscription = map->OnLevelActivated.Subscribe(this, [this](Level* level) { LevelActivated(level); });
    // A level activated before the subscription shows its pieces too.
    if (Level* active = _levelController->ActiveLevel()) LevelActivated(active);
}

void OptionalEnvironmentControl::ShowEntriesOf(const Level* level, bool show) {
    for (const LevelMember& entry : _optionalLevelMembers)
        if (entry.Level.get() == level)
            for (const auto& object : entry.LevelOptionalObjects)
                if (object) object->SetActive(show);
}

void OptionalEnvironmentControl::LevelActivated(Level* level) {
    // The event and the catch-up call in StartRoutine may both report the same level; the second
    // report then changes nothing.
    if (level != _activeLevel.get()) {
        // Hide first, then show: an object listed under both levels ends up visible.
        if (_activeLevel) ShowEntriesOf(_activeLevel.get(), false);
        ShowEntriesOf(level, true);
    }
    _activeLevel = level;
}

void OptionalEnvironmentControl::OnDisable() {
    if (Map* map = _activeMap.get(); map && _subscription) map->OnLevelActivated.Unsubscribe(_subscription);
    // Zero stands for no subscription, so a second disable does not unsubscribe again.
    _subscription = 0;
}

}  // namespace Pellow
