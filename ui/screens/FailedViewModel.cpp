/*
 * Runs the screen shown after a failed level: it picks which of the retry, skip and continue
 * buttons to offer, then carries out the one pressed. Show makes the choice from the campaign, the
 * stored best and whether a rewarded advert is ready. The three press handlers first ask Busy,
 * then pass their work to Leave, which runs it through the screen transition. The _leaving flag,
 * cleared by Show, blocks further presses while a skip or continue is under way.
 */
#include "ui/screens/FailedViewModel.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "foundation/config/CampaignsConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "gameflow/CampaignService.h"
#include "gameflow/Level.h"
#include "gameflow/LevelController.h"
#include "liveops/AnalyticsService.h"
#include "liveops/MonetizationService.h"
#include "ui/UIService.h"
#include "ui/UISounds.h"
#include "ui/screens/ScreenFlow.h"

namespace Pellow {

VB_COMPONENT(FailedViewModel);

void FailedViewModel::Serialize(vb::FieldIO& io) {
    io("_skipButton", _skipButton);
    io("_continueButton", _continueButton);
    io("_retryButton", _retryButton);
}

void FailedViewModel::Awake() {
    ViewModel::Awake();
    if (_skipButton) _skipButton->onClick.AddListener([this] { OnSkipLevelPressed(); });
    if (_continueButton) _continueButton->onClick.AddListener([this] { OnContinueButtonPressed(); });
    if (_retryButton) _retryButton->onClick.AddListener([this] { OnRetryPressed(); });
}

void FailedViewModel::Show() {
    ViewModel::Show();
    _leaving = false;
    // The choice below uses the three buttons unchecked, so a screen lacking one keeps its buttons
    // as they are.
    if (!_skipButton || !_continueButton || !_retryButton) return;
    auto set = [this](bool retry, bool skip, bool cont, const char* choice) {
        _retryButton->gameObject()->SetActive(retry);
        _skipButton->gameObject()->SetActive(skip);
        _continueButton->gameObject()->SetActive(cont);
        _choice = choice;
        vb::Log::Info(choice);
    };
    set(true, false, _continueButton->gameObject()->activeSelf(), "fail");
    Level* level = ScreenFlow::ActiveLevel();
    MonetizationService* m = ScreenFlow::Monetization();
    int stored = ScreenFlow::StoredBest();
    int pass = level ? level->FlipsRequiredForPass() : 0;
    // The order matters: a bonus campaign offers continue alone, whatever the score. Otherwise,
    // with 10 flips needed and a best of 4, skip joins retry if an advert is ready; a best of 12
    // gives retry and continue. Without a level the pass mark is 0, so skip is never offered, and
    // a best of 0 leaves retry alone.
    if (ScreenFlow::InBonusCampaign())
        set(false, false, true, "fail1");
    else if (m && m->RewardedAdReady() && stored < pass)
        set(true, true, false, "fail2");
    else if (stored > 0 && stored >= pass)
        set(true, false, true, "fail3");
    else
        set(true, false, false, "fail4");
}

bool FailedViewModel::Busy() const {
    UIService* ui = ScreenFlow::UI();
    return _leaving || (ui && ui->TransitionScreenActive());
}

// Without a UI service the step runs at once, before Leave returns.
static void Leave(std::function<void()> then) {
    if (UIService* ui = ScreenFlow::UI())
        ui->TransitionIn(TransitionType::Screen, std::move(then));
    else
        then();
}

void FailedViewModel::OnRetryPressed() {
    if (Busy()) return;
    AnalyticsService::TrackLevelRetry();
    ScreenFlow::SetGameInProgress(false);
    Leave([] {
        ScreenFlow::RestartGame(false);
        if (auto* m = ScreenFlow::Monetization()) m->ShowInterstitialAd("Failed Screen");
    });
    Hide();
}

void FailedViewModel::OnSkipLevelPressed() {
    if (Busy()) return;
    _leaving = true;
    vb::Ref<FailedViewModel> self(this);
    Leave([self] {
        // The answer can come after the transition has ended, so _leaving keeps the buttons
        // blocked until then. An unearned reward clears it and transitions back out, so the player
        // can choose again.
        auto result = [self](bool earned) {
            if (!self) return;
            if (!earned) {
                self->_leaving = false;
                if (UIService* ui = ScreenFlow::UI()) ui->TransitionOut();
                return;
            }
            AnalyticsService::TrackLevelSkipped();
            ScreenFlow::ContinueNextLevel(false);
            self->Hide();
        };
        // No monetization service counts as an unearned reward: the level is not skipped.
        if (auto* m = ScreenFlow::Monetization())
            m->ShowRewardedAd("Failed Screen Skip", result);
        else
            result(false);
    });
    UISounds::ButtonVibration();
}

void FailedViewModel::OnContinueButtonPressed() {
    if (Busy()) return;
    _leaving = true;
    vb::Ref<FailedViewModel> self(this);
    if (ScreenFlow::InBonusCampaign()) {
        Leave([self] {
            if (auto* m = ScreenFlow::Monetization()) m->ShowInterstitialAd("Level Complete Screen");
            CampaignsConfig* all = ConfigFinder::Instance() ? ConfigFinder::Instance()->CampaignsConfig() : nullptr;
            LevelController* levels = ScreenFlow::Levels();
            CampaignService* campaigns = ScreenFlow::Campaigns();
            if (all && all->MainCampaign && levels) {
                levels->SetActiveCampaign(all->MainCampaign);
                // The main campaign resumes at its own saved level, or at level 1 without a
                // campaign service.
                ScreenFlow::SetLevelAndRestart(campaigns ? campaigns->GetCampaignProgress(all->MainCampaign).CurrentLevel : 1);
            }
            if (self) self->Hide();
        });
    } else {
        Leave([self] {
            if (auto* m = ScreenFlow::Monetization()) m->ShowInterstitialAd("Failed Screen");
            ScreenFlow::ContinueNextLevel(false);
            // Only hiding needs the screen, so the level change goes ahead even if the reference
            // is empty.
            if (self) self->Hide();
        });
    }
    UISounds::ButtonVibration();
}

}  // namespace Pellow
