#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "ui/ViewStack.h"

namespace Pellow {

// The interface root: the one view stack and the shared popups. Registered as a service while it lives.
class UIService : public vb::Component {
public:
    struct ConfirmationPopup {
        std::string title;
        std::string body;
    };

    void Awake() override;
    void OnDestroy() override;
    void Serialize(vb::FieldIO& io) override;

    // The view stack set in the scene, else the first one below this object.
    ::Pellow::ViewStack* ViewStack() const;

    // Shows the confirmation popup with the two texts; the callback runs when the player confirms.
    void ShowConfirmationPopup(const std::string& title, const std::string& body,
                               std::function<void()> callback = nullptr);
    // The popups shown, oldest first.
    const std::vector<ConfirmationPopup>& shownConfirmationPopups() const { return _shownPopups; }

private:
    vb::Ref<::Pellow::ViewStack> _viewStack;
    std::vector<ConfirmationPopup> _shownPopups;
    std::function<void()> _popupCallback;
};

}  // namespace Pellow
