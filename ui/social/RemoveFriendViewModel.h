#pragma once
#include "ui/social/PlayerConfirmPopup.h"

namespace Pellow {

// Asks whether to remove a friend; a removal closes their chat and profile.
class RemoveFriendViewModel : public PlayerConfirmPopup {
public:
    void Serialize(vb::FieldIO& io) override;

    void ConfirmButton();

private:
    std::string TitleText() const override;
    std::string BodyText(const PellowProfile& profile) const override;
    void OnYes() override { ConfirmButton(); }
};

}  // namespace Pellow
