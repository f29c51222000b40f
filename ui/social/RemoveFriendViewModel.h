#pragma once
#include <memory>

#include "engine/core/Ref.h"
#include "ui/Popup.h"

namespace vb {
class Button;
class Text;
}  // namespace vb

namespace Pellow {

class PellowProfile;

// Asks whether to remove a friend; a removal closes their chat and profile.
class RemoveFriendViewModel : public Popup {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;

    void Show(std::shared_ptr<PellowProfile> profile);
    void Init(const std::shared_ptr<PellowProfile>& profile);
    void ConfirmButton();

private:
    vb::Ref<vb::Text> _removeFriendTitle;
    vb::Ref<vb::Text> _removeFriendBody;
    vb::Ref<vb::Text> _yesButtonText;
    vb::Ref<vb::Text> _noButtonText;
    vb::Ref<vb::Button> _yesButton;
    vb::Ref<vb::Button> _noButton;
    std::shared_ptr<PellowProfile> _friendToRemove;
};

}  // namespace Pellow
