#pragma once
#include "engine/core/Ref.h"
#include "ui/ViewModel.h"

namespace vb {
class Button;
}

namespace Pellow {

// The bonus-campaign offer: play the bonus campaign through a rewarded advert, or decline and go on.
class BonusViewModel : public ViewModel {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void Show() override;

    // Play: a rewarded advert, then the bonus campaign starts in the loaded offer level.
    void OnBonusLevelPressed();
    // Decline: the main campaign goes on as from the level-complete screen.
    void OnContinuePressed();

private:
    vb::Ref<vb::Button> _playButton;
    vb::Ref<vb::Button> _continueButton;
    bool _leaving = false;
};

}  // namespace Pellow
