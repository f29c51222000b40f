#pragma once
#include "engine/core/Ref.h"
#include "ui/ViewModel.h"

namespace vb {
class Button;
class GameObject;
class Text;
}  // namespace vb

namespace Pellow {

// The rating prompt over the level-complete screen. "Yes" opens the store's review flow and pays the
// rating reward once (the reward line is shown only while it can still be paid); "No" stores the
// answer, so the prompt does not come again, and returns to the level-complete screen, whose rules
// (a locked continue included) still apply.
class ReviewPopupViewModel : public ViewModel {
public:
    static constexpr const char* cAnswerKey = "RatingResponseReceived";
    static constexpr const char* cRewardPaidKey = "RatingRewardPaid";

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void Show() override;

    void ShowNativeReviewPopupAndContinueToLevel();
    void ShowNativeReviewPopup();
    void DontShowNativeReviewPopup();
    void RatingResponseReceived();

    vb::GameObject* RewardLine() const { return _rewardUI.get(); }
    vb::Text* RewardAmountText() const { return _rewardAmountText.get(); }
    int ReviewFlowsStarted() const { return _reviewFlows; }

private:
    bool RewardPayable() const;

    vb::Ref<vb::GameObject> _rewardUI;
    vb::Ref<vb::Text> _rewardAmountText;
    vb::Ref<vb::Button> _yesButton;
    vb::Ref<vb::Button> _noButton;
    int _reviewFlows = 0;
};

}  // namespace Pellow
