#pragma once
#include "ui/social/PlayerConfirmPopup.h"

namespace Pellow {

// Asks whether to block a player; a block ends the friendship, closes their chat and profile.
class BlockPlayerViewModel : public PlayerConfirmPopup {
public:
    void Serialize(vb::FieldIO& io) override;

    void BlockPlayer();

private:
    std::string TitleText() const override;
    std::string BodyText(const PellowProfile& profile) const override;
    void OnYes() override { BlockPlayer(); }
};

}  // namespace Pellow
