#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "ui/ViewModel.h"

namespace vb {
class Button;
}

namespace Pellow {

// The level-failed screen: retry; skip through a rewarded advert while the level has never been
// passed; continue when it was passed before; in a bonus campaign only the way back.
class FailedViewModel : public ViewModel {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void Show() override;

    void OnRetryPressed();
    void OnSkipLevelPressed();
    void OnContinueButtonPressed();

    vb::Button* SkipButton() const { return _skipButton.get(); }
    vb::Button* ContinueButton() const { return _continueButton.get(); }
    vb::Button* RetryButton() const { return _retryButton.get(); }
    // Which choice the last show made ("fail1" ... "fail4").
    const std::string& Choice() const { return _choice; }

private:
    bool Busy() const;

    vb::Ref<vb::Button> _skipButton;
    vb::Ref<vb::Button> _continueButton;
    vb::Ref<vb::Button> _retryButton;
    std::string _choice;
    bool _leaving = false;
};

}  // namespace Pellow
