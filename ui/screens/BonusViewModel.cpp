/*
 * Runs the screen that offers the bonus campaign, from its looping video preview to the player's
 * answer. Show starts the preview, for which PlayPreview finds the clip, takes a temporary render
 * texture and binds the image to the player's frames; Hide undoes this in reverse. The play button
 * goes through a rewarded advert into the bonus campaign, the continue button through an
 * interstitial back into normal level flow. Both buttons are refused while _leaving is set or a
 * transition cover is active, and their deferred callbacks hold a Ref to the screen, because it
 * may be gone by the time they run.
 */
#include "ui/screens/BonusViewModel.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/VideoPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "foundation/config/CampaignsConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/RenderTexturesConfig.h"
#include "foundation/config/CampaignLevelsConfig.h"
#include "gameflow/CampaignService.h"
#include "gameflow/GameController.h"
#include "gameflow/LevelController.h"
#include "gameflow/Map.h"
#include "gameflow/Wormhole.h"
#include "liveops/AnalyticsService.h"
#include "liveops/MonetizationService.h"
#include "ui/UIService.h"
#include "ui/screens/InGameViewModel.h"
#include "ui/screens/ScreenFlow.h"

namespace Pellow {

VB_COMPONENT(BonusViewModel);

void BonusViewModel::Serialize(vb::FieldIO& io) {
    io("_playButton", _playButton);
    io("_continueButton", _continueButton);
    io("_bonusPreviewRenderImage", _bonusPreviewRenderImage);
    io("_bonusVideoPlayer", _bonusVideoPlayer);
}

// Any missing link on the way, from the config finder to the bonus list, gives an empty string,
// which PlayPreview takes as nothing to play.
std::string BonusViewModel::PreviewClip() {
    CampaignsConfig* all = ConfigFinder::Instance() ? ConfigFinder::Instance()->CampaignsConfig() : nullptr;
    CampaignLevelsConfig* bonus = all ? all->BonusCampaign : nullptr;
    if (!bonus || bonus->BonusList.empty()) return {};
    return bonus->BonusList.front().BonusVideo;
}

// Swaps the preview texture for one of the configured size and points the player at it. For
// example, 1024 x 512 with scaling on becomes 512 x 256 at quality level 1 and stays as it is at
// level 2.
void BonusViewModel::UpdateRenderTexture() {
    RenderTexturesConfig* sizes = ConfigFinder::Instance() ? ConfigFinder::Instance()->RenderTexturesConfig() : nullptr;
    int w = sizes ? sizes->BonusViewModelTextureSettings.Width : 512;
    int h = sizes ? sizes->BonusViewModelTextureSettings.Height : 512;
    if (sizes && sizes->BonusViewModelTextureSettings.ScaleToQualitySetting) {
        // Half size below the top quality level.
        if (vb::QualitySettings::GetQualityLevel() < 2) {
            w /= 2;
            h /= 2;
        }
    }
    // One bad side replaces both: 1 x 600 halves to 0 x 300 by integer division and ends as 256 x
    // 256.
    if (w <= 0 || h <= 0) w = h = 256;
    // The texture of an earlier preview goes back first, so that showing the screen twice without
    // a Hide does not hold two.
    if (_previewTexture) vb::RenderTexture::ReleaseTemporary(_previewTexture);
    _previewTexture = vb::RenderTexture::GetTemporary(w, h, 0);
    if (vb::VideoPlayer* player = _bonusVideoPlayer.get()) player->SetTargetTexture(_previewTexture);
}

void BonusViewModel::PlayPreview() {
    vb::VideoPlayer* player = _bonusVideoPlayer.get();
    std::string clip = PreviewClip();
    if (!player || clip.empty()) return;
    // The target texture has to be in place before Play starts writing frames.
    UpdateRenderTexture();
    player->SetClip(clip);
    player->SetLooping(true);
    // Where nothing is drawn (headless play) the preview keeps its time without decoding a frame.
    player->SetTimingOnly(!vb::Renderer::backend().drawsPixels());
    // When the player fails to start, the image keeps whatever sprite and colour it had.
    if (!player->Play()) return;
    // The preview image shows the frames as the player writes them.
    if (vb::Image* image = _bonusPreviewRenderImage.get()) {
        // The frame texture is asked for only after Play has succeeded.
        image->SetSprite(vb::Sprite::FromTexture(player->frameTexture()));
        image->SetColor(vb::Color::white());
        image->SetPreserveAspect(true);
    }
}

void BonusViewModel::Hide() {
    if (vb::VideoPlayer* player = _bonusVideoPlayer.get()) {
        // The order matters: the player stops and lets go of the texture before the texture
        // returns to the pool, where another user could receive it.
        player->Stop();
        player->SetTargetTexture(nullptr);
    }
    if (_previewTexture) vb::RenderTexture::ReleaseTemporary(_previewTexture);
    // A null pointer here tells the next UpdateRenderTexture that there is nothing to release.
    _previewTexture.reset();
    ViewModel::Hide();
}

void BonusViewModel::Awake() {
    ViewModel::Awake();
    if (_playButton) _playButton->onClick.AddListener([this] { OnBonusLevelPressed(); });
    if (_continueButton) _continueButton->onClick.AddListener([this] { OnContinuePressed(); });
}

void BonusViewModel::Show() {
    ViewModel::Show();
    // Declining leaves this flag set, so a screen that is shown again must clear it or both
    // buttons would stay dead.
    _leaving = false;
    PlayPreview();
    if (CampaignService* campaigns = ScreenFlow::Campaigns())
        if (CampaignLevelsConfig* bonus = campaigns->GetBonusCampaign()) campaigns->TrackBonusCampaignShown(bonus);
}

void BonusViewModel::OnBonusLevelPressed() {
    UIService* ui = ScreenFlow::UI();
    if (_leaving || (ui && ui->TransitionScreenActive())) return;
    MonetizationService* m = ScreenFlow::Monetization();
    if (!m) return;
    // The advert may finish long after the press; the Ref lets the callback see whether the screen
    // still exists.
    vb::Ref<BonusViewModel> self(this);
    m->ShowRewardedAd("Bonus Screen", [self, ui](bool earned) {
        // A granted or refused advert is no error: an error would fail a headless run that took the bonus.
        vb::Log::Info(earned ? "[Screens] Bonus advert: true" : "[Screens] Bonus advert: false");
        // A refused advert changes nothing, so the offer stays up and either button can be pressed
        // again.
        if (!earned || !self) return;
        // The level number is read and raised while the campaign that was active before the offer
        // is still the active one; the switch comes a few lines below.
        ScreenFlow::SetLevel(ScreenFlow::CurrentLevel() + 1);
        CampaignService* campaigns = ScreenFlow::Campaigns();
        LevelController* levels = ScreenFlow::Levels();
        if (campaigns && levels)
            if (CampaignLevelsConfig* bonus = campaigns->GetBonusCampaign()) {
                levels->SetActiveCampaign(bonus);
                AnalyticsService::TrackBonusLevelRewarded("Bonus Screen Rewarded Ad", bonus->CampaignID,
                                                          campaigns->GetCampaignProgress(bonus).CurrentLevel);
            }
        if (ui && ui->ViewStack())
            if (auto* inGame = ui->ViewStack()->GetViewModelAndPushToTop<InGameViewModel>()) inGame->Show();
        ScreenFlow::SetGameInProgress(true);
        self->Hide();
    });
}

void BonusViewModel::OnContinuePressed() {
    UIService* ui = ScreenFlow::UI();
    if (_leaving || (ui && ui->TransitionScreenActive())) return;
    // Set before the transition begins, so a second press cannot queue a second decline.
    _leaving = true;
    vb::Ref<BonusViewModel> self(this);
    // With a UI service this is handed to the transition, otherwise it runs at once, so it fetches
    // each service again when it runs.
    auto decline = [self] {
        if (auto* m = ScreenFlow::Monetization()) m->ShowInterstitialAd("Bonus Screen");
        // Overrides go before ContinueNextLevel, so the next level is chosen without them.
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
