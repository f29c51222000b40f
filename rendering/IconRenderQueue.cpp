#include "rendering/IconRenderQueue.h"

#include "engine/core/TypeRegistry.h"
#include "foundation/services/Service.h"

namespace Pellow {

VB_COMPONENT(IconRenderQueue);

using ServiceLocator::Service;

void IconRenderQueue::Awake() { Service<IconRenderQueue>::Register(this); }

void IconRenderQueue::OnDestroy() { Service<IconRenderQueue>::Unregister(this, true); }

void IconRenderQueue::Update() {
    // Icon rendering itself belongs to the render-texture service; a request is done in one frame.
    if (!_requests.empty()) _requests.pop_front();
}

}  // namespace Pellow
