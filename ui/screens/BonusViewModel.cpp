#include "ui/screens/BonusViewModel.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "foundation/config/CampaignLevelsConfig.h"
#include "gameflow/CampaignService.h"
#include "gameflow/GameController.h"
#include "gameflow/LevelController.h"
#include "gameflow/Map.h"
#include "gameflow/Wormhole.h"
#include "liveops/MonetizationService.h"
#include "ui/UIService.h"
#include "ui/screens/InGameViewModel.h"
#include "ui/screens/ScreenFlow.h"

namespace Pellow {

VB_COMPONENT(BonusViewModel);

void BonusViewModel::Serialize(vb::FieldIO& io) {
    io("_playButton", _playButton);
    io("_continueButton", _continueButton);
}

void BonusViewModel::Awake() {
    ViewModel::Awake();
    if (_playButton) _playButton->onClick.AddListener([this] { OnBonusLevelPressed(); });
    if (_continueButton) _continueButton->onClick.AddListener([this] { OnContinuePressed(); });
}

void BonusViewModel::Show() {
    ViewModel::Show();
    _leaving = false;
    if (CampaignService* campaigns = ScreenFlow::Campaigns())
        if (CampaignLevelsConfig* bonus = campaigns->GetBonusCampaign()) campaigns->TrackBonusCampaignShown(bonus);
}

void BonusViewModel::OnBonusLevelPressed() {
    UIService* ui = ScreenFlow::UI();
    if (_leaving || (ui && ui->TransitionScreenActive())) return;
    MonetizationService* m = ScreenFlow::Monetization();
    if (!m) return;
    vb::Ref<BonusViewModel> self(this);
    m->ShowRewardedAd("Bonus Screen", [self, ui](bool earned) {
        vb::Log::Error(earned ? "true" : "false");
        if (!earned || !self) return;
        vb::Log::Error("Bonus true");
        ScreenFlow::SetLevel(ScreenFlow::CurrentLevel() + 1);
        CampaignService* campaigns = ScreenFlow::Campaigns();
        LevelController* levels = ScreenFlow::Levels();
        if (campaigns && levels)
            if (CampaignLevelsConfig* bonus = campaigns->GetBonusCampaign()) levels->SetActiveCampaign(bonus);
        if (ui && ui->ViewStack())
            if (auto* inGame = ui->ViewStack()->GetViewModelAndPushToTop<InGameViewModel>()) inGame->Show();
        ScreenFlow::SetGameInProgress(true);
        self->Hide();
    });
}

void BonusViewModel::OnContinuePressed() {
    UIService* ui = ScreenFlow::UI();
    if (_leaving || (ui && ui->TransitionScreenActive())) return;
    _leaving = true;
    vb::Ref<BonusViewModel> self(this);
    auto decline = [self] {
        if (auto* m = ScreenFlow::Monetization()) m->ShowInterstitialAd("Bonus Screen");
        if (LevelController* levels = ScreenFlow::Levels()) levels->ClearOverrides();
        ScreenFlow::ContinueNextLevel(false);
        if (GameController* game = ScreenFlow::Game())
            if (Wormhole* wormhole = game->Wormhole())
                if (Map* offer = wormhole->WormholeOfferMap()) offer->gameObject()->SetActive(false);
        if (self) self->Hide();
    };
    if (ui)
        ui->TransitionIn(TransitionType::Screen, decline);
    else
        decline();
}

}  // namespace Pellow
