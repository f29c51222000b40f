#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "ui/TransitionType.h"
#include "ui/ViewStack.h"

namespace Pellow {

class IncentiveTextManager;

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
    // The in-level praise texts: the one set in the scene, else the first one below this object.
    ::Pellow::IncentiveTextManager* IncentiveTextManager() const;
    // Covers the screen and runs `onCovered` once it is covered; while a cover is waiting no second
    // one starts.
    void TransitionIn(TransitionType type, std::function<void()> onCovered);
    // Uncovers the screen once a running cover has finished.
    void TransitionOut();
    // The popups shown, oldest first.
    const std::vector<ConfirmationPopup>& shownConfirmationPopups() const { return _shownPopups; }

private:
    vb::Ref<::Pellow::ViewStack> _viewStack;
    vb::Ref<::Pellow::IncentiveTextManager> _incentiveTextManager;
    std::vector<ConfirmationPopup> _shownPopups;
    std::function<void()> _popupCallback;
};

}  // namespace Pellow
