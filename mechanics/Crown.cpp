/*
 * Plays a scale tween on the crown's own transform and looks up the AI manager at start.
 */
#include "mechanics/Crown.h"

#include "character/AIManager.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/TransformTweens.h"
#include "foundation/services/Service.h"

namespace Pellow {

VB_COMPONENT(Crown);

void Crown::Start() { _aiManager = ServiceLocator::Service<AIManager>::Get(); }

void Crown::PopIn() {
    // The tween starts from the current scale, so this must come first.
    transform()->SetLocalScale(vb::Vector3::one() * 0.5f);
    vb::DOScale(transform(), vb::Vector3::one(), cPopInDuration)->SetEase(vb::Ease::OutElastic);
}

}  // namespace Pellow
