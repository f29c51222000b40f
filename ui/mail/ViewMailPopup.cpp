/*
 * Shows one mail message, fetches its banner and runs the claim of its gifts. Show fills the
 * popup, starts the banner download and records the message as read. A claim goes from
 * OnClaimGiftPressed to the backend, and a paid reply starts ClaimRewardsRoutine, which plays the
 * gifts one by one. Downloads and replies can arrive after another message has been opened, so the
 * banner is checked against a request number and the claim reply against the message's UID.
 * OnClosePressed brings the balances up to date and tells the opener before hiding.
 */
#include "ui/mail/ViewMailPopup.h"

#include <algorithm>

#include "economy/EconomyService.h"
#include "economy/wallet/CurrencyService.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Texture2D.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "engine/web/WebClient.h"
#include "foundation/inventory/ClientInventory.h"
#include "foundation/records/ClientPlayerData.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "foundation/records/PlayerData.h"
#include "foundation/services/Service.h"
#include "online/backend/ProfileService.h"
#include "ui/UIService.h"
#include "ui/UISounds.h"
#include "ui/mail/MailTexts.h"
#include "ui/rewards/RewardBox.h"
#include "ui/widgets/CanvasExtensions.h"

namespace Pellow {

VB_COMPONENT(ViewMailPopup);

using ServiceLocator::Service;

void ViewMailPopup::Serialize(vb::FieldIO& io) {
    Popup::Serialize(io);
    io("_giftsArea", _giftsArea);
    io("_rewardBoxes", _rewardBoxes);
    io("_titleText", _titleText);
    io("_messageText", _messageText);
    io("_timeSentText", _timeSentText);
    io("_bannerArea", _bannerArea);
    io("_bannerImage", _bannerImage);
    io("_bannerMask", _bannerMask);
    io("_claimButton", _claimButton);
    io("_closeButton", _closeButton);
    io("_bannerTimeoutSeconds", _bannerTimeoutSeconds);
}

void ViewMailPopup::Awake() {
    Popup::Awake();
    if (_claimButton) _claimButton->onClick.AddListener([this] { OnClaimGiftPressed(); });
    if (_closeButton) _closeButton->onClick.AddListener([this] { OnClosePressed(); });
}

std::vector<RewardBox*> ViewMailPopup::RewardBoxes() const {
    std::vector<RewardBox*> out;
    for (const auto& b : _rewardBoxes) out.push_back(b.get());
    return out;
}

void ViewMailPopup::Show(const PTDMailMessage& message, std::function<void()> onClose) {
    Popup::Show();
    _pddMailMessage = message;
    _onClose = std::move(onClose);
    // Each message starts its run of reward sounds at the base pitch, which PlaySFX then raises.
    _pitch = 1.0f;
    if (_titleText) _titleText->SetText(MailTexts::Translated(message.Title));
    if (_messageText) _messageText->SetText(MailTexts::Translated(message.Message));
    if (_timeSentText) _timeSentText->SetText(MailTexts::TimeSent(message));

    // The boxes serve every message in turn, so those of the last one are hidden before this one's
    // gifts are filled in.
    for (const auto& b : _rewardBoxes)
        if (b) b->gameObject()->SetActive(false);
    const bool claimed = MailTexts::GiftsClaimed(message);
    // The button follows the player's record at opening time; afterwards the claim's own steps
    // open and shut it.
    if (_claimButton) _claimButton->SetInteractable(!claimed);
    if (message.Gifts) {
        if (_giftsArea) _giftsArea->SetActive(true);
        for (size_t i = 0; i < message.Gifts->size() && i < _rewardBoxes.size(); ++i) {
            if (!_rewardBoxes[i]) continue;
            _rewardBoxes[i]->Init((*message.Gifts)[i], claimed, RewardBox::Mode::Detailed);
            _rewardBoxes[i]->gameObject()->SetActive(true);
        }
    } else if (_giftsArea) {
        _giftsArea->SetActive(false);
    }

    // Raised even when this message has no banner, so that a download still running for the one
    // before is turned away.
    ++_bannerRequest;
    const std::string url = message.BannerURL.value_or("");
    if (!message.ShowBanner || url.empty()) {
        if (_bannerArea) _bannerArea->SetActive(false);
    } else {
        if (_bannerMask) {
            // The height is held between 150 and 400: 90 becomes 150, 250 stays and 600 becomes
            // 400. The width is left as it was.
            const float height = std::clamp(static_cast<float>(message.BannerHeight), cBannerMinHeight, cBannerMaxHeight);
            _bannerMask->SetSizeDelta({_bannerMask->sizeDelta().x, height});
        }
        if (_bannerArea) _bannerArea->SetActive(true);
        // The image stays hidden until its picture arrives, so the last message's banner does not
        // show meanwhile.
        if (_bannerImage) _bannerImage->gameObject()->SetActive(false);
        GetBannerImage(url);
    }

    // Opening alone marks the message read. The UID goes into the same set that
    // MailMessageBox::Refresh checks, and the record is saved at once.
    if (PlayerData* player = MailTexts::Player()) {
        player->ReadMailMessages.insert(message.UID.value_or(""));
        if (auto* profile = Service<ProfileService>::Get())
            if (ClientPlayerInfo* info = profile->ClientPlayerInfo()) info->ClientPlayerData().Save();
    }

    // The texts, gifts and banner above may all have changed size, so the canvases are brought up
    // to date and the layout group is restarted.
    vb::Canvas::ForceUpdateCanvases();
    if (_holder)
        if (auto* layout = _holder->GetComponentInChildren<vb::VerticalLayoutGroup>()) {
            layout->SetEnabled(false);
            layout->SetEnabled(true);
        }
}

void ViewMailPopup::GetBannerImage(const std::string& url) {
    // The number is copied at the start. If message A starts request 1 and message B raises the
    // counter to 2, A's late picture compares 1 with 2 and is dropped.
    const int request = _bannerRequest;
    vb::Ref<ViewMailPopup> self = this;
    vb::StartRoutine(this, GetAvatarFromURL(url, [self, request](std::shared_ptr<vb::Texture2D> texture) {
                         if (self && texture && request == self->_bannerRequest) self->OnBannerTexture(std::move(texture));
                     }));
}

// The address is taken by value because the routine goes on after its caller has returned, when a
// reference could point to a string that is gone. The observer is called only with a loaded
// picture; each failure ends the routine early.
vb::Routine ViewMailPopup::GetAvatarFromURL(std::string url,
                                            std::function<void(std::shared_ptr<vb::Texture2D>)> observer) {
    vb::Log::Info("[Network] GetAvatarFromURL: requesting the picture at " + url);
    vb::WebRequest request;
    request.url = url;
    request.timeoutSeconds = _bannerTimeoutSeconds;
    // 8 shifted left by 20 bits is 8,388,608 bytes, the most that is accepted for one banner.
    request.maxBodyBytes = 8u << 20;  // a picture
    std::shared_ptr<vb::WebPromise> download = vb::WebClient::Send(request);
    while (!download->settled()) co_await vb::WaitForNextFrame();
    const vb::WebResult& result = download->result();
    if (!result.ok()) {
        vb::Log::Warning("[Network] GetAvatarFromURL: no picture from " + url + ": " + result.message);
        co_return;
    }
    // A download can succeed and still not hold a picture, so the result of decoding is checked
    // separately.
    std::shared_ptr<vb::Texture2D> texture = vb::Texture2D::LoadFromMemory(
        reinterpret_cast<const uint8_t*>(result.body.data()), result.body.size(), "MailBanner");
    if (!texture) {
        vb::Log::Warning("[Network] GetAvatarFromURL: what came from " + url + " is not a picture");
        co_return;
    }
    if (observer) observer(std::move(texture));
}

void ViewMailPopup::OnBannerTexture(std::shared_ptr<vb::Texture2D> texture) {
    vb::RawImage* image = _bannerImage.get();
    if (!image) return;
    // The size is read before the texture is moved into the image, since the pointer is empty
    // afterwards. The caller has already ruled out a null texture.
    const vb::Vector2 size(static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    image->SetTexture(std::move(texture));
    image->gameObject()->SetActive(true);
    CanvasExtensions::StretchToParent(image, size);
    vb::Color c = image->color();
    c.a = 0.0f;
    image->SetColor(c);
    // A fade still running from an earlier banner would compete for the same alpha, so it is
    // stopped first. SetTarget below ties the new fade to the image, which lets this call find it
    // next time.
    vb::Tween::Kill(image);
    vb::Tween::To<float>([image] { return image->color().a; },
                         [image](float a) {
                             vb::Color k = image->color();
                             k.a = a;
                             image->SetColor(k);
                         },
                         1.0f, cBannerFadeSeconds)
        ->SetTarget(image);
}

void ViewMailPopup::OnClaimGiftPressed() {
    // One request at a time: the spinner takes no taps, so the button itself is shut while it is out.
    if (!_pddMailMessage || _claimRequestOut || _claiming) return;
    // Set before the request goes out, so that a reply arriving at once clears the flag and is not
    // overwritten by it.
    _claimRequestOut = true;
    if (_claimButton) _claimButton->SetInteractable(false);
    auto* ui = Service<UIService>::Get();
    if (ui) ui->ShowSpinner();
    auto* economy = Service<EconomyService>::Get();
    vb::Ref<ViewMailPopup> self = this;
    const std::string uid = _pddMailMessage->UID.value_or("");
    // Compares UIDs because Show replaces the stored message: the same message opened again still
    // counts as showing, while another one does not.
    auto showing = [self, uid] { return self && self->_pddMailMessage && self->_pddMailMessage->UID.value_or("") == uid; };
    auto onSuccess = [self, showing](bool paid) {
        if (auto* u = Service<UIService>::Get()) u->HideSpinner();
        // Cleared whichever message is open, or claiming would stay shut for all later ones.
        if (self) self->_claimRequestOut = false;
        if (auto* profile = Service<ProfileService>::Get())
            if (ClientPlayerInfo* info = profile->ClientPlayerInfo()) info->ClientInventory().RefreshInventory(nullptr, nullptr);
        // The reply belongs to the message it was sent for: another one open by now shows nothing of it.
        if (!showing()) {
            // No boxes will play for a message that is no longer open, so the counters are set
            // directly.
            if (auto* wallet = Service<CurrencyService>::Get()) wallet->ShowBalances();
            return;
        }
        // The button stays shut after a successful reply even if nothing was paid; only a paid one
        // marks the boxes and starts the crediting.
        if (self->_claimButton) self->_claimButton->SetInteractable(false);
        for (const auto& box : self->_rewardBoxes)
            if (box && paid) box->MarkPaid();
        if (paid) vb::StartRoutine(self.get(), self->ClaimRewardsRoutine());
    };
    auto onFailure = [self, showing](const PellowError& error) {
        if (self) self->_claimRequestOut = false;
        // A failed claim can be tried again, but the button is reopened only for the message it
        // was sent for. The error popup appears either way.
        if (showing() && self->_claimButton) self->_claimButton->SetInteractable(true);
        if (auto* u = Service<UIService>::Get()) {
            u->HideSpinner();
            u->ShowErrorPopup("Error", error.ErrorMessage.value_or(error.ToString()));
        }
    };
    ::Pellow::MailGifts standalone;
    (economy ? economy->MailGifts() : standalone).ClaimGiftsRemote(*_pddMailMessage, onSuccess, onFailure);
    UISounds::Play("ClaimButton");
}

// Plays the gifts of a paid claim at 0.25 s a step. The _claiming flag stays set across the waits,
// so OnClaimGiftPressed refuses a second claim until the run is over.
vb::Routine ViewMailPopup::ClaimRewardsRoutine() {
    _claiming = true;
    std::vector<vb::Ref<RewardBox>> boxes = _rewardBoxes;
    for (const auto& box : boxes) {
        // Show leaves boxes without a gift switched off, so they are passed over with no sound or
        // wait.
        if (!box || !box->gameObject()->activeSelf()) continue;
        box->Claim();
        PlaySFX();
        co_await vb::WaitForSeconds(cClaimStepSeconds);
    }
    // The claim paid every gift: those beyond the boxes are played after them, at the same pace.
    // Items among them were granted with the claim.
    const std::vector<TitleDataReward> gifts =
        _pddMailMessage && _pddMailMessage->Gifts ? *_pddMailMessage->Gifts : std::vector<TitleDataReward>{};
    // With three boxes and five gifts this starts at index 3 and covers the last two. With two
    // gifts it starts at 2 and does nothing.
    for (size_t i = std::min(boxes.size(), gifts.size()); i < gifts.size(); ++i) {
        if (!gifts[i].IsCurrency) continue;
        // Credits without a box of their own start from the claim button, or from the popup itself
        // if there is none.
        vb::Vector3 from = _claimButton ? _claimButton->transform()->position() : transform()->position();
        if (auto* wallet = Service<CurrencyService>::Get()) wallet->ShowCredited(gifts[i].CurrencyType, gifts[i].Amount, from);
        PlaySFX();
        co_await vb::WaitForSeconds(cClaimStepSeconds);
    }
    _claiming = false;
}

void ViewMailPopup::PlaySFX() {
    // The pitch is raised after playing, so the notes run 1.0, 1.0594, 1.1188 and so on.
    UISounds::Play("RewardBoxVFX", _pitch);
    _pitch += cPitchSemitoneIncrease;
}

void ViewMailPopup::OnClosePressed() {
    // The claim paid everything: closing before it played only sets the counters.
    if (auto* wallet = Service<CurrencyService>::Get()) wallet->ShowBalances();
    // Runs before hiding, so the list entry that opened the viewer can refresh its read and
    // claimed look.
    if (_onClose) _onClose();
    Hide();
}

}  // namespace Pellow
