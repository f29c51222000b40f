/*
 * Runs the pinata screen from opening to claim. Show credits the container's currency, shuffles it
 * together with the item rewards and drops the pinata; taps on its picture become hits until one
 * bursts it. The burst sends a flying box to each reward box and, after a delay, unlocks the claim
 * button, whose routine plays the rewards one at a time. Show, the flights and the claim share the
 * order of _titleDataRewards: reward i belongs to box i, and rewards beyond the last box have no
 * flight. Money moves only in Show, so the later steps are display and may be cut short by Hide.
 */
#include "ui/pinatas/PinataViewModel.h"

#include <cmath>

#include "economy/pinatas/PinataEnvironment.h"
#include "economy/pinatas/PinataObject.h"
#include "economy/wallet/CurrencyService.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "foundation/config/CatalogContainerConfig.h"
#include "foundation/services/Service.h"
#include "foundation/utils/ListExtensions.h"
#include "gameflow/GameController.h"
#include "ui/UISounds.h"
#include "ui/pinatas/PinataTouchSurface.h"
#include "ui/rewards/RewardBox.h"

namespace Pellow {

VB_COMPONENT(PinataViewModel);

using ServiceLocator::Service;

void PinataViewModel::Serialize(vb::FieldIO& io) {
    Popup::Serialize(io);
    io("_pinataRenderImage", _pinataRenderImage);
    io("_handImage", _handImage);
    io("_closeButton", _closeButton);
    io("_claimButton", _claimButton);
    io("_claimButtonShine", _claimButtonShine);
    io("_hitVFX", _hitVFX);
    io("_rewardBoxes", _rewardBoxes);
    io("_rewardBoxTemplate", _rewardBoxTemplate);
}

// Only reports problems and changes nothing. The hand, the shine and the hit effect are not listed
// because the code below checks each for null and works without them.
void PinataViewModel::CheckData(std::vector<std::string>& problems) const {
    if (!_pinataRenderImage) problems.push_back("field '_pinataRenderImage': no render image set");
    if (!_claimButton) problems.push_back("field '_claimButton': no claim button set");
    if (!_closeButton) problems.push_back("field '_closeButton': no close button set");
    if (!_rewardBoxTemplate) problems.push_back("field '_rewardBoxTemplate': no template set");
    if (_rewardBoxes.empty()) problems.push_back("field '_rewardBoxes': no reward boxes");
    for (size_t i = 0; i < _rewardBoxes.size(); ++i)
        if (!_rewardBoxes[i]) problems.push_back("field '_rewardBoxes[" + std::to_string(i) + "]': no box set");
}

void PinataViewModel::Awake() {
    Popup::Awake();
    if (_pinataRenderImage)
        if (auto* surface = _pinataRenderImage->GetComponent<PinataTouchSurface>())
            surface->onPress.AddListener([this](vb::Vector2 p) { OnRenderTextureTouch(p); });
    // The listeners are added in Awake rather than in Show, so reopening the screen does not add a
    // second handler to the same button.
    if (_claimButton) _claimButton->onClick.AddListener([this] { OnClaimRewards(); });
    if (_closeButton) _closeButton->onClick.AddListener([this] { Hide(); });
}

void PinataViewModel::Init() {
    if (_initiated) return;
    _initiated = true;
    if (_pinataRenderImage) _pinataRenderImage->gameObject()->SetActive(true);
    if (_handImage) _handImage->SetActive(true);
    if (GameController* game = Service<GameController>::Get())
        _pinataEnvironment = game->RTEnviroments().PinataEnvironment();
    // Kept for OnRenderTextureTouch, which ignores presses while this is null.
    if (_pinataRenderImage) _renderTextureRect = _pinataRenderImage->GetComponent<vb::RectTransform>();
}

// Resets the screen, pays, deals the rewards out to the boxes and only then sets up the pinata.
// The payment comes before the check for the pinata scene, so a missing scene costs the player the
// show but not the currency.
void PinataViewModel::Show(CatalogContainerConfig* containerConfig, const std::vector<InventoryItem>& rewards) {
    Popup::Show();
    Init();
    // The environment may have come after the first opening (its scene loads on demand).
    if (!_pinataEnvironment)
        if (GameController* game = Service<GameController>::Get())
            _pinataEnvironment = game->RTEnviroments().PinataEnvironment();
    if (_handImage) _handImage->SetActive(true);
    if (_hitVFX) _hitVFX->SetActive(false);
    if (_claimButton) _claimButton->SetInteractable(false);
    SetClaimButtonOn(false);
    if (_closeButton) _closeButton->gameObject()->SetActive(false);
    vb::Ref<PinataViewModel> self(this);
    // The callback fires 0.1 s later, so it holds a Ref and tests it instead of using a bare this.
    vb::Tween::NewSequence()->AppendInterval(0.1f).AppendCallback([self] {
        if (self) UISounds::Play("GenericWhoosh", 0.7f);
    });
    for (auto& box : _rewardBoxes)
        if (box) box->gameObject()->SetActive(false);

    // Emptied first because the list still holds the previous opening's rewards, which would
    // otherwise be credited again below.
    _titleDataRewards.clear();
    if (containerConfig) {
        for (const auto& [code, amount] : containerConfig->Container.VirtualCurrencyContents) {
            // A code that is neither SC nor HC is logged and skipped, and the rest of the
            // container is still read.
            CurrencyType type = CurrencyType::Unknown;
            // A currency of the wallet's: "SC" or "HC".
            if (!vb::TryParseEnum(code, type) || (type != CurrencyType::SC && type != CurrencyType::HC)) {
                vb::Log::Error("Could not convert currency '" + code + "' into an enum");
                continue;
            }
            // Checked before the cast to int below. An amount of exactly cMaxBalance still passes;
            // anything larger is dropped whole, not cut down to the limit.
            if (amount > static_cast<uint32_t>(CurrencyService::cMaxBalance)) {
                vb::Log::Warning("Pinata currency '" + code + "' of " + std::to_string(amount) +
                                 " is not paid: 'VirtualCurrencyContents' is out of range");
                continue;
            }
            TitleDataReward reward;
            reward.IsCurrency = true;
            reward.CurrencyType = type;
            reward.Amount = static_cast<int>(amount);
            _titleDataRewards.push_back(reward);
        }
    }
    // Paid as the screen opens (in the spend's transaction when the opening spent the container):
    // the boxes then only play what is paid, so closing mid-claim loses nothing and pays nothing twice.
    if (CurrencyService* wallet = Service<CurrencyService>::Get())
        for (const TitleDataReward& reward : _titleDataRewards)
            if (reward.IsCurrency) wallet->Credit(reward.CurrencyType, reward.Amount);
    // Items join the list after the credit loop and are not granted here; GetAsReward only gives
    // the boxes something to show.
    for (const InventoryItem& item : rewards) _titleDataRewards.push_back(item.GetAsReward());
    // Must come before the boxes are filled: from here on the position in the list ties a reward
    // to its box, its flight and its turn in the claim.
    ListExtensions::Shuffle(_titleDataRewards);
    // Stops at the shorter of the two lists. With 5 rewards and 3 boxes, rewards 0 to 2 get boxes,
    // and 3 and 4 are left for the end of ClaimRewardsRoutine.
    for (size_t i = 0; i < _titleDataRewards.size() && i < _rewardBoxes.size(); ++i) {
        if (!_rewardBoxes[i]) continue;
        // Activated before Init, because an Init that finds an unknown item switches the object
        // off again, and that must be the last word.
        _rewardBoxes[i]->gameObject()->SetActive(true);
        _rewardBoxes[i]->Init(_titleDataRewards[i], false, RewardBox::Mode::Hidden);
        // Has to follow Init, which clears the paid mark. Without it Claim would award the
        // currency a second time.
        _rewardBoxes[i]->MarkPaid();
    }

    _pitch = 1.0f;
    if (!_pinataEnvironment) {
        vb::Log::Error("The pinata screen opened without the pinata scene");
        // With no pinata to burst the claim button is never unlocked, so the close button is the
        // only way out.
        if (_closeButton) _closeButton->gameObject()->SetActive(true);
        return;
    }
    PinataConfig* pinata = containerConfig ? containerConfig->PinataConfig : nullptr;
    _pinataEnvironment->Activate();
    _pinataEnvironment->CreatePinata(pinata, pinata, cCreateHeight);
    _pinataEnvironment->NormalPinataActive();
    _pinataEnvironment->DropPinataToPosition();
    _pinataEnvironment->ActivateSmashCamera();
    // A container without a pinata to hit (its tier has none) could never be claimed or closed.
    if (!_pinataEnvironment->ActivePinataObject() && _closeButton) _closeButton->gameObject()->SetActive(true);
}

void PinataViewModel::Hide() {
    // The close button appears as soon as claiming starts, so the routine may still be stepping
    // through the boxes here. Stopping it skips only the remaining effects.
    vb::StopRoutine(_claimRoutine);
    // Everything was paid when the pinata was opened: the counters stand at what the save holds.
    if (auto* wallet = Service<CurrencyService>::Get()) wallet->ShowBalances();
    Popup::Hide();
    if (_pinataEnvironment) _pinataEnvironment->Hide();
}

void PinataViewModel::SwitchRenderTexture(std::shared_ptr<vb::Texture> texture) {
    if (_pinataRenderImage) _pinataRenderImage->SetTexture(std::move(texture));
}

// Turns a press into a point in the pinata camera's view and passes it on as a hit. A burst pinata
// returns early, so the rewards pop once per pinata however often the player keeps tapping.
void PinataViewModel::OnRenderTextureTouch(const vb::Vector2& screenPoint) {
    PinataObject* pinata = _pinataEnvironment ? _pinataEnvironment->ActivePinataObject() : nullptr;
    if (!pinata || pinata->Exploded() || !_renderTextureRect) return;
    if (_handImage) _handImage->SetActive(false);
    vb::Vector2 local = _renderTextureRect->WorldToLocal(screenPoint);
    vb::Rect r = _renderTextureRect->rect();
    // From the rectangle's own space (origin at its pivot) to the camera's view, 0..1 both ways.
    vb::Vector2 pivotOffset{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    float px = local.x - pivotOffset.x, py = local.y - pivotOffset.y, w = r.width, h = r.height;
    if (w <= 0 || h <= 0) return;
    // Reduces to 0.5 + px / w and, inside the picture, 0.5 + py / h. With w = 200 and px = 50, x
    // is (200 - (100 - 50)) / 200 = 0.75; with h = 100 and py = -25, y is |50 + 25 - 100| / 100 =
    // 0.25.
    vb::Vector2 viewport{(w - (w / 2 - px)) / w, std::abs(h / 2 - py - h) / h};
    if (_pinataEnvironment->HitPinata(viewport)) vb::StartRoutine(this, PlayHitVFX(screenPoint));
    // The pinata was whole at the top of the method, so being exploded here means that this very
    // hit burst it.
    if (!pinata->Exploded()) return;
    for (size_t i = 0; i < _titleDataRewards.size() && i < _rewardBoxes.size(); ++i) PopReward(static_cast<int>(i));
    vb::StartRoutine(this, UnlockClaimButton());
}

// The point is taken by value because a coroutine keeps only the reference of a reference
// parameter, and the caller's point may be gone when it resumes.
vb::Routine PinataViewModel::PlayHitVFX(vb::Vector2 screenPoint) {
    if (!_hitVFX) co_return;
    auto* rect = _hitVFX->GetComponent<vb::RectTransform>();
    if (rect) rect->SetAnchoredPosition(CentredPosition({screenPoint.x, screenPoint.y, 0}));
    _hitVFX->SetActive(true);
    vb::Transform* t = _hitVFX->transform();
    // A quick second hit can arrive in mid-punch. Killing the old tween and resetting the scale
    // makes each punch start from 1 instead of from a half-finished size.
    vb::Tween::Kill(t);
    t->SetLocalScale(vb::Vector3::one());
    vb::DOPunchScale(t, vb::Vector3::one() * 0.6f, 0.3f, 8, 1.0f);
    co_await vb::WaitForSeconds(0.3f);
    if (_hitVFX) _hitVFX->SetActive(false);
}

// Uses the middle of the rectangle rather than the transform's position, which lies at the pivot
// and may be off centre. Without a rectangle it falls back to the position, and a null component
// gives zero.
vb::Vector3 PinataViewModel::WorldCentre(vb::Component* c) const {
    auto* rect = c ? c->GetComponent<vb::RectTransform>() : nullptr;
    if (!rect) return c ? c->transform()->position() : vb::Vector3::zero();
    vb::Vector2 centre = rect->worldRect().center();
    return {centre.x, centre.y, 0};
}

vb::Vector2 PinataViewModel::CentredPosition(vb::Vector3 worldPoint) const {
    vb::RectTransform* own = RectTransform();
    if (!own) return {worldPoint.x, worldPoint.y};
    vb::Rect world = own->worldRect();
    vb::Rect local = own->rect();
    // World units per local unit. If this screen is 1080 wide in the world and 540 in its own
    // space, the scale is 2, and a point 200 to the right of the centre comes out as 100.
    float scale = local.width > 0 ? world.width / local.width : 1.0f;
    if (scale <= 0) scale = 1.0f;
    return (vb::Vector2{worldPoint.x, worldPoint.y} - world.center()) / scale;
}

// Flies a copy of the template from the picture to box index, then reveals that box. The index
// must also be below _titleDataRewards.size(); the check here covers only the boxes, and the
// caller's loop ensures the rest.
void PinataViewModel::PopReward(int index) {
    if (!_rewardBoxTemplate || index < 0 || index >= static_cast<int>(_rewardBoxes.size())) return;
    vb::GameObject* go = vb::Instantiate(_rewardBoxTemplate->gameObject(), transform());
    RewardBox* flying = go ? go->GetComponent<RewardBox>() : nullptr;
    if (!flying) return;
    go->SetName("FlyingRewardBox");
    go->SetActive(true);
    flying->Init(_titleDataRewards[index], false, RewardBox::Mode::Detailed);
    auto* rect = go->GetComponent<vb::RectTransform>();
    if (!rect) return;
    // Both anchors at the parent's middle make the anchored position an offset from that middle,
    // which is what CentredPosition returns.
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    const vb::Vector2 start = CentredPosition(WorldCentre(_pinataRenderImage.get()));
    rect->SetAnchoredPosition(start);
    vb::RectTransform* own = RectTransform();
    float unit = own ? own->rect().height : static_cast<float>(vb::Screen::height());
    vb::Vector3 scatter = vb::Random::insideUnitSphere() * (cPopSpread * unit);
    const vb::Vector2 out{scatter.x, scatter.y};
    const vb::Vector2 end = CentredPosition(WorldCentre(_rewardBoxes[index].get()));
    const float height = cJumpHeight * unit;
    vb::Ref<vb::RectTransform> ref(rect);
    vb::Ref<RewardBox> target(_rewardBoxes[index]);
    // Copied because the landing callback runs later, when another Show may have refilled the
    // list.
    TitleDataReward reward = _titleDataRewards[index];
    auto sequence = vb::Tween::NewSequence();
    sequence->SetTarget(go);
    auto move = vb::Tween::To<vb::Vector2>([ref] { return ref ? ref->anchoredPosition() : vb::Vector2::zero(); },
                                           [ref](const vb::Vector2& p) { if (ref) ref->SetAnchoredPosition(p); },
                                           out, cPopOutSeconds);
    move->SetEase(vb::Ease::OutQuad);
    // The tween writes into this float after the method has returned; the copy of the pointer in
    // the update callback keeps it alive.
    auto jumpProgress = std::make_shared<float>(0.0f);
    auto jump = vb::Tween::ToField(*jumpProgress, 1.0f, cJumpSeconds);
    jump->SetEase(vb::Ease::InExpo);
    jump->OnUpdate([ref, jumpProgress, out, end, height] {
        if (!ref) return;
        float t = *jumpProgress;
        vb::Vector2 p = vb::Vector2::Lerp(out, end, t);
        // A parabola over the straight path: nothing is added at t = 0 or t = 1, and the full
        // height at t = 0.5. On a screen 1000 high the peak is 0.05 * 1000 = 50.
        p.y += height * 4.0f * t * (1.0f - t);
        ref->SetAnchoredPosition(p);
    });
    // The wait grows with the index, so the boxes land in turn: box 0 after 0.4 + 0 + 0.5 = 0.9 s,
    // box 3 after 1.2 s.
    sequence->Append(move).AppendInterval(cPopDelayPerIndexSeconds * static_cast<float>(index)).Append(jump);
    vb::Ref<vb::GameObject> flyingObject(go);
    sequence->AppendCallback([flyingObject, target, reward] {
        if (target) {
            target->Init(reward, false, RewardBox::Mode::Detailed);
            // Paid with the opening: claiming the box only plays it.
            target->MarkPaid();
            target->PlayAppearVFX();
        }
        UISounds::Play("GenericWhoosh", vb::Random::Range(1.0f, 1.3f));
        if (flyingObject) vb::Destroy(flyingObject.get());
    });
}

void PinataViewModel::SetClaimButtonOn(bool on) {
    if (_claimButtonShine) _claimButtonShine->SetActive(on);
    if (!_claimButton) return;
    vb::Transform* t = _claimButton->transform();
    // A pop still running from an earlier call would go on changing the scale set below.
    vb::Tween::Kill(t);
    t->SetLocalScale(vb::Vector3::one() * (on ? 0.9f : 1.0f));
    if (on) vb::DOScale(t, 1.0f, 0.35f)->SetEase(vb::Ease::OutBack);
    _claimButton->SetInteractable(on);
}

vb::Routine PinataViewModel::UnlockClaimButton() {
    co_await vb::WaitForSeconds(cClaimButtonDelaySeconds);
    SetClaimButtonOn(true);
}

void PinataViewModel::OnClaimRewards() {
    // A second call while rewards are still being played would start a parallel routine, so it is
    // ignored.
    if (vb::IsRunning(_claimRoutine)) return;
    _claimRoutine = vb::StartRoutine(this, ClaimRewardsRoutine());
    UISounds::Play("ClaimButton");
    if (_closeButton) _closeButton->gameObject()->SetActive(true);
    SetClaimButtonOn(false);
}

vb::Routine PinataViewModel::ClaimRewardsRoutine() {
    // A copy, since the routine sleeps between steps and the member can be refilled by Show.
    std::vector<TitleDataReward> rewards = _titleDataRewards;
    vb::Vector3 from = WorldCentre(_pinataRenderImage.get());
    for (auto& box : _rewardBoxes) {
        // Passes over boxes that Show left without a reward and those Init hid for an unknown
        // item, with no sound and no pause for them.
        if (!box || !box->gameObject()->activeSelf() || !box->shown()) continue;
        box->Claim();
        // Ends up at the last claimed box, the point from which the rewards without a box are
        // shown. If no box was claimed it stays at the middle of the picture.
        from = WorldCentre(box.get());
        PlaySFX();
        co_await vb::WaitForSeconds(cClaimStepSeconds);
    }
    // What found no box was paid with the opening too: it is played after the boxes, at their pace.
    CurrencyService* wallet = Service<CurrencyService>::Get();
    // Starts at the number of boxes, as lower indices belong to them: with 8 boxes and 10 rewards
    // it looks at 8 and 9. Items are skipped, having no wallet counter to play on.
    for (size_t i = _rewardBoxes.size(); i < rewards.size(); ++i) {
        if (!rewards[i].IsCurrency) continue;
        if (wallet) wallet->ShowCredited(rewards[i].CurrencyType, rewards[i].Amount, from);
        PlaySFX();
        co_await vb::WaitForSeconds(cClaimStepSeconds);
    }
}

void PinataViewModel::PlaySFX() {
    UISounds::Play("RewardBoxVFX", _pitch);
    // Rises by a fixed step from the 1.0 set in Show, so the first three sounds play at 1.0,
    // 1.0594 and 1.1188.
    _pitch += cPitchSemitoneIncrease;
}

}  // namespace Pellow
