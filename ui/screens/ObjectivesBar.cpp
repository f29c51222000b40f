/*
 * Ticks a level's medal entries and its bonus entry as the attempt goes on. Init starts the cycle:
 * it resets the entries, hides those the level does not offer and calls UpdateObjectives, which
 * compares the flips so far and the award held with the thresholds, then runs CheckBonus and
 * rewrites the threshold texts. While the component is enabled, the game controller's reset event
 * leads back to Reset. Entries are matched to medals by position, so the order of the serialized
 * list matters.
 */
#include "ui/screens/ObjectivesBar.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/services/Service.h"
#include "gameflow/GameController.h"
#include "gameflow/Level.h"
#include "ui/objectives/BarObjective.h"
#include "ui/screens/ScreenFlow.h"

namespace Pellow {

VB_COMPONENT(ObjectivesBar);

using ServiceLocator::Service;

// Index 0 is bronze, 1 silver and anything else gold, which is why the loops stop at 3 entries.
// Init and UpdateObjectives take a result of 0 to mean that the level lacks the medal.
static int Threshold(const Level& level, int i) {
    return i == 0 ? level.FlipsForBronze() : (i == 1 ? level.FlipsForSilver() : level.FlipsForGold());
}

void ObjectivesBar::Serialize(vb::FieldIO& io) {
    io("_objectiveBarDisplays", _objectiveBarDisplays);
    io("_bonusObjectiveDisplay", _bonusObjectiveDisplay);
}

void ObjectivesBar::OnEnable() {
    _gameController = Service<GameController>::Get();
    // Zero stands for no subscription, so a repeated enable does not add a second handler.
    if (_gameController && !_resetSubscription)
        _resetSubscription = _gameController->OnResetGame.Subscribe(this, [this] { Reset(); });
}

void ObjectivesBar::OnDisable() {
    if (_gameController && _resetSubscription) _gameController->OnResetGame.Unsubscribe(_resetSubscription);
    _resetSubscription = 0;
}

BarObjective* ObjectivesBar::Entry(int i) const {
    return i >= 0 && i < static_cast<int>(_objectiveBarDisplays.size()) ? _objectiveBarDisplays[static_cast<size_t>(i)].get()
                                                                         : nullptr;
}

void ObjectivesBar::Init() {
    gameObject()->SetActive(true);
    Reset();
    if (Level* level = ScreenFlow::ActiveLevel()) {
        // Hiding has to come after Reset, which shows the entries again.
        for (int i = 0; i < static_cast<int>(_objectiveBarDisplays.size()) && i < 3; ++i)
            if (BarObjective* e = Entry(i); e && Threshold(*level, i) == 0) e->gameObject()->SetActive(false);
        if (_bonusObjectiveDisplay && level->LevelBonusDescription().empty())
            _bonusObjectiveDisplay->gameObject()->SetActive(false);
    }
    UpdateObjectives();
}

void ObjectivesBar::Reset() {
    for (auto& e : _objectiveBarDisplays)
        if (e) {
            e->gameObject()->SetActive(true);
            e->SetComplete(false);
        }
    if (_bonusObjectiveDisplay) {
        _bonusObjectiveDisplay->gameObject()->SetActive(true);
        _bonusObjectiveDisplay->SetComplete(false);
    }
}

void ObjectivesBar::UpdateObjectives() {
    Level* level = ScreenFlow::ActiveLevel();
    if (!level) return;
    int flips = ScreenFlow::Flips();
    int award = level->GetCurrentHighestLevelAward(flips, ScreenFlow::BestFlipsKey()).first;
    for (int i = 0; i < static_cast<int>(_objectiveBarDisplays.size()) && i < 3; ++i) {
        BarObjective* e = Entry(i);
        if (!e) continue;
        int t = Threshold(*level, i);
        // With thresholds 3, 6 and 9, an award of 1 and 6 flips, bronze passes through the award,
        // silver through the flips, and gold fails. Without t > 0 a medal the level lacks would
        // count as reached at 0 flips.
        bool reached = (award > i || flips >= t) && t > 0 && e->gameObject()->activeInHierarchy();
        if (!reached) continue;
        if (e->Ticked())
            e->SetComplete(true);
        else
            e->ObjectiveComplete(0);
    }
    for (auto& e : _objectiveBarDisplays)
        if (e && !e->Ticked()) e->SetComplete(false);
    CheckBonus();
    SetFlipObjectiveStrings();
}

void ObjectivesBar::CheckBonus() {
    Level* level = ScreenFlow::ActiveLevel();
    if (!level || !_bonusObjectiveDisplay) return;
    // The second value of the pair is the bonus part; anything but 1 leaves the entry as it is.
    if (level->GetCurrentHighestLevelAward(ScreenFlow::Flips(), ScreenFlow::BestFlipsKey()).second != 1) return;
    if (_bonusObjectiveDisplay->Ticked())
        _bonusObjectiveDisplay->SetComplete(true);
    else
        _bonusObjectiveDisplay->ObjectiveComplete(0);
}

void ObjectivesBar::SetFlipObjectiveStrings() {
    Level* level = ScreenFlow::ActiveLevel();
    if (!level) return;
    for (int i = 0; i < static_cast<int>(_objectiveBarDisplays.size()) && i < 3; ++i)
        if (BarObjective* e = Entry(i)) e->SetData(std::to_string(Threshold(*level, i)));
}

}  // namespace Pellow
