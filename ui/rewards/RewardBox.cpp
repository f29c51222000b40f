/*
 * Draws one reward as an icon, an amount and a title, and plays its claim. Init sets the whole
 * state from a reward and can be called again on the same box, as the pinata screen does: first
 * Hidden, then Detailed when the reward lands. MarkPaid belongs between Init and Claim, since Init
 * clears the mark and Claim reads it to choose between awarding currency and only showing it.
 * Parts may be missing, so each is checked before use.
 */
#include "ui/rewards/RewardBox.h"

#include <string>

#include "economy/EconomyService.h"
#include "economy/wallet/CurrencyService.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/text/Localization.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/IconFont.h"
#include "engine/ui/Text.h"
#include "foundation/config/CatalogItemConfig.h"
#include "foundation/services/Service.h"

namespace Pellow {

VB_COMPONENT(RewardBox);

using ServiceLocator::Service;

void RewardBox::Serialize(vb::FieldIO& io) {
    io("_icon", _icon);
    io("_quantityText", _quantityText);
    io("_titleText", _titleText);
    io("_claimVFX", _claimVFX);
    io("_appearVFX", _appearVFX);
}

void RewardBox::SetParts(vb::Text* icon, vb::Text* quantity, vb::Text* title, vb::ParticleSystem* claimVFX,
                         vb::ParticleSystem* appearVFX) {
    _icon = icon;
    _quantityText = quantity;
    _titleText = title;
    _claimVFX = claimVFX;
    _appearVFX = appearVFX;
}

void RewardBox::SetShown(vb::Component* part, bool shown) {
    if (part) part->gameObject()->SetActive(shown);
}

void RewardBox::Init(const TitleDataReward& reward, bool claimed, Mode mode) {
    _economyService = Service<EconomyService>::Get();
    // The box keeps its own copy, so the caller's reward need not outlive the call; the icon
    // lookup below and a later Claim read this copy.
    _ttdReward = reward;
    _mode = mode;
    _baseConfig = nullptr;
    _shown = true;
    // A box shown as claimed pays nothing when claimed again.
    _claimed = claimed;
    _paid = false;

    if (vb::Text* icon = _icon.get()) {
        const std::string sprite = _economyService ? _economyService->GetIconForReward(&_ttdReward) : std::string();
        icon->SetIcon(vb::IconFont::ForSprite(sprite));
        // Full opacity undoes the fading that SetVisualsClaimed left on a reused box.
        icon->SetColor(vb::Color(1, 1, 1, 1));
    }
    SetShown(_titleText.get(), false);
    SetShown(_icon.get(), true);

    // Leaves before the item lookup, so an unknown item in a Hidden box goes unnoticed and shown()
    // stays true until an Init in another mode.
    if (mode == Mode::Hidden) {
        SetShown(_icon.get(), false);
        SetShown(_titleText.get(), false);
        SetShown(_quantityText.get(), false);
        return;
    }

    if (reward.IsCurrency) {
        SetShown(_quantityText.get(), true);
        if (vb::Text* quantity = _quantityText.get()) quantity->SetText(std::to_string(reward.Amount));
    } else {
        const std::string id = reward.CatalogItemID.value_or("");
        _baseConfig = _economyService ? _economyService->GetItemConfig(id) : nullptr;
        if (!_baseConfig) {
            vb::Log::Error("ERROR: Could not locate the item '" + id + "', hiding the reward box");
            _shown = false;
            // A later Init sets _shown again but does not reactivate the object; the caller has to
            // do that.
            gameObject()->SetActive(false);
            return;
        }
        // A stackable item with amount 3 shows "3"; an item that does not stack, or an amount of
        // 0, shows no number.
        const bool counted = _baseConfig->IsStackable && reward.Amount > 0;
        SetShown(_quantityText.get(), counted);
        if (counted) {
            if (vb::Text* quantity = _quantityText.get()) quantity->SetText(std::to_string(reward.Amount));
        }
        if (mode == Mode::Detailed) SetDetails(_baseConfig);
    }
    // Comes last because the claimed look overrides the amount and title set above.
    if (claimed) SetVisualsClaimed();
}

void RewardBox::SetDetails(CatalogBaseConfig* baseConfig) {
    if (!baseConfig || baseConfig->ItemType != CatalogItemType::InventoryItem) return;
    // The cast gives null if the config is of another class, and the callee returns on null.
    SetSpecificsInventoryItem(dynamic_cast<CatalogItemConfig*>(baseConfig));
}

void RewardBox::SetSpecificsInventoryItem(CatalogItemConfig* itemConfig) {
    // Only emotes get a title; other items keep the title hidden as Init left it.
    if (!itemConfig || itemConfig->InventoryItemType != InventoryItemType::Emote) return;
    if (vb::Text* title = _titleText.get()) {
        title->SetText(vb::Localization::Get("emote"));
        SetShown(title, true);
    }
}

void RewardBox::SetVisualsClaimed() {
    SetShown(_quantityText.get(), false);
    // Only a Detailed box has its title replaced by the claimed text. In the other modes the title
    // is hidden, and the faded icon alone marks the claim.
    if (_mode == Mode::Detailed) {
        if (vb::Text* title = _titleText.get()) {
            title->SetText(vb::Localization::Get("claimed"));
            SetShown(title, true);
        }
    } else {
        SetShown(_titleText.get(), false);
    }
    if (vb::Text* icon = _icon.get()) icon->SetColor(vb::Color(1, 1, 1, cClaimedAlpha));
}

void RewardBox::Claim() {
    if (!_shown || _claimed) return;
    // Set before the payment, so a repeated call returns at the top and cannot pay again.
    _claimed = true;
    if (_ttdReward.IsCurrency) {
        if (auto* currency = Service<CurrencyService>::Get()) {
            if (_paid)
                currency->ShowCredited(_ttdReward.CurrencyType, _ttdReward.Amount, transform()->position());
            else
                currency->AwardCurrency(_ttdReward.CurrencyType, _ttdReward.Amount, transform()->position());
        }
    }
    SetVisualsClaimed();
    if (vb::ParticleSystem* vfx = _claimVFX.get()) vfx->Play();
    transform()->SetLocalScale(vb::Vector3::one());
    // Stops a tween still acting on this transform so that the punch starts from the scale of 1
    // set just above. The punch is negative, -0.25, so the box first shrinks towards 0.75 and then
    // springs back.
    vb::Tween::Kill(static_cast<const void*>(transform()));
    vb::DOPunchScale(transform(), vb::Vector3::one() * cPunch, cPunchDuration, 10, 1.0f);
}

void RewardBox::PlayAppearVFX() {
    if (vb::ParticleSystem* vfx = _appearVFX.get()) vfx->Play();
}

}  // namespace Pellow
