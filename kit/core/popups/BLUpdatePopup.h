#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb {
class GameObject;
class Button;
}  // namespace vb

namespace Brightloop {

// Asks the player to install a newer version once the consent step is done, when the remote
// "BLVersionToBeUpdated" is above the application's version; closable when "BLUpdatePopupClosable".
class BLUpdatePopup : public vb::Component {
public:
    static constexpr const char* RC_UPDATE_POPUP_ACTIVATED = "BLVersionToBeUpdated";
    static constexpr const char* RC_UPDATE_POPUP_CLOSABLE = "BLUpdatePopupClosable";

    vb::Ref<vb::GameObject> popUp;
    vb::Ref<vb::Button> UpdateAppButton;
    vb::Ref<vb::Button> CloseButton;

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;

    bool IsAppUpToDate() const;
    void ActivatePopup();
    void GoToStore();
    void Close();
};

}  // namespace Brightloop
