#include "gameflow/RestingFigureCheck.h"

#include "character/Character.h"
#include "character/HumanoidOutfit.h"

namespace Pellow {

bool RestingFigureCheck::MayRest(const Character* figure) {
    if (!figure || !figure->Jumped() || figure->IsInWormhole() || figure->LevelComplete()) return false;
    if (figure->CurrentCannonMode() != CannonMode::None) return false;
    const HumanoidOutfit* rig = figure->Rig();
    return rig && rig->Initiated() && !rig->IsOnSlide();
}

bool RestingFigureCheck::Update(const Character* figure, float deltaTime) {
    if (!MayRest(figure)) {
        Clear();
        return false;
    }
    // The centre of mass moves with whatever carries the figure, so a ridden cart still rolling, or a
    // platform still moving, keeps the attempt going.
    const vb::Vector3 at = figure->Rig()->GetCenterOfMass();
    if (_stillFor < 0 || (at - _restingAt).magnitude() > cRestRadius) {
        _restingAt = at;
        _stillFor = 0;
        return false;
    }
    _stillFor += deltaTime;
    return _stillFor >= cRestTime;
}

}  // namespace Pellow
