/*
 * Shows one combination of pole, backboard and rim, and remembers which pieces were chosen. The
 * three style methods differ only in the pole and backboard they hand to Assemble; the rim is the
 * same for each. Assemble only switches pieces on, so a change of style needs HideEverything
 * first, or the old pole and backboard stay visible beside the new ones.
 */
#include "mechanics/BasketballHoopRefs.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "mechanics/Backboard.h"
#include "mechanics/Hoop.h"

namespace Pellow {

VB_COMPONENT(BasketballHoopRefs);

void BasketballHoopRefs::Serialize(vb::FieldIO& io) {
    io("_polesContainer", _polesContainer);
    io("_backboardContainer", _backboardContainer);
    io("_hoopPivot", _hoopPivot);
    io("_normalPole", _normalPole);
    io("_normalBackboard", _normalBackboard);
    io("_basicHoop", _basicHoop);
    io("_woodPole", _woodPole);
    io("_woodBackboard", _woodBackboard);
    io("_glassPole", _glassPole);
    io("_glassBackboard", _glassBackboard);
}

// Goes by the containers' children, not by the style fields, so a piece that no field names is
// hidden too. The recorded active pieces are left as they were.
void BasketballHoopRefs::HideEverything() {
    for (vb::GameObject* container : {_polesContainer.get(), _backboardContainer.get()}) {
        if (!container) continue;
        vb::Transform* t = container->transform();
        for (int i = 0; i < t->childCount(); ++i) t->GetChild(i)->gameObject()->SetActive(false);
    }
}

void BasketballHoopRefs::Assemble(HoopArrangementType arrangement, vb::GameObject* pole, Backboard* backboard,
                                  Hoop* hoop) {
    _activePole = pole;
    _activeBackboard = backboard;
    _activeHoop = hoop;
    // Full shows all three pieces, HoopOnly just the rim, and any other arrangement the backboard
    // and rim without a pole. The active pieces are recorded in every case, so an active pole may
    // be one that is not shown.
    if (arrangement != HoopArrangementType::HoopOnly) {
        if (pole && arrangement == HoopArrangementType::Full) pole->SetActive(true);
        if (backboard) backboard->gameObject()->SetActive(true);
    }
    if (hoop) hoop->gameObject()->SetActive(true);
}

void BasketballHoopRefs::ShowNormalType(HoopArrangementType arrangement) {
    Assemble(arrangement, _normalPole.get(), _normalBackboard.get(), _basicHoop.get());
}

void BasketballHoopRefs::ShowWoodType(HoopArrangementType arrangement) {
    Assemble(arrangement, _woodPole.get(), _woodBackboard.get(), _basicHoop.get());
}

void BasketballHoopRefs::ShowGlassType(HoopArrangementType arrangement) {
    Assemble(arrangement, _glassPole.get(), _glassBackboard.get(), _basicHoop.get());
}

}  // namespace Pellow
