/*
 * Runs the rating prompt from its appearance to the answer. Show works out whether a reward line
 * belongs on it and then either puts the popup up or, when the config skips it, makes the review
 * request straight away. The two buttons lead to the yes and the no handler, and both of them end
 * by hiding the popup. The stored paid key links the showing and the paying, since RewardPayable
 * reads it for both.
 */
#include "ui/screens/ReviewPopupViewModel.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/GameConfig.h"
#include "ui/UISounds.h"
#include "ui/screens/ScreenFlow.h"

namespace Pellow {

VB_COMPONENT(ReviewPopupViewModel);

static GameConfig* Config() { return ConfigFinder::Instance() ? ConfigFinder::Instance()->GameConfig() : nullptr; }

void ReviewPopupViewModel::Serialize(vb::FieldIO& io) {
    io("_rewardUI", _rewardUI);
    io("_rewardAmountText", _rewardAmountText);
    io("_yesButton", _yesButton);
    io("_noButton", _noButton);
}

void ReviewPopupViewModel::Awake() {
    ViewModel::Awake();
    if (_yesButton) _yesButton->onClick.AddListener([this] { ShowNativeReviewPopupAndContinueToLevel(); });
    if (_noButton) _noButton->onClick.AddListener([this] { DontShowNativeReviewPopup(); });
}

// Asked once to show the line and again at the press, so a reward paid in between is not paid
// twice.
bool ReviewPopupViewModel::RewardPayable() const {
    GameConfig* config = Config();
    return config && config->RewardPlayerForRating && config->SoftCurrencyRewardForAppStoreRating > 0 &&
           !vb::StoredSettings::HasKey(cRewardPaidKey);
}

void ReviewPopupViewModel::Show() {
    GameConfig* config = Config();
    bool reward = RewardPayable();
    if (_rewardUI) _rewardUI->SetActive(reward);
    // A true reward implies a config, so config needs no check of its own here.
    if (reward && _rewardAmountText)
        _rewardAmountText->SetText("+ " + std::to_string(config->SoftCurrencyRewardForAppStoreRating));
    if (config && config->ShowEnjoyingGamePopupBeforeRating) {
        ViewModel::Show();
        return;
    }
    ShowNativeReviewPopup();
    ViewModel::Hide();
}

void ReviewPopupViewModel::ShowNativeReviewPopupAndContinueToLevel() {
    // The line promised coins for a yes: pay them, once.
    if (_rewardUI && _rewardUI->activeSelf() && RewardPayable()) {
        // The paid key is stored before the coins go out, so from here on RewardPayable is false
        // and another press pays nothing.
        vb::StoredSettings::SetString(cRewardPaidKey, "true");
        vb::Vector3 at = _rewardUI->transform()->position();
        ScreenFlow::AwardSoftCurrency(Config()->SoftCurrencyRewardForAppStoreRating, at);
    }
    ShowNativeReviewPopup();
    UISounds::ButtonVibration();
    ViewModel::Hide();
}

void ReviewPopupViewModel::ShowNativeReviewPopup() {
    // The desktop build has no store review flow; the request is what the store would get.
    ++_reviewFlows;
    vb::Log::Info("[ReviewPopupViewModel] Review flow requested (no store review on this platform)");
}

void ReviewPopupViewModel::DontShowNativeReviewPopup() { RatingResponseReceived(); }

void ReviewPopupViewModel::RatingResponseReceived() {
    vb::StoredSettings::SetString(cAnswerKey, "true");
    UISounds::ButtonVibration();
    // Back to the level-complete screen underneath: its continue (locked or not) decides what follows.
    ViewModel::Hide();
}

}  // namespace Pellow
