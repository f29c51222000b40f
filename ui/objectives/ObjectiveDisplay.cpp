/*
 * Keeps the ticked state that the objective displays share and plays the tick's pop.
 * ObjectiveComplete and Reset both go through the virtual SetComplete, so a derived class changes
 * its look by overriding that one method. Start ties the display to the game's reset event, which
 * un-ticks it.
 */
#include "ui/objectives/ObjectiveDisplay.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/services/Service.h"
#include "gameflow/GameController.h"

namespace Pellow {

using ServiceLocator::Service;

void ObjectiveDisplay::Serialize(vb::FieldIO& io) {
    io("_tickImage", _tickImage);
    io("_medalImage", _medalImage);
    io("_shine", _shine);
}

void ObjectiveDisplay::Awake() { _objectiveDisplayRect = GetComponent<vb::RectTransform>(); }

void ObjectiveDisplay::Start() {
    _gameController = Service<GameController>::Get();
    // Reset is virtual, so a derived class's version runs. A class that overrides Start must call
    // this one or lose the subscription.
    if (_gameController) _gameController->OnResetGame.Subscribe(this, [this] { Reset(); });
}

void ObjectiveDisplay::SetData(const std::string&) {}

void ObjectiveDisplay::ObjectiveComplete(int) {
    SetComplete(true);
    if (_tickImage) {
        vb::Transform* t = _tickImage->transform();
        // The tick jumps to one and a half times its size and bounces back to 1 over half a
        // second.
        t->SetLocalScale(vb::Vector3::one() * 1.5f);
        vb::DOScale(t, 1.0f, 0.5f)->SetEase(vb::Ease::OutBounce);
    }
}

void ObjectiveDisplay::SetComplete(bool complete) {
    _ticked = complete;
    if (_shine) _shine->SetActive(complete);
}

void ObjectiveDisplay::Reset() { SetComplete(false); }

}  // namespace Pellow
