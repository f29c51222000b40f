#include "ui/UIService.h"

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/services/Service.h"
#include "ui/IncentiveTextManager.h"

namespace Pellow {

VB_COMPONENT(UIService);

using ServiceLocator::Service;

void UIService::Awake() { Service<UIService>::Register(this); }

void UIService::OnDestroy() { Service<UIService>::Unregister(this, true); }

void UIService::Serialize(vb::FieldIO& io) {
    io("_viewStack", _viewStack);
    io("_incentiveTextManager", _incentiveTextManager);
}

IncentiveTextManager* UIService::IncentiveTextManager() const {
    if (_incentiveTextManager) return _incentiveTextManager.get();
    return GetComponentInChildren<::Pellow::IncentiveTextManager>(true);
}

void UIService::TransitionIn(TransitionType type, std::function<void()> onCovered) {
    if (type == TransitionType::Scene) {
        vb::Log::Info("Using Scene transition which has not been designed & implemented yet, switching to screen");
    }
    // No transition screen yet: the screen counts as covered at once.
    if (onCovered) onCovered();
}

void UIService::TransitionOut() {}

ViewStack* UIService::ViewStack() const {
    if (_viewStack) return _viewStack.get();
    return GetComponentInChildren<::Pellow::ViewStack>(true);
}

void UIService::ShowConfirmationPopup(const std::string& title, const std::string& body,
                                      std::function<void()> callback) {
    // The popup screen itself belongs to the interface scenes; the texts are what the player reads.
    vb::Log::Info("[UIService] Confirmation popup: '" + title + "' / '" + body + "'");
    _shownPopups.push_back({title, body});
    _popupCallback = std::move(callback);
}

}  // namespace Pellow
